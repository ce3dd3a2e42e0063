// One datum box of a datum reference frame (primary, secondary or
// tertiary): its datum references by index, shown joined by "-". Held
// through ZUNOJTAnnotationDatumRefBoxHandle; references are shared.
#pragma once
#include <unordered_map>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTHandles.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTAnnotationDatumRefBox : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTAnnotationDatumRefBox();
  ZUNOJTAnnotationDatumRefBox(const ZUNOJTAnnotationDatumRefBox& other);
  ZUNOJTAnnotationDatumRefBox& operator=(const ZUNOJTAnnotationDatumRefBox&) = delete;
  ~ZUNOJTAnnotationDatumRefBox() override;

  // An index already present keeps its first reference.
  void AddDatumRefObject(int index, ZUNOJTAnnotationDatumRefHandle& ref);
  int GetDatumRefCount() const { return static_cast<int>(refs_.size()); }
  // out := the reference of index; untouched when the index is absent.
  void GetDatumRefObject(int index, ZUNOJTAnnotationDatumRefHandle& out) const;
  // Appends, for index 0 .. count - 1, each present reference's display
  // label followed by "-" (none after index count - 1). An absent index adds
  // nothing, so references 0 (A) and 2 give "A-". out is not cleared.
  void GetRefBoxLabel(ZUNOString& out) const;

private:
  std::unordered_map<int, ZUNOJTAnnotationDatumRefHandle> refs_;
};
