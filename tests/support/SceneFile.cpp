#include "SceneFile.h"

#include "SceneGraphWriter.h"

namespace testjt {

const _GUID SceneFile::kLSGSegment = JTFileWriter::Guid(0x15C0FFEE, 1, 2, 0x0102030405060708ull);

SceneFile::SceneFile(int major, int minor) : major_(major), minor_(minor) {}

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
  ByteWriter w;
  // Per-class version fields: U16 in JT 9, U8 from JT 10; the meta-data and
  // part nodes write an I16 up to JT 9 (JT 8 included).
  auto metaVersion = [&] {
    if (major_ >= 10) w.u8(1);
    else w.i16(1);
  };
  switch (n.kind) {
    case NodeKind::Partition:
      GroupNode(w, v, n.id, n.attributes, n.children);
      if (major_ >= 10) w.u8(1);                 // version
      w.i32(0);                                  // partition flags
      w.mbstring(n.fileName);                    // file name
      for (int i = 0; i < 7; ++i) w.f32(0.0f);   // transformed bounding box, area
      for (int i = 0; i < 6; ++i) w.i32(0);      // vertex, node and polygon count ranges
      break;
    case NodeKind::Group:
      GroupNode(w, v, n.id, n.attributes, n.children);
      break;
    case NodeKind::Meta:
      GroupNode(w, v, n.id, n.attributes, n.children);
      metaVersion();
      break;
    case NodeKind::Part:
      GroupNode(w, v, n.id, n.attributes, n.children);
      metaVersion();  // meta-data node version
      metaVersion();  // part node version
      w.i32(0);       // reserved
      break;
    case NodeKind::Instance:
      BaseNode(w, v, n.id, n.attributes);
      ClassVersion(w, v);                              // version
      w.i32(n.children.empty() ? -1 : n.children[0]);  // child ID
      break;
    case NodeKind::TriStrip:
      BaseNode(w, v, n.id, n.attributes);
      ClassVersion(w, v);                              // base shape version
      if (major_ <= 9) for (int i = 0; i < 6; ++i) w.f32(0.0f);  // reserved bounding box
      for (int i = 0; i < 7; ++i) w.f32(0.0f);         // untransformed bounding box, area
      for (int i = 0; i < 7; ++i) w.i32(0);            // count ranges, size
      w.f32(0.0f);                                     // compression level
      if (major_ < 9) {
        for (int i = 0; i < 3; ++i) w.i32(0);          // bindings
        for (int i = 0; i < 4; ++i) w.u8(0);           // quantization parameters
      } else {
        ClassVersion(w, v);                            // vertex shape version (1)
        w.u64(0);                                      // vertex binding
        if (major_ == 9) for (int i = 0; i < 4; ++i) w.u8(0);  // quantization parameters
      }
      break;
    case NodeKind::RangeLOD:
      GroupNode(w, v, n.id, n.attributes, n.children);
      if (major_ >= 10) {
        w.u8(1);                                   // LOD version
      } else {
        if (major_ == 9) w.u16(1);                 // LOD version
        w.i32(0);                                  // reserved count
        w.i32(0);                                  // reserved
      }
      ClassVersion(w, v);                          // range LOD version
      w.i32(0);                                    // range limit count
      w.f32(0.0f).f32(0.0f).f32(0.0f);             // centre
      break;
  }
  return w.bytes();
}

std::vector<uint8_t> SceneFile::LSGData() const {
  const JTVersion v{major_, minor_, "file"};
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
  auto stringAtom = [&](const std::u16string& text) {
    ByteWriter w;
    BaseAtom(w, v, atomId);
    ClassVersion(w, v);  // version
    w.mbstring(text);    // value
    s.Element(jt::kStringAtomGuid, atomId, w.bytes());
    return atomId++;
  };
  for (const SceneNode& n : nodes_) {
    PropertyTableEntry entry{n.id, {}};
    for (const auto& kv : n.strings) {
      int key = stringAtom(kv.first);
      int value = stringAtom(kv.second);
      entry.pairs.emplace_back(key, value);
    }
    for (const auto& ll : n.lateLoaded) {
      int key = stringAtom(ll.key);
      ByteWriter w;
      BaseAtom(w, v, atomId);
      ClassVersion(w, v);                             // version
      w.u32(ll.segment.Data1).u16(ll.segment.Data2).u16(ll.segment.Data3);
      for (uint8_t b : ll.segment.Data4) w.u8(b);     // segment GUID
      w.i32(ll.segmentType);                          // segment type
      if (major_ >= 9) w.i32(0);                      // payload object ID
      if (major_ == 9) w.i32(0);                      // reserved
      s.Element(jt::kLateLoadedAtomGuid, atomId, w.bytes());
      entry.pairs.emplace_back(key, atomId++);
    }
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
