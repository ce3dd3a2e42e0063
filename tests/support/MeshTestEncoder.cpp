/*
 * Turns a closed polygon mesh into topology streams by walking its dual: polygons become vertices,
 * positions become faces, and each symbol is pushed when the walk reaches it. Encoder first orders
 * the polygons around each position, then repeatedly picks an active face, fills its empty slots
 * and completes each new vertex. Contexts, split offsets and slot choices depend on the state
 * reached so far, so a change to the walk's order changes the streams. EncodeRepData then packs
 * the streams in a fixed order, and the remaining functions supply sample meshes.
 */
#include "MeshTestEncoder.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "ByteWriter.h"
#include "Cdp2Writer.h"

namespace {

// Serves one run over one mesh, which it holds by reference and which must outlive it. The rings
// have to exist before run, because posToFace_ is sized from them.
class Encoder {
public:
  explicit Encoder(const TestPolygonMesh& mesh) : target_(mesh) { buildRings(); }

  EncodedMesh run() {
    polyToVertex_.assign(target_.polygons.size(), -1);
    posToFace_.assign(rings_.size(), -1);
    for (;;) {
      // Each pass starts at the first unplaced polygon, so a mesh of several separate parts is
      // covered part by part.
      auto next = std::find(polyToVertex_.begin(), polyToVertex_.end(), -1);
      if (next == polyToVertex_.end()) break;
      const int v = newVertex(static_cast<int>(next - polyToVertex_.begin()), 0);
      for (int s = 0; s < valence(v); ++s) activate(v, s);
      for (int f = nextActive(); f != -1; f = nextActive()) {
        // The empty slot is searched again each time, since completing a vertex may fill further
        // slots of this same face.
        for (int s = emptySlot(f); s != -1; s = emptySlot(f)) {
          // This reference must not be used after completeVtx, which can append to faces_ and move
          // its storage.
          const Face& face = faces_[f];
          const int poly = rings_[face.pos][(face.r0 + s) % degree(f)];
          if (polyToVertex_[poly] != -1) throw std::runtime_error("slot names a polygon already placed");
          // Starting the vertex at the corner on this face's position makes f its slot 0, which
          // completeVtx relies on.
          const int u = newVertex(poly, cornerOf(poly, face.pos));
          setVtxFace(u, 0, f);
          addVtxToFace(u, 0, f, s);
          completeVtx(u, s);
        }
        done_[f] = true;
      }
    }
    for (const Face& f : faces_) out_.positionOfFace.push_back(f.pos);
    return out_;
  }

private:
  // Slot j stands for polygon corner (c0 + j) modulo the corner count and holds a face index, or
  // -1 while unknown.
  struct Vertex {
    int poly, c0;
    std::vector<int> slots;
  };
  // Slot s stands for ring entry (r0 + s) modulo the degree. The empty field counts the slots
  // still at -1 and steers nextActive.
  struct Face {
    int pos, r0;
    std::vector<int> slots;
    int empty;
  };

