#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "JTMemory.h"

namespace {
// Shape segments may be decoded on worker threads while counting.
std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_newBytes{0};

// Out of line, so the compiler does not pair the replaced operators with
// malloc and free itself.
__attribute__((noinline)) void* RawAlloc(std::size_t n) { return std::malloc(n ? n : 1); }
__attribute__((noinline)) void RawFree(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_newBytes.fetch_add(n, std::memory_order_relaxed);
  if (void* p = RawAlloc(n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { RawFree(p); }
void operator delete(void* p, std::size_t) noexcept { RawFree(p); }
// The nothrow pair too (std::stable_sort's buffer), or its memory would be
// released by the replaced delete after the default new made it.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_newBytes.fetch_add(n, std::memory_order_relaxed);
  return RawAlloc(n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { RawFree(p); }

namespace testjt {
void StartCountingAllocations() {
  JTMemoryResetStats();
  g_newBytes = 0;
  g_counting = true;
}
uint64_t StopCountingAllocations() {
  g_counting = false;
  return g_newBytes + JTMemoryGetStats().bytes;
}
uint64_t CountedNewBytes() { return g_newBytes; }
}  // namespace testjt
