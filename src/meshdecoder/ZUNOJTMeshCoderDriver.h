// Holds the symbol streams of one topologically compressed mesh, hands them
// out one symbol at a time and runs the decoding with its post-passes.
// Lives for one DecodeTopologicallyCompressedRepData call.
#pragma once
#include <cstdint>
#include <memory>

#include "ZUNODynamicArray.h"
#include "ZUNOJTBitVec.h"

class ZUNOJTDualVFMesh;
class ZUNOJTMeshCodec;
class ZUNOJTMeshDecoder;
class ZUNOJTReader;

class ZUNOJTMeshCoderDriver {
public:
  static constexpr int kContexts = 8;

  // The streams as read from the file; tests may fill them directly.
  struct Streams {
    ZUNODynamicArray<int> faceDegrees[kContexts];
    ZUNODynamicArray<int> valences;
    ZUNODynamicArray<int> groups;
    ZUNODynamicArray<int> flags;
    ZUNODynamicArray<uint64_t> attrMasks[kContexts];
    ZUNODynamicArray<uint32_t> highDegreeMaskWords;
    ZUNODynamicArray<int> splitFaces;
    ZUNODynamicArray<int> splitPositions;
  };

  ZUNOJTMeshCoderDriver();
  ZUNOJTMeshCoderDriver(const ZUNOJTMeshCoderDriver&) = delete;
  ZUNOJTMeshCoderDriver& operator=(const ZUNOJTMeshCoderDriver&) = delete;
  ~ZUNOJTMeshCoderDriver();

  // Replaces every stream with the next rep data of the reader; a null reader
  // reads nothing. Packet exceptions pass through.
  void ReadCompressedSymbols(ZUNOJTReader* reader);
  // Runs the decoder over the streams; the caller owns the result (null only
  // when no mesh could be allocated). Streams that were not used up exactly
  // are reported and the mesh is still returned.
  ZUNOJTDualVFMesh* Decode();

  Streams& GetStreams() { return streams_; }

  // Symbol getters; each answers -1 (a mask 0, a high-degree mask no bits)
  // once its stream is used up.
  int NextFaceDegree(int context);
  uint64_t NextAttrMask(int context);
  void NextHighDegreeAttrMask(ZUNOJTBitVec& mask, int bitCount);
  int NextValence();
  int NextVtxGroup();
  int NextVtxFlag();
  int NextSplitFace();
  int NextSplitPos();

  // Context 0 to 7 of the next face degree of vertex vtx; -1 without a mesh.
  static int FaceDegreeContext(int vtx, const ZUNOJTDualVFMesh* mesh);
  int ValenceSymbolCount() const;
  int FaceDegreeSymbolCount() const;
  // Sums of the valence symbols and of the face-degree symbols that can make
  // an entity, taken when Decode starts. Every polygon corner is one slot of
  // one position, so in consistent streams the two are equal, and neither
  // the polygons nor the positions made may have more slots in all than the
  // other side offers.
  int64_t ValenceSlotTotal() const { return valenceSlotTotal_; }
  int64_t FaceDegreeSlotTotal() const { return faceDegreeSlotTotal_; }

private:
  void ResetCursors();
  void CountSlots();
  void CheckStreamsUsedUp() const;

  ZUNOJTMeshCodec* codec_ = nullptr;  // the running codec (the decoder below)
  std::unique_ptr<ZUNOJTMeshDecoder> decoder_;
  Streams streams_;
  int faceDegreeCursor_[kContexts] = {};
  int attrMaskCursor_[kContexts] = {};
  int valenceCursor_ = 0;
  int groupCursor_ = 0;
  int flagCursor_ = 0;
  int highDegreeWordCursor_ = 0;
  int splitFaceCursor_ = 0;
  int splitPosCursor_ = 0;
  int64_t valenceSlotTotal_ = 0;
  int64_t faceDegreeSlotTotal_ = 0;
};
