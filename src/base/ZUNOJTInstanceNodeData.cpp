#include "ZUNOJTInstanceNodeData.h"

#include <cmath>

#include "ZUNOJTGroupNodeData.h"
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

bool ZUNOJTInstanceNodeData::GetParentUnit(ZUNOUnit& out) const {
  const ZUNOJTBaseNodeData* parent = GetParent();
  if (!parent) return false;
  ZUNOString text;
  parent->GetUnits(text);
  out = ZUNOUnitValue::GetUnitFromString(text);
  if (double* m = parent->ZUNOJTBaseNodeData::GetTransform()) {
    double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    out = ZUNOUnitValue::GetUnitFromString(ZUNOUnitValue::GetChildUnitFromParentUnitAndScaleFactor(out, scale));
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
