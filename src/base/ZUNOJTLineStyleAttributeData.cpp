/*
 * Reads a line style attribute: base data and class version first, then flags, width and a
 * version-dependent trailing field.
 */
#include "ZUNOJTLineStyleAttributeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTLineStyleAttributeData::ReadLineStyleData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBaseAttributeData(reader);
  jt::ReadClassVersion(reader);
  dataFlags_ = reader->ReadByte();
  lineWidth_ = reader->ReadSingle();
  if (jt::IsVersionAtLeast(reader, 10, 4)) reader->ReadInt32();  // reserved
}
