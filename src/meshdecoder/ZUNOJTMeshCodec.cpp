#include "ZUNOJTMeshCodec.h"

#include <algorithm>
#include <new>

#include "ZUNOJTMeshCoderDriver.h"
#include "Zk_ErrMgr.h"

namespace {
// Lines reported to the assertion service.
constexpr int kLineMeshAllocation = 24;
constexpr int kLinePlacedVertex = 101;
constexpr int kLineNoPolygonLeft = 120;  // a face still has an empty slot when the valences end
constexpr int kLineBadSplit = 150;       // a split names no face, or a slot outside it
constexpr int kLineForwardWalk = 194;
constexpr int kLineBackwardWalk = 217;
constexpr int kLineActivateRemaining = 231;

// At most this many live queue entries, counted from the end, compete for the
// next active face: the choice costs constant work per face.
constexpr int kActiveWindow = 16;

int prevSlot(int s, int count) { return s == 0 ? count - 1 : s - 1; }

// The first empty slot of f at or after `from`. The codec only ever writes
// polygons into face slots, never -1, so the slots before one it filled stay
// filled and the search need not start at 0 again.
int firstEmptyFrom(const ZUNOJTDualVFMesh& m, int f, int from) {
  for (int s = from; s < m.degree(f); ++s)
    if (m.vtx(f, s) == -1) return s;
  return -1;
}
int nextSlot(int s, int count) { return s == count - 1 ? 0 : s + 1; }
}  // namespace

ZUNOJTMeshCodec::~ZUNOJTMeshCodec() = default;

void ZUNOJTMeshCodec::Run() {
  if (!mesh_) {
    try {
      mesh_.reset(new ZUNOJTDualVFMesh);
    } catch (const std::bad_alloc&) {
      Zk_ErrMgr::doAssert(__FILE__, kLineMeshAllocation);
      return;
    }
  }
  mesh_->clear();
  activeFaces_.Clear();
  faceDone_.resize(0);
  nextAttr_ = 0;
  vertexSlots_ = 0;
  faceSlots_ = 0;
  stopped_ = false;
  if (driver_) {
    // Every entity needs at least one slot on the other side, so neither can
    // outnumber the other side's slots; this keeps a stream of millions of
    // cheap symbols from reserving for entities the run will never make.
    mesh_->ReserveVtxArray(static_cast<int>(
        std::min<int64_t>(driver_->ValenceSymbolCount(), driver_->FaceDegreeSlotTotal())));
    mesh_->ReserveFaceArray(static_cast<int>(
        std::min<int64_t>(driver_->FaceDegreeSymbolCount(), driver_->ValenceSlotTotal())));
    // The decoder stops before the polygon corners outgrow the face-degree
    // slots or the position slots outgrow the valences, so neither slot
    // array can pass the smaller of the two totals.
    const int64_t slots = std::min(driver_->ValenceSlotTotal(), driver_->FaceDegreeSlotTotal());
    mesh_->ReserveSlots(slots, slots);
  }
  bool found = true;
  while (found && !stopped_) RunComponent(found);
}

void ZUNOJTMeshCodec::RunComponent(bool& found) {
  found = true;
  const int v = ioVtxInit();
  ZUNOJTDualVFMesh* m = mesh_.get();
  if (v < 0 || !m) {
    found = false;
    return;
  }
  for (int s = 0; s < m->valence(v) && !stopped_; ++s) ActivateFace(v, s);

  for (int f = NextActiveFace(); f != -1 && !stopped_; f = NextActiveFace()) {
    for (int s = firstEmptyFrom(*m, f, 0); s != -1; s = firstEmptyFrom(*m, f, s)) {
      const int u = ioVtx(f, s);
      if (u < 0) {
        // No polygon can fill the slot, so no later step can make progress.
        if (u == -1) Zk_ErrMgr::doAssert(__FILE__, kLineNoPolygonLeft);
        Stop();
        break;
      }
      m->setVtxFace(u, 0, f);
      AddVtxToFace(u, 0, f, s);
      if (m->vtx(f, s) != u || m->face(u, 0) != f) Zk_ErrMgr::doAssert(__FILE__, kLinePlacedVertex);
      CompleteVtx(u, s);
      if (stopped_) break;
    }
    faceDone_.set(f);
  }
}

