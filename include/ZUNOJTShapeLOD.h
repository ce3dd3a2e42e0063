// One shape level of detail, read from a shape-LOD segment: a tri-strip set or
// polygon set element with its vertex data and, for a topologically
// compressed tri-strip set, the decoded mesh. Its segment GUID keys the
// per-file model's shape lookup. Held through ZUNOJTShapeLODHandle.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ZUNODefaultVisualizationNormalsArray.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODefaultVisualizationTessellationArray.h"
#include "ZUNODynamicArray.h"
#include "ZUNOHashMap.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTSegment.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJTDualVFMesh;

class ZUNOJT_EXPORT ZUNOJTShapeLOD : public ZUNOJTSegment {
public:
  // Kind of an auxiliary vertex field, by its type code.
  enum Data : signed char {
    kData1 = 1, kData2, kData3, kData4, kData5, kData6, kData7, kData8, kData9, kData10
  };
  // Bit numbers of the 64-bit vertex binding.
  enum VertexBinding : int {
    kBindCoordinate0 = 0, kBindCoordinate1 = 1, kBindCoordinate2 = 2,
    kBindNormal = 3,
    kBindColor0 = 4, kBindColor1 = 5,
    kBindFlag = 6,
    kBindTexture0 = 8,  // channel k uses bits 8 + 4k .. 11 + 4k
  };

  // Empty, segment GUID all ones; reads the element that objectType names.
  // bytesMode keeps coordinates and normals as packed floats in byte buffers.
  ZUNOJTShapeLOD(const _GUID& objectType, bool bytesMode);
  // Copies arrays and maps; the copy holds no byte buffers and no mesh. The
  // vertex arrays and the index list are shared, read only, until a writable
  // accessor gives a LOD its own: o's move into shared blocks (their data stay
  // where they are), so o is not to be copied from two threads at once.
  ZUNOJTShapeLOD(const ZUNOJTShapeLOD& o);
  ZUNOJTShapeLOD& operator=(const ZUNOJTShapeLOD&) = delete;
  ~ZUNOJTShapeLOD() override;

  // Always 0; a null reader reads nothing. An element that cannot be decoded
  // (a broken packet, unequal Deering code arrays, JT 8 data that do not
  // inflate) throws Zk_Exception with the read-problem text; the LOD is then
  // half read and is to be dropped by the caller.
  ZUNOResult Read(ZUNOJTReader* reader) override;
  void readShapeSetLOD(ZUNOJTReader* reader);

  // Sets mesh to a new tri-strip adapter over this LOD, except for a polyline set.
  void GetMeshData(ZUNOJTIxoTriStripsHandle& mesh);

  // ---- Faces for the host ----
  // JT 8 strips: 1 when the merge switch is on and bytes mode off, else the
  // strip count (primitive list length - 1). Else the decoded mesh's group
  // count; else 0.
  int GetFaceCount();
  // Face `face` into three new host arrays. A decoded mesh gives one
  // triangle list per group (texture coordinates appended to texCoords);
  // JT 8 strips give one strip definition per strip (format 2), each index
  // 3 x its point, and with a colour binding of 1 three colour floats per
  // strip (from its first vertex) appended to colours. Coordinates are
  // multiplied by scale unless it is 1.0 within the host tolerance.
  // Bad input: a face outside 0..GetFaceCount() - 1 gives no output (the
  // handles are kept). Bytes mode gives empty arrays and no definitions. A
  // strip is cut before its first vertex whose record, index or coordinates
  // are missing (a purged LOD has none); a strip left empty adds no
  // definition and no colour. A missing normal is (0, 0, 0). Capacities are
  // bounded by the vertex data that exist. A lossy merged face consumes the
  // vertex index list, so asking for it again gives no definitions.
  void GetFaceMeshData(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                       ZUNODefaultVisualizationNormalsArrayHandle& normals,
                       ZUNODefaultVisualizationTessellationArrayHandle& tessellation, std::vector<float>& texCoords,
                       ZUNODynamicArray<float>& colours, const double& scale);
  // Appends the colour of mesh group `face` (three floats); nothing without a mesh.
  void GetFacetColor(int face, ZUNODynamicArray<float>& colour);
  // Polygons of mesh group `face`; -1 without a mesh or for no such group.
  int GetNumberOfFaceFacets(int face);
  // out := a copy of the texture coordinates (nothing when out is the LOD's own array).
  void GetTextureCoordinates(ZUNODynamicArray<float>& out);
  // Appends the group-boundary edges of the decoded mesh as polylines: per
  // group, the polyline count so far to indices, then one new points array
  // per chain of its edges, holding the unscaled coordinates of its vertices
  // (a closed chain repeats its first point at the end). The mesh is then
  // released, so edges are taken once; nothing happens without a mesh.
  // Bad input: a vertex without coordinates is left out, and a polyline left
  // with fewer than two points is not appended.
  void GetEdgesData(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines,
                    ZUNODynamicArray<int>& indices);
  // Writes the tri-strip faces as ASCII STL to name + ".stl" in the
  // temporary-file folder (TMPDIR, else /tmp), each ':' of name first
  // replaced by '_' in the caller's string. Faces of a decoded mesh are not
  // written, and the adapter hands out no strips, so the file holds the
  // header line and "endsolid". Nothing is written when no temporary folder
  // is usable or the file cannot be opened. The LOD must be held by a handle.
  void DumpSTLFile(ZUNOString& name);

