/*
 * Reads partition nodes and resolves those that refer to another JT file. BuildVerifiedStructure
 * treats a parentless partition as the root of its own file and sends any other through
 * ReadExternalPartition. ReadNodeFromAFile then searches the disk, reuses a document from the
 * shared map or opens a new one, and the root of that document becomes externalRoot_. Visited and
 * resolved flags keep a partition from being loaded twice.
 */
#include "ZUNOJTPartitionNodeData.h"

#include <cstring>
#include <string>

#include "JTLoadingChain.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNONumFormatter.h"

ZUNOJTPartitionNodeData::ZUNOJTPartitionNodeData() : ZUNOJTGroupNodeData(jt::kNodePartition) {}

// The file name is duplicated because each partition owns its string. ownedDocument_ is not taken
// over, so externalRoot_ is usable in the copy only while its document lives elsewhere.
ZUNOJTPartitionNodeData::ZUNOJTPartitionNodeData(const ZUNOJTPartitionNodeData& other)
    : ZUNOJTGroupNodeData(other),
      fileName_(CopyMbString(other.fileName_.get())),
      externalRoot_(other.externalRoot_),
      expectedPath_(other.expectedPath_),
      // The document behind the external root belongs to the source partition.
      reused_(true),
      storedPath_(other.storedPath_) {}

ZUNOJTPartitionNodeData::~ZUNOJTPartitionNodeData() = default;

void ZUNOJTPartitionNodeData::ReadPartitionNodeData(ZUNOJTReader* reader, const _GUID& objectType) {
  if (!reader) return;
  ReadGroupNodeData(reader, objectType);
  int major = reader->GetMajorVersion();
  // Before major version 10 no version field is read here.
  if (major >= 10) reader->ReadChar();  // version
  int32_t flags = reader->ReadInt32();
  fileName_.reset(reader->ReadMbString());
  // The values are discarded, but they must be read to keep the stream in step for what follows.
  for (int i = 0; i < 6; ++i) reader->ReadSingle();  // transformed bounding box
  reader->ReadSingle();                              // area
  for (int i = 0; i < 6; ++i) reader->ReadInt32();   // vertex, node and polygon count ranges
  // The extra box is present only when bit 0 of the flags is set and the major version is at most
  // 9.
  if ((flags & 1) && major <= 9)
    for (int i = 0; i < 6; ++i) reader->ReadSingle();  // untransformed bounding box
}

void ZUNOJTPartitionNodeData::GetFileName(ZUNOString& out) const {
  // Without a stored name, out keeps the caller's value.
  if (!fileName_) return;
  std::u16string kept;
  for (int32_t i = 0; i < fileName_->count && fileName_->units; ++i) {
    char16_t c = static_cast<char16_t>(fileName_->units[i]);
    if (c == u';') break;
    kept.push_back(c);
  }
  // Only the last component's extension: "one.two/part1" names part1.
  size_t component = kept.find_last_of(u"/\\");
  size_t dot = kept.rfind(u'.');
  // The name was already cut at the first semicolon, so "dir/bolt.jt;2" ends up as "dir/bolt".
  if (dot != std::u16string::npos && (component == std::u16string::npos || dot > component)) kept.erase(dot);
  out = ZUNOString(kept);
}

bool ZUNOJTPartitionNodeData::GetUnit(ZUNOUnit& out) const {
  // A partition without its own model takes the unit from the external root, which received its
  // model in ReadExternalPartition.
  ZUNOJTDataDoc* model = GetOwnJTDataDoc();
  if (!model && externalRoot_) model = externalRoot_->GetOwnJTDataDoc();
  if (!model) return false;
  model->GetUnit(out);
  return true;
}

