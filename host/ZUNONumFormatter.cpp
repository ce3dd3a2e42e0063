/*
 * Converts numbers to text and back independently of the thread's numeric locale, and splits text
 * into tokens. Double conversions run snprintf and strtod inside a CNumericScope, which switches
 * the calling thread to a C locale and restores it at scope exit. The parsers first narrow the
 * UTF-16 text to ASCII, then accept it only if nothing but blanks follows the number, and they
 * write the output argument only on success.
 */
#include "ZUNONumFormatter.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {
// snprintf and strtod follow the thread's LC_NUMERIC; while one of these is
// alive the calling thread uses a C locale object instead.
class CNumericScope {
public:
  // previous_ stays null when the C locale object could not be made; the thread's locale is then
  // left alone and the destructor has nothing to restore.
  CNumericScope() : previous_(C() ? uselocale(C()) : static_cast<locale_t>(0)) {}
  ~CNumericScope() {
    if (previous_) uselocale(previous_);
  }
  CNumericScope(const CNumericScope&) = delete;
  CNumericScope& operator=(const CNumericScope&) = delete;

private:
  static locale_t C() {
    // Made once on first use and kept for the whole run, so every scope on every thread can share
    // it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
  }
  locale_t previous_;
};
}  // namespace

ZUNOString ZUNONumFormatter::FormatInt(int64_t value) const {
  char buf[32];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return ZUNOString(std::string(buf, r.ptr));
}

ZUNOString ZUNONumFormatter::FormatDouble(double value) const {
  // The C library shows a NaN with its sign bit ("-nan" for inf * 0 on x86).
  if (std::isnan(value)) return ZUNOString("nan");
  CNumericScope c;
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*g", significantDigits_, value);
  if (n < 0) return ZUNOString();
  if (static_cast<size_t>(n) < sizeof buf) return ZUNOString(buf);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&text[0], text.size(), "%.*g", significantDigits_, value);
  text.resize(static_cast<size_t>(n));
  return ZUNOString(text);
}

void ZUNONumFormatter::SetPrecision(int type, int minimum, int maximum) {
  // 17 significant digits tell every double apart; more add nothing.
  if (type != kSignificantDigits || maximum < 1 || maximum > 17 || minimum < 1 || minimum > maximum) return;
  significantDigits_ = maximum;
}

// Appends to out as it goes, so after a false return out may hold the characters before the first
// non-ASCII one.
static bool asciiOnly(const ZUNOString& text, std::string& out) {
  for (char16_t c : text.units()) {
    if (c > 0x7F) return false;
    out.push_back(static_cast<char>(c));
  }
  return true;
}

bool ZUNOStrToNumFormatter::FormatStrToInt32_t(const ZUNOString& text, int32_t& value) const {
  std::string s;
  if (!asciiOnly(text, s) || s.empty()) return false;
  // strtoll sets errno on overflow but does not clear it, so a stale ERANGE would reject good
  // text.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // The wider long long lets 2147483648 parse and then fail the comparison with INT32_MAX instead
  // of wrapping.
  if (end == s.c_str() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool ZUNOStrToNumFormatter::FormatStrToDouble(const ZUNOString& text, double& value) const {
  std::string s;
  if (!asciiOnly(text, s) || s.empty()) return false;
  char* end = nullptr;
  double v;
  {
    CNumericScope c;
    v = std::strtod(s.c_str(), &end);
  }
  if (end == s.c_str()) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  value = v;
  return true;
}

ZUNOStringTokenizer::ZUNOStringTokenizer(const ZUNOString& text, const ZUNOString& delimiters) {
  std::u16string cur;
  bool have = false;
  // For "a,,b" with delimiter ",", the first comma stores "a", the second finds have false and
  // stores nothing, and "b" is still pending when the loop ends.
  for (char16_t c : text.units()) {
    if (delimiters.units().find(c) != std::u16string::npos) {
      if (have) tokens_.emplace_back(cur);
      cur.clear();
      have = false;
    } else {
      cur.push_back(c);
      have = true;
    }
  }
  if (have) tokens_.emplace_back(cur);
}

ZUNOResult ZUNOStringTokenizer::GetToken(int index, ZUNOString& out) const {
  if (index < 0 || static_cast<size_t>(index) >= tokens_.size()) return kNoSuchToken;
  out = tokens_[static_cast<size_t>(index)];
  return 0;
}
