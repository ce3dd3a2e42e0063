// Note annotation: lines of free text with a common font, colour, height and
// direction, placed in the display plane. Held through
// ZUNOJTAnnotationNoteHandle. The note owns its texts; a copy owns copies of
// them, so no text is released twice.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTTypes.h"

class ZUNOJTText;

class ZUNOJT_EXPORT ZUNOJTAnnotationNote : public ZUNOJTAnnotation {
public:
  ZUNOJTAnnotationNote(int id, AnnotationType type, const ZUNOString& name);
  ZUNOJTAnnotationNote(const ZUNOJTAnnotationNote& other);
  ~ZUNOJTAnnotationNote() override;

  // Appends one text per entry, in ascending key order; texts already held stay.
  void SetTextArray(std::map<int, ZUNOString>& texts);
  void SetTextAttributes(const ZUNOPoint3D& textOrigin, const ZUNOPoint3D& textDirection, const double& spaceFactor,
                         RGBA& colour, ZUNOString& font, double& lineFactor);
  void SetTextHeight(float height) { textHeight_ = height; }

  int GetTextCount() const { return static_cast<int>(texts_.size()); }
  // texts := the text pointers in order; the texts stay owned by the note.
  void GetTextArray(ZUNODynamicArray<ZUNOJTText*>& texts) const;

  // Lays the texts out as note data of visual: line i starts at the text
  // origin plus the plane's point at position, moved i x 1.5 x textHeight
  // lines (times the line factor) down the plane. The stored text height is
  // divided by 1.36 each time (h when that is larger) and gives every line
  // its height.
  void ProcessGraphicalPMI(float textHeight, ZUNOPoint2D& position, bool flag, double value, ZUNOPoint3D first,
                           ZUNOPoint3D second, ZUNOJTVisualPMIHandle& visual);

private:
  std::vector<std::unique_ptr<ZUNOJTText>> texts_;
  double spaceFactor_ = 0.0;
  ZUNOPoint3D textDirection_;
  ZUNOPoint3D textOrigin_;
  RGBA colour_;
  ZUNOString font_;
  double lineFactor_ = 0.0;
  float textHeight_ = 0.0f;
};
