#include "ZUNOJTHeader.h"

#include <cmath>
#include <cstring>

#include "JTHeaderReading.h"
#include "ZUNOEvents.h"
#include "ZUNONumFormatter.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTSegment.h"
#include "Zk_Func.h"

namespace {
constexpr int kBigEndian = 1;
const char* const kBigEndianText =
    "The input JT file is of Big-Endian style which is currently not supported!!!.";
constexpr double kOldestVersion = 8.0;
constexpr double kNewestVersion = 10.7;

bool versionRefused(double version) {
  // "nan" and "inf" parse as numbers; neither names a version.
  if (!std::isfinite(version)) return true;
  if (Zk_Func::lesseq(version, kOldestVersion, Zk_Def::FuzzReal) &&
      !Zk_Func::equal(version, kOldestVersion, Zk_Def::FuzzReal))
    return true;
  return !Zk_Func::lesseq(version, kNewestVersion, Zk_Def::FuzzReal) && !jt::GetSwitches().enableLatestVersion;
}

ZUNOResult refuseVersion(const ZUNOString& version) {
  // Fired as it stands: the version word may hold any characters.
  const ZUNOString text = ZUNOString("JT Version ") + version + ZUNOString(" is not supported!!!.");
  ZUNOErrorEvent::Fire(text.toUTF8().c_str());
  return jt::kUnsupportedVersion;
}
}  // namespace

ZUNOJTHeader::ZUNOJTHeader() : ZUNOJTHeader(ZUNOJTSegment::AllOnesGuid()) {}

ZUNOJTHeader::ZUNOJTHeader(const _GUID& lsgSegmentId) : ZUNOJTBaseEntity(-1), lsgSegmentId_(lsgSegmentId) {}

ZUNOResult ZUNOJTHeader::Read(ZUNOJTReader* reader) {
  if (!reader) return jt::kFailure;

  reader->Seekg(0, 2);
  const uint64_t fileSize = reader->Tell();
  if (fileSize < kVersionTextLength) return jt::kFileTooShort;

  reader->Seekg(0, 0);
  unsigned char* text = reader->ReadBytes(kVersionTextLength);
  if (!text) return jt::kFileTooShort;
  std::memcpy(versionText_.data(), text, kVersionTextLength);
  versionText_[kVersionTextLength] = 0;
  hasVersionText_ = true;
  JTMemoryFree(text);

  // The layout version sits at fixed positions: "Version 9.5" or "Version 10.0".
  ZUNOString wide = ZUNOString::FromUTF8(versionText_.data());
  ZUNOString number = wide.substring(8, 11);
  if (number.length() == 3 && number.charAt(2) == u'.') number = wide.substring(8, 12);
  reader->SetVersion(number);

  // The fields after the text must all be there; a shorter file would be read
  // as zeros past its end.
  const uint64_t headerSize = reader->GetMajorVersion() < 10 ? kSizeBeforeJT10 : kSizeFromJT10;
  if (fileSize < headerSize) return jt::kFileTooShort;

  byteOrder_ = reader->ReadByte();
  if (byteOrder_ == kBigEndian) {
    ZUNOErrorEvent::Fire(kBigEndianText);
    return jt::kBigEndian;
  }
  reserved_ = reader->ReadInt32();
  tocOffset_ = reader->GetMajorVersion() < 10 ? static_cast<int64_t>(reader->ReadInt32()) : reader->ReadInt64();
  lsgSegmentId_ = reader->ReadGuid();
  return jt::kOk;
}

namespace jt {
ZUNOResult ReadHeaderChecked(ZUNOJTReader* reader, HeaderInfo& info) {
  if (!reader) return kFailure;
  ZUNOJTHeader* header = new ZUNOJTHeader();
  reader->GetHeaderHandle() = ZUNOJTHeaderHandle(header);
  ZUNOResult result = header->Read(reader);
  if (!result.IsCompleteSuccess()) return result;

  // The gate reads the second blank-separated word, not the fixed positions.
  ZUNOStringTokenizer tokens(ZUNOString::FromUTF8(header->GetVersionText()), ZUNOString(" "));
  ZUNOString word;
  result = tokens.GetToken(1, word);
  info.version = word;
  if (!result.IsSuccess()) return result;

  double version = -1.0;
  if (!ZUNOStrToNumFormatter("C").FormatStrToDouble(word, version)) version = -1.0;
  if (versionRefused(version)) return refuseVersion(info.version);
  // A word the gate accepts while the fixed positions gave no version would
  // leave every element reader on the oldest layouts.
  if (reader->GetMajorVersion() < 0) return refuseVersion(info.version);
  return result;
}

ZUNOResult ReadHeaderAndTOC(ZUNOJTReader* reader, HeaderInfo& info) {
  ZUNOResult result = kOk;
  result &= ReadHeaderChecked(reader, info);
  if (!result.IsSuccess()) return result;
  result &= ReadTOCAtHeaderOffset(reader);
  return result;
}
}  // namespace jt
