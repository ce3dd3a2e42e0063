/*
 * Stores a polygon mesh in dual form and turns it into output arrays per group: a mesh vertex
 * stands for a polygon, a mesh face for a position. Slots and attributes lie in flat arrays, where
 * entry i spans start[i] to start[i + 1]. Once newVtx and newFace have made the entries,
 * ProcessFaceFacetsArray lists the polygons of each group and ProcessNormals settles the slot
 * attributes. buildGroup then fans polygons into triangles and EmitGroup writes the host arrays,
 * on request in GetFaceTrianlges or ahead in PrepareGroups for ServePreparedGroup. GetEdges finds
 * the edges between groups from the same lists.
 */
#include "ZUNOJTDualVFMesh.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "Zk_Def.h"
#include "Zk_Func.h"

namespace {
template <typename T>
void release(std::vector<T>& v) {
  // Swapping with an empty temporary frees the storage, which clear() alone would keep.
  std::vector<T>().swap(v);
}

// Capacity beyond this share of the size is handed back by Compact.
template <typename T>
void shrinkSlack(std::vector<T>& v) {
  if (v.capacity() - v.size() > v.size() / 8 + 16) v.shrink_to_fit();
}

template <typename T>
size_t heldBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

// Bits 0 .. n - 1 of a bit vector as a 64-bit mask (n <= 64).
uint64_t lowBits(const ZUNOJTBitVec& vec) {
  uint64_t m = 0;
  for (int i = 0; i < 64; ++i)
    if (vec.test(i)) m |= uint64_t{1} << i;
  return m;
}
}  // namespace

// Output points of the positions while a group is built: per position, the
// last point made for it, its attribute, and whether its points carry more
// than one attribute. Indexed by position; an entry belongs to the group
// being built when its stamp is the current one, so one array serves every
// group without being cleared.
struct ZUNOJTDualVFMesh::CornerScratch {
  struct Entry {
    // Stamp 0 marks an entry as belonging to no group, since Begin never leaves the current stamp
    // at 0.
    uint32_t stamp = 0;
    int32_t point = -1;
    int32_t attr = -1;
    int32_t mixed = 0;
  };
  std::vector<Entry> entries;
  uint32_t stamp = 0;
  std::vector<int32_t> pointPosition, pointAttr, corners;

  // Starts a group over positions 0 .. positions - 1.
  void Begin(int positions) {
    if (entries.size() < static_cast<size_t>(positions)) entries.resize(static_cast<size_t>(positions));
    // When the 32-bit stamp wraps to 0, entries could still hold stamps that would come up again,
    // so all are reset and counting restarts at 1.
    if (++stamp == 0) {
      for (Entry& e : entries) e.stamp = 0;
      stamp = 1;
    }
  }
};

bool ZUNOJTDualVFMesh::clear() {
  release(vtxGroup_);
  release(vtxFaces_);
  release(faceVtxs_);
  release(emptySlots_);
  release(attrs_);
  release(masks_);
  release(bigMasks_);
  release(bigSlotAttrs_);
  release(slotAttrs_);
  // The start arrays keep a single 0, because the slot range of entry i is read from start[i] and
  // start[i + 1] and newVtx adds only the end offset. assign keeps the old storage, hence the
  // shrink_to_fit calls.
  vtxStart_.assign(1, 0);
  faceStart_.assign(1, 0);
  attrStart_.assign(1, 0);
  vtxStart_.shrink_to_fit();
  faceStart_.shrink_to_fit();
  attrStart_.shrink_to_fit();
  groupFacets_ = ZUNODynamicArray<ZUNODynamicArray<int>>();
  normalsResolved_ = 0;
  scratch_.reset();
  numVts_ = 0;
  numFaces_ = 0;
  return true;
}

// The caller owns the copy. scratch_ is left out, as GetFaceTrianlges makes it when it is missing.
ZUNOJTDualVFMesh* ZUNOJTDualVFMesh::Clone() const {
  std::unique_ptr<ZUNOJTDualVFMesh> copy(new ZUNOJTDualVFMesh);
  copy->vtxStart_ = vtxStart_;
  copy->vtxGroup_ = vtxGroup_;
  copy->vtxFaces_ = vtxFaces_;
  copy->faceStart_ = faceStart_;
  copy->faceVtxs_ = faceVtxs_;
  copy->emptySlots_ = emptySlots_;
  copy->attrStart_ = attrStart_;
  copy->attrs_ = attrs_;
  copy->masks_ = masks_;
  copy->bigMasks_ = bigMasks_;
  copy->bigSlotAttrs_ = bigSlotAttrs_;
  copy->groupFacets_ = groupFacets_;
  copy->normalsResolved_ = normalsResolved_;
  copy->slotAttrs_ = slotAttrs_;
  copy->numVts_ = numVts_;
  copy->numFaces_ = numFaces_;
  return copy.release();
}

void ZUNOJTDualVFMesh::ReserveVtxArray(int n) {
  if (n < 0 || static_cast<size_t>(n) <= vtxGroup_.capacity()) return;
  vtxStart_.reserve(static_cast<size_t>(n) + 1);
  vtxGroup_.reserve(static_cast<size_t>(n));
}