  void buildRings() {
    int positions = 0;
    std::map<std::pair<int, int>, int> edgeOwner;  // directed edge -> polygon
    for (size_t p = 0; p < target_.polygons.size(); ++p) {
      const auto& poly = target_.polygons[p];
      for (size_t c = 0; c < poly.size(); ++c) {
        positions = std::max(positions, poly[c] + 1);
        auto edge = std::make_pair(poly[c], poly[(c + 1) % poly.size()]);
        // Neighbouring polygons must run along their shared edge in opposite directions, so a
        // directed edge seen twice means clashing orientation or too many polygons on it.
        if (!edgeOwner.emplace(edge, static_cast<int>(p)).second) throw std::runtime_error("edge used twice");
      }
    }
    rings_.assign(static_cast<size_t>(positions), {});
    std::vector<int> incidences(static_cast<size_t>(positions), 0);
    for (const auto& poly : target_.polygons)
      for (int pos : poly) ++incidences[static_cast<size_t>(pos)];
    for (size_t p = 0; p < target_.polygons.size(); ++p)
      for (int pos : target_.polygons[p])
        if (rings_[pos].empty()) {
          // Around a position, the polygon after P holds the edge from the
          // position back to P's previous corner.
          int cur = static_cast<int>(p);
          // In Tetrahedron, position 0 starts at polygon 0, whose previous corner is 1; edge 0-1
          // belongs to polygon 1, edge 0-3 to polygon 3, and edge 0-2 leads back to polygon 0,
          // giving the ring 0, 1, 3. The size test bounds a walk that never returns to its start.
          do {
            rings_[pos].push_back(cur);
            const auto& cp = target_.polygons[cur];
            const int c = cornerOf(cur, pos);
            const int prev = cp[(c + cp.size() - 1) % cp.size()];
            auto it = edgeOwner.find({pos, prev});
            if (it == edgeOwner.end()) throw std::runtime_error("open mesh");
            cur = it->second;
          } while (cur != static_cast<int>(p) && rings_[pos].size() <= target_.polygons.size());
          // Where two separate fans meet in one position, the walk covers only one of them and the
          // counts differ.
          if (static_cast<int>(rings_[pos].size()) != incidences[pos]) throw std::runtime_error("non-manifold position");
        }
  }

  int cornerOf(int poly, int pos) const {
    const auto& p = target_.polygons[poly];
    for (size_t c = 0; c < p.size(); ++c)
      if (p[c] == pos) return static_cast<int>(c);
    throw std::runtime_error("position not on polygon");
  }
  int ringIndex(int pos, int poly) const {
    const auto& r = rings_[pos];
    return static_cast<int>(std::find(r.begin(), r.end(), poly) - r.begin());
  }
  int valence(int v) const { return static_cast<int>(vertices_[v].slots.size()); }
  int degree(int f) const { return f < 0 ? 0 : static_cast<int>(faces_[f].slots.size()); }
  int faceAt(int v, int j) const { return j >= 0 && j < valence(v) ? vertices_[v].slots[j] : -1; }
  int vertexAt(int f, int s) const { return f >= 0 && s >= 0 && s < degree(f) ? faces_[f].slots[s] : -1; }
  int positionAt(int v, int j) const {
    const Vertex& vx = vertices_[v];
    const auto& p = target_.polygons[vx.poly];
    return p[(vx.c0 + j) % p.size()];
  }
  int emptySlot(int f) const {
    const auto& s = faces_[f].slots;
    auto it = std::find(s.begin(), s.end(), -1);
    return it == s.end() ? -1 : static_cast<int>(it - s.begin());
  }
  static int wrapPrev(int s, int n) { return s == 0 ? n - 1 : s - 1; }
  static int wrapNext(int s, int n) { return s == n - 1 ? 0 : s + 1; }

  // Every write is checked against the known mesh.
  void setVtxFace(int v, int j, int f) {
    // Unknown faces and slots out of range are ignored, so callers can pass on a faceAt result
    // without testing it.
    if (f == -1 || j < 0 || j >= valence(v)) return;
    if (faces_[f].pos != positionAt(v, j)) throw std::runtime_error("face inferred for the wrong corner");
    vertices_[v].slots[j] = f;
  }
  void setFaceVtx(int f, int s, int v) {
    Face& face = faces_[f];
    if (rings_[face.pos][(face.r0 + s) % degree(f)] != vertices_[v].poly)
      throw std::runtime_error("polygon placed in the wrong slot");
    // Placing the same vertex again must not lower the empty count a second time.
    if (face.slots[s] != v) {
      face.slots[s] = v;
      --face.empty;
    }
  }

  int newVertex(int poly, int c0) {
    const int v = static_cast<int>(vertices_.size());
    vertices_.push_back({poly, c0, std::vector<int>(target_.polygons[poly].size(), -1)});
    polyToVertex_[poly] = v;
    out_.polygonOfVertex.push_back(poly);
    out_.streams.valences.push_back(valence(v));
    out_.streams.groups.push_back(target_.groups.empty() ? 0 : target_.groups[poly]);
    out_.streams.flags.push_back(0);
    return v;
  }

