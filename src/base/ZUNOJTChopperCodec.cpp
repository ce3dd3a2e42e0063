/*
 * Rebuilds each value by shifting its high part left, merging in the low part and adding the bias,
 * unless a leading width of 0 says that one nested packet holds the values unsplit.
 */
#include "ZUNOJTChopperCodec.h"

#include <type_traits>

#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTReader.h"

template <typename T>
bool ZUNOJTChopperCodec<T>::Decode(ZUNOJTReader* reader, CDP cdp, int, ZUNODynamicArray<T>& values, bool) {
  using U = std::make_unsigned_t<T>;
  jt::RequireBytes(reader, 1);
  const int chopBits = static_cast<signed char>(reader->ReadChar());
  if (chopBits == 0) {
    values = ReadCDP2Packet<T>(reader, cdp, PredictorNone, false);
    return !values.IsEmpty();
  }
  U bias;
  if constexpr (sizeof(T) == 8) {
    jt::RequireBytes(reader, 8);
    bias = reader->ReadUInt64();
  } else {
    jt::RequireBytes(reader, 4);
    bias = static_cast<U>(reader->ReadInt32());
  }
  jt::RequireBytes(reader, 1);
  const int spanBits = static_cast<signed char>(reader->ReadChar());
  // The high packet comes first in the stream, so these two reads cannot be swapped.
  ZUNODynamicArray<T> high = ReadCDP2Packet<T>(reader, cdp, PredictorNone, false);
  ZUNODynamicArray<T> low = ReadCDP2Packet<T>(reader, cdp, PredictorNone, false);
  // A count outside 0..width-1 wraps instead of shifting by a negative count or the width.
  const unsigned shift = static_cast<unsigned>(spanBits - chopBits) & (sizeof(T) * 8 - 1);
  values.Reserve(values.GetSize() + low.GetSize());
  for (int i = 0; i < low.GetSize(); ++i) {
    U h = i < high.GetSize() ? static_cast<U>(high[i]) : U{0};
    // With spanBits 12 and chopBits 4 the shift is 8: high 3, low 5 and bias 100 give 768 + 5 +
    // 100 = 873.
    values.Add(static_cast<T>(((h << shift) | static_cast<U>(low[i])) + bias));
  }
  return !values.IsEmpty();
}

template class ZUNOJTChopperCodec<int>;
template class ZUNOJTChopperCodec<int64_t>;
