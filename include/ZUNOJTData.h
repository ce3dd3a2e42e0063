// The concrete per-file model: adds the owned B-rep and wireframe lists, the
// entity list, the vertex link and the number of visualization root children.
#pragma once
#include "ZUNOJTDataDoc.h"

class ZUNOJT_EXPORT ZUNOJTData : public ZUNOJTDataDoc {
public:
  ZUNOJTData(bool reader, bool writer, bool root);
  ~ZUNOJTData() override;

  ZUNOResult SetData(const ZUNOJTEntityPtr& entity) override;
  // 0x1000001 and entity untouched for an index outside the list.
  ZUNOResult GetDataByIndex(int index, ZUNOJTEntityPtr& entity) override;
  int GetNumberofData() override;
  void AddBrep(ZUNOJTBrepData* brep) override;
  int GetBrepCount() override;
  ZUNOJTBrepData* GetBrep(int index) override;
  int GetWireFramesCount() override;
  ZUNOJTBrepData* GetWireFrame(int index) override;
  void AddWireFrame(ZUNOJTBrepData* wireFrame) override;
  // The first B-rep, else the first wireframe, whose segment GUID equals guid.
  ZUNOJTBrepData* FindBrepByGUID(_GUID& guid) override;

  // These hide the base's; callers holding a ZUNOJTDataDoc get the base answers.
  ZUNOResult GetVertexLink(ZUNOJTEntityPtr& link);
  ZUNOResult SetVertexLink(const ZUNOJTEntityPtr& link);
  int GetNumberOfVisualizationRootChildren() const { return visualizationRootChildren_; }
  void SetNumberOfVisualizationRootChildren(int count) { visualizationRootChildren_ = count; }

  // Colour, name and layer of every B-rep, then every wireframe, from the
  // scene graph; nothing without one.
  void UpdateBrepAttr();
  // A text file named after the header's file name without its last
  // extension, plus ".txt"; "a" or "w" mode; null when it cannot be opened.
  // The caller closes it.
  FILE* getOutputInforStream(bool append);

private:
  int visualizationRootChildren_ = 0;
  ZUNODynamicArray<ZUNOJTEntityPtr> entities_{4};
  ZUNOJTEntityPtr vertexLink_;
  ZUNODynamicArray<ZUNOJTBrepData*> breps_{4};
  ZUNODynamicArray<ZUNOJTBrepData*> wireFrames_{4};
};
