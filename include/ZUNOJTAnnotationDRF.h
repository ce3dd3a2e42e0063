// Datum reference frame of a tolerance compartment: up to three datum boxes
// (slot 0 primary, 1 secondary, 2 tertiary) and their display label. Held
// through ZUNOJTAnnotationDRFHandle; boxes are shared.
#pragma once
#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDRF : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTAnnotationDRF();
  ZUNOJTAnnotationDRF(const ZUNOJTAnnotationDRF& other);
  ZUNOJTAnnotationDRF& operator=(const ZUNOJTAnnotationDRF&) = delete;
  ~ZUNOJTAnnotationDRF() override;

  // Empty until ProcessDRFLabel ran.
  const ZUNOString& GetLabel() const { return label_; }
  // out := the box of slot 0..2; any other slot leaves out untouched.
  void GetDRefBox(int& slot, ZUNOJTAnnotationDatumRefBoxHandle& out) const;
  // Stores a valid box in slot 0..2; anything else is ignored.
  void SetDRefBox(int& slot, ZUNOJTAnnotationDatumRefBoxHandle& box);
  // The primary box's label replaces the label; the secondary and tertiary
  // ones are appended after U+25C6 each. Without a primary box the label is
  // not cleared first, so a frame with only a secondary box starts with
  // U+25C6.
  void ProcessDRFLabel();

private:
  ZUNOString label_;
  ZUNOJTAnnotationDatumRefBoxHandle boxes_[3];
};
