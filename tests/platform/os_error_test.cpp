#include "platform/posix/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/sjis.h"

namespace {

struct ErrnoCase {
  int error;
  std::string message;  // in UTF-8
  TFileFault fault;
};
void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << "errno " << c.error; }

class OsErrorTest : public testing::TestWithParam<ErrnoCase> {};

// The message and the fault of one errno come from one table, so they agree.
TEST_P(OsErrorTest, GivesTheMessageAndTheFault) {
  EXPECT_EQ(OsErrorMessage(GetParam().error), Sjis(GetParam().message));
  EXPECT_EQ(OsFileFault(GetParam().error), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Table, OsErrorTest,
                         testing::Values(ErrnoCase{ENOENT, "不正なﾌｧｲﾙ名です", TFileFault::MissingFolder},
                                         ErrnoCase{ENAMETOOLONG, "不正なﾌｧｲﾙ名です", TFileFault::BadName},
                                         ErrnoCase{ENFILE, "ｵｰﾌﾟﾝしたﾌｧｲﾙが多すぎます", TFileFault::Other},
                                         ErrnoCase{EROFS, "ﾌｧｲﾙへのｱｸｾｽが拒否されました", TFileFault::AccessDenied},
                                         // A folder in the output's place is access denied, as on Windows.
                                         ErrnoCase{EISDIR, "ﾌｧｲﾙへのｱｸｾｽが拒否されました", TFileFault::AccessDenied},
                                         // No errno of 2 to 5 takes the Windows message of that number.
                                         ErrnoCase{EIO, "I/O ｴﾗｰ (5)", TFileFault::Other},
                                         ErrnoCase{ENOSPC, "I/O ｴﾗｰ (28)", TFileFault::NoSpace},
                                         ErrnoCase{EFBIG, "I/O ｴﾗｰ (27)", TFileFault::TooLarge},
                                         // A name the file system cannot take is an I/O error like any other.
                                         ErrnoCase{EILSEQ, "I/O ｴﾗｰ (84)", TFileFault::Other}));

}  // namespace