  // Compares the mean degree of the faces known so far with 6 for triangles and 4 for quads. A
  // triangle with known degrees 5 and 6 has 11 < 12, hence context 0; with no face known both
  // sides are 0, hence context 1.
  int context(int v) const {
    long known = 0, sum = 0;
    for (int f : vertices_[v].slots)
      if (f >= 0) {
        ++known;
        sum += degree(f);
      }
    switch (valence(v)) {
      case 3: return sum < 6 * known ? 0 : sum == 6 * known ? 1 : 2;
      case 4: return sum < 4 * known ? 3 : sum == 4 * known ? 4 : 5;
      case 5: return 6;
      default: return 7;
    }
  }

  // Bit i marks slot i as starting a new attribute; bit 0 is always set. Degree 65 takes (65 + 31)
  // / 32 = 3 words.
  void emitMask(int d) {
    MeshStreamSet& st = out_.streams;
    if (d > 64) {
      std::vector<uint32_t> words(static_cast<size_t>((d + 31) / 32), 0);
      for (int i = 0; i < d; ++i)
        if (i == 0 || target_.attributePerCorner) words[i / 32] |= 1u << (i % 32);
      st.highDegreeWords.insert(st.highDegreeWords.end(), words.begin(), words.end());
      return;
    }
    uint64_t mask = 1;
    // Shifting a 64-bit value by 64 is undefined, so degree 64 gets its full mask separately.
    if (target_.attributePerCorner) mask = d == 64 ? ~uint64_t{0} : (uint64_t{1} << d) - 1;
    // Degrees up to 2 share list 0, degree 3 uses list 1, and 9 or more share list 7.
    st.attrMasks[std::min(std::max(d - 2, 0), 7)].push_back(mask);
  }

  void activate(int v, int j) {
    const int pos = positionAt(v, j);
    // Taken before the slot is filled, so the context rests only on faces known before this
    // symbol.
    const int ctx = context(v);
    MeshStreamSet& st = out_.streams;
    if (posToFace_[pos] == -1) {
      const int d = static_cast<int>(rings_[pos].size());
      // A position met for the first time emits its real degree and mask, and the activating
      // vertex takes slot 0. No neighbours can be inferred yet, as the other slots are empty.
      st.faceDegrees[ctx].push_back(d);
      emitMask(d);
      const int f = static_cast<int>(faces_.size());
      faces_.push_back({pos, ringIndex(pos, vertices_[v].poly), std::vector<int>(static_cast<size_t>(d), -1), d});
      done_.push_back(false);
      posToFace_[pos] = f;
      queue_.push_back(f);
      setVtxFace(v, j, f);
      setFaceVtx(f, 0, v);
      return;
    }
    const int f = posToFace_[pos];
    auto it = std::find(queue_.rbegin(), queue_.rend(), f);
    if (it == queue_.rend()) throw std::runtime_error("split into a face no longer queued");
    const int d = degree(f);
    // The remainder keeps its sign in C++, so d is added back: ring index 1 with r0 3 and degree 5
    // gives -2, then 3.
    const int p = ((ringIndex(pos, vertices_[v].poly) - faces_[f].r0) % d + d) % d;
    // Degree 0 marks a split. The face is then named by its distance from the back of the queue, 1
    // being the newest entry, so the removals in nextActive affect these numbers.
    st.faceDegrees[ctx].push_back(0);
    st.splitFaces.push_back(static_cast<int>(it - queue_.rbegin()) + 1);
    st.splitPositions.push_back(p);
    setVtxFace(v, j, f);
    addVtxToFace(v, j, f, p);
  }

