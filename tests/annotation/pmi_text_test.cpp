/*
 * Checks the conversions that turn PMI strings with symbol codes, hexadecimal escapes and markup
 * into Unicode text, and the symbol table lookup. Most string tests are tables of input and
 * expected output: RunTable feeds each input to a converter, and Show turns result and expectation
 * into plain ASCII before they are compared. The joining, index and table tests pass an output
 * argument instead and fill it beforehand, so they also show whether a call appends, replaces or
 * leaves it alone. The last test limits output length for long repetitive input. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PMITextConversions.h"
#include "ZUNOString.h"

namespace {
// Keeps printable ASCII and writes every other UTF-16 unit as its number, so U+00B1 becomes
// "<U+00B1>" and an embedded zero "<U+0000>". Failure messages then show units that a terminal
// would hide. A surrogate pair appears as two entries because the loop goes by unit, not by code
// point.
std::string Show(const std::u16string& s) {
  std::string out;
  // A char16_t needs at most four hex digits, so the longest entry, "<U+FFFF>", takes 8 characters
  // and the terminating zero.
  char buf[12];
  for (char16_t c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

struct TextCase {
  const char* name;
  std::u16string in;
  // An expected text that contains a zero unit must be built with an explicit length, as in the
  // control character row of ConvertsMarkup; from a bare literal the string would end at the first
  // zero.
  std::u16string out;
};

// Takes any converter with the signature ZUNOString(const ZUNOString&). EXPECT rather than ASSERT
// lets the remaining rows run after a mismatch, and the trace names the row that failed.
void RunTable(const std::vector<TextCase>& cases, ZUNOString (*convert)(const ZUNOString&)) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(convert(ZUNOString(c.in)).units()), Show(c.out)) << "input " << Show(c.in);
  }
}

ZUNODynamicArray<ZUNOString> Pieces(std::initializer_list<std::u16string> list) {
  ZUNODynamicArray<ZUNOString> pieces;
  for (const auto& p : list) pieces.Add(ZUNOString(p));
  return pieces;
}
}  // namespace

// The rules depend on the length of the code, so the rows are grouped by it. The order of steps
// matters for single characters: column 0 of the symbol table holds U+25A1 for "o", yet "o" must
// give U+2300, so its own mapping has to come before the lookup. In three-character codes such as
// "#A5" the last character moves in front of the X, giving "5X". An unknown number such as "#17"
// yields a message text, not the input.
TEST(PMISymbolCode, EveryRuleAndExample) {
  RunTable(
      {
          // four characters or more: whole-string codes, else unchanged
          {"blank", u"B0.5", u" "},
          {"#D!2", u"#D!2", u"\u21A7"},
          {"#F!2", u"#F!2", u"\u25A1"},
          {"&F/F", u"&F/F", u"\uF058"},
          {"&S/C", u"&S/C", u"\uF059"},
          {"other long code", u"ABCD", u"ABCD"},
          {"longer code", u"#D!2x", u"#D!2x"},
          {"&70", u"&70", u""},
          {"empty", u"", u""},
          // one character: column 0, J and O/o mapped first
          {"n", u"n", u"\u2300"},
          {"J", u"J", u"\u2312"},
          {"O", u"O", u"\u2300"},
          {"o", u"o", u"\u2300"},
          {"blank character", u" ", u"\uF055"},
          {"unlisted character", u"A", u"A"},
          {"outside printable ASCII", u"\u00E9", u"\u00E9"},
          {"code 127 is not looked up", u"\u007F", u"\u007F"},
          // two or three characters not starting with #, $ or &
          {"ab", u"ab", u"ab"},
          {"xyz", u"xyz", u"xyz"},
          // two characters
          {"#S through column 0", u"#S", u"\u24C8"},
          {"#Z", u"#Z", u"Z"},
          {"#E", u"#E", u"\u2332"},
          {"#F", u"#F", u"\u25A1"},
          {"#h", u"#h", u"\uF056"},
          {"#A", u"#A", u"X"},
          {"#D", u"#D", u"\u21A7"},
          {"#C", u"#C", u"\u2335"},
          {"#B", u"#B", u"\u2334"},
          {"#G", u"#G", u"\u2333"},
          {"$2", u"$2", u"\u2126"},
          {"&2", u"&2", u"\u23E5"},
          {"&u", u"&u", u"\u2104"},
          {"$S", u"$S", u"\uF055"},
          {"&t", u"&t", u"\u00B1"},
          {"$s", u"$s", u"\u00B0"},
          {"$U", u"$U", u"\u24CA"},
          {"&E", u"&E", u"\u24BA"},
          {"$I", u"$I", u"\u24BE"},
          {"$ other", u"$x", u"\u21A7"},
          // three characters
          {"#11", u"#11", u"\u233E"},
          {"#10", u"#10", u"\u2316"},
          {"#13", u"#13", u"\u2197"},
          {"#19", u"#19", u"\u2225"},
          {"#15", u"#15", u"\u2330"},
          {"#12", u"#12", u"\u232F"},
          {"#17 has no rule", u"#17", u"GDT Type not found"},
          {"#A5", u"#A5", u"5X"},
          {"$a7", u"$a7", u"7X"},
          {"#SF", u"#SF", u"\uF100"},
          {"#CF", u"#CF", u"\uF101"},
          {"#SX", u"#SX", u"\u00B1"},
          {"other second, then a plain third", u"#x1", u"#x1"},
          // the walk steps to i = 1 and 2, where the next units do not exist
          {"##1", u"##1", u"##1"},
          {"&&&", u"&&&", u"&&&"},
          {"$$$", u"$$$", u"\u00B0\u00B0\u00B0"},
          {"#$S", u"#$S", u"\u00B1\u00B0"},
          {"$#C", u"$#C", u"\u00B0\u00B1"},
          {"##A", u"##A", u"AX"},
          {"#&1", u"#&1", u"#&1"},
      },
      DecodePMISymbolString);
}

// Each group of four digits becomes one UTF-16 unit, so D83DDE00 gives the two halves of a
// surrogate pair. A run with a bad digit or an incomplete group stays as it is, markers included,
// whereas a run without a closing marker loses its opening marker and keeps its digits as text.
TEST(PMIHexUnicode, RunsBetweenMarkers) {
  RunTable(
      {
          {"one run", u"A\\X2\\00B1\\X0\\B", u"A\u00B1B"},
          {"two units", u"\\X2\\00B100B0\\X0\\", u"\u00B1\u00B0"},
          {"two runs", u"a\\X2\\0041\\X0\\b\\X2\\0042\\X0\\c", u"aAbBc"},
          {"lower-case digits", u"\\X2\\00b1\\X0\\", u"\u00B1"},
          {"surrogate pair", u"\\X2\\D83DDE00\\X0\\", u"\U0001F600"},
          {"empty run", u"x\\X2\\\\X0\\y", u"xy"},
          {"no closing marker", u"A\\X2\\00B1", u"A00B1"},
          {"not hexadecimal", u"\\X2\\00G1\\X0\\z", u"\\X2\\00G1\\X0\\z"},
          {"not four digits", u"\\X2\\00B\\X0\\", u"\\X2\\00B\\X0\\"},
          {"closing marker alone", u"x\\X0\\y", u"x\\X0\\y"},
          {"no markers", u"plain", u"plain"},
          {"cut marker", u"ab\\X2", u"ab\\X2"},
      },
      DecodeHexUnicodeEscapes);
}

// A "|" piece becomes U+25C6 only between other text: it is dropped at the end and directly after
// a break. In A, CR, |, |, B the first bar is swallowed by the break and the second one is
// written. A line feed counts as such a break only with line mode off. Within a piece, "<" starts
// a symbol code that runs to the next "<".
TEST(PMITextLines, JoinsPieces) {
  struct Case {
    const char* name;
    // The arrays behind these lists live as long as cases only because cases is initialised
    // directly as an aggregate. Giving Case a constructor or moving the rows into a std::vector
    // would leave the lists dangling.
    std::initializer_list<std::u16string> pieces;
    bool lineMode;
    std::u16string out;
  } cases[] = {
      {"separator", {u"A", u"|", u"B"}, false, u"A\u25C6B"},
      {"two pieces: no separator", {u"A", u"|"}, false, u"A"},
      {"trailing separator dropped", {u"A", u"B", u"|"}, false, u"AB"},
      {"separator after a carriage return", {u"A", u"\r", u"|", u"B"}, false, u"A\rB"},
      {"line feed, line mode off", {u"A", u"\n", u"|", u"B"}, false, u"A\nB"},
      {"line feed, line mode on", {u"A", u"\n", u"|", u"B"}, true, u"A\n\u25C6B"},
      {"only the first separator after a break", {u"A", u"\r", u"|", u"|", u"B"}, false, u"A\r\u25C6B"},
      {"code after text", {u"x<#E"}, false, u"x\u2332"},
      {"percent dropped", {u"<%#E"}, false, u"\u2332"},
      {"empty code", {u"a<"}, false, u"a"},
      {"percent alone", {u"<%"}, false, u""},
      {"each code up to the next <", {u"A<B<C"}, false, u"ABC"},
      {"two codes", {u"<#E<n"}, false, u"\u2332\u2300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNODynamicArray<ZUNOString> pieces = Pieces(c.pieces);
    // The prefix must survive, which proves that joining appends to the output and that dropping a
    // trailing separator does not touch earlier text.
    ZUNOString out("pre:");
    JoinPMITextLines(pieces, out, c.lineMode);
    EXPECT_EQ(Show(out.units()), Show(u"pre:" + c.out));
  }
}

// Hexadecimal escapes are decoded before anything else, so a decoded "<" followed by "*" still
// triggers the rule that keeps the text whole. After that "+" splits the text into tokens.
// "<Z2.0>" is ignored only as a token of its own; behind other text in the same token its content
// is kept. Control characters of the input turn into 0, but the carriage return that line mode
// inserts between tokens remains.
TEST(PMITextMarkup, ConvertsMarkup) {
  RunTable(
      {
          {"empty", u"", u""},
          {"<*...> kept", u"<*anything>", u"<*anything>"},
          {"> without <", u"10>", u"10>"},
          {"plain", u"ABC", u"ABC"},
          {"bars in one piece", u"A|B|C", u"A|B|C"},
          {"separator token marks the later tokens", u"A+<&70><+B+C", u"AB\u25C6C"},
          {"other separator token", u"A+><&90>+B", u"AB"},
          {"encoded unicode first", u"A\\X2\\00B1\\X0\\B", u"A\u00B1B"},
          {"decoded text may start the <*> rule", u"\\X2\\003C\\X0\\*x>", u"<*x>"},
          {"<T removed", u"<TX", u"X"},
          {"symbol code", u"<#E>", u"\u2332"},
          {"codes and text", u"<#E>12<n>", u"\u233212\u2300"},
          {"ignored parts", u"<&90>A+<Z2.0>", u"A"},
          {"a code inside a part", u"<&90>A<Z2.0>", u"AZ2.0"},
          {"<&80> replaces the last piece by a line feed", u"A+<&80>B", u"\nB"},
          {"line mode", u"<&60>A+B", u"A\rB"},
          {"control characters become 0", u"X\u0003Y\rZ", std::u16string(u"X\0Y\0Z", 5)},
          {"empty tokens", u"A++B", u"AB"},
      },
      ConvertPMITextMarkup);
}

// The first bracket pair counts, so "A[1][2]" gives 1, and a name must precede it. Text without a
// usable number, or with one too large for an int, leaves the index as it was.
TEST(PMIBracketIndex, ParsesTheBracketedNumber) {
  struct Case { const char* text; int index; } cases[] = {
      {"DimensionText[12]", 12}, {"Leader[2]", 2},       {"Leader[-3]", -3},
      {"Leader", 77},            {"Text", 77},           {"Leader[abc]", 77},
      {"Leader[99999999999]", 77}, {"Leader[]", 77},      {"[5]", 77},
      {"", 77},                  {"A[1][2]", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row parses to 77, so finding it afterwards means the call did not write.
    int index = 77;
    ParseBracketIndex(ZUNOString(c.text), index);
    EXPECT_EQ(index, c.index);
  }
}

// Row r stands for character r + 32, so the 96 rows cover codes 32 to 127. Row 1 is the double
// quote: U+2330 in column 0 and U+222B in column 1. Characters missing from a map must come back
// as themselves.
TEST(PMISymbolTable, EachColumnDiffersFromItsCharacterInExactlyTheListedRows) {
  // Rows whose glyph is not their own character, column by column.
  const std::map<int, char16_t> column0 = {
      {' ', 0xF055}, {'"', 0x2330}, {'#', 0x00B1}, {'$', 0x00B0}, {'%', 0x24C1}, {'+', 0x25C6},
      {'/', 0x23E4}, {'0', 0x2316}, {'1', 0x23E4}, {'2', 0x23E5}, {'3', 0x25EF}, {'4', 0x232D},
      {'5', 0x2312}, {'6', 0x2313}, {'7', 0x2220}, {'8', 0x27C2}, {'9', 0x2225}, {'E', 0x24C1},
      {'F', 0x24BB}, {'M', 0x24C2}, {'O', 0x2300}, {'P', 0x24C5}, {'S', 0x24C8}, {'T', 0x24C9},
      {'^', 0x03A9}, {'`', 0x2332}, {'a', 0x2220}, {'b', 0xF056}, {'c', 0x232F}, {'d', 0x2313},
      {'e', 0x25EF}, {'f', 0x2225}, {'g', 0x232D}, {'h', 0x2197}, {'i', 0x232F}, {'j', 0x2316},
      {'k', 0x2312}, {'l', 0x27C2}, {'m', 0x24C2}, {'n', 0x2300}, {'o', 0x25A1}, {'p', 0x24C5},
      {'q', 0x2104}, {'r', 0x233E}, {'s', 0x00B0}, {'t', 0x00B1}, {'u', 0x24BB}, {'v', 0x2334},
      {'w', 0x2335}, {'x', 0x21A7}, {'y', 0x2332}, {'z', 0x2333}, {'|', 0x25C6}, {'~', 0xF055},
      {127, 0x0000}};
  const std::map<int, char16_t> column1 = {
      {'!', 0x23E4}, {'"', 0x222B}, {'#', 0x2283}, {'$', 0x2228}, {'%', 0x2227}, {'&', 0x2191},
      {'\'', 0x2193}, {'(', 0x2190}, {')', 0x2192}, {'*', 0x00D7}, {'+', 0x221A}, {'<', 0x2264},
      {'=', 0x2248}, {'>', 0x2265}, {'C', 0x23E5}, {'D', 0x00B0}, {'E', 0x24BA}, {'P', 0x00B1},
      {'V', 0x21FF}, {'W', 0x25A1}, {'X', 0x2333}, {'Y', 0x2332}, {'Z', 0x21A7}, {']', 0x23DC},
      {'^', 0x03A9}, {'`', 0x03C9}, {'a', 0x2220}, {'b', 0x27C2}, {'c', 0x23E5}, {'d', 0x2313},
      {'e', 0x25CB}, {'f', 0x2225}, {'g', 0x232D}, {'h', 0x2197}, {'i', 0x232F}, {'j', 0x2316},
      {'k', 0x2312}, {'l', 0x24C1}, {'m', 0x24C2}, {'n', 0x2300}, {'o', 0x25EF}, {'p', 0x24C5},
      {'q', 0x2104}, {'r', 0x233E}, {'s', 0x2228}, {'t', 0x2330}, {'v', 0x24C9}, {'w', 0x24BB},
      {'x', 0xF055}, {'y', 0x2335}, {'z', 0x2334}, {'{', 0x2332}, {'|', 0x25C6}, {'}', 0x002E},
      {127, 0x0000}};
  // A std::map silently drops a repeated key, so a character listed twice by mistake would show up
  // here as a smaller size.
  ASSERT_EQ(column0.size(), 55u);
  ASSERT_EQ(column1.size(), 55u);
  const std::map<int, char16_t>* columns[] = {&column0, &column1};
  for (int col = 0; col < 2; ++col) {
    int differing = 0;
    for (int row = 0; row < 96; ++row) {
      SCOPED_TRACE(testing::Message() << "column " << col << " row " << row);
      ZUNOString out("unchanged");
      PMICharToString(row, col, out);
      // The preset text has nine characters, so a call that appends or writes nothing fails here.
      // Row 95 passes too, as its result is one unit of value 0.
      ASSERT_EQ(out.length(), 1u);
      const auto listed = columns[col]->find(row + 32);
      const char16_t expected = listed != columns[col]->end() ? listed->second : static_cast<char16_t>(row + 32);
      EXPECT_EQ(static_cast<unsigned>(out.charAt(0)), static_cast<unsigned>(expected));
      differing += out.charAt(0) != row + 32;
    }
    // Catches what the comparison above cannot: a listed row whose glyph equals its own character
    // would match there but lower this count.
    EXPECT_EQ(differing, 55);
  }
}

TEST(PMISymbolTable, OutsideTheTableLeavesTheOutput) {
  ZUNOString out;
  // Row 92 is "|" and row 77 is "m". The same string serves both calls, so the second must replace
  // the first result.
  PMICharToString(92, 0, out);
  EXPECT_EQ(out.units(), u"\u25C6");
  PMICharToString(77, 0, out);
  EXPECT_EQ(out.units(), u"\u24C2");
  // These are the first row and column past the end, negative values, and a row so large that an
  // offset of row * 2 + col would overflow a 32-bit int.
  struct Case { int row, col; } outside[] = {{96, 0}, {5, 2}, {-1, 0}, {0, -1}, {1 << 30, 1}};
  for (const auto& c : outside) {
    ZUNOString kept("kept");
    PMICharToString(c.row, c.col, kept);
    EXPECT_EQ(kept.toUTF8(), "kept");
  }
}

// Hostile texts from a file: each output stays within a small multiple of
// its input. A piece of many "<" once appended the rest of the piece for
// every "<" (quadratic output).
TEST(PMITextBounds, OutputsStayLinearInTheirInput) {
  // The inputs have 20000 to 60000 units. Appending the rest of the piece for each of 20000 "<"
  // would give about 200 million units, against a limit of 160000.
  const std::u16string hostile[] = {
      std::u16string(20000, u'<'),
      [] { std::u16string s; for (int i = 0; i < 5000; ++i) s += u"<#17"; return s; }(),
      [] { std::u16string s; for (int i = 0; i < 5000; ++i) s += u"<&60>a+"; return s; }(),
      [] { std::u16string s; for (int i = 0; i < 5000; ++i) s += u"\\X2\\00B1\\X0\\"; return s; }(),
      [] { std::u16string s; for (int i = 0; i < 5000; ++i) s += u"<&70><+|+"; return s; }(),
  };
  for (const auto& text : hostile) {
    const size_t n = text.size();
    // The factor must leave room for codes that grow: "<#17" has 4 units and its message 18, or
    // 4.5 times as many.
    EXPECT_LE(ConvertPMITextMarkup(ZUNOString(text)).length(), 8 * n);
    // Decoding can only shorten: a complete escape of 12 units becomes one.
    EXPECT_LE(DecodeHexUnicodeEscapes(ZUNOString(text)).length(), n);
    ZUNODynamicArray<ZUNOString> one;
    one.Add(ZUNOString(text));
    ZUNOString joined;
    JoinPMITextLines(one, joined, false);
    EXPECT_LE(joined.length(), 8 * n);
  }
}
