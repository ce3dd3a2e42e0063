/*
 * Reads the base property data, a class version from major version 9 on, and then the referenced
 * ID.
 */
#include "ZUNOJTObjectReferencePropertyAtomData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTObjectReferencePropertyAtomData::ReadObjectReferencePropertyData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  if (reader->GetMajorVersion() >= 9) version_ = jt::ReadClassVersion(reader);
  referencedId_ = reader->ReadInt32();
}
