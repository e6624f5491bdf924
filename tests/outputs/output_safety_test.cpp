// The rule that every tool's output follows, tried on the three of them:
// talvorin p.bmp, talvorin-prepare p.bmp -o p.c, talvorin-view p.bmp --pbm p.c.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <tuple>

#include "tests/support/checkerboard.h"
#include "tests/support/expected_console.h"
#include "tests/support/run_program.h"

namespace {

enum class Tool { Talvorin, Prepare, View };

std::string ToolName(Tool tool) {
  switch (tool) {
    case Tool::Talvorin:
      return "Talvorin";
    case Tool::Prepare:
      return "Prepare";
    case Tool::View:
      return "View";
  }
  return "";
}

RunResult RunTool(Tool tool, const TempFolder& folder, RunOptions options) {
  switch (tool) {
    case Tool::Talvorin:
      return RunTalvorin({"p.bmp"}, folder.Path(), options);
    case Tool::Prepare:
      options.Locale = {{"LC_ALL", "C.UTF-8"}};
      return RunProgram({TALVORIN_PREPARE_EXECUTABLE, "p.bmp", "-o", "p.c"}, folder.Path(), options);
    case Tool::View:
      options.Locale = {{"LC_ALL", "C.UTF-8"}};
      return RunProgram({TALVORIN_VIEW_EXECUTABLE, "p.bmp", "--pbm", "p.c"}, folder.Path(), options);
  }
  return {};
}

// Every entry of the folder: a file's bytes, a link's target, or its type.
std::map<std::string, std::string> Entries(const TempFolder& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& [name, bytes] : folder.Files()) entries[name] = "file " + bytes;
  for (const char* name : {"p.c", "p.bmp"}) {
    struct stat status {};
    if (lstat((folder / name).c_str(), &status) != 0 || S_ISREG(status.st_mode)) continue;
    char target[256] = {};
    if (S_ISLNK(status.st_mode)) readlink((folder / name).c_str(), target, sizeof target - 1);
    entries[name] = S_ISLNK(status.st_mode)   ? std::string("link ") + target
                    : S_ISDIR(status.st_mode) ? "folder"
                                              : "other";
  }
  return entries;
}

struct OutputCase {
  const char* name;
  void (*make)(const TempFolder&);  // after p.bmp is written
  // What each tool says: talvorin's console after its banner, the
  // others' standard error.
  std::string talvorin, prepare, view;
  RunOptions options{};
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputSafety : public testing::TestWithParam<std::tuple<OutputCase, Tool>> {};

// The run fails with its reason, and nothing in the folder changes.
TEST_P(OutputSafety, FailsAndLeavesEverythingAsItWas) {
  const auto& [c, tool] = GetParam();
  const TempFolder folder;
  chmod(folder.Path().c_str(), 0755);
  folder.Write("p.bmp", Checkerboard);
  chmod((folder / "p.bmp").c_str(), 0644);
  c.make(folder);
  const auto before = Entries(folder);
  const RunResult run = RunTool(tool, folder, c.options);
  chmod(folder.Path().c_str(), 0755);
  if (run.ExitStatus == CannotDropPrivileges || run.ExitStatus == CannotEnterFolder || run.ExitStatus == CannotStart) {
    GTEST_SKIP() << "the user nobody cannot run the program from here (status " << run.ExitStatus << ")";
  }
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Signal, 0);
  switch (tool) {
    case Tool::Talvorin:
      EXPECT_EQ(MaskLocation(run.Output), Banner() + c.talvorin);
      break;
    case Tool::Prepare:
      EXPECT_EQ(run.Errors, c.prepare + "\n");
      break;
    case Tool::View:
      EXPECT_EQ(run.Errors, "talvorin-view: cannot write p.c: " + c.view + "\n");
      break;
  }
  EXPECT_EQ(Entries(folder), before);
}

const std::string AccessDenied = FailureReport("EInOutError", "ﾌｧｲﾙへのｱｸｾｽが拒否されました");
const std::string SameAsInput = FailureReport("Exception", "出力ファイルが入力ファイルと同じです");
const std::string NotAFile = "p.c: exists and is not a regular file, so it is not written over";

void Link(const TempFolder& f, const char* target) { ASSERT_EQ(symlink(target, (f / "p.c").c_str()), 0); }

INSTANTIATE_TEST_SUITE_P(
    Table, OutputSafety,
    testing::Combine(
        testing::Values(
            OutputCase{"TheInput",
                       [](const TempFolder& f) { ASSERT_EQ(link((f / "p.bmp").c_str(), (f / "p.c").c_str()), 0); },
                       SameAsInput, "p.c: would write over the input", "it is the input"},
            OutputCase{"ALinkToTheInput", [](const TempFolder& f) { Link(f, "p.bmp"); }, SameAsInput,
                       "p.c: would write over the input", "it is the input"},
            OutputCase{"AFolder", [](const TempFolder& f) { ASSERT_EQ(mkdir((f / "p.c").c_str(), 0755), 0); },
                       AccessDenied, NotAFile, "it exists and is not a regular file"},
            // Refused at once: never waited on for a reader, never written into.
            OutputCase{"AFifo", [](const TempFolder& f) { ASSERT_EQ(mkfifo((f / "p.c").c_str(), 0644), 0); },
                       AccessDenied, NotAFile, "it exists and is not a regular file"},
            OutputCase{"ALinkToADevice", [](const TempFolder& f) { Link(f, "/dev/null"); }, AccessDenied, NotAFile,
                       "it exists and is not a regular file"},
            OutputCase{"ALinkToAFolder", [](const TempFolder& f) { Link(f, "/"); }, AccessDenied, NotAFile,
                       "it exists and is not a regular file"},
            OutputCase{"AReadOnlyFolder",
                       [](const TempFolder& f) { chmod(f.Path().c_str(), 0555); },
                       AccessDenied,
                       "p.c: cannot write (permission denied)",
                       "permission denied",
                       {.Unprivileged = true}},
            OutputCase{"AReadOnlyFile",
                       [](const TempFolder& f) {
                         f.Write("p.c", "old text");
                         chmod((f / "p.c").c_str(), 0444);
                       },
                       AccessDenied,
                       "p.c: cannot write (permission denied)",
                       "permission denied",
                       {.Unprivileged = true}},
            // SIGXFSZ is ignored: the write fails (EFBIG), and the part written is removed.
            OutputCase{"AFileSizeLimit",
                       [](const TempFolder&) {},
                       ReportLines("p.bmp", "p.c", "通常,1行10バイト,16進,モノマップモード", 10, 9) +
                           FailureReport("EInOutError", "I/O ｴﾗｰ (27)"),
                       "p.c: cannot write (file too large)",
                       "file too large",
                       {.FileSizeLimit = 10}}),
        testing::Values(Tool::Talvorin, Tool::Prepare, Tool::View)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + ToolName(std::get<1>(info.param)); });

}  // namespace
