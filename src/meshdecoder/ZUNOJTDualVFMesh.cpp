#include "ZUNOJTDualVFMesh.h"

#include <vector>
#include <new>

namespace {
// Appends an entity the array then owns; frees it when the append fails.
template <typename T>
void addOwned(ZUNODynamicArray<T*>& array, T* ent) {
  try {
    array.Add(ent);
  } catch (...) {
    delete ent;
    throw;
  }
}
}  // namespace

ZUNOJTDualVFMesh::FaceEnt::~FaceEnt() {
  if (degree > cMBits) delete mask.vec;
  delete edgesAtVertex;
  delete[] slotAttrs;
}

ZUNOJTDualVFMesh::~ZUNOJTDualVFMesh() { clear(); }

bool ZUNOJTDualVFMesh::clear() {
  for (VtxEnt* v : vertices_) delete v;
  for (FaceEnt* f : faces_) delete f;
  vertices_.Clear();
  faces_.Clear();
  groupFacets_.Clear();
  numVts_ = 0;
  numFaces_ = 0;
  return true;
}

void ZUNOJTDualVFMesh::ReserveVtxArray(int n) {
  if (n >= 0 && n > vertices_.GetCapacity()) vertices_.Reserve(n);
}

void ZUNOJTDualVFMesh::ReserveFaceArray(int n) {
  if (n >= 0 && n > faces_.GetCapacity()) faces_.Reserve(n);
}

bool ZUNOJTDualVFMesh::newVtx(int /*v*/, int valence) {
  const bool inRange = valence >= 0 && valence <= kMaxSlots;
  VtxEnt* ent = nullptr;
  try {
    ent = new VtxEnt(inRange ? valence : 0);
    if (inRange) {
      ent->valence = static_cast<uint16_t>(valence);
      ent->faceSlots.std().assign(static_cast<size_t>(valence), -1);
    }
  } catch (const std::bad_alloc&) {
    delete ent;
    ent = nullptr;
  }
  addOwned(vertices_, ent);
  numVts_ = vertices_.GetSize();
  return ent && inRange && valence != 0;
}

bool ZUNOJTDualVFMesh::appendFace(int degree, int numAttrs, uint64_t bits, const ZUNOJTBitVec* vec) {
  const bool inRange = degree >= 0 && degree <= kMaxSlots && numAttrs >= 0 && numAttrs <= kMaxSlots;
  FaceEnt* ent = nullptr;
  try {
    ent = inRange ? new FaceEnt(degree, numAttrs) : new FaceEnt;
    if (inRange) {
      if (degree > cMBits) {
        ZUNOJTBitVec* copy = vec ? new ZUNOJTBitVec(*vec) : new ZUNOJTBitVec;
        if (!vec)
          for (int i = 0; i < 64; ++i)
            if ((bits >> i) & 1u) copy->set(i);
        ent->mask.vec = copy;
      } else if (vec) {
        uint64_t m = 0;
        for (int i = 0; i < 64; ++i)
          if (vec->test(i)) m |= uint64_t{1} << i;
        ent->mask.bits = m;
      } else {
        ent->mask.bits = bits;
      }
      // The degree is set only once the mask matches it, so the destructor
      // frees a bit vector exactly when one was made.
      ent->degree = static_cast<uint16_t>(degree);
      ent->emptySlots = ent->degree;
      ent->numAttrs = static_cast<uint16_t>(numAttrs);
      ent->vtxSlots.std().assign(static_cast<size_t>(degree), -1);
      ent->attrs.std().assign(static_cast<size_t>(numAttrs), -1);
    }
  } catch (const std::bad_alloc&) {
    delete ent;
    ent = nullptr;
  }
  addOwned(faces_, ent);
  numFaces_ = faces_.GetSize();
  return ent && inRange;
}

bool ZUNOJTDualVFMesh::newFace(int, int degree, int numAttrs, uint64_t mask) {
  return appendFace(degree, numAttrs, mask, nullptr);
}

bool ZUNOJTDualVFMesh::newFace(int, int degree, int numAttrs, const ZUNOJTBitVec* mask) {
  static const ZUNOJTBitVec kEmpty;
  return appendFace(degree, numAttrs, 0, mask ? mask : &kEmpty);
}

