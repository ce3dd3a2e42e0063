/*
 * Reads five words in stored order, then splits the source and destination words into index, type
 * and flag.
 */
#include "ZUNOJTAssociation.h"

#include "ZUNOJTReader.h"

namespace {
void Split(int32_t word, int32_t& index, int32_t& type, int32_t& cadTagFlag) {
  const uint32_t w = static_cast<uint32_t>(word);
  // Bits 12 to 23 are dropped: 0x85000012 gives index 18, type 5 and flag 1.
  index = static_cast<int32_t>(w & 0xFFFu);
  type = static_cast<int32_t>((w >> 24) & 0x7Fu);
  cadTagFlag = static_cast<int32_t>(w >> 31);
}
}  // namespace

void ZUNOJTAssociation::Read(ZUNOJTReader* reader) {
  if (!reader) return;
  sourceWord_ = reader->ReadInt32();
  value_ = reader->ReadInt32();
  reason_ = reader->ReadInt32();
  destinationWord_ = reader->ReadInt32();
  stringId_ = reader->ReadInt32();
  Split(sourceWord_, sourceIndex_, sourceType_, sourceCADTagFlag_);
  Split(destinationWord_, destinationIndex_, destinationType_, destinationCADTagFlag_);
}
