#include "JTShapeLoading.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "JTCheck.h"
#include "JTFormatConstants.h"
#include "JTMemory.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTConstants.h"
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

// The face and edge output of a decoded mesh is made where it was decoded
// (on a worker, off the calling thread, which only hands the arrays over).
void PrepareOutput(const ZUNOJTShapeLODHandle& lod) {
  if (lod.IsValid()) lod->PrepareOutput();
}

// A read-ahead segment decoded on a worker: its shape LOD, and what the
// decode reported, for the calling thread to fire when the load reaches it.
struct DecodeJob {
  _GUID guid;
  ZUNOJTReaderMemory* memory = nullptr;  // still owned by the loaded-segment map
  ZUNOJTShapeLODHandle lod;
  ZUNODeferredReports reports;
  std::exception_ptr thrown;
  // Later mentions of the segment, and the copies of its LOD for them made
  // on the worker (fewer when memory ran short); read once the job is taken.
  int mentions = 0;
  std::vector<ZUNOJTShapeLODHandle> copies;
  size_t copiesTaken = 0;
  bool taken = false;
  bool done = false;  // under the pool's mutex
};

// Decodes jobs on worker threads, the largest segments first so that the
// last ones to finish are short, while the calling thread takes the results
// in list order. Jobs not started when the pool ends are never decoded.
class DecodePool {
public:
  DecodePool(std::vector<DecodeJob>& jobs, int threads, const jt::ShapeLoadSteps& steps)
      : jobs_(jobs), steps_(steps), order_(jobs.size()) {
    for (size_t i = 0; i < jobs.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [&jobs](size_t a, size_t b) { return jobs[a].memory->GetSize() > jobs[b].memory->GetSize(); });
    const int n = std::min<int>(threads, static_cast<int>(jobs.size()));
    try {
      for (int i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer workers than asked; with none the caller decodes what is left.
    }
  }
  // Segments decoded but never taken go back to the map as they were read.
  ~DecodePool() {
    next_.store(jobs_.size());
    for (std::thread& t : workers_) t.join();
    for (DecodeJob& job : jobs_)
      if (job.done && job.memory) {
        job.memory->Seek(0);
        job.memory->ClearOverrun();
      }
  }
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  // Job i decoded (here, when no worker could be started).
  DecodeJob& Take(size_t i) {
    DecodeJob& job = jobs_[i];
    if (workers_.empty()) {
      Run(job);
      job.done = true;
      return job;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!job.done) {
      waiting_ = true;
      changed_.wait(lock, [&] { return job.done; });
      waiting_ = false;
    }
    return job;
  }

private:
  void Work() {
    for (;;) {
      const size_t k = next_.fetch_add(1);
      if (k >= jobs_.size()) return;
      const size_t i = order_[k];
      Run(jobs_[i]);
      bool wake = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_[i].done = true;
        wake = waiting_;
      }
      // Only the calling thread waits, for one job at a time.
      if (wake) changed_.notify_one();
    }
  }
  void Run(DecodeJob& job) {
    ZUNODeferredReportsScope scope(job.reports);
    try {
      int type = 0, length = 0;
      _GUID segment;
      ZUNOJTTools::ReadSegHeader(job.memory, type, length, segment);
      job.lod = steps_.readShape(job.guid, job.memory);
      PrepareOutput(job.lod);
      MakeCopies(job);
    } catch (const std::bad_alloc&) {
      job.lod = ZUNOJTShapeLODHandle();
      ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    } catch (...) {
      job.thrown = std::current_exception();
    }
  }

  // The LODs later mentions get (see ShapeLODForAnotherShape); a copy that
  // cannot be made is left to the calling thread. Merged strips are made
  // for them too; the host arrays of mesh groups are not (made for every
  // copy ahead they would about double the memory the load holds), so
  // those gather when served.
  static void MakeCopies(DecodeJob& job) {
    if (!job.lod.IsValid() || job.mentions == 0 || !job.lod->IsChangedByOutput()) return;
    try {
      job.copies.reserve(static_cast<size_t>(job.mentions));
      for (int k = 0; k < job.mentions; ++k) {
        ZUNOJTShapeLODHandle copy(job.lod->CopyForAnotherShape());
        if (!copy->HasMeshFaces()) copy->PrepareOutput();
        job.copies.push_back(copy);
      }
    } catch (const std::bad_alloc&) {
    }
  }

  std::vector<DecodeJob>& jobs_;
  const jt::ShapeLoadSteps& steps_;
  std::vector<size_t> order_;  // job numbers, largest segment first
  std::vector<std::thread> workers_;
  std::atomic<size_t> next_{0};  // into order_
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;  // the calling thread waits on changed_ (under mutex_)
};

