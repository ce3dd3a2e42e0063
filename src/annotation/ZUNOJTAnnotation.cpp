/*
 * Holds what the annotation kinds share: identity, owners, associated entities, a display and
 * arrow heads. Its graphical layout step does nothing; derived kinds supply their own and can call
 * the polyline filter, which forwards to jt::pmi as the origin helper does.
 */
#include "ZUNOJTAnnotation.h"

#include "JTPMILeaderGeometry.h"
#include "ZUNOJTAnnotationDisplay.h"

ZUNOJTAnnotation::ZUNOJTAnnotation(int id, AnnotationType type, const ZUNOString& name)
    : type_(type), name_(name), id_(id) {}

// The reference-count base is default-constructed instead of copied, so the copy does not inherit
// the source's count. Owners are duplicated one by one, since each annotation deletes its own.
ZUNOJTAnnotation::ZUNOJTAnnotation(const ZUNOJTAnnotation& other)
    : ZUNOReferenceCount(),
      type_(other.type_),
      name_(other.name_),
      id_(other.id_),
      associatedEntities_(other.associatedEntities_),
      display_(other.display_),
      arrowHeads_(other.arrowHeads_) {
  owners_.reserve(other.owners_.size());
  for (const auto& owner : other.owners_) owners_.push_back(std::make_unique<ZUNOJTOwner>(*owner));
}

ZUNOJTAnnotation::~ZUNOJTAnnotation() = default;

// Takes ownership of owner. If an owner with the same ID is already held, the new one is deleted
// and the caller's pointer set to null; after a successful add the pointer keeps its value but
// must not be deleted by the caller.
void ZUNOJTAnnotation::AddOwner(ZUNOJTOwner*& owner) {
  if (!owner) return;
  for (const auto& held : owners_) {
    if (held->GetJTOwnerID() == owner->GetJTOwnerID()) {
      delete owner;
      owner = nullptr;
      return;
    }
  }
  owners_.reserve(owners_.size() + 1);  // a failed allocation leaves owner with the caller
  owners_.emplace_back(owner);
}

// The pointer handed out is borrowed and ends with this annotation; an index out of range leaves
// out untouched.
void ZUNOJTAnnotation::GetOwnerAt(int index, ZUNOJTOwner*& out) const {
  if (index < 0 || index >= GetOwnerCount()) return;
  out = owners_[static_cast<size_t>(index)].get();
}

// Without a display the values stay as the caller initialised them, so the array has to be filled
// beforehand.
void ZUNOJTAnnotation::GetDisplayPlaneInfo(float plane[9]) const {
  if (display_.IsValid()) display_->GetDisplayPlane(plane);
}

void ZUNOJTAnnotation::AddArrowHeadData(ZUNOJTVisualArrowHandle& arrow) {
  if (arrow.IsValid()) arrowHeads_.Add(arrow);
}

void ZUNOJTAnnotation::ProcessGraphicalPMI(float, ZUNOPoint2D&, bool, double, ZUNOPoint3D, ZUNOPoint3D,
                                           ZUNOJTVisualPMIHandle&) {}

void ZUNOJTAnnotation::FilterPolyline(ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, ZUNOPoint3D& b,
                                      ZUNOPoint3D& origin,
                                      ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& segments, int& kind) {
  jt::pmi::FilterSegments(a, aFlag, bFlag, tolerance, b, origin, segments, kind);
}

bool ZUNOJTAnnotation::GetOriginPt(const ZUNOPoint3D& b, const float* vertices, int count, float tolerance,
                                   ZUNOPoint3D& origin) const {
  return jt::pmi::OriginPt(b, vertices, count, tolerance, origin);
}
