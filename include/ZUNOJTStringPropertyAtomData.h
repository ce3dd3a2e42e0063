// String property atom (type 1): the character record as read and its text,
// which ends at the first 0 unit.
//
// An atom read into an arena keeps its record and its texts there, those set
// later too (the arena's owner outlives the atom), so it owns nothing
// outside it; otherwise, and for copies, the atom owns them.
#pragma once
#include <cstdint>

#include "ZUNOJTBasePropertyAtomData.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

namespace jt {
class Arena;
}

class ZUNOJT_EXPORT ZUNOJTStringPropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  ZUNOJTStringPropertyAtomData() : ZUNOJTBasePropertyAtomData(jt::kAtomString) {}
  // The copy owns a copy of the character record and of the text.
  ZUNOJTStringPropertyAtomData(const ZUNOJTStringPropertyAtomData& other);
  ZUNOJTStringPropertyAtomData& operator=(const ZUNOJTStringPropertyAtomData&) = delete;
  ~ZUNOJTStringPropertyAtomData() override;

  // With an arena, the record and the text are placed in it.
  void ReadStringPropertyData(ZUNOJTReader* reader, jt::Arena* arena = nullptr);

  // True when the text compares equal to the value.
  bool Equal(const ZUNOString& text) const;
  // True when the value begins with the text.
  bool StartsWith(const ZUNOString& text) const;
  // The value without its ".asm" (last occurrence) or else ".part" suffix and
  // what follows it; the whole value when it holds neither. Without a
  // character record the out text is left untouched.
  void GetTrimmedName(ZUNOString& out) const;

  ZUNOString GetValue() const { return ZUNOString(text_, static_cast<size_t>(length_)); }
  void SetValue(const ZUNOString& value);
  // Null until read.
  const MbString* GetCharacterRecord() const { return record_; }

private:
  // Room for a new text of n units (in the arena, else owned), which
  // replaces the text; the caller fills it.
  char16_t* NewText(size_t n);

  jt::Arena* arena_ = nullptr;  // where the record and text are, when not owned
  MbString* record_ = nullptr;
  const char16_t* text_ = u"";
  int32_t length_ = 0;
  bool ownsRecord_ = false;
  bool ownsText_ = false;
};