namespace {
// The last occurrence of what that begins at or before from; -1 when none.
// The ".part" test searches backward from position 0, so only a name that
// begins with ".part" is such a reference: an ordinary part name
// ("bolt.part;1") names a file to load.
int LastIndexAtOrBefore(const ZUNOString& text, const ZUNOString& what, int from) {
  const std::u16string& t = text.units();
  const std::u16string& w = what.units();
  // A negative start or a pattern longer than the text cannot match; the test also keeps the cast
  // below from wrapping.
  if (from < 0 || w.size() > t.size()) return -1;
  size_t at = t.rfind(w, static_cast<size_t>(from));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

// The partition's file name as it stands in the file (UTF-8), for warnings.
std::string StoredName(const MbString* name) {
  std::u16string units;
  for (int32_t i = 0; name && name->units && i < name->count; ++i) units.push_back(static_cast<char16_t>(name->units[i]));
  return ZUNOString(units).toUTF8();
}

void FireBuildEntityEvent(const ZUNOJTBaseNodeData::FilePathMapPtr& map) {
  if (!ZUNOIxoSystem::IsActivated()) return;
  ZUNOStartTranslateEntityEvent::Fire(ZUNOString("Product Structure Build"), ZUNOString("JT Product Structure Build"),
                                      map ? map->GetSize() : 0);
}
}  // namespace

bool ZUNOJTPartitionNodeData::BuildVerifiedStructure(ZUNOFilePath& file, FilePathMapPtr& map) {
  // The visited flag is only tested here and not set, leaving the rest of the visit to the group's
  // method.
  if (!GetParent()) {
    if (IsVisited()) return IsResolved();
    PopulateNodeGuids();
    return ZUNOJTGroupNodeData::BuildVerifiedStructure(file, map);
  }
  if (!GetJTDocument() && !IsVisited()) {
    // Set before loading, so a failed load is not tried again and later calls return the resolved
    // state.
    SetVisited(true);
    return ReadExternalPartition(file, map);
  }
  return IsResolved();
}

bool ZUNOJTPartitionNodeData::ReadExternalPartition(ZUNOFilePath& file, FilePathMapPtr& map) {
  ZUNOString name;
  GetFileName(name);
  ZUNOString trimmed;
  GetTrimmedName(trimmed);
  ZUNOJTDocument* doc = ReadNodeFromAFile(trimmed, name, file, map);
  // A null document is not always a failure: a ".part" reference has already been marked resolved.
  // With _pEnableMissingComponentsData on, a missing file also counts as success, so the build can
  // go on.
  if (!doc) return ZUNOJTOptions::_pEnableMissingComponentsData ? true : IsResolved();
  SetResolved(true);
  ZUNOJTLSGData* lsg = doc->GetLSGData();
  ZUNOJTBaseNodeData* root = lsg ? lsg->GetRoot() : nullptr;
  // The node was marked resolved above, so this call returns false but a later one returns true.
  if (!root) return false;
  SetAssemblyFlag(root->GetAssemblyFlag());
  // The external root is given its own document, model and reader, so that queries on it reach the
  // file it came from.
  root->SetJTDataDoc(doc->GetJTDoc());
  root->SetJTReader(doc->GetJTReader());
  root->SetJTDocument(doc);
  root->SetExternalRootFlag(1);
  externalRoot_ = root;
  return true;
}

ZUNOJTDocument* ZUNOJTPartitionNodeData::ReadNodeFromAFile(ZUNOString& trimmed, ZUNOString& stored,
                                                           ZUNOFilePath& file, FilePathMapPtr& map) {
  const ZUNOString jt(".jt");
  // Two file names are tried: this one from the node name, and file1 from the last component of
  // the stored name.
  ZUNOString name2 = trimmed + jt;

  // Only '/' separates directories in a stored name.
  ZUNOStringTokenizer tokens(stored, ZUNOString("/"));
  const int n = tokens.CountTokens();
  ZUNOString dir, file1;
  // "asm/sub/bolt" gives the directory asm/sub and the file bolt.jt; a name without a slash leaves
  // dir empty.
  if (n >= 1) {
    tokens.GetToken(n - 1, file1);
    file1 += jt;
    for (int i = 0; i < n - 1; ++i) {
      ZUNOString token;
      tokens.GetToken(i, token);
      dir = ZUNOFilePath::Join(dir, token);
    }
  }
  const bool same = file1 == name2;
  ZUNOString base = file.GetDirectory();
  ZUNOString none;

  ZUNOFilePath found;
  // The order sets the priority: the stored name in its subdirectory, the stored name beside the
  // referencing file, then the node name in the same two places. The last two are skipped if both
  // names are equal.
  bool exists = (!dir.isEmpty() && IsFileExist(base, dir, file1, found) == jt::kOk) ||
                IsFileExist(base, none, file1, found) == jt::kOk ||
                (!same && ((!dir.isEmpty() && IsFileExist(base, dir, name2, found) == jt::kOk) ||
                           IsFileExist(base, none, name2, found) == jt::kOk));

  ZUNOJTDocument* doc = nullptr;
  bool opened = false;
  if (exists) {
    // A file whose load is running (the referencing file or any file above it)
    // is a self-reference: opening it again would never end.
    bool self = found.GetPath() == file.GetPath() || jt::LoadingChain::ContainsFile(found);
    ZUNOJTStringPropertyAtomData* atom = GetNameAtom();
    if (self) {
      // nothing opened
    } else if (atom && LastIndexAtOrBefore(atom->GetValue(), ZUNOString(".part"), 0) != -1) {
      // Only the path is recorded and no document is opened; doc stays null, and the resolved flag
      // tells the caller that this is not a failure.
      storedPath_ = found.GetPath();
      SetExternalRootFlag(1);
      SetResolved(true);
      FireBuildEntityEvent(map);
    } else {
      ZUNOJTDocument* mapped = nullptr;
      // The key is the stored name, so partitions with the same one share a document, which
      // remains owned by the partition that opened it.
      if (map && map->Find(stored, mapped) && mapped) {
        // A mapped document still loading would make the tree contain itself.
        if (!jt::LoadingChain::Contains(mapped)) {
          reused_ = true;
          doc = mapped;
        }
      } else {
        doc = new ZUNOJTDocument(true, false);
        // Ownership is taken at once, so the document is released with this partition even if
        // loading fails.
        ownedDocument_.reset(doc);
        opened = true;
        doc->SetFilePathVsDocumentMap(map);
        // Entered before DoLoadHeader, so that references met during the load find this document
        // instead of opening another.
        if (map) map->Insert(stored, doc);
        doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(found)));
        doc->SetRootDocument(false);
        FireBuildEntityEvent(map);
      }
    }
  }

  if (ZUNOJTOptions::_pEnableMissingComponentsData)
    expectedPath_ = ZUNOFilePath::Join(n >= 2 ? ZUNOFilePath::Join(base, dir) : base, file1);

  if (!exists) ZUNOWarning::Printf("Part file not found: %s\n", StoredName(fileName_.get()).c_str());
  if (!doc) return nullptr;
  // Only a document created in this call is loaded; a reused one skips this step.
  if (opened && doc->DoLoadHeader() != jt::kOk) {
    ZUNOWarning::Printf("Part file could not be opened: %s\n", StoredName(fileName_.get()).c_str());
    return nullptr;
  }
  return doc;
}

// Writes out only when the file exists, so failed attempts in the search above leave found
// unchanged.
ZUNOResult ZUNOJTPartitionNodeData::IsFileExist(ZUNOString& dir, ZUNOString& sub, ZUNOString& name,
                                                ZUNOFilePath& out) {
  ZUNOString path = sub.isEmpty() ? ZUNOFilePath::Join(dir, name)
                                  : ZUNOFilePath::Join(ZUNOFilePath::Join(dir, sub), name);
  if (!ZUNOFilePathExistenceCheckerSingleton::GetInstance().DoesFileExist(path)) return jt::kFailure;
  out = ZUNOFilePath(path, false);
  return jt::kOk;
}
