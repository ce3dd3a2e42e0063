/*
 * Reads a switch node as its group node part, then a version, then the selected child.
 */
#include "ZUNOJTSwitchNodeData.h"

#include "ZUNOJTReader.h"

void ZUNOJTSwitchNodeData::ReadSwitchNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadGroupNodeData(reader, objectType);
  reader->ReadInt16();  // version
  selectedChild_ = reader->ReadInt32();
}
