#include "platform/console.h"

#include <string>

#include "messages/console_texts.h"
#include "platform/internal/os.h"

void StartConsole() {
  OsPrepareProcess();
  const OsConsoleForm form = OsConsoleTextForm();
  UseConsoleForm(form.Utf8, form.CrLf ? "\r\n" : "\n");
}

bool ConsoleWantsUtf8() { return OsConsoleTextForm().Utf8; }

void WriteConsoleLine(std::string_view text) {
  std::string line(text);
  line += LineEnd();
  WriteConsole(line);
}

void WriteConsole(std::string_view bytes) { OsWrite(OsStandardOutput(), bytes.data(), bytes.size()); }

void WriteLines(std::FILE* to, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
  }
  std::fflush(to);
}
