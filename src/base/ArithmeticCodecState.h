// Registers of the 16-bit range decoder that both packet generations share,
// and its decoding steps.
#pragma once
#include <cstdint>

#include "ZUNOJTCodecFailure.h"

struct ArithmeticCodecState {
  uint16_t code = 0;
  uint16_t low = 0;
  uint16_t high = 0xFFFF;
  uint32_t bitBuffer = 0;  // current code word, consumed from the top
  int32_t bitsLeft = 0;

  // Starts on the first code word. bitsLeft is 16 for version 1 and the
  // word's valid bits minus 16 for version 2.
  void Start(uint32_t firstWord, int32_t startBitsLeft) {
    code = static_cast<uint16_t>(firstWord >> 16);
    bitBuffer = firstWord << 16;
    low = 0;
    high = 0xFFFF;
    bitsLeft = startBitsLeft;
  }

  // The count to look up for a context of the given total (low 16 bits are used).
  uint32_t Count(uint32_t total) const {
    uint32_t range = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    return ((static_cast<uint32_t>(code) - static_cast<uint32_t>(low) + 1u) * total - 1u) / range;
  }

  // Narrows the range to the symbol [cumulative, cumulative + occurrence) of a
  // context total. A total whose low 16 bits are 0 would divide by zero, and
  // a range that comes out empty can only come from a corrupt table: both
  // stop the packet.
  void Update(uint32_t cumulative, uint32_t occurrence, uint32_t total) {
    const uint32_t t16 = total & 0xFFFFu;
    JT_CHECK(t16 != 0, "context total whose low 16 bits are 0");
    uint32_t range = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    uint32_t c = cumulative & 0xFFFFu;
    uint32_t end = (c + (occurrence & 0xFFFFu)) & 0xFFFFu;
    uint16_t newHigh = static_cast<uint16_t>(low + (end * range) / t16 - 1u);
    uint16_t newLow = static_cast<uint16_t>(low + (c * range) / t16);
    JT_CHECK(newHigh >= newLow, "empty decoder range");
    high = newHigh;
    low = newLow;
  }

  // Shifts out settled bits and undoes the near-midpoint straddle. fetch(word,
  // bitsLeft) supplies the next code word and returns false when none is left.
  template <typename Fetch>
  void Renormalise(Fetch fetch) {
    for (;;) {
      const uint32_t diff = static_cast<uint32_t>(low ^ high);
      int n;
      if ((diff & 0x8000u) == 0) {
        // All the leading bits low and high agree on are settled at once.
        n = diff == 0 ? 16 : __builtin_clz(diff) - 16;
      } else if ((low & 0x4000u) != 0 && (high & 0x4000u) == 0) {
        code ^= 0x4000u;
        low &= 0x3FFFu;
        high |= 0x4000u;
        n = 1;
      } else {
        return;
      }
      low = static_cast<uint16_t>(static_cast<uint32_t>(low) << n);
      high = static_cast<uint16_t>((static_cast<uint32_t>(high) << n) | ((1u << n) - 1u));
      FeedCode(n, fetch);
    }
  }

  // Moves n (1..16) code-text bits into code, one word at a time: when no bit
  // is left the next word is fetched; past the last word the buffer's rest,
  // then zeros, come in.
  template <typename Fetch>
  void FeedCode(int n, Fetch& fetch) {
    uint32_t c = code;
    while (n > 0) {
      if (bitsLeft == 0) {
        uint32_t word;
        int32_t refill;
        if (fetch(word, refill)) {
          bitBuffer = word;
          bitsLeft = refill;
        }
      }
      int t;
      if (bitsLeft > 0) {
        t = bitsLeft < n ? bitsLeft : n;
        bitsLeft -= t;
      } else if (bitsLeft == 0) {
        // Nothing came: this bit is the last that counts, then bitsLeft
        // stays below 0 and never asks for a word again.
        t = 1;
        bitsLeft = -1;
      } else {
        t = n;
      }
      c = (c << t) | (bitBuffer >> (32 - t));
      bitBuffer = t == 32 ? 0 : bitBuffer << t;
      n -= t;
    }
    code = static_cast<uint16_t>(c);
  }
};

class ZUNOJTCodecDriver;

// The arithmetic core of version-1 packets: decodes the driver's value
// element count of symbols through its chained contexts. False for a null
// driver. A count no entry covers, and escapes that switch contexts without
// end, stop the packet.
bool ArithmeticDecodeSymbols(ArithmeticCodecState* state, ZUNOJTCodecDriver* driver);
