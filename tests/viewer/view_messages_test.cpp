/*
 * Checks the viewer's message tables and how its errors read. Every Japanese text, in UTF-8 and in
 * CP932, must take as many %s arguments as its English text. A ViewError that wraps others with
 * places must render as a chain of "file: line N:" prefixes in both languages. The usage text must
 * have its fixed number of lines in either language.
 */
#include "viewer/view_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "view_messages_ja.h"
#include "viewer/view_arguments.h"
#include "viewer/view_error.h"

namespace {

// Counts non-overlapping "%s" by searching again two characters past each match, so "%s%s" gives 2
// and a text without one gives 0.
std::size_t Arguments(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at + 2)) ++count;
  return count;
}

// A translation that drops or adds a %s would lose a file name or show a
// stray one.
TEST(ViewMessagesTest, EveryTranslationTakesTheSameArguments) {
  // Index i is used in all three arrays, so the English, Japanese UTF-8 and CP932 tables must list
  // their texts in the same order.
  for (std::size_t i = 0; i < std::size(EnglishViewMessages::Utf8Texts); ++i) {
    const std::size_t english = Arguments(EnglishViewMessages::Utf8Texts[i]);
    // Streaming the English text's name into the failure message shows which entry differs.
    EXPECT_EQ(Arguments(JapaneseViewMessages::Utf8Texts[i]), english) << EnglishViewMessages::TextNames[i];
    EXPECT_EQ(Arguments(JapaneseViewMessages::Cp932Texts[i]), english) << EnglishViewMessages::TextNames[i];
  }
}

TEST(ViewMessagesTest, APlacedFailureReadsInEachLanguage) {
  const MessageTexts english{};
  const MessageTexts japanese{MessageLanguage::Japanese, true};
  const ViewError inFile(PlaceOf("logo.c", 2), ViewError(ViewMessageId::NotAByte, {"'x'"}));
  const ViewError unnamed(PlaceOf("", 3), ViewError(ViewMessageId::ValueMissing));
  const ViewError included(PlaceOf("main.c", 4), ViewError(PlaceOf("logo.c"), ViewError(ViewMessageId::NoValues)));
  const struct {
    const ViewError& error;
    std::string english, japanese;
  } cases[] = {
      {inFile, "logo.c: line 2: 'x' is not a byte value (0 to 255)",
       "logo.c: 2 行目: 'x' はバイト値 (0～255) ではありません"},
      {unnamed, "line 3: a value is missing before ','", "3 行目: ',' の前に値がありません"},
      {included, "main.c: line 4: logo.c: the file holds no values",
       "main.c: 4 行目: logo.c: ファイルに値がありません"},
  };
  // what() must give the same English text as ViewErrorMessage does with the default English
  // texts.
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.what(), c.english);
    EXPECT_EQ(ViewErrorMessage(english, c.error), c.english);
    EXPECT_EQ(ViewErrorMessage(japanese, c.error), c.japanese);
  }
}

// The default MessageTexts gives English; the Japanese one must start with the translated usage
// line while keeping the option names.
TEST(ViewMessagesTest, TheUsageHasItsLinesInEitherLanguage) {
  const std::string english = ViewUsage({});
  const std::string japanese = ViewUsage({MessageLanguage::Japanese, true});
  EXPECT_TRUE(english.starts_with("usage: talvorin-view FILE [--full-size]")) << english;
  EXPECT_TRUE(japanese.starts_with("使い方: talvorin-view ファイル [--full-size]")) << japanese;
  for (const std::string& usage : {english, japanese}) {
    // Both languages must end exactly 22 lines with '\n', so a translation cannot join or split
    // lines of the usage.
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 22);
    EXPECT_NE(usage.find("\n  --help, -h "), std::string::npos) << usage;
    EXPECT_NE(usage.find("\n  --version "), std::string::npos) << usage;
    // The last line differs by language only in the output name and the full stop, so either
    // ending is accepted.
    EXPECT_TRUE(usage.ends_with("(--pbm=OUT.pbm).\n") || usage.ends_with("(--pbm=出力.pbm)。\n")) << usage;
  }
}

}  // namespace