void ZUNOJTDualVFMesh::ReserveFaceArray(int n) {
  if (n < 0 || static_cast<size_t>(n) <= masks_.capacity()) return;
  faceStart_.reserve(static_cast<size_t>(n) + 1);
  attrStart_.reserve(static_cast<size_t>(n) + 1);
  emptySlots_.reserve(static_cast<size_t>(n));
  masks_.reserve(static_cast<size_t>(n));
}

void ZUNOJTDualVFMesh::ReserveSlots(int64_t vertexSlots, int64_t faceSlots) {
  if (vertexSlots > 0) vtxFaces_.reserve(static_cast<size_t>(vertexSlots));
  if (faceSlots > 0) faceVtxs_.reserve(static_cast<size_t>(faceSlots));
}

void ZUNOJTDualVFMesh::Compact() {
  shrinkSlack(vtxStart_);
  shrinkSlack(vtxGroup_);
  shrinkSlack(vtxFaces_);
  shrinkSlack(faceStart_);
  shrinkSlack(faceVtxs_);
  shrinkSlack(emptySlots_);
  shrinkSlack(attrStart_);
  shrinkSlack(attrs_);
  shrinkSlack(masks_);
}

int64_t ZUNOJTDualVFMesh::HeldBytes() const {
  size_t n = heldBytes(vtxStart_) + heldBytes(vtxGroup_) + heldBytes(vtxFaces_) +
             heldBytes(faceStart_) + heldBytes(faceVtxs_) +
             heldBytes(emptySlots_) + heldBytes(attrStart_) + heldBytes(attrs_) + heldBytes(masks_) +
             heldBytes(slotAttrs_);
  for (const ZUNOJTBitVec& b : bigMasks_) n += static_cast<size_t>(b.size());
  for (const auto& a : bigSlotAttrs_) n += heldBytes(a);
  for (const auto& g : groupFacets_) n += static_cast<size_t>(g.GetCapacity()) * sizeof(int);
  if (scratch_)
    n += heldBytes(scratch_->entries) + heldBytes(scratch_->pointPosition) + heldBytes(scratch_->pointAttr) +
         heldBytes(scratch_->corners);
  return static_cast<int64_t>(n);
}

// Polygons are numbered in the order of the calls; the passed index is ignored. A valence out of
// range still appends a polygon, without slots, so that later numbers keep their place; the result
// is false then and also for valence 0. Valences 3 and 4 make vtxStart_ 0, 3, 7.
bool ZUNOJTDualVFMesh::newVtx(int /*v*/, int valence) {
  const bool inRange = valence >= 0 && valence <= kMaxSlots;
  const int slots = inRange ? valence : 0;
  const size_t vertices = vtxGroup_.size(), corners = vtxFaces_.size();
  try {
    vtxFaces_.resize(corners + static_cast<size_t>(slots), -1);
    vtxStart_.push_back(static_cast<uint32_t>(vtxFaces_.size()));
    vtxGroup_.push_back(-1);
  } catch (...) {
    // Nothing is appended: every array goes back to its length before.
    vtxFaces_.resize(corners);
    vtxStart_.resize(vertices + 1);
    vtxGroup_.resize(vertices);
    throw;
  }
  numVts_ = static_cast<int>(vtxGroup_.size());
  return inRange && valence != 0;
}

// Adds one position under the next number, even for a degree or attribute count out of range,
// which makes it empty and returns false. Slots and attributes start at -1 until they are set. If
// a step throws, the arrays return to their earlier lengths, so the per-position arrays cannot
// drift apart.
bool ZUNOJTDualVFMesh::appendFace(int degree, int numAttrs, uint64_t bits, const ZUNOJTBitVec* vec) {
  const bool inRange = degree >= 0 && degree <= kMaxSlots && numAttrs >= 0 && numAttrs <= kMaxSlots;
  if (!inRange) degree = numAttrs = 0;
  const size_t faces = masks_.size(), slots = faceVtxs_.size(), attributes = attrs_.size();
  const size_t big = bigMasks_.size();
  try {
    uint64_t mask = 0;
    if (degree > cMBits) {
      // The mesh keeps its own copy; a 64-bit mask becomes a bit vector.
      ZUNOJTBitVec copy;
      if (vec) {
        copy = *vec;
      } else {
        for (int i = 0; i < 64; ++i)
          if ((bits >> i) & 1u) copy.set(i);
      }
      // Beyond cMBits slots masks_ holds an index into bigMasks_ in place of bits: 0 for the first
      // such position, 1 for the second. Readers must look at the degree before they use the
      // entry.
      mask = bigMasks_.size();
      bigMasks_.push_back(std::move(copy));
    } else {
      mask = vec ? lowBits(*vec) : bits;
    }
    faceVtxs_.resize(slots + static_cast<size_t>(degree), -1);
    attrs_.resize(attributes + static_cast<size_t>(numAttrs), -1);
    faceStart_.push_back(static_cast<uint32_t>(faceVtxs_.size()));
    attrStart_.push_back(static_cast<uint32_t>(attrs_.size()));
    emptySlots_.push_back(static_cast<uint16_t>(degree));
    masks_.push_back(mask);
  } catch (...) {
    faceVtxs_.resize(slots);
    attrs_.resize(attributes);
    faceStart_.resize(faces + 1);
    attrStart_.resize(faces + 1);
    emptySlots_.resize(faces);
    masks_.resize(faces);
    bigMasks_.resize(big);
    throw;
  }
  numFaces_ = static_cast<int>(masks_.size());
  return inRange;
}

