// Header, version gate and table of contents over arbitrary bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "JTHeaderReading.h"
#include "JTMemory.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTocSegment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  unsigned char* copy = static_cast<unsigned char*>(JTMemoryAlloc(size));
  if (size) std::memcpy(copy, data, size);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(size), -1, -1);
  HeaderInfo info;
  if (jt::ReadHeaderAndTOC(&reader, info).IsSuccess()) {
    const ZUNOJTTocSegment* toc = reader.GetTocHandle().get();
    // Every entry read took at least 28 bytes of the input.
    if (!toc || static_cast<uint64_t>(toc->GetEntryCount()) * 28 > size) std::abort();
    for (int i = 0; i + 1 < toc->GetEntryCount(); ++i)
      if (toc->GetEntries()[i].segmentOffset > toc->GetEntries()[i + 1].segmentOffset) std::abort();
  }
  return 0;
}
