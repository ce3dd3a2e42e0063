/*
 * Fills the integer and float fields in stored order, then skips two counted lists without keeping
 * them.
 */
#include "ZUNOJT2DTextData.h"

#include "JTPMIReads.h"

void ZUNOJT2DTextData::Read(ZUNOJTReader* reader) {
  if (!reader) return;
  for (int32_t& v : integers_) v = reader->ReadInt32();
  for (float& v : floats_) v = reader->ReadSingle();
  jt::pmi::SkipItems(reader, reader->ReadInt32(), 2);
  jt::pmi::SkipItems(reader, reader->ReadInt32(), 4);
}
