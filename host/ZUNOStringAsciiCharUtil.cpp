/*
 * Copies the text once at construction, so the pointers handed out stay valid as long as the
 * object.
 */
#include "ZUNOStringAsciiCharUtil.h"

ZUNOStringAsciiCharUtil::ZUNOStringAsciiCharUtil(const ZUNOString& text, char replacement) {
  text_.reserve(text.length());
  for (char16_t unit : text.units()) text_.push_back(unit < 0x80 ? static_cast<char>(unit) : replacement);
}
