// The rule that every tool's output follows, tried on the four of them:
// talvorin p.bmp, talvorin-prepare p.bmp -o p.c, talvorin-view p.bmp --pbm p.c
// and talvorin-font p.ttf --size 8 -o p.c.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "tests/support/checkerboard.h"
#include "tests/support/expected_console.h"
#include "tests/support/run_program.h"

namespace {

enum class Tool { Talvorin, Prepare, View, Font };

std::string ToolName(Tool tool) {
  switch (tool) {
    case Tool::Talvorin:
      return "Talvorin";
    case Tool::Prepare:
      return "Prepare";
    case Tool::View:
      return "View";
    case Tool::Font:
      return "Font";
  }
  return "";
}

const std::string FontFile = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";

std::string InputOf(Tool tool) { return tool == Tool::Font ? "p.ttf" : "p.bmp"; }

RunResult RunTool(Tool tool, const TempFolder& folder, RunOptions options) {
  options.Locale = {{"LC_ALL", "C.UTF-8"}};
  switch (tool) {
    case Tool::Talvorin:
      options.Locale = {{"LC_ALL", "ja_JP.SJIS"}};
      return RunTalvorin({"p.bmp"}, folder.Path(), options);
    case Tool::Prepare:
      return RunProgram({TALVORIN_PREPARE_EXECUTABLE, "p.bmp", "-o", "p.c"}, folder.Path(), options);
    case Tool::View:
      return RunProgram({TALVORIN_VIEW_EXECUTABLE, "p.bmp", "--pbm", "p.c"}, folder.Path(), options);
    case Tool::Font:
      return RunProgram({TALVORIN_FONT_EXECUTABLE, "p.ttf", "--size", "8", "-o", "p.c"}, folder.Path(), options);
  }
  return {};
}

// A folder holding the tool's input, readable by anyone.
void WriteInput(Tool tool, const TempFolder& folder) {
  chmod(folder.Path().c_str(), 0755);
  const std::string input = InputOf(tool);
  folder.Write(input, tool == Tool::Font ? ReadFile(FontFile).value_or("") : Checkerboard);
  chmod((folder / input).c_str(), 0644);
}

// Every entry of the folder and of its subfolder d: a file's bytes and
// mode, a link's target, or its type.
std::map<std::string, std::string> Entries(const TempFolder& folder) {
  std::map<std::string, std::string> entries;
  for (const std::string& name : {std::string(), std::string("d/")}) {
    const std::string path = folder / name;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      const std::string relative = name + entry.path().filename().string();
      struct stat status {};
      if (lstat(entry.path().c_str(), &status) != 0) continue;
      char target[256] = {};
      if (S_ISLNK(status.st_mode)) readlink(entry.path().c_str(), target, sizeof target - 1);
      entries[relative] = S_ISREG(status.st_mode) ? "file " + std::to_string(status.st_mode & 0777) + " " +
                                                        ReadFile(entry.path()).value_or("")
                          : S_ISLNK(status.st_mode) ? std::string("link ") + target
                          : S_ISDIR(status.st_mode) ? "folder"
                                                    : "other";
    }
    if (!std::filesystem::is_directory(folder / "d")) break;
  }
  return entries;
}

struct OutputCase {
  const char* name;
  void (*make)(const TempFolder&, const std::string& input);
  // What each tool says: talvorin's console after its banner, the
  // others' standard error.
  std::string talvorin, prepare, view, font;
  RunOptions options{};
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class FailedOutput : public testing::TestWithParam<std::tuple<OutputCase, Tool>> {};

// The run fails with its reason, and nothing in the folder changes.
TEST_P(FailedOutput, FailsAndLeavesEverythingAsItWas) {
  const auto& [c, tool] = GetParam();
  const TempFolder folder;
  WriteInput(tool, folder);
  c.make(folder, InputOf(tool));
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
    case Tool::Font:
      EXPECT_EQ(run.Errors, "talvorin-font: p.c: " + c.font + "\n");
      break;
  }
  EXPECT_EQ(Entries(folder), before);
}

