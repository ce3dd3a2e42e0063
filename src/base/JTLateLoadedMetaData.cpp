/*
 * Loads late-loaded property meta data on demand and registers the GUID and name pairs of a
 * product structure. The reader part checks that a segment header fits at the offset, reads header
 * and properties into a new object, and turns a thrown problem or an overrun into an error event
 * and null. The walk part follows instances in a loop and recurses into the children of other
 * nodes, sharing one path vector to stop cycles.
 */
#include "JTLateLoadedMetaData.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "JTCheck.h"
#include "JTFormatConstants.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTools.h"
#include "ZUNOOption.h"

namespace {

void CollectPartMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model,
                         std::vector<const ZUNOJTBaseNodeData*>& path) {
  // One call can push a whole run of instances, so the entry size is kept and restored at the end.
  // Siblings then see only their ancestors, and a child shared by two branches is walked in both.
  const size_t mark = path.size();
  // Linked trees are acyclic, but instance children and hand-built graphs
  // are not checked: a node already on the path ends it.
  while (node && std::find(path.begin(), path.end(), node) == path.end()) {
    path.push_back(node);
    model.AddMetaDataGUIDsVsName(*node);
    const int type = node->GetNodeType();
    if (type == jt::kNodePart) break;
    if (type != jt::kNodeInstance) {
      for (int i = 0, n = node->GetChildCount(); i < n; ++i) CollectPartMetaData(node->GetChildAt(i), model, path);
      break;
    }
    node = static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild();
  }
  path.resize(mark);
}

}  // namespace

bool jt::UserDefinedAttributesOn() {
  const ZUNOOption* option = ZUNOJTOptions::_pTranslateUserDefinedAttributes;
  return option && ZUNOOptionUtils::GetIntValue(option) != 0;
}

ZUNOJTMetaData* jt::ReadLateLoadedMetaDataAt(ZUNOJTReader* reader, uint64_t offset, const ZUNOString* name) {
  const uint64_t length = reader->GetLength();
  // The first test keeps the unsigned subtraction from wrapping. With length 100 and offset 80, 20
  // bytes remain, fewer than the 24 of a header, so the answer is null.
  if (offset > length || length - offset < kSegmentHeaderSize) return nullptr;
  std::unique_ptr<ZUNOJTMetaData> meta;
  try {
    reader->Seek(offset);
    // Clears an overrun left by earlier reads, so the test after the try block speaks for this
    // segment only.
    reader->ClearOverrun();
    int type = 0, segmentLength = 0;
    _GUID guid;
    ZUNOJTTools::ReadSegHeader(reader, type, segmentLength, guid);
    meta.reset(new ZUNOJTMetaData());
    if (name) meta->SetName(*name);
    ZUNOJTTools::ReadLateLoadedPropMetaData(reader, meta.get());
  } catch (const Zk_Exception& e) {
    ZUNOErrorEvent::Fire(e.what());
    return nullptr;
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return nullptr;
  }
  // Reads that ran past the file failed like a thrown decoding problem.
  if (reader->HasOverrun()) {
    reader->ClearOverrun();
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return nullptr;
  }
  // Ownership passes to the caller; on the failure paths the unique_ptr deletes the object.
  return meta.release();
}

void jt::CollectPartMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model) {
  std::vector<const ZUNOJTBaseNodeData*> path;
  ::CollectPartMetaData(node, model, path);
}
