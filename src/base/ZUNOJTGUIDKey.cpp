#include "ZUNOJTGUIDKey.h"

#include <cstddef>

namespace {
// The host string hash of the upper-case "%08lX-%04hX-%04hX-%02hhX%02hhX-
// %02hhX%02hhX%02hhX%02hhX%02hhX%02hhX" text of a GUID (36 characters,
// h = 31 h + c) is a sum, modulo 2^32, of one term per character: the
// character times 31 to the power of the characters after it. The terms of
// each of the sixteen bytes (two hex digits) and of the four dashes are
// tabulated once, so a key hashes in sixteen lookups without writing the text.
constexpr int kTextLength = 36;

constexpr uint32_t HexDigit(unsigned v) { return v < 10 ? '0' + v : 'A' + (v - 10); }

// Text position of the first digit of byte b, bytes in text order.
constexpr int DigitPosition(int b) { return 2 * b + (b >= 4) + (b >= 6) + (b >= 8) + (b >= 10); }

struct Terms {
  uint32_t byte[16][256];
  uint32_t dashes;
};

constexpr Terms MakeTerms() {
  Terms t{};
  uint32_t power[kTextLength] = {};  // power[n] = 31^n
  power[0] = 1;
  for (int n = 1; n < kTextLength; ++n) power[n] = 31u * power[n - 1];
  for (int b = 0; b < 16; ++b) {
    const int at = DigitPosition(b);
    for (unsigned v = 0; v < 256; ++v)
      t.byte[b][v] = HexDigit(v >> 4) * power[kTextLength - 1 - at] + HexDigit(v & 0xF) * power[kTextLength - 2 - at];
  }
  for (int at : {8, 13, 18, 23}) t.dashes += uint32_t{'-'} * power[kTextLength - 1 - at];
  return t;
}

constexpr Terms kTerms = MakeTerms();
}  // namespace

uint32_t HashGUIDKey::operator()(const _GUID& g) const {
  const uint8_t bytes[16] = {static_cast<uint8_t>(g.Data1 >> 24), static_cast<uint8_t>(g.Data1 >> 16),
                             static_cast<uint8_t>(g.Data1 >> 8),  static_cast<uint8_t>(g.Data1),
                             static_cast<uint8_t>(g.Data2 >> 8),  static_cast<uint8_t>(g.Data2),
                             static_cast<uint8_t>(g.Data3 >> 8),  static_cast<uint8_t>(g.Data3),
                             g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                             g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]};
  uint32_t h = kTerms.dashes;
  for (int b = 0; b < 16; ++b) h += kTerms.byte[b][bytes[b]];
  return h;
}
