#include "ZUNOJTIxoTriStrips.h"

#include "ZUNOJTShapeLOD.h"

ZUNOJTIxoTriStrips::ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle lod, bool triStrip) : lod_(lod), triStrip_(triStrip) {}

ZUNOJTIxoTriStrips::~ZUNOJTIxoTriStrips() { lod_ = ZUNOJTShapeLODHandle(); }

// Face output is not built yet: no faces.
int ZUNOJTIxoTriStrips::GetNumberOfFaces() { return 0; }

void ZUNOJTIxoTriStrips::GetFacetColor(int /*face*/, ZUNODynamicArray<float>& /*colour*/) {}

void ZUNOJTIxoTriStrips::PurgeVXData() {
  if (!lod_.IsValid() || !triStrip_) return;
  lod_->GetVertexCoordinates() = ZUNODynamicArray<float>();
  lod_->GetVertexNormals() = ZUNODynamicArray<float>();
  lod_->GetRawVertexData() = ZUNODynamicArray<float>();
  lod_->GetVertexColors() = ZUNODynamicArray<float>();
  lod_->GetVertexIndexList() = ZUNODynamicArray<int>();
}
