#include "JTShapeLoading.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "JTCheck.h"
#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"
#include "ZUNOOption.h"

namespace {

struct ShapeLoad {
  const char* stage;
  const char* entity;
};
const ShapeLoad kVisualizationLoad = {"Visualization Load", "JT Visualization Load"};
const ShapeLoad kLumvexLoad = {"Lumvex Load", "JT Lumvex Load"};
constexpr size_t kPreReadBuffer = size_t{1} << 20;

// The LOD a further shape gets of a segment already decoded: the same one
// when serving it changes nothing, else a copy of its own (the face and edge
// output of one shape would otherwise take the mesh or the index list from
// the next). Empty, with the read-problem event, when the copy cannot be made.
ZUNOJTShapeLODHandle ShapeLODForAnotherShape(const ZUNOJTShapeLODHandle& lod) {
  if (!lod->IsChangedByOutput()) return lod;
  try {
    return ZUNOJTShapeLODHandle(lod->CopyForAnotherShape());
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return ZUNOJTShapeLODHandle();
  }
}

}  // namespace

ZUNOJTReaderMemory* jt::ReadSegmentIntoMemory(const ZUNOJTTocSegment* toc, int index, FILE* file, int major,
                                              int minor) {
  if (!toc || index < 0 || index >= toc->GetEntryCount() || !file) return nullptr;
  const TOCEntry& entry = toc->GetEntries()[index];
  struct stat st;
  const uint64_t size = fstat(fileno(file), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  ZUNOJTReaderMemory* memory = nullptr;
  // The segment is bounded by the file; the memory reader holds at most INT32_MAX bytes.
  if (entry.segmentOffset < size && entry.segmentOffset <= static_cast<uint64_t>(LLONG_MAX)) {
    const uint64_t length = std::min<uint64_t>(entry.segmentLength, size - entry.segmentOffset);
    const off_t offset = static_cast<off_t>(entry.segmentOffset);
    // Segments read in offset order usually follow each other: no seek then.
    if (length > 0 && length <= static_cast<uint64_t>(INT32_MAX) &&
        (ftello(file) == offset || fseeko(file, offset, SEEK_SET) == 0)) {
      unsigned char* buffer = static_cast<unsigned char*>(JTMemoryAlloc(length));
      const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), file);
      // A short read gives a reader over the bytes that were read.
      if (got > 0)
        memory = new ZUNOJTReaderMemory(buffer, static_cast<int>(got), major, minor);
      else
        JTMemoryFree(buffer);
    }
  }
  return memory;
}

void jt::PreReadSegments(FILE* file, const std::map<int, _GUID>& indexToGuid, LoadedSegmentMap& loaded,
                         const std::function<ZUNOJTReaderMemory*(int&, FILE*)>& read) {
  // Segments follow each other in the file: a large stream buffer turns the
  // many small reads into a few.
  std::setvbuf(file, nullptr, _IOFBF, kPreReadBuffer);
  // Ascending index is ascending file offset: the table is sorted.
  for (const auto& [index, guid] : indexToGuid) {
    auto* held = loaded.Lookup(guid);
    if (held && held->first) continue;
    int at = index;
    ZUNOJTReaderMemory* memory = read(at, file);
    if (held)
      *held = {memory, index};
    else
      loaded.Insert(guid, {memory, index});
  }
}

ZUNOJTShapeLODHandle jt::ReadShapeLODElement(const _GUID& guid, ZUNOJTReader* reader, bool bytesMode,
                                             ShapeLODMaker make) {
  ZUNOJTShapeLODHandle result;
  if (!reader) return result;
  const _GUID allOnes = ZUNOJTSegment::AllOnesGuid();
  ZUNOJTElementHeader header(0xFF, &allOnes, 0);
  header.Read(reader);
  const _GUID type = header.GetObjectTypeGuid();
  if (type != kTriStripSetLODGuid && type != kPolygonSetLODGuid) return result;
  // A shape that cannot be decoded is dropped; the others still load.
  const char* failure = nullptr;
  std::string message;
  try {
    ZUNOJTShapeLOD* lod = make ? make(type, bytesMode) : new ZUNOJTShapeLOD(type, bytesMode);
    result = ZUNOJTShapeLODHandle(lod);
    lod->SetSegmentGUID(guid);
    lod->Read(reader);
    if (reader->HasOverrun()) failure = ZUNOJTReadProblemText();
  } catch (const Zk_Exception& e) {
    message = e.what();
    failure = message.c_str();
  } catch (const std::bad_alloc&) {
    failure = ZUNOJTReadProblemText();
  }
  if (failure) {
    ZUNOErrorEvent::Fire(failure);
    result = ZUNOJTShapeLODHandle();
  }
  return result;
}

