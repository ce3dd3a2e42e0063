// On-demand shape loading: the shape LOD segments read from the file into
// memory readers (all at once in file order before the first load, or one at
// a time later), their shape LOD elements decoded, and one shape group per
// part handed to the model.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>

#include "ZUNOJTGUIDKey.h"
#include "ZUNOJTHandles.h"
#include "ZUNOResult.h"

class ZUNOJTDataDoc;
class ZUNOJTReader;
class ZUNOJTReaderMemory;
class ZUNOJTShapeLOD;
class ZUNOJTTocSegment;

namespace jt {

// Segment readers read ahead, by GUID, with their table index (readers owned).
using LoadedSegmentMap = ZUNOJTGUIDMap<std::pair<ZUNOJTReaderMemory*, int>>;
// Makes the shape LOD objects of the loaders (tests put stand-ins in).
using ShapeLODMaker = ZUNOJTShapeLOD* (*)(const _GUID& objectType, bool bytesMode);

// A reader over the bytes of the table's entry index read from file (its
// length bounded by the file), or null: index outside the table, a segment
// past the end of the file or larger than a memory reader holds, nothing
// read. A short read gives a reader over the bytes that were read.
// fileSize is the file's size when the caller knows it (one query for many
// segments), else kUnknownFileSize and the file is asked.
constexpr uint64_t kUnknownFileSize = UINT64_MAX;
ZUNOJTReaderMemory* ReadSegmentIntoMemory(const ZUNOJTTocSegment* toc, int index, FILE* file, int major, int minor,
                                          uint64_t fileSize = kUnknownFileSize);
// Size of the open file, 0 when it cannot be queried.
uint64_t OpenFileSize(FILE* file);

// Reads the segment of every (index, GUID) pair, in index order (file order:
// the table is sorted), through one buffered stream; GUIDs already holding a
// reader are skipped.
void PreReadSegments(FILE* file, const std::map<int, _GUID>& indexToGuid, LoadedSegmentMap& loaded,
                     const std::function<ZUNOJTReaderMemory*(int&, FILE*)>& read);

// The shape LOD element at the reader's position (a tri-strip or polygon set
// LOD) decoded into a new object with the segment's GUID; empty for another
// element type, and empty after firing the error event when it cannot be
// decoded.
ZUNOJTShapeLODHandle ReadShapeLODElement(const _GUID& guid, ZUNOJTReader* reader, bool bytesMode,
                                         ShapeLODMaker make);

// Narrows the model's shape-GUID lists to one level of detail (the option
// LODIdentifier; out of range selects the first) or, with none yet, collects
// them and the shape attributes from the scene graph. The result of that
// step (see ZUNOJTReaderFile::ProcessVisualization).
ZUNOResult SelectShapeGUIDs(ZUNOJTDataDoc& model);

struct ShapeLoadSteps {
  std::function<void()> preRead;                                           // fills the loaded-segment map
  std::function<ZUNOJTReaderMemory*(int index)> readSegment;               // a reader over one segment, or null
  std::function<ZUNOJTShapeLODHandle(_GUID& guid, ZUNOJTReader*)> readShape;  // after the segment header
};

// Loads one shape group per list of the model, as ZUNOJTReaderFile::
// ProcessVisualization (lumvex false) and ProcessLumvex describe; selected is
// the result of SelectShapeGUIDs. tocEntries bounds the table indexes.
ZUNOResult LoadShapeGroups(ZUNOJTDataDoc& model, bool lumvex, ZUNOResult selected, int tocEntries,
                           LoadedSegmentMap& loaded, const ShapeLoadSteps& steps);

}  // namespace jt