bool ZUNOJTDualVFMesh::newFace(int, int degree, int numAttrs, uint64_t mask) {
  return appendFace(degree, numAttrs, mask, nullptr);
}

bool ZUNOJTDualVFMesh::newFace(int, int degree, int numAttrs, const ZUNOJTBitVec* mask) {
  static const ZUNOJTBitVec kEmpty;
  return appendFace(degree, numAttrs, 0, mask ? mask : &kEmpty);
}

bool ZUNOJTDualVFMesh::setFaceAttr(int f, int i, int attr) {
  if (!hasFace(f) || i < 0 || i >= slotCount(attrStart_, f)) return false;
  // What ProcessNormals resolved stays as it was resolved.
  if (f < normalsResolved_ && slotAttrs_.empty()) freezeSlotAttrs();
  // Once frozen, slotAttrs_ answers slotAttr, so for a resolved position the new value shows there
  // after the next ProcessNormals, which drops the frozen table.
  attrs_[attrStart_[static_cast<size_t>(f)] + static_cast<size_t>(i)] = attr;
  return true;
}

int ZUNOJTDualVFMesh::numAttrs(int f) const { return hasFace(f) ? slotCount(attrStart_, f) : 0; }

uint64_t ZUNOJTDualVFMesh::attrMask(int f) const {
  // For a large position the entry is an index and not bits, so 0 is returned and attrMaskV has to
  // be asked.
  return hasFace(f) && slotCount(faceStart_, f) <= cMBits ? masks_[static_cast<size_t>(f)] : 0;
}

ZUNOJTBitVec* ZUNOJTDualVFMesh::attrMaskV(int f) const {
  if (!hasFace(f) || slotCount(faceStart_, f) <= cMBits) return nullptr;
  // The pointer leads into bigMasks_; appending another large position can move the vectors and
  // leave it dangling.
  return const_cast<ZUNOJTBitVec*>(&bigMasks_[static_cast<size_t>(masks_[static_cast<size_t>(f)])]);
}

// Out of range gives 0 here, which may also be a real attribute, while slotAttr gives -1.
// numAttrs(f) tells the two apart.
int ZUNOJTDualVFMesh::faceAttr(int f, int i) const {
  return hasFace(f) && i >= 0 && i < slotCount(attrStart_, f)
             ? attrs_[attrStart_[static_cast<size_t>(f)] + static_cast<size_t>(i)]
             : 0;
}

int ZUNOJTDualVFMesh::numAttrs() const { return static_cast<int>(attrs_.size()); }

// f must be below normalsResolved_ and slot below the degree, as the callers check; ProcessNormals
// fills the table for large positions. Example with mask bits 1 and 3 and attributes 7 and 9: slot
// 2 sees only bit 1 and gets 7, slot 4 sees both and gets 9, and slot 0 sees none and takes the
// last attribute, 9.
int ZUNOJTDualVFMesh::resolveSlotAttr(int f, int slot) const {
  const size_t i = static_cast<size_t>(f);
  const int32_t* attrs = attrs_.data() + attrStart_[i];
  const int count = slotCount(attrStart_, f);
  if (slotCount(faceStart_, f) > cMBits) return bigSlotAttrs_[static_cast<size_t>(masks_[i])][static_cast<size_t>(slot)];
  // The run that covers the slot begins at the highest set bit at or below
  // it and takes attribute k, k the set bits before that one; with none, the
  // slot continues the last run around the position.
  const uint64_t upTo = slot >= 63 ? masks_[i] : masks_[i] & ((uint64_t{2} << slot) - 1);
  if (upTo == 0) return count > 0 ? attrs[count - 1] : -1;
  const int k = CountBits(upTo) - 1;
  return k < count ? attrs[k] : -1;
}

int ZUNOJTDualVFMesh::slotAttr(int f, int slot) const {
  // Positions appended after the last ProcessNormals answer -1 until it runs again.
  if (f < 0 || f >= normalsResolved_ || f >= numFaces_ || slot < 0 || slot >= slotCount(faceStart_, f)) return -1;
  if (!slotAttrs_.empty()) return slotAttrs_[faceStart_[static_cast<size_t>(f)] + static_cast<size_t>(slot)];
  return resolveSlotAttr(f, slot);
}

void ZUNOJTDualVFMesh::freezeSlotAttrs() {
  // Filled aside and swapped in at the end, because a non-empty slotAttrs_ counts as complete;
  // setFaceAttr calls this before its first change to a resolved position.
  std::vector<int32_t> all(faceVtxs_.size(), -1);
  for (int f = 0; f < normalsResolved_; ++f)
    for (int s = 0; s < slotCount(faceStart_, f); ++s)
      all[faceStart_[static_cast<size_t>(f)] + static_cast<size_t>(s)] = resolveSlotAttr(f, s);
  slotAttrs_.swap(all);
}

