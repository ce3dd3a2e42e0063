// Multi-file assemblies written into a temporary folder: external files are
// found beside the referencing file, opened once, loaded depth-first, and
// references that cannot be followed end cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "NodeKit.h"
#include "SceneFile.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTResultCodes.h"

using testjt::NodeKind;
using testjt::SceneFile;

namespace {
// A file whose root holds one instance per referenced file, each over a
// partition naming it (partition IDs 101, 102, ...).
std::vector<uint8_t> Referencing(const std::vector<std::u16string>& files, bool assembly = true) {
  SceneFile f(9, 5);
  std::vector<int> instances;
  // Instance IDs run from 10 and partition IDs from 101, so file i hangs on instance 10 + i over
  // partition 101 + i. The two ranges stay apart for up to 91 files; with 92 the last instance
  // would take ID 101 as well.
  for (size_t i = 0; i < files.size(); ++i) instances.push_back(static_cast<int>(10 + i));
  auto& root = f.Partition(1, u"", instances);
  // A loaded document reports this property as its type, "Assembly". PartFile does not set it, and
  // its documents report "Part".
  if (assembly) root.String(u"PartitionType", u"Assembly");
  for (size_t i = 0; i < files.size(); ++i) {
    int partition = static_cast<int>(101 + i);
    f.Add(NodeKind::Instance, instances[i], {partition});
    f.Partition(partition, files[i]);
  }
  return f.Build();
}

// Root 1 holds part 2 over strip 3 and no partition, so a chain of external files ends at such a
// file.
std::vector<uint8_t> PartFile() {
  SceneFile f(9, 5);
  f.Partition(1, u"", {2});
  f.Add(NodeKind::Part, 2, {3});
  f.Add(NodeKind::TriStrip, 3);
  return f.Build();
}

// The file rows of the information log, by file name.
std::vector<std::string> RowFiles() {
  std::vector<std::string> out;
  for (const std::string& line : ZUNOEventRecorder::Texts(ZUNOEventKind::Info)) {
    size_t tab = line.rfind("| ");
    if (line.find("File Names") != std::string::npos || line[0] == '=' || tab == std::string::npos) continue;
    // The name lies between the last "| " and one closing character. For "x | a.jt" plus that
    // character the size is 9 and the mark is at 2, so 9 - 2 - 3 = 4 characters are taken from
    // position 4, giving "a.jt".
    out.push_back(line.substr(tab + 2, line.size() - tab - 3));
  }
  return out;
}

std::string TypeOf(ZUNOJTDocument* doc) {
  // A missing document gives a text instead of a crash, so a failed load shows up as a plain
  // mismatch.
  if (!doc || !doc->GetJTDoc()) return "<none>";
  return doc->GetJTDoc()->GetHeaderInfo().documentType.toUTF8();
}

// The document whose root stands in for the partition.
ZUNOJTDocument* External(ZUNOJTDocument& referencing, int partitionId) {
  ZUNOJTLSGData* lsg = referencing.GetLSGData();
  // The cast turns an ID that belongs to another kind of node into null. A null result can
  // therefore mean no scene graph, no such partition, or a partition without an external root.
  auto* p = lsg ? dynamic_cast<ZUNOJTPartitionNodeData*>(lsg->FindNodeByID(partitionId)) : nullptr;
  return p && p->GetExternalRoot() ? p->GetExternalRoot()->GetJTDocument() : nullptr;
}

// Every node reachable from the root, each counted on every path it is met.
void Walk(ZUNOJTBaseNodeData* node, std::vector<const ZUNOJTBaseNodeData*>& path, bool& cyclic) {
  if (!node || cyclic) return;
  // The path holds just the nodes between the root and this one, not those visited earlier. A part
  // shared by two instances is met twice without counting as a cycle; a node that is its own
  // ancestor sets the flag and stops the walk.
  if (std::find(path.begin(), path.end(), node) != path.end()) {
    cyclic = true;
    return;
  }
  path.push_back(node);
  if (node->GetNodeType() == jt::kNodeInstance)
    Walk(static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild(), path, cyclic);
  for (int i = 0; i < node->GetChildCount(); ++i) Walk(node->GetChildAt(i), path, cyclic);
  path.pop_back();
}

// The recorder, the options, host activation and the path checker are reached through static calls
// or a singleton, so their state outlives a test. gtest runs TearDown even when an ASSERT ends a
// test early, so activation or query recording switched on in a test does not leak into the next
// one.
class AssemblyFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT here makes gtest skip the test body, which could not write its files without
    // the folder.
    ASSERT_TRUE(dir.ok());
    ZUNOEventRecorder::Clear();
    ZUNOJTOptions::ResetForTest();
  }
  void TearDown() override {
    ZUNOIxoSystem::SetActivated(false);
    ZUNOFilePathExistenceCheckerSingleton::GetInstance().RecordQueriesForTest(false);
    ZUNOJTOptions::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  // DoLoadHeader also follows the references, so nested documents can be inspected as soon as this
  // returns. The document is handed back even when loading failed; a caller that needs to know
  // passes result.
  std::unique_ptr<ZUNOJTDocument> Load(const std::string& name, ZUNOResult* result = nullptr,
                                       bool keepMissing = false) {
    auto doc = std::make_unique<ZUNOJTDocument>(true, false);
    ZUNOOptions options;
    if (keepMissing) options.Add(ZUNOOption(ZUNOString("EnableMissingComponentsData"), true));
    doc->SetUserOptions(options);
    doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(Path(name))))));
    ZUNOResult r = doc->DoLoadHeader();
    if (result) *result = r;
    return doc;
  }

  TempDir dir;
};
}  // namespace

