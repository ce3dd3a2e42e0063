/*
 * Reads a level-of-detail node as a group node plus a trailer whose layout depends on the major
 * version. The trailer values are read and dropped, which only moves the reader on.
 */
#include "ZUNOJTLODNodeData.h"

#include "ZUNOJTReader.h"

void ZUNOJTLODNodeData::ReadLODNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadGroupNodeData(reader, objectType);
  int major = reader->GetMajorVersion();
  if (major >= 10) {
    reader->ReadChar();  // version
    return;
  }
  if (major == 9) reader->ReadUInt16();  // version
  int32_t n = reader->ReadInt32();       // reserved values
  if (n != 0 && !reader->AcceptCount(n, 4)) return;
  for (int32_t i = 0; i < n; ++i) reader->ReadSingle();
  reader->ReadInt32();  // reserved
}
