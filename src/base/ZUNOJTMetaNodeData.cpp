/*
 * Reads a meta node as a group node record followed by a version field, one byte from major
 * version 10 and two before.
 */
#include "ZUNOJTMetaNodeData.h"

#include "ZUNOJTReader.h"

void ZUNOJTMetaNodeData::ReadMetaNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadGroupNodeData(reader, objectType);
  if (reader->GetMajorVersion() >= 10) reader->ReadChar();  // version
  else reader->ReadInt16();                                  // version, JT 8 included
}
