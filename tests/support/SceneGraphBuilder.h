// Test-side builder of linked scene graphs: each node, material and atom is
// read from its JT 9 element data through the container's own element
// readers, then the container links them into a tree (the first partition is
// the root). Release() hands the container to a model that owns it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ElementWriter.h"
#include "SceneGraphElements.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTTools.h"

class SceneGraphBuilder {
public:
  static constexpr JTVersion kJT9{9, 5, "JT9"};

  SceneGraphBuilder() : lsg_(new ZUNOJTLSGData()) {}

  SceneGraphBuilder& Partition(int id, const sg::Ids& children, const sg::Ids& attrs = {}) {
    lsg_->ReadPartitionNodeData(R(sg::Partition(kJT9, id, attrs, children)), jt::kPartitionNodeGuid, id);
    return *this;
  }
  SceneGraphBuilder& Group(int id, const sg::Ids& children, const sg::Ids& attrs = {}) {
    lsg_->ReadGroupNodeData(R(sg::Group(kJT9, id, attrs, children)), jt::kGroupNodeGuid, id);
    return *this;
  }
  SceneGraphBuilder& Meta(int id, const sg::Ids& children, const sg::Ids& attrs = {}) {
    lsg_->ReadMetaNodeData(R(sg::Meta(kJT9, id, attrs, children)), jt::kMetaDataNodeGuid, id);
    return *this;
  }
  SceneGraphBuilder& Part(int id, const sg::Ids& children = {}, const sg::Ids& attrs = {}) {
    lsg_->ReadPartNodeData(R(sg::Part(kJT9, id, attrs, children)), jt::kPartNodeGuid, id);
    return *this;
  }
  SceneGraphBuilder& Instance(int id, int child, const sg::Ids& attrs = {}) {
    lsg_->ReadInstanceNodeData(R(sg::Instance(kJT9, id, attrs, child)), jt::kInstanceNodeGuid, id);
    return *this;
  }
  // A material whose diffuse colour is (red, green, blue, 1).
  SceneGraphBuilder& Material(int id, float red, float green, float blue) {
    lsg_->ReadMaterialData(R(sg::Material(kJT9, id, red, green, blue)), id);
    return *this;
  }
  // Links the tree; the property table is empty.
  SceneGraphBuilder& Build() {
    lsg_->ReadPropertyTableData(R(testjt::PropertyTable({})));
    lsg_->BuildLSGTree(ZUNOJTToolsProgressTrackingInfo{1, 0});
    return *this;
  }

  ZUNOJTLSGData* Get() const { return lsg_.get(); }
  ZUNOJTLSGData* Release() { return lsg_.release(); }
  ZUNOJTBaseNodeData* Node(int id) const { return lsg_ ? lsg_->FindNodeByID(id) : nullptr; }
  template <typename T>
  T* NodeAs(int id) const {
    return dynamic_cast<T*>(Node(id));
  }

private:
  ZUNOJTReader* R(const std::vector<uint8_t>& data) {
    readers_.push_back(MemReader(data, kJT9.major, kJT9.minor));
    return readers_.back().get();
  }

  std::unique_ptr<ZUNOJTLSGData> lsg_;
  std::vector<std::unique_ptr<ZUNOJTReaderMemory>> readers_;
};
