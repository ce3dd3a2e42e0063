/*
 * Serves the reader interface from one segment held in memory, so that shape data can be decoded
 * without going back to the file. Every read starts at pos_, checks the bytes left, and advances
 * only on success; the values are little-endian whatever the host. The object owns its buffer and
 * can write it to a file for diagnosis.
 */
#include "ZUNOJTReaderMemory.h"

#include <cstdio>
#include <cstring>

#include "ZUNONumFormatter.h"
#include "ZUNOJTConstants.h"

namespace {
// Shared by all readers in the process, so dump files are numbered in order of construction,
// starting with JT_dump_0.bin.
int g_dumpCounter = 0;

// Replaces an existing file. A path that can't be opened is ignored, and a size of 0 leaves an
// empty file.
void writeFile(const char* path, const unsigned char* data, int size) {
  FILE* f = std::fopen(path, "wb+");
  if (!f) return;
  if (size > 0) std::fwrite(data, 1, static_cast<size_t>(size), f);
  std::fclose(f);
}
}  // namespace

// Takes over the buffer, which must come from JTMemoryAlloc because the destructor uses
// JTMemoryFree. A null buffer or negative size gives a reader of size 0.
ZUNOJTReaderMemory::ZUNOJTReaderMemory(unsigned char* buffer, int size, int major, int minor)
    : buffer_(buffer), size_(buffer && size > 0 ? size : 0) {
  if (jt::GetSwitches().dumpJTData > 0) {
    int number = g_dumpCounter++;
    ZUNOString name = ZUNOString("JT_dump_") + ZUNONumFormatter("C").FormatInt(number) + ZUNOString(".bin");
    char path[256];
    name.convertToUTF8(path, sizeof path);
    writeFile(path, buffer_, size_);
  }
  SetVersionNumbers(major, minor);
}

ZUNOJTReaderMemory::~ZUNOJTReaderMemory() { JTMemoryFree(buffer_); }

int ZUNOJTReaderMemory::GetDumpCounter() { return g_dumpCounter; }
void ZUNOJTReaderMemory::ResetDumpCounterForTest() { g_dumpCounter = 0; }

// Subtracting keeps a huge n from wrapping a sum. With size 10 and position 8, asking for 4 fails
// and the position stays 8.
const unsigned char* ZUNOJTReaderMemory::Take(uint64_t n) {
  // pos_ never exceeds size_ (Seek clamps, reads advance within the buffer).
  if (n > static_cast<uint64_t>(size_) - pos_) {
    MarkOverrun();
    return nullptr;
  }
  const unsigned char* p = buffer_ + pos_;
  pos_ += n;
  return p;
}

// Little-endian bytes to a value; a plain load on a little-endian host.
template <typename T>
static inline T assembleLE(const unsigned char* p) {
  T out;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // A copy, since p may not be aligned for T.
  std::memcpy(&out, p, sizeof(T));
#else
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  if constexpr (sizeof(T) == 8) {
    // Narrowing to an integer of T's width first matters on a big-endian host, where the first
    // bytes of v are its high ones.
    std::memcpy(&out, &v, 8);
  } else if constexpr (sizeof(T) == 4) {
    uint32_t w = static_cast<uint32_t>(v);
    std::memcpy(&out, &w, 4);
  } else if constexpr (sizeof(T) == 2) {
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(&out, &w, 2);
  } else {
    uint8_t w = static_cast<uint8_t>(v);
    std::memcpy(&out, &w, 1);
  }
#endif
  return out;
}

template <typename T>
inline T ZUNOJTReaderMemory::ReadValue() {
  if (sizeof(T) > static_cast<uint64_t>(size_) - pos_) {
    MarkOverrun();
    return T(0);
  }
  T v = assembleLE<T>(buffer_ + pos_);
  pos_ += sizeof(T);
  return v;
}

int ZUNOJTReaderMemory::ReadInt32() { return ReadValue<int32_t>(); }
int ZUNOJTReaderMemory::ReadInt16() { return ReadValue<int16_t>(); }
uint16_t ZUNOJTReaderMemory::ReadUInt16() { return ReadValue<uint16_t>(); }
uint32_t ZUNOJTReaderMemory::ReadUInt32() { return ReadValue<uint32_t>(); }
int64_t ZUNOJTReaderMemory::ReadInt64() { return ReadValue<int64_t>(); }
uint64_t ZUNOJTReaderMemory::ReadUInt64() { return ReadValue<uint64_t>(); }
float ZUNOJTReaderMemory::ReadSingle() { return ReadValue<float>(); }
double ZUNOJTReaderMemory::ReadDouble() { return ReadValue<double>(); }
char ZUNOJTReaderMemory::ReadChar() { return ReadValue<char>(); }
unsigned char ZUNOJTReaderMemory::ReadByte() { return ReadValue<unsigned char>(); }

char* ZUNOJTReaderMemory::ReadChars(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  char* out = static_cast<char*>(JTMemoryAlloc(static_cast<uint64_t>(n) + 1));
  // Take's result is used untested, so CheckCount must already have refused counts beyond the
  // remaining bytes.
  if (n > 0) std::memcpy(out, Take(static_cast<uint64_t>(n)), static_cast<size_t>(n));
  out[n] = 0;
  return out;
}

unsigned char* ZUNOJTReaderMemory::ReadBytes(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(n)));
  if (n > 0) std::memcpy(out, Take(static_cast<uint64_t>(n)), static_cast<size_t>(n));
  return out;
}

void ZUNOJTReaderMemory::ReadBytesMemCpy(int n, void* dest) {
  if (!dest || !CheckCount(n, 1)) return;
  if (n > 0) std::memcpy(dest, Take(static_cast<uint64_t>(n)), static_cast<size_t>(n));
}

uint16_t* ZUNOJTReaderMemory::ReadUInts(int n) {
  // Zero elements give null, just as a refused count does.
  if (n == 0) return nullptr;
  if (!CheckCount(n, 2)) return nullptr;
  uint16_t* out = static_cast<uint16_t*>(JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  const unsigned char* p = Take(static_cast<uint64_t>(n) * 2);
  // Converts element by element for byte order; 3 values consume 6 bytes.
  for (int i = 0; i < n; ++i) out[i] = assembleLE<uint16_t>(p + 2 * i);
  return out;
}

void ZUNOJTReaderMemory::Seek(uint64_t position) {
  if (position > static_cast<uint64_t>(size_)) {
    pos_ = static_cast<uint64_t>(size_);
    // Exhausted: the next read reports the overrun.
    return;
  }
  pos_ = position;
}

void ZUNOJTReaderMemory::DumpBuffer() { writeFile("JTReaderMemory.bin", buffer_, size_); }
void ZUNOJTReaderMemory::DumpBufferToFile(const char* path) {
  if (path) writeFile(path, buffer_, size_);
}

// Points into the reader's own buffer, so the caller must not free it or use it after the reader
// is gone. A refused count returns null without marking an overrun.
unsigned char* ZUNOJTReaderMemory::GetUCharPointer(int& n) {
  if (n < 0 || static_cast<uint64_t>(n) > GetRemaining()) return nullptr;
  unsigned char* p = buffer_ + pos_;
  pos_ += static_cast<uint64_t>(n);
  return p;
}
