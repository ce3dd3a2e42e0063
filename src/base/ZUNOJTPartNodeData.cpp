/*
 * Reads a part node and later gathers its level-of-detail texts, segment GUIDs and shape GUIDs.
 * BuildVerifiedStructure drives the gathering once per node: it collects from late-loaded atoms,
 * splits the texts, and walks child groups for range LOD nodes. The collected GUIDs are handed to
 * the reader file, and the getters expose the split values.
 */
#include "ZUNOJTPartNodeData.h"

#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNONumFormatter.h"

void ZUNOJTPartNodeData::ReadPartNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadMetaNodeData(reader, objectType);
  if (reader->GetMajorVersion() >= 10) reader->ReadChar();  // version
  else reader->ReadInt16();                                  // version, JT 8 included
  reader->ReadInt32();                                       // reserved
}

void ZUNOJTPartNodeData::GetAngularProperties(ZUNODynamicArray<ZUNOString>& out) const {
  // The caller may pass the member itself, in which case there is nothing to copy.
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
  // Without split angular values the count falls back to the number of labels.
  count = angularValues_.IsEmpty() ? lodLabels_.GetSize() : angularValues_.GetSize();
  GetAngularProperties(angular);
  GetSegLengthProperties(segLength);
  GetChordalProperties(chordal);
  selected = GetSelectedLOD();
}

void ZUNOJTPartNodeData::GetLatestUnit(ZUNOString& out) const {
  ZUNOString text;
  const ZUNOString unknown("unknown");
  // Climbs from this node towards the root and stops at the first usable unit. If none is found,
  // out receives whatever the last GetUnits call left, which may be empty or "unknown".
  for (const ZUNOJTBaseNodeData* n = this; n; n = n->GetParent()) {
    n->GetUnits(text);
    if (!text.isEmpty() && !text.equalsIgnoreCase(unknown)) break;
  }
  out = text;
}

namespace {
void SplitAtBlanks(const ZUNOString& text, ZUNODynamicArray<ZUNOString>& out) {
  ZUNOStringTokenizer tokens(text, ZUNOString(" "));
  for (int i = 0, n = tokens.CountTokens(); i < n; ++i) {
    ZUNOString token;
    // Tokens are appended and out is not cleared, so splitting the same text twice would double
    // the values.
    if (tokens.GetToken(i, token) == 0 && !token.isEmpty()) out.Add(token);
  }
}
}  // namespace

void ZUNOJTPartNodeData::ProcessLODInfoDetails() {
  SplitAtBlanks(angular_, angularValues_);
  SplitAtBlanks(chordal_, chordalValues_);
  SplitAtBlanks(segLength_, segLengthValues_);
  lodTextsSplit_ = true;
}

void ZUNOJTPartNodeData::PopulateNodeGuids() {
  for (int i = 0, n = GetNumberOfLateLoadedPropertyAtom(); i < n; ++i) {
    ZUNOJTLateLoadedPropertyAtomData* atom = GetLateLoadedPropertyAtom(i);
    if (!atom) continue;
    // Metadata segments are registered together with the node name; the GUIDs of all other
    // segments go to componentGuids_.
    if (IsMetaDataSegment(atom->GetSegmentType()))
      AddMetaDataGUIDAndName(atom->GetSegmentGUID(), GetStoredTrimmedName());
    else
      componentGuids_.Add(atom->GetSegmentGUID());
  }
}

void ZUNOJTPartNodeData::CollectRangeLOD(ZUNOJTBaseNodeData* node) {
  // The cast relies on the callers having checked for kNodeRangeLOD.
  auto* range = static_cast<ZUNOJTRangeLODNodeData*>(node);
  range->GetAllShapeGUIDsAndAttributes(shapeGuids_, shapeAttributes_);
  int selected = 0, count = 0;
  range->GetCurrentSelectedLOD(selected);
  range->GetLODCount(count);
  // With several range LOD nodes under one part, the last one visited decides the selected level
  // and the count.
  SetSelectedLOD(selected);
  SetLODCount(count);
}

// Descends through nested groups to any depth; children that are neither range LODs nor groups are
// ignored.
void ZUNOJTPartNodeData::ProcessGroupNodeForGUID(ZUNOJTGroupNodeData* group) {
  for (int i = 0, n = group->GetChildCount(); i < n; ++i) {
    ZUNOJTBaseNodeData* child = group->GetChildAt(i);
    if (!child) continue;
    if (child->GetNodeType() == jt::kNodeRangeLOD)
      CollectRangeLOD(child);
    else if (child->GetNodeType() == jt::kNodeGroup)
      ProcessGroupNodeForGUID(static_cast<ZUNOJTGroupNodeData*>(child));
  }
}

bool ZUNOJTPartNodeData::BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) {
  (void)map;
  // A part reached again returns its earlier result, which keeps the appending steps below from
  // running twice.
  if (IsVisited()) return IsResolved();
  SetVisited(true);
  SetResolved(true);

  ZUNOJTBaseNodeData* up = GetParent();
  while (up && up->GetNodeType() != jt::kNodePartition) up = up->GetParent();
  // The loop above stops only at a partition or at null, which is what makes this cast valid.
  if (up && up->GetAssemblyFlag() == 1 && static_cast<ZUNOJTPartitionNodeData*>(up)->CheckForSubNodeProperty())
    storageName_ = file.GetPath();

  // Must come before AddToPnameGUIDMap, because it fills the componentGuids_ passed there.
  PopulateNodeGuids();
  ProcessLODInfoDetails();
  ZUNOJTReaderFile* reader = GetJTReader();
  if (reader && GetNameAtom()) {
    ZUNOString name = GetNameAtom()->GetValue();
    reader->AddToPnameGUIDMap(name, componentGuids_);
  }
  for (int i = 0, n = GetChildCount(); i < n; ++i) {
    ZUNOJTBaseNodeData* child = GetChildAt(i);
    if (!child) continue;
    if (child->GetNodeType() == jt::kNodeRangeLOD)
      CollectRangeLOD(child);
    else if (child->GetNodeType() == jt::kNodeGroup)
      ProcessGroupNodeForGUID(static_cast<ZUNOJTGroupNodeData*>(child));
  }
  // Comes after the child loop, so that the GUIDs of every range LOD found are included.
  if (reader) reader->AddShapeGUIDs(shapeGuids_);
  return true;
}
