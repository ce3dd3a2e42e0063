/*
 * Reads a property atom: base data first, then a class version, then a single-precision value.
 */
#include "ZUNOJTFloatingPropertyAtomData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTFloatingPropertyAtomData::ReadFloatPropertyData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  value_ = reader->ReadSingle();
}