// The file sub.jt names four files: two that exist, one of them again, and one that is absent. A
// file's row comes after the rows of the files it refers to, hence parts, sub, root, and neither
// the repeat nor the absent file adds a row. Stored names end in ";1", which the files on disk
// lack.
TEST_F(AssemblyFiles, NestedFilesLoadDepthFirstAndOnce) {
  dir.write("root.jt", Referencing({u"sub.jt;1"}));  // a single partition still shares the map
  dir.write("sub.jt", Referencing({u"part1.jt;1", u"part2.jt;1", u"part1.jt;1", u"missing.jt;1"}));
  dir.write("part1.jt", PartFile());
  dir.write("part2.jt", PartFile());
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "missing components kept" : "missing components dropped");
    // Without this the second pass would also see the rows of the first.
    ZUNOEventRecorder::Clear();
    ZUNOResult result;
    auto root = Load("root.jt", &result, keep);
    EXPECT_EQ(result, jt::kOk);
    EXPECT_EQ(RowFiles(), (std::vector<std::string>{"part1.jt", "part2.jt", "sub.jt", "root.jt"}));

    // Referencing numbers partitions from 101 in each file, so an ID has to be looked up in the
    // document it belongs to: 101 is sub.jt here and part1.jt inside sub.
    ZUNOJTDocument* sub = External(*root, 101);
    ASSERT_NE(sub, nullptr);
    ZUNOJTDocument* part1 = External(*sub, 101);
    ZUNOJTDocument* part2 = External(*sub, 102);
    ASSERT_NE(part1, nullptr);
    ASSERT_NE(part2, nullptr);
    EXPECT_EQ(External(*sub, 103), part1);  // the second reference reuses the document
    auto* again = static_cast<ZUNOJTPartitionNodeData*>(sub->GetLSGData()->FindNodeByID(103));
    EXPECT_TRUE(again->IsReused());
    EXPECT_EQ(TypeOf(root.get()), "Assembly");
    EXPECT_EQ(TypeOf(sub), "Assembly");
    EXPECT_EQ(TypeOf(part1), "Part");
    EXPECT_EQ(TypeOf(part2), "Part");

    // The instance in the root now points at sub's root, flagged as an
    // external root, and takes its assembly flag.
    auto* inst = static_cast<ZUNOJTInstanceNodeData*>(root->GetLSGData()->FindNodeByID(10));
    ZUNOJTBaseNodeData* subRoot = sub->GetLSGData()->GetRoot();
    EXPECT_EQ(inst->GetChild(), subRoot);
    EXPECT_EQ(subRoot->GetExternalRootFlag(), 1);
    EXPECT_EQ(subRoot->GetAssemblyFlag(), 1);
    EXPECT_EQ(inst->GetAssemblyFlag(), 1);

    // The partition is still found by ID after its instance has left the root's children, so it
    // can be examined in both passes.
    auto* missing = static_cast<ZUNOJTPartitionNodeData*>(sub->GetLSGData()->FindNodeByID(104));
    // Of sub's four instances the one over missing.jt goes unless missing components are kept.
    // When it is kept, the partition also records where the file was expected.
    EXPECT_EQ(subRoot->GetChildCount(), keep ? 4 : 3);
    EXPECT_EQ(missing->GetExpectedPath().toUTF8(), keep ? Path("missing.jt") : "");
    EXPECT_EQ(missing->GetExternalRoot(), nullptr);
    // The shared map is emptied once the root's check is done.
    ASSERT_TRUE(root->GetFilePathVsDocumentMap());
    EXPECT_EQ(root->GetFilePathVsDocumentMap()->GetSize(), 0);
  }
}

