/*
 * Reads the symbol packets of one mesh, then feeds them to a decoder that rebuilds the
 * connectivity. ReadCompressedSymbols fills the streams in a fixed packet order, and Decode
 * rewinds one cursor per stream, totals the slots and runs the codec. The codec holds a pointer
 * back to this driver and pulls symbols through the Next getters, so the order of its calls
 * decides which symbol goes to which face or vertex. Afterwards each cursor is compared with its
 * stream's length, and the mesh goes through its post-passes.
 */
#include "ZUNOJTMeshCoderDriver.h"

#include <algorithm>

#include "CodeTextBitBuffer.h"
#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTDualVFMesh.h"
#include "ZUNOJTMeshDecoder.h"
#include "ZUNOJTReader.h"
#include "Zk_ErrMgr.h"

namespace {
// Lines reported to the assertion service.
constexpr int kLineFaceDegreesLeft = 41;
constexpr int kLineAttrMasksLeft = 42;
constexpr int kLineValencesLeft = 44;
constexpr int kLineGroupsLeft = 45;
constexpr int kLineFlagsLeft = 46;
constexpr int kLineHighDegreeWordsLeft = 47;
constexpr int kLineSplitFacesLeft = 48;
constexpr int kLineSplitPositionsLeft = 49;
constexpr int kLineHighDegreeWordsShort = 150;  // the word stream ends inside a mask
constexpr int kLineMaskBitsLonger = 160;        // more context-7 extra bits than masks

constexpr CDP kSymbolCdp = 2;

ZUNODynamicArray<int> readPacket(ZUNOJTReader* reader, PredictorType predictor) {
  return ReadInt32CDP2(reader, kSymbolCdp, predictor, false);
}

// Next value of a stream, advancing its cursor; `none` once it is used up.
template <typename T>
T take(const ZUNODynamicArray<T>& stream, int& cursor, T none) {
  // A read past the end leaves the cursor at the length, so further calls keep answering `none`.
  // The final check therefore finds symbols left over, but not requests that came too late.
  if (cursor < 0 || cursor >= stream.GetSize()) return none;
  return stream[cursor++];
}

void checkUsedUp(int cursor, int length, int line) {
  if (cursor != length) Zk_ErrMgr::doAssert(__FILE__, line);
}
}  // namespace

ZUNOJTMeshCoderDriver::ZUNOJTMeshCoderDriver() = default;
ZUNOJTMeshCoderDriver::~ZUNOJTMeshCoderDriver() = default;

void ZUNOJTMeshCoderDriver::ReadCompressedSymbols(ZUNOJTReader* reader) {
  if (!reader) return;
  for (auto& degrees : streams_.faceDegrees) degrees = readPacket(reader, PredictorNone);
  streams_.valences = readPacket(reader, PredictorNone);
  // Streams whose length the decoding derives: a group and a flag per new
  // vertex (valence symbol); a mask, a split and its position at most per
  // face-degree symbol.
  int64_t faceDegreeSymbols = 0;
  for (const auto& degrees : streams_.faceDegrees) faceDegreeSymbols += degrees.GetSize();
  {
    // The braces end the life of perVertex before perFace is constructed. Both need a name, since
    // an unnamed temporary would be gone before the first packet is read.
    const jt::PacketValueLimit perVertex(streams_.valences.GetSize());
    streams_.groups = readPacket(reader, PredictorNone);
    streams_.flags = readPacket(reader, Lag1);
  }
  // Stays alive to the end of the function, so it also spans the extra mask packets and both split
  // packets.
  const jt::PacketValueLimit perFace(faceDegreeSymbols);
  for (auto& masks : streams_.attrMasks) {
    const ZUNODynamicArray<int> low = readPacket(reader, PredictorNone);
    masks.Clear();
    masks.Reserve(low.GetSize());
    // Going through uint32_t keeps the upper half clear: -1 becomes 0xFFFFFFFF. Widened directly
    // it would set all 64 bits, and the OR in merge could not clear them again.
    for (int value : low) masks.Add(static_cast<uint32_t>(value));
  }

  // Context 7 holds masks of up to 64 slots: the further bits come in extra
  // packets. The shifts are done unsigned; a signed 64-bit shift of a
  // negative value would be undefined, and the bits come out the same.
  auto merge = [](ZUNODynamicArray<uint64_t>& masks, const ZUNODynamicArray<int>& bits, int shift) {
    // Masks without a matching entry keep their low bits only; surplus entries are reported and
    // otherwise ignored.
    const int common = std::min(masks.GetSize(), bits.GetSize());
    for (int i = 0; i < common; ++i) masks[i] |= static_cast<uint64_t>(static_cast<int64_t>(bits[i])) << shift;
    if (bits.GetSize() > masks.GetSize()) Zk_ErrMgr::doAssert(__FILE__, kLineMaskBitsLonger);
  };
  ZUNODynamicArray<uint64_t>& masks7 = streams_.attrMasks[kContexts - 1];
  const ZUNODynamicArray<int> next = readPacket(reader, PredictorNone);
  // The version decides how many packets follow, so a wrong branch would shift every later read.
  // With major version 9 the second packet starts at bit 30 and the third at bit 60; otherwise one
  // packet supplies bits 32 to 63.
  if (reader->GetMajorVersion() == 9) {
    const ZUNODynamicArray<int> top = readPacket(reader, PredictorNone);
    merge(masks7, next, 30);
    merge(masks7, top, 60);
  } else {
    merge(masks7, next, 32);
  }

  streams_.highDegreeMaskWords = reader->ReadVecU32();
  streams_.splitFaces = readPacket(reader, Lag1);
  streams_.splitPositions = readPacket(reader, PredictorNone);
  reader->ReadUInt32();  // composite hash, not verified
}

