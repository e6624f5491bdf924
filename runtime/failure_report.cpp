/*
 * Turns the exception being handled into a two-line report on standard output.
 * ReportCurrentFailure rethrows it to learn its type and maps a bad_alloc, a standard exception or
 * anything else onto an Exception. It then hands each one to FailureReportText, which builds the
 * text.
 */
#include "runtime/failure_report.h"

#include <cstdio>
#include <exception>
#include <new>

#include "failures/failures.h"
#include "messages/console_texts.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "runtime/internal/failure_report_text.h"

std::string FailureReportText(std::string_view kind, std::string_view program, std::uint32_t location,
                              std::string_view message) {
  char address[9];
  // Eight hex digits and the terminator fill the nine bytes exactly; the unsigned cast matches %X
  // for any 32-bit location.
  std::snprintf(address, sizeof address, "%08X", static_cast<unsigned>(location));
  std::string report = FormatText(TextId::FailureAt, {kind, program, address});
  report += '\n';
  report += message;
  if (!message.empty() && message.back() != '.') report += '.';
  report += LineEnd();
  return report;
}

void ReportCurrentFailure() {
  const auto write = [](const Exception& failure) {
    try {
      WriteConsole(FailureReportText(failure.Kind(), ProgramFileName(), failure.Location(), failure.Message()));
    } catch (const Exception&) {
      // Standard output is gone; the exit status still tells.
    }
  };
  try {
    // Rethrowing the active exception is what lets the handlers below tell its type, so this must
    // only run inside a catch.
    throw;
  } catch (const Exception& failure) {
    write(failure);
  } catch (const std::bad_alloc&) {
    write(EOutOfMemory(std::string(Text(TextId::OutOfMemory))));
  } catch (const std::exception& unexpected) {
    write(Exception(unexpected.what()));
  } catch (...) {
    write(Exception(""));
  }
}
