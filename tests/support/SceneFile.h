// Test-side writer of whole JT files around a scene graph: node elements,
// their string and late-loaded property atoms and the property table,
// compressed into the scene-graph segment (type 1) that the header names.
// Further segments are added through the JTFileWriter that Writer() gives.
//
// Element data layouts follow the file's major version (8, 9 or 10); every
// field not set here is written as 0. Atom object IDs count from 1000.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ElementWriter.h"
#include "JTFileWriter.h"

namespace testjt {

enum class NodeKind { Partition, Group, Instance, Part, Meta, TriStrip, RangeLOD };

struct SceneNode {
  NodeKind kind = NodeKind::Group;
  int id = 0;
  std::vector<int> children;  // an instance takes the first as its child (-1 without)
  std::u16string fileName;    // partitions
  std::vector<int> attributes;
  // String properties (key, value), e.g. JT_PROP_NAME, PartitionType, SUBNODE.
  std::vector<std::pair<std::u16string, std::u16string>> strings;
  // Late-loaded properties: key (e.g. JT_LLPROP_METADATA), segment GUID, segment type.
  struct LateLoaded {
    std::u16string key;
    _GUID segment;
    int segmentType;
  };
  std::vector<LateLoaded> lateLoaded;

  SceneNode& Name(const std::u16string& name) { return String(u"JT_PROP_NAME", name); }
  SceneNode& String(const std::u16string& key, const std::u16string& value) {
    strings.emplace_back(key, value);
    return *this;
  }
};

class SceneFile {
public:
  SceneFile(int major = 9, int minor = 5);

  // Nodes are written in the order added; the first partition is the root.
  SceneNode& Add(NodeKind kind, int id, std::vector<int> children = {});
  SceneNode& Partition(int id, const std::u16string& fileName, std::vector<int> children = {});
  // Raw graph elements written after the nodes (e.g. an attribute).
  SceneFile& Element(const _GUID& type, int objectId, const std::vector<uint8_t>& data);
  SceneFile& SetCodec(Codec codec) {
    codec_ = codec;
    return *this;
  }

  // The segment data: logical element header and the compressed stream.
  std::vector<uint8_t> LSGData() const;
  // A file writer holding the scene-graph segment as its first segment.
  JTFileWriter Writer() const;
  std::vector<uint8_t> Build() const { return Writer().Build(); }

  static const _GUID kLSGSegment;
  int Major() const { return major_; }

private:
  std::vector<uint8_t> NodeData(const SceneNode& n) const;

  int major_;
  int minor_;
  Codec codec_ = Codec::Zlib;
  std::vector<SceneNode> nodes_;
  std::vector<std::pair<std::pair<_GUID, int>, std::vector<uint8_t>>> extra_;
};

}  // namespace testjt
