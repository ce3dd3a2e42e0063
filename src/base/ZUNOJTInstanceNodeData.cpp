/*
 * Reads an instance node, which places one child by its ID, and answers unit and level-of-detail
 * questions by passing them to that child according to its node type. BuildVerifiedStructure walks
 * down through the child, works out the assembly flag and puts the external root in the place of a
 * partition. The queries therefore see a different child_ after that walk than before it.
 */
#include "ZUNOJTInstanceNodeData.h"

#include <cmath>

#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"
#include "ZUNOUnitValue.h"

void ZUNOJTInstanceNodeData::ReadInstanceNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadBaseNodeData(reader, objectType);
  jt::ReadClassVersion(reader);
  childId_ = reader->ReadInt32();
}

// The parent's unit text gives the unit, which is then adjusted by the scale of the parent's own
// transform. True means only that there is a parent; the unit itself may still be unknown.
bool ZUNOJTInstanceNodeData::GetParentUnit(ZUNOUnit& out) const {
  const ZUNOJTBaseNodeData* parent = GetParent();
  if (!parent) return false;
  ZUNOString text;
  parent->GetUnits(text);
  out = ZUNOUnitValue::GetUnitFromString(text);
  if (double* m = parent->ZUNOJTBaseNodeData::GetTransform()) {
    // The length of the matrix's first three values is the scale: 3, 4, 0 gives 5.
    double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    out = ZUNOUnitValue::GetUnitFromString(ZUNOUnitValue::GetChildUnitFromParentUnitAndScaleFactor(out, scale));
    // The matrix belongs to the caller of GetTransform and has to be freed here.
    JTMemoryFree(m);
  }
  return true;
}

bool ZUNOJTInstanceNodeData::GetDefinitionUnit(ZUNOUnit& out) const {
  if (!child_) return false;
  switch (child_->GetNodeType()) {
    case jt::kNodePart:
    case jt::kNodeMeta: {
      ZUNOString text;
      child_->GetUnits(text);
      out = ZUNOUnitValue::GetUnitFromString(text);
      return true;
    }
    case jt::kNodePartition:
      return static_cast<ZUNOJTPartitionNodeData*>(child_)->GetUnit(out);
    default:
      return false;
  }
}

bool ZUNOJTInstanceNodeData::GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                                            ZUNODynamicArray<ZUNOString>& segLength,
                                            ZUNODynamicArray<ZUNOString>& chordal) const {
  if (!child_) return false;
  switch (child_->GetNodeType()) {
    case jt::kNodePart:
      static_cast<ZUNOJTPartNodeData*>(child_)->GetNumberOfLODs(count, selected, angular, segLength, chordal);
      return true;
    case jt::kNodeMeta:
      return static_cast<ZUNOJTGroupNodeData*>(child_)->GetNumberOfLODs(count, selected, angular, segLength, chordal);
    default:
      return false;
  }
}

// Marked visited before going down, so a second arrival returns the current result instead of
// walking again. A missing child leaves that result as it was.
bool ZUNOJTInstanceNodeData::BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) {
  if (IsVisited()) return IsResolved();
  SetVisited(true);
  if (!child_) return IsResolved();
  // An unnamed part takes over the instance's name; in the other cases the child's metadata
  // segments are recorded on this instance.
  if (child_->GetNodeType() == jt::kNodePart && child_->GetStoredTrimmedName().isEmpty())
    child_->SetStoredTrimmedName(GetStoredTrimmedName());
  else
    PopulateNodeGuids();

  if (child_->GetNodeType() != jt::kNodePartition) {
    SetResolved(child_->BuildVerifiedStructure(file, map));
    if (!IsResolved()) return false;
    if (child_->GetNodeType() == jt::kNodePart) {
      SetAssemblyFlag(0);
    } else if (child_->GetChildCount() >= 2) {
      // Two or more children make an assembly; a single child decides by its type or its own flag,
      // and an empty child leaves the flag alone.
      SetAssemblyFlag(1);
    } else if (child_->GetChildCount() == 1) {
      if (ZUNOJTBaseNodeData* grandchild = child_->GetChildAt(0)) {
        int type = grandchild->GetNodeType();
        bool structural = type == jt::kNodeGroup || type == jt::kNodeInstance || type == jt::kNodePart;
        SetAssemblyFlag(structural ? 1 : grandchild->GetAssemblyFlag());
      }
    }
    return IsResolved();
  }

  auto* partition = static_cast<ZUNOJTPartitionNodeData*>(child_);
  SetResolved(partition->BuildVerifiedStructure(file, map));
  if (!IsResolved()) return false;
  if (ZUNOJTBaseNodeData* root = partition->GetExternalRoot()) {
    child_ = root;  // the child identifier still names the partition
    SetAssemblyFlag(root->GetAssemblyFlag());
    // A root that already has a parent keeps it, so the first instance to reach a shared root
    // stays its parent.
    if (!root->GetParent()) root->SetParent(this);
  }
  return IsResolved();
}

void ZUNOJTInstanceNodeData::PopulateNodeGuids() {
  if (!child_) return;
  for (int i = 0, n = child_->GetNumberOfLateLoadedPropertyAtom(); i < n; ++i) {
    ZUNOJTLateLoadedPropertyAtomData* atom = child_->GetLateLoadedPropertyAtom(i);
    if (atom && IsMetaDataSegment(atom->GetSegmentType()))
      AddMetaDataGUIDAndName(atom->GetSegmentGUID(), GetStoredTrimmedName());
  }
}
