/*
 * Decodes the vertex-based shape LODs of JT files, from version 8 on, and serves them to a host as
 * points, normals, strips and edge polylines. Read follows the layout of the file's version and
 * fills a mesh with float arrays, a primitive list with its vertex data, or byte buffers when
 * bytesMode_ is set. PrepareOutput may then do the costly part of serving early, trading the mesh
 * for ready groups and edge chains. Serving consumes what it hands out: taking the edges drops the
 * mesh, so the faces have to be fetched first.
 */
#include "ZUNOJTShapeLOD.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "DeeringNormalCodec.h"
#include "JTCheck.h"
#include "JTFormatConstants.h"
#include "JTEdgeChains.h"
#include "JTStlText.h"
#include "PLORzlibIntf.h"
#include "UniformQuantizer.h"
#include "ZUNOJTCodecFailure.h"
#include "ZUNOException.h"
#include "ZUNOFilePath.h"
#include "ZUNOTemporaryFile.h"
#include "Zk_Def.h"
#include "Zk_ErrMgr.h"
#include "Zk_Func.h"

#include "ZUNOJTCDP.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTElementHeader.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTools.h"

// The mesh's face output made ahead, and its group-boundary edges chained:
// per group its first chain, per chain its first vertex (one more entry
// each, closing the last). A copy shares the groups and the chains, which
// are never changed once made.
struct ZUNOJTShapeLOD::PreparedOutput {
  ZUNOJTDualVFMesh::PreparedGroups faces;
  struct Chains {
    // Both offset lists begin with 0, so entries i and i + 1 bound item i. A first group with
    // chains of 3 and 2 vertices and an empty second group give groupChains {0, 2, 2} and
    // chainStart {0, 3, 5}.
    std::vector<uint32_t> groupChains{0}, chainStart{0}, vertices;
  };
  std::shared_ptr<const Chains> edges;
};

// The strip definitions of a merged lossy face made ahead, with the lists
// and the point count they were made from.
struct ZUNOJTShapeLOD::PreparedStrips {
  ZUNODefaultVisualizationTessellationArrayHandle tessellation;
  const int* indices = nullptr;
  int indexCount = 0;
  const int* primitives = nullptr;
  int primitiveCount = 0;
  int points = 0;
  // Compares addresses and lengths, not values. That is cheap, but it means the lists must not be
  // written in place between making the strips and serving them.
  bool Matches(const ZUNOJTShapeLOD& lod, int count) const {
    return points == count && indices == lod.VertexIndexList().GetData() &&
           indexCount == lod.VertexIndexList().GetSize() && primitives == lod.primitiveList_.GetData() &&
           primitiveCount == lod.primitiveList_.GetSize();
  }
};

// The base gets type 0 and the all-ones GUID; what kind of shape this is follows from objectType_,
// which the three Is...Set tests compare.
ZUNOJTShapeLOD::ZUNOJTShapeLOD(const _GUID& objectType, bool bytesMode)
    : ZUNOJTSegment(0, AllOnesGuid()),
      objectType_(objectType),
      bytesMode_(bytesMode) {}

// Copies the plain values and array members but none of the owned resources: the byte buffers, the
// mesh, the prepared output and the merged strips are left out, as is the reader.
// CopyForAnotherShape adds what a full copy needs. A field added to the class has to be added here
// by hand.
ZUNOJTShapeLOD::ZUNOJTShapeLOD(const ZUNOJTShapeLOD& o)
    : ZUNOJTSegment(o),
      objectType_(o.objectType_),
      version_(o.version_),
      normalBinding_(o.normalBinding_),
      textureBinding_(o.textureBinding_),
      colorBinding_(o.colorBinding_),
      primitiveList_(o.primitiveList_),
      rawVertexData_(o.rawVertexData_),
      vertexCoords_(o.vertexCoords_),
      vertexNormals_(o.vertexNormals_),
      vertexColors_(o.vertexColors_),
      vertexIndexList_(o.vertexIndexList_),
      bytesMode_(o.bytesMode_),
      rawBytes_(o.rawBytes_),
      textureCoords_(o.textureCoords_) {
  for (int i = 0; i < 4; ++i) {
    lodQuant_[i] = o.lodQuant_[i];
    repQuant_[i] = o.repQuant_[i];
  }
}

// The setters free the buffer they hold before storing the new one, so passing null is how both
// buffers are released.
ZUNOJTShapeLOD::~ZUNOJTShapeLOD() {
  SetVertexBytes(nullptr, 0);
  SetNormalBytes(nullptr, 0);
}

namespace {
struct FieldTypeTables {
  ZUNOHashMap<signed char, ZUNOJTShapeLOD::Data> kinds{47};
  ZUNOHashMap<signed char, signed char> components{12};

  // Codes 1..46 in ascending order; a key already present keeps its value,
  // so the square-matrix codes 37 and 44 stay 1 while 38/39 and 45/46 get 9
  // and 16.
  FieldTypeTables() {
    for (int code = 1; code <= 46; ++code) {
      ZUNOJTShapeLOD::Data kind;
      // Blocks of four codes share a kind: code 6 gives (6 - 1) / 4 + 1 = 2, and code 22 gives (22
      // - 17) / 4 + 5 = 6.
      if (code <= 16)
        kind = static_cast<ZUNOJTShapeLOD::Data>((code - 1) / 4 + 1);
      else if (code <= 32)
        kind = static_cast<ZUNOJTShapeLOD::Data>((code - 17) / 4 + 5);
      else if (code <= 39)
        kind = ZUNOJTShapeLOD::kData9;
      else
        kind = ZUNOJTShapeLOD::kData10;
      kinds.Insert(static_cast<signed char>(code), kind);
      components.Insert(static_cast<signed char>(code), 1);
      // Runs ahead of the outer loop: at code 37 it offers 4, 9 and 16 for the codes 37, 38 and
      // 39, so the last two are in place before the outer loop comes to them with 1.
      if (code == 37 || code == 44)
        for (int k = 0; k < 3; ++k)
          components.Insert(static_cast<signed char>(code + k), static_cast<signed char>((k + 2) * (k + 2)));
    }
  }
};

const FieldTypeTables& Tables() {
  // Built on the first call; the language guarantees a single initialisation even when several
  // threads arrive together. After that the tables are read only.
  static const FieldTypeTables tables;
  return tables;
}
}  // namespace

const ZUNOHashMap<signed char, ZUNOJTShapeLOD::Data>& ZUNOJTShapeLOD::GetFieldTypeMap() const { return Tables().kinds; }
const ZUNOHashMap<signed char, signed char>& ZUNOJTShapeLOD::GetFieldTypeComponentMap() const {
  return Tables().components;
}

bool ZUNOJTShapeLOD::IsTriStripSet() const { return objectType_ == jt::kTriStripSetLODGuid; }
bool ZUNOJTShapeLOD::IsPolygonSet() const { return objectType_ == jt::kPolygonSetLODGuid; }
bool ZUNOJTShapeLOD::IsPolylineSet() const { return objectType_ == jt::kPolylineSetLODGuid; }

// A bit outside 0 to 63 answers 0, since shifting a 64-bit value that far is undefined. The shift
// is done unsigned because a binding with bit 63 set is negative. Binding 10, binary 1010, gives 1
// for bit 3 and 0 for bit 2.
int ZUNOJTShapeLOD::GetBinding(const int64_t& binding, int bit) {
  if (bit < 0 || bit > 63) return 0;
  return static_cast<int>((static_cast<uint64_t>(binding) >> bit) & 1u);
}

// Takes ownership of the buffer, which must come from JTMemoryAlloc because it is released with
// JTMemoryFree. Handing in the buffer already held would free it and then keep the stale pointer.
void ZUNOJTShapeLOD::SetVertexBytes(unsigned char* bytes, int64_t size) {
  JTMemoryFree(vertexBytes_);
  vertexBytes_ = bytes;
  vertexBytesSize_ = bytes ? size : 0;
}

void ZUNOJTShapeLOD::SetNormalBytes(unsigned char* bytes, int64_t size) {
  JTMemoryFree(normalBytes_);
  normalBytes_ = bytes;
  normalBytesSize_ = bytes ? size : 0;
}

void ZUNOJTShapeLOD::ReleaseMesh() {
  mesh_.reset();
  prepared_.reset();
}