ZUNOJTDualVFMesh* ZUNOJTMeshCoderDriver::Decode() {
  if (!decoder_) decoder_.reset(new ZUNOJTMeshDecoder);
  codec_ = decoder_.get();
  codec_->SetDriver(this);
  // Both calls must come before Run: it reserves the mesh from the slot totals, and rewound
  // cursors let the same streams be decoded again.
  ResetCursors();
  CountSlots();
  codec_->Run();
  CheckStreamsUsedUp();
  // Owned here during the post-passes, so an exception in one of them frees the mesh.
  std::unique_ptr<ZUNOJTDualVFMesh> mesh(codec_->ReleaseMesh());
  if (mesh) {
    // The slot-write bookkeeping and spare capacity go before the mesh is kept.
    mesh->Compact();
    mesh->ProcessFaceFacetsArray();
    mesh->ProcessNormals();
  }
  return mesh.release();
}

void ZUNOJTMeshCoderDriver::ResetCursors() {
  std::fill(std::begin(faceDegreeCursor_), std::end(faceDegreeCursor_), 0);
  std::fill(std::begin(attrMaskCursor_), std::end(attrMaskCursor_), 0);
  valenceCursor_ = groupCursor_ = flagCursor_ = 0;
  highDegreeWordCursor_ = splitFaceCursor_ = splitPosCursor_ = 0;
}

void ZUNOJTMeshCoderDriver::CountSlots() {
  // Symbols that are zero, negative or above kMaxSlots add nothing. If kMaxSlots is at least 4,
  // the symbols 3, -1, 0, 4 total 7.
  auto slotTotal = [](const ZUNODynamicArray<int>& symbols) {
    int64_t total = 0;
    for (int c : symbols)
      if (c > 0 && c <= ZUNOJTDualVFMesh::kMaxSlots) total += c;
    return total;
  };
  valenceSlotTotal_ = slotTotal(streams_.valences);
  faceDegreeSlotTotal_ = 0;
  for (const auto& degrees : streams_.faceDegrees) faceDegreeSlotTotal_ += slotTotal(degrees);
}

// Also runs after the codec stopped early, in which case the unread symbols are reported here.
void ZUNOJTMeshCoderDriver::CheckStreamsUsedUp() const {
  for (int c = 0; c < kContexts; ++c) {
    checkUsedUp(faceDegreeCursor_[c], streams_.faceDegrees[c].GetSize(), kLineFaceDegreesLeft);
    checkUsedUp(attrMaskCursor_[c], streams_.attrMasks[c].GetSize(), kLineAttrMasksLeft);
  }
  checkUsedUp(valenceCursor_, streams_.valences.GetSize(), kLineValencesLeft);
  checkUsedUp(groupCursor_, streams_.groups.GetSize(), kLineGroupsLeft);
  checkUsedUp(flagCursor_, streams_.flags.GetSize(), kLineFlagsLeft);
  checkUsedUp(highDegreeWordCursor_, streams_.highDegreeMaskWords.GetSize(), kLineHighDegreeWordsLeft);
  checkUsedUp(splitFaceCursor_, streams_.splitFaces.GetSize(), kLineSplitFacesLeft);
  checkUsedUp(splitPosCursor_, streams_.splitPositions.GetSize(), kLineSplitPositionsLeft);
}