  // Neighbours in a face share an edge, so the face before f at vertex a is the one after f at v,
  // and the reverse holds for b. The vertex side must list f before this call, because later calls
  // search a neighbour's slots for it.
  void addVtxToFace(int v, int j, int f, int s) {
    const int d = degree(f), n = valence(v);
    setFaceVtx(f, s, v);
    const int a = vertexAt(f, wrapPrev(s, d));
    if (a != -1) {
      const auto& as = vertices_[a].slots;
      const int k = static_cast<int>(std::find(as.begin(), as.end(), f) - as.begin());
      const int jn = wrapNext(j, n);
      if (faceAt(v, jn) == -1) setVtxFace(v, jn, faceAt(a, wrapPrev(k, valence(a))));
    }
    const int b = vertexAt(f, wrapNext(s, d));
    if (b != -1) {
      const auto& bs = vertices_[b].slots;
      const int k = static_cast<int>(std::find(bs.begin(), bs.end(), f) - bs.begin());
      const int jp = wrapPrev(j, n);
      if (faceAt(v, jp) == -1) setVtxFace(v, jp, faceAt(b, wrapNext(k, valence(b))));
    }
  }

  int slotOf(int f, int v) const {
    const auto& s = faces_[f].slots;
    auto it = std::find(s.begin(), s.end(), v);
    if (it == s.end()) throw std::runtime_error("walk lost its vertex");
    return static_cast<int>(it - s.begin());
  }

  // Places v in faces already inferred for its other slots, going forward from slot 1 and then
  // backward from the last. Around the next face the order of v and their shared neighbour is
  // reversed, which gives v's slot there. Slots neither walk reached are activated.
  void completeVtx(int v, int s0) {
    const int n = valence(v), f0 = faceAt(v, 0);
    int j = 1, prev = f0, sp = s0;
    for (; j < n; ++j) {
      const int f = faceAt(v, j);
      if (f == -1) break;
      const int a = vertexAt(prev, wrapPrev(sp, degree(prev)));
      if (a == -1) break;
      sp = wrapPrev(slotOf(f, a), degree(f));
      addVtxToFace(v, j, f, sp);
      prev = f;
    }
    if (j >= n) return;
    int k = n - 1;
    prev = f0;
    sp = s0;
    // Stopping at j keeps the backward walk off the slots the forward walk has placed.
    for (; k >= j; --k) {
      const int f = faceAt(v, k);
      if (f == -1) break;
      const int b = vertexAt(prev, wrapNext(sp, degree(prev)));
      if (b == -1) break;
      sp = wrapNext(slotOf(f, b), degree(f));
      addVtxToFace(v, k, f, sp);
      prev = f;
    }
    for (int i = j; i <= k; ++i) activate(v, i);
  }

  // Picks the face with the fewest empty slots among the last 16 queued; the strict comparison
  // lets the newest win a tie. The chosen face stays queued so that splits can still name it.
  // Returns -1 when none is left.
  int nextActive() {
    while (!queue_.empty() && done_[queue_.back()]) queue_.pop_back();
    int best = 9999999, result = -1;
    for (int i = static_cast<int>(queue_.size()) - 1; i >= std::max(static_cast<int>(queue_.size()) - 16, 0); --i) {
      const int f = queue_[i];
      if (done_[f]) {
        // Erasing while moving down leaves the lower indices valid, and the shorter queue lowers
        // the loop bound, so finished faces do not use up the window.
        queue_.erase(queue_.begin() + i);
      } else if (faces_[f].empty < best) {
        best = faces_[f].empty;
        result = f;
      }
    }
    return result;
  }

  const TestPolygonMesh& target_;
  std::vector<std::vector<int>> rings_;  // per position, polygons in ring order
  std::vector<Vertex> vertices_;
  std::vector<Face> faces_;
  std::vector<int> polyToVertex_, posToFace_, queue_;
  std::vector<bool> done_;
  EncodedMesh out_;
};

// One version-2 packet of the stream, fixed-width bit-length codec.
void putIntPacket(ByteWriter& out, const std::vector<int>& values, int major, bool lag1) {
  cdp2w::Options options;
  options.major = major;
  cdp2w::putBitLengthPacket(out, lag1 ? cdp2w::residuals(values, 0) : values, options);
}

}  // namespace

EncodedMesh EncodeTestMesh(const TestPolygonMesh& mesh) { return Encoder(mesh).run(); }

std::vector<uint8_t> EncodeBitLengthPacket(const std::vector<int>& values, int major, bool lag1) {
  ByteWriter w;
  putIntPacket(w, values, major, lag1);
  return w.bytes();
}

