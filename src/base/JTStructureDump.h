// The file-structure dump ("<file>_FileStructure.txt", ZUNOJTEnableDump=3):
// one block of fields per node, the blocks of its children below it, one
// tab more per level.
#pragma once
#include <cstdio>

class ZUNOFilePath;
class ZUNOJTBaseNodeData;

namespace jt {

// n tabs; nothing for a null stream.
void PrintTabs(FILE* stream, int n);
// The node's block at depth tabs. Nothing for a null stream or node.
void DumpNode(FILE* stream, ZUNOJTBaseNodeData* node, int depth);
// The node's block and then, below it, the blocks of its children (an
// instance's instanced node; nothing below a part). A node met again on its
// own path is written without its children.
void PrintFileStructure(ZUNOJTBaseNodeData* node, FILE* stream, int depth);
// The dump of root beside the JT file (its folder found whatever its case),
// else at the path exactly as given; nothing when neither opens.
void WriteFileStructure(const ZUNOFilePath& jtFile, ZUNOJTBaseNodeData* root);

}  // namespace jt
