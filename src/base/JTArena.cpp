#include "JTArena.h"

#include "JTMemory.h"

namespace jt {

Arena::~Arena() {
  while (blocks_) {
    Block* previous = blocks_->previous;
    JTMemoryFree(blocks_);
    blocks_ = previous;
  }
}

void* Arena::Allocate(size_t size, size_t align) {
  // Aligning up within the current block; end_ - next_ is the room left, so
  // the comparison cannot overflow.
  const uintptr_t at = (reinterpret_cast<uintptr_t>(next_) + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
  if (next_ && at <= reinterpret_cast<uintptr_t>(end_) && size <= reinterpret_cast<uintptr_t>(end_) - at) {
    next_ = reinterpret_cast<unsigned char*>(at + size);
    return reinterpret_cast<void*>(at);
  }
  return AllocateSlow(size, align);
}

void* Arena::AllocateSlow(size_t size, size_t align) {
  if (size > SIZE_MAX - kHeader - align) throw std::bad_alloc();
  if (size > nextBlock_ / 4) {
    // A block of its own, behind the current one, so the room left there stays usable.
    const size_t bytes = kHeader + size + align;
    auto* raw = static_cast<unsigned char*>(JTMemoryAlloc(bytes));
    reserved_ += bytes;
    auto* block = reinterpret_cast<Block*>(raw);
    if (blocks_) {
      block->previous = blocks_->previous;
      blocks_->previous = block;
    } else {
      block->previous = nullptr;
      blocks_ = block;
    }
    const uintptr_t at = (reinterpret_cast<uintptr_t>(raw + kHeader) + (align - 1)) & ~static_cast<uintptr_t>(align - 1);
    return reinterpret_cast<void*>(at);
  }
  const size_t bytes = nextBlock_;
  auto* raw = static_cast<unsigned char*>(JTMemoryAlloc(bytes));
  reserved_ += bytes;
  if (nextBlock_ < kLargestBlock) nextBlock_ *= 2;
  auto* block = reinterpret_cast<Block*>(raw);
  block->previous = blocks_;
  blocks_ = block;
  next_ = raw + kHeader;
  end_ = raw + bytes;
  return Allocate(size, align);
}

}  // namespace jt
