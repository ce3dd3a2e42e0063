#include "ZUNOJTStringPropertyAtomData.h"

#include <cstring>

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

ZUNOJTStringPropertyAtomData::ZUNOJTStringPropertyAtomData(const ZUNOJTStringPropertyAtomData& other)
    : ZUNOJTBasePropertyAtomData(other), record_(CopyMbString(other.record_.get())), value_(other.value_) {}

ZUNOJTStringPropertyAtomData::~ZUNOJTStringPropertyAtomData() = default;

void ZUNOJTStringPropertyAtomData::ReadStringPropertyData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  record_.reset(reader->ReadMbString());
  if (!record_) return;
  // A zero-terminated copy, so that the text ends at the first 0 unit.
  int n = record_->units ? record_->count : 0;
  char16_t* text = static_cast<char16_t*>(JTMemoryAlloc((static_cast<uint64_t>(n) + 1) * 2));
  for (int i = 0; i < n; ++i) text[i] = static_cast<char16_t>(record_->units[i]);
  text[n] = 0;
  value_ = ZUNOString(text);
  JTMemoryFree(text);
}

void ZUNOJTStringPropertyAtomData::GetTrimmedName(ZUNOString& out) const {
  if (!record_) return;
  int end = value_.lastIndexOf(ZUNOString(".asm"), 0);
  if (end == -1) end = value_.lastIndexOf(ZUNOString(".part"), 0);
  out = end == -1 ? value_ : value_.substring(0, end);
}
