// Scene-graph segments read from whole files through the file reader: the
// compressed data is bounded by the file, not by the declared segment length.
#include <gtest/gtest.h>

#include "ElementWriter.h"
#include "JTFileWriter.h"
#include "SceneGraphElements.h"
#include "TempDir.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"

namespace {

const JTVersion kJT9{9, 5, "JT9"};
const _GUID kLSG = JTFileWriter::Guid(0x1234, 1, 2, 3);

std::vector<uint8_t> Stream() {
  testjt::ElementStream s(9);
  s.Element(jt::kPartitionNodeGuid, 1, sg::Partition(kJT9, 1, {}, {2}));
  s.Element(jt::kPartNodeGuid, 2, sg::Part(kJT9, 2, {}, {}));
  s.End();
  s.Element(jt::kStringAtomGuid, 10, sg::StringAtom(kJT9, 10, u"JT_PROP_NAME"));
  s.Element(jt::kStringAtomGuid, 11, sg::StringAtom(kJT9, 11, u"part"));
  s.End();
  s.Raw(testjt::PropertyTable({{2, {{10, 11}}}}));
  return s.bytes();
}

struct Result {
  ZUNOJTToolsProgressTrackingInfo info;
  int tableSize;
};

Result ReadLSG(const std::vector<uint8_t>& file) {
  TempDir tmp;
  auto path = tmp.write("lsg.jt", file);
  ZUNOJTReaderFile reader(ZUNOFileHandle(new ZUNOFile(ZUNOString(path.string()))), false, true);
  EXPECT_TRUE(reader.GetBinaryBuffer());
  HeaderInfo header;
  EXPECT_EQ(reader.ReadHeaderAndTOCEntry(header), jt::kOk);
  reader.Seek(reader.GetTocHandle()->GetLSGOffset());
  int type = 0, length = 0;
  _GUID guid;
  ZUNOJTTools::ReadSegHeader(&reader, type, length, guid);
  EXPECT_EQ(type, 1);
  ZUNOJTLSGData lsg;
  Result r{ZUNOJTTools::ReadData(&reader, nullptr, &lsg, type), lsg.GetPropertyTable().GetSize()};
  return r;
}

TEST(SegmentFile, CompressedDataBoundedByTheFile) {
  for (bool lzma : {false, true}) {
    SCOPED_TRACE(lzma ? "lzma" : "zlib");
    // The declared segment length one byte short of the data, as one writer stores it.
    JTFileWriter w(9, 5);
    w.SetLSGSegmentId(kLSG);
    JTFileWriter::Segment s;
    s.id = kLSG;
    s.type = 1;
    s.attributes = 1u << 24;
    s.payload = testjt::CompressedData(Stream(), lzma ? testjt::Codec::Xz : testjt::Codec::Zlib);
    s.declaredLength = static_cast<int32_t>(24 + s.payload.size() - 1);
    w.AddSegment(s);
    Result r = ReadLSG(w.Build());
    EXPECT_EQ(r.info.partitionCount, 1);
    EXPECT_EQ(r.info.partCount, 1);
    EXPECT_EQ(r.tableSize, 4);
  }
}

TEST(SegmentFile, CompressedLengthPastTheFileReadsNothing) {
  JTFileWriter w(9, 5);
  w.SetLSGSegmentId(kLSG);
  auto z = testjt::Compress(Stream(), testjt::Codec::Zlib);
  // The length field claims one byte more than the file holds after it.
  w.AddRawSegment(kLSG, 1, testjt::LogicalData(2, static_cast<int32_t>(z.size()) + 2, 2, z));
  Result r = ReadLSG(w.Build());
  EXPECT_EQ(r.info.partitionCount, 0);
  EXPECT_EQ(r.tableSize, 0);

  JTFileWriter ok(9, 5);
  ok.SetLSGSegmentId(kLSG);
  ok.AddCompressedSegment(kLSG, 1, Stream());
  EXPECT_EQ(ReadLSG(ok.Build()).info.partCount, 1);
}

}  // namespace
