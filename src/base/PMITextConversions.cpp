/*
 * Turns PMI markup into display text in stages. ConvertPMITextMarkup expands hexadecimal runs,
 * cuts the text at "+" and then at ">" into pieces, adds pieces for separators and line breaks,
 * and lets JoinPMITextLines put them together. Since only the ">" is cut away, a "<" left in a
 * piece marks a code, which goes through AppendCode to DecodePMISymbolString and from there to the
 * symbol table. ParseBracketIndex and PMICharToString work apart from this path.
 */
#include "PMITextConversions.h"

#include <array>
#include <cstdint>
#include <string>

#include "ZUNONumFormatter.h"

namespace {
constexpr int kSymbolRows = 96;  // characters 32 (" ") to 127
constexpr char16_t kSeparatorGlyph = 0x25C6;

// One exception to the rule that a character stands for itself. The character must lie in 32..127,
// because it is turned into a row by subtracting 32.
struct Glyph {
  char16_t character;
  char16_t glyph;
};

// Rows of the symbol font whose glyph differs from their character: column 0
// (symbol codes) and column 1 (the alternative glyphs).
constexpr Glyph kColumn0[] = {
    {' ', 0xF055}, {'"', 0x2330}, {'#', 0x00B1}, {'$', 0x00B0}, {'%', 0x24C1}, {'+', 0x25C6},
    {'/', 0x23E4}, {'0', 0x2316}, {'1', 0x23E4}, {'2', 0x23E5}, {'3', 0x25EF}, {'4', 0x232D},
    {'5', 0x2312}, {'6', 0x2313}, {'7', 0x2220}, {'8', 0x27C2}, {'9', 0x2225}, {'E', 0x24C1},
    {'F', 0x24BB}, {'M', 0x24C2}, {'O', 0x2300}, {'P', 0x24C5}, {'S', 0x24C8}, {'T', 0x24C9},
    {'^', 0x03A9}, {'`', 0x2332}, {'a', 0x2220}, {'b', 0xF056}, {'c', 0x232F}, {'d', 0x2313},
    {'e', 0x25EF}, {'f', 0x2225}, {'g', 0x232D}, {'h', 0x2197}, {'i', 0x232F}, {'j', 0x2316},
    {'k', 0x2312}, {'l', 0x27C2}, {'m', 0x24C2}, {'n', 0x2300}, {'o', 0x25A1}, {'p', 0x24C5},
    {'q', 0x2104}, {'r', 0x233E}, {'s', 0x00B0}, {'t', 0x00B1}, {'u', 0x24BB}, {'v', 0x2334},
    {'w', 0x2335}, {'x', 0x21A7}, {'y', 0x2332}, {'z', 0x2333}, {'|', 0x25C6}, {'~', 0xF055},
    {127, 0x0000},
};
// SymbolGlyph reads column 0 only; these glyphs are reached through PMICharToString with column 1.
constexpr Glyph kColumn1[] = {
    {'!', 0x23E4}, {'"', 0x222B}, {'#', 0x2283}, {'$', 0x2228}, {'%', 0x2227}, {'&', 0x2191},
    {'\'', 0x2193}, {'(', 0x2190}, {')', 0x2192}, {'*', 0x00D7}, {'+', 0x221A}, {'<', 0x2264},
    {'=', 0x2248}, {'>', 0x2265}, {'C', 0x23E5}, {'D', 0x00B0}, {'E', 0x24BA}, {'P', 0x00B1},
    {'V', 0x21FF}, {'W', 0x25A1}, {'X', 0x2333}, {'Y', 0x2332}, {'Z', 0x21A7}, {']', 0x23DC},
    {'^', 0x03A9}, {'`', 0x03C9}, {'a', 0x2220}, {'b', 0x27C2}, {'c', 0x23E5}, {'d', 0x2313},
    {'e', 0x25CB}, {'f', 0x2225}, {'g', 0x232D}, {'h', 0x2197}, {'i', 0x232F}, {'j', 0x2316},
    {'k', 0x2312}, {'l', 0x24C1}, {'m', 0x24C2}, {'n', 0x2300}, {'o', 0x25EF}, {'p', 0x24C5},
    {'q', 0x2104}, {'r', 0x233E}, {'s', 0x2228}, {'t', 0x2330}, {'v', 0x24C9}, {'w', 0x24BB},
    {'x', 0xF055}, {'y', 0x2335}, {'z', 0x2334}, {'{', 0x2332}, {'|', 0x25C6}, {'}', 0x002E},
    {127, 0x0000},
};

using SymbolTable = std::array<std::array<char16_t, 2>, kSymbolRows>;

// Runs at compile time, so an entry with a character outside the table's rows stops the build
// instead of writing out of bounds.
constexpr SymbolTable MakeSymbolTable() {
  SymbolTable t{};
  // Both columns start with the row's own character, so the lists above need to hold only the
  // differences.
  for (int r = 0; r < kSymbolRows; ++r) t[r] = {static_cast<char16_t>(r + 32), static_cast<char16_t>(r + 32)};
  for (const Glyph& g : kColumn0) t[g.character - 32][0] = g.glyph;
  for (const Glyph& g : kColumn1) t[g.character - 32][1] = g.glyph;
  return t;
}
constexpr SymbolTable PMISymbolTable = MakeSymbolTable();

// The glyph appended for a symbol code unit: column 0 for printable ASCII,
// the unit itself otherwise.
char16_t SymbolGlyph(char16_t k) { return k >= 0x20 && k <= 0x7E ? PMISymbolTable[k - 32][0] : k; }

int HexDigit(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Appends the units of a run of four-digit hexadecimal groups; false (out
// untouched) when the run is not made of such groups.
bool AppendHexGroups(const std::u16string& s, size_t begin, size_t end, std::u16string& out) {
  // An empty run passes both checks and appends nothing, so a marker pair with nothing between
  // them simply vanishes.
  if ((end - begin) % 4 != 0) return false;
  // All digits are checked before the first unit is appended; the caller relies on that when it
  // copies a bad run through.
  for (size_t i = begin; i < end; ++i)
    if (HexDigit(s[i]) < 0) return false;
  for (size_t i = begin; i < end; i += 4) {
    unsigned unit = 0;
    // The digits are taken high to low, so "00E9" becomes U+00E9. A character beyond 16 bits comes
    // as two groups, its surrogate pair.
    for (size_t j = i; j < i + 4; ++j) unit = unit << 4 | static_cast<unsigned>(HexDigit(s[j]));
    out.push_back(static_cast<char16_t>(unit));
  }
  return true;
}

// Three-character codes "c1x": the glyph selected by x, 0 when x has no rule.
char16_t GdtCode(char16_t x) {
  // The results are mostly symbol characters that SymbolGlyph still has to translate: "#11" gives
  // 'r' and then U+233E. 0x232F lies outside printable ASCII and passes through unchanged.
  switch (x) {
    case '1': return 'r';
    case '3': return 'h';
    case '9': return 'f';
    case '5': return '"';
    case '0': return '0';
    case '2': return 0x232F;
    default: return 0;
  }
}

// Two-character codes: the code unit of "$d" / "&d" and of "#d".
char16_t DollarOrAmpersandCode(char16_t c, char16_t d) {
  // The prefix matters only for '2': "$2" gives U+2126 and "&2" gives U+23E5. A letter without a
  // rule is looked up as itself, so "&n" gives U+2300.
  switch (d) {
    case 'S': return '~';
    case 't': return '#';
    case 's': return '$';
    case 'u': return 'q';
    case 'U': return 0x24CA;
    case 'E': return 0x24BA;
    case 'I': return 0x24BE;
    case '2': return c == '$' ? 0x2126 : 0x23E5;
    default: return d;
  }
}
char16_t HashCode(char16_t d) {
  // As above, the result is a symbol character for the table: "#E" gives 'y', which becomes
  // U+2332.
  switch (d) {
    case 'E': return 'y';
    case 'F': return 'o';
    case 'h': return 'b';
    case 'A': return 'X';
    case 'D': return 'x';
    case 'C': return 'w';
    case 'B': return 'v';
    case 'G': return 'z';
    default: return d;
  }
}

bool IsCodePrefix(char16_t c) { return c == '#' || c == '$' || c == '&'; }

// Appends the glyph of one code found after a "<" (a leading "%" dropped).
void AppendCode(const std::u16string& code, std::u16string& out) {
  std::u16string c = code;
  // The code "%n" is thus read as "n" and gives U+2300; a bare "%" or an empty code adds nothing.
  if (!c.empty() && c[0] == '%') c.erase(0, 1);
  if (!c.empty()) out += DecodePMISymbolString(ZUNOString(c)).units();
}
}  // namespace

void ParseBracketIndex(const ZUNOString& text, int& index) {
  ZUNOStringTokenizer tokens(text, ZUNOString("["));
  ZUNOString token;
  // "Leader[2]" splits into "Leader" and "2]", and dropping the last character leaves "2". The
  // number goes into a local first, so a failed conversion cannot touch index.
  if (tokens.CountTokens() < 2 || tokens.GetToken(1, token) != 0) return;
  int32_t value = 0;
  if (ZUNOStrToNumFormatter("C").FormatStrToInt32_t(token.substring(0, static_cast<int>(token.length()) - 1), value))
    index = value;
}

void PMICharToString(int row, int column, ZUNOString& out) {
  if (row < 0 || row >= kSymbolRows || (column != 0 && column != 1)) return;
  // Row 95, character 127, holds the unit 0 in both columns.
  out = ZUNOString(std::u16string(1, PMISymbolTable[row][column]));
}

ZUNOString DecodePMISymbolString(const ZUNOString& code) {
  const std::u16string& s = code.units();
  const size_t n = s.size();
  // From four units on, codes are matched only as a whole; anything else comes back as it is,
  // which lets ordinary text pass through this function.
  if (n >= 4) {
    struct Whole { const char16_t* code; char16_t glyph; };
    static const Whole kWhole[] = {
        {u"B0.5", ' '}, {u"#D!2", 0x21A7}, {u"#F!2", 0x25A1}, {u"&F/F", 0xF058}, {u"&S/C", 0xF059},
    };
    for (const Whole& w : kWhole)
      if (s == w.code) return ZUNOString(std::u16string(1, w.glyph));
    return code;
  }
  if (n == 0 || s == u"&70") return ZUNOString();

  // A unit past the end reads as 0, which matches no rule: the walk of a
  // three-character code may step to i = 1 or 2, where s[i+1] and s[i+2] do
  // not exist.
  auto at = [&](size_t j) -> char16_t { return j < n ? s[j] : 0; };
  std::u16string out;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = s[i];
    char16_t k = c;
    if (n == 1) {
      // The letters are swapped for ones whose rows hold the wanted glyph: 'J' gives U+2312 by way
      // of 'k', and 'O' or 'o' gives U+2300 by way of 'n'.
      if (c == 'J') k = 'k';
      else if (c == 'O' || c == 'o') k = 'n';
    } else if (!IsCodePrefix(c)) {
      // The input is returned whole, and glyphs already gathered from earlier units are dropped.
      return code;
    } else if (n == 3) {
      const char16_t next = at(i + 1);
      if (next == '1' && i + 2 < n) {
        k = GdtCode(s[i + 2]);
        if (k == 0) return ZUNOString("GDT Type not found");
        // Skipping the two units just used ends the loop, so the code yields a single glyph.
        i += 2;
      } else if (next == 'S' || next == 'C') {
        i += 2;
        // "#SF" gives 0xF100 and "#CF" gives 0xF101, which SymbolGlyph leaves alone; with another
        // last unit, k stays the prefix.
        if (at(i) == 'F') k = next == 'S' ? 0xF100 : 0xF101;
      } else if (next == 'A' || next == 'a') {
        // The third unit is kept as text in front of an X: "#A2" gives "2X".
        return ZUNOString(std::u16string{s[2], u'X'});
      }
      // Any other next unit (or "1" as the last unit): k = c, and the next
      // step reads the following unit as a first character.
    } else {  // n == 2
      // Moving i here uses up the second unit, so both together give one glyph: "$t" becomes '#'
      // and then U+00B1.
      const char16_t d = s[++i];
      k = c == '#' ? HashCode(d) : DollarOrAmpersandCode(c, d);
    }
    out.push_back(SymbolGlyph(k));
  }
  return ZUNOString(out);
}

ZUNOString DecodeHexUnicodeEscapes(const ZUNOString& text) {
  static const std::u16string kOpen = u"\\X2\\", kClose = u"\\X0\\";
  const std::u16string& s = text.units();
  std::u16string out;
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t open = s.find(kOpen, pos);
    if (open == std::u16string::npos) break;
    out.append(s, pos, open - pos);
    const size_t run = open + kOpen.size();
    const size_t close = s.find(kClose, run);
    if (close == std::u16string::npos) {
      // The text after the marker is still copied by the tail below, because pos now stands just
      // behind it.
      pos = run;  // the lone opening marker is dropped
      break;
    }
    // A failed conversion has left out unchanged, so the run can be copied from its opening marker
    // through its closing one.
    if (!AppendHexGroups(s, run, close, out)) out.append(s, open, close + kClose.size() - open);
    pos = close + kClose.size();
  }
  if (pos < s.size()) out.append(s, pos, std::u16string::npos);
  return ZUNOString(out);
}

