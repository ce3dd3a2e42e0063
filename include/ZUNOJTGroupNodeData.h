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

protected:
  explicit ZUNOJTGroupNodeData(int nodeType) : ZUNOJTBaseNodeData(nodeType) {}

private:
  ZUNODynamicArray<int> childIds_;
  ZUNODynamicArray<ZUNOJTBaseNodeData*> children_;
};
