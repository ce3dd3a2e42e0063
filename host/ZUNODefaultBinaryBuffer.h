// Host buffered binary reader over a file. Reads go through a window of
// kWindowSize bytes refilled with pread, so typed reads cost no system call
// each. Every read answers 0 when all its bytes were there; a short read
// answers kShortRead, delivers 0 and leaves the offset at the end of the file.
#pragma once
#include <cstdint>
#include <cstring>

#include "ZUNOFile.h"
#include "ZUNOReferenceCount.h"
#include "ZUNOResult.h"

class ZUNODefaultBinaryBuffer : public ZUNOReferenceCount {
public:
  static constexpr uint32_t kShortRead = 1;
  static constexpr int kBigEndian = 0;
  static constexpr int kLittleEndian = 1;
  static constexpr size_t kWindowSize = 64 * 1024;

  // Opens the handle's file for reading; only reading is provided, whatever
  // the write flag. IsOpen() tells whether the file could be opened.
  ZUNODefaultBinaryBuffer(const ZUNOFileHandle& file, bool writeMode = false);
  ZUNODefaultBinaryBuffer(const ZUNODefaultBinaryBuffer&) = delete;
  ZUNODefaultBinaryBuffer& operator=(const ZUNODefaultBinaryBuffer&) = delete;
  ~ZUNODefaultBinaryBuffer() override;

  bool IsOpen() const { return fd_ >= 0; }
  uint64_t GetFileSize() const { return size_; }
  // 1: little-endian; any other mode: big-endian. Big-endian until set.
  void SetEndianness(int mode) { little_ = mode == kLittleEndian; }
  int GetEndianness() const { return little_ ? kLittleEndian : kBigEndian; }
  // Any offset is accepted; reads beyond the end are short.
  void SetOffsetExplicit(uint64_t offset) { pos_ = offset; }
  uint64_t GetOffset() const { return pos_; }

  ZUNOResult ReadInt(int32_t& v) { return ReadValue(v); }
  ZUNOResult ReadShort(int16_t& v) { return ReadValue(v); }
  ZUNOResult ReadUShort(uint16_t& v) { return ReadValue(v); }
  ZUNOResult ReadUInt(uint32_t& v) { return ReadValue(v); }
  ZUNOResult ReadULngLng(uint64_t& v) { return ReadValue(v); }
  ZUNOResult ReadFloat(float& v) { return ReadValue(v); }
  ZUNOResult ReadDouble(double& v) { return ReadValue(v); }
  ZUNOResult ReadChar(char& v) { return ReadValue(v); }
  ZUNOResult ReadUChar(unsigned char& v) { return ReadValue(v); }
  // n raw bytes in file order. A short read found before reading copies
  // nothing (a file that shrank while open may leave part copied).
  ZUNOResult ReadBytes(void* dest, uint64_t n);

  ZUNOString GetName() const override { return ZUNOString("ZUNODefaultBinaryBuffer"); }

private:
  template <typename T>
  ZUNOResult ReadValue(T& out) {
    unsigned char b[sizeof(T)];
    const unsigned char* p = Fetch(b, sizeof(T));
    if (!p) {
      std::memset(&out, 0, sizeof(T));
      return kShortRead;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (little_) {
      std::memcpy(&out, p, sizeof(T));
      return 0;
    }
#endif
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
      size_t shift = little_ ? i : sizeof(T) - 1 - i;
      v |= static_cast<uint64_t>(p[i]) << (8 * shift);
    }
    if constexpr (sizeof(T) == 1) {
      uint8_t w = static_cast<uint8_t>(v);
      std::memcpy(&out, &w, 1);
    } else if constexpr (sizeof(T) == 2) {
      uint16_t w = static_cast<uint16_t>(v);
      std::memcpy(&out, &w, 2);
    } else if constexpr (sizeof(T) == 4) {
      uint32_t w = static_cast<uint32_t>(v);
      std::memcpy(&out, &w, 4);
    } else {
      std::memcpy(&out, &v, 8);
    }
    return 0;
  }
  // Address of n bytes at the offset (inside the window, or copied to
  // scratch), advancing; null on a short read.
  const unsigned char* Fetch(unsigned char* scratch, size_t n) {
    if (pos_ >= winStart_ && winLen_ >= n && pos_ - winStart_ <= winLen_ - n) {
      const unsigned char* p = window_ + (pos_ - winStart_);
      pos_ += n;
      return p;
    }
    return ReadBytes(scratch, n) == 0 ? scratch : nullptr;
  }
  bool Fill(uint64_t at);

  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  bool little_ = false;
  unsigned char* window_ = nullptr;
  uint64_t winStart_ = 0;
  uint64_t winLen_ = 0;
};

class ZUNODefaultBinaryBufferHandle : public ZUNOReferenceHandle {
public:
  ZUNODefaultBinaryBufferHandle(ZUNODefaultBinaryBuffer* b = nullptr) : ZUNOReferenceHandle(b) {}
  ZUNODefaultBinaryBufferHandle(const ZUNODefaultBinaryBufferHandle&) = default;
  ZUNODefaultBinaryBufferHandle& operator=(const ZUNODefaultBinaryBufferHandle& o) {
    ZUNOReferenceHandle::operator=(o);
    return *this;
  }
  ZUNODefaultBinaryBuffer* get() const { return static_cast<ZUNODefaultBinaryBuffer*>(GetPointer()); }
  ZUNODefaultBinaryBuffer* operator->() const { return get(); }
  operator ZUNODefaultBinaryBuffer*() const { return get(); }
  bool operator==(const ZUNODefaultBinaryBufferHandle& o) const { return ZUNOReferenceHandle::operator==(o); }
  bool operator!=(const ZUNODefaultBinaryBufferHandle& o) const { return ZUNOReferenceHandle::operator!=(o); }
};
