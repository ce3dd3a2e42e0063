/*
 * Reads a range LOD node and gathers, for each of its children, the segment GUIDs of the shapes at
 * that level, with their attributes in a map keyed by GUID. BuildVerifiedStructure starts the
 * gathering once per node and then applies the selected level. The collected_ flag sends later
 * calls to SelectShapeGUIDs instead of walking the children again.
 */
#include "ZUNOJTRangeLODNodeData.h"

#include "ZUNOJTLateLoadedPropertyAtomData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTShapeAttributes.h"
#include "ZUNOOption.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTRangeLODNodeData::ReadRangLODNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadLODNodeData(reader, objectType);
  jt::ReadClassVersion(reader);
  int32_t n = reader->ReadInt32();  // range limits
  if (n != 0 && !reader->AcceptCount(n, 4)) return;
  // The limits and the centre are not kept; they are read to move the reader past them.
  for (int32_t i = 0; i < n; ++i) reader->ReadSingle();
  for (int i = 0; i < 3; ++i) reader->ReadSingle();  // centre
}

namespace {
// The segment GUID of a node's first late-loaded atom; false without one.
bool FirstSegmentGUID(const ZUNOJTBaseNodeData* node, _GUID& out) {
  if (node->GetNumberOfLateLoadedPropertyAtom() < 1) return false;
  const ZUNOJTLateLoadedPropertyAtomData* atom = node->GetLateLoadedPropertyAtom(0);
  if (!atom) return false;
  out = atom->GetSegmentGUID();
  return true;
}
}  // namespace

void ZUNOJTRangeLODNodeData::GetAllShapeGUIDsAndAttributes(ShapeGUIDLists& lists, ShapeAttributesMap& map) {
  if (collected_) {
    SelectShapeGUIDs(lists, map);
    return;
  }
  const int n = GetChildCount();
  rangeLODCount_ = n;
  if (n == 0) return;
  if (ZUNOJTOptions::_pLODIdentifier) {
    int value = ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier);
    // A level beyond the child count falls back to 1: with 3 children an option of 5 gives 1, and
    // 2 stays 2.
    currentSelectedLOD_ = value > n ? 1 : value;
  }
  const ZUNOJTBaseNodeData* grandparent = GetParent() ? GetParent()->GetParent() : nullptr;
  for (int i = 0; i < n; ++i) {
    const ZUNOJTBaseNodeData* child = GetChildAt(i);
    if (!child) return;
    // A tri-strip child is itself the shape, so its level is a list of one GUID. Other children
    // are treated as groups whose own children are the shapes.
    if (child->GetNodeType() == jt::kNodeTriStripSet) {
      _GUID guid;
      if (!FirstSegmentGUID(child, guid)) return;
      lists.push_back({guid});
      auto attributes = std::make_shared<ZUNOJTShapeAttributes>();
      if (child->GetShapeAttributes(attributes)) {
        attributes->SetGuid(guid);
        map.Insert(guid, attributes);
      }
      continue;
    }
    std::vector<_GUID> list;
    for (int j = 0, m = child->GetChildCount(); j < m; ++j) {
      const ZUNOJTBaseNodeData* shape = child->GetChildAt(j);
      _GUID guid;
      // A shape without a segment GUID is left out of its level, whereas a tri-strip child without
      // one ends the whole walk.
      if (!shape || !FirstSegmentGUID(shape, guid)) continue;
      list.push_back(guid);
      auto attributes = std::make_shared<ZUNOJTShapeAttributes>();
      bool found = shape->GetShapeAttributes(attributes);
      // A shape with no attributes of its own takes those found on this node's grandparent, if
      // that is an instance node.
      if (!found && grandparent && grandparent->GetNodeType() == jt::kNodeInstance)
        found = grandparent->GetShapeAttributes(attributes);
      // The GUID is already listed, so a shape without attributes is still part of its level and
      // only lacks a map entry.
      if (found) {
        attributes->SetGuid(guid);
        map.Insert(guid, attributes);
      }
    }
    // The list is added even when empty, so that positions in lists keep matching child indices.
    lists.push_back(std::move(list));
  }
  // Reached only after the last child; the early returns above leave the flag unset.
  collected_ = true;
}

bool ZUNOJTRangeLODNodeData::BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) {
  (void)file;
  (void)map;
  // A repeated call answers from the flags, which are set before the gathering starts.
  if (IsVisited()) return IsResolved();
  SetVisited(true);
  SetResolved(true);
  GetAllShapeGUIDsAndAttributes(shapeGuids_, shapeAttributes_);
  SetSelectedLOD(currentSelectedLOD_);
  return true;
}
