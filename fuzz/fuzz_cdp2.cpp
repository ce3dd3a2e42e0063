// Version-2 packets over arbitrary bytes. The first byte picks the JT
// version, the reader (32-bit, 64-bit, doubles), the cdp and the predictor.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTReaderMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // Zero-width fields yield up to 2^27 values from a few bytes; keep the
  // outer packet small so runs stay fast (nested ones are not limited).
  if (size >= 5) {
    int32_t count;
    std::memcpy(&count, data + 1, 4);
    if (count > (1 << 16)) return 0;
  }
  const uint8_t selector = data[0];
  const int major = (selector & 1) ? 10 : 9;
  const int kind = (selector >> 1) & 3;
  static const CDP cdps[4] = {0, 2, 3, 1};
  const CDP cdp = cdps[(selector >> 3) & 3];
  const PredictorType predictor = static_cast<PredictorType>(static_cast<int>(selector >> 5) * 2 - 1);
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  try {
    int n = 0;
    if (kind == 0)
      n = ReadInt32CDP2(&reader, cdp, predictor, false).GetSize();
    else if (kind == 1)
      n = ReadInt64CDP2(&reader, cdp, predictor, (selector & 0x80) != 0).GetSize();
    else
      n = ReadFloat64CDP2(&reader, cdp, predictor).GetSize();
    if (n > (1 << 27) || reader.Tell() > size - 1) std::abort();
  } catch (const Zk_Exception&) {
    // A packet that cannot be decoded.
  }
  return 0;
}
