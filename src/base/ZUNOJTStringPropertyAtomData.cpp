#include "ZUNOJTStringPropertyAtomData.h"

#include <cstring>

#include "JTArena.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

ZUNOJTStringPropertyAtomData::ZUNOJTStringPropertyAtomData(const ZUNOJTStringPropertyAtomData& other)
    : ZUNOJTBasePropertyAtomData(other), record_(CopyMbString(other.record_)), ownsRecord_(record_ != nullptr) {
  if (other.length_ > 0) OwnText(other.text_, static_cast<size_t>(other.length_));
}

ZUNOJTStringPropertyAtomData::~ZUNOJTStringPropertyAtomData() {
  if (ownsRecord_) delete record_;
  if (ownsText_) JTMemoryFree(const_cast<char16_t*>(text_));
}

void ZUNOJTStringPropertyAtomData::OwnText(const char16_t* units, size_t n) {
  auto* text = static_cast<char16_t*>(JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  if (n) std::memcpy(text, units, n * 2);
  if (ownsText_) JTMemoryFree(const_cast<char16_t*>(text_));
  text_ = text;
  length_ = static_cast<int32_t>(n);
  ownsText_ = true;
}

void ZUNOJTStringPropertyAtomData::ReadStringPropertyData(ZUNOJTReader* reader, jt::Arena* arena) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  if (ownsRecord_) delete record_;
  record_ = nullptr;
  ownsRecord_ = false;
  if (!arena) {
    record_ = reader->ReadMbString();
    ownsRecord_ = true;
  } else {
    // The reader's record, laid out in the arena: an unacceptable count
    // gives a count-0 record.
    record_ = arena->Make<MbString>();
    const int32_t n = reader->ReadInt32();
    if (reader->AcceptCount(n, 2)) {
      record_->count = n;
      record_->units = static_cast<uint16_t*>(arena->Allocate(static_cast<size_t>(n) * 2, alignof(uint16_t)));
      for (int32_t i = 0; i < n; ++i) record_->units[i] = reader->ReadUInt16();
    }
  }
  // The text ends at the first 0 unit.
  const int32_t count = record_->units ? record_->count : 0;
  int32_t n = 0;
  while (n < count && record_->units[n] != 0) ++n;
  auto* text = static_cast<char16_t*>(arena ? arena->Allocate(static_cast<size_t>(n) * 2, alignof(char16_t))
                                             : JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  for (int32_t i = 0; i < n; ++i) text[i] = static_cast<char16_t>(record_->units[i]);
  if (ownsText_) JTMemoryFree(const_cast<char16_t*>(text_));
  text_ = text;
  ownsText_ = arena == nullptr;
  length_ = n;
}

bool ZUNOJTStringPropertyAtomData::Equal(const ZUNOString& text) const {
  const std::u16string& units = text.units();
  return units.size() == static_cast<size_t>(length_) && units.compare(0, units.size(), text_, units.size()) == 0;
}

bool ZUNOJTStringPropertyAtomData::StartsWith(const ZUNOString& text) const {
  const std::u16string& units = text.units();
  return units.size() <= static_cast<size_t>(length_) && units.compare(0, units.size(), text_, units.size()) == 0;
}

void ZUNOJTStringPropertyAtomData::SetValue(const ZUNOString& value) {
  OwnText(value.units().data(), value.length());
}

void ZUNOJTStringPropertyAtomData::GetTrimmedName(ZUNOString& out) const {
  if (!record_) return;
  const ZUNOString value = GetValue();
  int end = value.lastIndexOf(ZUNOString(".asm"), 0);
  if (end == -1) end = value.lastIndexOf(ZUNOString(".part"), 0);
  out = end == -1 ? value : value.substring(0, end);
}
