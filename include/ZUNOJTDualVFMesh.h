// The polygon mesh of a topologically compressed shape LOD, in dual form.
//
// A vertex entity is one polygon: its valence is its corner count and its
// slots, in order, the positions at its corners. A face entity is one position
// (an index into the LOD's coordinates): its degree is the number of polygons
// around it and its slots, in order, those polygons. Each face also carries
// attributes (vertex-record indices) and a mask telling at which slots a new
// attribute begins. Polygons belong to vertex groups, which become host faces;
// the polygons that close the holes of an open surface have group -1.
//
// Every accessor is bounded: an index that names no entity or slot gives the
// invalid value documented with it (-1 for an index, 0 for a count, false for
// a setter) and touches nothing.
//
// Storage: flat arrays indexed by entity number (a struct of arrays). The
// slots of polygon v are entries vtxStart_[v] .. vtxStart_[v + 1] - 1 of one
// array of faces, the slots of position f entries faceStart_[f] ..
// faceStart_[f + 1] - 1 of one array of polygons, its attributes a range of
// one attribute array; an entity is appended in constant amortised time with
// no allocation of its own. Masks of more than 64 bits and the resolved slot
// attributes of such positions live in side tables.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "JTMemory.h"
#include "ZUNODefaultVisualizationNormalsArray.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODefaultVisualizationTessellationArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOJTBitVec.h"
#include "ZUNOJTExport.h"

class ZUNOJTReader;

class ZUNOJT_EXPORT ZUNOJTDualVFMesh {
public:
  ZUNOJT_MEMORY_OPERATORS
  // Largest degree whose attribute mask is held in a 64-bit value.
  static constexpr int cMBits = 64;
  // Valences and degrees are stored in 16 bits.
  static constexpr int kMaxSlots = 65535;
  // Set bits of a mask (inline: the portable builtin is a library call).
  static int CountBits(uint64_t m) {
    m = m - ((m >> 1) & 0x5555555555555555ull);
    m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((m * 0x0101010101010101ull) >> 56);
  }

  ZUNOJTDualVFMesh();
  ZUNOJTDualVFMesh(const ZUNOJTDualVFMesh&) = delete;
  ZUNOJTDualVFMesh& operator=(const ZUNOJTDualVFMesh&) = delete;
  ~ZUNOJTDualVFMesh();

  // A new mesh with copies of every entity, mask, resolved slot attribute
  // and group list (the group-boundary records live only during GetEdges
  // and are not copied). The caller owns it; std::bad_alloc leaves nothing.
  ZUNOJTDualVFMesh* Clone() const;

  // Frees every entity and the group lists; the counts go back to 0.
  bool clear();
  void ReserveVtxArray(int n);
  void ReserveFaceArray(int n);
  // Room for this many polygon corners and position slots in all (the
  // decoder gives the bounds its streams allow); negative values do nothing.
  void ReserveSlots(int64_t vertexSlots, int64_t faceSlots);
  // Hands back capacity reserved beyond what was made (a decode that
  // stopped early); the entities stay as they are.
  void Compact();

  // Appends a polygon with `valence` empty slots and group -1; v is the index
  // the caller expects (always the next one). False for valence 0; a valence
  // outside 0..kMaxSlots appends a polygon with no slots and gives false.
  bool newVtx(int v, int valence);
  // Appends a position with `degree` empty slots and numAttrs attributes of -1.
  // The mask form follows the degree: a 64-bit mask given for a degree above
  // cMBits is turned into a bit vector, and a bit vector given for a smaller
  // degree into the 64-bit mask (the mesh keeps its own copy; null is empty).
  // A degree or attribute count outside 0..kMaxSlots appends an empty
  // position and gives false.
  bool newFace(int f, int degree, int numAttrs, uint64_t mask);
  bool newFace(int f, int degree, int numAttrs, const ZUNOJTBitVec* mask);

  bool setVtxFace(int v, int slot, int f);
  // Lowers the empty-slot count when the slot's value changes (never below 0).
  bool setFaceVtx(int f, int slot, int v);
  bool setFaceAttr(int f, int i, int attr);
  bool setVtxGrp(int v, int group);

