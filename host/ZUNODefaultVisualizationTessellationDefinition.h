// Host tessellation definition: the index lists of one triangle list or
// triangle strip. Every index is an offset into the points' float array
// (3 x the point's position). Reference counted; held through
// ZUNODefaultVisualizationTessellationDefinitionHandle.
#pragma once
#include <memory>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"

class ZUNODefaultVisualizationTessellationDefinition : public ZUNOReferenceCount {
public:
  ZUNODefaultVisualizationTessellationDefinition() = default;
  // Takes ownership of the list (made with new) and clears the caller's
  // pointer; a null pointer adds nothing.
  void AddTessellationData(ZUNODynamicArray<int>*& indices) {
    if (!indices) return;
    if (!first_)
      first_.reset(indices);
    else
      more_.emplace_back(indices);
    indices = nullptr;
  }
  int GetDataCount() const { return first_ ? 1 + static_cast<int>(more_.size()) : 0; }
  // List i; null outside 0..GetDataCount() - 1.
  const ZUNODynamicArray<int>* GetData(int i) const {
    if (i < 0 || i >= GetDataCount()) return nullptr;
    return i == 0 ? first_.get() : more_[static_cast<size_t>(i - 1)].get();
  }

private:
  // A definition nearly always gets one list: it is kept without a further allocation.
  std::unique_ptr<ZUNODynamicArray<int>> first_;
  std::vector<std::unique_ptr<ZUNODynamicArray<int>>> more_;
};

using ZUNODefaultVisualizationTessellationDefinitionHandle = ZUNOCountedHandle<ZUNODefaultVisualizationTessellationDefinition>;
