/*
 * Tests how failures are reported. FailureReportText builds two lines: the failure kind with the
 * module and an eight-digit hex location, then the message with a period added unless it already
 * ends in one or is empty. The line end follows UseConsoleForm. Exceptions carry a kind, a message
 * and a location whose low 16 bits are the source line. ReportCurrentFailure is checked by
 * redirecting standard output to a temporary file. FileErrorMessage maps Windows numbers, and
 * OsErrorMessage maps errno values, onto the same texts, falling back to a numbered I/O error.
 */
#include "runtime/failure_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>

#include "failures/failures.h"
#include "messages/console_texts.h"
#include "platform/posix/os_error.h"
#include "runtime/internal/failure_report_text.h"
#include "tests/support/expected_console.h"
#include "tests/support/sjis.h"

namespace {

// secondLine is the expected message line, before the CR LF.
struct ReportCase {
  std::string message, secondLine;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << testing::PrintToString(c.message); }

class FailureReportTextTest : public testing::TestWithParam<ReportCase> {};

TEST_P(FailureReportTextTest, WritesKindPlaceAndMessage) {
  // The location 0x0012ABCD is written as eight upper-case hex digits, 0012ABCD.
  const std::string expected =
      Sjis("EInOutErrorがﾓｼﾞｭｰﾙ talvorin の 0012ABCD で発生しました。") + "\n" + GetParam().secondLine + "\r\n";
  EXPECT_EQ(FailureReportText("EInOutError", "talvorin", 0x0012ABCD, GetParam().message), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FailureReportTextTest,
                         testing::Values(ReportCase{"I/O error", "I/O error."}, ReportCase{"ends.", "ends."},
                                         ReportCase{"", ""},
                                         ReportCase{Sjis("2色のBMPではありません"), Sjis("2色のBMPではありません.")}));

// A UTF-8 console on POSIX ends its lines in LF alone; the LF between the
// two report lines stays as it is.
TEST(FailureReportLineEndTest, IsTheConsoles) {
  // The form is set only while the text is built, then put back to CR LF, which the other tests
  // here expect. The expected text is plain UTF-8 with no Sjis conversion.
  UseConsoleForm(true, "\n");
  const std::string report = FailureReportText("EReadError", "talvorin", 0x0000ABCD, "short");
  UseConsoleForm(false, "\r\n");
  EXPECT_EQ(report, "EReadErrorがﾓｼﾞｭｰﾙ talvorin の 0000ABCD で発生しました。\nshort.\n");
}

TEST(ExceptionTest, KnowsItsKindAndWhereItWasRaised) {
  // The low 16 bits must equal the line of the constructor call just below. Two failures raised
  // here share the upper 16 bits but differ in their lines, so their locations differ.
  const int line = __LINE__ + 1;
  const EReadError failure("short");
  EXPECT_STREQ(failure.Kind(), "EReadError");
  EXPECT_EQ(failure.Message(), "short");
  EXPECT_EQ(failure.Location() & 0xFFFF, static_cast<std::uint32_t>(line));
  const EReadError again("short");
  EXPECT_EQ(failure.Location() >> 16, again.Location() >> 16);
  EXPECT_NE(failure.Location(), again.Location());
  EXPECT_STREQ(Exception("x").Kind(), "Exception");
  EXPECT_STREQ(EInvalidGraphic("x").Kind(), "EInvalidGraphic");
  EXPECT_STREQ(EOutOfMemory("x").Kind(), "EOutOfMemory");
}

// What ReportCurrentFailure writes to standard output for the failure raised.
std::string ReportOf(const std::function<void()>& raise) {
  // dup keeps the real standard output and dup2 points descriptor 1 at the temporary file until it
  // is restored. ReportCurrentFailure runs inside the catch so that a current exception exists.
  std::FILE* capture = std::tmpfile();
  const int saved = dup(STDOUT_FILENO);
  dup2(fileno(capture), STDOUT_FILENO);
  try {
    raise();
  } catch (...) {
    ReportCurrentFailure();
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::rewind(capture);
  std::string bytes;
  for (int c; (c = std::fgetc(capture)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(capture);
  return bytes;
}

// The location varies with the build, so MaskLocation turns it into ########. The module is
// unit_tests, and the message ends in a period and CR LF.
std::string ExpectedReport(const std::string& kind, const std::string& utf8Message) {
  return Sjis(kind + "がﾓｼﾞｭｰﾙ unit_tests の ") + "########" + Sjis(" で発生しました。") + "\n" + Sjis(utf8Message) +
         ".\r\n";
}

TEST(ReportCurrentFailureTest, ReportsEveryKindOfFailure) {
  EXPECT_EQ(MaskLocation(ReportOf([] { throw EReadError(Sjis("ｽﾄﾘｰﾑからの読み込みｴﾗｰ")); })),
            ExpectedReport("EReadError", "ｽﾄﾘｰﾑからの読み込みｴﾗｰ"));
  // std::bad_alloc is reported as EOutOfMemory with its own message, and any other standard
  // exception as Exception with its what() text.
  EXPECT_EQ(MaskLocation(ReportOf([] { throw std::bad_alloc(); })),
            ExpectedReport("EOutOfMemory", "ﾒﾓﾘが不足しています"));
  EXPECT_EQ(MaskLocation(ReportOf([] { throw std::runtime_error("odd"); })), ExpectedReport("Exception", "odd"));
}

// code is a Windows error number for FileErrorMessage and an errno value for OsErrorMessage.
struct ErrorCase {
  int code;
  const char* message;  // UTF-8
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.code; }

class FileErrorMessageTest : public testing::TestWithParam<ErrorCase> {};

// Numbers 2 to 5 have their own texts; others, such as 32 and 112, become "I/O ｴﾗｰ (n)".
TEST_P(FileErrorMessageTest, ByWindowsNumber) {
  EXPECT_EQ(FileErrorMessage(GetParam().code), Sjis(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Table, FileErrorMessageTest,
                         testing::Values(ErrorCase{2, "ﾌｧｲﾙが見つかりません"}, ErrorCase{3, "不正なﾌｧｲﾙ名です"},
                                         ErrorCase{4, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"},
                                         ErrorCase{5, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"}, ErrorCase{32, "I/O ｴﾗｰ (32)"},
                                         ErrorCase{112, "I/O ｴﾗｰ (112)"}));

class PosixErrorMessageTest : public testing::TestWithParam<ErrorCase> {};

// errno values are grouped by meaning: ENOENT gives the invalid-name text, not the file-not-found
// one.
TEST_P(PosixErrorMessageTest, ByMeaning) { EXPECT_EQ(OsErrorMessage(GetParam().code), Sjis(GetParam().message)); }

INSTANTIATE_TEST_SUITE_P(
    Table, PosixErrorMessageTest,
    testing::Values(ErrorCase{ENOENT, "不正なﾌｧｲﾙ名です"}, ErrorCase{ENOTDIR, "不正なﾌｧｲﾙ名です"},
                    ErrorCase{ENAMETOOLONG, "不正なﾌｧｲﾙ名です"}, ErrorCase{EMFILE, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"},
                    ErrorCase{ENFILE, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます"}, ErrorCase{EACCES, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
                    ErrorCase{EPERM, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"}, ErrorCase{EROFS, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
                    ErrorCase{EISDIR, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
                    ErrorCase{ETXTBSY, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
                    // Numbers that mean something else on POSIX keep their own.
                    ErrorCase{ENOSPC, "I/O ｴﾗｰ (28)"}, ErrorCase{EIO, "I/O ｴﾗｰ (5)"}, ErrorCase{EINTR, "I/O ｴﾗｰ (4)"},
                    ErrorCase{EPIPE, "I/O ｴﾗｰ (32)"}));

}  // namespace
