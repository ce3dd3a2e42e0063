#include "ZUNOJTHuffCodec.h"

#include <algorithm>
#include <vector>

#include "ZUNOJTCodecDriver.h"
#include "ZUNOJTProbabilityContext.h"

namespace {

constexpr int kInnerSymbol = static_cast<int>(0xDEADBEEFu);
constexpr int kFastBits = 10;

// Where the walk from a root stands after the next bits: a leaf within them
// (bits used), or the node after all of them; no node when a branch is missing.
struct FastStep {
  ZUNOJTHuffTreeNode* node;
  int bits;
};

void buildFastSteps(ZUNOJTHuffTreeNode* root, std::vector<FastStep>& steps) {
  steps.clear();
  if (!root || IsLeaf(root)) return;
  steps.resize(size_t{1} << kFastBits);
  for (uint32_t pattern = 0; pattern < (1u << kFastBits); ++pattern) {
    ZUNOJTHuffTreeNode* node = root;
    int d = 0;
    while (d < kFastBits) {
      node = ((pattern >> (kFastBits - 1 - d)) & 1u) ? node->left : node->right;
      ++d;
      if (!node || IsLeaf(node)) break;
    }
    steps[pattern] = {node, d};
  }
}

// The heap's positions count from 1; index 0 is a placeholder.
void insert(ZUNODynamicArray<ZUNOJTHuffTreeNode*>& heap, ZUNOJTHuffTreeNode* node) {
  heap.Add(node);
  int k = heap.GetSize() - 1;
  while (k > 1) {
    const int p = k / 2;
    if (heap[p]->count <= node->count) break;  // never above a parent of equal count
    heap[k] = heap[p];
    k = p;
  }
  heap[k] = node;
}

}  // namespace

void RemoveHeapTop(ZUNODynamicArray<ZUNOJTHuffTreeNode*>& heap) {
  const int n = heap.GetSize() - 1;
  if (n < 1) return;
  const int m = n - 1;
  ZUNOJTHuffTreeNode* last = heap[n];
  int hole = 1, child = 2;
  while (child <= m) {
    if (child < m && heap[child]->count > heap[child + 1]->count) ++child;  // equal counts take the left
    if (last->count < heap[child]->count) break;
    heap[hole] = heap[child];
    hole = child;
    child *= 2;
  }
  heap[hole] = last;
  heap.RemoveAt(n);
}

void DeleteHuffmanTree(ZUNOJTHuffTreeNode* node) {
  if (!node) return;
  std::vector<ZUNOJTHuffTreeNode*> pending;
  if (node->left) pending.push_back(node->left);
  if (node->right) pending.push_back(node->right);
  node->left = node->right = nullptr;
  while (!pending.empty()) {
    ZUNOJTHuffTreeNode* n = pending.back();
    pending.pop_back();
    if (n->left) pending.push_back(n->left);
    if (n->right) pending.push_back(n->right);
    delete n;
  }
}

ZUNOJTHuffCodec::~ZUNOJTHuffCodec() { deleteTrees(); }

void ZUNOJTHuffCodec::deleteTrees() {
  for (ZUNOJTHuffTreeNode*& root : trees_) {
    DeleteHuffmanTree(root);
    delete root;
    root = nullptr;
  }
}

bool ZUNOJTHuffCodec::BuildHuffmanTree(ZUNOJTProbabilityContext* context, ZUNOJTHuffTreeNode*& root) {
  if (!context) return false;
  ZUNODynamicArray<ZUNOJTHuffTreeNode*> heap;
  heap.Reserve(context->GetEntryCount() + 1);
  heap.Add(nullptr);
  for (int i = 0; i < context->GetEntryCount(); ++i) {
    CntxEntry* e = nullptr;
    context->GetEntry(i, e);
    auto* leaf = new ZUNOJTHuffTreeNode;
    leaf->symbol = e->symbol;
    leaf->count = static_cast<int>(e->occurrenceCount);
    insert(heap, leaf);
  }
  while (heap.GetSize() > 2) {
    ZUNOJTHuffTreeNode* a = heap[1];
    RemoveHeapTop(heap);
    ZUNOJTHuffTreeNode* b = heap[1];
    RemoveHeapTop(heap);
    auto* inner = new ZUNOJTHuffTreeNode;
    inner->left = a;
    inner->right = b;
    // Counts come from the file unchecked: the sum wraps.
    inner->count = static_cast<int>(static_cast<uint32_t>(a->count) + static_cast<uint32_t>(b->count));
    inner->symbol = kInnerSymbol;
    insert(heap, inner);
  }
  root = heap.GetSize() > 1 ? heap[1] : nullptr;
  return true;
}