int ZUNOJTMeshCodec::ActivateFace(int v, int j) {
  const int r = ioFace(v, j);
  ZUNOJTDualVFMesh* m = mesh_.get();
  if (!m) return r;
  if (r >= 0) {
    activeFaces_.Add(r);
    const bool vertexSet = m->setVtxFace(v, j, r);
    const bool faceSet = m->setFaceVtx(r, 0, v);
    return vertexSet && faceSet ? r : -2;
  }
  if (r != -1) return r;

  // A split: both symbols are always taken, in this order.
  const int f = ioSplitFace(v, j);
  const int p = ioSplitPos(v, j);
  if (f == -2 || j == -1) return -2;
  if (f < 0 || p < 0 || p >= m->degree(f)) {
    Zk_ErrMgr::doAssert(__FILE__, kLineBadSplit);
    return -2;
  }
  m->setVtxFace(v, j, f);
  AddVtxToFace(v, j, f, p);
  return f;
}

void ZUNOJTMeshCodec::AddVtxToFace(int v, int j, int f, int s) {
  ZUNOJTDualVFMesh* m = mesh_.get();
  if (!m) return;
  const int d = m->degree(f);
  const int n = m->valence(v);
  if (s < 0 || s >= d || j < 0 || j >= n) return;
  m->setFaceVtx(f, s, v);

  // The polygons beside v around f share an edge with v; their slots next to
  // f name the faces of v's neighbouring slots.
  const int a = m->vtx(f, prevSlot(s, d));
  if (a != -1) {
    const int k = m->findFaceSlot(a, f);
    const int jNext = nextSlot(j, n);
    if (k != -1 && m->face(v, jNext) == -1) m->setVtxFace(v, jNext, m->face(a, prevSlot(k, m->valence(a))));
  }
  const int b = m->vtx(f, nextSlot(s, d));
  if (b != -1) {
    const int k = m->findFaceSlot(b, f);
    const int jPrev = prevSlot(j, n);
    if (k != -1 && m->face(v, jPrev) == -1) m->setVtxFace(v, jPrev, m->face(b, nextSlot(k, m->valence(b))));
  }
}

void ZUNOJTMeshCodec::CompleteVtx(int v, int s0) {
  ZUNOJTDualVFMesh* m = mesh_.get();
  if (!m) return;
  const int n = m->valence(v);
  const int f0 = m->face(v, 0);

  // Forward through the faces already known, placing v into each.
  int j = 1;
  int prev = f0;
  int sp = s0;
  while (j < n) {
    const int f = m->face(v, j);
    if (f == -1) break;
    const int a = m->vtx(prev, prevSlot(sp, m->degree(prev)));
    if (a == -1) break;
    const int t = m->findVtxSlot(f, a);
    if (t < 0) {
      Zk_ErrMgr::doAssert(__FILE__, kLineForwardWalk);
      break;
    }
    sp = prevSlot(t, m->degree(f));
    AddVtxToFace(v, j, f, sp);
    ++j;
    prev = f;
  }
  if (j >= n) return;

  // Backward from slot 0 the same way.
  int k = n - 1;
  prev = f0;
  sp = s0;
  while (k >= j) {
    const int f = m->face(v, k);
    if (f == -1) break;
    const int b = m->vtx(prev, nextSlot(sp, m->degree(prev)));
    if (b == -1) break;
    const int t = m->findVtxSlot(f, b);
    if (t < 0) {
      Zk_ErrMgr::doAssert(__FILE__, kLineBackwardWalk);
      break;
    }
    sp = nextSlot(t, m->degree(f));
    AddVtxToFace(v, k, f, sp);
    --k;
    prev = f;
  }

  for (int i = j; i <= k && !stopped_; ++i)
    if (ActivateFace(v, i) < -1) Zk_ErrMgr::doAssert(__FILE__, kLineActivateRemaining);
}

int ZUNOJTMeshCodec::NextActiveFace() {
  while (!activeFaces_.IsEmpty() && faceDone_.test(activeFaces_[activeFaces_.GetSize() - 1]))
    activeFaces_.RemoveAt(activeFaces_.GetSize() - 1);
  if (!mesh_) return -1;
  int best = 9999999;
  int result = -1;
  // The bound moves down as done entries are removed, so kActiveWindow live
  // entries are looked at whenever there are that many.
  for (int i = activeFaces_.GetSize() - 1; i >= std::max(activeFaces_.GetSize() - kActiveWindow, 0); --i) {
    const int f = activeFaces_[i];
    if (faceDone_.test(f)) {
      activeFaces_.RemoveAt(i);
      continue;
    }
    const int empty = mesh_->emptyFaceSlots(f);
    if (empty < best) {
      best = empty;
      result = f;
    }
  }
  return result;
}