  int valence(int v) const;          // 0 for no polygon
  int degree(int f) const;           // 0 for no position
  int emptyFaceSlots(int f) const;   // 0 for no position
  int numAttrs(int f) const;         // 0 for no position
  int face(int v, int slot) const;   // -1 for none
  int vtx(int f, int slot) const;    // -1 for none
  uint64_t attrMask(int f) const;    // 0 unless degree <= cMBits
  ZUNOJTBitVec* attrMaskV(int f) const;  // null unless degree > cMBits
  int faceAttr(int f, int i) const;  // 0 outside
  int vtxGrp(int v) const;           // -1 outside
  bool isValidVtx(int v) const;
  bool isValidFace(int f) const;
  int findFaceSlot(int v, int f) const;  // first slot of v holding f, -1 for none
  int findVtxSlot(int f, int v) const;   // first slot of f holding v (-1: first empty), -1 for none
  // The number of slots of v holding a valid face and the sum of their
  // degrees (a walk over the slots).
  void knownFaces(int v, int& count, int64_t& degreeSum) const;

  int numVts() const { return numVts_; }
  int numFaces() const { return numFaces_; }
  // Sum of the attribute counts of all positions.
  int numAttrs() const;

  // Lists the polygons of each group in index order. Group numbers below -1,
  // or from kGroupSlack + kGroupsPerPolygon x the polygon count on, name no
  // group: real files number their groups far below that (a coarse level
  // may keep 146 groups for 17 polygons), and a bound keeps a few bytes of a
  // hostile file from making millions of lists. Unused numbers below the
  // largest group give empty lists.
  void ProcessFaceFacetsArray();
  static constexpr int kGroupSlack = 65536;
  static constexpr int kGroupsPerPolygon = 16;
  // Resolves the attribute used in every slot of every position (for
  // positions of up to 64 slots from the mask and the attributes when asked).
  void ProcessNormals();

  const ZUNODynamicArray<ZUNODynamicArray<int>>& groupFacets() const { return groupFacets_; }
  // Attribute of slot `slot` of position f after ProcessNormals; -1 for none.
  int slotAttr(int f, int slot) const;

  // ---- Output to the host: each group is one host face ----

  // The vertex arrays of the shape LOD that owns the mesh, as the output
  // reads them. Coordinates (three floats) and texture coordinates (two) are
  // indexed by position, normals (three) by attribute; the group colour of
  // GetFaceTrianlges is indexed by position and that of GetFacetColor by
  // polygon (three floats). Any array may be empty (a purged LOD).
  struct VertexArrays {
    const ZUNODynamicArray<float>& coordinates;
    const ZUNODynamicArray<float>& normals;
    const ZUNODynamicArray<float>& colours;
    const ZUNODynamicArray<float>& textureCoordinates;
  };

  // Number of groups.
  int GetFaceCount() const { return groupFacets_.GetSize(); }
  // Polygons of group g; -1 when g names no group.
  int GetNumberOfFaceFacets(int g) const;
  // Group g as a triangle list: the three handles receive new arrays (one
  // definition of format 1, over the points it indexes by 3 x the point),
  // texture coordinates are appended to texCoords (two per point, when the
  // LOD has any) and the group colour to colour. A corner makes a new point
  // unless its position already has points that all carry the corner's
  // attribute. Coordinates and texture coordinates are multiplied by scale
  // unless it is 1.0 within the host tolerance; normals never are.
  // Bad input: a null lod, a g naming no group or an empty group give no
  // output (the handles are kept). A corner whose slot holds -1, names no
  // position or whose position has no coordinates is skipped; a polygon is
  // fanned over its remaining corners, so one with more than three corners
  // gives valence - 2 triangles and one left with fewer than three gives
  // none. A group left with no triangle gets empty arrays and no definition.
  // Missing texture coordinates are written as zeros; a normal outside the
  // normal array as (1, 0, 0); a colour not wholly inside its array is not
  // taken.
  void GetFaceTrianlges(int g, ZUNODefaultVisualizationPointsArrayHandle& points,
                        ZUNODefaultVisualizationNormalsArrayHandle& normals,
                        ZUNODefaultVisualizationTessellationArrayHandle& tessellation, std::vector<float>& texCoords,
                        ZUNODynamicArray<float>& colour, const double& scale, const VertexArrays* lod);
  // Appends the colour of the first polygon of group g (three floats), when
  // it lies wholly inside the colour array; nothing for a null lod or a g
  // naming no polygon.
  void GetFacetColor(int g, ZUNODynamicArray<float>& colour, const VertexArrays* lod) const;
  // Appends, for every group in order, the sorted keys (min << 32) | max of
  // the position pairs of its edges on a group boundary. The group-boundary
  // records live only during the call.
  void GetEdges(ZUNODynamicArray<ZUNODynamicArray<uint64_t>>& edges);

