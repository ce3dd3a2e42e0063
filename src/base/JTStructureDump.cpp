/*
 * Writes a node tree as indented text, one block of fields per node in depth-first order.
 * WriteFileStructure opens the output and hands the root to the three-argument PrintFileStructure,
 * which starts an empty path and enters the recursive overload; that one calls DumpNode for the
 * block and then goes down to the children. The path holds the nodes between the root and the
 * current one, and it is what ends a cycle.
 */
#include "JTStructureDump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ZUNOFilePath.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOStringAsciiCharUtil.h"

namespace {

// The type value indexes the table, so the order of the entries is the mapping: 0 gives JTBase, 12
// gives JTPointSet, and a negative value or one from 13 up gives JTUnknown.
const char* NodeTypeName(int type) {
  static const char* const kNames[] = {"JTBase",        "JTPartition", "JTGroup",      "JTInstance",
                                       "JTPart",        "JTMetaData",  "JTLOD",        "JTRangeLOD",
                                       "JTSwitch",      "JTBaseShape", "JTVertexShape", "JTTriStripSet",
                                       "JTPointSet"};
  return type >= 0 && type < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[type] : "JTUnknown";
}

void PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth,
                        std::vector<const ZUNOJTBaseNodeData*>& path) {
  if (!stream || !node) return;
  jt::DumpNode(stream, node, depth);
  const int type = node->GetNodeType();
  // This return and the next come after the block is written but before the push, so the path
  // stays balanced.
  if (type == jt::kNodePart) return;
  // A node already on the path would be written again and again.
  if (std::find(path.begin(), path.end(), node) != path.end()) return;
  // Only ancestors are on the path: a node reached through two separate branches is written in
  // full under both.
  path.push_back(node);
  if (type == jt::kNodeInstance) {
    // An instance without a resolved child ends here, because the call returns at once for a null
    // node.
    PrintFileStructure(static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild(), stream, depth + 1, path);
  } else {
    for (int i = 0, n = node->GetChildCount(); i < n; ++i) PrintFileStructure(node->GetChildAt(i), stream, depth + 1, path);
  }
  path.pop_back();
}

}  // namespace

void jt::PrintTabs(FILE* stream, int n) {
  if (!stream) return;
  for (int i = 0; i < n; ++i) std::fputc('\t', stream);
}

void jt::DumpNode(FILE* stream, ZUNOJTBaseNodeData* node, int depth) {
  if (!stream || !node) return;
  const int type = node->GetNodeType();
  const bool instance = type == jt::kNodeInstance;
  PrintTabs(stream, depth);
  std::fprintf(stream, "NodeType:%s\n", (std::string(NodeTypeName(type)) + "(" + std::to_string(type) + ")").c_str());
  PrintTabs(stream, depth);
  // The temporary converter lives until fprintf has returned; keeping its pointer in a variable
  // for a later statement would outlast it.
  std::fprintf(stream, "InstanceName:%s\n", ZUNOStringAsciiCharUtil(node->GetStoredTrimmedName(), '_').GetAsciiString());
  PrintTabs(stream, depth);
  std::fprintf(stream, "ObjectID:%d\n", node->GetObjectId());
  PrintTabs(stream, depth);
  std::fprintf(stream, "ParentObjectID:%d\n", node->GetParent() ? node->GetParent()->GetObjectId() : -1);
  PrintTabs(stream, depth);
  std::fprintf(stream, "IsSubNodeProperty:%s\n", node->IsSubNode() ? "True" : "False");
  PrintTabs(stream, depth);
  std::fprintf(stream, "PartitionNodeType:%d\n", node->GetExternalRootFlag());
  PrintTabs(stream, depth);
  std::fprintf(stream, "IsAssembly:%d\n", node->GetAssemblyFlag());
  if (ZUNOJTStringPropertyAtomData* unit = node->GetUnitAtom()) {
    PrintTabs(stream, depth);
    std::fprintf(stream, "Unit:%s\n", ZUNOStringAsciiCharUtil(unit->GetValue(), '_').GetAsciiString());
  }
  // An instance counts as one child even when GetChild gives null, which matches the single
  // identifier printed below.
  const int children = instance ? 1 : node->GetChildCount();
  PrintTabs(stream, depth);
  std::fprintf(stream, "ChildCount:%d\n", children);
  PrintTabs(stream, depth);
  std::fputs("ChildNodeObjectIDs:", stream);
  if (instance) {
    auto* inst = static_cast<ZUNOJTInstanceNodeData*>(node);
    // Without a resolved child the stored identifier is printed, so the reference still shows in
    // the dump.
    std::fprintf(stream, "%d  ", inst->GetChild() ? inst->GetChild()->GetObjectId() : inst->GetChildID());
  } else if (auto* group = dynamic_cast<ZUNOJTGroupNodeData*>(node)) {
    // A count above the stored identifiers prints only those.
    const ZUNODynamicArray<int>& ids = group->GetChildIDs();
    for (int i = 0; i < children && i < ids.GetSize(); ++i) std::fprintf(stream, "%d  ", ids[i]);
  }
  std::fputs("\n\n", stream);
}

void jt::PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth) {
  std::vector<const ZUNOJTBaseNodeData*> path;
  ::PrintFileStructure(node, stream, depth, path);
}

void jt::WriteFileStructure(const ZUNOFilePath& jtFile, ZUNOJTBaseNodeData* root) {
  // The suffix follows the whole file name, extension included: "a.jt" gives
  // "a.jt_FileStructure.txt".
  const std::string suffix = "_FileStructure.txt";
  FILE* out = ZUNOFilePath(jtFile.GetPath() + ZUNOString(suffix)).OpenFile("w");
  if (!out) out = std::fopen((ZUNOFilePath::ToNative(jtFile.GetPath()) + suffix).c_str(), "w");
  if (!out) return;
  PrintFileStructure(root, out, 0);
  std::fclose(out);
}
