/*
 * Reads one model view record in stream order and owns the direction, coordinates and properties
 * allocated for it.
 */
#include "ZUNOJTModelView.h"

#include "JTPMIReads.h"
#include "ZUNOJTProperty.h"

ZUNOJTModelView::~ZUNOJTModelView() { FreeRecords(); }

void ZUNOJTModelView::FreeRecords() {
  delete direction_;
  direction_ = nullptr;
  for (CoordF32*& c : coordinates_) {
    delete c;
    c = nullptr;
  }
  for (ZUNOJTProperty* p : properties_) delete p;
  properties_.Clear();
}

void ZUNOJTModelView::Read(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  // Frees what an earlier Read left, since the assignments below would otherwise overwrite and
  // leak those pointers.
  FreeRecords();
  direction_ = reader->ReadDirF32();
  value1_ = reader->ReadSingle();
  for (CoordF32*& c : coordinates_) c = reader->ReadCoordF32();
  value2_ = reader->ReadSingle();
  value3_ = reader->ReadSingle();
  for (int32_t& v : integers_) v = reader->ReadInt32();
  jt::pmi::ReadProperties(reader, version, properties_);
}
