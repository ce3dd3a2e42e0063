/*
 * Reads a property atom naming a segment by GUID and type, with trailing fields that depend on the
 * major version.
 */
#include "ZUNOJTLateLoadedPropertyAtomData.h"

#include <cstring>

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

ZUNOJTLateLoadedPropertyAtomData::ZUNOJTLateLoadedPropertyAtomData()
    : ZUNOJTBasePropertyAtomData(jt::kAtomLateLoaded) {
  // Until a read succeeds in replacing it, the GUID is all 0xFF bytes, not zeros.
  std::memset(&segmentGuid_, 0xFF, sizeof segmentGuid_);
}

void ZUNOJTLateLoadedPropertyAtomData::ReadLateLoadedPropertyData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  segmentGuid_ = reader->ReadGuid();
  segmentType_ = reader->ReadInt32();
  if (reader->GetMajorVersion() >= 9) payloadObjectId_ = reader->ReadInt32();
  if (reader->GetMajorVersion() == 9) reader->ReadInt32();  // reserved
}