// A reference back to a file that is already being loaded has to be dropped, or loading would
// never end. It adds no row: a.jt gives b then a, and self.jt gives a single row.
TEST_F(AssemblyFiles, FilesNamingEachOtherEnd) {
  dir.write("a.jt", Referencing({u"b.jt;1"}));
  dir.write("b.jt", Referencing({u"a.jt;1"}));
  dir.write("self.jt", Referencing({u"self.jt;1"}));
  struct Case { const char* file; std::vector<std::string> rows; } cases[] = {
      {"a.jt", {"b.jt", "a.jt"}},
      {"self.jt", {"self.jt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ZUNOEventRecorder::Clear();
    ZUNOResult result;
    auto doc = Load(c.file, &result);
    // Dropping such a reference does not count as a load error.
    EXPECT_EQ(result, jt::kOk);
    EXPECT_EQ(RowFiles(), c.rows);  // each file opened once
    bool cyclic = false;
    std::vector<const ZUNOJTBaseNodeData*> path;
    Walk(doc->GetLSGData()->GetRoot(), path, cyclic);
    EXPECT_FALSE(cyclic);
  }
  // b's reference back to a was dropped, so b's root has nothing left.
  auto a = Load("a.jt");
  ZUNOJTDocument* b = External(*a, 101);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetLSGData()->GetRoot()->GetChildCount(), 0);
  EXPECT_EQ(a->GetLSGData()->GetRoot()->GetChildCount(), 1);
}

// Unlike a missing file, broken.jt exists, so the failure comes from loading its three bytes. It
// must not stop the next reference, good.jt, from being loaded.
TEST_F(AssemblyFiles, FailedNestedLoadLeavesThePartitionUnresolved) {
  dir.write("top.jt", Referencing({u"broken.jt;1", u"good.jt;1"}));
  dir.write("broken.jt", {1, 2, 3});
  dir.write("good.jt", PartFile());
  auto doc = Load("top.jt");
  EXPECT_EQ(External(*doc, 101), nullptr);
  EXPECT_NE(External(*doc, 102), nullptr);
  // The broken file's instance went with its partition.
  EXPECT_EQ(doc->GetLSGData()->GetRoot()->GetChildCount(), 1);
}

TEST_F(AssemblyFiles, StartEventsOnlyWhileTheHostIsActive) {
  dir.write("top.jt", Referencing({u"p.jt;1", u"q.jt;1"}));
  dir.write("p.jt", PartFile());
  dir.write("q.jt", PartFile());
  // The returned document is discarded at once; what matters is the events left in the recorder.
  Load("top.jt");
  EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::StartEntity), 0u);
  ZUNOIxoSystem::SetActivated(true);
  ZUNOEventRecorder::Clear();
  Load("top.jt");
  // Other start events may be recorded too, so the texts are filtered by their prefix. The two
  // referenced files then give two events, ending in 1 and 2.
  std::vector<std::string> build;
  for (const std::string& t : ZUNOEventRecorder::Texts(ZUNOEventKind::StartEntity))
    if (t.rfind("Product Structure Build", 0) == 0) build.push_back(t);
  EXPECT_EQ(build, (std::vector<std::string>{"Product Structure Build, JT Product Structure Build, 1",
                                             "Product Structure Build, JT Product Structure Build, 2"}));
}