  const _GUID& GetElementObjectType() const { return objectType_; }
  bool IsBytesMode() const { return bytesMode_; }
  bool IsRawBytes() const { return rawBytes_; }
  bool IsTriStripSet() const;
  bool IsPolygonSet() const;
  bool IsPolylineSet() const;
  int16_t GetVersion() const { return version_; }
  const unsigned char* GetLODQuantizationParameters() const { return lodQuant_; }
  const unsigned char* GetRepQuantizationParameters() const { return repQuant_; }
  unsigned char GetNormalBinding() const { return normalBinding_; }
  unsigned char GetTextureCoordBinding() const { return textureBinding_; }
  unsigned char GetColorBinding() const { return colorBinding_; }

  ZUNOJTDualVFMesh* GetMesh() const { return mesh_.get(); }
  // Deletes the decoded mesh and its prepared output (the LOD then reports
  // no mesh faces).
  void ReleaseMesh();
  // Makes the face and edge output of the decoded mesh ahead, so that the
  // thread that decoded it does that work, and frees the mesh: the face,
  // facet colour and edge calls then give what the mesh would have given
  // (faces over the coordinates as they are when served, as long as as many
  // positions have coordinates as now). Without a mesh, makes the strip
  // definitions of a merged lossy JT 8 face ahead; its first output takes
  // them while its index and primitive lists and point count are the ones
  // they were made from. On a copy for another shape, makes the host arrays
  // of its prepared faces. False, with nothing changed, when there is
  // nothing to make or no memory for it.
  bool PrepareOutput();
  // A decoded mesh or its prepared output: faces are mesh groups.
  bool HasMeshFaces() const { return mesh_ || prepared_; }
  // Triangle corners of the prepared faces (for benchmarks).
  int64_t PreparedIndexCount() const;
  // Names the prepared faces, which the copies for other shapes share (null
  // for none), so that a sum over LODs counts them once (for benchmarks).
  const void* PreparedFacesKey() const;

  // ---- One segment named by several shapes ----
  // True when serving it changes the LOD: face or edge output releases the
  // mesh or consumes the index list, and the adapter may purge the vertex
  // arrays. A LOD that holds none of these can serve every shape as it is.
  bool IsChangedByOutput() const;
  // A new LOD for another shape with everything the face and edge output
  // read: what the copy constructor copies and the byte buffers and the mesh.
  ZUNOJTShapeLOD* CopyForAnotherShape() const;

