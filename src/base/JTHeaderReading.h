// Header and table-of-contents steps of opening a JT file, over any reader.
// ZUNOJTReaderFile's ReadHeader, ReadTOCEntryDataCollection and
// ReadHeaderAndTOCEntry run these on themselves.
#pragma once
#include "ZUNOJTHeader.h"
#include "ZUNOResult.h"

class ZUNOJTReader;

namespace jt {
// Replaces the reader's header by a newly read one and applies the version
// gate (8.0 to 10.7; above 10.7 only with ZUNOEnableLatestVersion). The
// version word goes to info.version, also when the file is refused. A file
// whose fixed-position version does not give major.minor is refused like an
// unsupported version. Null reader: 0x1000001.
ZUNOResult ReadHeaderChecked(ZUNOJTReader* reader, HeaderInfo& info);

// Reads the table at the header's offset into a new table held by the reader.
// A negative offset, one with no room for the count before the end, or a
// failed table read: 0x1000001 and the reader holds no table.
ZUNOResult ReadTOCAtHeaderOffset(ZUNOJTReader* reader);

// ReadHeaderChecked, then, only when it succeeded, ReadTOCAtHeaderOffset.
ZUNOResult ReadHeaderAndTOC(ZUNOJTReader* reader, HeaderInfo& info);
}  // namespace jt
