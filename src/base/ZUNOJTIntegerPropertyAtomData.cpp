/*
 * Reads a property atom's base fields, a class version and then its 32-bit integer value.
 */
#include "ZUNOJTIntegerPropertyAtomData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTIntegerPropertyAtomData::ReadIntegerPropertyData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  value_ = reader->ReadInt32();
}
