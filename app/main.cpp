#include "app/arguments.h"
#include "app/syntax.h"
#include "convert/convert_bmp.h"
#include "convert/settings.h"
#include "messages/console_texts.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "runtime/failure_report.h"

namespace {

// Exit statuses: a make rule or script must see a refused command line or a
// missing input as the failure it is.
constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int Refused = 2;

}  // namespace

int main(int argc, char** argv) {
  StartConsole();
  try {
    WriteConsoleLine(Text(TextId::Banner));
    WriteConsoleLine(Text(TextId::Credit));
    WriteConsoleLine("");
    SetDefaultSettings();
    switch (ReadArguments(ProgramArguments(argc, argv))) {
      case TArgumentsOutcome::Convert:
        return ConvertBmp() ? Done : Failed;
      case TArgumentsOutcome::Syntax:
        ShowSyntax();
        return Done;
      case TArgumentsOutcome::Refused:
        ShowSyntax();
        return Refused;
    }
    return Failed;
  } catch (...) {
    ReportCurrentFailure();
    return Failed;
  }
}
