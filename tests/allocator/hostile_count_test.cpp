// Counts read from an element that do not fit in what remains: nothing of
// that size is allocated, nothing is read past the buffer (ASan), and the
// reader is left at the end of its data.
#include <gtest/gtest.h>

#include <functional>

#include "Compress.h"
#include "CountingAllocator.h"
#include "HarnessPrimitiveWriter.h"
#include "SceneGraphElements.h"
#include "ZUNOException.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTPrimitiveSet.h"
#include "ZUNOJTRangeLODNodeData.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTextureImageAttributeData.h"
#include "ZUNOJTWireHarness.h"

namespace {
// The version decides how an element is laid out: the node cases below write their version fields
// as one byte for kJT10 and as two for kJT9. Build and read of a case must therefore use the same
// constant.
const JTVersion kJT10{10, 0, "JT10"};
const JTVersion kJT9{9, 5, "JT9"};
const _GUID kNoType{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// Fixed-size records a reader may make whatever the counts (string and
// file-name records, texture matrix and planes, image objects, map slots).
constexpr uint64_t kFixedRecords = 2048;

// One bad count: build writes an element whose count disagrees with the bytes after it, and read
// parses it and checks what was kept. The limits on memory and on leftover bytes are common to the
// cases and live in the TEST.
struct Case {
  const char* name;
  JTVersion v;
  std::function<void(ByteWriter&)> build;
  // Runs while allocations are counted, so whatever it makes itself is charged to the case.
  std::function<void(ZUNOJTReader*)> read;
};

// Stops just before the image count, which the caller writes next, so that each texture case can
// damage a different field from there on.
void TextureUpToImages(ByteWriter& w) {
  BaseAttribute(w, kJT10, 0);
  w.u8(1);  // version
  TextureEnvironment(w, kJT10);
  w.u8(1);  // inline-image flag
}

// JT 10 primitive set byte block with the given sizes and `after` bytes.
std::function<void(ByteWriter&)> PrimitiveBlock(int32_t uncompressed, int32_t compressed, size_t after) {
  // Captures by value, because the returned function is called after the parameters are gone.
  return [=](ByteWriter& w) {
    primw::header(w, 10, 0, 0, 0, 0, 1, 0);
    w.i32(uncompressed).i32(compressed).zeros(after);
  };
}

// The read must return normally and leave the block pointer null. A size that cannot be met is not
// an exception here, unlike the packet word count in the last case.
void ReadsNoBlock(ZUNOJTReader* r) {
  ZUNOJTPrimitiveSet p;
  p.Read(r);
  EXPECT_EQ(p.data, nullptr);
}

std::vector<Case> Cases() {
  return {
      {"child count 0x7FFFFFFF with 8 bytes left", kJT10,
       [](ByteWriter& w) {
         // Two ids fit in the 8 bytes left. At 4 bytes each, 0x7FFFFFFF ids would need almost 8
         // GiB, so the count has to be held against the remaining bytes before the array is sized.
         BaseNode(w, kJT10, 0, {});
         w.u8(1);            // version
         w.i32(0x7FFFFFFF);  // child count
         w.i32(1).i32(2);    // 8 bytes left
       },
       [](ZUNOJTReader* r) {
         ZUNOJTGroupNodeData n;
         n.ReadGroupNodeData(r, kNoType);
         EXPECT_TRUE(n.GetChildIDs().IsEmpty());
       }},
      {"negative child count", kJT9,
       [](ByteWriter& w) {
         BaseNode(w, kJT9, 0, {});
         // A test for "more than fits" alone would let -5 pass, so the lower bound matters too.
         // The two ints behind it must still be used up.
         w.u16(1).i32(-5).i32(1).i32(2);  // version, child count, 8 bytes
       },
       [](ZUNOJTReader* r) {
         ZUNOJTGroupNodeData n;
         n.ReadGroupNodeData(r, kNoType);
         EXPECT_TRUE(n.GetChildIDs().IsEmpty());
       }},
      {"attribute count 0x7FFFFFFF", kJT10,
       [](ByteWriter& w) {
         // Written by hand instead of with BaseNode, since the attribute count has to disagree
         // with what follows. It comes before the child count, so the group part finds no data
         // left.
         w.u8(1).u32(0);                // version, node flags
         w.i32(0x7FFFFFFF).i32(1).i32(2);  // attribute count, 8 bytes
       },
       [](ZUNOJTReader* r) {
         ZUNOJTGroupNodeData n;
         n.ReadGroupNodeData(r, kNoType);
         EXPECT_TRUE(n.GetAttributeIDs().IsEmpty());
       }},
      {"MbString count -1", kJT10,
       [](ByteWriter& w) {
         BaseAtom(w, kJT10, 0);
         w.u8(1).i32(-1).u16('a');  // version, count, one unit
       },
       [](ZUNOJTReader* r) {
         ZUNOJTStringPropertyAtomData a;
         a.ReadStringPropertyData(r);
         EXPECT_TRUE(a.GetValue().isEmpty());
       }},
      {"MbString count 2^30", kJT10,
       [](ByteWriter& w) {
         BaseAtom(w, kJT10, 0);
         // 2^30 units of two bytes are 2^31 bytes, one more than a signed 32-bit size can hold. A
         // size multiplied out in int would turn negative and slip under an upper limit.
         w.u8(1).i32(1 << 30).u16('a').u16('b');  // version, count, two units
       },
       [](ZUNOJTReader* r) {
         ZUNOJTStringPropertyAtomData a;
         a.ReadStringPropertyData(r);
         EXPECT_TRUE(a.GetValue().isEmpty());
       }},
      {"partition file name count 2^30", kJT10,
       [](ByteWriter& w) {
         GroupNode(w, kJT10, 0, {}, {});
         w.u8(1).i32(0);                   // version, partition flags
         w.i32(1 << 30).u16('a').u16('b');  // file name count, two units
       },
       [](ZUNOJTReader* r) {
         ZUNOJTPartitionNodeData p;
         p.ReadPartitionNodeData(r, kNoType);
         // Starts with text, so the empty result shows that GetFileName wrote to it.
         ZUNOString name("none");
         p.GetFileName(name);
         EXPECT_TRUE(name.isEmpty());
       }},
      {"range LOD count 0x7FFFFFFF", kJT9,
       [](ByteWriter& w) {
         GroupNode(w, kJT9, 0, {}, {});
         w.u16(1).i32(0).i32(0);             // LOD version, no reserved values, reserved
         w.u16(1).i32(0x7FFFFFFF).f32(1).f32(2);  // version, range count, 8 bytes
       },
       [](ZUNOJTReader* r) {
         // Nothing is checked on the node itself; the byte limit and the end-of-data check in the
         // TEST decide this case.
         ZUNOJTRangeLODNodeData n;
         n.ReadRangLODNodeData(r, kNoType);
       }},
      {"texture image count 0x7FFFFFFF", kJT10,
       [](ByteWriter& w) {
         TextureUpToImages(w);
         w.i32(0x7FFFFFFF);  // image count
         w.zeros(16);
       },
       [](ZUNOJTReader* r) {
         ZUNOJTTextureImageAttributeData a;
         a.ReadTextureImageAttributeData(r);
         EXPECT_EQ(a.GetTextureAttribute()->GetNumberOfInlineImages(), 0);
       }},
      {"mipmap count 0x7FFF with 8 bytes left", kJT10,
       [](ByteWriter& w) {
         TextureUpToImages(w);
         w.i32(1);                                     // image count
         w.u32(1).u32(2).u16(2).u16(1).u16(1).u16(1).u16(1).u16(1).u32(0);  // format block
         // Each level starts with a 4-byte size, so 8 bytes hold two levels at the very most. The
         // first level would read correctly, yet the list is expected empty: the count is refused
         // as a whole.
         w.u16(0x7FFF).i32(0);                         // mipmap count, total size
         w.i32(2).u8(1).u8(2).u16(0);                  // 8 bytes: one small level
       },
       [](ZUNOJTReader* r) {
         ZUNOJTTextureImageAttributeData a;
         a.ReadTextureImageAttributeData(r);
         const auto& t = *a.GetTextureAttribute();
         // Guards the index below. A failed ASSERT leaves only this lambda, so the TEST still
         // stops the counting.
         ASSERT_EQ(t.GetNumberOfInlineImages(), 1);
         EXPECT_TRUE(t.GetMipMaps(0).empty());
       }},
      {"mipmap byte count 2^31-1 stops the image list", kJT10,
       [](ByteWriter& w) {
         TextureUpToImages(w);
         w.i32(2);  // image count
         InlineImage(w, 1, {{1, 2}});                  // a good first image
         w.u32(1).u32(2).u16(2).u16(1).u16(1).u16(1).u16(1).u16(1).u32(0);  // format block
         // The 8 bytes after these fields have room for two 4-byte level sizes, so the mipmap
         // count is possible and the level's byte count is what fails. The second image stays in
         // the list without levels, and the first keeps its own.
         w.u16(2).i32(0);                              // mipmap count, total size
         w.i32(0x7FFFFFFF).u8(9).u8(9).u8(9).u8(9);    // level byte count, 4 bytes
       },
       [](ZUNOJTReader* r) {
         ZUNOJTTextureImageAttributeData a;
         a.ReadTextureImageAttributeData(r);
         const auto& t = *a.GetTextureAttribute();
         ASSERT_EQ(t.GetNumberOfInlineImages(), 2);
         ASSERT_EQ(t.GetMipMaps(0).size(), 1u);
         EXPECT_TRUE(t.GetMipMaps(1).empty());
       }},
      {"negative mipmap byte count", kJT10,
       [](ByteWriter& w) {
         TextureUpToImages(w);
         w.i32(1);  // image count
         w.u32(1).u32(2).u16(2).u16(1).u16(1).u16(1).u16(1).u16(1).u32(0);  // format block
         w.u16(1).i32(0);                              // mipmap count, total size
         // Used as a step, -4 would move the reader back onto this very field.
         w.i32(-4).u32(0);                             // level byte count, 4 bytes
       },
       [](ZUNOJTReader* r) {
         ZUNOJTTextureImageAttributeData a;
         a.ReadTextureImageAttributeData(r);
         EXPECT_TRUE(a.GetTextureAttribute()->GetMipMaps(0).empty());
       }},
      {"property table element count 0x7FFFFFFF", kJT10,
       [](ByteWriter& w) { w.u16(1).i32(0x7FFFFFFF).i32(10).i32(0); },
       [](ZUNOJTReader* r) {
         ZUNOJTLSGData lsg;
         lsg.ReadPropertyTableData(r);
         EXPECT_TRUE(lsg.GetPropertyTable().IsEmpty());
       }},
      {"wire harness count 0x7FFFFFFF with 8 bytes left", kJT10,
       [](ByteWriter& w) {
         harnessw::header(w, {0, 0x7FFFFFFF, 1, 1, 1, 1, 1, 1});
         w.i32(1).i32(2);  // 8 bytes
       },
       [](ZUNOJTReader* r) {
         ZUNOJTWireHarness h;
         h.Read(r);
         EXPECT_TRUE(h.harnesses.IsEmpty());
       }},
      {"wire harness list counts 0x7FFFFFFF after one harness", kJT10,
       [](ByteWriter& w) {
         // The one harness is complete and is kept; the failure of a later list does not discard
         // what was read before it.
         harnessw::header(w, {0, 1, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF});
         harnessw::harness(w);
         w.i32(1).i32(2);                              // 8 bytes
       },
       [](ZUNOJTReader* r) {
         ZUNOJTWireHarness h;
         h.Read(r);
         EXPECT_EQ(h.harnesses.GetSize(), 1);
         EXPECT_TRUE(h.bundles.IsEmpty());
       }},
      {"wire harness spine curve and point counts 0x7FFFFFFF", kJT10,
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF});
         harnessw::harness(w);
         // A whole spine curve follows, but the list is expected empty: the count is judged before
         // entries are read, not by reading until the data ends.
         harnessw::spine(w, 0, 1, 2, 3, 0);
         harnessw::curve(w, 1, 1, 3, 0, {0, 0, 1}, {{{1, 2, 3, 0}}});
       },
       [](ZUNOJTReader* r) {
         ZUNOJTWireHarness h;
         h.Read(r);
         EXPECT_TRUE(h.bundleSpineCurves.IsEmpty());
         EXPECT_TRUE(h.points.IsEmpty());
       }},
      {"curve degree and control points 0x7FFFFFFF", kJT10,
       [](ByteWriter& w) {
         harnessw::header(w, {0, 1, 0, 0, 0, 0, 1, 0});
         harnessw::harness(w);
         harnessw::spine(w, 0, 1, 2, 3, 0);
         // A curve has degree + control points + 1 knots. Here that is 2^32 - 1, which wraps to -1
         // in 32 bits, so the sum needs a wider type or a check of each term.
         harnessw::curve(w, 0x7FFFFFFF, 0x7FFFFFFF, 4, 0, {1, 2}, {});
       },
       [](ZUNOJTReader* r) {
         ZUNOJTWireHarness h;
         h.Read(r);
         ASSERT_EQ(h.bundleSpineCurves.GetSize(), 1);
         EXPECT_TRUE(h.bundleSpineCurves[0]->curve->knots.IsEmpty());
       }},
      {"curve control points 0x7FFFFFFF after its knots", kJT10,
       [](ByteWriter& w) { harnessw::curve(w, -0x7FFFFFFF, 0x7FFFFFFF, 3, 0, {1, 2}, {}); },
       [](ZUNOJTReader* r) {
         ZUNOJTWireHarness h;
         // ReadXYZCurve hands over a raw pointer that the caller must delete. The degree of
         // -0x7FFFFFFF gives -0x7FFFFFFF + 0x7FFFFFFF + 1 = 1 knot, which gets the reader past the
         // knots and on to the control point count.
         std::unique_ptr<NurbsXYZCurve> c(h.ReadXYZCurve(r));
         EXPECT_EQ(c->knots.GetSize(), 1);
         EXPECT_TRUE(c->controlPoints.IsEmpty());
       }},
      {"negative wire harness counts", kJT10,
       [](ByteWriter& w) {
         // INT32_MIN is included because it has no positive counterpart in 32 bits. Negative
         // counts act as empty lists here, so reading goes on to the trailer.
         harnessw::header(w, {0, 1, -1, INT32_MIN, -1, -1, -1, -1});
         harnessw::harness(w);
         harnessw::trailer(w, {1, 2, 3, 4, 5});
       },
       [](ZUNOJTReader* r) {
         ZUNOJTWireHarness h;
         h.Read(r);
         // The last trailer value is right only if the reader skipped no byte and read none twice.
         EXPECT_EQ(h.trailer[4], 5);
       }},
      {"primitive set stored size 0x7FFFFFFF", kJT10, PrimitiveBlock(0x7FFFFFFF, 0x7FFFFFFF, 8), ReadsNoBlock},
      {"primitive set inflated size 0x7FFFFFFF", kJT10,
       [](ByteWriter& w) {
         primw::header(w, 10, 0, 0, 0, 0, 1, 0);
         // The stream is valid and inflates to 64 bytes; only the announced size is wrong.
         primw::zlibBlock(w, 0x7FFFFFFF, testjt::ZlibCompress(std::vector<uint8_t>(64, 7)));
       },
       ReadsNoBlock},
      {"primitive set raw size 0x7FFFFFFF", kJT10, PrimitiveBlock(0x7FFFFFFF, 0, 8), ReadsNoBlock},
      {"primitive set negative sizes", kJT10, PrimitiveBlock(-1, -1, 8), ReadsNoBlock},
      {"primitive set packet word count 0x7FFFFFFF", kJT9,
       [](ByteWriter& w) {
         primw::header(w, 9, 0, 0, 0, 0, 1, 1);
         w.i8(0).u8(0).i32(0x7FFFFFFF);  // flag, null codec, word count, no words
       },
       [](ZUNOJTReader* r) {
         ZUNOJTPrimitiveSet p;
         // Caught here, so the checks after read still run. The pointer below must still be null
         // after the throw, as p is destroyed afterwards.
         EXPECT_THROW(p.Read(r), Zk_Exception);
         EXPECT_EQ(p.params1, nullptr);
       }},
  };
}
}  // namespace

TEST(HostileCounts, NoAllocationBeyondTheBufferAndNoOverread) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    c.build(w);
    // Made before counting starts, so the reader and its buffer are not charged to the case.
    auto r = MemReader(w, c.v);
    testjt::StartCountingAllocations();
    c.read(r.get());
    // Stopped before the expectations, whose messages allocate as well.
    const uint64_t bytes = testjt::StopCountingAllocations();
    // The limit grows with the input, not with the count it claims: an element of 40 bytes may
    // cost 40 + 2048 = 2088 bytes.
    EXPECT_LE(bytes, w.size() + kFixedRecords)
        << "JTMemoryAlloc " << JTMemoryGetStats().bytes << " bytes, operator new " << testjt::CountedNewBytes()
        << " bytes";
    // A reader that gives up on a count must also move to the end, or whatever is read next would
    // start in the middle of the broken element.
    EXPECT_EQ(r->GetRemaining(), 0u);  // exhausted, or consumed in full
  }
}
