/*
 * Collects text fragments under integer indices and joins them into one string.
 * AddItemIndexVsString has to supply the items before SetStringValue runs, which appends to value_
 * without clearing it, so each call adds the text once more.
 */
#include "ZUNOJTText.h"

#include "PMITextConversions.h"
#include "ZUNOJTTextItem.h"

ZUNOJTText::ZUNOJTText() = default;

ZUNOJTText::ZUNOJTText(const ZUNOString& value) : value_(value) {}

ZUNOJTText::ZUNOJTText(const ZUNOJTText& other)
    : ZUNOReferenceCount(), value_(other.value_), font_(other.font_) {
  // A unique_ptr cannot be copied, so each item is cloned and the two texts own separate items.
  for (const auto& item : other.items_) items_.emplace(item.first, std::make_unique<ZUNOJTTextItem>(*item.second));
}

ZUNOJTText::~ZUNOJTText() = default;

void ZUNOJTText::AddItemIndexVsString(const ZUNOString& indexText, const ZUNOString& text, ZUNOJTFontInfo font) {
  int index = -1;
  ParseBracketIndex(indexText, index);
  // The first text for an index wins; a later one is dropped.
  if (items_.count(index)) return;
  items_.emplace(index, std::make_unique<ZUNOJTTextItem>(ZUNOJTTextItem{text, font}));
}

void ZUNOJTText::SetStringValue() {
  for (const auto& entry : items_) {
    const ZUNOString& s = entry.second->text;
    // "<R...>" items carry a markup inner part whose "!" stand for ";".
    ZUNOString inner;
    bool markup = false;
    const int close = s.indexOf(ZUNOString(">"));
    if (s.startsWith(ZUNOString("<R")) && close > 0) {
      inner = s.substring(2, close);
      if (inner.indexOf(ZUNOString("!")) >= 0) {
        inner.replace(u'!', u';');
        markup = true;
      }
    }
    value_ += ConvertPMITextMarkup(inner);
    // The converted inner part stands for the whole item, so the raw text with its brackets is not
    // added.
    if (markup) continue;
    if (s == ZUNOString("/n")) value_ += ZUNOString(";");
    else value_ += ConvertPMITextMarkup(s);
  }
}
