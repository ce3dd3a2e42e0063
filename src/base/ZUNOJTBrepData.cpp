#include "ZUNOJTBrepData.h"

#include <limits>

ZUNOJTBrepData::ZUNOJTBrepData() {
  const float unset = std::numeric_limits<float>::max();
  color_ = {unset, unset, unset, unset};
}

ZUNOJTBrepData::~ZUNOJTBrepData() = default;

// The element readers arrive with the B-rep geometry; until then the holder
// keeps no data and the dispatch skips the element by its length.
void ZUNOJTBrepData::Read(ZUNOJTReader*) {}

void ZUNOJTBrepData::ReadFreeCurve(ZUNOJTReader* reader) {
  if (reader) kind_ = 2;
}

void ZUNOJTBrepData::GetCADTagArrays(ZUNODynamicArray<int>& a1, ZUNODynamicArray<int>& a2,
                                     ZUNODynamicArray<int>& a3) const {
  if (&a1 != &cadTags1_) a1 = cadTags1_;
  if (&a2 != &cadTags2_) a2 = cadTags2_;
  if (&a3 != &cadTags3_) a3 = cadTags3_;
}
