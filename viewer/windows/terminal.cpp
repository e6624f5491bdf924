#include "viewer/terminal.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "viewer/files.h"
#include "viewer/layout.h"
#include "viewer/view_error.h"

// Older MinGW headers lack it; Windows 10 consoles take it.
#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace {

HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool OutputIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(Output(), &mode) != 0;
}

std::wstring Utf16(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
  return result;
}

}  // namespace

std::size_t OutputColumns() {
  std::optional<std::size_t> consoleColumns;
  CONSOLE_SCREEN_BUFFER_INFO console{};
  // A character in a console's last column moves the cursor to the next
  // line, and the line end would then leave a blank line: one column less.
  if (GetConsoleScreenBufferInfo(Output(), &console)) {
    const int columns = console.srWindow.Right - console.srWindow.Left + 1;
    if (columns > 1) consoleColumns = static_cast<std::size_t>(columns - 1);
  }
  return ColumnsToFit(consoleColumns, std::getenv("COLUMNS"));
}

// A console takes UTF-16 whatever its code page. Redirected output is read
// by programs of the console's code page: UTF-8 only when that is 65001.
bool OutputShowsUnicode() { return OutputIsConsole() || GetConsoleOutputCP() == CP_UTF8; }

// A console moves its cursor for escape sequences once told to.
bool OutputRedraws() {
  DWORD mode = 0;
  return GetConsoleMode(Output(), &mode) != 0 &&
         SetConsoleMode(Output(), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void WritePicture(const std::string& text) {
  if (!OutputIsConsole()) {
    WriteStandardOutput(text);
    return;
  }
  const std::wstring wide = Utf16(text);
  const wchar_t* at = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 14));
    if (!WriteConsoleW(Output(), at, piece, &written, nullptr) || written == 0) {
      throw OutputError(ViewMessageId::CannotWriteConsole);
    }
    at += written;
    left -= written;
  }
}
