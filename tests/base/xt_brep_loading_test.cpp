// XT B-rep loading: the element layouts of JT 8, 9 and 10 written to
// temporary files, the body-identifier form, CAD-tag packets, segment-type
// classification, and files that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ByteWriter.h"
#include "ElementWriter.h"
#include "ZUNOJTOptions.h"
#include "ZUNOOption.h"
#include "Cdp2Writer.h"
#include "JTFileWriter.h"
#include "ReaderFileAccess.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTData.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"
#include "ZUNOTemporaryFile.h"

namespace {
// GUIDs differ only in k, which is added to the first field, so equal k names the same segment in
// the file, the maps and the lookups.
_GUID G(uint32_t k) { return JTFileWriter::Guid(0x7b000000 + k, 0x11, 0x22, 0x0102030405060708ull); }

// Byte 21 is 21 * 37 + 1 = 778, or 0x0A in eight bits, and byte 28 is 0x0D. A 40-byte sample thus
// holds both line-end characters, which a text-mode write could alter on some platforms.
std::vector<uint8_t> XTBytes(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 37 + 1);  // includes 0x0A, 0x0D, 0x00
  return b;
}

// Element prefix: length, object type, base type, object ID from JT 9.
void Prefix(ByteWriter& w, int major) {
  // The length is written as 0 and is not patched once the payload is known.
  w.i32(0).guid(0x873a70e0, 0x2ac9, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97}).u8(1);
  if (major >= 9) w.i32(5);
}

// JT 8 has three reserved integers before the length and JT 9 has four. Their values run down from
// -1000, so a reader that skips one too few in JT 9 takes -1003 as the length instead of 40.
std::vector<uint8_t> XT8or9(int major, const std::vector<uint8_t>& xt) {
  ByteWriter w;
  Prefix(w, major);
  for (int i = 0; i < (major == 9 ? 4 : 3); ++i) w.i32(-1000 - i);
  w.i32(static_cast<int32_t>(xt.size())).raw(xt);
  return w.bytes();
}

// The second byte after the prefix selects the form: 0 here for inline XT bytes, 1 in XT10Bodies.
// Both packets follow the XT bytes and are written even when xt is empty, so a reader that stops
// at length 0 misses them.
std::vector<uint8_t> XT10Flag0(const std::vector<uint8_t>& xt, const std::vector<int32_t>& tag1,
                               const std::vector<int32_t>& tag2) {
  ByteWriter w;
  Prefix(w, 10);
  w.u8(1).u8(0).i32(1).i32(2).i32(3).u8(9).i32(static_cast<int32_t>(xt.size())).raw(xt);
  cdp2w::putBitLengthPacket(w, tag1);
  cdp2w::putBitLengthPacket(w, tag2);
  return w.bytes();
}