  // The face output of every group made ahead, over the vertex arrays of
  // the time it was made: what GetFaceTrianlges computes, kept as each
  // group's points (position and attribute), its triangles (3 x point per
  // corner), the position its colour comes from and its polygons, and the
  // host arrays of its first output at scale 1.0. It can be made on another
  // thread, and the mesh freed.
  struct PreparedGroups {
    struct Group {
      std::vector<int32_t> pointPosition, pointAttr;
      std::vector<int> indices;
      int colourPosition = -1;
      int firstPolygon = -1;
      int polygons = 0;
    };
    // The groups and the positions they were made over; never changed once
    // made, so a copy shares them.
    struct Corners {
      std::vector<Group> groups;
      int positions = 0;    // positions of the mesh
      int64_t covered = 0;  // positions with coordinates when made
    };
    // The host arrays of a group, handed over by the first output that
    // finds the vertex arrays as they were; never shared with a copy.
    struct HostArrays {
      ZUNODefaultVisualizationPointsArrayHandle points;
      ZUNODefaultVisualizationNormalsArrayHandle normals;
      ZUNODefaultVisualizationTessellationArrayHandle tessellation;
      std::vector<float> texCoords;
    };
    // An array as it was when the output was made.
    struct Seen {
      const float* data = nullptr;
      int size = 0;
      bool Is(const ZUNODynamicArray<float>& a) const { return data == a.GetData() && size == a.GetSize(); }
    };
    std::shared_ptr<const Corners> corners;
    std::vector<HostArrays> host;  // per group once made, else empty
    Seen coordinates, normals, textureCoordinates;

    PreparedGroups() = default;
    // Shares the groups; the host arrays are not copied.
    PreparedGroups(const PreparedGroups& o) : corners(o.corners) {}
    PreparedGroups(PreparedGroups&&) = default;
    PreparedGroups& operator=(PreparedGroups&&) = default;
    PreparedGroups& operator=(const PreparedGroups&) = delete;
    int GroupCount() const { return corners ? static_cast<int>(corners->groups.size()) : 0; }
    // Group g; null when g names no group.
    const Group* GroupAt(int g) const {
      return g >= 0 && g < GroupCount() ? &corners->groups[static_cast<size_t>(g)] : nullptr;
    }
    // Bytes of the host arrays and of the groups (in full, though copies
    // share them).
    int64_t HeldBytes() const;
  };
  // Makes out from the LOD's vertex arrays (std::bad_alloc leaves it unspecified).
  void PrepareGroups(const VertexArrays& lod, PreparedGroups& out) const;
  // Makes the host arrays of groups copied without them (a copy of the LOD
  // for another shape) over that LOD's vertex arrays; false when some group
  // holds them or the arrays cover another count of positions.
  static bool PrepareHostArrays(PreparedGroups& prepared, const VertexArrays& lod);
  // What GetFaceTrianlges gives for group g, from the prepared groups: the
  // same output while as many positions have coordinates as when they were
  // made; with another count the group gives its colour and empty arrays.
  // At scale 1.0, with the coordinate, normal and texture-coordinate arrays
  // the ones they were made from, the arrays made ahead are handed over.
  static void ServePreparedGroup(PreparedGroups& prepared, int g, ZUNODefaultVisualizationPointsArrayHandle& points,
                                 ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                 ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                 std::vector<float>& texCoords, ZUNODynamicArray<float>& colour, const double& scale,
                                 const VertexArrays* lod);