void ZUNOJTDualVFMesh::ProcessFaceFacetsArray() {
  const int count = numVts_;
  // A group number at or above the limit counts as no group, like a negative one. perGroup and
  // groupFacets_ are sized by the highest number, so one huge number would otherwise demand that
  // many lists.
  const int64_t limit = kGroupSlack + int64_t{kGroupsPerPolygon} * count;
  auto groupOf = [limit](int32_t g) { return g >= 0 && g < limit ? g : -1; };

  std::vector<int> perGroup;
  for (int32_t group : vtxGroup_) {
    const int g = groupOf(group);
    if (g < 0) continue;
    if (g >= static_cast<int>(perGroup.size())) perGroup.resize(static_cast<size_t>(g) + 1, 0);
    ++perGroup[static_cast<size_t>(g)];
  }
  // Groups 0, 2 and 2, if below the limit, give three lists with 1, 0 and 2 polygons. Counting
  // first lets each list reserve its full length at once.
  const int groups = static_cast<int>(perGroup.size());
  // Lists of unused group numbers stay without storage.
  groupFacets_.std().assign(static_cast<size_t>(groups), ZUNODynamicArray<int>(0));
  for (int g = 0; g < groups; ++g) groupFacets_[g].Reserve(perGroup[static_cast<size_t>(g)]);
  // Going through v in ascending order keeps each list sorted by polygon number; the colour
  // lookups depend on its first entry.
  for (int v = 0; v < count; ++v) {
    const int g = groupOf(vtxGroup_[static_cast<size_t>(v)]);
    if (g >= 0) groupFacets_[g].Add(v);
  }
}

// Has to run after the positions and their attributes are in place, and again to take up later
// changes.
void ZUNOJTDualVFMesh::ProcessNormals() {
  // Dropping the frozen table lets small positions resolve from the current attrs_ again.
  std::vector<int32_t>().swap(slotAttrs_);
  bigSlotAttrs_.assign(bigMasks_.size(), std::vector<int32_t>());
  // Positions of more than 64 slots are resolved here, one pass over their
  // bits; the others answer from their 64-bit mask when asked.
  for (int f = 0; f < numFaces_; ++f) {
    const int d = slotCount(faceStart_, f);
    if (d <= cMBits) continue;
    const ZUNOJTBitVec& mask = bigMasks_[static_cast<size_t>(masks_[static_cast<size_t>(f)])];
    const int32_t* attrs = attrs_.data() + attrStart_[static_cast<size_t>(f)];
    const int count = slotCount(attrStart_, f);
    std::vector<int32_t>& out = bigSlotAttrs_[static_cast<size_t>(masks_[static_cast<size_t>(f)])];
    out.resize(static_cast<size_t>(d));
    int k = 0;
    for (int i = 0; i < d; ++i) {
      if (mask.test(i)) {
        // A mask with more set bits than attributes has no attribute left.
        out[static_cast<size_t>(i)] = k < count ? attrs[k] : -1;
        ++k;
      } else if (i == 0) {
        // Slot 0 continues the last run around the position; with no
        // attribute at all there is nothing to continue.
        out[0] = count > 0 ? attrs[count - 1] : -1;
      } else {
        out[static_cast<size_t>(i)] = out[static_cast<size_t>(i) - 1];
      }
    }
  }
  normalsResolved_ = numFaces_;
}

// ---- Output to the host ----

namespace {
// Floats i .. i + n - 1 of a, when all lie inside it.
const float* Floats(const ZUNODynamicArray<float>& a, int64_t i, int n) {
  return i >= 0 && i + n <= a.GetSize() ? a.GetData() + i : nullptr;
}

}  // namespace


ZUNOJTDualVFMesh::ZUNOJTDualVFMesh() = default;
// Defined below CornerScratch, because destroying scratch_ needs the complete type.
ZUNOJTDualVFMesh::~ZUNOJTDualVFMesh() = default;

int ZUNOJTDualVFMesh::GetNumberOfFaceFacets(int g) const {
  // -1 means the group lies outside the lists, 0 a number below the highest that has no polygons.
  return g >= 0 && g < groupFacets_.GetSize() ? groupFacets_[g].GetSize() : -1;
}