// count is written apart from the packet, so a test can make the two disagree. A count of 0 writes
// no packet at all, and the integer and GUID follow at once.
std::vector<uint8_t> XT10Bodies(uint32_t count, const std::vector<int32_t>& ids) {
  ByteWriter w;
  Prefix(w, 10);
  w.u8(1).u8(1).u32(count);
  if (count) cdp2w::putBitLengthPacket(w, ids);
  w.i32(77).guid(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
  return w.bytes();
}

// Unlike XT10Flag0 there is no form byte, and the packet of two values comes before the length and
// the XT bytes rather than after them.
std::vector<uint8_t> MultiXT10(const std::vector<uint8_t>& xt) {
  ByteWriter w;
  Prefix(w, 10);
  w.u8(1).i32(0).i32(0).i32(0).u8(0).u32(2);
  cdp2w::putBitLengthPacket(w, {40, 41});
  w.i32(static_cast<int32_t>(xt.size())).raw(xt);
  return w.bytes();
}

// Opened in binary mode so the bytes compare exactly. A path that cannot be opened also gives an
// empty vector.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One segment to write: k goes through G to make its GUID, type is the segment type, and element
// is the payload before compression.
struct Seg {
  uint32_t k;
  int type;
  std::vector<uint8_t> element;
};

// A file of compressed segments with the parse's GUID maps filled.
class XTFile {
public:
  // Writes the segments to xt.jt, then opens it and reads the header and table of contents. A
  // result of 0 counts as success, and tests assert ok() before they use the reader.
  XTFile(int major, const std::vector<Seg>& segs) {
    JTFileWriter w(major, 0);
    for (const Seg& s : segs) w.AddCompressedSegment(G(s.k), s.type, s.element);
    path_ = tmp_.write("xt.jt", w.Build()).string();
    reader_ = std::make_unique<ZUNOJTReaderFile>(ZUNOFileHandle(new ZUNOFile(ZUNOString(path_))), true, true);
    reader_->GetBinaryBuffer();
    HeaderInfo info;
    ok_ = reader_->ReadHeaderAndTOCEntry(info) == 0;
    // Position i in segs is taken to be entry i of the table of contents, here and in Process, so
    // segments must be added to the file in list order.
    for (size_t i = 0; i < segs.size(); ++i) {
      ZUNOJTReaderFileTestAccess::SegmentTocIndex(*reader_).Insert(G(segs[i].k), static_cast<int>(i));
      ZUNOJTReaderFileTestAccess::SegmentTypes(*reader_).Insert(G(segs[i].k), segs[i].type);
    }
  }
  // The fixture owns the listed objects. Each path is read from its object, so the disk file is
  // removed before the object is deleted.
  ~XTFile() {
    for (int i = 0; i < files.GetSize(); ++i) {
      std::remove(files[i]->GetPath().GetPath().toUTF8().c_str());
      delete files[i];
    }
  }
  // Positions the reader after segment i's header and writes its XT data.
  bool Process(int i, uint32_t k) {
    // i selects the bytes and k the GUID under which the reader files the results. They are not
    // checked against each other, so callers pass matching pairs such as (0, 1).
    const uint64_t offset = reader_->GetTocHandle()->GetEntries()[i].segmentOffset;
    reader_->Seek(offset);
    int type = 0, length = 0;
    _GUID header;
    // Called to move the reader past the segment header; the type, length and GUID it returns are
    // not used.
    ZUNOJTTools::ReadSegHeader(reader_.get(), type, length, header);
    _GUID g = G(k);
    return reader_->ProcessXTData(g, files);
  }
  ZUNOJTReaderFile& reader() { return *reader_; }
  bool ok() const { return ok_; }
  const TempDir& tmp() const { return tmp_; }
  // Grows over successive Process calls, so tests check the running total.
  ZUNODynamicArray<ZUNOTemporaryFile*> files;

private:
  // Declared before reader_, so the reader is destroyed before the directory that holds its file.
  TempDir tmp_;
  std::string path_;
  std::unique_ptr<ZUNOJTReaderFile> reader_;
  bool ok_ = false;
};
}  // namespace

TEST(XTBrepLoading, Jt8And9ReservedFieldsThenExactXTBytes) {
  for (int major : {8, 9}) {
    SCOPED_TRACE(major);
    const std::vector<uint8_t> xt = XTBytes(40);
    XTFile f(major, {{1, 17, XT8or9(major, xt)}, {2, 17, XT8or9(major, {})}});
    ASSERT_TRUE(f.ok());
    ScopedTmpDir env(f.tmp().path().string());
    EXPECT_TRUE(f.Process(0, 1));
    ASSERT_EQ(f.files.GetSize(), 1);
    EXPECT_EQ(FileBytes(f.files[0]->GetPath().GetPath().toUTF8()), xt);
    EXPECT_FALSE(f.Process(1, 2));  // length 0: nothing listed
    EXPECT_EQ(f.files.GetSize(), 1);
  }
}

