// Base of the PMI annotations: kind, entity ID and name, associated entity
// IDs, owners, display record and arrow heads. Held through
// ZUNOJTAnnotationHandle (and the handles of the kinds). The annotation owns
// its owners; a copy owns copies of them, so no owner is released twice.
// Display and arrow heads are shared through their handles.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTOwner.h"
#include "ZUNOPoint2D.h"
#include "ZUNOPoint3D.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTAnnotation : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  enum AnnotationType : int32_t {
    kDimension = 0,
    kNote = 1,
    kDatum = 2,
    kDatumTarget = 3,
    kFeatureControlFrame = 4,
    kSurfaceFinish = 8,
  };

  ZUNOJTAnnotation(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotation(const ZUNOJTAnnotation& other);
  ZUNOJTAnnotation& operator=(const ZUNOJTAnnotation&) = delete;
  ~ZUNOJTAnnotation() override;

  // The stored kind. Datum, datum target, dimension and surface finish
  // answer their own constant through their own GetAnnotationType.
  AnnotationType GetAnnotationType() const { return type_; }
  int GetAnnotationId() const { return id_; }
  void GetAnnotationName(ZUNOString& name) const { name = name_; }
  void SetAnnotationName(const ZUNOString& name) { name_ = name; }

  // Takes ownership of owner. Null does nothing. When an owner with the same
  // owner ID is already held, owner is deleted and the pointer set to null.
  void AddOwner(ZUNOJTOwner*& owner);
  int GetOwnerCount() const { return static_cast<int>(owners_.size()); }
  // out := owner index (still owned here); out untouched outside 0..count-1.
  void GetOwnerAt(int index, ZUNOJTOwner*& out) const;

  void SetAnnotationDisplay(ZUNOJTAnnotationDisplayHandle& display) { display_ = display; }
  void GetAnnotationDisplay(ZUNOJTAnnotationDisplayHandle& display) const { display = display_; }
  // The display plane as nine floats; plane untouched without a display.
  void GetDisplayPlaneInfo(float plane[9]) const;

  // Appends a copy of a valid handle; an empty one is ignored.
  void AddArrowHeadData(ZUNOJTVisualArrowHandle& arrow);
  // arrows := a copy of the arrow heads.
  void GetArrowHeadData(ZUNODynamicArray<ZUNOJTVisualArrowHandle>& arrows) const { arrows = arrowHeads_; }

  // ids := a copy of the associated entity IDs.
  void GetAssociatedEntities(std::vector<int>& ids) const { ids = associatedEntities_; }

  // The kinds lay out their own graphical PMI; the base has none.
  void ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& textStart, bool flag, double value, ZUNOPoint3D first,
                           ZUNOPoint3D second, ZUNOJTVisualPMIHandle& visual);

  // The polyline record's FilterPolyline on the given segment list instead
  // of an entity's own (the layouts pass a copy of their visual PMI's lines).
  void FilterPolyline(ZUNOPoint3D& a, int aFlag, int bFlag, float tolerance, ZUNOPoint3D& b, ZUNOPoint3D& origin,
                      ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& segments, int& kind);
  // The polyline record's GetOriginPt.
  bool GetOriginPt(const ZUNOPoint3D& b, const float* vertices, int count, float tolerance, ZUNOPoint3D& origin) const;

private:
  AnnotationType type_;
  ZUNOString name_;
  int id_;
  std::vector<int> associatedEntities_;
  std::vector<std::unique_ptr<ZUNOJTOwner>> owners_;
  ZUNOJTAnnotationDisplayHandle display_;
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrowHeads_;
};
