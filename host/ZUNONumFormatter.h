// Host number formatting and parsing in the C locale, whatever the process's
// LC_NUMERIC (the decimal separator is always '.').
#pragma once
#include <cstdint>
#include <vector>

#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNONumFormatter {
public:
  // Precision type of SetPrecision: a count of significant digits.
  static constexpr int kSignificantDigits = 9;

  explicit ZUNONumFormatter(const char* locale = "C") { (void)locale; }
  ZUNOString FormatInt(int64_t value) const;
  // The C "%g" form: at most 6 significant digits, no trailing zeros (1.5
  // gives "1.5"); after SetPrecision, at most its maximum of significant
  // digits. Non-finite values give "inf", "-inf" and "nan". The text is never
  // cut, however long the form makes it.
  ZUNOString FormatDouble(double value) const;
  // Type kSignificantDigits: FormatDouble shows at most maximum (1 to 17)
  // significant digits without trailing zeros ((9, 1, 15) is "%.15g": 12
  // gives "12", 28.650000000000002 gives "28.65"). minimum, the fewest
  // digits, must lie in 1..maximum; with trailing zeros dropped a value
  // shows no more digits than it needs. Any other type or range leaves the
  // formatter as it was.
  void SetPrecision(int type, int minimum, int maximum);

private:
  int significantDigits_ = 6;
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
