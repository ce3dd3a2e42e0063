/*
 * Reads a date property from the stream in its fixed order: base property fields, class version,
 * then six 16-bit values from year to second; a null reader leaves the date unchanged.
 */
#include "ZUNOJTDataPropertyAtomData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTDataPropertyAtomData::ReadDatePropertyData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  date_.year = static_cast<int16_t>(reader->ReadInt16());
  date_.month = static_cast<int16_t>(reader->ReadInt16());
  date_.day = static_cast<int16_t>(reader->ReadInt16());
  date_.hour = static_cast<int16_t>(reader->ReadInt16());
  date_.minute = static_cast<int16_t>(reader->ReadInt16());
  date_.second = static_cast<int16_t>(reader->ReadInt16());
}
