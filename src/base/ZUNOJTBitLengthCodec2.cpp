#include "ZUNOJTBitLengthCodec2.h"

#include <algorithm>
#include <vector>

#include "CodeTextBitBuffer.h"
#include "ZUNOJTCodecDriver.h"
#include "ZUNOJTCodecFailure.h"

namespace {

// MSB-first reader over the code-text words, bounded by the code-text length.
class WordBits {
public:
  WordBits(const ZUNODynamicArray<uint32_t>& words, int length)
      : words_(words.GetData()),
        limit_(std::min<uint64_t>(length > 0 ? static_cast<uint64_t>(length) : 0,
                                  static_cast<uint64_t>(words.GetSize()) * 32)) {}

  bool Has(int n) const { return static_cast<uint64_t>(n) <= limit_ - pos_; }
  uint64_t Left() const { return limit_ - pos_; }

  // n in 0..32; the caller checked Has(n).
  uint32_t U(int n) {
    if (n == 0) return 0;
    size_t at = static_cast<size_t>(pos_ >> 5);
    unsigned skip = static_cast<unsigned>(pos_ & 31);
    uint64_t window = static_cast<uint64_t>(words_[at]) << 32;
    if (skip + static_cast<unsigned>(n) > 32) window |= words_[at + 1];
    pos_ += static_cast<uint64_t>(n);
    return static_cast<uint32_t>((window << skip) >> (64 - n));
  }
  int32_t S(int n) {
    uint32_t v = U(n);
    if (n == 0 || n == 32) return static_cast<int32_t>(v);
    uint32_t sign = uint32_t{1} << (n - 1);
    return static_cast<int32_t>((v ^ sign) - sign);
  }

private:
  const uint32_t* words_;
  uint64_t limit_;
  uint64_t pos_ = 0;
};

// Stores value i, growing the array as values are produced.
template <typename T>
void store(ZUNODynamicArray<T>& values, int i, T v) {
  if (i < values.GetSize())
    values[i] = v;
  else
    values.Add(v);
}

// The values a code text stopped short of are 0, as many as the packet
// bound gives the code text's own bytes; a code text that runs out long
// before the value count is corrupt.
template <typename T>
void padToCount(ZUNODynamicArray<T>& values, int count, const ZUNODynamicArray<uint32_t>& words) {
  if (values.GetSize() >= count) return;
  jt::CheckValuesFitBytes(count - values.GetSize(), 4 * static_cast<uint64_t>(words.GetSize()));
  values.Resize(count);
}

// Nibble-coded integer: 4-bit groups, least significant first, each followed
// by a continuation bit. False when the code text ends inside it.
bool readNibbleInt(WordBits& bits, int32_t& out) {
  uint32_t sum = 0;
  int groups = 0;
  uint32_t last = 0;
  for (;;) {
    if (!bits.Has(5)) return false;
    JT_CHECK(groups != 8, "nibble value longer than 32 bits");
    last = bits.U(4);
    sum |= last << (4 * groups);
    ++groups;
    if (bits.U(1) == 0) break;
  }
  if (groups < 8 && last >= 8) sum |= ~uint32_t{0} << (4 * groups);
  out = static_cast<int32_t>(sum);
  return true;
}

// The adjustment fields of one run: signed a-bit steps that continue while a
// step is one of the two extremes of its width.
template <typename Step>
int64_t adjustWidth(int64_t width, int a, Step nextStep) {
  const int32_t lowest = -(int32_t{1} << (a - 1));
  const int32_t highest = (int32_t{1} << (a - 1)) - 1;
  for (;;) {
    int32_t d = nextStep();
    width += d;
    if (d != lowest && d != highest) return width;
  }
}

void decode32(int major, int count, const ZUNODynamicArray<uint32_t>& words, int length,
              ZUNODynamicArray<int>& values) {
  WordBits bits(words, length);
  int stored = 0;
  struct Ended {};
  try {
    auto need = [&](int n) {
      if (!bits.Has(n)) throw Ended{};
    };
    need(1);
    uint32_t layout = bits.U(1);
    if (layout == 0) {
      int32_t minimum, maximum;
      if (major < 10) {
        need(12);
        int minBits = static_cast<int>(bits.U(6));
        int maxBits = static_cast<int>(bits.U(6));
        JT_CHECK(minBits <= 32 && maxBits <= 32, "field width above 32 bits");
        need(minBits);
        minimum = bits.S(minBits);
        need(maxBits);
        maximum = bits.S(maxBits);
      } else {
        if (!readNibbleInt(bits, minimum) || !readNibbleInt(bits, maximum)) throw Ended{};
      }
      uint32_t span = static_cast<uint32_t>(maximum) - static_cast<uint32_t>(minimum);
      int w = span == 0 ? 0 : 32 - __builtin_clz(span);
      if (w > 0) values.Reserve(static_cast<int>(std::min<uint64_t>(count, bits.Left() / w)));
      for (; stored < count; ++stored) {
        need(w);
        store(values, stored, static_cast<int>(bits.U(w) + static_cast<uint32_t>(minimum)));
      }
    } else {
      int32_t base;
      int a = 4, r = 4;
      if (major < 10) {
        need(38);
        base = static_cast<int32_t>(bits.U(32));
        a = static_cast<int>(bits.U(3));
        r = static_cast<int>(bits.U(3));
        // A 0- or 1-bit step is always an extreme, so a run could never
        // start; with 0-bit run lengths no run ever stores a value.
        JT_CHECK(a >= 2 && r != 0, "step or run width that can never store a value");
      } else if (!readNibbleInt(bits, base)) {
        throw Ended{};
      }
      int64_t w = 0;
      while (stored < count) {
        w = adjustWidth(w, a, [&] {
          need(a);
          return bits.S(a);
        });
        JT_CHECK(w >= 0 && w <= 32, "field width outside 0..32");
        need(r);
        uint32_t run = bits.U(r);
        int width = static_cast<int>(w);
        for (uint32_t j = 0; j < run && stored < count; ++j, ++stored) {
          need(width);
          store(values, stored, static_cast<int>(static_cast<uint32_t>(bits.S(width)) + static_cast<uint32_t>(base)));
        }
      }
    }
  } catch (const Ended&) {
    // Code text exhausted: the values not reached stay 0.
  }
  padToCount(values, count, words);
}

void decode64(int count, const ZUNODynamicArray<uint32_t>& words, int length, ZUNODynamicArray<int64_t>& values) {
  CodeTextBitBuffer bits(words.GetSize());
  std::vector<unsigned char> bytes(static_cast<size_t>(words.GetSize()) * 4);
  for (int i = 0; i < words.GetSize(); ++i) {
    const uint32_t word = words[i];
    unsigned char* b = bytes.data() + 4 * static_cast<size_t>(i);
    b[0] = static_cast<unsigned char>(word >> 24);
    b[1] = static_cast<unsigned char>(word >> 16);
    b[2] = static_cast<unsigned char>(word >> 8);
    b[3] = static_cast<unsigned char>(word);
  }
  bits.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
  int stored = 0;
  if (bits.ReadBits(1) == 0) {
    uint64_t minimum = bits.ReadBits64(64);
    bits.ReadBits64(64);  // maximum, not needed
    int64_t w = (static_cast<int64_t>(length) - 129) / count;
    JT_CHECK(w <= 64, "field width above 64 bits");
    int width = static_cast<int>(std::max<int64_t>(w, 0));
    if (width > 0) values.Reserve(static_cast<int>(std::min<int64_t>(count, bits.GetAvailableBitCount() / width)));
    for (; stored < count; ++stored)
      store(values, stored, static_cast<int64_t>(bits.ReadBits64(width) + minimum));
  } else {
    uint64_t base = bits.ReadBits64(64);
    int64_t w = 0;
    while (stored < count) {
      w = adjustWidth(w, 4, [&] {
        uint32_t v = bits.ReadBits(4);
        return static_cast<int32_t>((v ^ 8u) - 8u);
      });
      JT_CHECK(w >= 0 && w <= 64, "field width outside 0..64");
      uint32_t run = bits.ReadBits(4);
      int width = static_cast<int>(w);
      for (uint32_t j = 0; j < run && stored < count; ++j, ++stored)
        store(values, stored, static_cast<int64_t>(static_cast<uint64_t>(bits.ReadSignedBits64(width)) + base));
    }
  }
  padToCount(values, count, words);
}

}  // namespace

