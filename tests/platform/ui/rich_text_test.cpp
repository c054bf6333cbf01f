/*
 * Checks how text with style tags is split into lines of styled runs, and how a run's style
 * combines with the label's colour and font size. Parsed lines are first turned into a compact
 * string, so that each case is one pair of input and expected text. One table holds tags that are
 * understood, the other those that stay in the text as typed. The last tests go through a label
 * and through the style itself.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text.h"

namespace platform {
namespace {

// Compact form of parsed lines for table comparison: lines joined by '|', runs by '+', each run
// as its text and the style fields that differ from plain.
std::string Describe(const std::vector<TextLine>& lines) {
  std::string out;
  // Separators go before each line but the first, so an empty line shows as two bars in a row. An
  // empty result stands for no lines as well as for one line without runs.
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l) out += "|";
    for (std::size_t r = 0; r < lines[l].runs.size(); ++r) {
      const TextRun& run = lines[l].runs[r];
      if (r) out += "+";
      out += run.text;
      const TextStyle& s = run.style;
      std::string tags;
      // std::to_string gives six decimals; the trailing zeros go first and then a bare point, so
      // 0.800000 becomes 0.8 and 40.000000 becomes 40.
      auto num = [](float v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (t.back() == '.') t.pop_back();
        return t;
      };
      if (s.sizeScale != 1.0f) tags += " size" + num(s.sizeScale);
      if (s.sizePoints != 0.0f) tags += " pt" + num(s.sizePoints);
      if (s.color)
        tags += " rgba" + num(s.color->r) + "," + num(s.color->g) + "," + num(s.color->b) + "," +
                num(s.color->a);
      if (s.alpha != 1.0f) tags += " a" + num(s.alpha);
      if (!s.material.empty()) tags += " mat:" + s.material;
      if (s.bold) tags += " b";
      if (s.italic) tags += " i";
      // Every tag was added with a space in front, and the first of these is cut off here.
      if (!tags.empty()) out += "{" + tags.substr(1) + "}";
    }
  }
  return out;
}

struct Case {
  std::string input;
  std::string expected;
};

TEST(RichTextTest, TagsBecomeStyledRuns) {
  // Colours nest, so a closing tag returns to the one outside it. A style also runs on past a line
  // break until it is closed, and a closing tag with nothing open vanishes. Hex pairs are divided
  // by 255: 80 is 128 / 255 = 0.501961.
  const std::vector<Case> cases = {
      {"", ""},
      {"plain", "plain"},
      {"one\ntwo", "one|two"},
      {"typed\\nbreak", "typed|break"},
      {"a<br>b", "a|b"},
      {"a\n\nb", "a||b"},
      {"crlf\r\nline", "crlf|line"},
      {"+1<size=80%>sec</size> done", "+1+sec{size0.8}+ done"},
      {"<size=40>big", "big{pt40}"},
      {"<size=40px>big", "big{pt40}"},
      {"<alpha=#DA>faded", "faded{a0.854902}"},
      {"<alpha=#80>a</alpha>b", "a{a0.501961}+b"},
      {"<material=\"FredokaOne Bold\">LV</material>.2", "LV{mat:FredokaOne Bold}+.2"},
      {"<color=red>There is no prefab attached!</color>",
       "There is no prefab attached!{rgba1,0,0,1}"},
      {"<color=#00FF0080>g</color>", "g{rgba0,1,0,0.501961}"},
      {"<color=#f00>r", "r{rgba1,0,0,1}"},
      {"<COLOR=\"#0000FF\">b", "b{rgba0,0,1,1}"},
      {"<color=red>r<color=blue>b</color>r</color>w",
       "r{rgba1,0,0,1}+b{rgba0,0,1,1}+r{rgba1,0,0,1}+w"},
      {"<b>bold <i>both</i></b>", "bold {b}+both{b i}"},
      {"<size=50%>x\ny", "x{size0.5}|y{size0.5}"},
      {"stray</color> close", "stray close"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ParseRichText(c.input)), c.expected) << "input: " << c.input;
  }
}

TEST(RichTextTest, TagsThatCannotBeReadStayPlainText) {
  // A tag that fails is kept character by character, and reading goes on inside it: after the
  // broken size tag, the valid one that follows still applies to x. A line break within such a tag
  // still breaks the line.
  const std::vector<Case> cases = {
      {"<size=80%", "<size=80%"},
      {"a < b", "a < b"},
      {"a <> b", "a <> b"},
      {"<", "<"},
      {"x<size=abc%>y", "x<size=abc%>y"},
      {"<size=-5%>y", "<size=-5%>y"},
      {"<size=>y", "<size=>y"},
      {"<size=0>y", "<size=0>y"},
      {"<alpha=#G1>y", "<alpha=#G1>y"},
      {"<alpha=#A>y", "<alpha=#A>y"},
      {"<color=#12345>y", "<color=#12345>y"},
      {"<color=mauve>y", "<color=mauve>y"},
      {"<material=\"\">y", "<material=\"\">y"},
      {"<sprite=1>y", "<sprite=1>y"},
      {"</size=2>y", "</size=2>y"},
      {"<size=<size=50%>x", "<size=+x{size0.5}"},
      {"<b\nold>", "<b|old>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ParseRichText(c.input)), c.expected) << "input: " << c.input;
  }
}

TEST(RichTextTest, LabelWithoutRichTextOnlyBreaksLines) {
  Text label;
  label.SetText("<b>LV.</b>\n2");
  EXPECT_EQ(Describe(label.lines()), "LV.{b}|2");
  // The text is not set again, so the label has to work out its lines anew from the original
  // string when the switch changes.
  label.SetRichText(false);
  EXPECT_EQ(Describe(label.lines()), "<b>LV.</b>|2");
}

TEST(RichTextTest, RunColourReplacesTheLabelColourButKeepsItsFade) {
  TextStyle plain;
  EXPECT_EQ(plain.Tint({0.2f, 0.4f, 0.6f, 0.5f}), Color(0.2f, 0.4f, 0.6f, 0.5f));
  TextStyle red;
  red.color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  red.alpha = 0.5f;
  // The label's red, green and blue give way to the run's, but the alphas multiply: 0.5 of the
  // label * 1 of the colour * 0.5 of the run = 0.25.
  EXPECT_EQ(red.Tint({0.2f, 0.4f, 0.6f, 0.5f}), Color(1.0f, 0.0f, 0.0f, 0.25f));
  TextStyle percent;
  percent.sizeScale = 0.8f;
  EXPECT_FLOAT_EQ(percent.FontSize(50.0f), 40.0f);
}

}  // namespace
}  // namespace platform
