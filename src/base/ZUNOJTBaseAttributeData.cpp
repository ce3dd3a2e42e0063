/*
 * Reads attribute fields in stored order; the object id is present only before version 9, the
 * final flags only from version 10.
 */
#include "ZUNOJTBaseAttributeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTBaseAttributeData::ReadBaseAttributeData(ZUNOJTReader* reader) {
  if (!reader) return;
  int major = reader->GetMajorVersion();
  if (major < 9) SetObjectId(reader->ReadInt32());
  jt::ReadClassVersion(reader);
  stateFlags_ = reader->ReadByte();
  fieldInhibitFlags_ = reader->ReadUInt32();
  if (major >= 10) fieldFinalFlags_ = reader->ReadUInt32();
}
