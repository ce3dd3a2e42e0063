// Host wide string: UTF-16 code units (char16_t), independent of wchar_t width.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZUNOString {
public:
  ZUNOString() = default;
  // 8-bit text: each byte is one code unit (Latin-1).
  ZUNOString(const char* text);
  ZUNOString(const std::string& text);
  ZUNOString(const char16_t* text);
  ZUNOString(const char16_t* units, size_t count);
  ZUNOString(const std::u16string& units) : s_(units) {}
  // wchar_t is 32-bit on Linux: each value becomes one or two UTF-16 units.
  ZUNOString(const wchar_t* text);

  static ZUNOString FromUTF8(const char* text);
  static ZUNOString FromUTF8(const std::string& text) { return FromUTF8(text.c_str()); }

  size_t length() const { return s_.size(); }
  bool isEmpty() const { return s_.empty(); }
  char16_t charAt(size_t i) const { return i < s_.size() ? s_[i] : 0; }
  const std::u16string& units() const { return s_; }

  // Exact comparison of the code units: <0, 0, >0.
  int compareTo(const ZUNOString& other) const;
  bool equals(const ZUNOString& other) const { return s_ == other.s_; }
  bool equalsIgnoreCase(const ZUNOString& other) const;
  int indexOf(const ZUNOString& what, int from = 0) const;
  int lastIndexOf(const ZUNOString& what) const;
  // The last occurrence that begins at or after start; -1 when there is none.
  int lastIndexOf(const ZUNOString& what, int start) const;
  // Exact comparison of the leading or trailing code units; an empty text matches.
  bool startsWith(const ZUNOString& prefix) const;
  bool endsWith(const ZUNOString& suffix) const;
  // Whether what occurs anywhere in the text; an empty text occurs everywhere.
  bool contains(const ZUNOString& what) const { return indexOf(what) >= 0; }
  ZUNOString substring(int begin, int end = -1) const;
  ZUNOString toLower() const;
  ZUNOString toUpper() const;
  // Every unit equal to oldChar becomes newChar (a 0 unit is allowed).
  void replace(char16_t oldChar, char16_t newChar);

  // Java-style hash over the code units: h = 31*h + unit, unsigned 32-bit.
  uint32_t hashCode() const;
  // The hashCode of ZUNOString(text, 8-bit) of those bytes, without making the string.
  static uint32_t HashCodeOf(const char* text, size_t length);

  // Writes NUL-terminated UTF-8 into buf (truncated to size-1 bytes); returns bytes written.
  size_t convertToUTF8(char* buf, size_t size) const;
  std::string toUTF8() const;
  // One wchar_t per code point (surrogate pairs joined), for %ls formats.
  std::wstring toWide() const;

  ZUNOString& operator+=(const ZUNOString& other) { s_ += other.s_; return *this; }
  friend ZUNOString operator+(ZUNOString a, const ZUNOString& b) { a += b; return a; }
  bool operator==(const ZUNOString& o) const { return s_ == o.s_; }
  bool operator!=(const ZUNOString& o) const { return s_ != o.s_; }
  bool operator<(const ZUNOString& o) const { return s_ < o.s_; }

private:
  std::u16string s_;
};

struct ZUNOStringHash {
  uint32_t operator()(const ZUNOString& s) const { return s.hashCode(); }
};

// The pieces of text between occurrences of delimiter (a text of any length,
// matched whole), empty pieces included: n occurrences give n + 1 pieces, so
// "a|b|" split at "|" gives "a", "b", "". An empty delimiter gives text as one
// piece.
std::vector<ZUNOString> ZUNOSplitString(const ZUNOString& text, const ZUNOString& delimiter);
