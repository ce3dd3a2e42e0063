// PMI text: a display string assembled from numbered text items, each with
// its own font. Held through ZUNOJTTextHandle. A copy owns copies of the
// items, so each text releases only its own.
#pragma once
#include <map>
#include <memory>

#include "JTMemory.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTFontInfo.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOString.h"

struct ZUNOJTTextItem;

class ZUNOJT_EXPORT ZUNOJTText : public ZUNOReferenceCount {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTText();
  explicit ZUNOJTText(const ZUNOString& value);
  ZUNOJTText(const ZUNOJTText& other);
  ZUNOJTText& operator=(const ZUNOJTText&) = delete;
  ~ZUNOJTText() override;

  // Adds (text, font) under the index of indexText's bracket ("Text[3]"
  // gives 3; -1 without one). An index already present keeps its first item.
  void AddItemIndexVsString(const ZUNOString& indexText, const ZUNOString& text, ZUNOJTFontInfo font);
  // Appends the display form of every item, in ascending index order, to
  // the string value (which is not cleared first).
  void SetStringValue();

  void GetStringValue(ZUNOString& value) const { value = value_; }
  void GetFontInfo(ZUNOJTFontInfo& font) const { font = font_; }

private:
  ZUNOString value_;
  ZUNOJTFontInfo font_;
  std::map<int, std::unique_ptr<ZUNOJTTextItem>> items_;
};