// Does one of three things: gathers host arrays for groups that are already prepared, turns a mesh
// into prepared groups and edge chains, or, with neither, tries the merged strips. Running out of
// memory answers false, and the LOD can still be served without the early work.
bool ZUNOJTShapeLOD::PrepareOutput() {
  if (prepared_) {
    const ZUNOJTDualVFMesh::VertexArrays arrays{VertexCoordinates(), VertexNormals(), VertexColors(),
                                                TextureCoordinates()};
    try {
      return ZUNOJTDualVFMesh::PrepareHostArrays(prepared_->faces, arrays);
    } catch (const std::bad_alloc&) {
      return false;  // the groups without them gather when served
    }
  }
  if (!mesh_) return PrepareMergedStrips();
  try {
    // Everything is built in a local object and moved into prepared_ at the end, so an exception
    // halfway leaves the mesh whole and prepared_ empty.
    std::unique_ptr<PreparedOutput> out(new PreparedOutput);
    const ZUNOJTDualVFMesh::VertexArrays arrays{VertexCoordinates(), VertexNormals(), VertexColors(),
                                                TextureCoordinates()};
    mesh_->PrepareGroups(arrays, out->faces);
    ZUNODynamicArray<ZUNODynamicArray<uint64_t>> groups;
    mesh_->GetEdges(groups);
    auto edges = std::make_shared<PreparedOutput::Chains>();
    edges->groupChains.reserve(static_cast<size_t>(groups.GetSize()) + 1);
    std::vector<std::vector<uint32_t>> chains;
    for (const ZUNODynamicArray<uint64_t>& group : groups) {
      chains.clear();
      if (!group.IsEmpty()) jt::ChainEdges(group, chains);
      for (const std::vector<uint32_t>& chain : chains) {
        edges->vertices.insert(edges->vertices.end(), chain.begin(), chain.end());
        edges->chainStart.push_back(static_cast<uint32_t>(edges->vertices.size()));
      }
      // Pushed for a group without chains as well, so that position g keeps meaning group g when
      // GetPreparedEdges walks the list.
      edges->groupChains.push_back(static_cast<uint32_t>(edges->chainStart.size() - 1));
    }
    // The lists may be kept for long and are shared by copies, so the spare capacity left from
    // growing is given back.
    edges->vertices.shrink_to_fit();
    edges->chainStart.shrink_to_fit();
    out->edges = std::move(edges);
    prepared_ = std::move(out);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Only now may the mesh go: the face count, facet colour and facet number queries fall back to
  // prepared_ once mesh_ is empty.
  mesh_.reset();
  return true;
}

// Makes early the strips that GetFaceTriStrips would otherwise have
// MergeTriStripsForLossyCompression build. The conditions below mirror the ones that lead there:
// merging switched on, float form, quantised data, coordinates present. A change to one side has
// to be made on the other.
bool ZUNOJTShapeLOD::PrepareMergedStrips() {
  // The one face MergeTriStripsForLossyCompression serves.
  if (mergedStrips_ || primitiveList_.IsEmpty() || !jt::GetSwitches().mergeTriStrips || bytesMode_ ||
      repQuant_[0] == 0 || VertexCoordinates().IsEmpty())
    return false;
  try {
    std::unique_ptr<PreparedStrips> ready(new PreparedStrips);
    ready->points = VertexCoordinates().GetSize() / 3;
    ready->tessellation =
        ZUNODefaultVisualizationTessellationArrayHandle(new ZUNODefaultVisualizationTessellationArray(1));
    // Strips hold indices and no coordinates, so they can be made before the host's scale is
    // known.
    AddMergedStrips(*ready->tessellation, ready->points);
    // Read only until the face takes it: the copies for other shapes share it.
    vertexIndexList_.Share();
    // The addresses are noted after Share, because Matches will compare them with the list as it
    // stands from then on.
    ready->indices = VertexIndexList().GetData();
    ready->indexCount = VertexIndexList().GetSize();
    ready->primitives = primitiveList_.GetData();
    ready->primitiveCount = primitiveList_.GetSize();
    mergedStrips_ = std::move(ready);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Adds up the corner indices of the prepared groups in 64 bits, as the sum may pass what an int
// holds; 0 when nothing is prepared.
int64_t ZUNOJTShapeLOD::PreparedIndexCount() const {
  int64_t n = 0;
  if (prepared_ && prepared_->faces.corners)
    for (const auto& group : prepared_->faces.corners->groups) n += static_cast<int64_t>(group.indices.size());
  return n;
}

// What was made ahead over a shared array stays valid for the LOD's own
// copy of it (the same contents), as it does for an array never shared.
ZUNODynamicArray<int>& ZUNOJTShapeLOD::GetVertexIndexList() {
  return vertexIndexList_.Own(mergedStrips_ ? &mergedStrips_->indices : nullptr);
}
ZUNODynamicArray<float>& ZUNOJTShapeLOD::GetVertexCoordinates() {
  return vertexCoords_.Own(prepared_ ? &prepared_->faces.coordinates.data : nullptr);
}
ZUNODynamicArray<float>& ZUNOJTShapeLOD::GetVertexNormals() {
  return vertexNormals_.Own(prepared_ ? &prepared_->faces.normals.data : nullptr);
}
ZUNODynamicArray<float>& ZUNOJTShapeLOD::GetTextureCoordinates() {
  return textureCoords_.Own(prepared_ ? &prepared_->faces.textureCoordinates.data : nullptr);
}
ZUNODynamicArray<float>& ZUNOJTShapeLOD::GetRawVertexData() { return rawVertexData_.Own(); }
ZUNODynamicArray<float>& ZUNOJTShapeLOD::GetVertexColors() { return vertexColors_.Own(); }

// Texture coordinates, the primitive list and the mesh are not released here. Code that runs
// afterwards must expect vertices without coordinates, as the edge methods do.
void ZUNOJTShapeLOD::ReleaseVertexArrays() {
  vertexCoords_.Release();
  vertexNormals_.Release();
  rawVertexData_.Release();
  vertexColors_.Release();
  vertexIndexList_.Release();
}

// The address of the shared corner data serves as an identity: an LOD and its copy from
// CopyForAnotherShape give the same key, as both point at the same groups. Null means nothing is
// prepared.
const void* ZUNOJTShapeLOD::PreparedFacesKey() const { return prepared_ ? prepared_->faces.corners.get() : nullptr; }

// Asks whether the LOD holds anything that serving could release or alter. The byte buffers and
// the texture coordinates do not count.
bool ZUNOJTShapeLOD::IsChangedByOutput() const {
  return mesh_ || prepared_ || !primitiveList_.IsEmpty() || !RawVertexData().IsEmpty() ||
         !VertexCoordinates().IsEmpty() || !VertexNormals().IsEmpty() || !VertexColors().IsEmpty() ||
         !VertexIndexList().IsEmpty();
}

namespace {
// Null stays null, so an absent buffer is copied as absent. The copy comes from JTMemoryAlloc
// because the setters that receive it free with JTMemoryFree.
unsigned char* CopyBytes(const unsigned char* bytes, int64_t size) {
  if (!bytes) return nullptr;
  auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(size)));
  if (size > 0) std::memcpy(copy, bytes, static_cast<size_t>(size));
  return copy;
}
}  // namespace

// The caller owns the result; until release the unique_ptr frees a half-made copy if an allocation
// throws. The mesh is cloned because serving one shape drops its mesh, whereas the prepared output
// is copied cheaply and shares its groups. Merged strips are not carried over, so the copy builds
// its own when asked.
ZUNOJTShapeLOD* ZUNOJTShapeLOD::CopyForAnotherShape() const {
  std::unique_ptr<ZUNOJTShapeLOD> copy(new ZUNOJTShapeLOD(*this));
  copy->SetVertexBytes(CopyBytes(vertexBytes_, vertexBytesSize_), vertexBytesSize_);
  copy->SetNormalBytes(CopyBytes(normalBytes_, normalBytesSize_), normalBytesSize_);
  if (mesh_) copy->mesh_.reset(mesh_->Clone());
  if (prepared_) copy->prepared_.reset(new PreparedOutput(*prepared_));
  return copy.release();
}

namespace {
// Clears the LOD's reader however Read ends.
struct ReaderScope {
  ZUNOJTReader*& slot;
  ReaderScope(ZUNOJTReader*& s, ZUNOJTReader* r) : slot(s) { slot = r; }
  ~ReaderScope() { slot = nullptr; }
};
}  // namespace

// A null reader counts as nothing to do. The result is kOk on every normal return, so it says
// nothing about how much was decoded.
ZUNOResult ZUNOJTShapeLOD::Read(ZUNOJTReader* reader) {
  if (!reader) return jt::kOk;
  ReaderScope scope(reader_, reader);
  readShapeSetLOD(reader);
  return jt::kOk;
}

// One signed byte from major version 10 on, two bytes before that. The width matters more than the
// value: a wrong one would shift everything read afterwards.
int ZUNOJTShapeLOD::ReadVersion(ZUNOJTReader* reader) const {
  if (reader->GetMajorVersion() >= 10) return static_cast<signed char>(reader->ReadChar());
  return static_cast<int16_t>(reader->ReadInt16());
}

// JT 8 stores the vertex LOD and the rep data back to back with no closing version. Later files
// have a base version, the vertex shape LOD and a closing version; that last one replaces what
// ReadBaseShapeLODData stored in version_.
void ZUNOJTShapeLOD::readShapeSetLOD(ZUNOJTReader* reader) {
  if (!reader) return;
  if (reader->GetMajorVersion() < 9) {
    ReadVertexLOD(reader);
    ReadVertexBasedShapeCompressedRepData(reader);
    return;
  }
  ReadBaseShapeLODData(reader);
  ReadVertexShapeLODData(reader);
  // JT 10 writes the closing version as one byte, like its other versions.
  version_ = static_cast<int16_t>(reader->GetMajorVersion() >= 10 ? static_cast<signed char>(reader->ReadChar())
                                                                   : static_cast<int16_t>(reader->ReadInt16()));
}

void ZUNOJTShapeLOD::ReadBaseShapeLODData(ZUNOJTReader* reader) {
  if (!reader) return;
  version_ = static_cast<int16_t>(ReadVersion(reader));
}

// JT 8 vertex shape LOD: version, binding attributes, quantization.
void ZUNOJTShapeLOD::ReadVertexLOD(ZUNOJTReader* reader) {
  if (!reader) return;
  version_ = static_cast<int16_t>(reader->GetMajorVersion() < 9 ? static_cast<int16_t>(reader->ReadInt16())
                                                                  : ReadVersion(reader));
  // The binding word is passed over because the rep data that follow bring binding bytes of their
  // own, and those are the ones kept.
  reader->ReadInt32();
  ReadQuantizationParameters(reader);
}

void ZUNOJTShapeLOD::ReadQuantizationParameters(ZUNOJTReader* reader) {
  if (!reader) return;
  // These go to lodQuant_. The choice between lossy and lossless records rests on repQuant_, which
  // the JT 8 rep data fill separately.
  for (unsigned char& q : lodQuant_) q = reader->ReadByte();
}

// The version and the 64-bit binding are stepped over, as the vertex records further on carry the
// binding that is used. After that the object type decides: tri-strip sets hold a topologically
// compressed mesh, the other kinds hold packet lists.
void ZUNOJTShapeLOD::ReadVertexShapeLODData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadVersion(reader);
  reader->ReadInt64();
  // Version 10 puts an element header in front of the mesh data. It is read to move past it and
  // its contents are dropped.
  if (reader->GetMajorVersion() >= 10) {
    const _GUID ones = AllOnesGuid();
    ZUNOJTElementHeader header(static_cast<uint8_t>(-1), &ones, 0);
    header.Read(reader);
  }
  if (IsTriStripSet())
    ReadTopoMeshTopologicallyComressedLODData(reader);
  else
    ReadTopoMeshComressedLODData(reader);
}