  // Bytes of the arrays the mesh holds (their capacities), for benchmarks.
  int64_t HeldBytes() const;

private:
  // Group-boundary records of the positions, alive only during GetEdges.
  struct EdgeRecords;
  void ProcessEdgesAtVertices(EdgeRecords& records) const;
  // Output points and scratch of the group being built.
  struct CornerScratch;
  // Builds group g (a group number in range): its points, as position and
  // attribute, into s and 3 x point per triangle corner into indices; the
  // point count.
  void buildGroup(int g, const ZUNODynamicArray<float>& coords, CornerScratch& s, std::vector<int32_t>& pointPosition,
                  std::vector<int32_t>& pointAttr, std::vector<int>& indices) const;
  // The host arrays of one group from its points and triangle indices (the
  // index list is handed to the definition when not empty); every point's
  // position has coordinates.
  static void EmitGroup(const std::vector<int32_t>& pointPosition, const std::vector<int32_t>& pointAttr,
                        std::unique_ptr<ZUNODynamicArray<int>>& indices,
                        ZUNODefaultVisualizationPointsArrayHandle& points,
                        ZUNODefaultVisualizationNormalsArrayHandle& normals,
                        ZUNODefaultVisualizationTessellationArrayHandle& tessellation, std::vector<float>& texCoords,
                        const double& scale, const VertexArrays& lod);
  bool appendFace(int degree, int numAttrs, uint64_t bits, const ZUNOJTBitVec* vec);
  int slotCount(const std::vector<uint32_t>& start, int i) const {
    return static_cast<int>(start[static_cast<size_t>(i) + 1] - start[static_cast<size_t>(i)]);
  }
  bool hasVtx(int v) const { return v >= 0 && v < numVts_; }
  bool hasFace(int f) const { return f >= 0 && f < numFaces_; }
  // The attribute slot `slot` of position f resolves to, from its mask.
  int resolveSlotAttr(int f, int slot) const;
  // Writes every position's resolved attributes into slotAttrs_, so that
  // later attribute writes do not change what ProcessNormals resolved.
  void freezeSlotAttrs();

  // Polygons.
  std::vector<uint32_t> vtxStart_{0};  // numVts + 1 slot offsets
  std::vector<int32_t> vtxGroup_;
  std::vector<int32_t> vtxFaces_;      // face per polygon slot, -1 while empty

  // Positions.
  std::vector<uint32_t> faceStart_{0};  // numFaces + 1 slot offsets
  std::vector<int32_t> faceVtxs_;       // polygon per position slot, -1 while empty
  std::vector<uint16_t> emptySlots_;
  std::vector<uint32_t> attrStart_{0};  // numFaces + 1 attribute offsets
  std::vector<int32_t> attrs_;          // -1 until set
  // The 64-bit mask while the degree is at most cMBits, else the index of
  // the position's entry in bigMasks_.
  std::vector<uint64_t> masks_;
  std::vector<ZUNOJTBitVec> bigMasks_;
  std::vector<std::vector<int32_t>> bigSlotAttrs_;  // per bigMasks_ entry, after ProcessNormals

  ZUNODynamicArray<ZUNODynamicArray<int>> groupFacets_;
  // Positions below this have resolved slot attributes (ProcessNormals ran).
  int normalsResolved_ = 0;
  // Every slot attribute, once written out by freezeSlotAttrs (rare).
  std::vector<int32_t> slotAttrs_;
  // Reused by the face output from one group to the next.
  std::unique_ptr<CornerScratch> scratch_;
  int numVts_ = 0;
  int numFaces_ = 0;
};


// The accessors the decoder and the output call for every slot.
inline bool ZUNOJTDualVFMesh::setVtxFace(int v, int slot, int f) {
  if (!hasVtx(v) || slot < 0 || slot >= slotCount(vtxStart_, v)) return false;
  vtxFaces_[vtxStart_[static_cast<size_t>(v)] + static_cast<size_t>(slot)] = f;
  return true;
}