  // The per-vertex arrays handed to the tessellation. Each writable accessor
  // gives the LOD its own array, with the same contents, when it shares it
  // with copies (taken when no other LOD holds it, else copied); the owner
  // may then write or replace it.
  ZUNODynamicArray<float>& GetVertexCoordinates();
  ZUNODynamicArray<float>& GetVertexNormals();
  ZUNODynamicArray<float>& GetRawVertexData();
  ZUNODynamicArray<float>& GetVertexColors();
  ZUNODynamicArray<int>& GetVertexIndexList();
  ZUNODynamicArray<int>& GetPrimitiveListIndices() { return primitiveList_; }
  ZUNODynamicArray<float>& GetTextureCoordinates();
  // The same arrays as the output reads them, shared or not.
  const ZUNODynamicArray<float>& VertexCoordinates() const { return vertexCoords_.View(); }
  const ZUNODynamicArray<float>& VertexNormals() const { return vertexNormals_.View(); }
  const ZUNODynamicArray<float>& RawVertexData() const { return rawVertexData_.View(); }
  const ZUNODynamicArray<float>& VertexColors() const { return vertexColors_.View(); }
  const ZUNODynamicArray<int>& VertexIndexList() const { return vertexIndexList_.View(); }
  const ZUNODynamicArray<float>& TextureCoordinates() const { return textureCoords_.View(); }
  // Replaces the coordinates, normals, raw records, colours and index list by
  // new empty arrays, without copying what copies of the LOD share.
  void ReleaseVertexArrays();
  const unsigned char* GetVertexBytes() const { return vertexBytes_; }
  int64_t GetVertexBytesSize() const { return vertexBytesSize_; }
  const unsigned char* GetNormalBytes() const { return normalBytes_; }
  int64_t GetNormalBytesSize() const { return normalBytesSize_; }

  // Bit b of the binding, 0 or 1.
  static int GetBinding(const int64_t& binding, int bit);
  // The kinds and component counts of the 46 field type codes: one pair of
  // tables for the process, built on first use (thread-safe) and then only read.
  const ZUNOHashMap<signed char, Data>& GetFieldTypeMap() const;
  const ZUNOHashMap<signed char, signed char>& GetFieldTypeComponentMap() const;

  // Steps of Read.
  void ReadBaseShapeLODData(ZUNOJTReader* reader);
  void ReadVertexLOD(ZUNOJTReader* reader);
  void ReadVertexShapeLODData(ZUNOJTReader* reader);
  void ReadVertexLODJT9(ZUNOJTReader* reader);
  void ReadTopoMeshLODData(ZUNOJTReader* reader);
  void ReadTopoMeshTopologicallyComressedLODData(ZUNOJTReader* reader);
  void ReadTopologicallyCompressedRepData(ZUNOJTReader* reader);
  void ReadTopologicallyCompressedVertexRecords(ZUNOJTReader* reader);
  void ReadTopoMeshComressedLODData(ZUNOJTReader* reader);
  void ReadTopoMeshCompressedRepDataV1(ZUNOJTReader* reader);
  void ReadTopoMeshCompressedRepDataV2(ZUNOJTReader* reader);
  void ReadVertexBasedShapeCompressedRepData(ZUNOJTReader* reader);
  void ReadQuantizationParameters(ZUNOJTReader* reader);

  // Vertex data.
  void ReadAccordingToVertexBindings(ZUNOJTReader* reader, int64_t& binding);
  void ReadCompressedVertexCoordinateArray(ZUNOJTReader* reader);
  void ReadCompressedVertexCoordinateBytes(ZUNOJTReader* reader);
  void ReadCompressedVertexNormalArray(ZUNOJTReader* reader);
  void ReadCompressedVertexNormalBytes(ZUNOJTReader* reader);
  void ReadCompressedVertexColorArray(ZUNOJTReader* reader);
  void ReadCompressedVertexTextureCoordinateArray(ZUNOJTReader* reader);
  void ReadCompressedVertexFlagArray(ZUNOJTReader* reader);
  void ReadPointQuantizerData(ZUNOJTReader* reader, uQdata quantizers[3]);
  void ReadTextureQuantizerData(ZUNOJTReader* reader, signed char count);
  void ReadLosslessVertexData(ZUNOJTReader* reader);
  void lossyVertexData(ZUNOJTReader* reader);
  void lossyVertexDataBytes(ZUNOJTReader* reader);

private:
  friend struct ZUNOJTShapeLODTestAccess;
  // An array the copies of a LOD share, read only, until one asks to write it.
  template <typename T>
  class Shared {
  public:
    Shared() = default;
    // Shares o's array (an empty one is not shared).
    Shared(const Shared& o) : own_(0) {
      if (o.View().IsEmpty()) return;
      o.Share();
      block_ = o.block_;
    }
    Shared& operator=(const Shared&) = delete;
    const ZUNODynamicArray<T>& View() const { return block_ ? *block_ : own_; }
    // The LOD's own array; *seen, a record of the shared array's data, is
    // moved along with it.
    ZUNODynamicArray<T>& Own(const T** seen = nullptr) {
      if (block_) {
        const T* before = block_->GetData();
        if (block_.use_count() == 1)
          own_ = std::move(*block_);
        else
          own_ = *block_;
        block_.reset();
        if (seen && *seen == before) *seen = own_.GetData();
      }
      return own_;
    }
    // Moves the array into a shared block; its data stay where they are.
    void Share() const {
      if (block_) return;
      block_ = std::make_shared<ZUNODynamicArray<T>>(std::move(own_));
      own_ = ZUNODynamicArray<T>(0);
    }
    void Release() {
      own_ = ZUNODynamicArray<T>();
      block_.reset();
    }