const std::string AccessDenied = FailureReport("EInOutError", "ﾌｧｲﾙへのｱｸｾｽが拒否されました");
const std::string SameAsInput = FailureReport("Exception", "出力ファイルが入力ファイルと同じです");
const std::string NotAFileReason = "exists and is not a regular file, so it is not written over";
const std::string NotAFile = "p.c: " + NotAFileReason;
// SIGXFSZ is ignored: the write fails (EFBIG) after talvorin's report.
const std::string TooLarge = ReportLines("p.bmp", "p.c", "通常,1行10バイト,16進,モノマップモード", 10, 9) +
                             FailureReport("EInOutError", "I/O ｴﾗｰ (27)");

void Link(const TempFolder& f, const std::string& target) {
  ASSERT_EQ(symlink(target.c_str(), (f / "p.c").c_str()), 0);
}
void OldOutput(const TempFolder& f, const std::string&) {
  f.Write("p.c", "old text");
  chmod((f / "p.c").c_str(), 0640);
}

const auto AllTools = testing::Values(Tool::Talvorin, Tool::Prepare, Tool::View, Tool::Font);

template <typename Case>
std::string CaseName(const testing::TestParamInfo<std::tuple<Case, Tool>>& info) {
  return std::string(std::get<0>(info.param).name) + ToolName(std::get<1>(info.param));
}

void LinkToTheInput(const TempFolder& f, const std::string& input) { Link(f, input); }
void HardLinkToTheInput(const TempFolder& f, const std::string& input) {
  ASSERT_EQ(link((f / input).c_str(), (f / "p.c").c_str()), 0);
}
void AFolder(const TempFolder& f, const std::string&) { ASSERT_EQ(mkdir((f / "p.c").c_str(), 0755), 0); }
void AFifo(const TempFolder& f, const std::string&) { ASSERT_EQ(mkfifo((f / "p.c").c_str(), 0644), 0); }
void ALinkToADevice(const TempFolder& f, const std::string&) { Link(f, "/dev/null"); }
void ALinkToAFolder(const TempFolder& f, const std::string&) { Link(f, "/"); }
void AReadOnlyFolder(const TempFolder& f, const std::string&) { chmod(f.Path().c_str(), 0555); }
void AReadOnlyFile(const TempFolder& f, const std::string&) {
  f.Write("p.c", "old text");
  chmod((f / "p.c").c_str(), 0444);
}
void Nothing(const TempFolder&, const std::string&) {}
void ALinkToAnOutput(const TempFolder& f, const std::string&) {
  ASSERT_EQ(mkdir((f / "d").c_str(), 0755), 0);
  f.Write("d/old.c", "old text");
  chmod((f / "d/old.c").c_str(), 0604);
  Link(f, "d/old.c");
}

const std::string Input = "would write over an input";
const std::string Other = "it exists and is not a regular file";

// A write that the system denies or stops: each tool gives the reason.
OutputCase WriteFails(const char* name, void (*make)(const TempFolder&, const std::string&),
                      const std::string& talvorin, const std::string& reason, RunOptions options) {
  const std::string cannot = "cannot write (" + reason + ")";
  return {name, make, talvorin, "p.c: " + cannot, reason, cannot, options};
}

