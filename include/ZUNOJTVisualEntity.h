// A node of the two-level visual-entity tree: the root (no geometry) and one
// child per loaded shape LOD, with its tessellation adapter, colour, shape
// attributes and graphical-PMI children. The root also lists, per shape
// group, the positions of the children made from that group. Held through
// ZUNOJTVisualEntityHandle; the entity keeps its shape LOD, adapter,
// children and shape attributes alive and owns its colour record.
#pragma once
#include <memory>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNOJTShapeAttributes;

class ZUNOJT_EXPORT ZUNOJTVisualEntity : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  explicit ZUNOJTVisualEntity(ZUNOJTShapeLODHandle lod = ZUNOJTShapeLODHandle());
  // Copies every list and handle and shares the shape attributes; the colour
  // record is duplicated, so each entity releases its own.
  ZUNOJTVisualEntity(const ZUNOJTVisualEntity& other);
  ZUNOJTVisualEntity& operator=(const ZUNOJTVisualEntity&) = delete;
  ~ZUNOJTVisualEntity() override;

  ZUNOResult AddChild(ZUNOJTVisualEntityHandle& child);
  ZUNOResult AddPMIChild(ZUNOJTVisualPMIHandle& child);
  // out := a copy of the children (nothing when out is the entity's own list). 0.
  ZUNOResult GetChildrens(ZUNODynamicArray<ZUNOJTVisualEntityHandle>& out);
  int GetChildrenCount() const { return children_.GetSize(); }
  ZUNOResult GetPMIChildren(ZUNODynamicArray<ZUNOJTVisualPMIHandle>& out);

  // Each component clamped to 0..1 (NaN as 0), times 255 in single precision,
  // truncated. No colour: 0x1000001, out untouched.
  ZUNOResult GetColor(unsigned short color[4]);
  // The four components; 0x1000001 for a null out or no colour.
  ZUNOResult GetColor(float* color);
  // Each value / 255; a null pointer: 0x1000001, colour unchanged.
  ZUNOResult SetColor(const unsigned short* color);
  ZUNOResult SetColor(const float* color);

  // out is emptied first; without attributes 0x1000001.
  ZUNOResult GetShapeAttributes(std::shared_ptr<ZUNOJTShapeAttributes>& out);
  // Attributes already set: 0x1000001, the first ones kept. An empty pointer
  // leaves the entity without attributes.
  ZUNOResult SetShapeAttributes(std::shared_ptr<ZUNOJTShapeAttributes>& attributes);
  // Without a mesh: 0x1000001, out untouched.
  ZUNOResult GetVisualMesh(ZUNOJTIxoTriStripsHandle& out);
  // An empty handle: 0x1000001, the mesh unchanged.
  ZUNOResult SetVisualMesh(ZUNOJTIxoTriStripsHandle& mesh);
  // Appends the shape LOD's edge polylines and group starts. ImportEdges
  // switched off: 0x1000001 with nothing added. Else 0 when the polyline
  // array is not empty afterwards (entries passed in count too).
  ZUNOResult GetVisualPolylines(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines,
                                ZUNODynamicArray<int>& groupStarts);
  // Replaces the shape LOD's five per-vertex arrays by empty ones once the
  // host has taken the tessellation; the LOD stays usable.
  void PurgeVertexNormalData();

  ZUNOJTShapeLODHandle GetShapeLOD() const { return lod_; }
  // Root only: entry g lists the positions of the children made from shape group g.
  const ZUNODynamicArray<ZUNODynamicArray<int>>& GetGroupChildIndices() const { return groupChildIndices_; }
  void AddGroupChildIndices(const ZUNODynamicArray<int>& positions) { groupChildIndices_.Add(positions); }

private:
  // The arrays start without room: a visualized file has one entity per
  // shape LOD, and only the root has children.
  ZUNODynamicArray<ZUNODynamicArray<int>> groupChildIndices_ = ZUNODynamicArray<ZUNODynamicArray<int>>(0);
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children_ = ZUNODynamicArray<ZUNOJTVisualEntityHandle>(0);
  ZUNOJTIxoTriStripsHandle mesh_;
  float* color_ = nullptr;  // red, green, blue, alpha; owned, null while unset
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> pmiChildren_ = ZUNODynamicArray<ZUNOJTVisualPMIHandle>(0);
  ZUNOJTShapeLODHandle lod_;
  std::shared_ptr<ZUNOJTShapeAttributes> attributes_;
};
