// Late-loaded property meta data: the segments that hold user properties,
// read on demand, and the product-structure walk that names them.
#pragma once
#include <cstdint>

class ZUNOJTBaseNodeData;
class ZUNOJTDataDoc;
class ZUNOJTMetaData;
class ZUNOJTReader;
class ZUNOString;

namespace jt {

// The option TranslateUserDefinedAttributes is registered and not 0.
bool UserDefinedAttributesOn();

// Reads the late-loaded property meta data of the segment at offset into a
// new object (named name, when given); null when the segment lies outside
// the reader's data or its reading failed (error event fired).
ZUNOJTMetaData* ReadLateLoadedMetaDataAt(ZUNOJTReader* reader, uint64_t offset, const ZUNOString* name);

// Adds to the model the (GUID, name) pairs of the node and, through instances
// and below every other node but a part, of what lies under it. A node met
// again on its own path ends that path.
void CollectPartMetaData(ZUNOJTBaseNodeData* node, ZUNOJTDataDoc& model);

}  // namespace jt
