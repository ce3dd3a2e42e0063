// Instance node (type 3): one child identifier and, once linked, the child
// (not owned).
#pragma once
#include <cstdint>

#include "ZUNOJTBaseNodeData.h"
#include "ZUNOUnit.h"

class ZUNOJT_EXPORT ZUNOJTInstanceNodeData : public ZUNOJTBaseNodeData {
public:
  ZUNOJTInstanceNodeData() : ZUNOJTBaseNodeData(jt::kNodeInstance) {}
  ZUNOJTInstanceNodeData(const ZUNOJTInstanceNodeData&) = default;
  ~ZUNOJTInstanceNodeData() override = default;

  void ReadInstanceNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  int32_t GetChildID() const { return childId_; }
  ZUNOJTBaseNodeData* GetChild() const { return child_; }
  void SetChild(ZUNOJTBaseNodeData* child) { child_ = child; }

  // The parent's unit, scaled by the parent's transform; false without a parent.
  bool GetParentUnit(ZUNOUnit& out) const;
  // The unit of the child part, meta-data node or partition; false otherwise.
  bool GetDefinitionUnit(ZUNOUnit& out) const;
  bool GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                       ZUNODynamicArray<ZUNOString>& segLength, ZUNODynamicArray<ZUNOString>& chordal) const;

  // Checks the child (an unnamed part child takes the instance's name) and
  // settles the assembly flag from it; a partition child with an external
  // root is replaced by that root. False without a child or when the child
  // does not resolve.
  bool BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) override;

protected:
  // The child's meta-data segments, paired with the instance's name.
  void PopulateNodeGuids() override;

private:
  int32_t childId_ = -1;
  ZUNOJTBaseNodeData* child_ = nullptr;
};
