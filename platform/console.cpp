#include "platform/console.h"

#include <string>

#include "platform/console_texts.h"
#include "platform/os.h"

void StartConsole() {
  OsPrepareProcess();
  UseUtf8Texts(OsConsoleWantsUtf8());
}

bool ConsoleWantsUtf8() { return OsConsoleWantsUtf8(); }

void WriteConsoleLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  WriteConsole(line);
}

void WriteConsole(std::string_view bytes) { OsWrite(OsStandardOutput(), bytes.data(), bytes.size()); }
