#include "ZUNOJTPartNodeData.h"

#include "ZUNOJTReader.h"

void ZUNOJTPartNodeData::ReadPartNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadMetaNodeData(reader, objectType);
  if (reader->GetMajorVersion() >= 10) reader->ReadChar();  // version
  else reader->ReadInt16();                                  // version, JT 8 included
  reader->ReadInt32();                                       // reserved
}

void ZUNOJTPartNodeData::GetAngularProperties(ZUNODynamicArray<ZUNOString>& out) const {
  if (&out != &angularValues_) out = angularValues_;
}

void ZUNOJTPartNodeData::GetSegLengthProperties(ZUNODynamicArray<ZUNOString>& out) const {
  if (&out != &segLengthValues_) out = segLengthValues_;
}

void ZUNOJTPartNodeData::GetChordalProperties(ZUNODynamicArray<ZUNOString>& out) const {
  if (&out != &chordalValues_) out = chordalValues_;
}

void ZUNOJTPartNodeData::GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                                        ZUNODynamicArray<ZUNOString>& segLength,
                                        ZUNODynamicArray<ZUNOString>& chordal) const {
  count = angularValues_.IsEmpty() ? lodLabels_.GetSize() : angularValues_.GetSize();
  GetAngularProperties(angular);
  GetSegLengthProperties(segLength);
  GetChordalProperties(chordal);
  selected = GetSelectedLOD();
}

void ZUNOJTPartNodeData::GetLatestUnit(ZUNOString& out) const {
  ZUNOString text;
  const ZUNOString unknown("unknown");
  for (const ZUNOJTBaseNodeData* n = this; n; n = n->GetParent()) {
    n->GetUnits(text);
    if (!text.isEmpty() && !text.equalsIgnoreCase(unknown)) break;
  }
  out = text;
}
