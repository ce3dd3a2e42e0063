#include "ZUNOJTDualVFMesh.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "Zk_Def.h"
#include "Zk_Func.h"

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

ZUNOJTDualVFMesh* ZUNOJTDualVFMesh::Clone() const {
  std::unique_ptr<ZUNOJTDualVFMesh> copy(new ZUNOJTDualVFMesh);
  copy->vertices_.Reserve(vertices_.GetSize());
  for (const VtxEnt* v : vertices_) {
    std::unique_ptr<VtxEnt> ent(v ? new VtxEnt(*v) : nullptr);
    copy->vertices_.Add(ent.get());
    ent.release();
  }
  copy->faces_.Reserve(faces_.GetSize());
  for (const FaceEnt* f : faces_) {
    std::unique_ptr<FaceEnt> ent(f ? new FaceEnt : nullptr);
    if (f) {
      if (f->degree > cMBits)
        ent->mask.vec = f->mask.vec ? new ZUNOJTBitVec(*f->mask.vec) : nullptr;
      else
        ent->mask.bits = f->mask.bits;
      // The degree follows the mask, so the destructor frees a copied bit vector.
      ent->degree = f->degree;
      ent->emptySlots = f->emptySlots;
      ent->numAttrs = f->numAttrs;
      ent->vtxSlots = f->vtxSlots;
      ent->attrs = f->attrs;
      if (f->slotAttrs) {
        ent->slotAttrs = new int[f->degree];
        std::copy(f->slotAttrs, f->slotAttrs + f->degree, ent->slotAttrs);
      }
    }
    copy->faces_.Add(ent.get());
    ent.release();
  }
  copy->groupFacets_ = groupFacets_;
  copy->numVts_ = numVts_;
  copy->numFaces_ = numFaces_;
  return copy.release();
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
  const int64_t limit = kGroupSlack + int64_t{kGroupsPerPolygon} * count;
  auto groupOf = [limit](const VtxEnt* e) { return e && e->group >= 0 && e->group < limit ? e->group : -1; };

  std::vector<int> perGroup;
  for (const VtxEnt* e : vertices_) {
    const int g = groupOf(e);
    if (g < 0) continue;
    if (g >= static_cast<int>(perGroup.size())) perGroup.resize(static_cast<size_t>(g) + 1, 0);
    ++perGroup[g];
  }
  const int groups = static_cast<int>(perGroup.size());
  // Lists of unused group numbers stay without storage.
  groupFacets_.std().assign(static_cast<size_t>(groups), ZUNODynamicArray<int>(0));
  for (int g = 0; g < groups; ++g) groupFacets_[g].Reserve(perGroup[g]);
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

// ---- Output to the host ----

namespace {
// Floats i .. i + n - 1 of a, when all lie inside it.
const float* Floats(const ZUNODynamicArray<float>& a, int64_t i, int n) {
  return i >= 0 && i + n <= a.GetSize() ? a.GetData() + i : nullptr;
}

// Output points of one position while a face is built: the last point made
// for it, its attribute, and whether its points carry more than one
// attribute. Open addressing over non-negative position keys, at most half
// full.
class CornerMap {
public:
  struct Entry {
    int position = -1;  // -1: free slot
    int point = -1;
    int attr = -1;
    bool mixed = false;
  };
  explicit CornerMap(int expected) { rehash(capacityFor(expected)); }
  // The entry of position f, made empty (point -1) when absent.
  Entry& at(int f) {
    if (2 * (used_ + 1) > static_cast<int64_t>(slots_.size())) rehash(2 * slots_.size());
    Entry* e = find(f);
    if (e->position < 0) {
      e->position = f;
      ++used_;
    }
    return *e;
  }

private:
  static size_t capacityFor(int expected) {
    size_t c = 16;
    while (c < 2 * static_cast<size_t>(expected > 0 ? expected : 0)) c *= 2;
    return c;
  }
  Entry* find(int f) {
    const size_t mask = slots_.size() - 1;
    size_t i = (static_cast<uint32_t>(f) * 0x9E3779B1u) & mask;
    while (slots_[i].position >= 0 && slots_[i].position != f) i = (i + 1) & mask;
    return &slots_[i];
  }
  void rehash(size_t capacity) {
    std::vector<Entry> old;
    old.swap(slots_);
    slots_.assign(capacity, Entry());
    for (const Entry& e : old)
      if (e.position >= 0) *find(e.position) = e;
  }
  std::vector<Entry> slots_;
  int64_t used_ = 0;
};
}  // namespace

int ZUNOJTDualVFMesh::GetNumberOfFaceFacets(int g) const {
  return g >= 0 && g < groupFacets_.GetSize() ? groupFacets_[g].GetSize() : -1;
}

void ZUNOJTDualVFMesh::GetFaceTrianlges(int g, ZUNODefaultVisualizationPointsArrayHandle& points,
                                        ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                        ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                        std::vector<float>& texCoords, ZUNODynamicArray<float>& colour,
                                        const double& scale, const VertexArrays* lod) {
  if (!lod || g < 0 || g >= groupFacets_.GetSize()) return;
  const ZUNODynamicArray<int>& polygons = groupFacets_[g];
  const int n = polygons.GetSize();
  if (n == 0) return;
  const ZUNODynamicArray<float>& coords = lod->coordinates;

  // Room for every polygon fanned whole; cut corners only leave it unused.
  int64_t triangles = 0;
  for (int v : polygons) triangles += std::max(0, valence(v) - 2);
  std::unique_ptr<ZUNODynamicArray<int>> indices(
      new ZUNODynamicArray<int>(static_cast<int>(std::min<int64_t>(3 * triangles, INT32_MAX))));
  CornerMap map(2 * n);
  std::vector<int> pointPosition, pointAttr;
  pointPosition.reserve(static_cast<size_t>(2) * n);
  pointAttr.reserve(static_cast<size_t>(2) * n);
  std::vector<int> corners;
  bool colourTaken = false;

  for (int v : polygons) {
    const int val = valence(v);
    corners.clear();
    for (int k = 0; k < val; ++k) {
      const int f = face(v, k);
      if (!faceEnt(f) || !Floats(coords, 3 * int64_t{f}, 3)) continue;
      const int a = slotAttr(f, findVtxSlot(f, v));
      CornerMap::Entry& e = map.at(f);
      if (e.point < 0 || e.mixed || e.attr != a) {
        if (e.point >= 0) e.mixed = true;
        e.point = static_cast<int>(pointPosition.size());
        e.attr = a;
        pointPosition.push_back(f);
        pointAttr.push_back(a);
      }
      corners.push_back(e.point);
    }
    if (!colourTaken && !lod->colours.IsEmpty()) {
      if (const float* c = Floats(lod->colours, 3 * int64_t{face(v, 0)}, 3))
        for (int i = 0; i < 3; ++i) colour.Add(c[i]);
      colourTaken = true;
    }
    for (size_t t = 1; t + 1 < corners.size(); ++t) {
      indices->Add(3 * corners[0]);
      indices->Add(3 * corners[t]);
      indices->Add(3 * corners[t + 1]);
    }
  }

  tessellation = ZUNODefaultVisualizationTessellationArrayHandle(new ZUNODefaultVisualizationTessellationArray(1));
  if (!indices->IsEmpty()) {
    ZUNODefaultVisualizationTessellationDefinitionHandle definition(new ZUNODefaultVisualizationTessellationDefinition());
    ZUNODynamicArray<int>* handed = indices.get();
    definition->AddTessellationData(handed);
    if (!handed) indices.release();  // the definition owns it now
    tessellation->AddTessellationData(1, definition.get());
  }

  const int count = static_cast<int>(pointPosition.size());
  points = ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(count));
  normals = ZUNODefaultVisualizationNormalsArrayHandle(new ZUNODefaultVisualizationNormalsArray(count));
  const ZUNODynamicArray<float>& uv = lod->textureCoordinates;
  const bool unit = Zk_Func::equal(scale, 1.0, Zk_Def::FuzzReal);
  if (!uv.IsEmpty()) texCoords.reserve(texCoords.size() + 2 * static_cast<size_t>(count));
  for (int p = 0; p < count; ++p) {
    const int64_t f = pointPosition[static_cast<size_t>(p)];
    const float* c = coords.GetData() + 3 * f;
    if (unit)
      points->AddPoint(c);
    else
      points->AddPoint(static_cast<float>(c[0] * scale), static_cast<float>(c[1] * scale),
                       static_cast<float>(c[2] * scale));
    if (!uv.IsEmpty()) {
      const float* t = Floats(uv, 2 * f, 2);
      for (int i = 0; i < 2; ++i) {
        const float value = t ? t[i] : 0.0f;
        texCoords.push_back(unit ? value : static_cast<float>(value * scale));
      }
    }
    if (!lod->normals.IsEmpty()) {
      static const float kNoNormal[3] = {1.0f, 0.0f, 0.0f};
      const float* normal = Floats(lod->normals, 3 * int64_t{pointAttr[static_cast<size_t>(p)]}, 3);
      normals->AddNormal(normal ? normal : kNoNormal);
    }
  }
}

