// A bump allocator for objects that live exactly as long as their owner: the
// owner places them with Make and destroys them with Destroy (or not at all
// when they own nothing), and every block is released at once when the
// arena goes. Blocks come from JTMemoryAlloc; the first one only when the
// first object is placed, so an unused arena costs nothing. Not thread-safe:
// one arena serves one reader at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace jt {

class Arena {
public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  // size bytes aligned to align (a power of two, at most alignof(max_align_t));
  // throws std::bad_alloc when no block can be had.
  void* Allocate(size_t size, size_t align = alignof(std::max_align_t));

  // A T built in place; its memory is never given back before the arena's.
  template <typename T, typename... Args>
  T* Make(Args&&... args) {
    // The global placement form: the classes' own operators would hide it.
    return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }
  // Runs the destructor of an object made here (the most derived one when it
  // is virtual); null is ignored.
  template <typename T>
  static void Destroy(T* p) {
    if (p) p->~T();
  }

  // Bytes asked from JTMemoryAlloc so far.
  uint64_t GetReservedBytes() const { return reserved_; }

private:
  struct Block {
    Block* previous;
  };
  // Room after the block header is max-aligned.
  static constexpr size_t kHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  // Blocks double from the first size up to the largest; a request larger
  // than a quarter of the current size gets a block of its own.
  static constexpr size_t kFirstBlock = 4096;
  static constexpr size_t kLargestBlock = 256 * 1024;

  void* AllocateSlow(size_t size, size_t align);

  Block* blocks_ = nullptr;
  unsigned char* next_ = nullptr;
  unsigned char* end_ = nullptr;
  size_t nextBlock_ = kFirstBlock;
  uint64_t reserved_ = 0;
};

// Owns an object made in an arena until it is released: on a failure
// between making and filing it, only its destructor runs.
struct ArenaDestroy {
  template <typename T>
  void operator()(T* p) const {
    Arena::Destroy(p);
  }
};

}  // namespace jt
