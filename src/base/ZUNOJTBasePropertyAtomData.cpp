/*
 * Reads the object id, present only before version 9, then consumes the class version and state
 * flags.
 */
#include "ZUNOJTBasePropertyAtomData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTBasePropertyAtomData::ReadBasePropetryData(ZUNOJTReader* reader) {
  if (!reader) return;
  if (reader->GetMajorVersion() < 9) SetObjectId(reader->ReadInt32());
  jt::ReadClassVersion(reader);
  reader->ReadUInt32();  // state flags
}
