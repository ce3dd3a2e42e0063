#include "ZUNOJTMeshDecoder.h"

#include <algorithm>
#include <climits>

#include "ZUNOJTMeshCoderDriver.h"
#include "Zk_ErrMgr.h"

namespace {
// Lines reported to the assertion service.
constexpr int kLineBadValence = 60;  // 0, or more slots than 16 bits hold
constexpr int kLineCornersBeyondDegrees = 65;  // more polygon corners than face slots
constexpr int kLineBadDegree = 75;   // more slots than 16 bits hold
constexpr int kLineSlotsBeyondValences = 80;  // more face slots than polygon corners
constexpr int kLineTooManyAttrs = 89;
constexpr int kLineSplitFaceBelow = 110;
constexpr int kLineSplitFaceRange = 118;
constexpr int kLineSplitPosBelow = 137;
}  // namespace

int ZUNOJTMeshDecoder::ioVtxInit() { return ioVtx(-1, -1); }

int ZUNOJTMeshDecoder::ioVtx(int, int) {
  if (!driver_ || !mesh_) return -1;
  const int c = driver_->NextValence();
  if (c < 0) return -1;
  if (c == 0 || c > ZUNOJTDualVFMesh::kMaxSlots) {
    // The symbol sizes the polygon's slots: a corrupt stream.
    Zk_ErrMgr::doAssert(__FILE__, kLineBadValence);
    Stop();
    return -2;
  }
  // A short run of packet bytes can hold millions of symbols; polygons whose
  // corners no position could take would only be allocated to stay apart.
  if (vertexSlots_ + c > driver_->FaceDegreeSlotTotal()) {
    Zk_ErrMgr::doAssert(__FILE__, kLineCornersBeyondDegrees);
    Stop();
    return -2;
  }
  vertexSlots_ += c;
  const int v = mesh_->numVts();
  mesh_->newVtx(v, c);
  mesh_->setVtxGrp(v, driver_->NextVtxGroup());
  driver_->NextVtxFlag();  // one per polygon, set on those that close a hole; not needed here
  return v;
}

int ZUNOJTMeshDecoder::ioFace(int v, int) {
  if (!driver_ || !mesh_) return -1;
  const int d = driver_->NextFaceDegree(ZUNOJTMeshCoderDriver::FaceDegreeContext(v, mesh_.get()));
  if (d < 1) return -1;
  if (d > ZUNOJTDualVFMesh::kMaxSlots) {
    Zk_ErrMgr::doAssert(__FILE__, kLineBadDegree);
    Stop();
    return -2;
  }
  // Slots no polygon could fill would only be allocated to stay empty.
  if (faceSlots_ + d > driver_->ValenceSlotTotal()) {
    Zk_ErrMgr::doAssert(__FILE__, kLineSlotsBeyondValences);
    Stop();
    return -2;
  }
  faceSlots_ += d;
  const int f = mesh_->numFaces();
  int a = 0;
  if (d > ZUNOJTDualVFMesh::cMBits) {
    ZUNOJTBitVec mask;
    driver_->NextHighDegreeAttrMask(mask, d);
    a = mask.countSet(d);
    mesh_->newFace(f, d, a, &mask);
  } else {
    const uint64_t mask = driver_->NextAttrMask(std::min(std::max(d - 2, 0), 7));
    a = ZUNOJTDualVFMesh::CountBits(mask);
    mesh_->newFace(f, d, a, mask);
  }
  // The second test keeps the attribute numbering inside 32 bits.
  if (a > d || a > INT_MAX - nextAttr_) {
    Zk_ErrMgr::doAssert(__FILE__, kLineTooManyAttrs);
    return -2;
  }
  for (int i = 0; i < a; ++i) mesh_->setFaceAttr(f, i, nextAttr_++);
  return f;
}

int ZUNOJTMeshDecoder::ioSplitFace(int, int) {
  if (!driver_) return -1;
  const int t = driver_->NextSplitFace();
  if (t < -1) {
    Zk_ErrMgr::doAssert(__FILE__, kLineSplitFaceBelow);
    return -1;
  }
  if (t == -1) return -1;
  const int length = activeFaces_.GetSize();
  if (t < 1 || t > length) {
    Zk_ErrMgr::doAssert(__FILE__, kLineSplitFaceRange);
    return -2;
  }
  return activeFaces_[length - t];
}

int ZUNOJTMeshDecoder::ioSplitPos(int, int) {
  if (!driver_) return -1;
  const int p = driver_->NextSplitPos();
  if (p < -1) {
    Zk_ErrMgr::doAssert(__FILE__, kLineSplitPosBelow);
    return -1;
  }
  return p;
}