void ZUNOJTDualVFMesh::GetFacetColor(int g, ZUNODynamicArray<float>& colour, const VertexArrays* lod) const {
  if (!lod || lod->colours.IsEmpty() || g < 0 || g >= groupFacets_.GetSize() || groupFacets_[g].IsEmpty()) return;
  if (const float* c = Floats(lod->colours, 3 * int64_t{groupFacets_[g][0]}, 3))
    for (int i = 0; i < 3; ++i) colour.Add(c[i]);
}

namespace {
// Key of an unordered pair, larger value in the high half; the values are
// widened as signed 64-bit numbers and combined without sign arithmetic.
uint64_t PairKey(int high, int low) {
  return (static_cast<uint64_t>(static_cast<int64_t>(high)) << 32) | static_cast<uint64_t>(static_cast<int64_t>(low));
}

bool Contains(const ZUNODynamicArray<uint64_t>& keys, uint64_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

void ZUNOJTDualVFMesh::ProcessEdgesAtVertices() {
  for (FaceEnt* e : faces_) {
    if (!e || e->degree == 0) continue;
    const int d = e->degree;
    for (int i = 0; i < d; ++i) {
      const int a = e->vtxSlots[i];
      const int b = e->vtxSlots[(i + 1) % d];
      if (!vtxEnt(a) || !vtxEnt(b)) continue;
      const int ga = vtxEnt(a)->group, gb = vtxEnt(b)->group;
      if (ga == gb) continue;
      if (!e->edgesAtVertex) {
        e->edgesAtVertex = new EdgesAtVertex;
        e->edgesAtVertex->groupPairs.Reserve(d);
        e->edgesAtVertex->firstPolygons.Reserve(d);
        e->edgesAtVertex->secondPolygons.Reserve(d);
      }
      EdgesAtVertex& r = *e->edgesAtVertex;
      const uint64_t key = PairKey(std::max(ga, gb), std::min(ga, gb));
      if (!Contains(r.groupPairs, key)) r.groupPairs.Add(key);
      r.firstPolygons.Add(a);
      r.secondPolygons.Add(b);
    }
  }
}

void ZUNOJTDualVFMesh::FreeEdgesAtVertices() {
  for (FaceEnt* e : faces_)
    if (e) {
      delete e->edgesAtVertex;
      e->edgesAtVertex = nullptr;
    }
}

namespace {
// The polygons across from v at one position: the partner after v in the
// first entry naming v first, and the one before v in the first entry
// naming v second; -1 for none.
void Partners(const ZUNOJTDualVFMesh::EdgesAtVertex& r, int v, int out[2]) {
  out[0] = out[1] = -1;
  for (int i = 0; i < r.firstPolygons.GetSize(); ++i)
    if (r.firstPolygons[i] == v) {
      out[0] = r.secondPolygons[i];
      break;
    }
  for (int i = 0; i < r.secondPolygons.GetSize(); ++i)
    if (r.secondPolygons[i] == v) {
      out[1] = r.firstPolygons[i];
      break;
    }
  if (out[1] == out[0]) out[1] = -1;
}

bool HasPartner(const int p[2]) { return p[0] != -1 || p[1] != -1; }
}  // namespace

void ZUNOJTDualVFMesh::GetEdges(ZUNODynamicArray<ZUNODynamicArray<uint64_t>>& edges) {
  ProcessEdgesAtVertices();
  edges.Reserve(edges.GetSize() + groupFacets_.GetSize());
  for (const ZUNODynamicArray<int>& group : groupFacets_) {
    std::set<uint64_t> keys;
    for (int v : group) {
      const int n = valence(v);
      if (n <= 0) continue;
      int start = 0;
      for (int j = n - 1; j >= 1; --j)
        if (degree(face(v, j)) == 2) {
          start = j;
          break;
        }
      int c = start;
      for (int step = 0; step < n; ++step) {
        if (step > 0) c = (c + 1) % n;
        const int fa = face(v, c), fb = face(v, (c + 1) % n);
        const FaceEnt* ea = faceEnt(fa);
        const FaceEnt* eb = faceEnt(fb);
        if (!ea || !eb || !ea->edgesAtVertex || !eb->edgesAtVertex) continue;
        const EdgesAtVertex& ra = *ea->edgesAtVertex;
        const EdgesAtVertex& rb = *eb->edgesAtVertex;
        bool shared = false;
        for (uint64_t key : ra.groupPairs)
          if (Contains(rb.groupPairs, key)) {
            shared = true;
            break;
          }
        if (!shared) continue;
        int pa[2], pb[2];
        Partners(ra, v, pa);
        Partners(rb, v, pb);
        if (!HasPartner(pa) || !HasPartner(pb)) continue;
        for (int x : pa)
          if (x != -1 && (x == pb[0] || x == pb[1])) {
            keys.insert(PairKey(std::min(fa, fb), std::max(fa, fb)));
            break;
          }
        if (ea->degree == 2) {
          const int slot = findFaceSlot(v, fb);
          if (slot >= 0) c = slot;
        }
      }
    }
    ZUNODynamicArray<uint64_t> list(static_cast<int>(keys.size()));
    for (uint64_t key : keys) list.Add(key);
    edges.Add(std::move(list));
  }
  FreeEdgesAtVertices();
}
