// Version-2 packet reader: header, codec choice and predictor undoing.
#include "ZUNOJTCDP.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "ZUNOJTArithmeticCodec2.h"
#include "ZUNOJTBitLengthCodec2.h"
#include "ZUNOJTChopperCodec.h"
#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTMoveToFrontCodec.h"
#include "ZUNOJTReader.h"

namespace {

// One prediction from the values already reconstructed (i >= 4). Arithmetic
// wraps in the element width, so it is done unsigned.
template <typename T>
std::make_unsigned_t<T> PredictValue(const ZUNODynamicArray<T>& v, int i, int predictor) {
  using U = std::make_unsigned_t<T>;
  // Reaching back four values is why the caller starts at index 4.
  const U a1 = static_cast<U>(v[i - 1]);
  const U a2 = static_cast<U>(v[i - 2]);
  const U a3 = static_cast<U>(v[i - 3]);
  const U a4 = static_cast<U>(v[i - 4]);
  switch (predictor) {
    case Lag2:
    case Xor2:
      return a2;
    case Stride1:
      // Continues the last step: after 10 and 13 the prediction is 16.
      return a1 + (a1 - a2);
    case Stride2:
      return a2 + (a2 - a4);
    case StripIndex: {
      // The step is compared as a signed value, so small negative steps count too. With a2 = 20,
      // a4 = 17 gives 23, while a4 = 5 is a step of 15 and falls back to 22.
      T d = static_cast<T>(a2 - a4);
      return (d > -8 && d < 8) ? a2 + static_cast<U>(d) : a2 + 2u;
    }
    case Ramp:
      return static_cast<U>(i);
    case 9:
      // The wrapped sum is made signed before the shift, so a negative mean stays negative: a sum
      // of -3 gives -2.
      return static_cast<U>(static_cast<T>(a1 + a2) >> 1);
    case 10:
      return static_cast<U>(static_cast<T>(a1 + a2 + a3) / 3);
    case 11:
      return static_cast<U>(static_cast<T>(a1 + a2 + a3 + a4) >> 2);
    default:  // Lag1, Xor1 and unknown values
      return a1;
  }
}

// In place: a prediction reads only values already reconstructed, so the
// residual array becomes the result and no second array is needed.
template <typename T>
void UnpackPredictorResiduals(ZUNODynamicArray<T>& residuals, ZUNODynamicArray<T>& out, int predictor) {
  using U = std::make_unsigned_t<T>;
  if (predictor != PredictorNone && predictor != PredictorNULL) {
    const int n = residuals.GetSize();
    const bool xorPredictor = predictor == Xor1 || predictor == Xor2;
    // The first four values are stored unpredicted, and the loop must run upwards. With Lag1, the
    // residuals 5, 5, 5, 5, 1, 2 become 5, 5, 5, 5, 6, 8.
    for (int i = 4; i < n; ++i) {
      U p = PredictValue(residuals, i, predictor);
      U r = static_cast<U>(residuals[i]);
      residuals[i] = static_cast<T>(xorPredictor ? (r ^ p) : (r + p));
    }
  }
  out = std::move(residuals);
}

// Returns null for a type number not listed; the caller must test for that.
template <typename T>
std::unique_ptr<ZUNOJTCodec2<T>> MakeCodec(int type, int majorVersion) {
  switch (type) {
    case 1:
      return std::unique_ptr<ZUNOJTCodec2<T>>(new ZUNOJTBitLengthCodec2<T>(majorVersion));
    case 3:
      return std::unique_ptr<ZUNOJTCodec2<T>>(new ZUNOJTArithmeticCodec2<T>());
    case 4:
      return std::unique_ptr<ZUNOJTCodec2<T>>(new ZUNOJTChopperCodec<T>());
    case 5:
      return std::unique_ptr<ZUNOJTCodec2<T>>(new ZUNOJTMoveToFrontCodec<T>());
    default:
      return nullptr;
  }
}

// A packet is a 4-byte count, a codec type byte and the codec's own data. A count of zero or less
// ends it after the count, without a type byte.
template <typename T>
ZUNODynamicArray<T> DecodeCDP2Packet(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, bool keepWordOrder) {
  ZUNODynamicArray<T> result;
  if (!reader) return result;
  jt::PacketNestingGuard level;
  // Taken before the count is read, so the bound includes the 4 header bytes.
  const uint64_t remaining = reader->GetRemaining();
  jt::RequireBytes(reader, 4);
  const int count = reader->ReadInt32();
  if (count <= 0) return result;
  jt::CheckPacketValueCount(count, remaining);
  jt::RequireBytes(reader, 1);
  const int type = static_cast<signed char>(reader->ReadChar());
  std::unique_ptr<ZUNOJTCodec2<T>> codec = MakeCodec<T>(type, reader->GetMajorVersion());
  // An unknown type gives an empty array and leaves the reader just after the type byte.
  if (!codec) return result;
  ZUNODynamicArray<T> residuals;
  codec->Decode(reader, cdp, count, residuals, keepWordOrder);
  UnpackPredictorResiduals(residuals, result, predictor);
  return result;
}

// Rebuilds a double whose two 32-bit halves are stored swapped. The integer 0x3FF00000 fits in 32
// bits, so it becomes the upper half and gives 1.0.
double DoubleFromInt64(int64_t x) {
  if (x == 0 || x == -1) return 0.0;
  const uint64_t u = static_cast<uint64_t>(x);
  const uint64_t magnitude = x < 0 ? ~u + 1 : u;  // the most negative value maps to itself (2^63)
  const uint64_t lowWord = u & 0xFFFFFFFFu;
  uint64_t pattern;
  // For small negative numbers the upper word is just sign extension and must not enter the
  // pattern: -1074790400 has the low word 0xBFF00000 and gives -1.0. INT64_MIN needs its own test
  // because its magnitude is 2^63; its low word is 0, so the result is 0.0.
  if (x == INT64_MIN || magnitude < (uint64_t{1} << 32))
    pattern = lowWord << 32;
  else
    pattern = (lowWord << 32) | (u >> 32);
  double d;
  std::memcpy(&d, &pattern, 8);
  // NaN patterns become 0.0, while infinities pass through.
  return std::isnan(d) ? 0.0 : d;
}

}  // namespace

