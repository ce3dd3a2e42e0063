// Version-1 packets over arbitrary bytes. The first byte picks the JT
// version (8 or 9), the packet kind (Int32, Float64) and the predictor.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "JTMemory.h"
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTReaderMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t selector = data[0];
  const int major = (selector & 1) ? 9 : 8;
  const CDP cdp = (selector >> 1) & 1;
  const PredictorType predictor = static_cast<PredictorType>(static_cast<int>(selector >> 2) % 13 - 1);
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size - 1));
  std::memcpy(copy, data + 1, size - 1);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size - 1), major, 0);
  ZUNODynamicArray<int> ints;
  ZUNODynamicArray<double> doubles;
  try {
    DecodeCDPVersion1(&reader, cdp, predictor, ints, doubles);
    if (ints.GetSize() > (1 << 27) || doubles.GetSize() > (1 << 27) || reader.Tell() > size - 1) std::abort();
  } catch (const Zk_Exception&) {
    // A packet that cannot be decoded.
  }
  return 0;
}
