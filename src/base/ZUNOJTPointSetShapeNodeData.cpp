/*
 * Reads the base shape fields first, then the one float that follows them as the area factor.
 */
#include "ZUNOJTPointSetShapeNodeData.h"

#include "ZUNOJTReader.h"

void ZUNOJTPointSetShapeNodeData::ReadPointSetShapeNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadBaseShapeNodeData(reader, objectType);
  areaFactor_ = reader->ReadSingle();
}
