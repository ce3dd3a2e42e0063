// Reader over a block of bytes in memory (a decompressed element or a loaded
// segment). Owns the buffer, which must come from JTMemoryAlloc.
#pragma once
#include "ZUNOJTReader.h"

class ZUNOJT_EXPORT ZUNOJTReaderMemory : public ZUNOJTReader {
public:
  ZUNOJTReaderMemory(unsigned char* buffer, int size, int major, int minor);
  ~ZUNOJTReaderMemory() override;

  int ReadInt32() override;
  int ReadInt16() override;
  uint16_t ReadUInt16() override;
  uint32_t ReadUInt32() override;
  int64_t ReadInt64() override;
  uint64_t ReadUInt64() override;
  float ReadSingle() override;
  double ReadDouble() override;
  char ReadChar() override;
  char* ReadChars(int n) override;
  unsigned char ReadByte() override;
  unsigned char* ReadBytes(int n) override;
  void ReadBytesMemCpy(int n, void* dest) override;
  // n == 0 returns null.
  uint16_t* ReadUInts(int n) override;
  void Seek(uint64_t position) override;
  uint64_t Tell() override { return pos_; }
  // Writes the buffer to "JTReaderMemory.bin" in the working directory.
  void DumpBuffer() override;
  int GetSize() override { return size_; }
  // Address of the current byte, then advances by n; null (no move) when n < 0
  // or the n bytes are not all there.
  unsigned char* GetUCharPointer(int& n) override;
  void DumpBufferToFile(const char* path);

  uint64_t GetRemaining() override { return pos_ < static_cast<uint64_t>(size_) ? size_ - pos_ : 0; }
  uint64_t GetLength() override { return static_cast<uint64_t>(size_); }
  const unsigned char* GetBuffer() const { return buffer_; }

  // Process-wide dump counter (test reset only).
  static int GetDumpCounter();
  static void ResetDumpCounterForTest();

private:
  // Pointer to n bytes at the position, advancing; null (and overrun) when short.
  const unsigned char* Take(uint64_t n);
  // One little-endian value at the position; 0 (and overrun) when short.
  template <typename T>
  T ReadValue();

  unsigned char* buffer_;
  uint64_t pos_ = 0;
  int size_;
};