bool ZUNOJTHuffCodec::AssignHuffmanCodes(ZUNOJTHuffTreeNode* node, ZUNOJTHuffCodecContext* context) {
  if (!node) return false;
  struct Step {
    ZUNOJTHuffTreeNode* node;
    uint32_t code;
    int length;
  };
  std::vector<Step> pending{{node, context->workingCode, context->workingCodeLength}};
  while (!pending.empty()) {
    Step s = pending.back();
    pending.pop_back();
    if (!s.node->right) {
      s.node->code = s.code;
      s.node->codeLength = s.length;
      context->codes.Add({s.node->symbol, s.length, s.code});
    }
    // The left branch (1) is visited first, so it goes on the stack last.
    if (s.node->right) pending.push_back({s.node->right, s.code << 1, s.length + 1});
    if (s.node->left) pending.push_back({s.node->left, (s.code << 1) | 1u, s.length + 1});
  }
  return true;
}

void ZUNOJTHuffCodec::ResizeCodecContexts(unsigned int count) {
  codeContexts_.Resize(static_cast<int>(count));
}

bool ZUNOJTHuffCodec::DecodeHuffmanSymbols(ZUNOJTCodecDriver* driver) {
  if (!driver) return true;
  const int n = driver->GetProbabilityContextCount();
  deleteTrees();
  ResizeCodecContexts(static_cast<unsigned int>(n > 0 ? n : 0));
  trees_.Resize(n > 0 ? n : 0);
  for (int i = 0; i < n; ++i) {
    ZUNOJTProbabilityContext* context = nullptr;
    driver->GetProbabilityContext(i, context);
    ZUNOJTHuffTreeNode* root = nullptr;
    if (BuildHuffmanTree(context, root) && root) AssignHuffmanCodes(root, &codeContexts_[i]);
    trees_[i] = root;
  }
  auto treeOf = [&](int c) { return c >= 0 && c < trees_.GetSize() ? trees_[c] : nullptr; };

  int c = 0, length = 0;
  driver->GetDecodeParams(c, length);
  // The code text is one stream: every word whole, the last one up to the
  // code-text length (the words the driver hands out, one after the other).
  const ZUNODynamicArray<uint32_t>& words = driver->GetCodeText();
  const uint64_t limit = std::min<uint64_t>(length > 0 ? static_cast<uint64_t>(length) : 0,
                                            32 * static_cast<uint64_t>(words.GetSize()));
  auto bitAt = [&](uint64_t pos) { return (words[static_cast<int>(pos >> 5)] >> (31 - (pos & 31))) & 1u; };
  auto peek = [&](uint64_t pos) {  // kFastBits bits from pos; the caller checked they exist
    const int at = static_cast<int>(pos >> 5);
    uint64_t window = static_cast<uint64_t>(words[at]) << 32;
    if (at + 1 < words.GetSize()) window |= words[at + 1];
    return static_cast<uint32_t>((window << (pos & 31)) >> (64 - kFastBits));
  };
  // Contexts 0 and 1 are the ones decoding visits (a Float64 packet stays in
  // context 0): their first kFastBits bits are looked up at once.
  std::vector<FastStep> fast[2];
  for (int i = 0; i < 2 && i < trees_.GetSize(); ++i) buildFastSteps(trees_[i], fast[i]);

  ZUNOJTHuffTreeNode* node = treeOf(c);
  uint64_t pos = 0;
  // A step that cannot move (no tree, a leaf without children, a missing
  // branch) consumes no bit and would never move again: decoding ends there.
  while (node && pos < limit) {
    if ((c == 0 || c == 1) && node == trees_[c] && !fast[c].empty() && limit - pos >= kFastBits) {
      const FastStep& f = fast[c][peek(pos)];
      if (!f.node) break;
      pos += f.bits;
      node = f.node;
    } else {
      node = bitAt(pos) ? node->left : node->right;
      if (!node) break;
      ++pos;
    }
    if (IsLeaf(node)) {
      driver->AddOutputSymbol(node->symbol, c);
      node = treeOf(c);
    }
  }
  deleteTrees();
  return true;
}