// Does the same as the version 9 path of readShapeSetLOD, except that it leaves the closing
// version unread.
void ZUNOJTShapeLOD::ReadVertexLODJT9(ZUNOJTReader* reader) {
  if (!reader) return;
  version_ = static_cast<int16_t>(ReadVersion(reader));
  ReadVertexShapeLODData(reader);
}

void ZUNOJTShapeLOD::ReadTopoMeshLODData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadVersion(reader);
  reader->ReadInt32();
}

void ZUNOJTShapeLOD::ReadTopoMeshTopologicallyComressedLODData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadTopoMeshLODData(reader);
  // This is the second version in the stream; the one read inside ReadTopoMeshLODData is dropped
  // and does not tell which rep layout follows.
  const int repVersion = ReadVersion(reader);
  ReadTopologicallyCompressedRepData(reader);
  // Rep data from version 2 on end with the auxiliary vertex fields, as in
  // polygon sets (JT 9.5 writers).
  if (repVersion >= 2) ReadAuxiliaryFields(reader);
}

// The topology comes first in the stream and the vertex records right behind it, so the order is
// fixed. The mesh keeps the faces, while the second call fills the arrays that are passed to it
// whenever a face is served.
void ZUNOJTShapeLOD::ReadTopologicallyCompressedRepData(ZUNOJTReader* reader) {
  if (!reader) return;
  mesh_.reset(DecodeTopologicallyCompressedRepData(reader));
  ReadTopologicallyCompressedVertexRecords(reader);
}

void ZUNOJTShapeLOD::ReadTopologicallyCompressedVertexRecords(ZUNOJTReader* reader) {
  if (!reader) return;
  int64_t binding = reader->ReadInt64();
  ReadQuantizationParameters(reader);
  // A count of 0 or less ends the section here: neither the next word nor any attribute record is
  // read.
  const int count = reader->ReadInt32();
  if (count > 0) {
    reader->ReadInt32();
    ReadAccordingToVertexBindings(reader, binding);
  }
}

void ZUNOJTShapeLOD::ReadTopoMeshComressedLODData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadVersion(reader);
  reader->ReadInt32();
  const int repVersion = ReadVersion(reader);
  if (repVersion >= 2)
    ReadTopoMeshCompressedRepDataV2(reader);
  else
    ReadTopoMeshCompressedRepDataV1(reader);
}

namespace {
// Moves the reader past one packet by decoding it and dropping the values. It uses the second
// packet codec, so it belongs to the paths for JT 9 and later.
void DropPacket(ZUNOJTReader* reader) { ReadInt32CDP2(reader, 2, PredictorNone, false); }
}  // namespace

// Keeps only the vertex arrays of a polygon or polyline set; the index packets are decoded just to
// get past them, and no mesh is made.
void ZUNOJTShapeLOD::ReadTopoMeshCompressedRepDataV1(ZUNOJTReader* reader) {
  if (!reader) return;
  if (IsPolylineSet()) reader->ReadInt32();
  reader->ReadInt32();
  reader->ReadInt32();
  // Polyline sets have one more packet here and one more word at the start. The two tests belong
  // together, for dropping one would misalign the rest of the record.
  if (IsPolylineSet()) DropPacket(reader);
  DropPacket(reader);
  DropPacket(reader);
  reader->ReadInt32();
  int64_t binding = reader->ReadInt64();
  ReadQuantizationParameters(reader);
  const int count = reader->ReadInt32();
  // Unlike in the topologically compressed records, a count of 0 still enters: the two words and
  // the packet between them are read even without vertices.
  if (count >= 0) {
    reader->ReadInt32();
    DropPacket(reader);
    reader->ReadInt32();
    ReadAccordingToVertexBindings(reader, binding);
  }
}

// The second layout is the first one with the auxiliary fields appended, so a change to the first
// affects both.
void ZUNOJTShapeLOD::ReadTopoMeshCompressedRepDataV2(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadTopoMeshCompressedRepDataV1(reader);
  ReadAuxiliaryFields(reader);
}

// Walks past the auxiliary vertex fields and keeps none of them; its purpose is to leave the
// reader where the next data start.
void ZUNOJTShapeLOD::ReadAuxiliaryFields(ZUNOJTReader* reader) {
  reader->ReadInt16();
  const int64_t auxBinding = reader->ReadInt64();
  // Bit 63 announces the fields, and in a signed 64-bit value that bit is the sign. A value of 0
  // or more therefore means there is nothing to pass over.
  if (auxBinding >= 0) return;
  const uint32_t fields = reader->ReadUInt32();
  // Each field holds at least its GUID and type code.
  if (!reader->AcceptCount(static_cast<int64_t>(fields), 17)) return;
  // The stated number of fields is not enough to go by: the loop also ends as soon as the bytes
  // run out.
  for (uint32_t f = 0; f < fields && reader->GetRemaining() > 0; ++f) {
    reader->ReadGuid();
    const signed char code = static_cast<signed char>(reader->ReadChar());
    signed char components = 0;
    if (!Tables().components.Find(code, components)) continue;
    // Packets per component by type code: 1 up to code 16, 2 for 17 to 24, 3 for 25 to 32, 2 for
    // 33 to 39 and 3 from 40 on. Code 38, with 9 components, takes 9 rounds of 2 packets and one
    // word.
    const int packets = code < 33 ? 1 + (code >= 17) + (code >= 25) : 2 + (code >= 40);
    for (int c = 0; c < components && reader->GetRemaining() > 0; ++c) {
      for (int p = 0; p < packets; ++p) DropPacket(reader);
      reader->ReadInt32();
    }
  }
}

// JT 8 rep data after the vertex shape LOD.
void ZUNOJTShapeLOD::ReadVertexBasedShapeCompressedRepData(ZUNOJTReader* reader) {
  if (!reader) return;
  version_ = static_cast<int16_t>(reader->ReadInt16());
  // Two versions follow one another, and the second is the one that stays in version_.
  version_ = static_cast<int16_t>(reader->ReadInt16());
  // Normals count as bound when their byte is not 0. For textures and colours it depends on the
  // form: lossless records hold them when the byte is exactly 1, lossy data when it is not 0.
  normalBinding_ = reader->ReadByte();
  textureBinding_ = reader->ReadByte();
  colorBinding_ = reader->ReadByte();
  for (unsigned char& q : repQuant_) q = reader->ReadByte();
  ZUNODynamicArray<int> primitives;
  ZUNODynamicArray<double> unused;
  DecodeCDPVersion1(reader, 0, Stride1, primitives, unused);
  // Strip s runs from entry s up to, but not including, entry s + 1: {0, 4, 9} means two strips of
  // 4 and 5 points. An empty packet leaves the earlier list alone.
  if (!primitives.IsEmpty()) primitiveList_ = std::move(primitives);
  // A first quantisation byte of 0 marks lossless data. GetFaceTriStrips makes the same test to
  // know whether the points lie in the raw records or in the coordinate array.
  if (repQuant_[0] != 0) {
    if (bytesMode_)
      lossyVertexDataBytes(reader);
    else
      lossyVertexData(reader);
  } else {
    ReadLosslessVertexData(reader);
  }
}

// ---- Vertex data ----

namespace {
bool IsJT9(ZUNOJTReader* reader) { return reader->GetMajorVersion() == 9; }

// One Int32 packet of the file's codec version.
ZUNODynamicArray<int> Packet(ZUNOJTReader* reader, PredictorType predictor) {
  if (reader->GetMajorVersion() < 9) {
    ZUNODynamicArray<int> ints;
    ZUNODynamicArray<double> unused;
    DecodeCDPVersion1(reader, 0, predictor, ints, unused);
    return ints;
  }
  return ReadInt32CDP2(reader, 2, predictor, false);
}

// Texture and colour records of the JT 8 lossy form are read past, not kept;
// the strip indices that follow replace the index list when present.
void ReadLossyTail(ZUNOJTReader* reader, bool textures, bool colors, ZUNODynamicArray<int>& indexList) {
  if (textures) {
    ZUNOJTTools::ReadUniformQuantizerData(reader);
    ZUNOJTTools::ReadUniformQuantizerData(reader);
    reader->ReadByte();
    Packet(reader, Lag1);
    Packet(reader, Lag1);
  }
  if (colors) {
    ZUNOJTTools::ReadColorQuantizerData(reader);
    reader->ReadByte();
    reader->ReadByte();
    if (reader->ReadByte() != 0)
      for (int i = 0; i < 4; ++i) Packet(reader, Lag1);
    else
      Packet(reader, PredictorNULL);
  }
  ZUNODynamicArray<int> indices = Packet(reader, StripIndex);
  if (!indices.IsEmpty()) indexList = std::move(indices);
}


// A vertex record of count vertices stores `components` packets of count
// values each (a jt::PacketValueLimit of count holds them to it): all its
// values must fit what the bytes left can hold before an array is sized
// from them.
void CheckRecordFitsBytes(ZUNOJTReader* reader, int64_t count, int64_t components) {
  jt::CheckValuesFitBytes(count * (components > 0 ? components : 0), reader->GetRemaining());
}

// Element count of an array sized count x components from the data: -1 when
// either is negative or the floats would pass the inflated-data limit.
int64_t BoundedSize(int64_t count, int64_t components) {
  if (count < 0 || components < 0) return -1;
  const int64_t n = count * components;  // both below 2^31: no overflow
  // The first limit keeps the count within the int index of the arrays, the second keeps the four
  // bytes per float within the inflation limit.
  if (n > INT32_MAX || static_cast<uint64_t>(n) * 4 > ZUNOJTTools::GetMaxInflatedSize()) return -1;
  return n;
}

// Lossless component floats: JT 9 assembles exponents and mantissas (over
// their common length), later versions take raw bit patterns.
ZUNODynamicArray<float> LosslessFloats(ZUNOJTReader* reader, PredictorType predictor) {
  ZUNODynamicArray<float> out;
  ZUNODynamicArray<int> first = Packet(reader, predictor);
  if (IsJT9(reader)) {
    ZUNODynamicArray<int> mantissae = Packet(reader, predictor);
    ZUNOJTTools::AssembleExponentAndMantissae(first, mantissae, out);
    return out;
  }
  out.Reserve(first.GetSize());
  for (int bits : first) {
    float f;
    // Copying the bytes is the defined way to read an integer's bits as a float: the pattern
    // 0x3F800000 becomes 1.0.
    std::memcpy(&f, &bits, 4);
    out.Add(f);
  }
  return out;
}

// Value i goes to start + i * stride while below limit (and i < maxValues).
void PutStrided(ZUNODynamicArray<float>& dst, const ZUNODynamicArray<float>& values, int64_t start, int64_t stride,
                int64_t maxValues) {
  const int64_t limit = dst.GetSize();
  // With start 1 and stride 3, the first three values go to 1, 4 and 7, the second component of
  // three points. Surplus values are dropped, and a short list leaves the remaining slots as they
  // were.
  for (int64_t i = 0; i < values.GetSize() && i < maxValues; ++i) {
    const int64_t at = start + i * stride;
    if (at >= limit) break;
    dst[static_cast<int>(at)] = values[static_cast<int>(i)];
  }
}

// Zeroed because the decoders may fill only part of the buffer when a packet is short. The result
// is handed to SetVertexBytes or SetNormalBytes, which then own it.
unsigned char* ZeroBytes(int64_t size) {
  auto* p = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(size)));
  std::memset(p, 0, static_cast<size_t>(size));
  return p;
}

}  // namespace

