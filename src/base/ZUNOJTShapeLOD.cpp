#include "ZUNOJTShapeLOD.h"

#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"

namespace {
constexpr _GUID ShapeGuid(uint32_t d1) { return _GUID{d1, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}}; }
const _GUID kTriStripSetLOD = ShapeGuid(0x10dd10ab);
const _GUID kPolygonSetLOD = ShapeGuid(0x10dd109f);
const _GUID kPolylineSetLOD = ShapeGuid(0x10dd10a1);
}  // namespace

ZUNOJTShapeLOD::ZUNOJTShapeLOD(const _GUID& objectType, bool bytesMode)
    : ZUNOJTSegment(0, AllOnesGuid()),
      objectType_(objectType),
      fieldTypes_(47),
      fieldComponents_(12),
      bytesMode_(bytesMode) {
  InitFieldTypeMap();
}

ZUNOJTShapeLOD::ZUNOJTShapeLOD(const ZUNOJTShapeLOD& o)
    : ZUNOJTSegment(o),
      objectType_(o.objectType_),
      version_(o.version_),
      normalBinding_(o.normalBinding_),
      textureBinding_(o.textureBinding_),
      colorBinding_(o.colorBinding_),
      primitiveList_(o.primitiveList_),
      rawVertexData_(o.rawVertexData_),
      vertexCoords_(o.vertexCoords_),
      vertexNormals_(o.vertexNormals_),
      vertexColors_(o.vertexColors_),
      vertexIndexList_(o.vertexIndexList_),
      fieldTypes_(o.fieldTypes_),
      fieldComponents_(o.fieldComponents_),
      bytesMode_(o.bytesMode_),
      rawBytes_(o.rawBytes_),
      textureCoords_(o.textureCoords_) {
  for (int i = 0; i < 4; ++i) {
    lodQuant_[i] = o.lodQuant_[i];
    repQuant_[i] = o.repQuant_[i];
  }
}

ZUNOJTShapeLOD::~ZUNOJTShapeLOD() {
  fieldTypes_.Clear();
  fieldComponents_.Clear();
  delete mesh_;
  SetVertexBytes(nullptr, 0);
  SetNormalBytes(nullptr, 0);
}

// Codes 1..46 in ascending order; a key already present keeps its value, so
// the square-matrix codes 37 and 44 stay 1 while 38/39 and 45/46 get 9 and 16.
void ZUNOJTShapeLOD::InitFieldTypeMap() {
  for (int code = 1; code <= 46; ++code) {
    Data kind;
    if (code <= 16)
      kind = static_cast<Data>((code - 1) / 4 + 1);
    else if (code <= 32)
      kind = static_cast<Data>((code - 17) / 4 + 5);
    else if (code <= 39)
      kind = kData9;
    else
      kind = kData10;
    fieldTypes_.Insert(static_cast<signed char>(code), kind);
    InitFieldTypeComponentMap(static_cast<signed char>(code));
  }
}

void ZUNOJTShapeLOD::InitFieldTypeComponentMap(signed char code) {
  fieldComponents_.Insert(code, 1);
  if (code == 37 || code == 44)
    for (int k = 0; k < 3; ++k)
      fieldComponents_.Insert(static_cast<signed char>(code + k), static_cast<signed char>((k + 2) * (k + 2)));
}

bool ZUNOJTShapeLOD::IsTriStripSet() const { return objectType_ == kTriStripSetLOD; }
bool ZUNOJTShapeLOD::IsPolygonSet() const { return objectType_ == kPolygonSetLOD; }
bool ZUNOJTShapeLOD::IsPolylineSet() const { return objectType_ == kPolylineSetLOD; }

int ZUNOJTShapeLOD::GetBinding(const int64_t& binding, int bit) {
  if (bit < 0 || bit > 63) return 0;
  return static_cast<int>((static_cast<uint64_t>(binding) >> bit) & 1u);
}

void ZUNOJTShapeLOD::SetVertexBytes(unsigned char* bytes, int64_t size) {
  JTMemoryFree(vertexBytes_);
  vertexBytes_ = bytes;
  vertexBytesSize_ = bytes ? size : 0;
}

void ZUNOJTShapeLOD::SetNormalBytes(unsigned char* bytes, int64_t size) {
  JTMemoryFree(normalBytes_);
  normalBytes_ = bytes;
  normalBytesSize_ = bytes ? size : 0;
}

void ZUNOJTShapeLOD::ReleaseMesh() {
  delete mesh_;
  mesh_ = nullptr;
}

ZUNOResult ZUNOJTShapeLOD::Read(ZUNOJTReader* reader) {
  if (!reader) return jt::kOk;
  reader_ = reader;
  readShapeSetLOD(reader);
  reader_ = nullptr;
  return jt::kOk;
}

void ZUNOJTShapeLOD::readShapeSetLOD(ZUNOJTReader* /*reader*/) {}

void ZUNOJTShapeLOD::GetMeshData(ZUNOJTIxoTriStripsHandle& mesh) {
  if (IsPolylineSet()) return;
  mesh = ZUNOJTIxoTriStripsHandle(new ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle(this), mesh_ == nullptr));
}

// Edge polylines come with the mesh output; until then nothing is appended.
void ZUNOJTShapeLOD::GetEdgesData(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& /*polylines*/,
                                  ZUNODynamicArray<int>& /*indices*/) {}

void ZUNOJTShapeLOD::DumpSTLFile(ZUNOString& /*name*/) {}
