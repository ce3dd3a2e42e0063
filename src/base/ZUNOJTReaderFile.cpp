#include "ZUNOJTReaderFile.h"

#include <cstring>

#include "JTHeaderReading.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderMemory.h"

ZUNOJTReaderFile::ZUNOJTReaderFile(const ZUNOFileHandle& file, bool first, bool quiet)
    : filePath_(file.GetFilePath()), fileHandle_(file), first_(first), quiet_(quiet) {}

ZUNOJTReaderFile::~ZUNOJTReaderFile() {
  guidToCADTag_.ForEach([](const _GUID&, ZUNOJTCADTag*& tag) {
    delete tag;
    tag = nullptr;
  });
  guidToCADTag_.Clear();
  guidToMetaData_.ForEach([](const _GUID&, ZUNOJTMetaData*& meta) {
    delete meta;
    meta = nullptr;
  });
  guidToMetaData_.Clear();
  CleanGUIDMemMap();
}

void ZUNOJTReaderFile::CleanGUIDMemMap() {
  guidToLoadedSegment_.ForEach([](const _GUID&, std::pair<ZUNOJTReaderMemory*, int>& entry) {
    delete entry.first;
    entry.first = nullptr;
  });
  guidToLoadedSegment_.Clear();
}

bool ZUNOJTReaderFile::GetBinaryBuffer() {
  if (buffer_.IsValid()) return false;
  ZUNOFileHandle file(new ZUNOFile(fileHandle_.GetFileName()));
  ZUNODefaultBinaryBufferHandle buffer(new ZUNODefaultBinaryBuffer(file, false));
  buffer->SetEndianness(ZUNODefaultBinaryBuffer::kLittleEndian);
  buffer_ = buffer;
  return true;
}

void ZUNOJTReaderFile::ReleaseBinaryBuffer() {
  if (buffer_.IsValid()) buffer_ = ZUNODefaultBinaryBufferHandle();
}

ZUNOResult ZUNOJTReaderFile::ReadHeader(HeaderInfo& info) { return jt::ReadHeaderChecked(this, info); }

ZUNOResult ZUNOJTReaderFile::ReadHeaderAndTOCEntry(HeaderInfo& info) { return jt::ReadHeaderAndTOC(this, info); }

ZUNOResult ZUNOJTReaderFile::ReadTOCEntryDataCollection() { return jt::ReadTOCAtHeaderOffset(this); }

uint64_t ZUNOJTReaderFile::GetLength() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  return b ? b->GetFileSize() : 0;
}

uint64_t ZUNOJTReaderFile::GetRemaining() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  if (!b) return 0;
  uint64_t size = b->GetFileSize(), at = b->GetOffset();
  return at < size ? size - at : 0;
}

void ZUNOJTReaderFile::Seek(uint64_t position) {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  if (!b) return;
  // Past the end: exhausted, the next read reports the overrun.
  b->SetOffsetExplicit(position < b->GetFileSize() ? position : b->GetFileSize());
}

uint64_t ZUNOJTReaderFile::Tell() {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  return b ? b->GetOffset() : 0;
}

template <typename T, typename HostRead>
T ZUNOJTReaderFile::ReadPrimitive(HostRead read) {
  ZUNODefaultBinaryBuffer* b = buffer_.get();
  T v{};
  if (!b || b->GetOffset() > b->GetFileSize() || b->GetFileSize() - b->GetOffset() < sizeof(T) || read(*b, v) != 0) {
    MarkOverrun();
    return T{};
  }
  return v;
}

int ZUNOJTReaderFile::ReadInt32() {
  return ReadPrimitive<int32_t>([](ZUNODefaultBinaryBuffer& b, int32_t& v) { return b.ReadInt(v); });
}
int ZUNOJTReaderFile::ReadInt16() {
  return ReadPrimitive<int16_t>([](ZUNODefaultBinaryBuffer& b, int16_t& v) { return b.ReadShort(v); });
}
uint16_t ZUNOJTReaderFile::ReadUInt16() {
  return ReadPrimitive<uint16_t>([](ZUNODefaultBinaryBuffer& b, uint16_t& v) { return b.ReadUShort(v); });
}
uint32_t ZUNOJTReaderFile::ReadUInt32() {
  return ReadPrimitive<uint32_t>([](ZUNODefaultBinaryBuffer& b, uint32_t& v) { return b.ReadUInt(v); });
}
int64_t ZUNOJTReaderFile::ReadInt64() {
  return static_cast<int64_t>(
      ReadPrimitive<uint64_t>([](ZUNODefaultBinaryBuffer& b, uint64_t& v) { return b.ReadULngLng(v); }));
}
uint64_t ZUNOJTReaderFile::ReadUInt64() {
  return ReadPrimitive<uint64_t>([](ZUNODefaultBinaryBuffer& b, uint64_t& v) { return b.ReadULngLng(v); });
}
float ZUNOJTReaderFile::ReadSingle() {
  return ReadPrimitive<float>([](ZUNODefaultBinaryBuffer& b, float& v) { return b.ReadFloat(v); });
}
double ZUNOJTReaderFile::ReadDouble() {
  return ReadPrimitive<double>([](ZUNODefaultBinaryBuffer& b, double& v) { return b.ReadDouble(v); });
}
char ZUNOJTReaderFile::ReadChar() {
  return ReadPrimitive<char>([](ZUNODefaultBinaryBuffer& b, char& v) { return b.ReadChar(v); });
}
unsigned char ZUNOJTReaderFile::ReadByte() {
  return ReadPrimitive<unsigned char>([](ZUNODefaultBinaryBuffer& b, unsigned char& v) { return b.ReadUChar(v); });
}

bool ZUNOJTReaderFile::ReadRaw(void* dest, uint64_t n) {
  if (n == 0) return true;
  if (buffer_->ReadBytes(dest, n) != 0) {
    MarkOverrun();
    return false;
  }
  return true;
}

char* ZUNOJTReaderFile::ReadChars(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  char* out = static_cast<char*>(JTMemoryAlloc(static_cast<uint64_t>(n) + 1));
  if (!ReadRaw(out, static_cast<uint64_t>(n))) std::memset(out, 0, static_cast<size_t>(n));
  out[n] = 0;
  return out;
}

unsigned char* ZUNOJTReaderFile::ReadBytes(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(n)));
  if (!ReadRaw(out, static_cast<uint64_t>(n))) std::memset(out, 0, static_cast<size_t>(n));
  return out;
}

void ZUNOJTReaderFile::ReadBytesMemCpy(int n, void* dest) {
  if (!dest || !CheckCount(n, 1)) return;
  ReadRaw(dest, static_cast<uint64_t>(n));
}
