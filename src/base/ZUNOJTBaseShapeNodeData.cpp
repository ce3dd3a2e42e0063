#include "ZUNOJTBaseShapeNodeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTBaseShapeNodeData::ReadBaseShapeNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadBaseNodeData(reader, objectType);
  jt::ReadClassVersion(reader);
  if (reader->GetMajorVersion() <= 9)
    for (int i = 0; i < 6; ++i) reader->ReadSingle();  // reserved bounding box
  for (int i = 0; i < 6; ++i) reader->ReadSingle();    // untransformed bounding box
  reader->ReadSingle();                                // area
  for (int i = 0; i < 7; ++i) reader->ReadInt32();     // vertex, node, polygon count ranges; size
  reader->ReadSingle();                                // compression level
}
