/*
 * Holds text as UTF-16 code units and converts it from and to 8-bit text, UTF-8 and wchar_t. Input
 * from wchar_t and UTF-8 passes through appendCodePoint, which splits large code points into
 * surrogate pairs; toUTF8 and toWide join the pairs again. Comparing, searching, hashing and
 * slicing work on single units, so positions and lengths count units, not characters. Case folding
 * touches ASCII letters only.
 */
#include "ZUNOString.h"

#include <algorithm>

ZUNOString::ZUNOString(const char* text) {
  if (!text) return;
  // Reading through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes
  // unit 0x00E9, not 0xFFE9.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) s_.push_back(*p);
}

ZUNOString::ZUNOString(const std::string& text) {
  for (unsigned char c : text) s_.push_back(c);
}

ZUNOString::ZUNOString(const char16_t* text) {
  if (text) s_ = text;
}

ZUNOString::ZUNOString(const char16_t* units, size_t count) {
  if (units) s_.assign(units, count);
}

// Code points above 0xFFFF take two units: 0x1F600 less 0x10000 is 0xF600, whose upper bits give
// 0xD83D and lower ten bits 0xDE00. Values above 0x10FFFF become the replacement character U+FFFD.
static void appendCodePoint(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    out.push_back(u'\uFFFD');
  }
}

ZUNOString::ZUNOString(const wchar_t* text) {
  if (!text) return;
  for (; *text; ++text) appendCodePoint(s_, static_cast<uint32_t>(*text));
}

ZUNOString ZUNOString::FromUTF8(const char* text) {
  ZUNOString r;
  if (!text) return r;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t c = *p;
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) { r.s_.push_back(u'\uFFFD'); ++p; continue; }
    // Strips the length bits from the lead byte: E2 82 AC has extra 2, so the mask is 0x0F and the
    // parts 02, 02, 2C build 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      // The terminating zero fails this test too, so a cut-off sequence does not read past the
      // end. p stays on the offending byte, which the outer loop then decodes as a new start.
      if ((*p & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (*p & 0x3F);
      ++p;
    }
    appendCodePoint(r.s_, ok ? cp : 0xFFFD);
  }
  return r;
}

int ZUNOString::compareTo(const ZUNOString& other) const {
  int c = s_.compare(other.s_);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

static char16_t lowerUnit(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
static char16_t upperUnit(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool ZUNOString::equalsIgnoreCase(const ZUNOString& other) const {
  if (s_.size() != other.s_.size()) return false;
  for (size_t i = 0; i < s_.size(); ++i)
    if (lowerUnit(s_[i]) != lowerUnit(other.s_[i])) return false;
  return true;
}

int ZUNOString::indexOf(const ZUNOString& what, int from) const {
  if (from < 0) from = 0;
  size_t r = s_.find(what.s_, static_cast<size_t>(from));
  return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int ZUNOString::lastIndexOf(const ZUNOString& what) const {
  size_t r = s_.rfind(what.s_);
  return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int ZUNOString::lastIndexOf(const ZUNOString& what, int start) const {
  // If even the last occurrence begins before start, no other can begin after it, so one search of
  // the whole text is enough.
  int r = lastIndexOf(what);
  return r >= start ? r : -1;
}

bool ZUNOString::startsWith(const ZUNOString& prefix) const {
  return prefix.s_.size() <= s_.size() && s_.compare(0, prefix.s_.size(), prefix.s_) == 0;
}

bool ZUNOString::endsWith(const ZUNOString& suffix) const {
  // The size test must come first: without it the unsigned subtraction would wrap for a suffix
  // longer than the text.
  return suffix.s_.size() <= s_.size() && s_.compare(s_.size() - suffix.s_.size(), suffix.s_.size(), suffix.s_) == 0;
}

ZUNOString ZUNOString::substring(int begin, int end) const {
  int n = static_cast<int>(s_.size());
  // A negative end, the default, means the end of the text: substring(2) of "abcde" gives "cde".
  if (end < 0 || end > n) end = n;
  if (begin < 0) begin = 0;
  if (begin >= end) return ZUNOString();
  return ZUNOString(s_.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
}

ZUNOString ZUNOString::toLower() const {
  ZUNOString r(*this);
  std::transform(r.s_.begin(), r.s_.end(), r.s_.begin(), lowerUnit);
  return r;
}

ZUNOString ZUNOString::toUpper() const {
  ZUNOString r(*this);
  std::transform(r.s_.begin(), r.s_.end(), r.s_.begin(), upperUnit);
  return r;
}

void ZUNOString::replace(char16_t oldChar, char16_t newChar) {
  std::replace(s_.begin(), s_.end(), oldChar, newChar);
}

uint32_t ZUNOString::hashCode() const {
  uint32_t h = 0;
  // Unsigned arithmetic wraps on overflow; "ab" gives 31 * 97 + 98 = 3105.
  for (char16_t c : s_) h = 31u * h + static_cast<uint32_t>(c);
  return h;
}

uint32_t ZUNOString::HashCodeOf(const char* text, size_t length) {
  uint32_t h = 0;
  // The unsigned char cast matches the 8-bit constructors, so bytes from 0x80 up hash as hashCode
  // would hash them.
  for (size_t i = 0; i < length; ++i) h = 31u * h + static_cast<unsigned char>(text[i]);
  return h;
}

std::string ZUNOString::toUTF8() const {
  std::string out;
  out.reserve(s_.size());
  for (size_t i = 0; i < s_.size(); ++i) {
    uint32_t cp = s_[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s_.size() && s_[i + 1] >= 0xDC00 && s_[i + 1] < 0xE000) {
      // Reverses appendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // step of i skips the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s_[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::wstring ZUNOString::toWide() const {
  std::wstring out;
  out.reserve(s_.size());
  for (size_t i = 0; i < s_.size(); ++i) {
    uint32_t cp = s_[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s_.size() && s_[i + 1] >= 0xDC00 && s_[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s_[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(static_cast<wchar_t>(cp));
  }
  return out;
}

size_t ZUNOString::convertToUTF8(char* buf, size_t size) const {
  if (!buf || size == 0) return 0;
  std::string u = toUTF8();
  // One byte is kept for the terminator. With the bytes 61 C3 A9 and size 3, n starts at 2, finds
  // the continuation byte A9 there and drops to 1, so only 61 is written.
  size_t n = std::min(u.size(), size - 1);
  // Never cut a multibyte sequence in half.
  while (n > 0 && n < u.size() && (static_cast<unsigned char>(u[n]) & 0xC0) == 0x80) --n;
  u.copy(buf, n);
  buf[n] = 0;
  return n;
}

std::vector<ZUNOString> ZUNOSplitString(const ZUNOString& text, const ZUNOString& delimiter) {
  std::vector<ZUNOString> pieces;
  const std::u16string& s = text.units();
  const std::u16string& d = delimiter.units();
  // An empty delimiter would match at begin without moving it, and the loop below would not end.
  if (d.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t begin = 0;
  for (size_t at = s.find(d); at != std::u16string::npos; at = s.find(d, begin)) {
    pieces.emplace_back(s.substr(begin, at - begin));
    begin = at + d.size();
  }
  // After a trailing delimiter begin equals the length, and substr then gives the empty last
  // piece.
  pieces.emplace_back(s.substr(begin));
  return pieces;
}