const ZUNOJTDualVFMesh::VtxEnt* ZUNOJTDualVFMesh::vtxEnt(int v) const {
  return v >= 0 && v < vertices_.GetSize() ? vertices_[v] : nullptr;
}
ZUNOJTDualVFMesh::VtxEnt* ZUNOJTDualVFMesh::vtxEnt(int v) {
  return v >= 0 && v < vertices_.GetSize() ? vertices_[v] : nullptr;
}
const ZUNOJTDualVFMesh::FaceEnt* ZUNOJTDualVFMesh::faceEnt(int f) const {
  return f >= 0 && f < faces_.GetSize() ? faces_[f] : nullptr;
}
ZUNOJTDualVFMesh::FaceEnt* ZUNOJTDualVFMesh::faceEnt(int f) {
  return f >= 0 && f < faces_.GetSize() ? faces_[f] : nullptr;
}

bool ZUNOJTDualVFMesh::setVtxFace(int v, int slot, int f) {
  VtxEnt* e = vtxEnt(v);
  if (!e || slot < 0 || slot >= e->valence) return false;
  // A face's validity never changes once it exists, so what was counted
  // when written is still what counts now.
  const int old = e->faceSlots[slot];
  if (isValidFace(old)) {
    --e->knownFaces;
    e->knownDegrees -= degree(old);
  }
  e->faceSlots[slot] = f;
  if (isValidFace(f)) {
    ++e->knownFaces;
    e->knownDegrees += degree(f);
  } else if (f >= numFaces_) {
    e->namesLaterFace = true;
  }
  return true;
}

void ZUNOJTDualVFMesh::knownFaces(int v, int& count, int64_t& degreeSum) const {
  count = 0;
  degreeSum = 0;
  const VtxEnt* e = vtxEnt(v);
  if (!e) return;
  if (!e->namesLaterFace) {
    count = e->knownFaces;
    degreeSum = e->knownDegrees;
    return;
  }
  for (int f : e->faceSlots)
    if (isValidFace(f)) {
      ++count;
      degreeSum += degree(f);
    }
}

bool ZUNOJTDualVFMesh::setFaceVtx(int f, int slot, int v) {
  FaceEnt* e = faceEnt(f);
  if (!e || slot < 0 || slot >= e->degree) return false;
  if (e->vtxSlots[slot] != v) {
    e->vtxSlots[slot] = v;
    if (e->emptySlots > 0) --e->emptySlots;
  }
  return true;
}

bool ZUNOJTDualVFMesh::setFaceAttr(int f, int i, int attr) {
  FaceEnt* e = faceEnt(f);
  if (!e || i < 0 || i >= e->numAttrs) return false;
  e->attrs[i] = attr;
  return true;
}

bool ZUNOJTDualVFMesh::setVtxGrp(int v, int group) {
  VtxEnt* e = vtxEnt(v);
  if (!e) return false;
  e->group = group;
  return true;
}

int ZUNOJTDualVFMesh::valence(int v) const {
  const VtxEnt* e = vtxEnt(v);
  return e ? e->valence : 0;
}

int ZUNOJTDualVFMesh::degree(int f) const {
  const FaceEnt* e = faceEnt(f);
  return e ? e->degree : 0;
}

int ZUNOJTDualVFMesh::emptyFaceSlots(int f) const {
  const FaceEnt* e = faceEnt(f);
  return e ? e->emptySlots : 0;
}

int ZUNOJTDualVFMesh::numAttrs(int f) const {
  const FaceEnt* e = faceEnt(f);
  return e ? e->numAttrs : 0;
}

int ZUNOJTDualVFMesh::face(int v, int slot) const {
  const VtxEnt* e = vtxEnt(v);
  return e && slot >= 0 && slot < e->valence ? e->faceSlots[slot] : -1;
}

int ZUNOJTDualVFMesh::vtx(int f, int slot) const {
  const FaceEnt* e = faceEnt(f);
  return e && slot >= 0 && slot < e->degree ? e->vtxSlots[slot] : -1;
}

uint64_t ZUNOJTDualVFMesh::attrMask(int f) const {
  const FaceEnt* e = faceEnt(f);
  return e && e->degree <= cMBits ? e->mask.bits : 0;
}

