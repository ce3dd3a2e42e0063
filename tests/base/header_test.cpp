#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ByteWriter.h"
#include "JTFileWriter.h"
#include "JTHeaderReading.h"
#include "TestReaders.h"
#include "ZUNOEvents.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTHeader.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTSegment.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNONumFormatter.h"

namespace {
const _GUID kLSG = JTFileWriter::Guid(0x10dd103e, 0x2ac8, 0x11d1, 0x9b6b0080c7bb5997ull);
const std::string kBigEndianText = "The input JT file is of Big-Endian style which is currently not supported!!!.";

std::string unsupported(const std::string& word) { return "JT Version " + word + " is not supported!!!."; }

// Which value of ZUNOEnableLatestVersion a row needs; Any rows run with both.
enum class Switch { Any, Off, On };
// The header's LSG GUID afterwards: as written, still all bits set, or not checked.
enum class Lsg { Read, Initial, Ignore };

struct HeaderCase {
  const char* name;
  std::string versionText;  // padded with blanks to 80
  int layoutMajor;          // layout the file is written in
  uint8_t byteOrder;
  Switch latest;
  size_t length;  // 0: the whole file (header and an empty table)
  uint32_t result;
  std::vector<std::string> events;
  int major, minor;
  std::string infoVersion;
  // Header fields after the read; nullopt where a refused layout makes them meaningless.
  std::optional<int64_t> tocOffset;
  Lsg lsg;
};

std::ostream& operator<<(std::ostream& os, const HeaderCase& c) { return os << c.name; }

// Version texts are written before the byte-order byte at 80; the table of
// contents follows the header (105 bytes before JT 10, 109 from JT 10).
const HeaderCase kHeaderCases[] = {
    {"v8_0", "Version 8.0 JT", 8, 0, Switch::Any, 0, jt::kOk, {}, 8, 0, "8.0", 105, Lsg::Read},
    {"v9_5", "Version 9.5 JT  DM 8.1.0.0", 9, 0, Switch::Any, 0, jt::kOk, {}, 9, 5, "9.5", 105, Lsg::Read},
    {"v10_0", "Version 10.0 JT", 10, 0, Switch::Any, 0, jt::kOk, {}, 10, 0, "10.0", 109, Lsg::Read},
    {"v10_7", "Version 10.7 JT", 10, 0, Switch::Any, 0, jt::kOk, {}, 10, 7, "10.7", 109, Lsg::Read},
    {"v7_9", "Version 7.9 JT", 9, 0, Switch::Any, 0, jt::kUnsupportedVersion, {unsupported("7.9")}, 7, 9, "7.9", 105, Lsg::Read},
    {"v10_8_off", "Version 10.8 JT", 10, 0, Switch::Off, 0, jt::kUnsupportedVersion, {unsupported("10.8")}, 10, 8, "10.8", 109, Lsg::Read},
    {"v10_8_on", "Version 10.8 JT", 10, 0, Switch::On, 0, jt::kOk, {}, 10, 8, "10.8", 109, Lsg::Read},
    {"v11_0_off", "Version 11.0 JT", 10, 0, Switch::Off, 0, jt::kUnsupportedVersion, {unsupported("11.0")}, 11, 0, "11.0", 109, Lsg::Read},
    {"v11_0_on", "Version 11.0 JT", 10, 0, Switch::On, 0, jt::kOk, {}, 11, 0, "11.0", 109, Lsg::Read},
    {"not_a_number", "Version X.Y JT", 9, 0, Switch::Any, 0, jt::kUnsupportedVersion, {unsupported("X.Y")}, -1, -1, "X.Y", 105, Lsg::Read},
    // The word passes the gate but characters 8..10 (" 10") give no major.minor.
    {"double_blank", "Version  10.0 JT", 10, 0, Switch::Any, 0, jt::kUnsupportedVersion, {unsupported("10.0")}, -1, -1, "10.0", std::nullopt, Lsg::Ignore},
    // Characters 8..10 give 9.5 but the word is not a finite number: refused even with the switch.
    {"non_finite_word", "Versionx9.5 inf", 9, 0, Switch::Any, 0, jt::kUnsupportedVersion, {unsupported("inf")}, 9, 5, "inf", 105, Lsg::Read},
    // Format directives in the word reach the event as they stand.
    {"format_directives", "Version %s%n JT", 9, 0, Switch::Any, 0, jt::kUnsupportedVersion, {unsupported("%s%n")}, -1, -1, "%s%n", 105, Lsg::Read},
    // An invalid UTF-8 byte decodes as U+FFFD (EF BF BD in the event text).
    {"invalid_utf8", "Version \xFF.5 JT", 9, 0, Switch::Any, 0, jt::kUnsupportedVersion, {unsupported("\xEF\xBF\xBD.5")}, -1, -1, "\xEF\xBF\xBD.5", 105, Lsg::Read},
    {"no_second_word", "Version", 9, 0, Switch::Any, 0, ZUNOStringTokenizer::kNoSuchToken, {}, -1, -1, "", 105, Lsg::Read},
    {"big_endian", "Version 9.5 JT", 9, 1, Switch::Any, 0, jt::kBigEndian, {kBigEndianText}, 9, 5, "", 0, Lsg::Initial},
    {"byte_order_2_is_little_endian", "Version 9.5 JT", 9, 2, Switch::Any, 0, jt::kOk, {}, 9, 5, "9.5", 105, Lsg::Read},
    {"bytes_50", "Version 9.5 JT", 9, 0, Switch::Any, 50, jt::kFileTooShort, {}, -1, -1, "", 0, Lsg::Initial},
    {"bytes_79", "Version 9.5 JT", 9, 0, Switch::Any, 79, jt::kFileTooShort, {}, -1, -1, "", 0, Lsg::Initial},
    {"bytes_100", "Version 9.5 JT", 9, 0, Switch::Any, 100, jt::kFileTooShort, {}, 9, 5, "", 0, Lsg::Initial},
    {"bytes_104_jt9", "Version 9.5 JT", 9, 0, Switch::Any, 104, jt::kFileTooShort, {}, 9, 5, "", 0, Lsg::Initial},
    {"bytes_105_jt9", "Version 9.5 JT", 9, 0, Switch::Any, 105, jt::kOk, {}, 9, 5, "9.5", 105, Lsg::Read},
    {"bytes_108_jt10", "Version 10.0 JT", 10, 0, Switch::Any, 108, jt::kFileTooShort, {}, 10, 0, "", 0, Lsg::Initial},
    {"bytes_109_jt10", "Version 10.0 JT", 10, 0, Switch::Any, 109, jt::kOk, {}, 10, 0, "10.0", 109, Lsg::Read},
};

std::vector<HeaderCase> casesForThisProcess() {
  const Switch current = jt::GetSwitches().enableLatestVersion ? Switch::On : Switch::Off;
  std::vector<HeaderCase> out;
  for (const HeaderCase& c : kHeaderCases)
    if (c.latest == Switch::Any || c.latest == current) out.push_back(c);
  return out;
}

std::vector<uint8_t> headerFile(const HeaderCase& c) {
  JTFileWriter w(c.layoutMajor, 0);
  w.SetVersionText(c.versionText).SetByteOrder(c.byteOrder).SetLSGSegmentId(kLSG);
  if (c.length) w.TruncateTo(c.length);
  return w.Build();
}

class HeaderTable : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTable, ResultEventsVersionAndFields) {
  const HeaderCase& c = GetParam();
  for (ReaderKind kind : kReaderKinds) {
    SCOPED_TRACE(ReaderKindName(kind));
    ZUNOEventRecorder::Clear();
    auto t = OpenTestReader(kind, headerFile(c));
    ASSERT_NE(t, nullptr);
    ZUNOJTReader* reader = t->get();
    HeaderInfo info;
    const ZUNOResult result = t->file() ? t->file()->ReadHeader(info) : jt::ReadHeaderChecked(reader, info);
    EXPECT_EQ(result.GetCode(), c.result);
    EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Error), c.events);
    EXPECT_EQ(reader->GetMajorVersion(), c.major);
    EXPECT_EQ(reader->GetMinorVersion(), c.minor);
    EXPECT_EQ(info.version.toUTF8(), c.infoVersion);

    const ZUNOJTHeader* header = reader->GetHeaderHandle().get();
    ASSERT_NE(header, nullptr);
    if (c.tocOffset) {
      EXPECT_EQ(header->GetTOCOffset(), *c.tocOffset);
    }
    if (c.lsg != Lsg::Ignore) {
      EXPECT_EQ(header->GetLSGSegmentID(), c.lsg == Lsg::Read ? kLSG : ZUNOJTSegment::AllOnesGuid());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Header, HeaderTable, testing::ValuesIn(casesForThisProcess()),
                         [](const testing::TestParamInfo<HeaderCase>& i) { return std::string(i.param.name); });

