/*
 * Stores the contents of one document: its entities, B-reps, wireframes and vertex link. B-reps
 * and wireframes are added as raw pointers and belong to this object from then on, as the
 * destructor deletes them. Lookups hand out the same pointers without giving up ownership.
 * UpdateBrepAttr passes both lists to the LSG data, so it has an effect only once that exists.
 */
#include "ZUNOJTData.h"

#include "ZUNOJTBrepData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTResultCodes.h"

ZUNOJTData::ZUNOJTData(bool reader, bool writer, bool root) : ZUNOJTDataDoc(reader, writer, root) {
  SetNumberOfBodies(0);
}

ZUNOJTData::~ZUNOJTData() {
  // A pointer may be added only once across both lists, or it would be deleted twice.
  for (ZUNOJTBrepData* b : breps_) delete b;
  breps_.Clear();
  for (ZUNOJTBrepData* w : wireFrames_) delete w;
  wireFrames_.Clear();
  for (auto& e : entities_) e = ZUNOJTEntityPtr();
}

ZUNOResult ZUNOJTData::SetData(const ZUNOJTEntityPtr& entity) {
  // Appends instead of replacing, so earlier entities keep their index.
  entities_.Add(entity);
  return jt::kOk;
}

ZUNOResult ZUNOJTData::GetDataByIndex(int index, ZUNOJTEntityPtr& entity) {
  return entities_.Get(index, entity) ? jt::kOk : jt::kFailure;
}

int ZUNOJTData::GetNumberofData() { return entities_.GetSize(); }

void ZUNOJTData::AddBrep(ZUNOJTBrepData* brep) { breps_.Add(brep); }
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
void ZUNOJTData::AddWireFrame(ZUNOJTBrepData* wireFrame) { wireFrames_.Add(wireFrame); }

ZUNOJTBrepData* ZUNOJTData::FindBrepByGUID(_GUID& guid) {
  // B-reps are searched first, so a wireframe with the same GUID is found only if no B-rep
  // matches.
  for (ZUNOJTBrepData* b : breps_)
    if (b && b->GetSegmentGUID() == guid) return b;
  for (ZUNOJTBrepData* w : wireFrames_)
    if (w && w->GetSegmentGUID() == guid) return w;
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

void ZUNOJTData::UpdateBrepAttr() {
  ZUNOJTLSGData* lsg = GetLSGData();
  if (!lsg) return;
  for (ZUNOJTBrepData* b : breps_) lsg->UpdateBrepAttr(b);
  for (ZUNOJTBrepData* w : wireFrames_) lsg->UpdateBrepAttr(w);
}

FILE* ZUNOJTData::getOutputInforStream(bool append) {
  const ZUNOString& file = GetHeaderInfo().fileName;
  // Swaps the extension: "gear.jt" leads to "gear.txt" beside it. The caller must close the stream
  // and expect null when opening fails.
  ZUNOString name = file.substring(0, file.lastIndexOf(ZUNOString("."))) + ZUNOString(".txt");
  return std::fopen(name.toUTF8().c_str(), append ? "a" : "w");
}
