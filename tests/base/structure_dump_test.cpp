// The file-structure text of hand-linked trees.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "NodeKit.h"
#include "ZUNOJTReaderFile.h"

namespace {
// Prints through a real stream because the dump writes to a FILE, then reads the text back for
// comparison. The reader has no open file, since the nodes are already linked in memory.
std::string Dump(ZUNOJTBaseNodeData* node) {
  ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
  FILE* f = std::tmpfile();
  if (!f) return "<no temporary file>";
  reader.PrintFileStructure(node, f, 0);
  // C requires a repositioning call between writing and reading the same stream, and the reading
  // has to start at the first byte anyway.
  std::rewind(f);
  std::string out;
  // The character is kept as an int so that a byte of 0xFF is not taken for the end of the file.
  for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(f);
  return out;
}

// One node's block, every line after `tabs` tabs.
std::string Block(int tabs, const std::string& type, const std::string& name, int id, int parent, int external,
                  int assembly, const std::string& unit, int count, const std::string& ids, bool subNode = false) {
  std::string t(static_cast<size_t>(tabs), '\t');
  std::string s = t + "NodeType:" + type + "\n" + t + "InstanceName:" + name + "\n" + t +
                  "ObjectID:" + std::to_string(id) + "\n" + t + "ParentObjectID:" + std::to_string(parent) + "\n" +
                  t + "IsSubNodeProperty:" + (subNode ? "True" : "False") + "\n" + t +
                  "PartitionNodeType:" + std::to_string(external) + "\n" + t + "IsAssembly:" + std::to_string(assembly) +
                  "\n";
  // The unit line is left out entirely when there is no unit, unlike the name line, which is
  // printed with nothing after the colon.
  if (!unit.empty()) s += t + "Unit:" + unit + "\n";
  return s + t + "ChildCount:" + std::to_string(count) + "\n" + t + "ChildNodeObjectIDs:" + ids + "\n\n";
}
}  // namespace

// The first part still reports its tri-strip in the child count and identifier list, but no block
// follows for it. The root has no parent and prints -1.
TEST(StructureDump, PartitionWithTwoPartsShowsNothingBelowTheParts) {
  NodeKit kit;
  auto* p1 = kit.Part(2, {kit.TriStrip(4)});
  kit.Name(p1, u"wheel.part;1");
  auto* p2 = kit.Part(3);
  kit.Name(p2, u"axle");
  p2->SetSubNode(true);
  auto* root = kit.Partition(1, u"", {p1, p2});
  kit.Name(root, u"car.asm");
  root->SetAssemblyFlag(1);
  root->SetUnitAtom(kit.Text(u"Millimeters"));
  EXPECT_EQ(Dump(root), Block(0, "JTPartition(1)", "car", 1, -1, 0, 1, "Millimeters", 2, "2  3  ") +
                            Block(1, "JTPart(4)", "wheel", 2, 1, 0, 0, "", 1, "4  ") +
                            Block(1, "JTPart(4)", "axle", 3, 1, 0, 0, "", 0, "", true));
}

TEST(StructureDump, InstanceShowsItsInstancedNodeOneLevelDeeper) {
  NodeKit kit;
  auto* part = kit.Part(12);
  // Each unit outside ASCII is printed as one underscore. With the underscore already in the name,
  // the result ends in three.
  kit.Name(part, u"Bolt_\u00e9\u4e2d");  // two non-ASCII units
  auto* inst = kit.Instance(11, part);
  auto* group = kit.Group(10, {inst});
  auto* root = kit.Partition(1, u"", {group});
  root->SetExternalRootFlag(1);
  EXPECT_EQ(Dump(root), Block(0, "JTPartition(1)", "", 1, -1, 1, 0, "", 1, "10  ") +
                            Block(1, "JTGroup(2)", "", 10, 1, 0, 0, "", 1, "11  ") +
                            Block(2, "JTInstance(3)", "", 11, 10, 0, 0, "", 1, "12  ") +
                            Block(3, "JTPart(4)", "Bolt___", 12, 11, 0, 0, "", 0, ""));
}

// Regression: a child link back to an ancestor made the dump recurse until
// the stack ran out.
TEST(StructureDump, CyclicGraphEnds) {
  NodeKit kit;
  auto* a = kit.Group(1);
  auto* b = kit.Group(2, {a});
  a->AddChildPointer(b);  // a pointer without an identifier: its ID is not printed
  b->SetParent(a);
  // The first node is printed again below its own child, and there the descent stops, so the cycle
  // yields three blocks.
  EXPECT_EQ(Dump(a), Block(0, "JTGroup(2)", "", 1, 2, 0, 0, "", 1, "") +
                         Block(1, "JTGroup(2)", "", 2, 1, 0, 0, "", 1, "1  ") +
                         Block(2, "JTGroup(2)", "", 1, 2, 0, 0, "", 1, ""));
}

// Each of the two entry points gets a valid node with a null stream, and Dump adds the opposite
// case of a valid stream with a null node.
TEST(StructureDump, NullStreamOrNodeWritesNothing) {
  NodeKit kit;
  ZUNOJTReaderFile reader(ZUNOFileHandle(), false, true);
  reader.PrintFileStructure(kit.Group(1), nullptr, 0);
  reader.DumpinFile(nullptr, kit.Group(2), 0);
  EXPECT_EQ(Dump(nullptr), "");
}