template <typename T>
ZUNODynamicArray<T> ReadCDP2Packet(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, bool keepWordOrder) {
  return DecodeCDP2Packet<T>(reader, cdp, predictor, keepWordOrder);
}
// The template body is in this source file, so other files can link only to the instantiations
// listed here.
template ZUNODynamicArray<int> ReadCDP2Packet<int>(ZUNOJTReader*, CDP, PredictorType, bool);
template ZUNODynamicArray<int64_t> ReadCDP2Packet<int64_t>(ZUNOJTReader*, CDP, PredictorType, bool);

ZUNODynamicArray<int> ReadInt32CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, bool keepWordOrder) {
  return DecodeCDP2Packet<int>(reader, cdp, predictor, keepWordOrder);
}

ZUNODynamicArray<int64_t> ReadInt64CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor,
                                        bool keepWordOrder) {
  return DecodeCDP2Packet<int64_t>(reader, cdp, predictor, keepWordOrder);
}

ZUNODynamicArray<double> ReadFloat64CDP2(ZUNOJTReader* reader, CDP cdp, PredictorType predictor) {
  // Predictors are undone on the 64-bit integers, before they are turned into doubles.
  ZUNODynamicArray<int64_t> bits = ReadInt64CDP2(reader, cdp, predictor, false);
  ZUNODynamicArray<double> out;
  out.Reserve(bits.GetSize());
  for (int64_t x : bits) out.Add(DoubleFromInt64(x));
  return out;
}