void JoinPMITextLines(ZUNODynamicArray<ZUNOString>& pieces, ZUNOString& out, bool lineMode) {
  const int n = pieces.GetSize();
  // Set by a line break and cleared by the next "|" piece, which is then swallowed; text pieces in
  // between do not clear it.
  bool afterBreak = false;
  std::u16string joined;
  for (int i = 0; i < n; ++i) {
    const std::u16string& p = pieces[i].units();
    // A "|" counts as a separator only among more than two pieces and not in last place; otherwise
    // it falls through to the plain-text branch, which drops it.
    if (n > 2 && p == u"|" && i != n - 1) {
      if (afterBreak) afterBreak = false;
      else joined.push_back(kSeparatorGlyph);
    } else if (p == u"\r") {
      joined += p;
      afterBreak = true;
    } else if (p == u"\n") {
      joined += p;
      // In line mode a line feed does not swallow the separator after it, while a carriage return
      // does so in both modes.
      afterBreak = !lineMode;
    } else if (p.find(u'<') == std::u16string::npos) {
      if (p != u"|") joined += p;
    } else {
      // The text before the first "<" as it is, then each code, which runs
      // to the next "<" or the end of the piece, as its glyph.
      size_t k = p.find(u'<');
      joined.append(p, 0, k);
      while (k != std::u16string::npos) {
        const size_t next = p.find(u'<', k + 1);
        AppendCode(p.substr(k + 1, next == std::u16string::npos ? std::u16string::npos : next - k - 1), joined);
        k = next;
      }
    }
  }
  out += ZUNOString(joined);
}