TEST(XTBrepLoading, Jt10FormsFilesCADTagsAndBodyIds) {
  const std::vector<uint8_t> xt = XTBytes(40), multi = XTBytes(7);
  XTFile f(10, {{1, 17, XT10Flag0(xt, {3, 1, 4}, {1, 5})},
                {2, 17, XT10Flag0({}, {9}, {2, 6})},
                {3, 17, XT10Bodies(2, {11, 12, 13})},
                {4, 30, MultiXT10(multi)},
                {5, 17, XT10Bodies(0, {})}});
  ASSERT_TRUE(f.ok());
  ScopedTmpDir env(f.tmp().path().string());

  EXPECT_TRUE(f.Process(0, 1));
  EXPECT_FALSE(f.Process(1, 2));  // length 0: no file, packets still read
  EXPECT_TRUE(f.Process(2, 3));   // body identifiers: listed, nothing written
  EXPECT_TRUE(f.Process(3, 4));
  EXPECT_FALSE(f.Process(4, 5));  // no bodies
  // Calls 0, 2 and 3 list one entry each, so files[1] belongs to the body identifiers and files[2]
  // to the type 30 segment.
  ASSERT_EQ(f.files.GetSize(), 3);
  EXPECT_EQ(FileBytes(f.files[0]->GetPath().GetPath().toUTF8()), xt);
  EXPECT_TRUE(FileBytes(f.files[1]->GetPath().GetPath().toUTF8()).empty());
  EXPECT_EQ(FileBytes(f.files[2]->GetPath().GetPath().toUTF8()), multi);

  // Segment 2 has a record although its Process call returned false: its packets are kept even
  // without XT bytes.
  struct TagCase { uint32_t k; std::vector<int> first, second; } tags[] = {{1, {3, 1, 4}, {1, 5}}, {2, {9}, {2, 6}}};
  for (const auto& c : tags) {
    SCOPED_TRACE(c.k);
    ZUNOJTCADTag* tag = nullptr;
    f.reader().GetCADTagFromGUID(G(c.k), tag);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(std::vector<int>(tag->first_.begin(), tag->first_.end()), c.first);
    EXPECT_EQ(std::vector<int>(tag->second_.begin(), tag->second_.end()), c.second);
  }
  for (uint32_t k : {3u, 4u, 5u}) {
    ZUNOJTCADTag* tag = nullptr;
    f.reader().GetCADTagFromGUID(G(k), tag);
    EXPECT_EQ(tag, nullptr) << k;
  }
  ZUNOHashList<int> ids;
  // Segment 3 packs three identifiers under a count of 2, so 13 is left out.
  f.reader().GetBodyIDFromGUID(G(3), ids);  // min(count, decoded)
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{11, 12}));

  // A second pass keeps the first CAD-tag record (the new one is freed).
  ZUNOJTCADTag* before = nullptr;
  f.reader().GetCADTagFromGUID(G(1), before);
  EXPECT_TRUE(f.Process(0, 1));
  ZUNOJTCADTag* after = nullptr;
  f.reader().GetCADTagFromGUID(G(1), after);
  // Compares pointers, not contents, because a replacement record would hold the same numbers.
  EXPECT_EQ(before, after);
}

TEST(XTBrepLoading, UnwritableTempDirGivesFalseAndListsNothing) {
  XTFile f(10, {{1, 17, XT10Flag0(XTBytes(40), {1}, {2})}});
  ASSERT_TRUE(f.ok());
  // The subdirectory is not created, so no temporary file can be opened in it.
  ScopedTmpDir env((f.tmp().path() / "absent").string());
  EXPECT_FALSE(f.Process(0, 1));
  EXPECT_EQ(f.files.GetSize(), 0);
}

TEST(XTBrepLoading, ShortXTDataGivesFalse) {
  ByteWriter w;
  Prefix(w, 9);
  for (int i = 0; i < 4; ++i) w.i32(0);
  w.i32(1000).raw(XTBytes(10));  // announces more than the payload holds
  XTFile f(9, {{1, 17, w.bytes()}});
  ASSERT_TRUE(f.ok());
  ScopedTmpDir env(f.tmp().path().string());
  EXPECT_FALSE(f.Process(0, 1));
  EXPECT_EQ(f.files.GetSize(), 0);
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(f.tmp().path())) entries += e.is_regular_file();
  // The one regular file is xt.jt itself, so the failed read left no partial output behind.
  EXPECT_EQ(entries, 1);
}

