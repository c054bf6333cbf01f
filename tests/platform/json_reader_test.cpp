/*
 * Holds ParseJson to the behaviour of the JSON library's own reader. ExpectAsLibrary runs both on
 * one text: if the library refuses it, ParseJson must fail with an error that gives a line,
 * otherwise Same compares the two trees down to the kind of number. The long lists therefore hold
 * inputs and no expected results. Two properties are tested apart: nesting far deeper than a call
 * stack allows, and the exact position named in an error.
 */
#include "platform/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using nlohmann::json;

// Equal values of equal kinds all the way down: the library's == takes 1, 1u and 1.0 as one.
bool Same(const json& a, const json& b) {
  // Equal sizes let the loops below walk b in step with a without running past its end.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    // The library's default object keeps its keys sorted, so equal objects pair up entry by entry
    // whatever order their texts had.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !Same(*ia, *ib)) return false;
    return true;
  }
  return a.dump() == b.dump();  // the shortest text that reads back: -0.0 and 0.0 differ
}

// The JSON library's own reader is the reference: saves and preferences written before must
// read the same, and a text it refuses must be refused.
void ExpectAsLibrary(const std::string& text) {
  // With exceptions off, a refused text comes back as a discarded value, which picks the branch
  // below.
  const json expected = json::parse(text, nullptr, /*allow_exceptions=*/false);
  const Result<json> read = ParseJson(text);
  if (expected.is_discarded()) {
    // A failure leaves only this function, so the caller's loop goes on with the next text.
    ASSERT_FALSE(read.ok()) << "accepted '" << text << "' as " << read->dump();
    EXPECT_EQ(read.error().rfind("parse error at line ", 0), 0u) << read.error();
  } else {
    ASSERT_TRUE(read.ok()) << "'" << text << "': " << read.error();
    EXPECT_TRUE(Same(*read, expected))
        << "'" << text << "': " << read->dump() << " instead of " << expected.dump();
  }
}

TEST(JsonReaderTest, ReadsValuesAsTheLibraryDoes) {
  // Some whole numbers sit on either side of a limit: 18446744073709551615 is the largest unsigned
  // 64-bit value and one more becomes a double; -9223372036854775808 is the smallest signed one
  // and one less becomes a double. 1e-400 is too small for a double and is still read, as zero.
  const char* const texts[] = {
      // Numbers: whole ones as signed (negative) or unsigned 64-bit integers, doubles past that.
      "0", "-0", "7", "-7", "1.0", "-0.0", "1e2", "1E+2", "1e-2", "0.1", "2.5e-3",
      "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616",
      "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890",
      "2.2250738585072011e-308", "4.9e-324", "1e-400", "1.7976931348623157e308",
      // Literals and strings.
      "true", "false", "null", R"("")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0000x")",
      R"("\u00e9\u20AC\ud83d\ude00")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x7F\"",
      // Containers, spacing, repeated keys (the last counts), a byte-order mark.
      "[]", "{}", " \t\r\n[ 1 , [ 2 , { } ] , { \"a\" : [ ] } ]\n ", R"({"a":1,"a":[2]})",
      R"({"b":1,"a":{"c":null}})", "\xEF\xBB\xBF{\"a\":1}",
      // A save file as the game writes it.
      "{\n    \"storages\": [\n        {\n            \"objects\": [4, 5]\n        }\n    ],\n"
      "    \"carWheelsLvl\": [\n        -1,\n        2\n    ],\n    \"carGunLvl\": -1\n}\n"};
  for (const char* text : texts)
    ExpectAsLibrary(text);
}

TEST(JsonReaderTest, RefusesWhatTheLibraryRefuses) {
  // The library decides that these are bad; a text it accepted would be compared as a value
  // instead. 1e400 is well formed but exceeds the largest double and is refused, unlike 1e-400
  // above.
  const char* const texts[] = {"",
                               " ",
                               "\xEF\xBB",
                               "\xEF\xBB\xBF",
                               "nul",
                               "truex",
                               "True",
                               "nan",
                               "Infinity",
                               "[1,]",
                               R"({"a":1,})",
                               R"({"a" 1})",
                               "{1:2}",
                               "[1 2]",
                               "1 2",
                               "01",
                               "-",
                               "-a",
                               "1.",
                               ".5",
                               "1e",
                               "1e+",
                               "+1",
                               "0x10",
                               "1e400",
                               "-1e400",
                               "[",
                               "]",
                               "{",
                               "[1]]",
                               "{\"a\"}",
                               "// note\n1",
                               R"("abc)",
                               R"("\x")",
                               R"("\u12")",
                               R"("\u12G4")",
                               R"("\ud800")",
                               R"("\udc00")",
                               R"("\ud800\u0041")",
                               "\"\x01\"",
                               "\"\xC0\x80\"",
                               "\"\xC1\xBF\"",
                               "\"\xE0\x9F\xBF\"",
                               "\"\xED\xA0\x80\"",
                               "\"\xF0\x8F\xBF\xBF\"",
                               "\"\xF4\x90\x80\x80\"",
                               "\"\xF5\x80\x80\x80\"",
                               "\"\xFF\"",
                               "\"\x80\"",
                               "\"\xE2\x82\"",
                               "\"\xE2\x82"};
  for (const char* text : texts)
    ExpectAsLibrary(text);
  // The explicit length of 5 keeps the zero byte and the bracket after it; built from the pointer
  // alone, the text would end at the comma.
  ExpectAsLibrary(std::string("[0,\0]", 5));  // a zero byte is not a value
}

TEST(JsonReaderTest, DeepNestingIsReadWithoutRecursion) {
  const int depth = 200000;  // far past any stack a recursive reader would have
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  // Not passed through ExpectAsLibrary, because Same calls itself once per level and could run out
  // of stack at this depth.
  const Result<json> read = ParseJson(text);
  ASSERT_TRUE(read.ok()) << read.error();
  const json* inner = &*read;
  int levels = 0;
  // Goes down through first elements and stops at the innermost array, which is empty and not
  // counted: "[[]]" gives 1 level, so a depth of 200000 gives 199999.
  while (inner->is_array() && !inner->empty()) {
    inner = &(*inner)[0];
    ++levels;
  }
  EXPECT_EQ(levels, depth - 1);
  EXPECT_FALSE(ParseJson(std::string(depth, '[')).ok());
}

TEST(JsonReaderTest, SaysWhereTheTextGoesWrong) {
  const Result<json> read = ParseJson("{\n  \"a\": tru\n}");
  ASSERT_FALSE(read.ok());
  // Lines and columns count from 1, and the column is where the literal starts: two spaces, the
  // quoted key, a colon and a space fill columns 1 to 7, so "tru" begins at 8.
  EXPECT_EQ(read.error(), "parse error at line 2, column 8: invalid literal");
}

}  // namespace
}  // namespace platform
