// Group node (type 2): child identifiers as read and child pointers once the
// tree is linked (not owned).
#pragma once
#include "ZUNOJTBaseNodeData.h"

class ZUNOJTTransformData;

class ZUNOJT_EXPORT ZUNOJTGroupNodeData : public ZUNOJTBaseNodeData {
public:
  ZUNOJTGroupNodeData() : ZUNOJTGroupNodeData(jt::kNodeGroup) {}
  ZUNOJTGroupNodeData(const ZUNOJTGroupNodeData&) = default;
  ~ZUNOJTGroupNodeData() override = default;

  void ReadGroupNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  int GetChildCount() const override { return children_.GetSize(); }
  // Null for an index outside 0..count-1.
  ZUNOJTBaseNodeData* GetChildAt(int index) const override;
  const ZUNODynamicArray<int>& GetChildIDs() const { return childIds_; }
  void AddChildPointer(ZUNOJTBaseNodeData* child) { children_.Add(child); }
  void ReserveChildPointers(int n) { children_.Reserve(n); }

  // The first transform attribute itself (not a copy), or null.
  ZUNOJTTransformData* GetTransform() const;

  // Level-of-detail description of the first part below (through meta-data
  // nodes and instances); see the part's GetNumberOfLODs.
  bool GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                       ZUNODynamicArray<ZUNOString>& segLength, ZUNODynamicArray<ZUNOString>& chordal) const;

  // Checks every child (null entries are kept unchecked). A child that does
  // not resolve leaves both child lists unless missing components are kept;
  // a partition with an external root is replaced by that root. True when at
  // least one child resolved.
  bool BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) override;

  // Whether the subtree is made of sub-node parts rather than a true assembly.
  bool CheckForSubNodeProperty() const;

protected:
  explicit ZUNOJTGroupNodeData(int nodeType) : ZUNOJTBaseNodeData(nodeType) {}
  // Unnamed part children take the group's name; the meta-data segments of
  // the other children are paired with it.
  void PopulateNodeGuids() override;

private:
  // Without room at first, like the base node's arrays.
  ZUNODynamicArray<int> childIds_ = ZUNODynamicArray<int>(0);
  ZUNODynamicArray<ZUNOJTBaseNodeData*> children_ = ZUNODynamicArray<ZUNOJTBaseNodeData*>(0);
};