// Reads the attribute records in stream order: coordinates, normals, colours, texture coordinates,
// flags. The binding bits are the only sign of which records exist, so a bit judged wrongly makes
// the next method start in the wrong place. Bytes mode changes where coordinates and normals go;
// the other attributes have a single form.
void ZUNOJTShapeLOD::ReadAccordingToVertexBindings(ZUNOJTReader* reader, int64_t& binding) {
  if (!reader) return;
  if (GetBinding(binding, kBindCoordinate0) || GetBinding(binding, kBindCoordinate1) ||
      GetBinding(binding, kBindCoordinate2)) {
    if (bytesMode_)
      ReadCompressedVertexCoordinateBytes(reader);
    else
      ReadCompressedVertexCoordinateArray(reader);
  }
  if (GetBinding(binding, kBindNormal)) {
    if (bytesMode_)
      ReadCompressedVertexNormalBytes(reader);
    else
      ReadCompressedVertexNormalArray(reader);
  }
  if (GetBinding(binding, kBindColor0) || GetBinding(binding, kBindColor1)) ReadCompressedVertexColorArray(reader);
  for (int k = 0; k < 8; ++k) {
    // Texture channel k owns four neighbouring bits, and any one of them announces a single
    // record. Channel 2 tests the bits kBindTexture0 + 8 to kBindTexture0 + 11.
    const int first = kBindTexture0 + 4 * k;
    if (GetBinding(binding, first) || GetBinding(binding, first + 1) || GetBinding(binding, first + 2) ||
        GetBinding(binding, first + 3))
      ReadCompressedVertexTextureCoordinateArray(reader);
  }
  if (GetBinding(binding, kBindFlag)) ReadCompressedVertexFlagArray(reader);
}

void ZUNOJTShapeLOD::ReadPointQuantizerData(ZUNOJTReader* reader, uQdata quantizers[3]) {
  if (!reader) return;
  for (int i = 0; i < 3; ++i) quantizers[i] = ZUNOJTTools::ReadUniformQuantizerData(reader);
}

// The quantisers are read to get past them, since quantised texture coordinates are not kept.
// AcceptCount first weighs the count against at least 9 bytes per quantiser, and a count that
// fails reads none.
void ZUNOJTShapeLOD::ReadTextureQuantizerData(ZUNOJTReader* reader, signed char count) {
  if (!reader || count <= 0 || !reader->AcceptCount(count, 9)) return;
  for (int i = 0; i < count; ++i) ZUNOJTTools::ReadUniformQuantizerData(reader);
}

// The stream holds all first components, then all second ones and so on, while the array holds
// them point by point; PutStrided does the interleaving.
void ZUNOJTShapeLOD::ReadCompressedVertexCoordinateArray(ZUNOJTReader* reader) {
  if (!reader) return;
  const int n = reader->ReadInt32();
  const signed char k = static_cast<signed char>(reader->ReadByte());
  uQdata q[3];
  ReadPointQuantizerData(reader, q);
  // Three bit counts that add up to 0 mean the values are stored as exact floats instead of
  // quantised codes.
  const bool quantized = q[0].bitCount + q[1].bitCount + q[2].bitCount != 0;
  CheckRecordFitsBytes(reader, n, k);
  // The limit acts through the lifetime of this object, so it must stay a named local declared
  // ahead of the first packet it is to hold.
  const jt::PacketValueLimit perPacket(n);
  const int64_t size = BoundedSize(n, k);
  ZUNODynamicArray<float>& coordinates = vertexCoords_.Own();
  coordinates = ZUNODynamicArray<float>();
  if (size > 0) coordinates.Resize(static_cast<int>(size));
  for (int c = 0; c < k; ++c) {
    ZUNODynamicArray<float> values;
    if (quantized) {
      ZUNODynamicArray<int> codes = Packet(reader, Lag1);
      // There are quantisers for three components only. A further component is still read as a
      // packet, to keep the reader in step, but gives no values.
      if (c < 3) ZUNOJTTools::DecodeQuantization(codes, q[c], values);
    } else {
      values = LosslessFloats(reader, Lag1);
    }
    if (size > 0) PutStrided(coordinates, values, c, k, n);
  }
  // The closing word has no use here, yet it has to be read because the next record begins right
  // after it.
  reader->ReadInt32();
}

// Twin of ReadCompressedVertexCoordinateArray and bound to consume the same packets in the same
// order. The decoders get the stride k and the component c and write straight into the interleaved
// buffer.
void ZUNOJTShapeLOD::ReadCompressedVertexCoordinateBytes(ZUNOJTReader* reader) {
  if (!reader) return;
  const int n = reader->ReadInt32();
  const signed char k = static_cast<signed char>(reader->ReadByte());
  uQdata q[3];
  ReadPointQuantizerData(reader, q);
  const bool quantized = q[0].bitCount + q[1].bitCount + q[2].bitCount != 0;
  CheckRecordFitsBytes(reader, n, k);
  const jt::PacketValueLimit perPacket(n);
  const int64_t size = BoundedSize(n, k);
  // False says that the buffer holds coordinates alone; ReadLosslessVertexData sets it to true
  // when the buffer holds whole vertex records.
  rawBytes_ = false;
  // A refused size of -1 makes the length here -4, but the setter stores 0 beside a null buffer.
  // That is why the limit for the decoders is taken from vertexBytesSize_ and not worked out from
  // size.
  SetVertexBytes(size >= 0 ? ZeroBytes(size * 4) : nullptr, size * 4);
  const uint64_t bytes = static_cast<uint64_t>(vertexBytesSize_);
  for (int c = 0; c < k; ++c) {
    ZUNODynamicArray<int> first = Packet(reader, Lag1);
    if (quantized) {
      if (c < 3) ZUNOJTTools::DecodeQuantizationBytes(first, q[c], k, static_cast<char>(c), vertexBytes_, bytes);
    } else if (IsJT9(reader)) {
      ZUNODynamicArray<int> mantissae = Packet(reader, Lag1);
      ZUNOJTTools::AssembleExponentAndMantissaeBytes(first, mantissae, k, static_cast<char>(c), vertexBytes_, bytes);
    } else {
      ZUNOJTTools::AssembleFloatBytes(first, k, static_cast<char>(c), vertexBytes_, bytes);
    }
  }
  reader->ReadInt32();
}

// Handles three encodings. With bits at 0 the normals are exact floats in k packets; otherwise
// they are Deering codes, split into four packets in JT 9 and packed into one code per normal in
// later versions.
void ZUNOJTShapeLOD::ReadCompressedVertexNormalArray(ZUNOJTReader* reader) {
  if (!reader) return;
  const int m = reader->ReadInt32();
  const signed char k = static_cast<signed char>(reader->ReadChar());
  const signed char bits = static_cast<signed char>(reader->ReadChar());
  // Coded normals do not come in k packets, so the check asks for one packet of m values, which
  // both coded forms have at the least.
  CheckRecordFitsBytes(reader, m, bits == 0 ? k : 1);
  const jt::PacketValueLimit perPacket(m);
  if (bits == 0) {
    const int64_t size = BoundedSize(m, k);
    if (size >= 0) vertexNormals_.Own().Resize(static_cast<int>(size));
    for (int c = 0; c < k; ++c) {
      ZUNODynamicArray<float> values = LosslessFloats(reader, PredictorNone);
      if (size > 0) PutStrided(vertexNormals_.Own(), values, c, 3, m);
    }
  } else if (IsJT9(reader)) {
    ZUNODynamicArray<int> sextants = Packet(reader, PredictorNone);
    ZUNODynamicArray<int> octants = Packet(reader, PredictorNone);
    ZUNODynamicArray<int> thetas = Packet(reader, PredictorNone);
    ZUNODynamicArray<int> psis = Packet(reader, PredictorNone);
    // Takes the smaller of the stated and the decoded number, but not less than 0: m = 10 with 8
    // sextants gives 8, and m = -1 gives 0.
    const int count = m < sextants.GetSize() ? (m > 0 ? m : 0) : sextants.GetSize();
    ZUNOJTTools::DecodeDerring(static_cast<unsigned char>(bits), count, sextants, octants, thetas, psis,
                               vertexNormals_.Own());
  } else {
    ZUNODynamicArray<int> codes = Packet(reader, PredictorNone);
    const DeeringNormalCodec codec(static_cast<uint32_t>(static_cast<unsigned char>(bits)));
    // A negative m passes through as a negative count, which skips both the reservation and the
    // loop.
    const int count = m < codes.GetSize() ? m : codes.GetSize();
    ZUNODynamicArray<float>& normals = vertexNormals_.Own();
    // Normals are added behind whatever the array already holds, hence the present size in the
    // sum.
    if (count > 0) normals.Reserve(normals.GetSize() + 3 * count);
    ZUNODynamicArray<float> normal;
    for (int i = 0; i < count; ++i) {
      codec.ConvertCodeToNormal(static_cast<uint32_t>(codes[i]), normal);
      // A result with fewer than three components is filled up with 0, so that one code makes
      // exactly three floats and later normals keep their places.
      for (int j = 0; j < 3; ++j) normals.Add(j < normal.GetSize() ? normal[j] : 0.0f);
    }
  }
  reader->ReadUInt32();
}

