// Characters taken from text and from the literals of C, C++ and Arduino
// sources.
#include "font/characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs LiteralCharacters with no macro list and keeps only its characters as a u32string, so each
// case compares against a U"" literal; any warnings are dropped here.
std::u32string Taken(const std::string& source) {
  const TakenCharacters taken = LiteralCharacters(source);
  return {taken.Characters.begin(), taken.Characters.end()};
}

// A source and the characters taken from it.
struct Case {
  const char* Source;
  std::u32string Expected;
};

// The cases cover simple, hex, octal and universal escapes. Escaped bytes join into one UTF-8
// character across adjacent literals, even through comments, prefixes and raw strings. A comma
// ends the joining, so a partial sequence before it yields nothing. The cases also cover line
// splices, comments and #include lines that give nothing, digit separators that are not quotes, an
// unterminated literal ending at its line, and escapes without digits giving nothing.
TEST(LiteralCharactersTest, TakesWhatTheLiteralsHold) {
  const Case cases[] = {
      {"const char *t = \"温度 23.5℃\";", U"温度 23.5℃"},
      {"x = 'a'; y = u8'b'; z = L'c';", U"abc"},
      {R"("\n\t\\\"\'\?")", U"\n\t\\\"'?"},
      {R"("\x41\101\u3042\U0001F600")", U"AA\u3042\U0001F600"},
      {R"("\xE3\x81\x82")", U"あ"},
      {"\"\\xE3\" /* joined */ \"\\x81\"\n  u8\"\\x82\" R\"(!)\"", U"あ!"},
      {R"("\xE3\x81\x82" "abc")", U"あabc"},
      {R"("\xE3\x81", "x")", U"x"},
      {"\"a\\\nb\"", U"ab"},
      {R"(u"\x3042" U"\x1F600" L"\u00E9")", U"\u3042\U0001F600\u00E9"},
      {R"src(R"(a\n"b)" R"x(c)"d)x")src", U"a\\n\"bc)\"d"},
      {"// \"comment\"\n/* \"more\n\" */ \"kept\"", U"kept"},
      {"#include \"font.h\"\n  #  include <x.h>\n#define A \"def\"", U"def"},
      {"int n = 1'000'000; char c = 'z';", U"z"},
      {"Serial.print(F(\"ok\"));", U"ok"},
      {"\"unterminated\nnext 'q'", U"unterminatedq"},
      {"\"\\x\" \"\\u12\"", U""},
  };
  // The source is streamed with a failure so the log names the failing case.
  for (const Case& c : cases) EXPECT_EQ(Taken(c.Source), c.Expected) << c.Source;
}

// Only literals inside a call of a named macro count. The name must match whole (JAX, XJA do not)
// and be followed by its parenthesis with only space between (JA; does not). A nested call and a
// quoted ')' do not close the argument list early.
TEST(LiteralCharactersTest, WithMacrosTakesOnlyTheLiteralsOfTheirCalls) {
  const std::vector<std::string> macros = {"JA", "EN"};
  const Case cases[] = {
      {"printf(\"debug %d\", n); draw(JA(\"温度\"), EN(\"Temp\"));", U"温度Temp"},
      {"JA (\"a\" /* c */ \"b\") \"c\" JA(f(\"d\", ')'), \"e\") \"f\"", U"abd)e"},
      {"JAX(\"no\") XJA(\"no\") JA; (\"no\") JA(u8\"\\x41\" L'B')", U"AB"},
      {"#define JA(s) s\nconst char *t = JA(\"x\" \"\\xE3\\x81\\x82\");", U"xあ"},
      {"EN(\"\\xFF\") \"\\xFF\"", U""},
  };
  for (const Case& c : cases) {
    // The macro list is passed as the second argument, unlike Taken, which passes none.
    const TakenCharacters taken = LiteralCharacters(c.Source, macros);
    EXPECT_EQ(std::u32string(taken.Characters.begin(), taken.Characters.end()), c.Expected) << c.Source;
  }
  // Only the taken literal's bad bytes are reported.
  EXPECT_EQ(LiteralCharacters("EN(\"\\xFF\") \"\\xFF\"", macros).Warnings.size(), 1u);
}

TEST(LiteralCharactersTest, WarnsOfEscapedBytesThatAreNotUtf8WithTheLine) {
  const TakenCharacters taken = LiteralCharacters("a;\n\"ok\\xFF\\xE3\\x81\";\n\"\\xC0\\x80x\";\n\"\\uD800\"");
  EXPECT_EQ(std::u32string(taken.Characters.begin(), taken.Characters.end()), U"okx");
  EXPECT_EQ(taken.Warnings, (std::vector<std::string>{"line 2: escaped bytes that are not UTF-8 skipped",
                                                      "line 3: escaped bytes that are not UTF-8 skipped",
                                                      "line 4: an escape that is no character skipped"}));
}

TEST(TextCharactersTest, RefusesBytesThatAreNotUtf8NamingTheLine) {
  const std::string bad[] = {"\xFF", "a\n\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE3\x81"};
  for (const std::string& text : bad) EXPECT_THROW(TextCharacters(text), TextError) << text;
  try {
    TextCharacters("ok\nok\n\xE3\x81");
    FAIL();
  } catch (const TextError& error) {
    EXPECT_STREQ(error.what(), "line 3: bytes that are not UTF-8");
  }
  // Raw non-UTF-8 bytes in source text throw like plain text, unlike escaped bytes, which only
  // warn.
  EXPECT_THROW(LiteralCharacters("\"\xFF\""), TextError);
  // A byte order mark at the start is dropped, but a U+FEFF later in the text is kept as a
  // character.
  const std::vector<char32_t> text = TextCharacters(
      "\xEF\xBB\xBF"
      "aé\u3042\U0001F600\uFEFF");
  EXPECT_EQ(std::u32string(text.begin(), text.end()), U"aé\u3042\U0001F600\uFEFF") << "a leading mark left out";
  // The leading mark is also dropped before a source is scanned for literals.
  EXPECT_EQ(Taken("\xEF\xBB\xBF\"x\""), U"x");
}

// Controls (C0, DEL, C1), surrogates and anything past U+10FFFF have no glyph; space, no-break
// space and U+10FFFF do. Source names are judged by the last path part's extension without regard
// to case, so A.H counts and dir.c/file does not.
TEST(CharacterRulesTest, ControlsAndSurrogatesAreNoGlyphs) {
  for (char32_t no : {0x00u, 0x0Au, 0x1Fu, 0x7Fu, 0x80u, 0x9Fu, 0xD800u, 0xDFFFu, 0x110000u}) {
    EXPECT_FALSE(IsGlyphCharacter(no)) << static_cast<unsigned>(no);
  }
  for (char32_t yes : {0x20u, 0x7Eu, 0xA0u, 0x3042u, 0xFFFDu, 0x10FFFFu})
    EXPECT_TRUE(IsGlyphCharacter(yes)) << static_cast<unsigned>(yes);
  for (const char* source : {"a.c", "A.H", "x/y.cpp", "s.hpp", "sketch.ino"}) EXPECT_TRUE(IsSourceFileName(source));
  for (const char* other : {"a.txt", "c", "dir.c/file", "README"}) EXPECT_FALSE(IsSourceFileName(other));
}

}  // namespace
