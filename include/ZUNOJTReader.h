// Abstract byte reader over JT data. Every value is read little-endian.
//
// Bounded reading: a read at or past the end returns 0 (records zero-filled),
// leaves the position at the end and sets a sticky overrun flag. Every count
// read from the data is checked against the bytes that remain before anything
// is allocated: a negative or oversized count allocates nothing, reads
// nothing and leaves the reader exhausted (overrun set).
//
// Records returned as pointers are new objects the caller owns (delete, or
// JTMemoryFree for plain arrays); they come from JTMemoryAlloc.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOJTTypes.h"
#include "ZUNOString.h"

class ZUNOJTHeader;
class ZUNOJTTocSegment;
#include "ZUNOJTHandles.h"

class ZUNOJT_EXPORT ZUNOJTReader {
public:
  ZUNOJT_MEMORY_OPERATORS
  ZUNOJTReader();
  ZUNOJTReader(const ZUNOJTReader&) = delete;
  ZUNOJTReader& operator=(const ZUNOJTReader&) = delete;
  virtual ~ZUNOJTReader();

  int GetMajorVersion() const { return major_; }
  int GetMinorVersion() const { return minor_; }
  // "major.minor": exactly two tokens parsed as decimal integers; anything else changes nothing.
  void SetVersion(ZUNOString version);

  // Primitive reads (implemented per reader).
  virtual int ReadInt32() = 0;
  virtual int ReadInt16() = 0;
  virtual uint16_t ReadUInt16() = 0;
  virtual uint32_t ReadUInt32() = 0;
  virtual int64_t ReadInt64() = 0;
  virtual uint64_t ReadUInt64() = 0;
  virtual float ReadSingle() = 0;
  virtual double ReadDouble() = 0;
  virtual char ReadChar() = 0;
  // n characters and a terminating 0; null for a negative or oversized n.
  virtual char* ReadChars(int n);
  virtual unsigned char ReadByte() = 0;
  // n bytes; null for a negative or oversized n.
  virtual unsigned char* ReadBytes(int n);
  // Copies the next n bytes to dest; an oversized n copies nothing (dest untouched).
  virtual void ReadBytesMemCpy(int n, void* dest);
  // n 16-bit units; see each reader for n == 0.
  virtual uint16_t* ReadUInts(int n);
  virtual _GUID ReadGuid();
  virtual void Seek(uint64_t position) = 0;
  // Origin 2 moves to the end of the data; any other origin counts from the start.
  virtual void Seekg(uint64_t offset, int origin);
  virtual uint64_t Tell() = 0;
  virtual BBoxF32* ReadBBoxF32();
  virtual _string* ReadString();
  virtual MbString* ReadMbString();
  virtual ZUNODynamicArray<float> ReadVecF32();
  virtual ZUNODynamicArray<double> ReadVecF64();
  virtual void ReadVecI32(ZUNODynamicArray<int>& out);
  virtual ZUNODynamicArray<int> ReadVecI32();
  virtual ZUNODynamicArray<uint32_t> ReadVecU32();
  virtual CoordF32* ReadCoordF32();
  virtual CoordF64* ReadCoordF64();
  virtual DirF32* ReadDirF32();
  virtual _RGB* ReadRGB();
  virtual void ReadRGBA(RGBA& out);
  virtual HCoordF32* ReadHCoordF32();
  virtual PlaneF32* ReadPlaneF32();
  virtual Quaternion* ReadQuaternion();
  virtual HCoordF64* ReadHCoordF64();
  virtual Mx4F32* ReadMx4F32();
  virtual void ReadDateTime(ZUNOJTDate& out);
  virtual void DumpBuffer() {}
  virtual int GetSize() { return -1; }
  virtual unsigned char* GetUCharPointer(int& n) { (void)n; return nullptr; }

  // Bytes between the position and the end of the data.
  virtual uint64_t GetRemaining() = 0;
  // Total length of the data (the file length for the file reader).
  virtual uint64_t GetLength() = 0;
  // Sticky: set by the first read that ran past the end (or a rejected count).
  bool HasOverrun() const { return overrun_; }
  void ClearOverrun() { overrun_ = false; }
  // For element readers that loop over a count from the data: true when n
  // items of at least itemSize bytes can remain; otherwise the reader is left
  // exhausted (overrun set), as its own counted reads do.
  bool AcceptCount(int64_t n, uint64_t itemSize) { return CheckCount(n, itemSize); }

  ZUNOJTHeaderHandle& GetHeaderHandle() { return header_; }
  ZUNOJTTocSegmentHandle& GetTocHandle() { return toc_; }

protected:
  void SetVersionNumbers(int major, int minor) { major_ = major; minor_ = minor; }
  // Marks an overrun and moves to the end of the data.
  void MarkOverrun();
  // True when n bytes remain; otherwise marks the overrun. Fixed-size records
  // check first, so a short record reads as all zeros.
  bool HaveBytes(uint64_t n);
  // True when n items of itemSize bytes remain; otherwise marks the overrun.
  bool CheckCount(int64_t n, uint64_t itemSize);

private:
  ZUNOJTHeaderHandle header_;
  ZUNOJTTocSegmentHandle toc_;
  int major_ = -1;
  int minor_ = -1;
  bool overrun_ = false;
};
