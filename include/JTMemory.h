// The library's allocation pair for every buffer and array that crosses the
// host boundary and for the records the readers return.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ZUNOJTExport.h"

extern "C" {
// Never returns null: JTMemoryAlloc(0) gives a valid pointer; failure throws std::bad_alloc.
ZUNOJT_EXPORT void* JTMemoryAlloc(uint64_t size);
// Null is ignored.
ZUNOJT_EXPORT void JTMemoryFree(void* p);
}

// Class-level allocation through JTMemoryAlloc/JTMemoryFree.
#define ZUNOJT_MEMORY_OPERATORS                                                \
  static void* operator new(size_t n) { return JTMemoryAlloc(n); }              \
  static void* operator new[](size_t n) { return JTMemoryAlloc(n); }            \
  static void operator delete(void* p) noexcept { JTMemoryFree(p); }            \
  static void operator delete[](void* p) noexcept { JTMemoryFree(p); }

// Test hook: number of JTMemoryAlloc calls and bytes requested since the last reset.
struct JTMemoryStats {
  uint64_t calls;
  uint64_t bytes;
};
ZUNOJT_EXPORT JTMemoryStats JTMemoryGetStats();
ZUNOJT_EXPORT void JTMemoryResetStats();