// Twin of ReadCompressedVertexNormalArray with the same packets in the same order. It replaces the
// old buffer, where the float form adds coded normals to its array.
void ZUNOJTShapeLOD::ReadCompressedVertexNormalBytes(ZUNOJTReader* reader) {
  if (!reader) return;
  const int m = reader->ReadInt32();
  const signed char k = static_cast<signed char>(reader->ReadChar());
  const signed char bits = static_cast<signed char>(reader->ReadChar());
  CheckRecordFitsBytes(reader, m, bits == 0 ? k : 1);
  const jt::PacketValueLimit perPacket(m);
  if (bits == 0) {
    const int64_t size = BoundedSize(m, k);
    SetNormalBytes(size >= 0 ? ZeroBytes(size * 4) : nullptr, size * 4);
    const uint64_t bytes = static_cast<uint64_t>(normalBytesSize_);
    for (int c = 0; c < k; ++c) {
      ZUNODynamicArray<int> first = Packet(reader, PredictorNone);
      if (IsJT9(reader)) {
        ZUNODynamicArray<int> mantissae = Packet(reader, PredictorNone);
        ZUNOJTTools::AssembleExponentAndMantissaeBytes(first, mantissae, k, static_cast<char>(c), normalBytes_, bytes);
      } else {
        ZUNOJTTools::AssembleFloatBytes(first, k, static_cast<char>(c), normalBytes_, bytes);
      }
    }
  } else if (IsJT9(reader)) {
    ZUNODynamicArray<int> sextants = Packet(reader, PredictorNone);
    ZUNODynamicArray<int> octants = Packet(reader, PredictorNone);
    ZUNODynamicArray<int> thetas = Packet(reader, PredictorNone);
    ZUNODynamicArray<int> psis = Packet(reader, PredictorNone);
    const int64_t count = m < sextants.GetSize() ? (m > 0 ? m : 0) : sextants.GetSize();
    SetNormalBytes(ZeroBytes(count * 12), count * 12);
    ZUNOJTTools::DecodeDerringBytes(static_cast<unsigned char>(bits), static_cast<int>(count), sextants, octants, thetas, psis, normalBytes_,
                                    static_cast<uint64_t>(normalBytesSize_));
  } else {
    ZUNODynamicArray<int> codes = Packet(reader, PredictorNone);
    const DeeringNormalCodec codec(static_cast<uint32_t>(static_cast<unsigned char>(bits)));
    // Cut at 0 here, unlike in the float form, because the count goes on to size a buffer.
    const int64_t count = m < codes.GetSize() ? (m > 0 ? m : 0) : codes.GetSize();
    // Twelve bytes are three floats of four bytes, so normal i starts at byte 12 * i.
    SetNormalBytes(ZeroBytes(count * 12), count * 12);
    for (int64_t i = 0; i < count; ++i) codec.LookupNormal(static_cast<uint32_t>(codes[static_cast<int>(i)]),
                                                            normalBytes_ + 12 * i);
  }
  reader->ReadUInt32();
}

// Unquantised colours are stored as k floats per vertex, quantised ones as three. Both forms end
// with the same closing word.
void ZUNOJTShapeLOD::ReadCompressedVertexColorArray(ZUNOJTReader* reader) {
  if (!reader) return;
  const int m = reader->ReadInt32();
  const signed char k = static_cast<signed char>(reader->ReadChar());
  const signed char quantized = static_cast<signed char>(reader->ReadChar());
  CheckRecordFitsBytes(reader, m, quantized == 0 ? k : 1);
  const jt::PacketValueLimit perPacket(m);
  if (quantized == 0) {
    const int64_t size = BoundedSize(m, k);
    if (size >= 0) vertexColors_.Own().Resize(static_cast<int>(size));
    for (int c = 0; c < k; ++c) {
      ZUNODynamicArray<float> values = LosslessFloats(reader, PredictorNone);
      if (size > 0) PutStrided(vertexColors_.Own(), values, c, k, m);
      // JT 9 follows each unquantised component with a word of its own, in addition to the one
      // that closes the record.
      if (IsJT9(reader)) reader->ReadUInt32();
    }
  } else {
    const colorQdata q = ZUNOJTTools::ReadColorQuantizerData(reader);
    ZUNODynamicArray<int> parts[4];
    for (ZUNODynamicArray<int>& part : parts) part = Packet(reader, Lag1);
    const int n = parts[0].GetSize();
    // The four packets have been read by now whatever the outcome, so the reader is in step.
    // Values are kept only for RGB data whose three channels are equally long; HSV colours and the
    // fourth channel are dropped.
    if (!q.hsvFlag && parts[1].GetSize() == n && parts[2].GetSize() == n) {
      const UniformQuantizer red(q.red.minimum, q.red.maximum, q.red.bitCount);
      const UniformQuantizer green(q.green.minimum, q.green.maximum, q.green.bitCount);
      const UniformQuantizer blue(q.blue.minimum, q.blue.maximum, q.blue.bitCount);
      ZUNODynamicArray<float>& colours = vertexColors_.Own();
      colours.Reserve(colours.GetSize() + 3 * n);
      for (int i = 0; i < n; ++i) {
        colours.Add(red.Dequantize(parts[0][i]));
        colours.Add(green.Dequantize(parts[1][i]));
        colours.Add(blue.Dequantize(parts[2][i]));
      }
    }
  }
  reader->ReadUInt32();
}

// Keeps unquantised texture coordinates only. For quantised ones the quantisers and the k packets
// are read past and textureCoords_ stays as it was.
void ZUNOJTShapeLOD::ReadCompressedVertexTextureCoordinateArray(ZUNOJTReader* reader) {
  if (!reader) return;
  const int m = reader->ReadInt32();
  const signed char k = static_cast<signed char>(reader->ReadChar());
  const signed char quantized = static_cast<signed char>(reader->ReadChar());
  CheckRecordFitsBytes(reader, m, quantized == 0 ? k : 1);
  const jt::PacketValueLimit perPacket(m);
  if (quantized == 0) {
    const int64_t size = BoundedSize(m, k);
    // Begins with a fresh array, so when several channels are stored unquantised a later one
    // replaces an earlier one.
    textureCoords_.Own() = ZUNODynamicArray<float>();
    if (size > 0) textureCoords_.Own().Resize(static_cast<int>(size));
    for (int c = 0; c < k; ++c) {
      ZUNODynamicArray<float> values;
      if (IsJT9(reader)) {
        values = LosslessFloats(reader, PredictorNone);
        reader->ReadUInt32();
      } else {
        ZUNODynamicArray<int> patterns = Packet(reader, PredictorNone);
        // A packet of the wrong length is reported and then used as far as it goes: PutStrided
        // stops after m values and at the end of the array.
        if (patterns.GetSize() != m) Zk_ErrMgr::doAssert("ZUNOJTShapeLOD", 1376);
        values.Reserve(patterns.GetSize());
        for (int p : patterns) {
          float f;
          std::memcpy(&f, &p, 4);
          values.Add(f);
        }
      }
      if (size > 0) PutStrided(textureCoords_.Own(), values, c, 2, m);
    }
  } else {
    ReadTextureQuantizerData(reader, k);
    for (int c = 0; c < k; ++c) Packet(reader, PredictorNone);
  }
  reader->ReadUInt32();
}

// The flags are decoded and dropped. This record has no closing word, so none may be read here.
void ZUNOJTShapeLOD::ReadCompressedVertexFlagArray(ZUNOJTReader* reader) {
  if (!reader) return;
  const int count = reader->ReadInt32();
  CheckRecordFitsBytes(reader, count, 1);
  const jt::PacketValueLimit perPacket(count);
  Packet(reader, PredictorNone);
}

// The zlib stream in[0..n) inflated onto the end of the raw vertex array
// (from float `keep` on), at most capacity bytes, with room for `expected`
// reserved first: 0, or zlib's -5 when the data need more than capacity,
// another negative code when they do not inflate. The array grows in steps
// of kInflateStep bytes as zlib fills it, so only the step being filled is
// zeroed first, while it sits in the cache, and nothing is copied.
int ZUNOJTShapeLOD::InflateIntoArray(const unsigned char* in, unsigned long n, uint64_t expected, uint64_t capacity,
                                     int keep, uint64_t& length) {
  constexpr uint64_t kInflateStep = 64 * 1024;
  ZUNODynamicArray<float>& raw = rawVertexData_.Own();
  // Adding 3 before dividing rounds bytes up to whole floats: 10 bytes need 13 / 4 = 3 floats.
  raw.Reserve(keep + static_cast<int>((expected + 3) / 4));
  PLORzlibInflater inflater(in, n);
  length = 0;
  for (;;) {
    const uint64_t step = std::min(kInflateStep, capacity - length);
    // The room is used up and the stream has not reported its end, so the data are larger than
    // allowed.
    if (step == 0) return -5;
    raw.Resize(keep + static_cast<int>((length + step + 3) / 4));
    // Worked out anew in each round, because the Resize above may have moved the array. The byte
    // offset is added after the cast, as a step may end in the middle of a float.
    unsigned char* out = reinterpret_cast<unsigned char*>(raw.GetData() + keep) + length;
    unsigned long produced = 0;
    const int rc = inflater.Inflate(out, static_cast<unsigned long>(step), &produced);
    length += produced;
    // A result of 1 is zlib's end of stream. With 0 there is more to come, and the loop goes round
    // with a further step.
    if (rc == 1) return 0;
    if (rc < 0) return rc;
  }
}