template <typename T>
bool ZUNOJTBitLengthCodec2<T>::Decode(ZUNOJTReader* reader, CDP, int valueCount, ZUNODynamicArray<T>& values,
                                      bool) {
  int length = 0;
  ZUNODynamicArray<uint32_t> words;
  ReadCodeText(reader, length, words);
  DecodeBitLengthValues(valueCount, words, length, values);
  return !values.IsEmpty();
}

template <>
void ZUNOJTBitLengthCodec2<int>::DecodeBitLengthValues(int valueCount, const ZUNODynamicArray<uint32_t>& words,
                                                       int codeTextLength, ZUNODynamicArray<int>& values) {
  if (valueCount <= 0) return;
  decode32(majorVersion_, valueCount, words, codeTextLength, values);
}

template <>
void ZUNOJTBitLengthCodec2<int64_t>::DecodeBitLengthValues(int valueCount, const ZUNODynamicArray<uint32_t>& words,
                                                           int codeTextLength, ZUNODynamicArray<int64_t>& values) {
  if (valueCount <= 0) return;
  decode64(valueCount, words, codeTextLength, values);
}

template class ZUNOJTBitLengthCodec2<int>;
template class ZUNOJTBitLengthCodec2<int64_t>;

namespace {

// The version-1 code text as one bit stream: of each word as many bits as
// it holds, up to the code-text length.
class DriverBits {
public:
  DriverBits(ZUNOJTCodecDriver& driver, int length) : driver_(driver), length_(length) {}