inline void ZUNOJTDualVFMesh::knownFaces(int v, int& count, int64_t& degreeSum) const {
  count = 0;
  degreeSum = 0;
  if (!hasVtx(v)) return;
  for (uint32_t i = vtxStart_[static_cast<size_t>(v)]; i < vtxStart_[static_cast<size_t>(v) + 1]; ++i)
    if (isValidFace(vtxFaces_[i])) {
      ++count;
      degreeSum += degree(vtxFaces_[i]);
    }
}

inline bool ZUNOJTDualVFMesh::setFaceVtx(int f, int slot, int v) {
  if (!hasFace(f) || slot < 0 || slot >= slotCount(faceStart_, f)) return false;
  int32_t& cell = faceVtxs_[faceStart_[static_cast<size_t>(f)] + static_cast<size_t>(slot)];
  if (cell != v) {
    cell = v;
    uint16_t& empty = emptySlots_[static_cast<size_t>(f)];
    if (empty > 0) --empty;
  }
  return true;
}

inline bool ZUNOJTDualVFMesh::setVtxGrp(int v, int group) {
  if (!hasVtx(v)) return false;
  vtxGroup_[static_cast<size_t>(v)] = group;
  return true;
}

inline int ZUNOJTDualVFMesh::valence(int v) const { return hasVtx(v) ? slotCount(vtxStart_, v) : 0; }

inline int ZUNOJTDualVFMesh::degree(int f) const { return hasFace(f) ? slotCount(faceStart_, f) : 0; }

inline int ZUNOJTDualVFMesh::emptyFaceSlots(int f) const { return hasFace(f) ? emptySlots_[static_cast<size_t>(f)] : 0; }

inline int ZUNOJTDualVFMesh::face(int v, int slot) const {
  return hasVtx(v) && slot >= 0 && slot < slotCount(vtxStart_, v)
             ? vtxFaces_[vtxStart_[static_cast<size_t>(v)] + static_cast<size_t>(slot)]
             : -1;
}

inline int ZUNOJTDualVFMesh::vtx(int f, int slot) const {
  return hasFace(f) && slot >= 0 && slot < slotCount(faceStart_, f)
             ? faceVtxs_[faceStart_[static_cast<size_t>(f)] + static_cast<size_t>(slot)]
             : -1;
}

inline int ZUNOJTDualVFMesh::vtxGrp(int v) const { return hasVtx(v) ? vtxGroup_[static_cast<size_t>(v)] : -1; }

inline bool ZUNOJTDualVFMesh::isValidVtx(int v) const { return hasVtx(v) && slotCount(vtxStart_, v) != 0; }

inline bool ZUNOJTDualVFMesh::isValidFace(int f) const { return hasFace(f) && slotCount(faceStart_, f) != 0; }

inline int ZUNOJTDualVFMesh::findFaceSlot(int v, int f) const {
  if (!hasVtx(v)) return -1;
  const int32_t* slots = vtxFaces_.data() + vtxStart_[static_cast<size_t>(v)];
  const int n = slotCount(vtxStart_, v);
  for (int j = 0; j < n; ++j)
    if (slots[j] == f) return j;
  return -1;
}

inline int ZUNOJTDualVFMesh::findVtxSlot(int f, int v) const {
  if (!hasFace(f)) return -1;
  const int32_t* slots = faceVtxs_.data() + faceStart_[static_cast<size_t>(f)];
  const int n = slotCount(faceStart_, f);
  for (int s = 0; s < n; ++s)
    if (slots[s] == v) return s;
  return -1;
}

// Reads Topologically Compressed Rep Data from the reader's position and
// regrows its connectivity; the reader is left on the byte after the hash.
// The caller owns the result (null only when no mesh could be allocated); a
// null reader gives an empty mesh. Inconsistent streams end the decode with
// assertions reported to Zk_ErrMgr; an exception from a compressed packet
// passes through, with everything made so far freed.
ZUNOJTDualVFMesh* DecodeTopologicallyCompressedRepData(ZUNOJTReader* reader);
