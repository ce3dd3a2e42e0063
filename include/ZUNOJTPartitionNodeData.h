// Partition node (type 1): the root of a file's scene graph, or a reference
// to an external JT file by name. Of its element only the file name is kept.
#pragma once
#include <memory>

#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTTypes.h"
#include "ZUNOUnit.h"

class ZUNOJT_EXPORT ZUNOJTPartitionNodeData : public ZUNOJTGroupNodeData {
public:
  ZUNOJTPartitionNodeData();
  // The copy owns a copy of the file name and shares the external root; the
  // document behind that root stays with the partition that opened it.
  ZUNOJTPartitionNodeData(const ZUNOJTPartitionNodeData& other);
  ~ZUNOJTPartitionNodeData() override;

  void ReadPartitionNodeData(ZUNOJTReader* reader, const _GUID& objectType);

  // The stored name up to the first ';', without the extension of its last
  // path component; out untouched when no name was read.
  void GetFileName(ZUNOString& out) const;
  // Null until read.
  const MbString* GetFileNameRecord() const { return fileName_.get(); }

  // The unit of the partition's own per-file model, else of the external
  // root's; false without either.
  bool GetUnit(ZUNOUnit& out) const;

  ZUNOJTBaseNodeData* GetExternalRoot() const { return externalRoot_; }
  bool IsReused() const { return reused_; }
  // Where the file was looked for; set only while missing components are kept.
  const ZUNOString& GetExpectedPath() const { return expectedPath_; }
  // The found path of a reference satisfied by a ".part" name.
  const ZUNOString& GetStoredPath() const { return storedPath_; }

  // The root partition of a file checks its children as a group; a partition
  // with a parent opens its external file once and resolves when that gave a
  // scene-graph root (or a ".part" match), or when missing components are kept.
  bool BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) override;
  bool ReadExternalPartition(ZUNOFilePath& file, FilePathMapPtr& map);
  // Looks for the stored file beside the referencing file and answers the
  // document loaded for it: a new one (loaded at once, owned by this
  // partition) or the one the shared map holds. Null when the file is not
  // found, names a file whose load is running, is a ".part" reference, or
  // fails to load.
  ZUNOJTDocument* ReadNodeFromAFile(ZUNOString& trimmed, ZUNOString& stored, ZUNOFilePath& file,
                                    FilePathMapPtr& map);
  // dir/name, or dir/sub/name: 0 and out := that path when it names a regular
  // file; 0x1000001 and out untouched otherwise.
  ZUNOResult IsFileExist(ZUNOString& dir, ZUNOString& sub, ZUNOString& name, ZUNOFilePath& out);

protected:
  std::unique_ptr<MbString> fileName_;
  ZUNOJTBaseNodeData* externalRoot_ = nullptr;
  ZUNOString expectedPath_;
  bool reused_ = false;
  ZUNOString storedPath_;
  // The document this partition opened, whatever its load gave. Reused
  // documents stay with the partition that opened them.
  std::unique_ptr<ZUNOJTDocument> ownedDocument_;
};