// Field positions from the layout, written byte by byte.
TEST(Header, FieldPositionsByVersion) {
  struct Case { const char* text; bool wide; int64_t offset; } cases[] = {
      {"Version 9.5 JT", false, 0x0A0B0C0D},
      {"Version 8.1 JT", false, -8},  // a negative 4-byte offset stays negative
      {"Version 10.0 JT", true, 0x0102030405060708},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ByteWriter w;
    std::string text(c.text);
    text.resize(80, ' ');
    w.text(text);  // 0: version text
    w.u8(0);       // 80: byte order
    w.i32(0x5A5A5A5A);  // 81: reserved
    if (c.wide)
      w.i64(c.offset);  // 85: TOC offset, I64 from JT 10
    else
      w.i32(static_cast<int32_t>(c.offset));  // 85: TOC offset, I32 before JT 10
    EXPECT_EQ(w.size(), c.wide ? 93u : 89u);
    w.guid(0x10dd103e, 0x2ac8, 0x11d1, {0x9b, 0x6b, 0x00, 0x80, 0xc7, 0xbb, 0x59, 0x97});  // 89 or 93: LSG GUID
    w.u8(0xEE);  // first byte after the header

    auto reader = MemReader(w.bytes(), -1, -1);
    ZUNOJTHeader header;
    EXPECT_EQ(header.Read(reader.get()), jt::kOk);
    EXPECT_EQ(reader->Tell(), c.wide ? 109u : 105u);
    EXPECT_EQ(header.GetReservedField(), 0x5A5A5A5A);
    EXPECT_EQ(header.GetTOCOffset(), c.offset);
    EXPECT_EQ(header.GetLSGSegmentID(), kLSG);
    EXPECT_EQ(header.GetByteOrder(), 0);
  }
}

