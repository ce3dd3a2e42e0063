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
// a setter) and touches nothing. The mesh owns its entities.
#pragma once
#include <cstdint>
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

  // One polygon.
  struct VtxEnt {
    ZUNOJT_MEMORY_OPERATORS
    // Room for exactly the slots: one allocation per polygon.
    explicit VtxEnt(int slots = 0) : faceSlots(slots) {}
    uint16_t valence = 0;
    int32_t group = -1;
    ZUNODynamicArray<int> faceSlots;  // face per slot, -1 while empty
    // Valid faces among the slots and their degree sum, kept as slots are
    // written; exact unless a slot was given a face that did not exist yet.
    int32_t knownFaces = 0;
    int64_t knownDegrees = 0;
    bool namesLaterFace = false;
  };

  // Group-boundary record of one position, alive only while edges are gathered.
  struct EdgesAtVertex {
    ZUNOJT_MEMORY_OPERATORS
    ZUNODynamicArray<uint64_t> groupPairs;
    ZUNODynamicArray<int> firstPolygons;
    ZUNODynamicArray<int> secondPolygons;
  };

  // One position.
  struct FaceEnt {
    ZUNOJT_MEMORY_OPERATORS
    FaceEnt(int slots = 0, int attributes = 0) : vtxSlots(slots), attrs(attributes) {}
    FaceEnt(const FaceEnt&) = delete;
    FaceEnt& operator=(const FaceEnt&) = delete;
    ~FaceEnt();

    uint16_t degree = 0;
    uint16_t emptySlots = 0;
    uint16_t numAttrs = 0;
    // The 64-bit mask while degree <= cMBits, else an owned bit vector.
    union {
      uint64_t bits;
      ZUNOJTBitVec* vec;
    } mask{0};
    ZUNODynamicArray<int> vtxSlots;  // polygon per slot, -1 while empty
    ZUNODynamicArray<int> attrs;     // numAttrs entries, -1 until set
    EdgesAtVertex* edgesAtVertex = nullptr;
    int* slotAttrs = nullptr;  // degree entries once ProcessNormals ran
  };

  ZUNOJTDualVFMesh() = default;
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
  // degrees, without a walk over the slots.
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
  // Resolves the attribute used in every slot of every position.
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

private:
  // Builds the group-boundary record of every position that has polygons of
  // two groups side by side.
  void ProcessEdgesAtVertices();
  void FreeEdgesAtVertices();
  const VtxEnt* vtxEnt(int v) const;
  VtxEnt* vtxEnt(int v);
  const FaceEnt* faceEnt(int f) const;
  FaceEnt* faceEnt(int f);
  bool appendFace(int degree, int numAttrs, uint64_t bits, const ZUNOJTBitVec* vec);

  ZUNODynamicArray<VtxEnt*> vertices_;
  ZUNODynamicArray<FaceEnt*> faces_;
  ZUNODynamicArray<ZUNODynamicArray<int>> groupFacets_;
  int numVts_ = 0;
  int numFaces_ = 0;
};

// Reads Topologically Compressed Rep Data from the reader's position and
// regrows its connectivity; the reader is left on the byte after the hash.
// The caller owns the result (null only when no mesh could be allocated); a
// null reader gives an empty mesh. Inconsistent streams end the decode with
// assertions reported to Zk_ErrMgr; an exception from a compressed packet
// passes through, with everything made so far freed.
ZUNOJTDualVFMesh* DecodeTopologicallyCompressedRepData(ZUNOJTReader* reader);