int ZUNOJTMeshCoderDriver::NextFaceDegree(int context) {
  if (context < 0 || context >= kContexts) return -1;
  return take(streams_.faceDegrees[context], faceDegreeCursor_[context], -1);
}

uint64_t ZUNOJTMeshCoderDriver::NextAttrMask(int context) {
  if (context < 0 || context >= kContexts) return 0;
  // A used-up stream gives the same 0 as a stored empty mask, so the caller cannot tell them
  // apart.
  return take(streams_.attrMasks[context], attrMaskCursor_[context], uint64_t{0});
}

void ZUNOJTMeshCoderDriver::NextHighDegreeAttrMask(ZUNOJTBitVec& mask, int bitCount) {
  const ZUNODynamicArray<uint32_t>& words = streams_.highDegreeMaskWords;
  // With no word left at all the mask gets size 0 and nothing is reported. When the words run out
  // partway, it keeps bitCount bits and the shortage is reported.
  if (highDegreeWordCursor_ >= words.GetSize() || bitCount < 0) {
    mask.resize(0);
    return;
  }
  mask.resize(0);  // all clear, whatever the mask held before
  mask.resize(bitCount);
  const int wordCount = jt::CodeTextWordCount(bitCount);
  for (int w = 0; w < wordCount; ++w) {
    if (highDegreeWordCursor_ >= words.GetSize()) {
      // The rest of this mask stays clear.
      Zk_ErrMgr::doAssert(__FILE__, kLineHighDegreeWordsShort);
      return;
    }
    const uint32_t word = words[highDegreeWordCursor_++];
    // The lowest bit of a word is the earliest slot: bit 5 of the second word (w = 1) sets slot
    // 37.
    for (int b = 0; b < 32; ++b)
      if ((word >> b) & 1u) mask.set(32 * w + b);
  }
}

int ZUNOJTMeshCoderDriver::NextValence() { return take(streams_.valences, valenceCursor_, -1); }
int ZUNOJTMeshCoderDriver::NextVtxGroup() { return take(streams_.groups, groupCursor_, -1); }
int ZUNOJTMeshCoderDriver::NextVtxFlag() { return take(streams_.flags, flagCursor_, -1); }
int ZUNOJTMeshCoderDriver::NextSplitFace() { return take(streams_.splitFaces, splitFaceCursor_, -1); }
int ZUNOJTMeshCoderDriver::NextSplitPos() { return take(streams_.splitPositions, splitPosCursor_, -1); }

int ZUNOJTMeshCoderDriver::FaceDegreeContext(int v, const ZUNOJTDualVFMesh* mesh) {
  if (!mesh) return -1;
  // Only triangles and quadrilaterals look at their faces, so the walk over
  // the slots is at most four long.
  const int valence = mesh->valence(v);
  // Valence 5 has context 6 to itself, and everything other than 3, 4 and 5 shares context 7.
  if (valence != 3 && valence != 4) return valence == 5 ? 6 : 7;
  int count = 0;
  int64_t degreeSum = 0;
  mesh->knownFaces(v, count, degreeSum);
  const int64_t known = count;
  // Compares the average degree of the known faces with 6 by multiplying, which avoids a rounded
  // division. Known degrees 5 and 7 sum to 12 = 6 * 2, giving context 1; degrees 5 and 6 sum to 11
  // and give 0. With a count and sum of 0 the middle context is chosen.
  if (valence == 3) return degreeSum < 6 * known ? 0 : degreeSum == 6 * known ? 1 : 2;
  return degreeSum < 4 * known ? 3 : degreeSum == 4 * known ? 4 : 5;
}

// Counts every symbol, including those the slot totals leave out; Run reserves for the smaller of
// this and the other side's slot total.
int ZUNOJTMeshCoderDriver::ValenceSymbolCount() const { return streams_.valences.GetSize(); }

int ZUNOJTMeshCoderDriver::FaceDegreeSymbolCount() const {
  int sum = 0;
  for (const auto& degrees : streams_.faceDegrees) sum += degrees.GetSize();
  return sum;
}

// The driver, its streams and its decoder end with this call, while the mesh outlives them because
// Decode released it to the caller.
ZUNOJTDualVFMesh* DecodeTopologicallyCompressedRepData(ZUNOJTReader* reader) {
  ZUNOJTMeshCoderDriver driver;
  driver.ReadCompressedSymbols(reader);
  return driver.Decode();
}