// The packet order is fixed, and empty streams still get their packet. Flags and split faces go
// out as residuals, the others as plain values.
std::vector<uint8_t> EncodeRepData(const MeshStreamSet& s, int major) {
  ByteWriter w;
  for (const auto& degrees : s.faceDegrees) putIntPacket(w, degrees, major, false);
  putIntPacket(w, s.valences, major, false);
  putIntPacket(w, s.groups, major, false);
  putIntPacket(w, s.flags, major, true);
  for (const auto& masks : s.attrMasks) {
    std::vector<int> low;
    for (uint64_t m : masks) low.push_back(static_cast<int>(static_cast<uint32_t>(m)));
    putIntPacket(w, low, major, false);
  }
  // Context 7: the bits above the first packet's 32.
  std::vector<int> next, top;
  for (uint64_t m : s.attrMasks[7]) {
    // For major 9 the second packet holds bits 30 to 59 and the third bits 60 to 63, so a full
    // mask gives 0x3FFFFFFF and 15. Other versions send bits 32 to 63 in one packet.
    if (major == 9) {
      next.push_back(static_cast<int>((m >> 30) & 0x3FFFFFFFu));
      top.push_back(static_cast<int>(m >> 60));
    } else {
      next.push_back(static_cast<int>(static_cast<uint32_t>(m >> 32)));
    }
  }
  putIntPacket(w, next, major, false);
  if (major == 9) putIntPacket(w, top, major, false);
  w.i32(static_cast<int32_t>(s.highDegreeWords.size()));  // high-degree word count
  for (uint32_t word : s.highDegreeWords) w.u32(word);
  putIntPacket(w, s.splitFaces, major, true);
  putIntPacket(w, s.splitPositions, major, false);
  w.u32(0x12345678);  // composite hash
  return w.bytes();
}

TestPolygonMesh Tetrahedron() { return {{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}}, {}, false}; }

TestPolygonMesh Octahedron() {
  // Positions 0 top, 5 bottom, 1..4 around.
  TestPolygonMesh m;
  for (int i = 0; i < 4; ++i) {
    const int a = 1 + i, b = 1 + (i + 1) % 4;
    m.polygons.push_back({0, a, b});
    // The lower triangle names a and b in reverse, so the shared edge runs once each way as
    // buildRings demands.
    m.polygons.push_back({5, b, a});
  }
  return m;
}

// Written by hand because Encoder throws on an open mesh. The first degree falls in context 1 as
// no face is known yet; the other two see degree 1, below 6, and fall in context 0.
MeshStreamSet OneTriangle() {
  MeshStreamSet s;
  s.valences = {3};
  s.groups = {0};
  s.faceDegrees[1] = {1};
  s.faceDegrees[0] = {1, 1};
  s.attrMasks[0] = {1, 1, 1};
  return s;
}

TestPolygonMesh Cube() {
  return {{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, {0, 0, 1, 1, 2, 2}, false};
}

// Both apexes have degree n, so n above 64 reaches the high-degree words; the rim positions have
// degree 4.
TestPolygonMesh Bipyramid(int n) {
  TestPolygonMesh m;
  const int top = n, bottom = n + 1;
  for (int i = 0; i < n; ++i) {
    const int a = i, b = (i + 1) % n;
    m.polygons.push_back({top, a, b});
    m.polygons.push_back({bottom, b, a});
  }
  return m;
}

// Wraps in both directions, which closes the mesh and gives each position degree 6. With fewer
// than three rows or columns a directed edge repeats and Encoder throws.
TestPolygonMesh TorusGrid(int rows, int cols) {
  TestPolygonMesh m;
  auto at = [cols](int r, int c) { return r * cols + c; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int r1 = (r + 1) % rows, c1 = (c + 1) % cols;
      m.polygons.push_back({at(r, c), at(r, c1), at(r1, c1)});
      m.polygons.push_back({at(r, c), at(r1, c1), at(r1, c)});
      m.groups.push_back(r % 3);
      m.groups.push_back(r % 3);
    }
  return m;
}
