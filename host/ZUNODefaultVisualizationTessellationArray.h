// Host tessellation array: the definitions of one face, each with its
// format (ZUNOVisualizationTessellationFormat: 1 triangle list, three
// indices per triangle; 2 triangle strip). Reference counted; held through
// ZUNODefaultVisualizationTessellationArrayHandle.
#pragma once
#include "ZUNODefaultVisualizationTessellationDefinition.h"
#include "ZUNODynamicArray.h"
#include "ZUNOReferenceCount.h"

enum ZUNOVisualizationTessellationFormat : int {
  ZUNOVisualizationTriangleList = 1,
  ZUNOVisualizationTriangleStrip = 2,
};

class ZUNODefaultVisualizationTessellationArray : public ZUNOReferenceCount {
public:
  // The library passes 1.
  explicit ZUNODefaultVisualizationTessellationArray(int kind = 1) : kind_(kind) {}
  // Appends the definition (kept counted) with its format; a null one adds nothing.
  void AddTessellationData(int format, ZUNODefaultVisualizationTessellationDefinition* definition) {
    if (!definition) return;
    formats_.Add(format);
    definitions_.Add(ZUNODefaultVisualizationTessellationDefinitionHandle(definition));
  }
  int GetKind() const { return kind_; }
  int GetDefinitionCount() const { return definitions_.GetSize(); }
  // Definition i and its format; null and format 0 outside the array.
  ZUNODefaultVisualizationTessellationDefinition* GetDefinition(int i, int& format) const {
    format = 0;
    if (i < 0 || i >= definitions_.GetSize()) return nullptr;
    format = formats_[i];
    return definitions_[i].get();
  }

private:
  int kind_;
  ZUNODynamicArray<int> formats_;
  ZUNODynamicArray<ZUNODefaultVisualizationTessellationDefinitionHandle> definitions_;
};

using ZUNODefaultVisualizationTessellationArrayHandle = ZUNOCountedHandle<ZUNODefaultVisualizationTessellationArray>;
