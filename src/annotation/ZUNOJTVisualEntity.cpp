/*
 * Gathers what one visual node consists of: child entities, PMI children, a mesh, an optional
 * colour and shape attributes, with an LOD that supplies edges when asked. A missing colour, mesh
 * or attribute set is reported through the result code. The colour is a raw buffer owned by the
 * entity, whereas the mesh, LOD and attributes are held through shared handles. Purging works on
 * the LOD itself and so reaches its other holders.
 */
#include "ZUNOJTVisualEntity.h"

#include <cstring>

#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOOption.h"

namespace {
// The caller owns the new block and has to release it with JTMemoryFree, as the destructor does.
// from must point to four floats.
float* NewColor(const float* from) {
  float* c = static_cast<float*>(JTMemoryAlloc(4 * sizeof(float)));
  std::memcpy(c, from, 4 * sizeof(float));
  return c;
}

// Colours come from files: NaN and values outside 0..1 would make the
// conversion to an integer undefined.
unsigned short ColorComponent(float c) {
  if (!(c > 0.0f)) return 0;
  if (c > 1.0f) c = 1.0f;
  // The product is truncated, not rounded: 0.5 gives 127.5 and so 127.
  return static_cast<unsigned short>(c * 255.0f);
}
}  // namespace

ZUNOJTVisualEntity::ZUNOJTVisualEntity(ZUNOJTShapeLODHandle lod) : lod_(lod) {}

// The colour needs a block of its own because each destructor frees the one it holds; sharing the
// pointer would free it twice.
ZUNOJTVisualEntity::ZUNOJTVisualEntity(const ZUNOJTVisualEntity& other)
    : ZUNOReferenceCount(),
      groupChildIndices_(other.groupChildIndices_),
      children_(other.children_),
      mesh_(other.mesh_),
      color_(other.color_ ? NewColor(other.color_) : nullptr),
      pmiChildren_(other.pmiChildren_),
      lod_(other.lod_),
      attributes_(other.attributes_) {}

ZUNOJTVisualEntity::~ZUNOJTVisualEntity() {
  children_.Clear();
  pmiChildren_.Clear();
  mesh_ = ZUNOJTIxoTriStripsHandle();
  JTMemoryFree(color_);
  color_ = nullptr;
  lod_ = ZUNOJTShapeLODHandle();
  attributes_.reset();
}

ZUNOResult ZUNOJTVisualEntity::AddChild(ZUNOJTVisualEntityHandle& child) {
  // No check is made here for an invalid or repeated handle.
  children_.Add(child);
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::AddPMIChild(ZUNOJTVisualPMIHandle& child) {
  pmiChildren_.Add(child);
  return jt::kOk;
}

// Replaces the former content of out. An entity without children still answers kOk, unlike the
// colour and mesh getters.
ZUNOResult ZUNOJTVisualEntity::GetChildrens(ZUNODynamicArray<ZUNOJTVisualEntityHandle>& out) {
  if (&out != &children_) out = children_;
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::GetPMIChildren(ZUNODynamicArray<ZUNOJTVisualPMIHandle>& out) {
  if (&out != &pmiChildren_) out = pmiChildren_;
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::GetColor(unsigned short color[4]) {
  if (!color_ || !color) return jt::kFailure;
  for (int i = 0; i < 4; ++i) color[i] = ColorComponent(color_[i]);
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::GetColor(float* color) {
  if (!color_ || !color) return jt::kFailure;
  std::memcpy(color, color_, 4 * sizeof(float));
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::SetColor(const unsigned short* color) {
  if (!color) return jt::kFailure;
  float c[4];
  // 51 becomes 0.2. Larger inputs are not limited here: 510 is stored as 2.0, which the float
  // getter returns as it is and the integer getter reports as 255.
  for (int i = 0; i < 4; ++i) c[i] = static_cast<float>(static_cast<double>(color[i]) / 255.0);
  return SetColor(c);
}

ZUNOResult ZUNOJTVisualEntity::SetColor(const float* color) {
  if (!color) return jt::kFailure;
  if (!color_) color_ = static_cast<float*>(JTMemoryAlloc(4 * sizeof(float)));
  // The block is allocated once and then reused; memmove stays correct even if color points into
  // it.
  std::memmove(color_, color, 4 * sizeof(float));
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::GetShapeAttributes(std::shared_ptr<ZUNOJTShapeAttributes>& out) {
  // Cleared before the check, so a failure leaves out null. GetVisualMesh differs: on failure it
  // does not touch its argument.
  out.reset();
  if (!attributes_) return jt::kFailure;
  out = attributes_;
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::SetShapeAttributes(std::shared_ptr<ZUNOJTShapeAttributes>& attributes) {
  // Attributes can be set only once; later calls fail. A null pointer is accepted and leaves the
  // slot open.
  if (attributes_) return jt::kFailure;
  attributes_ = attributes;
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::GetVisualMesh(ZUNOJTIxoTriStripsHandle& out) {
  if (!mesh_.IsValid()) return jt::kFailure;
  out = mesh_;
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::SetVisualMesh(ZUNOJTIxoTriStripsHandle& mesh) {
  // A mesh can be replaced through this method but not removed, since an invalid handle is
  // refused.
  if (!mesh.IsValid()) return jt::kFailure;
  mesh_ = mesh;
  return jt::kOk;
}

ZUNOResult ZUNOJTVisualEntity::GetVisualPolylines(
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines, ZUNODynamicArray<int>& groupStarts) {
  const ZUNOOption* edges = ZUNOJTOptions::_pImportEdges;
  // A missing option counts as enabled; only an option that is present and false blocks the edges.
  if (edges && !ZUNOOptionUtils::GetBoolValue(edges)) return jt::kFailure;
  if (lod_.IsValid()) lod_->GetEdgesData(polylines, groupStarts);
  // Success is judged by the array alone, so it has to be passed in empty for the result to tell
  // whether this entity has edges.
  return polylines.IsEmpty() ? ZUNOResult(jt::kFailure) : ZUNOResult(jt::kOk);
}

void ZUNOJTVisualEntity::PurgeVertexNormalData() {
  if (!lod_.IsValid()) return;
  lod_->ReleaseVertexArrays();
}
