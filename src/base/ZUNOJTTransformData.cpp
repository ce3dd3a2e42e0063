/*
 * Reads a matrix of 16 elements, of which a bit mask says which are stored; the others keep the
 * constructor's identity values.
 */
#include "ZUNOJTTransformData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

ZUNOJTTransformData::ZUNOJTTransformData() : ZUNOJTBaseAttributeData(jt::kAttrTransform) {
  for (int i = 0; i < 16; ++i) matrix_[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void ZUNOJTTransformData::ReadTransformData(ZUNOJTReader* reader, int elementLength) {
  if (!reader) return;
  uint64_t start = reader->Tell();
  ReadBaseAttributeData(reader);
  jt::ReadClassVersion(reader);
  uint16_t mask = reader->ReadUInt16();
  bool trailing = jt::IsVersionAtLeast(reader, 10, 4);
  int64_t remaining = static_cast<int64_t>(elementLength) + static_cast<int64_t>(start) -
                      static_cast<int64_t>(reader->Tell());
  if (trailing) remaining -= 4;
  int stored = 0;
  for (int k = 0; k < 16; ++k)
    if (mask & (0x8000u >> k)) ++stored;
  // The byte count left tells the width: with 4 elements stored, 32 bytes mean doubles, and other
  // counts, such as 16, mean singles.
  bool doubles = remaining == 8 * stored;
  for (int k = 0; k < 16; ++k) {
    if (!(mask & (0x8000u >> k))) continue;
    matrix_[k] = doubles ? reader->ReadDouble() : static_cast<double>(reader->ReadSingle());
  }
  // Set last, so a stored element 15 is read but replaced by 1.
  matrix_[15] = 1.0;
  if (trailing) reader->ReadInt32();  // reserved
}
