// Host number formatting and parsing in the C locale, whatever the process's
// LC_NUMERIC (the decimal separator is always '.').
#pragma once
#include <cstdint>
#include <vector>

#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNONumFormatter {
public:
  explicit ZUNONumFormatter(const char* locale = "C") { (void)locale; }
  ZUNOString FormatInt(int64_t value) const;
  // The C "%g" form: at most 6 significant digits, no trailing zeros (1.5 gives "1.5").
  ZUNOString FormatDouble(double value) const;
};

class ZUNOStrToNumFormatter {
public:
  explicit ZUNOStrToNumFormatter(const char* locale = "C") { (void)locale; }
  // Whole text must be a decimal integer in range (leading/trailing blanks allowed).
  bool FormatStrToInt32_t(const ZUNOString& text, int32_t& value) const;
  bool FormatStrToDouble(const ZUNOString& text, double& value) const;
};

// Splits at any of the delimiter characters. A run of delimiters counts as
// one separator and leading or trailing delimiters give no token, so no token
// is ever empty ("a  b" gives "a", "b").
class ZUNOStringTokenizer {
public:
  // Result of GetToken for an index outside 0..CountTokens()-1.
  static constexpr uint32_t kNoSuchToken = 0x1000001;

  ZUNOStringTokenizer(const ZUNOString& text, const ZUNOString& delimiters);
  int CountTokens() const { return static_cast<int>(tokens_.size()); }
  // Token at index (counting from 0), independent of NextToken: 0 and out set,
  // or kNoSuchToken and out untouched.
  ZUNOResult GetToken(int index, ZUNOString& out) const;
  bool HasMoreTokens() const { return next_ < tokens_.size(); }
  ZUNOString NextToken() { return next_ < tokens_.size() ? tokens_[next_++] : ZUNOString(); }
private:
  std::vector<ZUNOString> tokens_;
  size_t next_ = 0;
};