// JT 8 lossless records: raw (S < 0) or zlib-compressed (S > 0) bytes.
void ZUNOJTShapeLOD::ReadLosslessVertexData(ZUNOJTReader* reader) {
  if (!reader) return;
  // Both sizes are widened to 64 bits, so that the smallest 32-bit value can be negated below
  // without overflow.
  const int64_t uncompressed = reader->ReadInt32();
  const int64_t stored = reader->ReadInt32();
  if (stored == 0) return;
  const int64_t size = stored < 0 ? -stored : stored;
  if (static_cast<uint64_t>(size) > reader->GetRemaining()) {
    reader->AcceptCount(size, 1);  // leaves the reader exhausted
    return;
  }
  ZUNODynamicArray<float>& raw = rawVertexData_.Own();
  // New records go behind the ones already in the array; keep marks the border, to which a failure
  // cuts the array back.
  const int keep = raw.GetSize();
  // Float form: records land straight in the raw vertex array (little-endian
  // floats, as the host's are); bytes mode keeps them as the vertex bytes.
  unsigned char* data = nullptr;
  // Gives the place where the given number of bytes can be written. In bytes mode a further call
  // frees the buffer of the attempt before it, and the buffer belongs to this method until
  // SetVertexBytes takes it.
  auto target = [&](uint64_t bytes) -> unsigned char* {
    if (bytesMode_) {
      JTMemoryFree(data);
      data = static_cast<unsigned char*>(JTMemoryAlloc(bytes));
      return data;
    }
    raw.Resize(keep + static_cast<int>((bytes + 3) / 4));
    return reinterpret_cast<unsigned char*>(raw.GetData() + keep);
  };
  uint64_t length = 0;
  if (stored < 0) {
    length = static_cast<uint64_t>(size);
    reader->ReadBytesMemCpy(static_cast<int>(size), target(length));
  } else {
    int s = static_cast<int>(stored);
    const unsigned char* in = reader->GetUCharPointer(s);
    if (!in) return;
    // Inflated data may take up to 100 times the stored size; the stored
    // uncompressed size, when it fits that, is tried first.
    uint64_t capacity = 100 * static_cast<uint64_t>(stored);
    if (capacity > ZUNOJTTools::GetMaxInflatedSize()) capacity = ZUNOJTTools::GetMaxInflatedSize();
    // With 1000 bytes stored and 4000 stated, the capacity is 100000, unless the inflation limit
    // is lower, and the first attempt gets 4000. A stated size that is 0, negative or not below
    // the capacity is ignored.
    uint64_t first = capacity;
    if (uncompressed > 0 && static_cast<uint64_t>(uncompressed) < capacity) first = static_cast<uint64_t>(uncompressed);
    int result = -5;
    if (bytesMode_) {
      // A result of -5, output room too small, earns one more attempt at full capacity. When both
      // sizes are equal the loop ends after the first pass.
      for (uint64_t bytes : {first, capacity}) {
        unsigned long produced = static_cast<unsigned long>(bytes);
        result = uncompressJT80(target(bytes), &produced, in, static_cast<unsigned long>(stored));
        length = produced;
        if (result != -5 || bytes == capacity) break;
      }
    } else {
      // Without a stored size the reservation is a guess the array grows past.
      const uint64_t expected = uncompressed > 0 ? first : std::min(capacity, 8 * static_cast<uint64_t>(stored));
      result = InflateIntoArray(in, static_cast<unsigned long>(stored), expected, capacity, keep, length);
    }
    if (result != 0) {
      // The buffer is freed and the array cut back before the failure is raised, so no
      // half-inflated records stay behind.
      JTMemoryFree(data);
      raw.Resize(keep);
      JT_FAIL("vertex data does not inflate");
    }
  }
  if (bytesMode_) {
    SetVertexBytes(data, static_cast<int64_t>(length));
    rawBytes_ = true;
    return;
  }
  // Rounds down where the sizes before were rounded up: 10 bytes leave 2 whole floats, and the odd
  // 2 bytes are cut off.
  raw.Resize(keep + static_cast<int>(length / 4));
}

// JT 8 lossy records, float form.
void ZUNOJTShapeLOD::lossyVertexData(ZUNOJTReader* reader) {
  if (!reader) return;
  uQdata q[3];
  // The order is fixed by the stream: three quantisers, the point count, one packet per axis, the
  // normals if bound, then the tail with the strip indices.
  ReadPointQuantizerData(reader, q);
  const int n = reader->ReadInt32();
  CheckRecordFitsBytes(reader, n, 3);
  const int64_t size = BoundedSize(n, 3);
  ZUNODynamicArray<float>& coordinates = vertexCoords_.Own();
  coordinates = ZUNODynamicArray<float>();
  if (size > 0) coordinates.Resize(static_cast<int>(size));
  for (int c = 0; c < 3; ++c) {
    // Made inside the loop so that it is gone before the normals, which have a count of their own
    // and set their own limit.
    const jt::PacketValueLimit perPacket(n);
    ZUNODynamicArray<int> codes = Packet(reader, Lag1);
    const UniformQuantizer uq(q[c].minimum, q[c].maximum, q[c].bitCount);
    // Surplus codes are dropped by the second test: with n = 2 the size is 6, and the second axis
    // of a third point would go to 3 * 2 + 1 = 7.
    for (int64_t i = 0; i < codes.GetSize() && 3 * i + c < size; ++i)
      coordinates[static_cast<int>(3 * i + c)] = uq.Dequantize(codes[static_cast<int>(i)]);
  }
  if (normalBinding_ != 0) {
    const unsigned char bits = reader->ReadByte();
    const int m = reader->ReadInt32();
    CheckRecordFitsBytes(reader, m, 1);
    const jt::PacketValueLimit perPacket(m);
    ZUNODynamicArray<int> sextants = Packet(reader, Lag1);
    ZUNODynamicArray<int> octants = Packet(reader, Lag1);
    ZUNODynamicArray<int> thetas = Packet(reader, Lag1);
    ZUNODynamicArray<int> psis = Packet(reader, Lag1);
    const int count = m < sextants.GetSize() ? (m > 0 ? m : 0) : sextants.GetSize();
    ZUNOJTTools::DecodeDerring(static_cast<unsigned char>(bits), count, sextants, octants, thetas, psis,
                               vertexNormals_.Own());
  }
  // Called even when neither textures nor colours are bound, because the strip indices come at the
  // end in either case.
  ReadLossyTail(reader, textureBinding_ != 0, colorBinding_ != 0, vertexIndexList_.Own());
}

// JT 8 lossy records, bytes form.
void ZUNOJTShapeLOD::lossyVertexDataBytes(ZUNOJTReader* reader) {
  if (!reader) return;
  uQdata q[3];
  // Reads the same sequence as lossyVertexData. Coordinates and normals go to the byte buffers,
  // while the strip indices still go to the index list.
  ReadPointQuantizerData(reader, q);
  const int n = reader->ReadInt32();
  CheckRecordFitsBytes(reader, n, 3);
  const int64_t size = BoundedSize(n, 3);
  if (size < 1) return;
  rawBytes_ = false;
  SetVertexBytes(ZeroBytes(size * 4), size * 4);
  for (int c = 0; c < 3; ++c) {
    const jt::PacketValueLimit perPacket(n);
    ZUNODynamicArray<int> codes = Packet(reader, Lag1);
    ZUNOJTTools::DecodeQuantizationBytes(codes, q[c], 3, static_cast<char>(c), vertexBytes_,
                                         static_cast<uint64_t>(vertexBytesSize_));
  }
  if (normalBinding_ != 0) {
    const unsigned char bits = reader->ReadByte();
    const int m = reader->ReadInt32();
    CheckRecordFitsBytes(reader, m, 1);
    const jt::PacketValueLimit perPacket(m);
    ZUNODynamicArray<int> sextants = Packet(reader, Lag1);
    ZUNODynamicArray<int> octants = Packet(reader, Lag1);
    ZUNODynamicArray<int> thetas = Packet(reader, Lag1);
    ZUNODynamicArray<int> psis = Packet(reader, Lag1);
    const int64_t count = m < sextants.GetSize() ? (m > 0 ? m : 0) : sextants.GetSize();
    SetNormalBytes(ZeroBytes(count * 12), count * 12);
    ZUNOJTTools::DecodeDerringBytes(static_cast<unsigned char>(bits), static_cast<int>(count), sextants, octants, thetas, psis, normalBytes_,
                                    static_cast<uint64_t>(normalBytesSize_));
  }
  ReadLossyTail(reader, textureBinding_ != 0, colorBinding_ != 0, vertexIndexList_.Own());
}

// Wraps the LOD in an adapter that holds a handle to it. The second argument is true when the
// faces come from strips and not from a mesh. For a polyline set the caller's handle is left as it
// was.
void ZUNOJTShapeLOD::GetMeshData(ZUNOJTIxoTriStripsHandle& mesh) {
  if (IsPolylineSet()) return;
  mesh = ZUNOJTIxoTriStripsHandle(new ZUNOJTIxoTriStrips(ZUNOJTShapeLODHandle(this), !HasMeshFaces()));
}

// ---- Faces for the host ----

namespace {
// Floats i .. i + n - 1 of a, when all lie inside it.
const float* Floats(const ZUNODynamicArray<float>& a, int64_t i, int n) {
  // Null tells the caller to leave the vertex out or use a default. In an array of 9 floats, three
  // floats from 6 are inside and from 7 are not. Callers multiply in 64 bits, so a large index
  // cannot wrap round into range.
  return i >= 0 && i + n <= a.GetSize() ? a.GetData() + i : nullptr;
}

const float kZeroNormal[3] = {0.0f, 0.0f, 0.0f};

// Hands one strip's indices to a new definition of format 2; an empty list adds none.
void AddStrip(ZUNODefaultVisualizationTessellationArray& tessellation, std::unique_ptr<ZUNODynamicArray<int>>& indices) {
  if (indices->IsEmpty()) return;
  ZUNODefaultVisualizationTessellationDefinitionHandle definition(new ZUNODefaultVisualizationTessellationDefinition());
  // The definition sets the pointer it is given to null when it takes the list over. The
  // unique_ptr must then let go, or the list would be freed twice; if the pointer is still set,
  // the unique_ptr goes on to free it.
  ZUNODynamicArray<int>* handed = indices.get();
  definition->AddTessellationData(handed);
  if (!handed) indices.release();  // the definition owns it now
  tessellation.AddTessellationData(2, definition.get());
}

// The capacity hint count, cut to what the data can hold.
int Bounded(int64_t count, int64_t available) {
  // With 4 available, 10 becomes 4 and -2 becomes 0. The available amount must itself fit an int.
  return static_cast<int>(count < 0 ? 0 : count < available ? count : available);
}
}  // namespace