ZUNOResult jt::SelectShapeGUIDs(ZUNOJTDataDoc& model) {
  ZUNOResult result = jt::kFailure;
  std::vector<std::vector<_GUID>>& lists = model.GetShapeGUIDLists();
  if (lists.empty() && model.GetFlagLSGFromFile()) {
    ZUNOJTLSGData* lsg = model.GetLSGData();
    ZUNOJTBaseNodeData* root = lsg ? lsg->GetRoot() : nullptr;
    if (!root) return jt::kFailure;
    result = root->GetAllShapeGUIDsAndAttributes(lists, model.GetShapeAttributeMap());
  } else {
    const std::vector<std::vector<_GUID>> copy = lists;
    const int count = static_cast<int>(copy.size());
    int chosen = ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier);
    if (chosen > count || chosen < 1) chosen = 1;
    if (count == 0) return jt::kFailure;
    lists.assign(1, copy[static_cast<size_t>(chosen - 1)]);
    const std::vector<_GUID>& kept = lists.front();
    ZUNOJTDataDoc::ShapeAttributeMap narrowed;
    model.GetShapeAttributeMap().ForEach([&](const _GUID& guid, const std::shared_ptr<ZUNOJTShapeAttributes>& a) {
      if (std::find(kept.begin(), kept.end(), guid) != kept.end()) narrowed.Insert(guid, a);
    });
    model.GetShapeAttributeMap() = narrowed;
    // This path reports failure; the loader then needs a first list that yields a shape LOD.
  }
  return result;
}

ZUNOResult jt::LoadShapeGroups(ZUNOJTDataDoc& model, bool lumvex, ZUNOResult selected, int tocEntries,
                               LoadedSegmentMap& loaded, const ShapeLoadSteps& steps) {
  const ShapeLoad& texts = lumvex ? kLumvexLoad : kVisualizationLoad;
  ZUNOResult result = selected;
  const std::vector<std::vector<_GUID>> lists = model.GetShapeGUIDLists();
  const int n = static_cast<int>(lists.size());
  ZUNOConversionStageEvent stage(ZUNOString(texts.stage), n, 0.5, true);
  if (n > 0) KELMEventBus::Fire(stage);
  steps.preRead();

  // Each segment is read and decoded once: a part placed many times names
  // the same segments in every one of its lists. A later list gets the same
  // result (an empty handle: no shape LOD, its error event already fired).
  ZUNOJTGUIDMap<ZUNOJTShapeLODHandle> decoded;
  for (int i = 0; i < n; ++i) {
    ZUNODynamicArray<ZUNOJTShapeLODHandle> lods;
    bool readFailed = false;
    for (_GUID guid : lists[static_cast<size_t>(i)]) {
      if (const ZUNOJTShapeLODHandle* done = decoded.Lookup(guid)) {
        if (done->IsValid()) {
          ZUNOJTShapeLODHandle again = ShapeLODForAnotherShape(*done);
          if (again.IsValid()) lods.Add(again);
        }
        continue;
      }
      std::pair<ZUNOJTReaderMemory*, int> entry(nullptr, -1);
      if (auto* held = loaded.Lookup(guid)) {
        entry = *held;
        held->first = nullptr;  // consumed: the reader is deleted below
      }
      std::unique_ptr<ZUNOJTReaderMemory> memory(entry.first);
      if (!memory) {
        if (entry.second < 0 || entry.second >= tocEntries) {
          readFailed = true;
          break;
        }
        memory.reset(steps.readSegment(entry.second));
        if (!memory) {
          readFailed = true;
          break;
        }
      }
      int type = 0, length = 0;
      _GUID segment;
      ZUNOJTTools::ReadSegHeader(memory.get(), type, length, segment);
      ZUNOJTShapeLODHandle lod = steps.readShape(guid, memory.get());
      decoded.Insert(guid, lod);
      if (lod.IsValid()) lods.Add(lod);
      memory.reset();
      if (auto* held = loaded.Lookup(guid))
        *held = {nullptr, entry.second};
      else
        loaded.Insert(guid, {nullptr, entry.second});
    }
    if (!lods.IsEmpty()) {
      // A failed read later in the list stays a failure: what was read is kept.
      if (!readFailed) result = jt::kOk;
      model.AddShape(lods);
    }
    if (readFailed) result = jt::kFailure;
    if (result == jt::kFailure) break;
    ZUNOStartTranslateEntityEvent::Fire(ZUNOString(texts.stage), ZUNOString(texts.entity), i);
    result = jt::kOk;
  }
  if (result == jt::kOk) {
    if (lumvex)
      model.SetLumvexIsProcessed(true);
    else
      model.SetVisualizationIsProcessed(true);
  }
  if (n > 0) {
    stage.SetFinished();
    KELMEventBus::Fire(stage);
  }
  return result;
}
