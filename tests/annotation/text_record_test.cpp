/*
 * Checks a font record and a text record that assembles its string from indexed items. Items go in
 * through AddItemIndexVsString in whatever order; SetStringValue then takes them by ascending
 * index, expands their markup and appends the outcome to the string that GetStringValue returns.
 * Both records are copied by value, so a copy has to stay intact when its source is changed or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ZUNOJTFontInfo.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTText.h"

namespace {
// Compares UTF-16 units, so a symbol such as U+2332 is checked without a conversion.
std::u16string Value(const ZUNOJTText& text) {
  ZUNOString s;
  text.GetStringValue(s);
  return s.units();
}

std::vector<double> Colour(const ZUNOJTFontInfo& font) {
  ZUNODynamicArray<double> c;
  font.GetFColor(c);
  return c.std();
}
}  // namespace

TEST(FontInfo, Defaults) {
  ZUNOJTFontInfo font;
  ZUNOString name;
  font.GetFontName(name);
  EXPECT_EQ(name.toUTF8(), "Courier");
  EXPECT_TRUE(font.IsFixedPitch());
  EXPECT_EQ(font.GetHeight(), 3.5f);
  EXPECT_FALSE(font.IsBold() || font.IsItalic() || font.IsUnderline() || font.IsStrikeThrough() || font.IsOverline());
  EXPECT_EQ(font.GetRatio(), 1.0f);
  EXPECT_EQ(font.GetSlant(), 0.0f);
  EXPECT_EQ(font.GetHorizontalSpaceFactor(), 1.0f);
  EXPECT_EQ(font.GetAspectRatio(), 1.0f);
  EXPECT_EQ(font.GetLineSpaceFactor(), 1.0f);
  EXPECT_EQ(font.GetTxtBlkWidth(), -1.0f);
  EXPECT_EQ(Colour(font), (std::vector<double>{0.0, 0.0, 0.0}));
}

TEST(FontInfo, SetFontInfoTakesThreeColourComponents) {
  struct Case { std::vector<double> in, out; } cases[] = {
      {{0.2, 0.4, 0.6}, {0.2, 0.4, 0.6}},
      {{0.2, 0.4, 0.6, 0.8}, {0.2, 0.4, 0.6}},
      {{0.2, 0.4}, {0.2, 0.4, 0.0}},  // missing components read as 0.0
      {{}, {0.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    ZUNOJTFontInfo font;
    // SetFontInfo has no argument for the block width, so this 12 has to survive the call instead
    // of falling back to the default of -1.
    font.SetTxtBlkWidth(12.0);
    ZUNODynamicArray<double> colour;
    for (double v : c.in) colour.Add(v);
    font.SetFontInfo(1, ZUNOString("Arial"), false, 2.1, true, true, true, true, true, 0.5, 0.3, 1.1, 1.2, 1.3,
                     colour);
    EXPECT_EQ(Colour(font), c.out);
    ZUNOString name;
    font.GetFontName(name);
    EXPECT_EQ(name.toUTF8(), "Arial");
    EXPECT_FALSE(font.IsFixedPitch());
    EXPECT_EQ(font.GetHeight(), 2.1f);
    EXPECT_TRUE(font.IsBold() && font.IsItalic() && font.IsUnderline() && font.IsStrikeThrough() && font.IsOverline());
    EXPECT_EQ(font.GetRatio(), 0.5f);
    EXPECT_EQ(font.GetSlant(), 0.3f);
    EXPECT_EQ(font.GetHorizontalSpaceFactor(), 1.1f);
    EXPECT_EQ(font.GetAspectRatio(), 1.2f);
    EXPECT_EQ(font.GetLineSpaceFactor(), 1.3f);
    EXPECT_EQ(font.GetTxtBlkWidth(), 12.0f);  // kept
  }
}

TEST(FontInfo, SettersStoreFloatsAndCopiesAreValues) {
  ZUNOJTFontInfo font;
  font.SetHeight(2.5);
  font.SetSlant(0.1);
  font.SetHorizontalSpaceFactor(0.7);
  font.SetAspectRatio(1.2);
  font.SetLineSpaceFactor(1.5);
  font.SetTxtBlkWidth(30.25);
  EXPECT_EQ(font.GetHeight(), 2.5f);
  EXPECT_EQ(font.GetSlant(), 0.1f);
  // 0.1 has no exact binary form, so the float handed out differs from the double constant once it
  // is widened.
  EXPECT_NE(static_cast<double>(font.GetSlant()), 0.1);
  EXPECT_EQ(font.GetHorizontalSpaceFactor(), 0.7f);
  EXPECT_EQ(font.GetAspectRatio(), 1.2f);
  EXPECT_EQ(font.GetLineSpaceFactor(), 1.5f);
  EXPECT_EQ(font.GetTxtBlkWidth(), 30.25f);

  ZUNODynamicArray<double> colour{1.0, 0.5, 0.25};
  font.SetFColor(colour);
  ZUNOJTFontInfo copy(font);
  ZUNOJTFontInfo assigned;
  assigned = font;
  // Changing both the array and the source font after copying shows that the copies share no
  // colour storage with either.
  colour[0] = 9.0;
  font.SetFColor(colour);
  EXPECT_EQ(Colour(copy), (std::vector<double>{1.0, 0.5, 0.25}));
  EXPECT_EQ(Colour(assigned), (std::vector<double>{1.0, 0.5, 0.25}));
  EXPECT_EQ(assigned.GetHeight(), 2.5f);
  // Self-assignment must not clear the colours before they are copied.
  assigned = assigned;
  EXPECT_EQ(Colour(assigned), (std::vector<double>{1.0, 0.5, 0.25}));
}

TEST(Text, ItemsAssembleInIndexOrder) {
  ZUNOJTFontInfo font;
  struct Case {
    const char* name;
    // The number in brackets is the sort index. "Text" and "Other" have none and both count as -1,
    // so N is kept as the first item, M is dropped, and N comes before Z.
    std::vector<std::pair<const char*, std::u16string>> items;
    std::u16string value;
  } cases[] = {
      {"ascending index", {{"Text[3]", u"C"}, {"Text[1]", u"A"}, {"Text[2]", u"B"}}, u"ABC"},
      {"first item of an index kept", {{"Text[1]", u"A"}, {"Text[1]", u"B"}}, u"A"},
      {"no bracket is index -1", {{"Text", u"N"}, {"Other", u"M"}, {"Text[0]", u"Z"}}, u"NZ"},
      {"line break item", {{"Text[0]", u"A"}, {"Text[1]", u"/n"}, {"Text[2]", u"B"}}, u"A;B"},
      {"markup item with !", {{"Text[0]", u"<Rx!y>"}}, u"x;y"},
      {"markup item without !", {{"Text[0]", u"<Rab>"}}, u"abRab"},
      {"symbol codes", {{"Text[0]", u"<#E>"}, {"Text[1]", u"12"}}, u"\u233212"},
      {"<R without >", {{"Text[0]", u"<Rx!y"}}, u"Rx!y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTText text;
    // Markup is expanded item by item: "/n" becomes ";", and so does the "!" inside <R...>.
    // Without a "!", <Rab> gives "ab" followed by "Rab"; an unclosed <R loses just its "<".
    for (const auto& item : c.items) text.AddItemIndexVsString(ZUNOString(item.first), ZUNOString(item.second), font);
    text.SetStringValue();
    EXPECT_EQ(Value(text), c.value);
  }
}

TEST(Text, SetStringValueAppends) {
  ZUNOJTText text(ZUNOString("line:"));
  text.AddItemIndexVsString(ZUNOString("Text[0]"), ZUNOString("A"), ZUNOJTFontInfo());
  text.SetStringValue();
  // The items stay in place after a call, so a second call adds another A behind the constructor's
  // prefix.
  text.SetStringValue();
  EXPECT_EQ(Value(text), u"line:AA");
  EXPECT_EQ(Value(ZUNOJTText()), u"");

  ZUNOJTFontInfo font;
  text.GetFontInfo(font);
  EXPECT_EQ(font.GetHeight(), 3.5f);
}

// Each text releases its own items (ASan reports a double free or a stale read).
TEST(Text, CopyThenDestroyKeepsItemsOfEach) {
  ZUNOJTTextHandle original(new ZUNOJTText());
  original->AddItemIndexVsString(ZUNOString("Text[2]"), ZUNOString("B"), ZUNOJTFontInfo());
  original->AddItemIndexVsString(ZUNOString("Text[1]"), ZUNOString("A"), ZUNOJTFontInfo());
  ZUNOJTTextHandle copy(new ZUNOJTText(*original));
  // Dropping the original before the copy is used means that the copy has to read items of its
  // own; shared item pointers would dangle here.
  original = ZUNOJTTextHandle();
  copy->SetStringValue();
  EXPECT_EQ(Value(*copy), u"AB");
  // Index 1 already holds A, so X is ignored, and the next SetStringValue appends another AB to
  // the AB already there.
  copy->AddItemIndexVsString(ZUNOString("Text[1]"), ZUNOString("X"), ZUNOJTFontInfo());
  copy->SetStringValue();
  EXPECT_EQ(Value(*copy), u"ABAB");
}