  private:
    mutable ZUNODynamicArray<T> own_;  // empty while block_ holds the array
    mutable std::shared_ptr<ZUNODynamicArray<T>> block_;
  };

  void GetFaceTriStrips(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                        ZUNODefaultVisualizationNormalsArrayHandle& normals,
                        ZUNODefaultVisualizationTessellationArrayHandle& tessellation, ZUNODynamicArray<float>& colours,
                        const double& scale);
  void MergeTriStripsForLossyCompression(ZUNODefaultVisualizationPointsArrayHandle& points,
                                         ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                         ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                         const double& scale);
  // Serves mesh group `face`; with ImportEdges off the mesh is released after its last group.
  void GetFaceTrianlges(int face, ZUNODefaultVisualizationPointsArrayHandle& points,
                        ZUNODefaultVisualizationNormalsArrayHandle& normals,
                        ZUNODefaultVisualizationTessellationArrayHandle& tessellation, std::vector<float>& texCoords,
                        ZUNODynamicArray<float>& colours, const double& scale);
  // The strip definitions of the merged lossy face over count points.
  void AddMergedStrips(ZUNODefaultVisualizationTessellationArray& tessellation, int count) const;
  bool PrepareMergedStrips();
  // GetEdgesData from the prepared output.
  void GetPreparedEdges(ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle>& polylines,
                        ZUNODynamicArray<int>& indices) const;
  int ReadVersion(ZUNOJTReader* reader) const;
  void SetVertexBytes(unsigned char* bytes, int64_t size);
  int InflateIntoArray(const unsigned char* in, unsigned long n, uint64_t expected, uint64_t capacity, int keep,
                       uint64_t& length);
  void SetNormalBytes(unsigned char* bytes, int64_t size);
  // I16, I64 auxiliary binding and, when it is negative, the counted fields.
  void ReadAuxiliaryFields(ZUNOJTReader* reader);

  _GUID objectType_;
  int16_t version_ = 0;
  unsigned char lodQuant_[4] = {0, 0, 0, 0};
  unsigned char normalBinding_ = 0;
  unsigned char textureBinding_ = 0;
  unsigned char colorBinding_ = 0;
  unsigned char repQuant_[4] = {0, 0, 0, 0};
  ZUNODynamicArray<int> primitiveList_;
  Shared<float> rawVertexData_;
  Shared<float> vertexCoords_;
  Shared<float> vertexNormals_;
  Shared<float> vertexColors_;
  Shared<int> vertexIndexList_;
  unsigned char* vertexBytes_ = nullptr;
  int64_t vertexBytesSize_ = 0;
  unsigned char* normalBytes_ = nullptr;
  int64_t normalBytesSize_ = 0;
  ZUNOJTReader* reader_ = nullptr;
  std::unique_ptr<ZUNOJTDualVFMesh> mesh_;
  struct PreparedOutput;
  std::unique_ptr<PreparedOutput> prepared_;
  struct PreparedStrips;
  std::unique_ptr<PreparedStrips> mergedStrips_;  // taken by the first merged lossy face
  bool bytesMode_;
  bool rawBytes_ = false;
  Shared<float> textureCoords_;
};
