/*
 * Keeps datum references by index and joins their labels with hyphens into one box label.
 */
#include "ZUNOJTAnnotationDatumRefBox.h"

#include "ZUNOJTAnnotationDatumRef.h"

ZUNOJTAnnotationDatumRefBox::ZUNOJTAnnotationDatumRefBox() = default;

ZUNOJTAnnotationDatumRefBox::ZUNOJTAnnotationDatumRefBox(const ZUNOJTAnnotationDatumRefBox& other)
    : ZUNOReferenceCount(), refs_(other.refs_) {}

ZUNOJTAnnotationDatumRefBox::~ZUNOJTAnnotationDatumRefBox() = default;

// The first reference stored for an index is kept; emplace ignores a later one.
void ZUNOJTAnnotationDatumRefBox::AddDatumRefObject(int index, ZUNOJTAnnotationDatumRefHandle& ref) {
  refs_.emplace(index, ref);
}

void ZUNOJTAnnotationDatumRefBox::GetDatumRefObject(int index, ZUNOJTAnnotationDatumRefHandle& out) const {
  auto it = refs_.find(index);
  if (it != refs_.end()) out = it->second;
}

// Appends to out, so the caller passes an empty string. Labels A and B at indices 0 and 1 give
// A-B.
void ZUNOJTAnnotationDatumRefBox::GetRefBoxLabel(ZUNOString& out) const {
  const int count = GetDatumRefCount();
  for (int j = 0; j < count; ++j) {
    auto it = refs_.find(j);
    if (it == refs_.end() || !it->second.IsValid()) continue;
    out += it->second->GetDatumRefLabel();
    if (j != count - 1) out += ZUNOString("-");
  }
}
