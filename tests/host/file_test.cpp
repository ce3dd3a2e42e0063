/*
 * Follows a file from its path text to typed values. The path tests split, join and resolve names
 * against real files in a temporary folder, where a lookup may differ in case or separator. The
 * file tests open such a path through a handle, and the buffer tests read from that handle at a
 * moving offset, in the byte order set last. Reads past the end, missing files and failed lookups
 * report by return value or empty text, and the tests fix what the outputs hold then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ByteWriter.h"
#include "TempDir.h"
#include "ZUNODefaultBinaryBuffer.h"
#include "ZUNOFile.h"
#include "ZUNOFilePath.h"

namespace {
std::string u8(const ZUNOString& s) { return s.toUTF8(); }
}  // namespace

TEST(FilePath, ComponentsWithEitherSeparator) {
  struct Case { const char* path; const char* dir; const char* name; const char* stem; } cases[] = {
      {"C:\\models\\sub\\part1.jt", "C:\\models\\sub", "part1.jt", "part1"},
      {"/data/models/a.b.jt", "/data/models", "a.b.jt", "a.b"},
      {"mixed/dir\\file.jt", "mixed/dir", "file.jt", "file"},
      {"noext", "", "noext", "noext"},
      {"dir.d/noext", "dir.d", "noext", "noext"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ZUNOFilePath p(ZUNOString(c.path));
    EXPECT_EQ(u8(p.GetPath()), c.path);
    EXPECT_EQ(u8(p.GetDirectory()), c.dir);
    EXPECT_EQ(u8(p.GetName()), c.name);
    EXPECT_EQ(u8(p.GetNameWithoutLastExtension()), c.stem);
  }
}

TEST(FilePath, LookupIgnoresCaseOnlyOnMiss) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  // The two names differ only in case, so this test needs a file system that tells case apart;
  // otherwise the second write would replace the first file.
  tmp.write("Sub/Part1.JT", {1, 2, 3});
  tmp.write("Sub/part1.jt", {9});  // an exact match wins over a case variant
  tmp.write("Other/Only.Jt", {4});
  std::filesystem::create_directories(tmp.path() / "Folder.jt");
  std::string root = tmp.path().string();
  auto& checker = ZUNOFilePathExistenceCheckerSingleton::GetInstance();
  struct Case { std::string path; bool exists; std::string resolved; } cases[] = {
      {root + "/Sub/Part1.JT", true, root + "/Sub/Part1.JT"},
      {root + "/Sub/part1.jt", true, root + "/Sub/part1.jt"},
      {root + "\\sub\\PART1.jt", true, root + "/Sub/Part1.JT"},  // smallest name among variants
      {root + "\\OTHER\\only.jt", true, root + "/Other/Only.Jt"},
      {root + "/Other/missing.jt", false, ""},
      {root + "/Folder.jt", false, root + "/Folder.jt"},        // folders are not files
      {root + "/nodir/Only.Jt", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The checker and Resolve answer different questions: for Folder.jt the first says false while
    // the second still returns the path, so a non-empty result does not prove that a file is
    // there.
    EXPECT_EQ(checker.DoesFileExist(ZUNOString(c.path)), c.exists);
    EXPECT_EQ(ZUNOFilePath(ZUNOString(c.path)).Resolve(), c.resolved);
  }
}

TEST(File, HandleNamesAndStreams) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  std::string path = tmp.write("Data.bin", {7, 8, 9}).string();
  ZUNOFileHandle h(new ZUNOFile(ZUNOFilePath(ZUNOString(path))));
  ZUNOFileHandle copy = h;
  EXPECT_TRUE(copy == h);
  EXPECT_EQ(u8(h.GetFileName()), path);
  EXPECT_EQ(u8(h.GetFilePath().GetPath()), path);
  EXPECT_TRUE(h->IsValidFile());
  EXPECT_EQ(h->GetFileSize(), 3u);
  FILE* fp = nullptr;
  ASSERT_EQ(h->GetFilePointer(fp, ZUNOFile::kOpenRead), 0u);
  unsigned char b[3] = {};
  EXPECT_EQ(std::fread(b, 1, 3, fp), 3u);
  EXPECT_EQ(b[2], 9);
  FILE* again = nullptr;
  EXPECT_EQ(h->GetFilePointer(again, ZUNOFile::kOpenRead), 0u);
  // A second request gives the same FILE*, so both callers share one read position, here already 3
  // bytes in.
  EXPECT_EQ(again, fp);
  h->Close();

  ZUNOFile missing(ZUNOString(path + ".none"));
  EXPECT_FALSE(missing.IsValidFile());
  FILE* none = nullptr;
  // A failed open is told by the non-zero result, and the pointer stays null.
  EXPECT_NE(missing.GetFilePointer(none, ZUNOFile::kOpenRead), 0u);
  EXPECT_EQ(none, nullptr);
  ZUNOFileHandle empty;
  EXPECT_TRUE(empty.GetFileName().isEmpty());
}

TEST(BinaryBuffer, TypedReadsInEitherByteOrder) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  ByteWriter w;
  // The values sit back to back, and the number in each remark is the offset at which the value
  // starts.
  w.u8(0xFE).u8(0xFF)                                  // 0: short
      .u8(0x01).u8(0x00).u8(0x00).u8(0x80)             // 2: int
      .u8(0x00).u8(0x00).u8(0x80).u8(0x3F)             // 6: float 1.0 little-endian
      .u8(0x3F).u8(0xF0).zeros(6)                      // 10: double 1.0 big-endian
      .u8(0x01).u8(0x02).u8(0x03).u8(0x04).u8(0x05).u8(0x06).u8(0x07).u8(0x08);  // 18: u64
  ZUNOFileHandle f(new ZUNOFile(ZUNOString(tmp.write("t.bin", w.bytes()).string())));
  ZUNODefaultBinaryBufferHandle b(new ZUNODefaultBinaryBuffer(f, false));
  ASSERT_TRUE(b->IsOpen());
  EXPECT_EQ(b->GetFileSize(), 26u);
  b->SetEndianness(ZUNODefaultBinaryBuffer::kLittleEndian);
  int16_t s = 0; uint16_t us = 0; int32_t i = 0; uint32_t ui = 0; float fl = 0; double d = 0; uint64_t ull = 0;
  EXPECT_EQ(b->ReadShort(s), 0u);
  // Bytes FE FF read low byte first are 0xFFFE, which is -2 as a signed short and 65534 as an
  // unsigned one.
  EXPECT_EQ(s, -2);
  // Each read moves the offset past its value, so reading the same two bytes again needs an
  // explicit step back.
  b->SetOffsetExplicit(0);
  EXPECT_EQ(b->ReadUShort(us), 0u);
  EXPECT_EQ(us, 0xFFFE);
  EXPECT_EQ(b->ReadInt(i), 0u);
  // The top bit is set, so this catches an assembly that loses the sign or widens a byte wrongly.
  EXPECT_EQ(i, static_cast<int32_t>(0x80000001u));
  EXPECT_EQ(b->ReadFloat(fl), 0u);
  EXPECT_EQ(fl, 1.0f);
  // The byte order can change between reads without reopening; it governs the reads that follow
  // and leaves the offset alone.
  b->SetEndianness(ZUNODefaultBinaryBuffer::kBigEndian);
  EXPECT_EQ(b->ReadDouble(d), 0u);
  EXPECT_EQ(d, 1.0);
  // 2 + 4 + 4 + 8 bytes have been read since offset 0.
  EXPECT_EQ(b->GetOffset(), 18u);
  b->SetEndianness(ZUNODefaultBinaryBuffer::kLittleEndian);
  EXPECT_EQ(b->ReadULngLng(ull), 0u);
  EXPECT_EQ(ull, 0x0807060504030201ull);
  b->SetOffsetExplicit(2);
  EXPECT_EQ(b->ReadUInt(ui), 0u);
  EXPECT_EQ(ui, 0x80000001u);
  char c = 0; unsigned char uc = 0;
  b->SetOffsetExplicit(0);
  EXPECT_EQ(b->ReadChar(c), 0u);
  EXPECT_EQ(c, static_cast<char>(0xFE));
  EXPECT_EQ(b->ReadUChar(uc), 0u);
  EXPECT_EQ(uc, 0xFF);

  // Short reads: value 0, offset at the end of the file.
  b->SetOffsetExplicit(24);
  i = 5;
  // Only 2 of the 4 bytes exist at offset 24. The value becomes 0, neither the old 5 nor a number
  // made from half the bytes.
  EXPECT_EQ(b->ReadInt(i), ZUNODefaultBinaryBuffer::kShortRead);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(b->GetOffset(), 26u);
  b->SetOffsetExplicit(1000);
  EXPECT_EQ(b->ReadUChar(uc), ZUNODefaultBinaryBuffer::kShortRead);
  // This offset is 2 below 2^64, so offset plus 4 wraps round to 2. A limit check that adds first
  // would take the read for one inside the file.
  b->SetOffsetExplicit(~0ull - 1);
  EXPECT_EQ(b->ReadInt(i), ZUNODefaultBinaryBuffer::kShortRead);
}

TEST(BinaryBuffer, ReadsAcrossWindowBoundaries) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  // Three full windows and 5 bytes, so that the last window is only partly filled.
  const size_t n = 3 * ZUNODefaultBinaryBuffer::kWindowSize + 5;
  std::vector<uint8_t> bytes(n);
  // k * 7 alone repeats after 256 bytes; the k / 256 term shifts each block, so data taken from a
  // neighbouring window does not match by chance.
  for (size_t k = 0; k < n; ++k) bytes[k] = static_cast<uint8_t>(k * 7 + k / 256);
  ZUNOFileHandle f(new ZUNOFile(ZUNOString(tmp.write("big.bin", bytes).string())));
  ZUNODefaultBinaryBuffer b(f);
  // The plain 1 has to mean little-endian here, since the expected value below puts the lowest
  // address in the low byte.
  b.SetEndianness(1);
  // An int straddling the first window edge.
  const uint64_t edge = ZUNODefaultBinaryBuffer::kWindowSize - 2;
  // Two bytes lie before the window edge and two after it, so the value has to be put together
  // from both sides.
  b.SetOffsetExplicit(edge);
  uint32_t v = 0;
  ASSERT_EQ(b.ReadUInt(v), 0u);
  uint32_t want = bytes[edge] | bytes[edge + 1] << 8 | bytes[edge + 2] << 16 | static_cast<uint32_t>(bytes[edge + 3]) << 24;
  EXPECT_EQ(v, want);
  // Bulk reads, small and larger than a window, match the file.
  for (uint64_t at : {uint64_t{3}, uint64_t{ZUNODefaultBinaryBuffer::kWindowSize - 1}}) {
    // The longer read starting one byte before the edge ends at exactly three windows, still 5
    // bytes short of the end, so each of the four reads must succeed in full.
    for (uint64_t len : {uint64_t{10}, uint64_t{2 * ZUNODefaultBinaryBuffer::kWindowSize + 1}}) {
      // Start and length are packed into one number to tell the four combinations apart in a
      // failure message.
      SCOPED_TRACE(at * 1000 + len);
      std::vector<uint8_t> got(len);
      b.SetOffsetExplicit(at);
      ASSERT_EQ(b.ReadBytes(got.data(), len), 0u);
      EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + static_cast<long>(at)));
      EXPECT_EQ(b.GetOffset(), at + len);
    }
  }
  std::vector<uint8_t> tooMany(10);
  // Four bytes remain and ten are asked for: the call reports a short read and leaves the offset
  // at the end of the file.
  b.SetOffsetExplicit(n - 4);
  EXPECT_EQ(b.ReadBytes(tooMany.data(), 10), ZUNODefaultBinaryBuffer::kShortRead);
  EXPECT_EQ(b.GetOffset(), n);
}

TEST(BinaryBuffer, MissingFileIsNotOpen) {
  ZUNOFileHandle f(new ZUNOFile(ZUNOString("/nonexistent/dir/x.jt")));
  ZUNODefaultBinaryBuffer b(f);
  EXPECT_FALSE(b.IsOpen());
  // A buffer on a missing file acts like one on an empty file: size 0, and reads come back short
  // with value 0.
  EXPECT_EQ(b.GetFileSize(), 0u);
  int32_t i = 3;
  EXPECT_EQ(b.ReadInt(i), ZUNODefaultBinaryBuffer::kShortRead);
  EXPECT_EQ(i, 0);
}

TEST(FilePath, JoinAddsOneSeparator) {
  struct Case { const char* dir; const char* name; const char* joined; } cases[] = {
      {"", "part1.jt", "part1.jt"},
      {"/data", "part1.jt", "/data/part1.jt"},
      {"/data/", "part1.jt", "/data/part1.jt"},
      {"C:\\models\\", "a.jt", "C:\\models\\a.jt"},
      {"/data", "", "/data/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dir) + " + " + c.name);
    // An empty folder adds no separator, which would turn a relative name into an absolute one. A
    // trailing slash or backslash counts as the separator already, and an empty name still gets
    // one after the folder.
    EXPECT_EQ(u8(ZUNOFilePath::Join(ZUNOString(c.dir), ZUNOString(c.name))), c.joined);
  }
}

TEST(FilePath, CanonicalNamesOneFileWhateverTheSpelling) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  tmp.write("Sub/Part1.jt", {1});
  // The temporary folder may itself be reached through a symbolic link. Canonical resolves links
  // too, so the expected text must start from the resolved root.
  std::string root = std::filesystem::canonical(tmp.path()).string();
  std::string expected = root + "/Sub/Part1.jt";
  // The spellings mix case, dot segments and backslashes. In the second, sub exists on disk only
  // as Sub, so the case has to be matched before the .. can be followed.
  for (std::string spelled : {root + "/Sub/Part1.jt", root + "/sub/../Sub/./part1.JT", root + "\\SUB\\part1.jt"}) {
    SCOPED_TRACE(spelled);
    EXPECT_EQ(ZUNOFilePath(ZUNOString(spelled)).Canonical(), expected);
  }
  // A file that does not exist has no canonical name, so the result is empty rather than a
  // cleaned-up path.
  EXPECT_EQ(ZUNOFilePath(ZUNOString(root + "/Sub/none.jt")).Canonical(), "");
}

TEST(FilePathExistence, RecordsQueriesOnlyWhileAsked) {
  auto& checker = ZUNOFilePathExistenceCheckerSingleton::GetInstance();
  // Asked before recording starts, so this path must be absent from the list below.
  checker.DoesFileExist(ZUNOString("/nowhere/before.jt"));
  checker.RecordQueriesForTest(true);
  checker.DoesFileExist(ZUNOString("/nowhere/a.jt"));
  checker.DoesFileExist(ZUNOString("/nowhere/b.jt"));
  EXPECT_EQ(checker.RecordedQueriesForTest(), (std::vector<std::string>{"/nowhere/a.jt", "/nowhere/b.jt"}));
  // Switching off also drops what was recorded. The checker is one shared instance, so recording
  // left on would go on into later tests.
  checker.RecordQueriesForTest(false);
  EXPECT_TRUE(checker.RecordedQueriesForTest().empty());
}