// A primitive list takes precedence over a mesh. Its n + 1 entries bound n strips, hence the minus
// one; merging makes a single face of them, but not in bytes mode.
int ZUNOJTShapeLOD::GetFaceCount() {
  if (!primitiveList_.IsEmpty())
    return jt::GetSwitches().mergeTriStrips && !bytesMode_ ? 1 : primitiveList_.GetSize() - 1;
  if (mesh_) return mesh_->GetFaceCount();
  if (prepared_) return prepared_->faces.GroupCount();
  return 0;
}

// Texture coordinates are filled on the mesh path only; for strips the caller's list stays
// untouched.
void ZUNOJTShapeLOD::GetFaceMeshData(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                                     ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                     ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                     std::vector<float>& texCoords, ZUNODynamicArray<float>& colours,
                                     const double& scale) {
  if (HasMeshFaces())
    GetFaceTrianlges(face, points, normals, tessellation, texCoords, colours, scale);
  else
    GetFaceTriStrips(face, points, normals, tessellation, colours, scale);
}

// Serves one strip, or all strips as one face when merging is on. Lossless points are cut out of
// the raw records, lossy ones are looked up through the index list. On this path a point is
// written for every strip position, so a vertex used twice appears twice.
void ZUNOJTShapeLOD::GetFaceTriStrips(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                                      ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                      ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                      ZUNODynamicArray<float>& colours, const double& scale) {
  const int n = primitiveList_.GetSize() - 1;
  if (n < 0 || face < 0 || face >= GetFaceCount()) return;
  if (bytesMode_) {
    // The vertex data are byte buffers here: nothing to hand out as floats.
    points = ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(0));
    normals = ZUNODefaultVisualizationNormalsArrayHandle(new ZUNODefaultVisualizationNormalsArray(0));
    tessellation = ZUNODefaultVisualizationTessellationArrayHandle(new ZUNODefaultVisualizationTessellationArray(1));
    return;
  }
  const bool lossless = repQuant_[0] == 0;
  int first = face, last = face + 1;
  int64_t capacity = 0;
  if (!jt::GetSwitches().mergeTriStrips) {
    // The number of points in this strip, subtracted in 64 bits so that odd list entries cannot
    // overflow.
    capacity = int64_t{primitiveList_[face + 1]} - primitiveList_[face];
  } else {
    // Merged lossy strips can all index the one coordinate array, so that path hands it over whole
    // and makes no point per strip position.
    if (!lossless && !VertexCoordinates().IsEmpty()) {
      MergeTriStripsForLossyCompression(points, normals, tessellation, scale);
      return;
    }
    last = n;
    // The last entry is where the last strip ends, which makes it the number of points of all
    // strips together.
    capacity = primitiveList_[n];
  }

  // Lossless record: texture coordinate (2), colour (3), normal (3), coordinate (3), as bound.
  const int recordLength = 3 + (normalBinding_ != 0 ? 3 : 0) + (textureBinding_ == 1 ? 2 : 0) + (colorBinding_ == 1 ? 3 : 0);
  // The offsets are counted back from the end of the record. With normals and textures bound but
  // no colours it is 3 + 3 + 2 = 8 floats long: texture at 0, normal at 2, coordinate at 5.
  const int coordinateAt = recordLength - 3;
  const int normalAt = recordLength - 6;
  // Colours lie just before the normals or, without normals, just before the coordinates. With
  // everything bound the record has 11 floats and the colour starts at 2. The offset means nothing
  // for an unbound attribute and is used only under its binding test.
  const int colourAt = normalBinding_ != 0 ? normalAt - 3 : recordLength - 6;
  const ZUNODynamicArray<int>& indexList = VertexIndexList();
  // The upper bound for v below: whole records in lossless data, list entries in lossy data.
  const int64_t available = lossless ? RawVertexData().GetSize() / recordLength : indexList.GetSize();
  // The points and normals are gathered here and handed to the arrays at once.
  points = ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(0));
  normals = ZUNODefaultVisualizationNormalsArrayHandle(new ZUNODefaultVisualizationNormalsArray(0));
  tessellation = ZUNODefaultVisualizationTessellationArrayHandle(new ZUNODefaultVisualizationTessellationArray(1));
  if (!lossless && indexList.IsEmpty()) return;

  // A scale within FuzzReal of 1 counts as 1, and the coordinates are then passed on exactly as
  // stored.
  const bool unit = Zk_Func::equal(scale, 1.0, Zk_Def::FuzzReal);
  const float factor = static_cast<float>(scale);
  ZUNODynamicArray<float> xyz(0), nxyz(0);
  // References into xyz and nxyz: what is written through them is what SetPoints and SetNormals
  // receive at the end.
  std::vector<float>& gathered = xyz.std();
  std::vector<float>& gatheredNormals = nxyz.std();
  const size_t reserve = 3 * static_cast<size_t>(Bounded(capacity, available));
  gathered.reserve(reserve);
  gatheredNormals.reserve(reserve);
  int b = 0;  // points made so far
  for (int s = first; s < last; ++s) {
    const int64_t start = primitiveList_[s], stop = primitiveList_[s + 1];
    std::unique_ptr<ZUNODynamicArray<int>> indices(new ZUNODynamicArray<int>(Bounded(stop - start, available)));
    // A strip ends at its first point whose record or index lies outside the data.
    const int64_t end = start < 0 ? start : std::min(stop, available);
    if (end > start) {
      const size_t at = gathered.size();
      gathered.resize(at + 3 * static_cast<size_t>(end - start));
      gatheredNormals.resize(gathered.size());
      float* p = gathered.data() + at;
      float* q = gatheredNormals.data() + at;
      int64_t v = start;
      for (; v < end; ++v, p += 3, q += 3) {
        const float* coordinate;
        const float* normal = kZeroNormal;
        if (lossless) {
          const float* record = RawVertexData().GetData() + recordLength * v;
          // One colour is handed out per strip, taken from the record of its first point.
          if (colorBinding_ == 1 && v == start)
            for (int i = 0; i < 3; ++i) colours.Add(record[colourAt + i]);
          coordinate = record + coordinateAt;
          if (normalBinding_ != 0) normal = record + normalAt;
        } else {
          const int64_t k = indexList[static_cast<int>(v)];
          coordinate = Floats(VertexCoordinates(), 3 * k, 3);
          if (!coordinate) break;
          // Without a stored normal the zero normal stays, so that the normals keep step with the
          // points.
          if (const float* stored = Floats(VertexNormals(), 3 * k, 3)) normal = stored;
        }
        for (int i = 0; i < 3; ++i) {
          p[i] = unit ? coordinate[i] : coordinate[i] * factor;
          q[i] = normal[i];
        }
      }
      const int made = static_cast<int>(v - start);
      // An index outside the coordinates ends the loop early, and the room made for the whole
      // strip is cut to the points written: 2 of 5 leave 6 floats behind those of the earlier
      // strips.
      gathered.resize(at + 3 * static_cast<size_t>(made));
      gatheredNormals.resize(gathered.size());
      std::vector<int>& list = indices->std();
      list.resize(static_cast<size_t>(made));
      // The indices count floats, not points, so points 0, 1 and 2 get 0, 3 and 6. The counter
      // runs on across strips because they share one point array.
      for (int i = 0; i < made; ++i) list[static_cast<size_t>(i)] = 3 * b++;
    }
    AddStrip(*tessellation, indices);
  }
  points->SetPoints(xyz);
  normals->SetNormals(nxyz);
}

// Serves the whole lossy shape as one face over its shared vertices. The index list and any strips
// made ahead are given up at the end, so the face is to be taken once.
void ZUNOJTShapeLOD::MergeTriStripsForLossyCompression(ZUNODefaultVisualizationPointsArrayHandle& points,
                                                       ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                                       ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                                       const double& scale) {
  const int count = VertexCoordinates().GetSize() / 3;
  points = ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(count));
  normals = ZUNODefaultVisualizationNormalsArrayHandle(new ZUNODefaultVisualizationNormalsArray(count));
  tessellation = ZUNODefaultVisualizationTessellationArrayHandle(new ZUNODefaultVisualizationTessellationArray(1));
  if (Zk_Func::equal(scale, 1.0, Zk_Def::FuzzReal)) {
    points->SetPoints(VertexCoordinates(), 2);
  } else {
    const float factor = static_cast<float>(scale);
    const float* c = VertexCoordinates().GetData();
    for (int i = 0; i < count; ++i, c += 3) points->AddPoint(c[0] * factor, c[1] * factor, c[2] * factor);
  }
  // Normals, when there are any, number the points: a normal array of
  // another length is cut or filled with (0, 0, 0).
  if (VertexNormals().GetSize() == 3 * count) {
    normals->SetNormals(VertexNormals(), 2);
  } else if (!VertexNormals().IsEmpty()) {
    for (int i = 0; i < count; ++i) {
      const float* normal = Floats(VertexNormals(), 3 * int64_t{i}, 3);
      normals->AddNormal(normal ? normal : kZeroNormal);
    }
  }

  // Strips made ahead from the same index and primitive lists over as many points are taken as they are.
  const PreparedStrips* ready = mergedStrips_.get();
  if (ready && ready->Matches(*this, count))
    tessellation = ready->tessellation;
  else
    AddMergedStrips(*tessellation, count);
  // Must wait until here: ready points into mergedStrips_, and AddMergedStrips reads the index
  // list released below.
  mergedStrips_.reset();
  vertexIndexList_.Release();
}

