#include "JTMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Shape segments are decoded on several threads at once.
std::atomic<uint64_t> g_calls{0}, g_bytes{0};
}

extern "C" void* JTMemoryAlloc(uint64_t size) {
  g_calls.fetch_add(1, std::memory_order_relaxed);
  g_bytes.fetch_add(size, std::memory_order_relaxed);
  // malloc(0) may answer null; ask for one byte so the result is always valid.
  size_t n = size == 0 ? 1 : static_cast<size_t>(size);
  if (size > SIZE_MAX) throw std::bad_alloc();
  for (;;) {
    if (void* p = std::malloc(n)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

extern "C" void JTMemoryFree(void* p) { std::free(p); }

JTMemoryStats JTMemoryGetStats() {
  return {g_calls.load(std::memory_order_relaxed), g_bytes.load(std::memory_order_relaxed)};
}
void JTMemoryResetStats() {
  g_calls.store(0, std::memory_order_relaxed);
  g_bytes.store(0, std::memory_order_relaxed);
}
