// The JT file header: 80-character version text, byte order, reserved word,
// table-of-contents offset and the logical scene graph segment's GUID.
#pragma once
#include <array>
#include <cstdint>

#include "ZUNOJTBaseEntity.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

// Header texts of one file, kept by the per-file model and read by the header
// exporter.
struct ZUNOJT_EXPORT HeaderInfo {
  ZUNOString fileName;
  int32_t reserved = 0;  // set by no reading step; copied with the record
  ZUNOString version;    // second blank-separated word of the version text
  ZUNOString documentType;
  ZUNOString units;      // singular unit name
  ZUNOString lodCount;   // decimal text
  ZUNOString currentLodId;  // decimal text
};

class ZUNOJT_EXPORT ZUNOJTHeader : public ZUNOJTBaseEntity {
public:
  static constexpr int kVersionTextLength = 80;
  // Bytes the header occupies: the offset field is 4 bytes before JT 10, 8 from JT 10.
  static constexpr uint64_t kSizeBeforeJT10 = 105;
  static constexpr uint64_t kSizeFromJT10 = 109;

  // Every field but the GUID starts zero; the version text is absent until Read.
  ZUNOJTHeader();  // LSG GUID with all bits set
  explicit ZUNOJTHeader(const _GUID& lsgSegmentId);
  ZUNOJTHeader(const ZUNOJTHeader& o) = default;  // the version text is held by value
  ~ZUNOJTHeader() override = default;

  // Reads the header from the start of the reader's data and hands the
  // version at characters 8..10 (8..11 when those end with ".") to the
  // reader's SetVersion. Any bytes are accepted as version text.
  // Null reader: 0x1000001. Fewer than 80 bytes, or fewer than the header's
  // size for the version found: 0x1000015. Byte order 1: error event and
  // 0x1000004, the fields after the byte order keep their values.
  ZUNOResult Read(ZUNOJTReader* reader) override;

  // The 80 bytes and a terminating 0; null until Read has taken them.
  const char* GetVersionText() const { return hasVersionText_ ? versionText_.data() : nullptr; }
  uint8_t GetByteOrder() const { return byteOrder_; }
  int32_t GetReservedField() const { return reserved_; }
  // Absolute position of the table of contents; a JT 8/9 offset is sign-extended.
  int64_t GetTOCOffset() const { return tocOffset_; }
  const _GUID& GetLSGSegmentID() const { return lsgSegmentId_; }

private:
  std::array<char, kVersionTextLength + 1> versionText_{};
  bool hasVersionText_ = false;
  uint8_t byteOrder_ = 0;
  int32_t reserved_ = 0;
  int64_t tocOffset_ = 0;
  _GUID lsgSegmentId_;
};