TEST(XTBrepLoading, ClassificationBySegmentType) {
  // The elements are empty because classification goes by the recorded segment types, not the
  // payload.
  XTFile f(10, {{1, 2, {}}, {2, 18, {}}, {3, 17, {}}, {4, 30, {}}, {5, 4, {}}});
  ASSERT_TRUE(f.ok());
  const _GUID absent = G(99), jt = G(1), wire = G(2), xt = G(3), multi = G(4), pmi = G(5);
  // The kind follows the first GUID with a recorded type: {absent, wire, xt} gives 1 from wire,
  // while {pmi, xt} gives 0 although XT comes next. The flags consider the whole list, so {pmi,
  // xt} still reports XT. Type 18 counts as JT, and type 30 counts as neither.
  struct Case { std::vector<_GUID> guids; int kind; bool hasXT, xtFound, jtFound; } cases[] = {
      {{absent, wire, xt}, 1, true, true, true},
      {{pmi, xt}, 0, true, true, false},
      {{multi}, 0, false, false, false},
      {{absent}, 0, false, false, false},
      {{xt, jt}, 2, true, true, true},
      {{}, 0, false, false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ZUNODynamicArray<_GUID> guids;
    for (const _GUID& g : cases[i].guids) guids.Add(g);
    EXPECT_EQ(f.reader().IsJTOrXTBrep(guids), cases[i].kind);
    EXPECT_EQ(f.reader().HasXTBrep(guids), cases[i].hasXT);
    // Both start true, so a call that leaves them untouched fails wherever false is expected.
    bool x = true, j = true;
    f.reader().HasXTBrepJTBrep(guids, x, j);
    EXPECT_EQ(x, cases[i].xtFound);
    EXPECT_EQ(j, cases[i].jtFound);
  }
  struct One { _GUID g; int kind; } ones[] = {{absent, 0}, {jt, 1}, {wire, 1}, {xt, 2}, {multi, 0}, {pmi, 0}};
  for (auto& o : ones) EXPECT_EQ(f.reader().IsJTOrXTBrep(o.g), o.kind);
}

TEST(XTBrepLoading, ProcessXTBrepWritesListedSegmentsOnly) {
  const std::vector<uint8_t> xt = XTBytes(40), multi = XTBytes(9);
  XTFile f(10, {{1, 17, XT10Flag0(xt, {1}, {2})}, {2, 30, MultiXT10(multi)}, {3, 2, {}}, {4, 17, XT10Flag0({}, {}, {})}});
  ASSERT_TRUE(f.ok());
  ScopedTmpDir env(f.tmp().path().string());
  ZUNOJTData model(true, false, true);
  ZUNODynamicArray<_GUID> guids, written;
  // Type 2 and the unknown 99 are passed over, 4 has length 0, and 1 and 2 are written in list
  // order. Type 30 is written here although IsJTOrXTBrep gives 0 for it.
  for (uint32_t k : {3u, 99u, 1u, 4u, 2u}) guids.Add(G(k));
  f.reader().ProcessXTBrep(&model, guids, f.files, written);
  EXPECT_EQ(written.GetSize(), 0);  // taken by value
  ASSERT_EQ(f.files.GetSize(), 2);
  EXPECT_EQ(FileBytes(f.files[0]->GetPath().GetPath().toUTF8()), xt);
  EXPECT_EQ(FileBytes(f.files[1]->GetPath().GetPath().toUTF8()), multi);
  EXPECT_EQ(model.GetBrepCount(), 0);
  // A null model lists nothing more, so the count stays at 2.
  f.reader().ProcessXTBrep(nullptr, guids, f.files, written);
  EXPECT_EQ(f.files.GetSize(), 2);
}

TEST(XTBrepLoading, LinkNeedsChildrenAndFillsOneEntryPerGroup) {
  XTFile f(10, {});
  ZUNOJTData model(true, false, true);
  ZUNOJTVisualEntityHandle root(new ZUNOJTVisualEntity());
  // A root without children gives this nonzero code and leaves the model unmarked.
  EXPECT_EQ(f.reader().LinkJTBrepAndVisualization(root, &model), 0x1000001u);
  EXPECT_FALSE(model.IsVisualizationProcessed());

  for (int i = 0; i < 2; ++i) {
    ZUNOJTVisualEntityHandle child(new ZUNOJTVisualEntity());
    root->AddChild(child);
  }
  ZUNODynamicArray<int> g0, g1;
  g0.Add(0);
  g0.Add(1);
  g1.Add(7);  // no such child
  root->AddGroupChildIndices(g0);
  root->AddGroupChildIndices(g1);
  // A group index without a matching child does not make the call fail.
  EXPECT_EQ(f.reader().LinkJTBrepAndVisualization(root, &model), 0u);
  EXPECT_TRUE(model.IsVisualizationProcessed());
}

namespace {
// A JT 10 B-rep element without regions and a wireframe without curves, each
// closed by its trailer without CAD tags.
std::vector<uint8_t> BrepSegment10() {
  ByteWriter w;
  w.i8(1).i32(0);
  // With no regions these counts are all 0, so no packets need to follow them.
  for (int i = 0; i < 10; ++i) w.i32(0);
  for (int i = 0; i < 7; ++i) w.i32(0);
  w.u32(0);
  testjt::ElementStream s(10);
  s.Element(JTFileWriter::Guid(0x873a70c0, 0x2ac8, 0x11d1, 0x9b6b0080c7bb5997ull), 1, w.bytes());
  return s.bytes();
}
std::vector<uint8_t> WireframeSegment10() {
  ByteWriter w;
  w.i8(1).i32(0).i32(0).i32(9).u32(0);
  testjt::ElementStream s(10);
  s.Element(JTFileWriter::Guid(0x873a70d0, 0x2ac8, 0x11d1, 0x9b6b0080c7bb5997ull), 2, w.bytes());
  return s.bytes();
}
}  // namespace

TEST(XTBrepLoading, TranslateFreeCurvesDecidesOnWireframes) {
  // Option -1 leaves the options uninitialised, which loads wireframes just as 1 does; only 0
  // skips them.
  struct Case { int option; int breps, wires; } cases[] = {{-1, 1, 1}, {1, 1, 1}, {0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    ZUNOJTOptions::ResetForTest();
    if (c.option >= 0) {
      // Initialize comes before the option pointer is used, since the reset precedes it in each
      // pass.
      ZUNOJTOptions::Initialize();
      ZUNOJTOptions::_pTranslateFreeCurves->SetValue(c.option);
    }
    ZUNOEventRecorder::Clear();
    XTFile f(10, {{1, 2, BrepSegment10()}, {2, 18, WireframeSegment10()}, {3, 17, XT10Bodies(0, {})}});
    ASSERT_TRUE(f.ok());
    ZUNOJTData model(true, false, true);
    ZUNODynamicArray<_GUID> guids;
    for (uint32_t k : {3u, 2u, 1u}) guids.Add(G(k));
    f.reader().ProcessJTBrep(&model, guids);
    EXPECT_EQ(model.GetBrepCount(), c.breps);
    EXPECT_EQ(model.GetWireFramesCount(), c.wires);
    ZUNOJTCADTag* tag = nullptr;
    f.reader().GetCADTagFromGUID(G(2), tag);
    // A skipped wireframe leaves no CAD-tag record, while a loaded one has a record even though
    // its trailer holds no tags.
    EXPECT_EQ(tag != nullptr, c.wires == 1);
  }
  // The options are static, so they are reset to keep the last case from reaching later tests.
  ZUNOJTOptions::ResetForTest();
}

TEST(XTBrepLoading, FailingBrepSegmentIsDroppedAndLoadingGoesOn) {
  ZUNOJTOptions::ResetForTest();
  ZUNOEventRecorder::Clear();
  ByteWriter w;
  w.i8(1).i32(1);  // one region, then counts and packets cut off
  for (int i = 0; i < 10; ++i) w.i32(1);
  w.i32(0x7FFFFFF0).i8(1);  // a packet claiming more values than the element holds
  testjt::ElementStream s(10);
  s.Element(JTFileWriter::Guid(0x873a70c0, 0x2ac8, 0x11d1, 0x9b6b0080c7bb5997ull), 1, w.bytes());
  // The valid segment comes second, so it loads only if the failure of the first does not end the
  // loop.
  XTFile f(10, {{1, 2, s.bytes()}, {2, 2, BrepSegment10()}});
  ASSERT_TRUE(f.ok());
  ZUNOJTData model(true, false, true);
  ZUNODynamicArray<_GUID> guids;
  guids.Add(G(1));
  guids.Add(G(2));
  f.reader().ProcessJTBrep(&model, guids);
  ASSERT_EQ(model.GetBrepCount(), 1);
  const _GUID second = G(2);
  // A count of 1 alone would not show which segment survived, so the GUID is compared too.
  EXPECT_EQ(std::memcmp(&model.GetBrep(0)->GetSegmentGUID(), &second, sizeof(_GUID)), 0);
  ZUNOJTCADTag* tag = nullptr;
  f.reader().GetCADTagFromGUID(G(1), tag);
  EXPECT_EQ(tag, nullptr);
  int errors = 0;
  // Counts only errors with this exact text; other events may be recorded without failing the
  // test.
  for (const auto& e : ZUNOEventRecorder::Events())
    errors += e.kind == ZUNOEventKind::Error && e.text == "Encountered problem in reading input JT file.";
  EXPECT_EQ(errors, 1);
}
