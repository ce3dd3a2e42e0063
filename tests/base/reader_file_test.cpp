/*
 * Follows a file-backed reader from construction to destruction. Building one only stores the file
 * handle and flags; GetBinaryBuffer is the separate step that creates the buffer, and
 * ReleaseBinaryBuffer drops it so that it can be opened again. The tests reach the buffer and the
 * owned collections through ZUNOJTReaderFileTestAccess.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ReaderFileAccess.h"
#include "TempDir.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"

namespace {
_GUID guidN(uint32_t n) { return _GUID{n, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}}; }

ZUNOFileHandle fileOf(const std::filesystem::path& p) { return ZUNOFileHandle(new ZUNOFile(ZUNOString(p.string()))); }
}  // namespace

TEST(ReaderFile, ConstructionKeepsFileAndFlags) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  auto path = tmp.write("m.jt", std::vector<uint8_t>(200, 0x11));
  ZUNOFileHandle file = fileOf(path);
  ZUNOJTReaderFile r(file, true, false);
  EXPECT_TRUE(r.GetFileHandle() == file);
  EXPECT_EQ(r.GetFilePath().GetPath().toUTF8(), path.string());
  EXPECT_TRUE(r.IsFirst());
  EXPECT_FALSE(r.IsQuiet());
  EXPECT_EQ(r.GetMajorVersion(), -1);
  EXPECT_EQ(r.GetMinorVersion(), -1);
  EXPECT_FALSE(r.GetHeaderHandle().IsValid());
  EXPECT_FALSE(r.GetTocHandle().IsValid());
  // Not opened yet: nothing to read, and reads stay safe.
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(r), nullptr);
  EXPECT_EQ(r.GetLength(), 0u);
  EXPECT_EQ(r.ReadInt32(), 0);
  EXPECT_TRUE(r.HasOverrun());
}

TEST(ReaderFile, BinaryBufferOpensOnceAndReleases) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  ZUNOJTReaderFile r(fileOf(tmp.write("m.jt", std::vector<uint8_t>(200, 0x11))), false, true);
  EXPECT_TRUE(r.GetBinaryBuffer());
  ZUNODefaultBinaryBuffer* first = ZUNOJTReaderFileTestAccess::Buffer(r);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetEndianness(), ZUNODefaultBinaryBuffer::kLittleEndian);
  // False here means that nothing new was opened, not that the reader is unusable: the buffer from
  // the first call stays in place, as the same pointer shows.
  EXPECT_FALSE(r.GetBinaryBuffer());
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(r), first);
  EXPECT_EQ(r.GetLength(), 200u);
  EXPECT_EQ(r.GetSize(), -1);
  int n = 4;
  // A file reader has no memory block to point into, so the request gives null and must leave the
  // position at 0.
  EXPECT_EQ(r.GetUCharPointer(n), nullptr);
  EXPECT_EQ(r.Tell(), 0u);
  r.ReleaseBinaryBuffer();
  EXPECT_EQ(ZUNOJTReaderFileTestAccess::Buffer(r), nullptr);
  // Releasing twice must do no harm, and the reader must still be able to open again.
  r.ReleaseBinaryBuffer();
  EXPECT_TRUE(r.GetBinaryBuffer());
}

// The destructor releases the CAD tags, meta data and memory readers it owns
// (checked by the leak sanitizer).
TEST(ReaderFile, DestructorReleasesOwnedObjects) {
  auto r = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(), false, true);
  ZUNOJTReaderFileTestAccess::CADTags(*r).Insert(guidN(1), std::make_unique<ZUNOJTCADTag>(ZUNODynamicArray<int>{1, 2}, ZUNODynamicArray<int>{3}));
  ZUNOJTReaderFileTestAccess::MetaData(*r).Insert(guidN(2), std::make_unique<ZUNOJTMetaData>());
  auto* mem = new ZUNOJTReaderMemory(static_cast<unsigned char*>(JTMemoryAlloc(8)), 8, 10, 0);
  ZUNOJTReaderFileTestAccess::LoadedSegments(*r).Insert(guidN(3), {mem, 4});
  // An entry may hold no reader, so the destructor has to cope with null.
  ZUNOJTReaderFileTestAccess::LoadedSegments(*r).Insert(guidN(4), {nullptr, -1});
  // Deleting through the base pointer reaches the derived cleanup only while the base destructor
  // is virtual.
  ZUNOJTReader* base = r.release();
  delete base;
}
