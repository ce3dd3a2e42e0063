/*
 * Exercises the reference-counted entity base, its segment subclass, their handles and the
 * allocation functions underneath. A new object starts with a count of 0, each handle on it adds
 * one, and the object is deleted when its last handle lets go. To make deletion visible, a test
 * subclass bumps an outside counter in its destructor, and the checks read that counter after a
 * handle is reassigned or a scope ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "JTMemory.h"
#include "ZUNOJTBaseEntity.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTSegment.h"

namespace {
// Counts its deletions.
class CountingEntity : public ZUNOJTBaseEntity {
public:
  explicit CountingEntity(int* deletes) : deletes_(deletes) {}
  ~CountingEntity() override { ++*deletes_; }

private:
  int* deletes_;
};

std::string guidBytes(const _GUID& g) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&g);
  return std::string(b, b + 16);
}
}  // namespace

TEST(EntityBase, Defaults) {
  ZUNOJTBaseEntity e;
  EXPECT_EQ(e.GetObjectId(), -1);
  EXPECT_EQ(e.GetObjectType(), -1);
  EXPECT_EQ(e.GetReferenceCount(), 0);
  // The 42 is a sentinel: with the default ID of -1 the getter fails and must leave the output
  // alone.
  int out = 42;
  EXPECT_EQ(e.GetEntityId(out), jt::kFailure);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(e.Read(nullptr), jt::kReadNotProvided);

  // An ID of 0 counts as set, so the getter succeeds and overwrites the 42.
  ZUNOJTBaseEntity zero(0);
  EXPECT_EQ(zero.GetEntityId(out), jt::kOk);
  EXPECT_EQ(out, 0);

  ZUNOJTBaseEntity src(5);
  src.SetObjectType(7);
  ZUNOJTBaseEntity copy(src);
  EXPECT_EQ(copy.GetObjectId(), 5);
  EXPECT_EQ(copy.GetObjectType(), 7);
  EXPECT_EQ(copy.GetReferenceCount(), 0);
}

TEST(EntityBase, SegmentDefaults) {
  ZUNOJTSegment s;
  EXPECT_EQ(s.GetSegmentType(), 0);
  EXPECT_EQ(guidBytes(s.GetSegmentGUID()), std::string(16, '\xFF'));
  EXPECT_EQ(s.GetObjectId(), -1);
  EXPECT_EQ(s.Read(nullptr), jt::kFailure);
  _GUID g = {0x10dd103e, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}};
  ZUNOJTSegment typed(6, g);
  ZUNOJTSegment copy(typed);
  EXPECT_EQ(copy.GetSegmentType(), 6);
  EXPECT_EQ(copy.GetSegmentGUID(), g);
  ZUNOJTBaseEntity& asBase = copy;
  EXPECT_EQ(asBase.Read(nullptr), jt::kFailure);  // the segment's override
}

TEST(EntityBase, HandleLifetime) {
  int deletes = 0;
  auto* a = new CountingEntity(&deletes);
  auto* b = new CountingEntity(&deletes);
  {
    ZUNOJTBaseEntityHandle h1(a);
    EXPECT_EQ(a->GetReferenceCount(), 1);
    ZUNOJTBaseEntityHandle h2(h1);
    ZUNOJTBaseEntityHandle h3(b);
    EXPECT_TRUE(h1 == h2);
    EXPECT_FALSE(h1 == h3);
    // Which handle sorts first depends on the objects, so the check asks only that exactly one of
    // the two orders holds.
    EXPECT_NE(h1 < h3, h3 < h1);
    EXPECT_FALSE(h1 < h2);
    EXPECT_EQ(static_cast<ZUNOJTBaseEntity*>(h1), a);
    EXPECT_EQ(h1->GetObjectId(), -1);

    const ZUNOJTBaseEntityHandle& same = h1;
    h1 = same;  // self-assignment keeps the object
    EXPECT_EQ(a->GetReferenceCount(), 2);
    // Assignment moves h2 from a to b, so a drops from 2 to 1 and b rises from 1 to 2.
    EXPECT_EQ(&(h2 = h3), &h2);
    EXPECT_EQ(a->GetReferenceCount(), 1);
    EXPECT_EQ(b->GetReferenceCount(), 2);

    // By now h2 and h3 both refer to b, so three handles give two keys. Clearing the set deletes
    // nothing, because h1, h2 and h3 still hold their objects.
    std::set<ZUNOJTBaseEntityHandle> keys{h1, h2, h3};
    EXPECT_EQ(keys.size(), 2u);
    keys.clear();
    EXPECT_EQ(deletes, 0);

    h1 = ZUNOJTBaseEntityHandle();
    EXPECT_EQ(deletes, 1);  // a: its last handle let go
    EXPECT_EQ(static_cast<ZUNOJTBaseEntity*>(h1), nullptr);
    EXPECT_FALSE(h1.IsValid());
    EXPECT_TRUE(h3.IsValid());
  }
  EXPECT_EQ(deletes, 2);  // b once, after both of its handles

  // A handle of a derived class converts to its class and shares the count.
  int segDeletes = 0;
  {
    ZUNOJTSegmentHandle seg(new ZUNOJTSegment(3));
    ZUNOJTSegmentHandle other = seg;
    EXPECT_EQ(static_cast<ZUNOJTSegment*>(other)->GetSegmentType(), 3);
    ZUNOJTBaseEntityHandle entity(new CountingEntity(&segDeletes));
  }
  EXPECT_EQ(segDeletes, 1);
}

TEST(EntityBase, MemoryPair) {
  void* p = JTMemoryAlloc(0);
  EXPECT_NE(p, nullptr);
  JTMemoryFree(p);
  JTMemoryFree(nullptr);
  // The reset comes right before the allocation, so the single call counted below is the one made
  // by new.
  JTMemoryResetStats();
  ZUNOJTBaseEntity* e = new ZUNOJTBaseEntity();  // class allocation goes through the pair
  EXPECT_EQ(JTMemoryGetStats().calls, 1u);
  EXPECT_GE(JTMemoryGetStats().bytes, sizeof(ZUNOJTBaseEntity));
  delete e;
}
