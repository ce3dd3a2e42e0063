#include "ZUNOJTPaletteMapAttributeData.h"

#include "ZUNOJTCDP.h"
#include "ZUNOJTReader.h"

void ZUNOJTPaletteMapAttributeData::ReadPaletteMapData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBaseAttributeData(reader);
  reader->ReadChar();  // version, one byte in every JT version
  indices_ = ReadInt32CDP2(reader, 2, PredictorNone, false);
}
