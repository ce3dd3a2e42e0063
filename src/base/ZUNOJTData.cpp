#include "ZUNOJTData.h"

#include "ZUNOJTResultCodes.h"

ZUNOJTData::ZUNOJTData(bool reader, bool writer, bool root) : ZUNOJTDataDoc(reader, writer, root) {
  SetNumberOfBodies(0);
}

ZUNOJTData::~ZUNOJTData() {
  // B-reps and wireframes are owned here once the B-rep loader hands them over.
  breps_.Clear();
  wireFrames_.Clear();
  for (auto& e : entities_) e = ZUNOJTEntityPtr();
}

ZUNOResult ZUNOJTData::SetData(const ZUNOJTEntityPtr& entity) {
  entities_.Add(entity);
  return jt::kOk;
}

ZUNOResult ZUNOJTData::GetDataByIndex(int index, ZUNOJTEntityPtr& entity) {
  entities_.Get(index, entity);
  return jt::kOk;
}

int ZUNOJTData::GetNumberofData() { return entities_.GetSize(); }

void ZUNOJTData::AddBrep(ZUNOJTBrepData* brep) { (void)brep; }
int ZUNOJTData::GetBrepCount() { return breps_.GetSize(); }
// Bounded: an index outside the list gives null.
ZUNOJTBrepData* ZUNOJTData::GetBrep(int index) {
  ZUNOJTBrepData* b = nullptr;
  breps_.Get(index, b);
  return b;
}
int ZUNOJTData::GetWireFramesCount() { return wireFrames_.GetSize(); }
ZUNOJTBrepData* ZUNOJTData::GetWireFrame(int index) {
  ZUNOJTBrepData* w = nullptr;
  wireFrames_.Get(index, w);
  return w;
}
void ZUNOJTData::AddWireFrame(ZUNOJTBrepData* wireFrame) { (void)wireFrame; }

ZUNOJTBrepData* ZUNOJTData::FindBrepByGUID(_GUID& guid) {
  // Compared with each B-rep's segment GUID once B-reps are read.
  (void)guid;
  return nullptr;
}

ZUNOResult ZUNOJTData::GetVertexLink(ZUNOJTEntityPtr& link) {
  link = vertexLink_;
  return jt::kOk;
}

ZUNOResult ZUNOJTData::SetVertexLink(const ZUNOJTEntityPtr& link) {
  vertexLink_ = link;
  return jt::kOk;
}