// No file is written here, so each probe misses and the whole search order shows. The stored path
// is tried first in full and then as a bare file name, both without ";1"; the node name plus ".jt"
// follows in the same two folders.
TEST_F(AssemblyFiles, ProbesBesideTheReferencingFile) {
  auto& checker = ZUNOFilePathExistenceCheckerSingleton::GetInstance();
  const std::string d = dir.path().string();
  ZUNOFilePath referencing(ZUNOString::FromUTF8(d + "/root.jt"));
  struct Case { const char16_t* stored; const char16_t* name; std::vector<std::string> probes; } cases[] = {
      {u"asm/sub/part1.jt;1", u"T", {d + "/asm/sub/part1.jt", d + "/part1.jt", d + "/asm/sub/T.jt", d + "/T.jt"}},
      {u"asm/sub/part1.jt;1", u"part1", {d + "/asm/sub/part1.jt", d + "/part1.jt"}},  // T.jt is part1.jt
      // An empty name probes the folder itself, which is no file.
      {u"", u"", {d + "/", d + "/.jt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ZUNOString(c.stored).toUTF8() + " / " + ZUNOString(c.name).toUTF8());
    NodeKit kit;
    auto* partition = kit.Partition(2, c.stored);
    kit.Name(partition, c.name);
    kit.Group(1, {partition});
    ZUNOJTBaseNodeData::FilePathMapPtr map;
    checker.RecordQueriesForTest(true);
    EXPECT_FALSE(partition->BuildVerifiedStructure(referencing, map));
    EXPECT_EQ(checker.RecordedQueriesForTest(), c.probes);
    checker.RecordQueriesForTest(false);
  }
}

TEST_F(AssemblyFiles, PartReferenceStoresThePathAndOpensNothing) {
  dir.write("p.jt", PartFile());
  ZUNOFilePath referencing(ZUNOString::FromUTF8(Path("root.jt")));
  NodeKit kit;
  auto* partition = kit.Partition(2, u"p.jt;1");
  // This name sets the partition apart from those in the other tests: its file is located and the
  // path stored, but no document is opened.
  kit.Name(partition, u".part;1");
  auto* group = kit.Group(1, {partition});
  auto map = std::make_shared<ZUNOJTFilePathVsJTDocumentMap>(1);
  EXPECT_TRUE(group->BuildVerifiedStructure(referencing, map));
  EXPECT_EQ(partition->GetStoredPath().toUTF8(), Path("p.jt"));
  EXPECT_EQ(partition->GetExternalRootFlag(), 1);
  EXPECT_EQ(partition->GetExternalRoot(), nullptr);
  EXPECT_EQ(map->GetSize(), 0);
  // The partition itself stays in the group, whereas an opened one is replaced there by its
  // external root.
  EXPECT_EQ(group->GetChildAt(0), partition);
  EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Info), 0u);  // no file was loaded
}

TEST_F(AssemblyFiles, NoSharedMapMeansNothingOpenedYet) {
  dir.write("p.jt", PartFile());
  ZUNOFilePath referencing(ZUNOString::FromUTF8(Path("root.jt")));
  NodeKit kit;
  auto* first = kit.Partition(2, u"p.jt;1");
  auto* second = kit.Partition(3, u"p.jt;1");
  auto* group = kit.Group(1, {first, second});
  ZUNOJTBaseNodeData::FilePathMapPtr none;
  EXPECT_TRUE(group->BuildVerifiedStructure(referencing, none));
  ASSERT_NE(first->GetExternalRoot(), nullptr);
  ASSERT_NE(second->GetExternalRoot(), nullptr);
  // Without a map each partition opens its own document.
  EXPECT_NE(first->GetExternalRoot(), second->GetExternalRoot());
  EXPECT_FALSE(second->IsReused());
  // Once a file is opened, the group's child is the root of that document and no longer the
  // partition.
  EXPECT_EQ(group->GetChildAt(0), first->GetExternalRoot());
  EXPECT_EQ(group->GetChildAt(1), second->GetExternalRoot());
}
