/*
 * Advances the reader past the vertex shape fields, whose layout depends on the major version;
 * after the base data the values are read and dropped, except the class version, which decides
 * whether JT 9 has a second binding.
 */
#include "ZUNOJTVertexShapeNodeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTVertexShapeNodeData::ReadVertexShapeNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadBaseShapeNodeData(reader, objectType);
  int major = reader->GetMajorVersion();
  if (major < 9) {
    for (int i = 0; i < 3; ++i) reader->ReadInt32();  // normal, texture coordinate, colour bindings
    for (int i = 0; i < 4; ++i) reader->ReadByte();   // quantization parameters
    return;
  }
  int16_t version = jt::ReadClassVersion(reader);
  reader->ReadUInt64();  // vertex binding
  if (major == 9) {
    for (int i = 0; i < 4; ++i) reader->ReadByte();  // quantization parameters
    if (version != 1) reader->ReadUInt64();          // vertex binding
  }
}
