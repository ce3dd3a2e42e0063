#include "ZUNOJTGroupNodeData.h"

#include "ZUNOJTBaseAttributeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTPartNodeData.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTransformData.h"
#include "ZUNOJTVersionFields.h"

void ZUNOJTGroupNodeData::ReadGroupNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadBaseNodeData(reader, objectType);
  jt::ReadClassVersion(reader);
  int32_t n = reader->ReadInt32();
  if (n == 0 || !reader->AcceptCount(n, 4)) return;
  childIds_.Reserve(childIds_.GetSize() + n);
  for (int32_t i = 0; i < n; ++i) childIds_.Add(reader->ReadInt32());
}

ZUNOJTBaseNodeData* ZUNOJTGroupNodeData::GetChildAt(int index) const {
  ZUNOJTBaseNodeData* child = nullptr;
  children_.Get(index, child);
  return child;
}

ZUNOJTTransformData* ZUNOJTGroupNodeData::GetTransform() const {
  for (ZUNOJTBaseAttributeData* a : GetAttributePointers())
    if (a && a->GetAttributeType() == jt::kAttrTransform) return static_cast<ZUNOJTTransformData*>(a);
  return nullptr;
}

bool ZUNOJTGroupNodeData::GetNumberOfLODs(int& count, int& selected, ZUNODynamicArray<ZUNOString>& angular,
                                         ZUNODynamicArray<ZUNOString>& segLength,
                                         ZUNODynamicArray<ZUNOString>& chordal) const {
  bool answer = false;
  for (ZUNOJTBaseNodeData* child : children_) {
    if (!child) continue;
    switch (child->GetNodeType()) {
      case jt::kNodeMeta:
        answer = static_cast<ZUNOJTGroupNodeData*>(child)->GetNumberOfLODs(count, selected, angular, segLength, chordal);
        break;
      case jt::kNodeInstance:
        answer = static_cast<ZUNOJTInstanceNodeData*>(child)->GetNumberOfLODs(count, selected, angular, segLength,
                                                                             chordal);
        break;
      case jt::kNodeRangeLOD:
        static_cast<ZUNOJTRangeLODNodeData*>(child)->GetCurrentSelectedLOD(selected);
        answer = true;
        break;
      case jt::kNodePart:
        static_cast<ZUNOJTPartNodeData*>(child)->GetNumberOfLODs(count, selected, angular, segLength, chordal);
        return true;
      default:
        break;
    }
  }
  return answer;
}