// Makes the points and triangle indices of group g. A point is a position with one attribute, so a
// position where normals differ is split into several points. Indices count floats, three per
// point.
void ZUNOJTDualVFMesh::buildGroup(int g, const ZUNODynamicArray<float>& coords, CornerScratch& s,
                                   std::vector<int32_t>& pointPosition, std::vector<int32_t>& pointAttr,
                                   std::vector<int>& indices) const {
  pointPosition.clear();
  pointAttr.clear();
  const ZUNODynamicArray<int>& polygons = groupFacets_[g];
  // Room for every polygon fanned whole; cut corners only leave it unused.
  int64_t triangles = 0;
  for (int v : polygons) triangles += std::max(0, valence(v) - 2);
  indices.reserve(static_cast<size_t>(std::min<int64_t>(3 * triangles, INT32_MAX)));
  s.Begin(numFaces_);
  pointPosition.reserve(static_cast<size_t>(2) * polygons.GetSize());
  pointAttr.reserve(static_cast<size_t>(2) * polygons.GetSize());
  // Positions 0 .. covered - 1 have all three coordinates.
  const int64_t covered = std::min<int64_t>(coords.GetSize() / 3, numFaces_);
  // Both are read after Begin, which may move the entries and changes the stamp.
  CornerScratch::Entry* entries = s.entries.data();
  const uint32_t stamp = s.stamp;
  std::vector<int32_t>& corners = s.corners;
  for (int v : polygons) {
    if (!hasVtx(v)) continue;
    const int32_t* slots = vtxFaces_.data() + vtxStart_[static_cast<size_t>(v)];
    const int val = slotCount(vtxStart_, v);
    corners.clear();
    for (int k = 0; k < val; ++k) {
      const int f = slots[k];
      // An empty slot or a position without full coordinates loses its corner; the polygon is
      // fanned over the corners that remain.
      if (f < 0 || f >= covered) continue;
      // The attribute of the first slot of f holding v, as slotAttr gives it.
      int a = -1;
      // Positions not yet resolved keep attribute -1, for which EmitGroup writes kNoNormal when
      // there are normals.
      if (f < normalsResolved_) {
        const uint32_t begin = faceStart_[static_cast<size_t>(f)];
        const int d = static_cast<int>(faceStart_[static_cast<size_t>(f) + 1] - begin);
        const int32_t* around = faceVtxs_.data() + begin;
        int slot = 0;
        while (slot < d && around[slot] != v) ++slot;
        if (slot < d) a = slotAttrs_.empty() ? resolveSlotAttr(f, slot) : slotAttrs_[begin + static_cast<size_t>(slot)];
      }
      CornerScratch::Entry& e = entries[f];
      // First visit in this group: fields left by an earlier group are reset here, which is why no
      // clearing pass is needed. attr can stay, as point -1 forces a new point below.
      if (e.stamp != stamp) {
        e.stamp = stamp;
        e.point = -1;
        e.mixed = 0;
      }
      // A point is shared while its position has shown one attribute. At the second attribute the
      // position becomes mixed, and from then on each corner gets its own point, even for an
      // attribute seen before: attributes 4, 4, 6, 4 yield points p0, p0, p1, p2.
      if (e.point < 0 || e.mixed || e.attr != a) {
        if (e.point >= 0) e.mixed = 1;
        e.point = static_cast<int32_t>(pointPosition.size());
        e.attr = a;
        pointPosition.push_back(f);
        pointAttr.push_back(a);
      }
      corners.push_back(e.point);
    }
    // Corners 0 1 2 3 become triangles 0 1 2 and 0 2 3. Point 2 is written as 6, the place of its
    // first coordinate. Writing the test as t + 1 keeps it right for no corners, where size() - 1
    // would wrap around.
    for (size_t t = 1; t + 1 < corners.size(); ++t) {
      indices.push_back(3 * corners[0]);
      indices.push_back(3 * corners[t]);
      indices.push_back(3 * corners[t + 1]);
    }
  }
}

void ZUNOJTDualVFMesh::GetFaceTrianlges(int g, ZUNODefaultVisualizationPointsArrayHandle& points,
                                        ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                        ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                        std::vector<float>& texCoords, ZUNODynamicArray<float>& colour,
                                        const double& scale, const VertexArrays* lod) {
  if (!lod || g < 0 || g >= groupFacets_.GetSize()) return;
  const ZUNODynamicArray<int>& polygons = groupFacets_[g];
  if (polygons.IsEmpty()) return;
  // The scratch space is kept between calls and its arrays are reused, so two calls on one mesh
  // must not overlap. PrepareGroups uses a local one instead.
  if (!scratch_) scratch_.reset(new CornerScratch);
  CornerScratch& s = *scratch_;
  std::unique_ptr<ZUNODynamicArray<int>> indices(new ZUNODynamicArray<int>(0));
  buildGroup(g, lod->coordinates, s, s.pointPosition, s.pointAttr, indices->std());
  // The group's colour is that of the first corner of its first polygon; nothing is appended when
  // that position has no three colour values.
  if (!lod->colours.IsEmpty())
    if (const float* c = Floats(lod->colours, 3 * int64_t{face(polygons[0], 0)}, 3))
      for (int i = 0; i < 3; ++i) colour.Add(c[i]);
  EmitGroup(s.pointPosition, s.pointAttr, indices, points, normals, tessellation, texCoords, scale, *lod);
}

