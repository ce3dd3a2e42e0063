// Walks over loaded documents shared by the host program and the tests that
// compare against it.
#pragma once
#include <algorithm>
#include <vector>

#include "JTFormatConstants.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTPartitionNodeData.h"

namespace jthost {

// Shape LODs of every shape list of the document's model.
inline int CountShapeLODs(ZUNOJTDocument& doc) {
  int lods = 0;
  if (ZUNOJTDataDoc* model = doc.GetJTDoc())
    for (int g = 0; g < model->GetShapeCount(); ++g) lods += model->GetShape(g).GetSize();
  return lods;
}

// The documents of the external files below doc's scene graph, each once,
// nested assemblies included, in the order the host program visits them.
inline void CollectPartDocuments(ZUNOJTDocument& doc, std::vector<ZUNOJTDocument*>& out) {
  ZUNOJTLSGData* lsg = doc.GetLSGData();
  if (!lsg) return;
  std::vector<ZUNOJTDocument*> found;
  lsg->GetNodeMap().ForEach([&](const int&, ZUNOJTBaseNodeData* const& n) {
    if (!n || n == lsg->GetRoot() || n->GetNodeType() != jt::kNodePartition) return;
    ZUNOJTBaseNodeData* root = static_cast<ZUNOJTPartitionNodeData*>(n)->GetExternalRoot();
    ZUNOJTDocument* part = root ? root->GetJTDocument() : nullptr;
    if (part && part != &doc && std::find(out.begin(), out.end(), part) == out.end()) {
      out.push_back(part);
      found.push_back(part);
    }
  });
  for (ZUNOJTDocument* part : found) CollectPartDocuments(*part, out);
}

}  // namespace jthost
