// Partition node (type 1): the root of a file's scene graph, or a reference
// to an external JT file by name. Of its element only the file name is kept.
#pragma once
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTTypes.h"
#include "ZUNOUnit.h"

class ZUNOJT_EXPORT ZUNOJTPartitionNodeData : public ZUNOJTGroupNodeData {
public:
  ZUNOJTPartitionNodeData() : ZUNOJTGroupNodeData(jt::kNodePartition) {}
  // The copy owns a copy of the file name and shares the external root; the
  // document behind that root stays with the partition that opened it.
  ZUNOJTPartitionNodeData(const ZUNOJTPartitionNodeData& other);
  ~ZUNOJTPartitionNodeData() override;

  void ReadPartitionNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  // The stored name up to the first ';', without its last '.' and what
  // follows; out untouched when no name was read.
  void GetFileName(ZUNOString& out) const;
  // Null until read.
  const MbString* GetFileNameRecord() const { return fileName_; }

  // The unit of the partition's own per-file model, else of the external
  // root's; false without either.
  bool GetUnit(ZUNOUnit& out) const;

  ZUNOJTBaseNodeData* GetExternalRoot() const { return externalRoot_; }
  bool IsReused() const { return reused_; }

protected:
  MbString* fileName_ = nullptr;
  ZUNOJTBaseNodeData* externalRoot_ = nullptr;
  ZUNOString expectedPath_;
  bool reused_ = false;
  ZUNOString storedPath_;
};