ZUNOString ConvertPMITextMarkup(const ZUNOString& text) {
  if (text.isEmpty()) return ZUNOString();
  ZUNOString s = DecodeHexUnicodeEscapes(text);
  // This reference looks into s, so it must not be used once s is changed further down.
  const std::u16string& u = s.units();
  const bool hasOpen = u.find(u'<') != std::u16string::npos;
  const bool hasClose = u.find(u'>') != std::u16string::npos;
  // Text of this form is returned with only its hexadecimal runs decoded, and so is text that has
  // a ">" but no "<".
  if (s.startsWith(ZUNOString("<*")) && s.endsWith(ZUNOString(">"))) return s;
  if (hasClose && !hasOpen) return s;

  if (s.startsWith(ZUNOString("<T"))) s = s.substring(2);
  s.replace(0x0003, 0);
  s.replace(u'\r', 0);

  // These are compared with whole "+" tokens before the split at ">", which would cut them apart.
  static const ZUNOString kSeparatorTokens[] = {
      ZUNOString("<&70><"), ZUNOString("><&90>"), ZUNOString("<c.5> <c><#LMETMGM><&70><"),
      ZUNOString("><&90><#RMETMGM><c.5> <c>"),
  };
  ZUNODynamicArray<ZUNOString> pieces;
  bool lineMode = false;
  // Once set it stays set, so each later token that is not a separator is followed by a "|" piece.
  // "A+<&70><+B+><&90>+C" gives the pieces A, B, |, C, |, which join to A, B, U+25C6, C.
  bool separatorPending = false;
  ZUNOStringTokenizer tokens(s, ZUNOString("+"));
  while (tokens.HasMoreTokens()) {
    const ZUNOString t = tokens.NextToken();
    bool isSeparator = false;
    for (const ZUNOString& sep : kSeparatorTokens) isSeparator = isSeparator || t == sep;
    if (isSeparator) {
      separatorPending = true;
      continue;
    }
    ZUNOStringTokenizer parts(t, ZUNOString(">"));
    while (parts.HasMoreTokens()) {
      const ZUNOString q = parts.NextToken();
      const std::u16string& qu = q.units();
      if (qu.empty() || qu == u"<" || qu == u"<&90" || qu == u"<Z2.0") continue;
      if (qu == u"<&60") {
        lineMode = true;
      } else if (qu == u"<&80") {
        // The line feed takes the place of the piece before it; with no piece yet, it is just
        // added.
        if (!pieces.IsEmpty()) pieces.RemoveAt(pieces.GetSize() - 1);
        pieces.Add(ZUNOString("\n"));
      } else {
        pieces.Add(q);
        // The first piece in line mode becomes a line of its own: "<&60>A+B" gives A, CR, |, B, |.
        // The CR swallows the first "|" and the last one is dropped, leaving A, CR, B.
        if (lineMode && pieces.GetSize() == 1) {
          pieces.Add(ZUNOString("\r"));
          separatorPending = true;
        }
      }
    }
    if (separatorPending) pieces.Add(ZUNOString("|"));
  }
  ZUNOString out;
  JoinPMITextLines(pieces, out, lineMode);
  return out;
}