void ZUNOJTDualVFMesh::EmitGroup(const std::vector<int32_t>& pointPosition, const std::vector<int32_t>& pointAttr,
                                 std::unique_ptr<ZUNODynamicArray<int>>& indices,
                                 ZUNODefaultVisualizationPointsArrayHandle& points,
                                 ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                 ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                 std::vector<float>& texCoords, const double& scale, const VertexArrays& lod) {
  tessellation = ZUNODefaultVisualizationTessellationArrayHandle(new ZUNODefaultVisualizationTessellationArray(1));
  if (!indices->IsEmpty()) {
    ZUNODefaultVisualizationTessellationDefinitionHandle definition(new ZUNODefaultVisualizationTessellationDefinition());
    ZUNODynamicArray<int>* handed = indices.get();
    // A separate pointer is passed because the call reports through it whether it took the list:
    // null means taken. If it is not null, indices still owns the list and deletes it later.
    definition->AddTessellationData(handed);
    if (!handed) indices.release();  // the definition owns it now
    tessellation->AddTessellationData(1, definition.get());
  }

  const ZUNODynamicArray<float>& coords = lod.coordinates;
  const int count = static_cast<int>(pointPosition.size());
  points = ZUNODefaultVisualizationPointsArrayHandle(new ZUNODefaultVisualizationPointsArray(count));
  normals = ZUNODefaultVisualizationNormalsArrayHandle(new ZUNODefaultVisualizationNormalsArray(count));
  const ZUNODynamicArray<float>& uv = lod.textureCoordinates;
  const bool unit = Zk_Func::equal(scale, 1.0, Zk_Def::FuzzReal);
  for (int p = 0; p < count; ++p) {
    // No bounds check is made: buildGroup accepted only positions below covered, so lod must hold
    // at least the coordinates the points were built for.
    const float* c = coords.GetData() + 3 * int64_t{pointPosition[static_cast<size_t>(p)]};
    if (unit)
      points->AddPoint(c);
    else
      points->AddPoint(static_cast<float>(c[0] * scale), static_cast<float>(c[1] * scale),
                       static_cast<float>(c[2] * scale));
  }
  if (!uv.IsEmpty()) {
    texCoords.reserve(texCoords.size() + 2 * static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
      // Texture coordinates are appended, one pair per point, with 0 0 for a position outside the
      // array, so pairs and points stay in step. The scale applies to them as well.
      const float* t = Floats(uv, 2 * int64_t{pointPosition[static_cast<size_t>(p)]}, 2);
      for (int i = 0; i < 2; ++i) {
        const float value = t ? t[i] : 0.0f;
        texCoords.push_back(unit ? value : static_cast<float>(value * scale));
      }
    }
  }
  if (!lod.normals.IsEmpty()) {
    // Points whose attribute has no normal get this one, so normals and points keep the same
    // count.
    static const float kNoNormal[3] = {1.0f, 0.0f, 0.0f};
    for (int p = 0; p < count; ++p) {
      const float* normal = Floats(lod.normals, 3 * int64_t{pointAttr[static_cast<size_t>(p)]}, 3);
      normals->AddNormal(normal ? normal : kNoNormal);
    }
  }
}

void ZUNOJTDualVFMesh::PrepareGroups(const VertexArrays& lod, PreparedGroups& out) const {
  out = PreparedGroups();
  auto corners = std::make_shared<PreparedGroups::Corners>();
  corners->positions = numFaces_;
  // Recorded because which corners were dropped depends on it; later calls compare their own
  // arrays with it.
  corners->covered = std::min<int64_t>(lod.coordinates.GetSize() / 3, numFaces_);
  const int count = groupFacets_.GetSize();
  corners->groups.resize(static_cast<size_t>(count));
  CornerScratch s;
  for (int g = 0; g < count; ++g) {
    PreparedGroups::Group& group = corners->groups[static_cast<size_t>(g)];
    const ZUNODynamicArray<int>& polygons = groupFacets_[g];
    group.polygons = polygons.GetSize();
    if (polygons.IsEmpty()) continue;
    group.firstPolygon = polygons[0];
    group.colourPosition = face(polygons[0], 0);
    buildGroup(g, lod.coordinates, s, group.pointPosition, group.pointAttr, group.indices);
    group.pointPosition.shrink_to_fit();
    group.pointAttr.shrink_to_fit();
    group.indices.shrink_to_fit();
  }
  // Has to come before PrepareHostArrays, which returns at once without corners.
  out.corners = std::move(corners);
  PrepareHostArrays(out, lod);
}

bool ZUNOJTDualVFMesh::PrepareHostArrays(PreparedGroups& prepared, const VertexArrays& lod) {
  if (!prepared.corners) return false;
  // As long as one group's arrays are still waiting to be served, nothing is made again and the
  // result is false.
  for (const PreparedGroups::HostArrays& made : prepared.host)
    if (made.points.IsValid()) return false;
  // Only over the coordinates the groups were made for.
  const PreparedGroups::Corners& corners = *prepared.corners;
  if (std::min<int64_t>(lod.coordinates.GetSize() / 3, corners.positions) != corners.covered) return false;
  // Address and length of the source arrays are noted for the comparison in ServePreparedGroup.
  prepared.coordinates = {lod.coordinates.GetData(), lod.coordinates.GetSize()};
  prepared.normals = {lod.normals.GetData(), lod.normals.GetSize()};
  prepared.textureCoordinates = {lod.textureCoordinates.GetData(), lod.textureCoordinates.GetSize()};
  prepared.host.assign(corners.groups.size(), PreparedGroups::HostArrays());
  for (size_t g = 0; g < corners.groups.size(); ++g) {
    const PreparedGroups::Group& group = corners.groups[g];
    if (group.polygons == 0) continue;
    PreparedGroups::HostArrays& made = prepared.host[g];
    std::unique_ptr<ZUNODynamicArray<int>> indices(new ZUNODynamicArray<int>(0));
    // A copy is handed over because the tessellation can take ownership while corners must keep
    // its lists for later requests.
    indices->std() = group.indices;
    EmitGroup(group.pointPosition, group.pointAttr, indices, made.points, made.normals, made.tessellation,
              made.texCoords, 1.0, lod);
  }
  return true;
}

