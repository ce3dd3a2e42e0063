#include "ZUNOJTRangeLODNodeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTRangeLODNodeData::ReadRangLODNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadLODNodeData(reader, objectType);
  jt::ReadClassVersion(reader);
  int32_t n = reader->ReadInt32();  // range limits
  if (n != 0 && !reader->AcceptCount(n, 4)) return;
  for (int32_t i = 0; i < n; ++i) reader->ReadSingle();
  for (int i = 0; i < 3; ++i) reader->ReadSingle();  // centre
}
