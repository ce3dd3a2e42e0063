// String property atom (type 1): the character record as read and its text,
// which ends at the first 0 unit.
//
// An atom read into an arena keeps its record and text there (the arena's
// owner outlives the atom); otherwise, and for copies and texts set later,
// the atom owns them.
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
  // Sets the text to a copy of n units that the atom owns.
  void OwnText(const char16_t* units, size_t n);

  MbString* record_ = nullptr;
  const char16_t* text_ = u"";
  int32_t length_ = 0;
  bool ownsRecord_ = false;
  bool ownsText_ = false;
};
