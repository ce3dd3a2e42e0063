// Host conversion of a wide text to 8-bit ASCII: every code unit outside
// 0..127 becomes the replacement character.
#pragma once
#include <string>

#include "ZUNOString.h"

class ZUNOStringAsciiCharUtil {
public:
  ZUNOStringAsciiCharUtil(const ZUNOString& text, char replacement);
  const char* GetAsciiString() const { return text_.c_str(); }
  operator const char*() const { return text_.c_str(); }

private:
  std::string text_;
};
