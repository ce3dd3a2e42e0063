/*
 * Keeps the header texts as a flat list of key and value pairs searched from the front, beside
 * four level-of-detail lists that are replaced together.
 */
#include "ZUNODocumentInformation.h"

ZUNOResult ZUNODocumentInformation::SetValue(const ZUNOString& key, const ZUNOString& value) {
  for (auto& entry : values_) {
    // Overwriting in place keeps each key in the list at most once, so GetValue can stop at its
    // first match.
    if (entry.first == key) {
      entry.second = value;
      return 0;
    }
  }
  values_.emplace_back(key, value);
  return 0;
}

ZUNOResult ZUNODocumentInformation::GetValue(const ZUNOString& key, ZUNOString& value) const {
  for (const auto& entry : values_) {
    if (entry.first == key) {
      value = entry.second;
      return 0;
    }
  }
  return 1;
}

ZUNOResult ZUNODocumentInformation::SetLODIdentifiers(const ZUNODynamicArray<ZUNOString>& ids,
                                                      const ZUNODynamicArray<ZUNOString>& angular,
                                                      const ZUNODynamicArray<ZUNOString>& segLength,
                                                      const ZUNODynamicArray<ZUNOString>& chordal) {
  lodIds_ = ids;
  angular_ = angular;
  segLength_ = segLength;
  chordal_ = chordal;
  return 0;
}
