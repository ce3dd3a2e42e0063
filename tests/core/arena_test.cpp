#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "JTArena.h"
#include "JTMemory.h"

namespace {

// Requests of every kind in one arena: each answer is aligned, writable over
// its whole size (ASan sees a short block) and overlaps no other, whether it
// came from a shared block or, being large, from a block of its own placed
// between two small requests.
TEST(Arena, RequestsAreAlignedAndDisjoint) {
  struct Case { size_t size, align; } cases[] = {
      {0, 1},     {1, 1},    {3, 2},    {7, 4},         {24, 8},        {40, 16},  {1, 16},
      {5000, 8},  {2, 2},    {100000, 16}, {9, 1},      {4096, 8},      {33, 4},
  };
  jt::Arena arena;
  struct Span { uintptr_t begin, end; };
  std::vector<Span> spans;
  for (int round = 0; round < 200; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.align));
      auto* p = static_cast<unsigned char*>(arena.Allocate(c.size, c.align));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u);
      std::memset(p, round & 0xFF, c.size);
      if (c.size) spans.push_back({reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + c.size});
    }
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  for (size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].end, spans[i].begin) << "overlap at " << i;
}

// Blocks come from the library's allocation pair, only once something is
// placed, and far fewer than the objects; Destroy runs the most derived
// destructor and leaves the memory to the arena (ASan reports a leak or a
// double release).
TEST(Arena, BlocksOnDemandAndDestroyRunsTheDestructor) {
  struct Base {
    virtual ~Base() = default;
  };
  struct Owner : Base {
    explicit Owner(int* count) : count(count), text(64, 'x') {}
    ~Owner() override { ++*count; }
    int* count;
    std::string text;  // owns heap memory of its own
  };
  JTMemoryResetStats();
  {
    jt::Arena unused;
  }
  EXPECT_EQ(JTMemoryGetStats().calls, 0u);

  int destroyed = 0;
  {
    jt::Arena arena;
    std::vector<Base*> made;
    JTMemoryResetStats();
    for (int i = 0; i < 1000; ++i) made.push_back(arena.Make<Owner>(&destroyed));
    EXPECT_GT(JTMemoryGetStats().calls, 0u);
    EXPECT_LT(JTMemoryGetStats().calls, 20u);
    EXPECT_EQ(arena.GetReservedBytes(), JTMemoryGetStats().bytes);
    for (Base* b : made) jt::Arena::Destroy(b);
    jt::Arena::Destroy(static_cast<Base*>(nullptr));
  }
  EXPECT_EQ(destroyed, 1000);
}

}  // namespace
