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

  // Starts on the first code word; bitsLeft is the bits of it still to come
  // after code (16 for the full words of version 1).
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

  // Count with the range given as a RangeDivisor.
  template <typename Divisor>
  uint32_t Count(uint32_t total, const Divisor& range) const {
    return range.Divide((static_cast<uint32_t>(code) - static_cast<uint32_t>(low) + 1u) * total - 1u);
  }

  // Update with both ends of the symbol scaled in advance by ScaleBound
  // (cumulative and cumulative + occurrence, each in 16 bits, against the
  // total's low 16 bits): a multiplication each instead of a division.
  void UpdateScaled(uint64_t lowScale, uint64_t highScale) {
    const uint64_t range = static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1u;
    uint16_t newHigh = static_cast<uint16_t>(low + static_cast<uint32_t>((range * highScale) >> 33) - 1u);
    uint16_t newLow = static_cast<uint16_t>(low + static_cast<uint32_t>((range * lowScale) >> 33));
    JT_CHECK(newHigh >= newLow, "empty decoder range");
    high = newHigh;
    low = newLow;
  }

  // ceil(bound * 2^33 / total16) for a bound below 2^16 and total16 in
  // 1 .. 65535. (range * scaled) >> 33 is then floor(range * bound / total16)
  // for every range up to 2^16: rounding up adds less than range / 2^33 <=
  // 2^-17, less than the 1 / total16 between a quotient that is not whole
  // and the next whole number. The product passes 64 bits only for quotients
  // of 2^31 and more, whose low 16 bits, all that low and high keep, stay.
  static uint64_t ScaleBound(uint32_t bound, uint32_t total16) {
    return ((static_cast<uint64_t>(bound) << 33) + total16 - 1u) / total16;
  }

  // Shifts out settled bits and undoes the near-midpoint straddle. fetch(word,
  // bitsLeft) supplies the next code word and returns false when none is left.
  template <typename Fetch>
  void Renormalise(Fetch& fetch) {
    bool flip;
    const int n = Settle(flip);
    if (n == 0) return;
    FeedCode(n, fetch);
    if (flip) code ^= 0x8000u;
  }

  // The part of Renormalise on low and high: answers the bits (0..16) code
  // must take in, and sets flip when code's top bit flips after them.
  //
  // Done at once rather than bit by bit: first the n leading bits low and
  // high agree on; then low reads 0 and high 1 at the top, and the straddle
  // steps (low 01..., high 10...) repeat for every further bit where low has
  // 1 and high 0, m of them. Each step clears that bit of low, sets it in
  // high, flips it in code and shifts one bit in; m steps together leave low
  // shifted by m with its top bit clear, high shifted with its top bit and
  // the m new bits set, and code's top bit flipped once.
  //
  // n + m is one count: the leading zeros of diff & ~(straddle << 1), where
  // diff has the bits where low and high differ (0 above the first
  // difference, 1 there) and straddle those where low has 1 and high 0 (0
  // down to the first difference, then 1 for each straddle bit; shifted up
  // by one, the run starts at the first difference and ends on a bit where
  // diff is 1 and the straddle bit below it is 0). Code's top bit flips when
  // there was a straddle step, which is when low's bit that comes to the top
  // is 1 (a straddle bit; otherwise the first difference, where low has 0).
  int Settle(bool& flip) {
    const uint32_t diff = static_cast<uint32_t>(low ^ high);
    const uint32_t straddle = static_cast<uint32_t>(low & ~high);
    const uint32_t stop = diff & ~(straddle << 1) & 0xFFFFu;
    const int n = __builtin_clz((stop << 16) | 0x8000u);
    const uint32_t l = static_cast<uint32_t>(low) << n;
    const uint32_t h = (static_cast<uint32_t>(high) << n) | ((1u << n) - 1u) | 0x8000u;
    flip = ((l >> 15) & 1u) != 0;
    low = static_cast<uint16_t>(l & 0x7FFFu);
    high = static_cast<uint16_t>(h);
    return n;
  }

  // Moves n (1..31) code-text bits into code, one word at a time: when no bit
  // is left the next word is fetched; past the last word the buffer's rest,
  // then zeros, come in.
  template <typename Fetch>
  void FeedCode(int n, Fetch& fetch) {
    uint32_t c = code;
    if (bitsLeft >= n) {
      // The common case: all n bits are in the current word.
      code = static_cast<uint16_t>((c << n) | (bitBuffer >> (32 - n)));
      bitBuffer <<= n;
      bitsLeft -= n;
      return;
    }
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

// The code text of a version-2 packet as one run of bits, most significant
// first: its words in order, then zeros without end. The words must be
// followed by two zero words, so that the 64 bits at any position below the
// end come from two words in the array and every position at or past the end
// reads the zeros of the last two.
class CodeTextWindow {
public:
  CodeTextWindow(const uint32_t* paddedWords, int words)
      : words_(paddedWords), end_(words > 0 ? 32 * static_cast<uint64_t>(words) : 0) {}

  // The next n (0..31) bits, right-aligned.
  uint32_t Take(int n) {
    const uint64_t at = position_ < end_ ? position_ : end_;
    const uint64_t i = at >> 5;
    const uint64_t pair = (static_cast<uint64_t>(words_[i]) << 32) | words_[i + 1];
    position_ += static_cast<uint64_t>(n);
    // Two shifts, since n = 0 would shift by 64.
    return static_cast<uint32_t>(((pair << (at & 31)) >> 1) >> (63 - n));
  }

private:
  const uint32_t* words_;
  uint64_t end_;
  uint64_t position_ = 0;
};

// The range high - low + 1 as d << shift, d being the range Update left and
// shift the bits Settle took then (Settle scales the range by exactly 2^n),
// with the reciprocal of d: it is known before Settle is done, so the
// division it saves does not wait for Settle. d = 1 settles 16 bits: the
// range 65536, kept as d = 65536 and shift 0, which the range also starts as.
class RangeDivisor {
public:
  void Set(uint32_t d, int shift) {
    const bool one = d == 1;
    reciprocal_ = one ? uint64_t{1} << 48 : ~uint64_t{0} / d + 1;
    shift_ = one ? 0 : shift;
  }

  // floor(n / range). With m = ceil(2^64 / d), (x * m) >> 64 exceeds x / d
  // by x * (m * d - 2^64) / (d * 2^64) < x / 2^64 * (d - 1) / d, less than
  // 1 / d for x below 2^32, so the floor is that of x / d; and
  // floor(floor(n / 2^shift) / d) is floor(n / (d << shift)).
  uint32_t Divide(uint32_t n) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(n >> shift_) * reciprocal_) >> 64);
  }

private:
  uint64_t reciprocal_ = uint64_t{1} << 48;
  int shift_ = 0;
};

class ZUNOJTCodecDriver;

// The arithmetic core of version-1 packets: decodes the driver's value
// element count of symbols through its chained contexts. False for a null
// driver. A count no entry covers, and escapes that switch contexts without
// end, stop the packet.
bool ArithmeticDecodeSymbols(ArithmeticCodecState* state, ZUNOJTCodecDriver* driver);
