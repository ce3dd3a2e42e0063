// Version-1 packets (JT 8 and 9): the decoding driver's entry points and the
// residual predictors of version-1 output.
#include "ArithmeticCodecState.h"
#include "ZUNOJTBitLengthCodec2.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTCodecDriver.h"
#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTHuffCodec.h"

namespace {

// Runs the core of the packet's codec; false for a codec type outside 0..3.
bool decodeSymbols(ZUNOJTCodecDriver& driver) {
  switch (driver.GetCodecType()) {
    case 1:
      BitLengthDecodeSymbols(&driver);
      break;
    case 2: {
      ZUNOJTHuffCodec huffman;
      huffman.DecodeHuffmanSymbols(&driver);
      break;
    }
    case 3: {
      ArithmeticCodecState state;
      ArithmeticDecodeSymbols(&state, &driver);
      break;
    }
    // Both callers deal with type 0 themselves before coming here, so only unknown types should
    // end up in this branch.
    default:
      return false;
  }
  // This has to follow the core: escapes take values from the front of the same list, and only
  // what they leave over belongs at the end.
  driver.FlushOutOfBandValues();
  return true;
}

}  // namespace

void DecodeCDPVersion1(ZUNOJTReader* reader, CDP cdp, PredictorType predictor, ZUNODynamicArray<int>& ints,
                       ZUNODynamicArray<double>& doubles) {
  // Taken before the header is read, because reading the header can itself decode a nested
  // out-of-band packet. The destructor gives the level back when a check throws further down.
  jt::PacketNestingGuard level;
  ZUNOJTCodecDriver driver;
  driver.ReadPacketHeader(reader, cdp);
  if (driver.GetCodecType() == 0) {
    const ZUNODynamicArray<uint32_t>& words = driver.GetCodeText();
    if (driver.GetOutputKind() == 0) {
      ZUNODynamicArray<int> values;
      values.Reserve(words.GetSize());
      for (uint32_t w : words) values.Add(static_cast<int>(w));
      UnpackIntResidualsV1(values, ints, predictor);
    } else {
      ZUNODynamicArray<double> values;
      values.Reserve(words.GetSize());
      // Converts the number, not the bit pattern: the word 3 becomes 3.0 and 0xFFFFFFFF becomes
      // 4294967295.0, whereas the integer branch above turns that word into -1.
      for (uint32_t w : words) values.Add(static_cast<double>(w));
      UnpackDoubleResidualsV1(values, doubles, predictor);
    }
    return;
  }
  if (!decodeSymbols(driver)) return;
  if (driver.GetOutputKind() == 0)
    UnpackIntResidualsV1(driver.GetIntValues(), ints, predictor);
  else
    UnpackDoubleResidualsV1(driver.GetDoubleValues(), doubles, predictor);
}

// Works on a driver of its own, so the half-read state of the outer packet stays as it is while
// the shared reader moves past the nested one.
void DecodeOutOfBandValues(ZUNOJTReader* reader, int kind, ZUNODynamicArray<int>& values) {
  jt::PacketNestingGuard level;
  ZUNOJTCodecDriver driver;
  driver.ReadPacketHeader(reader, kind);
  if (driver.GetCodecType() == 0) {
    ZUNODynamicArray<int>& out = driver.GetIntValues();
    const ZUNODynamicArray<uint32_t>& words = driver.GetCodeText();
    out.Resize(words.GetSize());
    for (int i = 0; i < words.GetSize(); ++i) out[i] = static_cast<int>(words[i]);
  } else {
    decodeSymbols(driver);
  }
  values = driver.GetIntValues();
}

// Needs index >= 4, since the value four places back is read whichever predictor is asked for. The
// sums are unsigned so that overflow wraps instead of being undefined.
int PredictIntV1(const ZUNODynamicArray<int>& values, int index, int predictor) {
  const uint32_t a1 = static_cast<uint32_t>(values[index - 1]);
  const uint32_t a2 = static_cast<uint32_t>(values[index - 2]);
  const uint32_t a4 = static_cast<uint32_t>(values[index - 4]);
  switch (predictor) {
    case Lag2:
    case Xor2:
      return static_cast<int>(a2);
    case Stride1:
      return static_cast<int>(2u * a1 - a2);
    case Stride2:
      return static_cast<int>(2u * a2 - a4);
    case StripIndex: {
      const int d = static_cast<int>(a2 - a4);
      // With a2 = 20 and a4 = 17 the step of 3 is small and continues to 23; with a4 = 5 the step
      // of 15 is too large, and the result is 22.
      return static_cast<int>(d > -8 && d < 8 ? 2u * a2 - a4 : a2 + 2u);
    }
    case Ramp:
      return index;
    default:  // Lag1, Xor1, and -1, 9 to 11 or any other value
      return static_cast<int>(a1);
  }
}

bool UnpackIntResidualsV1(const ZUNODynamicArray<int>& source, ZUNODynamicArray<int>& dest, int predictor) {
  const int n = source.GetSize();
  dest.Resize(n);
  const bool xorPredictor = predictor == Xor1 || predictor == Xor2;
  for (int i = 0; i < n; ++i) {
    if (i < 4 || predictor == PredictorNULL) {
      dest[i] = source[i];
      continue;
    }
    // Predicts from dest, not source, so values must be restored in ascending order. With Lag1, a
    // restored 7 followed by residuals 2 and -1 gives 9 and then 8.
    const uint32_t p = static_cast<uint32_t>(PredictIntV1(dest, i, predictor));
    const uint32_t r = static_cast<uint32_t>(source[i]);
    dest[i] = static_cast<int>(xorPredictor ? r ^ p : r + p);
  }
  return true;
}

bool UnpackDoubleResidualsV1(ZUNODynamicArray<double>& source, ZUNODynamicArray<double>& dest, int predictor) {
  if (predictor == Xor1 || predictor == Xor2) return false;
  if (predictor == PredictorNULL) {
    dest = source;
    source.Clear();
    return true;
  }
  const int n = source.GetSize();
  dest.Resize(n);
  for (int i = 0; i < n; ++i) {
    if (i < 4) {
      dest[i] = source[i];
      continue;
    }
    // Predictions are formed in single precision.
    const float f1 = static_cast<float>(dest[i - 1]);
    const float f2 = static_cast<float>(dest[i - 2]);
    const float f4 = static_cast<float>(dest[i - 4]);
    float p;
    switch (predictor) {
      case Lag2:
        p = f2;
        break;
      case Stride1:
        // Keep this order of operations: each step rounds to float, so an algebraically equal form
        // can give a different last digit.
        p = (f1 - f2) + f1;
        break;
      case Stride2:
        p = (f2 - f4) + f2;
        break;
      case StripIndex: {
        const float d = f2 - f4;
        p = d < 8.0f && d > -8.0f ? d + f2 : 2.0f + f2;
        break;
      }
      case Ramp:
        p = static_cast<float>(i);
        break;
      default:
        p = f1;
        break;
    }
    // Only the prediction is limited to float; the residual is added in double.
    dest[i] = static_cast<double>(p) + source[i];
  }
  source.Clear();
  return true;
}
