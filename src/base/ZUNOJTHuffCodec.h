// Huffman codec of version-1 packets (codec type 2): one tree per
// probability context, rebuilt from the occurrence counts exactly as the
// writer built it, then walked bit by bit over the code text.
#pragma once
#include <cstdint>

#include "JTMemory.h"
#include "ZUNODynamicArray.h"

class ZUNOJTCodecDriver;
class ZUNOJTProbabilityContext;

struct ZUNOJTHuffTreeNode {
  ZUNOJT_MEMORY_OPERATORS
  int count = 0;  // a leaf's occurrence count, the sum of the children's for an inner node
  ZUNOJTHuffTreeNode* left = nullptr;   // taken on a 1 bit
  ZUNOJTHuffTreeNode* right = nullptr;  // taken on a 0 bit
  int symbol = 0;                       // inner nodes carry 0xDEADBEEF
  int codeLength = 0;
  uint32_t code = 0;
};

struct ZUNOJTHuffCodeData {
  int symbol;
  int codeLength;
  uint32_t code;
};

// The code table of one context; the working fields hold the path from the
// root while codes are assigned.
struct ZUNOJTHuffCodecContext {
  int workingCodeLength = 0;
  uint32_t workingCode = 0;
  ZUNODynamicArray<ZUNOJTHuffCodeData> codes;
};

class ZUNOJTHuffCodec {
public:
  ZUNOJTHuffCodec() = default;
  ZUNOJTHuffCodec(const ZUNOJTHuffCodec&) = delete;
  ZUNOJTHuffCodec& operator=(const ZUNOJTHuffCodec&) = delete;
  ~ZUNOJTHuffCodec();

  // Decodes until the code-text length is consumed or the walk cannot go
  // on (no tree, a single-leaf tree, a missing branch, no words left).
  bool DecodeHuffmanSymbols(ZUNOJTCodecDriver* driver);
  // Min-heap over the counts (signed) with the format's tie-breaks. False for
  // a null context (root not written); an empty context gives a null root.
  bool BuildHuffmanTree(ZUNOJTProbabilityContext* context, ZUNOJTHuffTreeNode*& root);
  // Codes of the leaves: 1 for each left branch, 0 for each right one, first
  // branch most significant. Iterative, so any depth is safe.
  bool AssignHuffmanCodes(ZUNOJTHuffTreeNode* node, ZUNOJTHuffCodecContext* context);
  void ResizeCodecContexts(unsigned int count);

  const ZUNODynamicArray<ZUNOJTHuffCodecContext>& GetCodeContexts() const { return codeContexts_; }

private:
  void deleteTrees();

  ZUNODynamicArray<ZUNOJTHuffTreeNode*> trees_;
  ZUNODynamicArray<ZUNOJTHuffCodecContext> codeContexts_;
};

// Frees every node below the given one (iteratively) and clears its children.
void DeleteHuffmanTree(ZUNOJTHuffTreeNode* node);
inline bool IsLeaf(const ZUNOJTHuffTreeNode* node) { return !node->left && !node->right; }
// Removes the first element of a heap whose positions count from 1 (index 0 unused).
void RemoveHeapTop(ZUNODynamicArray<ZUNOJTHuffTreeNode*>& heap);
