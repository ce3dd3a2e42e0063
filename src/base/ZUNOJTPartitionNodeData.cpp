#include "ZUNOJTPartitionNodeData.h"

#include <cstring>

#include "ZUNOJTDataDoc.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTReader.h"

namespace {
MbString* CopyRecord(const MbString* from) {
  if (!from) return nullptr;
  MbString* to = new MbString();
  if (from->units && from->count > 0) {
    to->units = static_cast<uint16_t*>(JTMemoryAlloc(static_cast<uint64_t>(from->count) * 2));
    std::memcpy(to->units, from->units, static_cast<size_t>(from->count) * 2);
    to->count = from->count;
  }
  return to;
}
}  // namespace

ZUNOJTPartitionNodeData::ZUNOJTPartitionNodeData(const ZUNOJTPartitionNodeData& other)
    : ZUNOJTGroupNodeData(other),
      fileName_(CopyRecord(other.fileName_)),
      externalRoot_(other.externalRoot_),
      expectedPath_(other.expectedPath_),
      // The document behind the external root belongs to the source partition.
      reused_(true),
      storedPath_(other.storedPath_) {}

ZUNOJTPartitionNodeData::~ZUNOJTPartitionNodeData() {
  delete fileName_;
  // The document this partition opened for its external file goes with it.
  if (externalRoot_ && !reused_) delete externalRoot_->GetJTDocument();
}

void ZUNOJTPartitionNodeData::ReadPartitionNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadGroupNodeData(reader, objectType);
  int major = reader->GetMajorVersion();
  if (major >= 10) reader->ReadChar();  // version
  int32_t flags = reader->ReadInt32();
  delete fileName_;
  fileName_ = reader->ReadMbString();
  for (int i = 0; i < 6; ++i) reader->ReadSingle();  // transformed bounding box
  reader->ReadSingle();                              // area
  for (int i = 0; i < 6; ++i) reader->ReadInt32();   // vertex, node and polygon count ranges
  if ((flags & 1) && major <= 9)
    for (int i = 0; i < 6; ++i) reader->ReadSingle();  // untransformed bounding box
}

void ZUNOJTPartitionNodeData::GetFileName(ZUNOString& out) const {
  if (!fileName_) return;
  std::u16string kept;
  for (int32_t i = 0; i < fileName_->count && fileName_->units; ++i) {
    char16_t c = static_cast<char16_t>(fileName_->units[i]);
    if (c == u';') break;
    kept.push_back(c);
  }
  size_t dot = kept.rfind(u'.');
  if (dot != std::u16string::npos) kept.erase(dot);
  out = ZUNOString(kept);
}

bool ZUNOJTPartitionNodeData::GetUnit(ZUNOUnit& out) const {
  ZUNOJTDataDoc* model = GetOwnJTDataDoc();
  if (!model && externalRoot_) model = externalRoot_->GetOwnJTDataDoc();
  if (!model) return false;
  model->GetUnit(out);
  return true;
}
