// String property atom (type 1): the character record as read and its text,
// which ends at the first 0 unit.
#pragma once
#include <memory>

#include "ZUNOJTBasePropertyAtomData.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJT_EXPORT ZUNOJTStringPropertyAtomData : public ZUNOJTBasePropertyAtomData {
public:
  ZUNOJTStringPropertyAtomData() : ZUNOJTBasePropertyAtomData(jt::kAtomString) {}
  // The copy owns a copy of the character record.
  ZUNOJTStringPropertyAtomData(const ZUNOJTStringPropertyAtomData& other);
  ZUNOJTStringPropertyAtomData& operator=(const ZUNOJTStringPropertyAtomData&) = delete;
  ~ZUNOJTStringPropertyAtomData() override;

  void ReadStringPropertyData(ZUNOJTReader* reader);

  // True when the text compares equal to the value.
  bool Equal(const ZUNOString& text) const { return text.compareTo(value_) == 0; }
  // The value without its ".asm" (last occurrence) or else ".part" suffix and
  // what follows it; the whole value when it holds neither. Without a
  // character record the out text is left untouched.
  void GetTrimmedName(ZUNOString& out) const;

  const ZUNOString& GetValue() const { return value_; }
  void SetValue(const ZUNOString& value) { value_ = value; }
  // Null until read.
  const MbString* GetCharacterRecord() const { return record_.get(); }

private:
  std::unique_ptr<MbString> record_;
  ZUNOString value_;
};