  bool Next(uint32_t& bit) {
    if (consumed_ >= length_) return false;
    while (left_ == 0) {
      int valid = 0;
      if (!driver_.GetNextCodeWord(word_, valid)) return false;
      left_ = static_cast<int>(std::min<int64_t>({valid, length_ - consumed_, 32}));
    }
    bit = word_ >> 31;
    word_ <<= 1;
    --left_;
    ++consumed_;
    return true;
  }

private:
  ZUNOJTCodecDriver& driver_;
  int64_t length_;
  int64_t consumed_ = 0;
  uint32_t word_ = 0;
  int left_ = 0;
};

}  // namespace

bool BitLengthDecodeSymbols(ZUNOJTCodecDriver* driver) {
  if (!driver) return false;
  int context = 0, length = 0;
  driver->GetDecodeParams(context, length);
  DriverBits bits(*driver, length);
  int width = 0;
  uint32_t bit;
  while (bits.Next(bit)) {
    if (bit == 1) {
      // Adjustment: the first bit says +2 or -2 and applies; each further
      // equal bit applies again; the first different bit ends the prefix.
      uint32_t first;
      if (!bits.Next(first)) break;
      // A chain moves one way, so a width that leaves 0..32 never returns.
      const int step = first ? 2 : -2;
      width += step;
      uint32_t more;
      bool ended = false;
      for (;;) {
        JT_CHECK(width >= 0 && width <= 32, "field width outside 0..32");
        if (!bits.Next(more)) {
          ended = true;
          break;
        }
        if (more != first) break;
        width += step;
      }
      if (ended) break;
    }
    uint32_t value = 0;
    int got = 0;
    for (; got < width; ++got) {
      if (!bits.Next(bit)) break;
      value = (value << 1) | bit;
    }
    if (got < width) break;  // the code text ends inside the value
    int32_t v = static_cast<int32_t>(value);
    if (width > 0 && width < 32) {
      const uint32_t sign = uint32_t{1} << (width - 1);
      v = static_cast<int32_t>((value ^ sign) - sign);
    }
    driver->AddOutputSymbol(v, context);
  }
  return true;
}
