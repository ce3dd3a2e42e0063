// The allocator of this test program: every operator new is counted while
// counting is on, and so are the bytes asked of JTMemoryAlloc, so that a
// std::vector sized from a count shows as well as a library buffer does.
#pragma once
#include <cstdint>

namespace testjt {
void StartCountingAllocations();
// Bytes asked of operator new and of JTMemoryAlloc since the start.
uint64_t StopCountingAllocations();
// The operator new part of the last count alone.
uint64_t CountedNewBytes();
}  // namespace testjt
