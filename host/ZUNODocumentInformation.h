// Host file-header record of a document: texts under keys, in the order they
// were first set, and the file's level-of-detail identifiers with their
// angular, segment-length and chordal descriptions.
#pragma once
#include <utility>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNODocumentInformation {
public:
  // Keys of the header texts.
  static constexpr const char* FILE_NAME = "FILE_NAME";
  static constexpr const char* VERSION = "VERSION";
  static constexpr const char* UNITS = "UNITS";
  static constexpr const char* DOCUMENT_TYPE = "DOCUMENT_TYPE";
  static constexpr const char* LOD_COUNT = "LOD_COUNT";
  static constexpr const char* CURRENT_LOD_ID = "CURRENT_LOD_ID";

  // A key set again keeps its place and takes the new text. Always 0.
  ZUNOResult SetValue(const ZUNOString& key, const ZUNOString& value);
  // 0 and out set, or 1 and out untouched when the key was never set.
  ZUNOResult GetValue(const ZUNOString& key, ZUNOString& value) const;
  const std::vector<std::pair<ZUNOString, ZUNOString>>& GetValues() const { return values_; }

  // Replaces the identifiers and the three description lists. Always 0.
  ZUNOResult SetLODIdentifiers(const ZUNODynamicArray<ZUNOString>& ids, const ZUNODynamicArray<ZUNOString>& angular,
                               const ZUNODynamicArray<ZUNOString>& segLength,
                               const ZUNODynamicArray<ZUNOString>& chordal);
  const ZUNODynamicArray<ZUNOString>& GetLODIdentifiers() const { return lodIds_; }
  const ZUNODynamicArray<ZUNOString>& GetLODAngular() const { return angular_; }
  const ZUNODynamicArray<ZUNOString>& GetLODSegLength() const { return segLength_; }
  const ZUNODynamicArray<ZUNOString>& GetLODChordal() const { return chordal_; }

private:
  std::vector<std::pair<ZUNOString, ZUNOString>> values_;
  ZUNODynamicArray<ZUNOString> lodIds_;
  ZUNODynamicArray<ZUNOString> angular_;
  ZUNODynamicArray<ZUNOString> segLength_;
  ZUNODynamicArray<ZUNOString> chordal_;
};
