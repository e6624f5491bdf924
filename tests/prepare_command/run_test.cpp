/*
 * Checks that RunPrepare turns anything its decoder throws into a failed outcome rather than
 * letting it escape. Each case pairs a thrower with the single message expected: standard
 * exceptions have their what() text in parentheses, a thrown int gives "unknown failure", and
 * std::bad_alloc gets its own wording. Every message starts with the picture's file name.
 */
#include "prepare_command/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One parameter row: name labels the instance, raise is what the decoder runs, and message is the
// only line the outcome may hold.
struct FailingDecoderCase {
  const char* name;
  std::function<void()> raise;
  std::string message;
};
// Lets gtest print a row by its name instead of dumping the bytes of a std::function.
void PrintTo(const FailingDecoderCase& c, std::ostream* os) { *os << c.name; }

class FailingDecoders : public testing::TestWithParam<FailingDecoderCase> {};

// Whatever a decoder or the preparation raises comes back as a failed run
// with its message; nothing escapes to the caller.
TEST_P(FailingDecoders, EndInAFailedRun) {
  const FailingDecoderCase& c = GetParam();
  // "p.png" is the name that starts every expected message.
  const std::vector<std::string> arguments{"p.png", "--size", "8x8"};
  // A decoder that only raises, whatever it is handed.
  const auto decode = [&](const auto&...) -> RgbaPicture {
    c.raise();
    // Never reached, but it gives the generic lambda its RgbaPicture return type.
    return {};
  };
  const PrepareOutcome outcome = RunPrepare(arguments, decode, MessageTexts{});
  EXPECT_EQ(outcome.Status, 1);
  EXPECT_EQ(outcome.Messages, std::vector<std::string>{c.message});
  EXPECT_TRUE(outcome.File.empty());
}

// The last lambda names each instance after its row, so a failure reads as
// RunPrepare/FailingDecoders.EndInAFailedRun/OutOfMemory.
INSTANTIATE_TEST_SUITE_P(
    RunPrepare, FailingDecoders,
    testing::Values(
        FailingDecoderCase{"InvalidArgument",
                           [] { throw std::invalid_argument("the picture holds fewer pixels than its size says"); },
                           "p.png: cannot prepare the picture (the picture holds fewer pixels than its size says)"},
        FailingDecoderCase{"OutOfRange", [] { throw std::out_of_range("index 9"); },
                           "p.png: cannot prepare the picture (index 9)"},
        FailingDecoderCase{"AnythingElse", [] { throw 42; }, "p.png: cannot prepare the picture (unknown failure)"},
        FailingDecoderCase{"OutOfMemory", [] { throw std::bad_alloc(); },
                           "p.png: not enough memory to prepare the picture"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
