#include "ZUNOJTGUIDKey.h"

#include "ZUNOString.h"

namespace {
// Upper-case hex digits, most significant first: the "%0NX" forms of the text.
char* PutHex(char* out, uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
  return out + digits;
}
}  // namespace

// The text "%08lX-%04hX-%04hX-%02hhX%02hhX-%02hhX%02hhX%02hhX%02hhX%02hhX%02hhX"
// of Data1, Data2, Data3 and the eight bytes of Data4, written by hand: every
// lookup hashes a key, and formatting through the C library would dominate it.
uint32_t HashGUIDKey::operator()(const _GUID& g) const {
  char text[36];
  char* p = PutHex(text, g.Data1, 8);
  *p++ = '-';
  p = PutHex(p, g.Data2, 4);
  *p++ = '-';
  p = PutHex(p, g.Data3, 4);
  *p++ = '-';
  p = PutHex(p, g.Data4[0], 2);
  p = PutHex(p, g.Data4[1], 2);
  *p++ = '-';
  for (int i = 2; i < 8; ++i) p = PutHex(p, g.Data4[i], 2);
  return ZUNOString::HashCodeOf(text, sizeof text);
}
