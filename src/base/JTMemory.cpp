#include "JTMemory.h"

#include <cstdlib>
#include <new>

namespace {
JTMemoryStats g_stats{0, 0};
}

extern "C" void* JTMemoryAlloc(uint64_t size) {
  ++g_stats.calls;
  g_stats.bytes += size;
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

JTMemoryStats JTMemoryGetStats() { return g_stats; }
void JTMemoryResetStats() { g_stats = {0, 0}; }