const OutputCase FailedCases[] = {
    {"TheInput", HardLinkToTheInput, SameAsInput, "p.c: would write over the input", "it is the input", Input},
    {"ALinkToTheInput", LinkToTheInput, SameAsInput, "p.c: would write over the input", "it is the input", Input},
    // Refused at once: never waited on for a reader, never written into.
    {"AFolder", AFolder, AccessDenied, NotAFile, Other, NotAFileReason},
    {"AFifo", AFifo, AccessDenied, NotAFile, Other, NotAFileReason},
    {"ALinkToADevice", ALinkToADevice, AccessDenied, NotAFile, Other, NotAFileReason},
    {"ALinkToAFolder", ALinkToAFolder, AccessDenied, NotAFile, Other, NotAFileReason},
    WriteFails("AReadOnlyFolder", AReadOnlyFolder, AccessDenied, "permission denied", {.Unprivileged = true}),
    // Refused though the folder would let the file be replaced.
    WriteFails("AReadOnlyFile", AReadOnlyFile, AccessDenied, "permission denied", {.Unprivileged = true}),
    WriteFails("AFileSizeLimit", Nothing, TooLarge, "file too large", {.FileSizeLimit = 10}),
    // The previous output stays whole, and no part of the new one beside it.
    WriteFails("AnOutputAndAFileSizeLimit", OldOutput, TooLarge, "file too large", {.FileSizeLimit = 10}),
    WriteFails("ALinkToAnOutputAndAFileSizeLimit", ALinkToAnOutput, TooLarge, "file too large", {.FileSizeLimit = 10}),
};

INSTANTIATE_TEST_SUITE_P(Table, FailedOutput, testing::Combine(testing::ValuesIn(FailedCases), AllTools),
                         CaseName<OutputCase>);

// Where a complete output goes: the name's file is replaced, a link stays a
// link and the file it leads to is replaced, an old file's permissions stay.
struct PlaceCase {
  const char* name;
  void (*make)(const TempFolder&, const std::string& input);
  std::string written;  // the file that holds the new output
  // The entries that differ from before the run: the output's mode, or
  // -1 for one new file, which gets the umask's.
  int mode;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class WrittenOutput : public testing::TestWithParam<std::tuple<PlaceCase, Tool>> {};

TEST_P(WrittenOutput, TakesThePlaceOfTheFileTheNameLeadsTo) {
  const auto& [c, tool] = GetParam();
  const TempFolder folder;
  WriteInput(tool, folder);
  c.make(folder, InputOf(tool));
  auto expected = Entries(folder);
  const RunResult run = RunTool(tool, folder, {});
  EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
  const auto after = Entries(folder);
  const mode_t mask = umask(0);
  umask(mask);
  const int mode = c.mode >= 0 ? c.mode : static_cast<int>(0666 & ~mask);
  ASSERT_TRUE(after.contains(c.written));
  const std::string output = after.at(c.written);
  EXPECT_TRUE(output.starts_with("file " + std::to_string(mode) + " ")) << output;
  EXPECT_NE(output, "file " + std::to_string(mode) + " old text");
  expected[c.written] = output;
  EXPECT_EQ(after, expected);
}

void ALinkToNoFileYet(const TempFolder& f, const std::string&) {
  ASSERT_EQ(mkdir((f / "d").c_str(), 0755), 0);
  Link(f, "d/new.c");
}

const PlaceCase PlaceCases[] = {
    {"NoOutput", Nothing, "p.c", -1},
    {"AnOutput", OldOutput, "p.c", 0640},
    {"ALinkToAnOutput", ALinkToAnOutput, "d/old.c", 0604},
    {"ALinkToNoFileYet", ALinkToNoFileYet, "d/new.c", -1},
};

INSTANTIATE_TEST_SUITE_P(Table, WrittenOutput, testing::Combine(testing::ValuesIn(PlaceCases), AllTools),
                         CaseName<PlaceCase>);

// Run by root, as a build under sudo is, a replaced file keeps its owner.
TEST(OutputOwner, StaysWithTheReplacedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  for (const Tool tool : {Tool::Talvorin, Tool::Prepare, Tool::View, Tool::Font}) {
    const TempFolder folder;
    WriteInput(tool, folder);
    OldOutput(folder, InputOf(tool));
    ASSERT_EQ(chown((folder / "p.c").c_str(), 65534, 65534), 0);
    EXPECT_EQ(RunTool(tool, folder, {}).ExitStatus, 0) << ToolName(tool);
    struct stat status {};
    ASSERT_EQ(stat((folder / "p.c").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u) << ToolName(tool);
    EXPECT_EQ(status.st_gid, 65534u) << ToolName(tool);
    EXPECT_NE(folder.Read("p.c"), "old text") << ToolName(tool);
  }
}

}  // namespace
