// Facet-access adapter over one shape LOD. Held through ZUNOJTIxoTriStripsHandle.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"
#include "JTMemory.h"

class ZUNOJT_EXPORT ZUNOJTIxoTriStrips : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  // triStrip: the LOD holds no decoded topologically compressed mesh.
  ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle lod, bool triStrip);
  ~ZUNOJTIxoTriStrips() override;

  int GetNumberOfFaces();
  bool IsTriStrip() const { return triStrip_; }
  // Colour of one face of the decoded mesh; colour untouched without a mesh.
  void GetFacetColor(int face, ZUNODynamicArray<float>& colour);
  // Empties the LOD's per-vertex arrays (tri-strip LODs only).
  void PurgeVXData();
  ZUNOJTShapeLODHandle GetShapeLOD() const { return lod_; }

private:
  ZUNOJTShapeLODHandle lod_;
  bool triStrip_;
};
