/*
 * Joins the labels of up to three datum reference boxes, in slots 0 to 2, into one label. The
 * label is built when ProcessDRFLabel runs, so a box set afterwards does not show until it runs
 * again.
 */
#include "ZUNOJTAnnotationDRF.h"

#include "JTGDTSymbols.h"
#include "ZUNOJTAnnotationDatumRefBox.h"

ZUNOJTAnnotationDRF::ZUNOJTAnnotationDRF() = default;

ZUNOJTAnnotationDRF::ZUNOJTAnnotationDRF(const ZUNOJTAnnotationDRF& other)
    : ZUNOReferenceCount(), label_(other.label_) {
  for (int i = 0; i < 3; ++i) boxes_[i] = other.boxes_[i];
}

ZUNOJTAnnotationDRF::~ZUNOJTAnnotationDRF() = default;

void ZUNOJTAnnotationDRF::GetDRefBox(int& slot, ZUNOJTAnnotationDatumRefBoxHandle& out) const {
  if (slot >= 0 && slot <= 2) out = boxes_[slot];
}

void ZUNOJTAnnotationDRF::SetDRefBox(int& slot, ZUNOJTAnnotationDatumRefBoxHandle& box) {
  if (slot >= 0 && slot <= 2 && box.IsValid()) boxes_[slot] = box;
}

void ZUNOJTAnnotationDRF::ProcessDRFLabel() {
  const ZUNOString separator = jtgdt::Symbol(jtgdt::kCellSeparatorRow, 0);
  for (int slot = 0; slot < 3; ++slot) {
    if (!boxes_[slot].IsValid()) continue;
    ZUNOString boxLabel;
    boxes_[slot]->GetRefBoxLabel(boxLabel);
    // Slot 0 starts the label afresh and later slots append: labels A and B in slots 0 and 2 give
    // A, the separator and B, since the empty slot 1 adds nothing.
    if (slot == 0)
      label_ = boxLabel;
    else
      label_ += separator + boxLabel;
  }
}
