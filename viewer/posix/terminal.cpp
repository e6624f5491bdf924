#include "viewer/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/console.h"
#include "viewer/files.h"
#include "viewer/layout.h"

std::size_t OutputColumns() {
  std::optional<std::size_t> terminalColumns;
  winsize size{};
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) terminalColumns = size.ws_col;
  return ColumnsToFit(terminalColumns, std::getenv("COLUMNS"));
}

bool OutputShowsUnicode() { return ConsoleWantsUtf8(); }

bool OutputRedraws() { return isatty(STDOUT_FILENO) != 0; }

void WritePicture(const std::string& text) { WriteStandardOutput(text); }
