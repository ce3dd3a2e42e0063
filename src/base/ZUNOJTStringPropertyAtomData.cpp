/*
 * Reads a string property from a JT stream and keeps it in two forms: the record as read, and a
 * UTF-16 text cut at the first zero unit. Comparisons use the text with its explicit length, since
 * no terminator is stored. Each form has its own ownership flag, because either may live on the
 * heap or in an arena.
 */
#include "ZUNOJTStringPropertyAtomData.h"

#include <cstring>

#include "JTArena.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

// Not the arena: the copy owns its record and text.
ZUNOJTStringPropertyAtomData::ZUNOJTStringPropertyAtomData(const ZUNOJTStringPropertyAtomData& other)
    : ZUNOJTBasePropertyAtomData(other), record_(CopyMbString(other.record_)), ownsRecord_(record_ != nullptr) {
  // An empty source skips the allocation, so text_ and length_ keep their initial values.
  if (other.length_ > 0) {
    const size_t n = static_cast<size_t>(other.length_);
    std::memcpy(NewText(n), other.text_, 2 * n);
  }
}

ZUNOJTStringPropertyAtomData::~ZUNOJTStringPropertyAtomData() {
  if (ownsRecord_) delete record_;
  if (ownsText_) JTMemoryFree(const_cast<char16_t*>(text_));
}

char16_t* ZUNOJTStringPropertyAtomData::NewText(size_t n) {
  auto* text = static_cast<char16_t*>(arena_ ? arena_->Allocate(n * 2, alignof(char16_t))
                                             : JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  // ownsText_ still describes the old buffer here, even if arena_ has just changed, so heap text
  // is released when a re-read moves to an arena. It must be updated only after this check.
  if (ownsText_) JTMemoryFree(const_cast<char16_t*>(text_));
  text_ = text;
  length_ = static_cast<int32_t>(n);
  ownsText_ = arena_ == nullptr;
  return text;
}

void ZUNOJTStringPropertyAtomData::ReadStringPropertyData(ZUNOJTReader* reader, jt::Arena* arena) {
  if (!reader) return;
  ReadBasePropetryData(reader);
  jt::ReadClassVersion(reader);
  if (ownsRecord_) delete record_;
  record_ = nullptr;
  ownsRecord_ = false;
  // Must be set before NewText, which picks its allocator from it.
  arena_ = arena;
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
  // Units A, B, 0, C with count 4 give n = 2, so length_ becomes 2 while the record keeps all
  // four.
  int32_t n = 0;
  while (n < count && record_->units[n] != 0) ++n;
  char16_t* text = NewText(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) text[i] = static_cast<char16_t>(record_->units[i]);
}

bool ZUNOJTStringPropertyAtomData::Equal(const ZUNOString& text) const {
  const std::u16string& units = text.units();
  // Sizes are compared first, so compare never reads past the end of text_.
  return units.size() == static_cast<size_t>(length_) && units.compare(0, units.size(), text_, units.size()) == 0;
}

bool ZUNOJTStringPropertyAtomData::StartsWith(const ZUNOString& text) const {
  const std::u16string& units = text.units();
  // An empty argument matches every value.
  return units.size() <= static_cast<size_t>(length_) && units.compare(0, units.size(), text_, units.size()) == 0;
}

void ZUNOJTStringPropertyAtomData::SetValue(const ZUNOString& value) {
  // Replaces only the text; record_ keeps what was read.
  char16_t* text = NewText(value.length());
  if (value.length()) std::memcpy(text, value.units().data(), 2 * value.length());
}

void ZUNOJTStringPropertyAtomData::GetTrimmedName(ZUNOString& out) const {
  // Without a record, out is left untouched, even if SetValue has supplied text.
  if (!record_) return;
  const ZUNOString value = GetValue();
  int end = value.lastIndexOf(ZUNOString(".asm"), 0);
  // Tried only when ".asm" is not found, so ".asm" decides the cut if both are.
  if (end == -1) end = value.lastIndexOf(ZUNOString(".part"), 0);
  out = end == -1 ? value : value.substring(0, end);
}