void ZUNOJTShapeLOD::AddMergedStrips(ZUNODefaultVisualizationTessellationArray& tessellation, int count) const {
  // The index list runs on across the strips; an index naming no point cuts its strip.
  const ZUNODynamicArray<int>& indexList = VertexIndexList();
  const int64_t total = indexList.GetSize();
  // The position in the index list comes from adding up strip lengths. The entries of the
  // primitive list are used for their differences only, whereas GetFaceTriStrips also starts
  // reading at them.
  int64_t next = 0;
  for (int s = 0; s + 1 < primitiveList_.GetSize(); ++s) {
    const int64_t m = int64_t{primitiveList_[s + 1]} - primitiveList_[s];
    if (m <= 0) continue;
    const int length = Bounded(m, total - next);
    std::unique_ptr<ZUNODynamicArray<int>> indices(new ZUNODynamicArray<int>(0));
    std::vector<int>& out = indices->std();
    out.resize(static_cast<size_t>(length));
    const int* k = indexList.GetData() + next;
    int j = 0;
    // Indices become float offsets, so 5 turns into 15. With a count of 4, the strip {0, 1, 9, 2}
    // ends at the 9 and gives {0, 3}.
    for (; j < length && k[j] >= 0 && k[j] < count; ++j) out[static_cast<size_t>(j)] = 3 * k[j];
    out.resize(static_cast<size_t>(j));
    // Moves on by the strip's stated length even if it was cut short, so the next strip begins at
    // its own place. Stopping at total keeps the length worked out above from going negative.
    next = next + m < total ? next + m : total;
    AddStrip(tessellation, indices);
  }
}

// Serves a group from the mesh or, once that was traded in, from the prepared groups. The vertex
// arrays are passed along with the call on either path.
void ZUNOJTShapeLOD::GetFaceTrianlges(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                                      ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                      ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                      std::vector<float>& texCoords, ZUNODynamicArray<float>& colours,
                                      const double& scale) {
  if (!HasMeshFaces()) return;
  const ZUNOJTDualVFMesh::VertexArrays arrays{VertexCoordinates(), VertexNormals(), VertexColors(),
                                              TextureCoordinates()};
  if (mesh_)
    mesh_->GetFaceTrianlges(face, points, normals, tessellation, texCoords, colours, scale, &arrays);
  else
    ZUNOJTDualVFMesh::ServePreparedGroup(prepared_->faces, face, points, normals, tessellation, texCoords, colours,
                                         scale, &arrays);
  // Edges will not be asked for: the mesh goes once its last group is out.
  const ZUNOOption* edges = ZUNOJTOptions::_pImportEdges;
  // With edges switched off, asking for the last group drops the mesh, so the groups should be
  // fetched in ascending order. An option that is not set counts as edges wanted, and GetEdgesData
  // then does the release.
  if (edges && !ZUNOOptionUtils::GetBoolValue(edges) && face == GetFaceCount() - 1) ReleaseMesh();
}

// Appends to the caller's array and clears nothing. When no colour is found on the prepared path,
// nothing is added, so the size of the array tells.
void ZUNOJTShapeLOD::GetFacetColor(int face, ZUNODynamicArray<float>& colour) {
  const ZUNOJTDualVFMesh::VertexArrays arrays{VertexCoordinates(), VertexNormals(), VertexColors(),
                                              TextureCoordinates()};
  if (mesh_) {
    mesh_->GetFacetColor(face, colour, &arrays);
  } else if (prepared_ && !VertexColors().IsEmpty()) {
    const auto* group = prepared_->faces.GroupAt(face);
    // The colour of its first polygon stands for the group: firstPolygon 4 reads the floats 12, 13
    // and 14. A group without polygons or a colour array that is too short adds nothing.
    if (group && group->polygons > 0)
      if (const float* c = Floats(VertexColors(), 3 * int64_t{group->firstPolygon}, 3))
        for (int i = 0; i < 3; ++i) colour.Add(c[i]);
  }
}

// Without a mesh, -1 means that there is no such group, which differs from the 0 of a group that
// has no polygons.
int ZUNOJTShapeLOD::GetNumberOfFaceFacets(int face) {
  if (mesh_) return mesh_->GetNumberOfFaceFacets(face);
  if (!prepared_) return -1;
  const auto* group = prepared_->faces.GroupAt(face);
  return group ? group->polygons : -1;
}

void ZUNOJTShapeLOD::GetTextureCoordinates(ZUNODynamicArray<float>& out) {
  // The address test spares copying the array onto itself when the caller passes the LOD's own.
  if (&out != &TextureCoordinates()) out = TextureCoordinates();
}

// Adds the edge polylines of all groups and, in indices, the position of each group's first one.
// Groups with 2, 0 and 1 polylines give {0, 2, 2} when the output was empty, so a group without
// edges shares its entry with the next.
void ZUNOJTShapeLOD::GetEdgesData(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines,
                                  ZUNODynamicArray<int>& indices) {
  if (prepared_) {
    GetPreparedEdges(polylines, indices);
    ReleaseMesh();
    return;
  }
  ZUNOJTDualVFMesh* mesh = GetMesh();
  if (!mesh) return;
  ZUNODynamicArray<ZUNODynamicArray<uint64_t>> groups;
  mesh->GetEdges(groups);
  const int64_t count = groups.GetSize();
  // Three polylines per group is only an estimate for the reservation; with more the array simply
  // grows.
  polylines.Reserve(Bounded(polylines.GetSize() + 3 * count, INT_MAX));
  indices.Reserve(Bounded(indices.GetSize() + count, INT_MAX));
  std::vector<std::vector<uint32_t>> chains;
  for (const ZUNODynamicArray<uint64_t>& group : groups) {
    indices.Add(polylines.GetSize());
    if (group.IsEmpty()) continue;
    chains.clear();
    jt::ChainEdges(group, chains);
    for (const std::vector<uint32_t>& chain : chains) {
      // A vertex without coordinates (a purged or short array) is left out;
      // a polyline left with fewer than two points draws nothing and is dropped.
      int inside = 0;
      // Counted in a pass of its own, so that short lines are dropped before a point array is made
      // and the others get one of the exact size.
      for (uint32_t v : chain)
        if (Floats(VertexCoordinates(), 3 * int64_t{v}, 3)) ++inside;
      if (inside < 2) continue;
      ZUNODefaultVisualizationPointsArrayHandle line(new ZUNODefaultVisualizationPointsArray(inside));
      for (uint32_t v : chain)
        if (const float* xyz = Floats(VertexCoordinates(), 3 * int64_t{v}, 3)) line->AddPoint(xyz);
      polylines.Add(line);
    }
  }
  // Edges are taken once: the mesh goes with them.
  ReleaseMesh();
}

// Gives the same output as the loop of GetEdgesData, with the chaining already done. A change to
// either has to be made in both. It releases nothing itself; its caller does that afterwards.
void ZUNOJTShapeLOD::GetPreparedEdges(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines,
                                      ZUNODynamicArray<int>& indices) const {
  const PreparedOutput::Chains& p = *prepared_->edges;
  // One less than the entries, because the last entry only closes the last group.
  const int64_t count = static_cast<int64_t>(p.groupChains.size()) - 1;
  polylines.Reserve(Bounded(polylines.GetSize() + 3 * count, INT_MAX));
  indices.Reserve(Bounded(indices.GetSize() + count, INT_MAX));
  for (int64_t g = 0; g < count; ++g) {
    indices.Add(polylines.GetSize());
    for (uint32_t c = p.groupChains[static_cast<size_t>(g)]; c < p.groupChains[static_cast<size_t>(g) + 1]; ++c) {
      // Chain c covers the vertices from chainStart[c] up to chainStart[c + 1]: with {0, 3, 5},
      // chain 1 is the entries 3 and 4.
      const uint32_t* begin = p.vertices.data() + p.chainStart[c];
      const uint32_t* end = p.vertices.data() + p.chainStart[c + 1];
      // As GetEdgesData: vertices without coordinates are left out, and a
      // polyline of fewer than two points is dropped.
      int inside = 0;
      for (const uint32_t* v = begin; v != end; ++v)
        if (Floats(VertexCoordinates(), 3 * int64_t{*v}, 3)) ++inside;
      if (inside < 2) continue;
      ZUNODefaultVisualizationPointsArrayHandle line(new ZUNODefaultVisualizationPointsArray(inside));
      for (const uint32_t* v = begin; v != end; ++v)
        if (const float* xyz = Floats(VertexCoordinates(), 3 * int64_t{*v}, 3)) line->AddPoint(xyz);
      polylines.Add(line);
    }
  }
}

// Writes the strips as a text STL file into the folder for temporary files. It gives up silently
// when no temporary path is given or the file does not open.
void ZUNOJTShapeLOD::DumpSTLFile(ZUNOString& name) {
  ZUNOJTIxoTriStripsHandle adapter;
  GetMeshData(adapter);
  const int faces = adapter.IsValid() ? adapter->GetNumberOfFaces() : 0;
  ZUNODynamicArray<ZUNODynamicArray<int>> strips;
  ZUNODynamicArray<float> coordinates, normals;
  if (adapter.IsValid()) adapter->GetTriStripData(strips, coordinates, normals);
  const bool triStrip = adapter.IsValid() && adapter->IsTriStrip();  // faces of a mesh are not written
  // The strips and arrays were copied out above, so the adapter and its handle to this LOD can go
  // before the writing starts.
  adapter = ZUNOJTIxoTriStripsHandle();

  // A colon cannot stand in a Windows file name. The string is the caller's own, so the
  // replacement stays visible there.
  name.replace(u':', u'_');

  // The temporary-file service names the folder; the empty file it makes there is not wanted.
  ZUNOString folder;
  {
    const ZUNOTemporaryFile temporary(ZUNOFilePath(), "ZUNOJTShapeLOD", 1890);
    if (temporary.GetPath().IsEmpty()) return;
    folder = temporary.GetPath().GetDirectory();
    std::remove(ZUNOFilePath::ToNative(temporary.GetPath().GetPath()).c_str());
  }
  const std::string path = ZUNOFilePath::ToNative(ZUNOFilePath::Join(folder, name + ZUNOString(".stl")));
  std::FILE* file = std::fopen(path.c_str(), "w+");
  if (!file) return;
  // A mesh is written with 0 faces, so the file is made in that case too.
  jt::WriteStlText(file, triStrip ? faces : 0, strips, coordinates, normals);
  std::fclose(file);
}
