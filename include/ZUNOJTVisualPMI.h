// Graphical PMI of one PMI entity, as handed to the host: the entity's
// polylines, its arrow heads, the texts to draw with their start points,
// direction and plane normal, an anchor kind, the entity's ID and the
// annotation type. Held through ZUNOJTVisualPMIHandle; polylines and arrows
// are shared through their handles.
#pragma once
#include <utility>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTTypes.h"
#include "ZUNOPoint3D.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTVisualPMI : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  using NoteText = std::pair<ZUNOString, float>;  // a text and its height

  // Mechanical ID and anchor -1, colours unset, everything else empty or 0.
  ZUNOJTVisualPMI();
  ZUNOJTVisualPMI(const ZUNOJTVisualPMI& other) = default;
  ZUNOJTVisualPMI& operator=(const ZUNOJTVisualPMI&) = delete;
  ~ZUNOJTVisualPMI() override = default;

  void SetPolylines(const ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines);
  // 0x1000001 and polylines untouched while there are none; else 0 and a copy.
  ZUNOResult GetPolylines(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines) const;

  void SetNoteData(const ZUNODynamicArray<NoteText>& texts, const ZUNODynamicArray<ZUNOPoint3D>& points,
                   const float xDirection[3], const float normal[3], float value, const RGBA& colour,
                   const ZUNOString& font);
  // Copies all seven out; always 0.
  ZUNOResult GetNoteData(ZUNODynamicArray<NoteText>& texts, ZUNODynamicArray<ZUNOPoint3D>& points,
                         float xDirection[3], float normal[3], float& value, RGBA& colour, ZUNOString& font) const;

  void SetArrowHead(const ZUNODynamicArray<ZUNOJTVisualArrowHandle>& arrows) { arrows_ = arrows; }
  int GetArrowCount() const { return arrows_.GetSize(); }
  // The head frame of arrow index (see ZUNOJTVisualArrow::GetArrowHeadData);
  // outputs untouched outside 0..count-1 or for an empty handle.
  void GetArrowHeadInfo(int index, float point[3], float direction[3], float yDirection[3], float& length,
                        float* halfAngle, int& type) const;

  void SetColor(const RGBA& colour) { colour_ = colour; }
  // Red, green and blue truncated to integers; rgb untouched while unset.
  void GetColor(unsigned short rgb[3]) const;

  void SetMechanicalID(int id) { mechanicalId_ = id; }
  int GetMechanicalID() const { return mechanicalId_; }
  void SetPMIType(const int& type) { pmiType_ = type; }
  int GetPMIType() const { return pmiType_; }
  void SetAnchorPosition(int anchor) { anchor_ = anchor; }
  int GetAnchorPosition() const { return anchor_; }
  void SetDisplayName(const ZUNOString& name) { displayName_ = name; }
  ZUNOString GetDisplayName() const { return displayName_; }

private:
  ZUNODynamicArray<NoteText> noteTexts_;
  ZUNODynamicArray<ZUNOPoint3D> notePoints_;
  float textXDir_[3] = {0.0f, 0.0f, 0.0f};
  float textNormal_[3] = {0.0f, 0.0f, 0.0f};
  float noteValue_ = 0.0f;
  ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> polylines_;
  ZUNOString displayName_;
  int mechanicalId_ = -1;
  // Not set by the constructor: every producer sets it.
  int pmiType_ = -1;
  RGBA noteColour_;
  ZUNOString font_;
  int anchor_ = -1;
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows_;
  RGBA colour_;
};