int64_t ZUNOJTDualVFMesh::PreparedGroups::HeldBytes() const {
  size_t n = heldBytes(host);
  for (const HostArrays& made : host) {
    n += heldBytes(made.texCoords);
    if (made.points.IsValid()) n += sizeof(float) * static_cast<size_t>(made.points->GetReservedFloats());
    if (made.normals.IsValid()) n += sizeof(float) * static_cast<size_t>(made.normals->GetReservedFloats());
  }
  for (size_t g = 0; corners && g < corners->groups.size(); ++g) {
    const Group& group = corners->groups[g];
    // A tessellation made ahead holds a copy of the group's indices.
    if (g < host.size() && host[g].tessellation.IsValid()) n += heldBytes(group.indices);
    n += heldBytes(group.pointPosition) + heldBytes(group.pointAttr) + heldBytes(group.indices);
  }
  if (corners) n += heldBytes(corners->groups);
  return static_cast<int64_t>(n);
}

void ZUNOJTDualVFMesh::ServePreparedGroup(PreparedGroups& prepared, int g,
                                          ZUNODefaultVisualizationPointsArrayHandle& points,
                                          ZUNODefaultVisualizationNormalsArrayHandle& normals,
                                          ZUNODefaultVisualizationTessellationArrayHandle& tessellation,
                                          std::vector<float>& texCoords, ZUNODynamicArray<float>& colour,
                                          const double& scale, const VertexArrays* lod) {
  const PreparedGroups::Group* group = prepared.GroupAt(g);
  if (!lod || !group || group->polygons == 0) return;
  if (!lod->colours.IsEmpty())
    if (const float* c = Floats(lod->colours, 3 * int64_t{group->colourPosition}, 3))
      for (int i = 0; i < 3; ++i) colour.Add(c[i]);
  PreparedGroups::HostArrays* made =
      static_cast<size_t>(g) < prepared.host.size() ? &prepared.host[static_cast<size_t>(g)] : nullptr;
  // Arrays made ahead serve one request, for the same source arrays and a scale of 1, the scale
  // they were made with. They are then cleared, so a second request for the group goes through
  // EmitGroup.
  if (made && made->points.IsValid() && prepared.coordinates.Is(lod->coordinates) &&
      prepared.normals.Is(lod->normals) && prepared.textureCoordinates.Is(lod->textureCoordinates) &&
      Zk_Func::equal(scale, 1.0, Zk_Def::FuzzReal)) {
    points = made->points;
    normals = made->normals;
    tessellation = made->tessellation;
    texCoords.insert(texCoords.end(), made->texCoords.begin(), made->texCoords.end());
    *made = PreparedGroups::HostArrays();
    return;
  }
  // The corners taken depend only on how many positions have coordinates;
  // with another count (a purged array) no position is taken.
  static const std::vector<int32_t> kNone;
  const PreparedGroups::Corners& corners = *prepared.corners;
  // With another coordinate count EmitGroup gets empty lists and yields arrays of no points, which
  // keeps it from reading past the coordinates.
  const bool same = std::min<int64_t>(lod->coordinates.GetSize() / 3, corners.positions) == corners.covered;
  std::unique_ptr<ZUNODynamicArray<int>> indices(new ZUNODynamicArray<int>(0));
  if (same) indices->std() = group->indices;
  EmitGroup(same ? group->pointPosition : kNone, same ? group->pointAttr : kNone, indices, points, normals,
            tessellation, texCoords, scale, *lod);
}

void ZUNOJTDualVFMesh::GetFacetColor(int g, ZUNODynamicArray<float>& colour, const VertexArrays* lod) const {
  if (!lod || lod->colours.IsEmpty() || g < 0 || g >= groupFacets_.GetSize() || groupFacets_[g].IsEmpty()) return;
  // Here the polygon number indexes the colours, not a position as in GetFaceTrianlges.
  if (const float* c = Floats(lod->colours, 3 * int64_t{groupFacets_[g][0]}, 3))
    for (int i = 0; i < 3; ++i) colour.Add(c[i]);
}

namespace {
// Key of an unordered pair, larger value in the high half; the values are
// widened as signed 64-bit numbers and combined without sign arithmetic.
uint64_t PairKey(int high, int low) {
  // The pair 5 and 2 gives 5 x 2^32 + 2 = 21474836482.
  return (static_cast<uint64_t>(static_cast<int64_t>(high)) << 32) | static_cast<uint64_t>(static_cast<int64_t>(low));
}
}  // namespace

// Per position, in one flat array each: the distinct pairs of groups that
// meet there (keys), and for every two consecutive slots whose polygons lie
// in different groups the polygon in the first and the one in the second.
// A position has a record when it has at least one such slot pair.
struct ZUNOJTDualVFMesh::EdgeRecords {
  std::vector<uint32_t> pairStart{0};
  std::vector<int32_t> first, second;
  std::vector<uint32_t> keyStart{0};
  std::vector<uint64_t> keys;

