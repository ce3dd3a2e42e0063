/*
 * Answers which coedges use an edge, from the array coedgeEdge_ that gives one edge per coedge.
 * ProcessEdgeCoedgeMapForRegion must run before GetPartnerCoedgeIndex, which reads its map;
 * GetFirstEdgePositionFromIndex scans the array itself.
 */
#include "ZUNOJTTopologyData.h"

// The counts are copied in by the reader.
ZUNOJTTopologyData::ZUNOJTTopologyData()
    : regionCount_(0), shellCount_(0), faceCount_(0), loopCount_(0), coedgeCount_(0), edgeCount_(0),
      vertexCount_(0) {}

ZUNOJTTopologyData::~ZUNOJTTopologyData() = default;

int ZUNOJTTopologyData::GetFirstEdgePositionFromIndex(int edge) const {
  for (int i = 0; i < coedgeEdge_.GetSize(); ++i)
    if (coedgeEdge_[i] == edge) return i;
  return -1;
}

void ZUNOJTTopologyData::ProcessEdgeCoedgeMapForRegion() {
  // Entries from an earlier run stay, since a second pass would add the coedges twice.
  if (edgeCoedgeEntries_ > 0) return;
  for (int i = 0; i < coedgeEdge_.GetSize(); ++i) {
    const int edge = coedgeEdge_[i];
    if (ZUNODynamicArray<int>* list = edgeCoedges_.Lookup(edge)) {
      list->Add(i);
    } else {
      ZUNODynamicArray<int> fresh;
      fresh.Add(i);
      edgeCoedges_.Insert(edge, fresh);
      ++edgeCoedgeEntries_;
    }
  }
}

int ZUNOJTTopologyData::GetPartnerCoedgeIndex(int coedge, int edge) const {
  const ZUNODynamicArray<int>* list = edgeCoedges_.Lookup(edge);
  // An edge with a lone coedge has no partner, hence -1.
  if (!list || list->GetSize() <= 1) return -1;
  for (int c : *list)
    if (c != coedge) return c;
  return -1;
}
