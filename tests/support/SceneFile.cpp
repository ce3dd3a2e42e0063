/*
 * Collects scene nodes and raw elements and turns them into the bytes of a JT file. Nothing is
 * encoded until LSGData runs: it writes the nodes and extra elements, an end mark, the property
 * atoms, a second end mark and the property table, then compresses the whole. Writer puts that
 * result into a new file writer, so nodes added afterwards don't reach a writer already handed
 * out.
 */
#include "SceneFile.h"

#include "SceneGraphElements.h"

namespace testjt {

const _GUID SceneFile::kLSGSegment = JTFileWriter::Guid(0x15C0FFEE, 1, 2, 0x0102030405060708ull);

SceneFile::SceneFile(int major, int minor) : major_(major), minor_(minor) {}

// The reference points into the node vector, and a later Add or Partition may reallocate it.
// Finish setting up one node before adding the next.
SceneNode& SceneFile::Add(NodeKind kind, int id, std::vector<int> children) {
  SceneNode n;
  n.kind = kind;
  n.id = id;
  n.children = std::move(children);
  nodes_.push_back(std::move(n));
  return nodes_.back();
}

SceneNode& SceneFile::Partition(int id, const std::u16string& fileName, std::vector<int> children) {
  SceneNode& n = Add(NodeKind::Partition, id, std::move(children));
  n.fileName = fileName;
  return n;
}

SceneFile& SceneFile::Element(const _GUID& type, int objectId, const std::vector<uint8_t>& data) {
  extra_.push_back({{type, objectId}, data});
  return *this;
}

std::vector<uint8_t> SceneFile::NodeData(const SceneNode& n) const {
  const JTVersion v{major_, minor_, "file"};
  switch (n.kind) {
    case NodeKind::Partition: return sg::Partition(v, n.id, n.attributes, n.children, n.fileName);
    case NodeKind::Group: return sg::Group(v, n.id, n.attributes, n.children);
    case NodeKind::Meta: return sg::Meta(v, n.id, n.attributes, n.children);
    case NodeKind::Part: return sg::Part(v, n.id, n.attributes, n.children);
    case NodeKind::Instance: return sg::Instance(v, n.id, n.attributes, n.children.empty() ? -1 : n.children[0]);
    case NodeKind::TriStrip: {
      ByteWriter w;
      sg::VertexShapeFields(w, v, n.id, n.attributes);
      return w.bytes();
    }
    // The empty list replaces the builder's default of two range limits.
    case NodeKind::RangeLOD: return sg::RangeLOD(v, n.id, n.attributes, n.children, {});
  }
  return {};
}

std::vector<uint8_t> SceneFile::LSGData() const {
  const JTVersion v{major_, minor_, "file"};
  // Indexed by the numeric value of NodeKind, so the order must match the enum: Instance is 2,
  // Part 3, Meta 4.
  static const _GUID* kNodeTypes[] = {&jt::kPartitionNodeGuid, &jt::kGroupNodeGuid, &jt::kInstanceNodeGuid,
                                      &jt::kPartNodeGuid,      &jt::kMetaDataNodeGuid, &jt::kTriStripSetShapeNodeGuid,
                                      &jt::kRangeLODNodeGuid};
  ElementStream s(major_);
  for (const SceneNode& n : nodes_) s.Element(*kNodeTypes[static_cast<int>(n.kind)], n.id, NodeData(n));
  for (const auto& e : extra_) s.Element(e.first.first, e.first.second, e.second);
  s.End();

  // Property atoms, then the table that pairs them with the nodes.
  int atomId = 1000;
  std::vector<PropertyTableEntry> table;
  // Writes the atom at once and returns the ID it used. A first node with one string and one
  // late-loaded property takes 1000 and 1001, then 1002 and 1003.
  auto stringAtom = [&](const std::u16string& text) {
    s.Element(jt::kStringAtomGuid, atomId, sg::StringAtom(v, atomId, text));
    return atomId++;
  };
  for (const SceneNode& n : nodes_) {
    PropertyTableEntry entry{n.id, {}};
    for (const auto& kv : n.strings) {
      // Key and value are made in separate statements because the evaluation order of call
      // arguments isn't fixed, and the IDs depend on it.
      int key = stringAtom(kv.first);
      int value = stringAtom(kv.second);
      entry.pairs.emplace_back(key, value);
    }
    for (const auto& ll : n.lateLoaded) {
      int key = stringAtom(ll.key);
      s.Element(jt::kLateLoadedAtomGuid, atomId, sg::LateLoadedAtom(v, atomId, ll.segment, ll.segmentType));
      entry.pairs.emplace_back(key, atomId++);
    }
    // Nodes without properties get no row in the table.
    if (!entry.pairs.empty()) table.push_back(entry);
  }
  s.End();
  s.Raw(PropertyTable(table));
  return CompressedData(s.bytes(), codec_);
}

JTFileWriter SceneFile::Writer() const {
  JTFileWriter f(major_, minor_);
  f.SetLSGSegmentId(kLSGSegment);
  f.AddRawSegment(kLSGSegment, 1, LSGData());
  return f;
}

}  // namespace testjt