  bool Has(int f) const { return pairStart[static_cast<size_t>(f) + 1] > pairStart[static_cast<size_t>(f)]; }
  bool SharesKey(int fa, int fb) const {
    const uint64_t* b0 = keys.data() + keyStart[static_cast<size_t>(fb)];
    const uint64_t* b1 = keys.data() + keyStart[static_cast<size_t>(fb) + 1];
    for (uint32_t i = keyStart[static_cast<size_t>(fa)]; i < keyStart[static_cast<size_t>(fa) + 1]; ++i)
      if (std::find(b0, b1, keys[i]) != b1) return true;
    return false;
  }
  // The polygons across from v at position f: the partner after v in the
  // first entry naming v first, and the one before v in the first entry
  // naming v second; -1 for none.
  void Partners(int f, int v, int out[2]) const {
    out[0] = out[1] = -1;
    const uint32_t begin = pairStart[static_cast<size_t>(f)], end = pairStart[static_cast<size_t>(f) + 1];
    for (uint32_t i = begin; i < end; ++i)
      if (first[i] == v) {
        out[0] = second[i];
        break;
      }
    for (uint32_t i = begin; i < end; ++i)
      if (second[i] == v) {
        out[1] = first[i];
        break;
      }
    // Entries (v, 5) and (7, v) give 5 and 7; (v, 5) and (5, v) give 5 and -1, so a partner is not
    // named twice.
    if (out[1] == out[0]) out[1] = -1;
  }
};

void ZUNOJTDualVFMesh::ProcessEdgesAtVertices(EdgeRecords& r) const {
  r.pairStart.reserve(static_cast<size_t>(numFaces_) + 1);
  r.keyStart.reserve(static_cast<size_t>(numFaces_) + 1);
  for (int f = 0; f < numFaces_; ++f) {
    const int d = slotCount(faceStart_, f);
    const int32_t* slots = faceVtxs_.data() + faceStart_[static_cast<size_t>(f)];
    const size_t keysBefore = r.keys.size();
    for (int i = 0; i < d; ++i) {
      const int a = slots[i];
      // The last slot pairs with the first, as slots run around the position.
      const int b = slots[i + 1 < d ? i + 1 : 0];
      if (!hasVtx(a) || !hasVtx(b)) continue;
      const int ga = vtxGroup_[static_cast<size_t>(a)], gb = vtxGroup_[static_cast<size_t>(b)];
      if (ga == gb) continue;
      const uint64_t key = PairKey(std::max(ga, gb), std::min(ga, gb));
      // The search begins at this position's own keys, so a pair of groups is stored once per
      // position while every change of group adds a polygon pair. Groups 1, 1, 2 around a position
      // give two polygon pairs and one key.
      if (std::find(r.keys.begin() + static_cast<std::ptrdiff_t>(keysBefore), r.keys.end(), key) == r.keys.end())
        r.keys.push_back(key);
      r.first.push_back(a);
      r.second.push_back(b);
    }
    // Written for positions without pairs too, as Has relies on entry f + 1.
    r.pairStart.push_back(static_cast<uint32_t>(r.first.size()));
    r.keyStart.push_back(static_cast<uint32_t>(r.keys.size()));
  }
}

void ZUNOJTDualVFMesh::GetEdges(ZUNODynamicArray<ZUNODynamicArray<uint64_t>>& edges) {
  EdgeRecords records;
  ProcessEdgesAtVertices(records);
  edges.Reserve(edges.GetSize() + groupFacets_.GetSize());
  std::vector<uint64_t> keys;
  // One list is added per group, empty ones included, so list order matches group numbers.
  for (const ZUNODynamicArray<int>& group : groupFacets_) {
    keys.clear();
    for (int v : group) {
      const int n = valence(v);
      if (n <= 0) continue;
      const int32_t* slots = vtxFaces_.data() + vtxStart_[static_cast<size_t>(v)];
      int start = 0;
      // The walk around the polygon begins at the last slot from 1 on whose position has degree 2,
      // or at slot 0 when there is none.
      for (int j = n - 1; j >= 1; --j)
        if (degree(slots[j]) == 2) {
          start = j;
          break;
        }
      int c = start;
      for (int step = 0; step < n; ++step) {
        if (step > 0) c = (c + 1) % n;
        // fa and fb are the ends of one polygon side; it becomes an edge if both have group pairs,
        // share one, and have the same polygon across from v.
        const int fa = slots[c], fb = slots[(c + 1) % n];
        if (!hasFace(fa) || !hasFace(fb) || !records.Has(fa) || !records.Has(fb)) continue;
        if (!records.SharesKey(fa, fb)) continue;
        int pa[2], pb[2];
        records.Partners(fa, v, pa);
        records.Partners(fb, v, pb);
        if ((pa[0] == -1 && pa[1] == -1) || (pb[0] == -1 && pb[1] == -1)) continue;
        // With partners 5 and -1 at fa and 7 and 5 at fb, polygon 5 lies across at both ends, so
        // the side is kept.
        for (int x : pa)
          if (x != -1 && (x == pb[0] || x == pb[1])) {
            // The smaller position goes into the high half here, so a side gives the same key from
            // either direction: positions 3 and 8 give 3 x 2^32 + 8 = 12884901896.
            keys.push_back(PairKey(std::min(fa, fb), std::max(fa, fb)));
            break;
          }
        if (degree(fa) == 2) {
          const int slot = findFaceSlot(v, fb);
          if (slot >= 0) c = slot;
        }
      }
    }
    // A jump of c can make the walk meet a side again; sorting puts equal keys side by side, as
    // unique only drops neighbours.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    ZUNODynamicArray<uint64_t> list(static_cast<int>(keys.size()));
    for (uint64_t key : keys) list.Add(key);
    edges.Add(std::move(list));
  }
}