// The first mention, in list order, of every listed segment that was read
// ahead: the jobs the workers decode.
std::vector<DecodeJob> ReadAheadJobs(const std::vector<std::vector<_GUID>>& lists, jt::LoadedSegmentMap& loaded) {
  std::vector<DecodeJob> jobs;
  ZUNOJTGUIDMap<int> seen;  // the job of each segment, -1 for none
  for (const std::vector<_GUID>& list : lists)
    for (const _GUID& guid : list) {
      if (const int* job = seen.Lookup(guid)) {
        if (*job >= 0) ++jobs[static_cast<size_t>(*job)].mentions;
        continue;
      }
      const auto* held = loaded.Lookup(guid);
      const bool readAhead = held && held->first;
      seen.Insert(guid, readAhead ? static_cast<int>(jobs.size()) : -1);
      if (!readAhead) continue;
      DecodeJob job;
      job.guid = guid;
      job.memory = held->first;
      jobs.push_back(std::move(job));
    }
  return jobs;
}

}  // namespace

uint64_t jt::OpenFileSize(FILE* file) {
  struct stat st;
  return file && fstat(fileno(file), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

ZUNOJTReaderMemory* jt::ReadSegmentIntoMemory(const ZUNOJTTocSegment* toc, int index, FILE* file, int major,
                                              int minor, uint64_t fileSize) {
  if (!toc || index < 0 || index >= toc->GetEntryCount() || !file) return nullptr;
  const TOCEntry& entry = toc->GetEntries()[index];
  const uint64_t size = fileSize == kUnknownFileSize ? OpenFileSize(file) : fileSize;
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
  const std::vector<std::vector<_GUID>>& lists = model.GetShapeGUIDLists();
  const int n = static_cast<int>(lists.size());
  const ZUNOString stageText(texts.stage), entityText(texts.entity);
  ZUNOConversionStageEvent stage(stageText, n, 0.5, true);
  if (n > 0) KELMEventBus::Fire(stage);
  steps.preRead();

  // Each segment is read and decoded once: a part placed many times names
  // the same segments in every one of its lists. A later list gets the same
  // result (an empty handle: no shape LOD, its error event already fired).
  ZUNOJTGUIDMap<ZUNOJTShapeLODHandle> decoded;

  // Read-ahead segments are decoded on workers; the loop below takes each
  // result, and fires what its decode reported, where a sequential load
  // would decode it. Numbered dumps of the readers stay sequential.
  const int threads = jt::GetSwitches().dumpJTData > 0 ? 1 : jt::DecodeThreadCount();
  std::vector<DecodeJob> jobs;
  ZUNOJTGUIDMap<size_t> jobOf;
  if (threads > 1) {
    jobs = ReadAheadJobs(lists, loaded);
    for (size_t j = 0; j < jobs.size(); ++j) jobOf.Insert(jobs[j].guid, j);
  }
  std::unique_ptr<DecodePool> pool;
  if (jobs.size() > 1) pool = std::make_unique<DecodePool>(jobs, threads, steps);

  for (int i = 0; i < n; ++i) {
    ZUNODynamicArray<ZUNOJTShapeLODHandle> lods;
    bool readFailed = false;
    for (_GUID guid : lists[static_cast<size_t>(i)]) {
      if (const ZUNOJTShapeLODHandle* done = decoded.Lookup(guid)) {
        if (done->IsValid()) {
          const size_t* job = pool ? jobOf.Lookup(guid) : nullptr;
          DecodeJob* ready = job && jobs[*job].taken ? &jobs[*job] : nullptr;
          ZUNOJTShapeLODHandle again = ready && ready->copiesTaken < ready->copies.size()
                                           ? ready->copies[ready->copiesTaken++]
                                           : ShapeLODForAnotherShape(*done);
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
      ZUNOJTShapeLODHandle lod;
      const size_t* job = pool ? jobOf.Lookup(guid) : nullptr;
      if (job && jobs[*job].memory == memory.get()) {
        DecodeJob& ready = pool->Take(*job);
        ready.taken = true;
        ready.memory = nullptr;
        ready.reports.Replay();
        if (ready.thrown) std::rethrow_exception(ready.thrown);
        lod = ready.lod;
        ready.lod = ZUNOJTShapeLODHandle();
      } else {
        int type = 0, length = 0;
        _GUID segment;
        ZUNOJTTools::ReadSegHeader(memory.get(), type, length, segment);
        lod = steps.readShape(guid, memory.get());
        PrepareOutput(lod);
      }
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
    ZUNOStartTranslateEntityEvent::Fire(stageText, entityText, i);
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