TEST(Header, VersionTextIsAnyEightyBytesHeldByValue) {
  std::vector<uint8_t> text(80);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(0x80 + i);  // no valid UTF-8 at all
  JTFileWriter w(9, 5);
  w.SetVersionBytes(text);
  auto reader = MemReader(w.Build(), -1, -1);

  auto* header = new ZUNOJTHeader();
  ZUNOJTHeaderHandle held(header);
  EXPECT_EQ(header->Read(reader.get()), jt::kOk);
  EXPECT_EQ(reader->GetMajorVersion(), -1);
  ASSERT_NE(header->GetVersionText(), nullptr);
  EXPECT_EQ(std::memcmp(header->GetVersionText(), text.data(), 80), 0);
  EXPECT_EQ(header->GetVersionText()[80], 0);

  // A copy outlives the original with its own text.
  ZUNOJTHeaderHandle copy(new ZUNOJTHeader(*header));
  held = ZUNOJTHeaderHandle();
  EXPECT_EQ(std::memcmp(copy->GetVersionText(), text.data(), 80), 0);
  EXPECT_EQ(copy->GetTOCOffset(), 105);
}

TEST(Header, NoReaderAndFreshState) {
  ZUNOJTHeader header;
  EXPECT_EQ(header.Read(nullptr), jt::kFailure);
  EXPECT_EQ(header.GetVersionText(), nullptr);
  EXPECT_EQ(header.GetTOCOffset(), 0);
  EXPECT_EQ(header.GetLSGSegmentID(), ZUNOJTSegment::AllOnesGuid());
  EXPECT_EQ(header.GetObjectId(), -1);
  EXPECT_EQ(header.GetObjectType(), -1);
  HeaderInfo info;
  EXPECT_EQ(jt::ReadHeaderChecked(nullptr, info), jt::kFailure);
}

// A refused header stops before the table is read.
TEST(Header, RefusalReadsNoTable) {
  const struct { const char* text; uint8_t order; uint32_t result; } cases[] = {
      {"Version 7.9 JT", 0, jt::kUnsupportedVersion},
      {"Version 9.5 JT", 1, jt::kBigEndian},
      {"Version 9.5 JT", 0, jt::kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    JTFileWriter w(9, 5);
    w.SetVersionText(c.text).SetByteOrder(c.order).SetLSGSegmentId(kLSG);
    w.AddRawSegment(kLSG, 1, std::vector<uint8_t>(8, 0));
    auto t = OpenTestReader(ReaderKind::File, w.Build());
    ASSERT_NE(t, nullptr);
    HeaderInfo info;
    EXPECT_EQ(t->file()->ReadHeaderAndTOCEntry(info), c.result);
    EXPECT_EQ(t->file()->GetTocHandle().IsValid(), c.result == jt::kOk);
  }
}
}  // namespace
