// The multi-process snapshot as a value: construction, deep copies (shape
// attributes shared), and moves that take only the three standard vectors.
#include <gtest/gtest.h>

#include <memory>

#include "JTFileWriter.h"
#include "ZUNOJTMultiProcStruct.h"
#include "ZUNOJTShapeAttributes.h"

namespace {

const _GUID kA = JTFileWriter::Guid(0xA1, 1, 2, 0x0102030405060708ull);
const _GUID kB = JTFileWriter::Guid(0xB2, 3, 4, 0x1112131415161718ull);

ZUNOJTToc Entry(const _GUID& id, uint64_t offset, uint32_t length, uint32_t attributes) {
  ZUNOJTToc e;
  e.segmentId = id;
  e.segmentOffset = offset;
  e.segmentLength = length;
  e.segmentAttributes = attributes;
  return e;
}

// One of every field.
void Fill(ZUNOJTMultiProcStruct& s, const std::shared_ptr<ZUNOJTShapeAttributes>& attributes) {
  // Fill expects an empty struct. The push_back and Add calls append, so filling twice would leave
  // two metadata segments where ExpectFilled insists on one.
  s.GetSegmentTypes().Insert(kA, 2);
  s.GetPartNameMap().Insert(ZUNOString("bolt"), ZUNODynamicArray<_GUID>{kA, kB});
  s.GetMetaDataSegments().push_back({0x1234, kB});
  s.SetFilePath(ZUNOString("/parts/bolt.jt"));
  s.GetTocEntries().Add(Entry(kA, 200, 64, 0x02000000));
  // The lists differ in length and the second reverses the order, so lost nesting or reordering
  // shows up in the comparison.
  s.GetShapeGUIDLists() = {{kA}, {kB, kA}};
  // The map keeps a shared_ptr of its own, which raises the use count of the caller's object by
  // one.
  s.GetShapeAttributeMap().Insert(kA, attributes);
  s.GetBrepSegmentIDs().Add(kB);
  s.GetMetaDataGUIDsVsName().push_back({kB, ZUNOString("meta")});
  s.SetName(ZUNOString("bolt"));
  s.SetDocumentColor(ZUNORGBColor(0.25f, 0.5f, 0.75f, 1.0f));
  s.SetUnitName(ZUNOString("Inches"));
}

// Compares every field with what Fill wrote.
void ExpectFilled(const ZUNOJTMultiProcStruct& s, const ZUNOJTShapeAttributes* attributes) {
  // Starts at 0 so that a Find which reports success without writing the value fails the
  // comparison with 2.
  int type = 0;
  EXPECT_EQ(s.GetSegmentTypes().GetSize(), 1);
  EXPECT_TRUE(s.GetSegmentTypes().Find(kA, type));
  EXPECT_EQ(type, 2);
  ZUNODynamicArray<_GUID> names;
  EXPECT_EQ(s.GetPartNameMap().GetSize(), 1);
  EXPECT_TRUE(s.GetPartNameMap().Find(ZUNOString("bolt"), names));
  EXPECT_TRUE(names == (ZUNODynamicArray<_GUID>{kA, kB}));
  // ASSERT guards the indexing below it. In a helper it returns only from the helper, so the
  // calling test still carries on after such a failure.
  ASSERT_EQ(s.GetMetaDataSegments().size(), 1u);
  EXPECT_EQ(s.GetMetaDataSegments()[0].offset, 0x1234u);
  EXPECT_EQ(s.GetMetaDataSegments()[0].guid, kB);
  EXPECT_TRUE(s.GetFilePath() == ZUNOString("/parts/bolt.jt"));
  ASSERT_EQ(s.GetTocEntries().GetSize(), 1);
  EXPECT_EQ(s.GetTocEntries()[0].segmentId, kA);
  EXPECT_EQ(s.GetTocEntries()[0].segmentOffset, 200u);
  EXPECT_EQ(s.GetTocEntries()[0].segmentLength, 64u);
  EXPECT_EQ(s.GetTocEntries()[0].segmentAttributes, 0x02000000u);
  EXPECT_EQ(s.GetShapeGUIDLists(), (std::vector<std::vector<_GUID>>{{kA}, {kB, kA}}));
  std::shared_ptr<ZUNOJTShapeAttributes> held;
  EXPECT_TRUE(s.GetShapeAttributeMap().Find(kA, held));
  // Compares addresses, not contents: a copied map has to hold the very same attributes object.
  EXPECT_EQ(held.get(), attributes);
  ASSERT_EQ(s.GetBrepSegmentIDs().GetSize(), 1);
  EXPECT_EQ(s.GetBrepSegmentIDs()[0], kB);
  ASSERT_EQ(s.GetMetaDataGUIDsVsName().size(), 1u);
  EXPECT_EQ(s.GetMetaDataGUIDsVsName()[0].first, kB);
  EXPECT_TRUE(s.GetMetaDataGUIDsVsName()[0].second == ZUNOString("meta"));
  EXPECT_TRUE(s.GetName() == ZUNOString("bolt"));
  EXPECT_TRUE(s.GetDocumentColor() == ZUNORGBColor(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_TRUE(s.GetUnitName() == ZUNOString("Inches"));
}

void ExpectEmpty(const ZUNOJTMultiProcStruct& s) {
  EXPECT_EQ(s.GetSegmentTypes().GetSize(), 0);
  // An empty map already has its 17 slots, so the table size is part of the expected state after
  // construction.
  EXPECT_EQ(s.GetSegmentTypes().GetSlotCount(), 17);
  EXPECT_EQ(s.GetPartNameMap().GetSize(), 0);
  EXPECT_EQ(s.GetPartNameMap().GetSlotCount(), 17);
  EXPECT_EQ(s.GetShapeAttributeMap().GetSize(), 0);
  EXPECT_EQ(s.GetShapeAttributeMap().GetSlotCount(), 17);
  EXPECT_TRUE(s.GetMetaDataSegments().empty());
  EXPECT_TRUE(s.GetFilePath().isEmpty());
  EXPECT_EQ(s.GetTocEntries().GetSize(), 0);
  EXPECT_GE(s.GetTocEntries().GetCapacity(), 4);
  EXPECT_TRUE(s.GetShapeGUIDLists().empty());
  EXPECT_EQ(s.GetBrepSegmentIDs().GetSize(), 0);
  EXPECT_GE(s.GetBrepSegmentIDs().GetCapacity(), 4);
  EXPECT_TRUE(s.GetMetaDataGUIDsVsName().empty());
  EXPECT_TRUE(s.GetName().isEmpty());
  EXPECT_TRUE(s.GetDocumentColor() == ZUNORGBColor());
  EXPECT_TRUE(s.GetUnitName().isEmpty());
}

// Changes every field of s.
void Change(ZUNOJTMultiProcStruct& s) {
  s.GetSegmentTypes().Insert(kB, 17);
  // Lookup returns a pointer to the stored array and the result is used without a check, so s must
  // have been filled first. Changing the array in place reaches storage that a shallow copy would
  // share with its source.
  s.GetPartNameMap().Lookup(ZUNOString("bolt"))->Add(kB);
  s.GetMetaDataSegments()[0].offset = 9;
  s.SetFilePath(ZUNOString("other.jt"));
  s.GetTocEntries()[0].segmentLength = 1;
  s.GetShapeGUIDLists()[1].clear();
  // Adds a second key instead of altering the object under kA. That object is shared by design,
  // and a change to it would show in the source as well.
  s.GetShapeAttributeMap().Insert(kB, std::make_shared<ZUNOJTShapeAttributes>());
  s.GetBrepSegmentIDs().Add(kA);
  s.GetMetaDataGUIDsVsName()[0].second = ZUNOString("renamed");
  s.SetName(ZUNOString("nut"));
  s.SetDocumentColor(ZUNORGBColor(1, 0, 0, 0.5f));
  s.SetUnitName(ZUNOString("Meters"));
}

TEST(MultiProcStruct, DefaultAndNullPointerConstructionAreEmpty) {
  ZUNOJTMultiProcStruct plain;
  ExpectEmpty(plain);
  ZUNOJTMultiProcStruct fromNull(static_cast<const ZUNOJTMultiProcStruct*>(nullptr));
  ExpectEmpty(fromNull);
}

TEST(MultiProcStruct, CopiesAreDeepButShareShapeAttributes) {
  auto attributes = std::make_shared<ZUNOJTShapeAttributes>();
  ZUNOJTMultiProcStruct source;
  Fill(source, attributes);

  ZUNOJTMultiProcStruct byCopy(source);
  ZUNOJTMultiProcStruct byPointer(&source);
  ZUNOJTMultiProcStruct byAssignment;
  // The target starts with other content and a different attributes object. With the extra kA
  // below it holds two Brep identifiers, and after the assignment only the source's kB may be
  // left.
  Fill(byAssignment, std::make_shared<ZUNOJTShapeAttributes>());
  byAssignment.GetBrepSegmentIDs().Add(kA);  // replaced, not appended to
  byAssignment = source;

  for (ZUNOJTMultiProcStruct* copy : {&byCopy, &byPointer, &byAssignment}) {
    ExpectFilled(*copy, attributes.get());
    Change(*copy);
    ExpectFilled(source, attributes.get());
  }
  // The attributes object itself is the shared one.
  attributes->SetGuid(kB);
  std::shared_ptr<ZUNOJTShapeAttributes> held;
  ASSERT_TRUE(byCopy.GetShapeAttributeMap().Find(kA, held));
  EXPECT_EQ(held->GetGuid(), kB);
  // Without this release held would be a sixth owner in the count below.
  held.reset();
  EXPECT_EQ(attributes.use_count(), 5);  // this test, the source and the three copies

  // The reference makes this a plain self-assignment, which must not clear the fields before they
  // are read.
  ZUNOJTMultiProcStruct& self = source;
  source = self;
  ExpectFilled(source, attributes.get());
}

TEST(MultiProcStruct, MovesTakeTheVectorsAndCopyTheRest) {
  auto attributes = std::make_shared<ZUNOJTShapeAttributes>();
  ZUNOJTMultiProcStruct first;
  Fill(first, attributes);
  ZUNOJTMultiProcStruct second;
  Fill(second, attributes);

  ZUNOJTMultiProcStruct moved(std::move(first));
  ZUNOJTMultiProcStruct assigned;
  // Move assignment must give the same outcome as move construction above, so both sources go
  // through one loop.
  assigned = std::move(second);

  for (ZUNOJTMultiProcStruct* source : {&first, &second}) {
    // Reading the sources after the move is intended: the struct defines what they keep. An
    // emptied vector shows that its content was taken rather than copied.
    EXPECT_TRUE(source->GetMetaDataSegments().empty());
    EXPECT_TRUE(source->GetShapeGUIDLists().empty());
    EXPECT_TRUE(source->GetMetaDataGUIDsVsName().empty());
    // The host containers and texts stay with the source.
    EXPECT_EQ(source->GetSegmentTypes().GetSize(), 1);
    EXPECT_EQ(source->GetPartNameMap().GetSize(), 1);
    EXPECT_EQ(source->GetTocEntries().GetSize(), 1);
    // The source's map still has its entry, so source and target both own the attributes object
    // afterwards.
    EXPECT_EQ(source->GetShapeAttributeMap().GetSize(), 1);
    EXPECT_EQ(source->GetBrepSegmentIDs().GetSize(), 1);
    EXPECT_TRUE(source->GetFilePath() == ZUNOString("/parts/bolt.jt"));
    EXPECT_TRUE(source->GetName() == ZUNOString("bolt"));
    EXPECT_TRUE(source->GetUnitName() == ZUNOString("Inches"));
    EXPECT_TRUE(source->GetDocumentColor() == ZUNORGBColor(0.25f, 0.5f, 0.75f, 1.0f));
  }
  ExpectFilled(moved, attributes.get());
  ExpectFilled(assigned, attributes.get());
}

}  // namespace