ZUNOJTBitVec* ZUNOJTDualVFMesh::attrMaskV(int f) const {
  const FaceEnt* e = faceEnt(f);
  return e && e->degree > cMBits ? e->mask.vec : nullptr;
}

int ZUNOJTDualVFMesh::faceAttr(int f, int i) const {
  if (f < 0 || f >= numFaces_) return 0;
  const FaceEnt* e = faceEnt(f);
  return e && i >= 0 && i < e->numAttrs ? e->attrs[i] : 0;
}

int ZUNOJTDualVFMesh::vtxGrp(int v) const {
  if (v < 0 || v >= numVts_) return -1;
  const VtxEnt* e = vtxEnt(v);
  return e ? e->group : -1;
}

bool ZUNOJTDualVFMesh::isValidVtx(int v) const {
  const VtxEnt* e = v < numVts_ ? vtxEnt(v) : nullptr;
  return e && e->valence != 0;
}

bool ZUNOJTDualVFMesh::isValidFace(int f) const {
  const FaceEnt* e = f < numFaces_ ? faceEnt(f) : nullptr;
  return e && e->degree != 0;
}

int ZUNOJTDualVFMesh::findFaceSlot(int v, int f) const {
  const VtxEnt* e = vtxEnt(v);
  if (!e) return -1;
  for (int j = 0; j < e->valence; ++j)
    if (e->faceSlots[j] == f) return j;
  return -1;
}

int ZUNOJTDualVFMesh::findVtxSlot(int f, int v) const {
  const FaceEnt* e = faceEnt(f);
  if (!e) return -1;
  for (int s = 0; s < e->degree; ++s)
    if (e->vtxSlots[s] == v) return s;
  return -1;
}

int ZUNOJTDualVFMesh::numAttrs() const {
  int sum = 0;
  for (int f = 0; f < numFaces_; ++f) sum += numAttrs(f);
  return sum;
}

int ZUNOJTDualVFMesh::slotAttr(int f, int slot) const {
  const FaceEnt* e = faceEnt(f);
  return e && e->slotAttrs && slot >= 0 && slot < e->degree ? e->slotAttrs[slot] : -1;
}

void ZUNOJTDualVFMesh::ProcessFaceFacetsArray() {
  const int count = vertices_.GetSize();
  // A group number can only be meaningful below the polygon count; anything
  // else from the file would size an unbounded number of lists.
  auto groupOf = [count](const VtxEnt* e) { return e && e->group >= 0 && e->group < count ? e->group : -1; };

  std::vector<int> perGroup;
  for (const VtxEnt* e : vertices_) {
    const int g = groupOf(e);
    if (g < 0) continue;
    if (g >= static_cast<int>(perGroup.size())) perGroup.resize(static_cast<size_t>(g) + 1, 0);
    ++perGroup[g];
  }
  const int groups = static_cast<int>(perGroup.size());
  groupFacets_.Resize(groups);
  for (int g = 0; g < groups; ++g) {
    groupFacets_[g].Clear();
    groupFacets_[g].Reserve(perGroup[g]);
  }
  for (int v = 0; v < count; ++v) {
    int g = groupOf(vertices_[v]);
    if (g >= 0) groupFacets_[g].Add(v);
  }
}

void ZUNOJTDualVFMesh::ProcessNormals() {
  for (FaceEnt* e : faces_) {
    if (!e) continue;
    delete[] e->slotAttrs;
    e->slotAttrs = nullptr;
    const int d = e->degree;
    e->slotAttrs = new int[d];
    auto bit = [e](int i) { return e->degree <= cMBits ? ((e->mask.bits >> i) & 1u) != 0 : e->mask.vec->test(i); };
    int k = 0;
    for (int i = 0; i < d; ++i) {
      if (bit(i)) {
        // A mask with more set bits than attributes has no attribute left.
        e->slotAttrs[i] = k < e->numAttrs ? e->attrs[k] : -1;
        ++k;
      } else if (i == 0) {
        // Slot 0 continues the last run around the position; with no
        // attribute at all there is nothing to continue.
        e->slotAttrs[0] = e->numAttrs > 0 ? e->attrs[e->numAttrs - 1] : -1;
      } else {
        e->slotAttrs[i] = e->slotAttrs[i - 1];
      }
    }
  }
}
