// JT basic records, as stored in the file (all little-endian there).
#pragma once
#include <cstdint>
#include <cstring>

#include "JTMemory.h"

struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
  bool operator==(const _GUID& o) const { return std::memcmp(this, &o, sizeof(_GUID)) == 0; }
  bool operator!=(const _GUID& o) const { return !(*this == o); }
  bool operator<(const _GUID& o) const { return std::memcmp(this, &o, sizeof(_GUID)) < 0; }
};
static_assert(sizeof(_GUID) == 16, "GUID is 16 bytes");

struct CoordF32 { ZUNOJT_MEMORY_OPERATORS float x, y, z; };
struct DirF32 { ZUNOJT_MEMORY_OPERATORS float x, y, z; };
struct _RGB { ZUNOJT_MEMORY_OPERATORS float red, green, blue; };
struct CoordF64 { ZUNOJT_MEMORY_OPERATORS double x, y, z; };
struct HCoordF32 { ZUNOJT_MEMORY_OPERATORS float x, y, z, w; };
struct PlaneF32 { ZUNOJT_MEMORY_OPERATORS float a, b, c, d; };
struct Quaternion { ZUNOJT_MEMORY_OPERATORS float x, y, z, w; };
struct HCoordF64 { ZUNOJT_MEMORY_OPERATORS double x, y, z, w; };
struct Mx4F32 { ZUNOJT_MEMORY_OPERATORS float m[16]; };
struct RGBA { float red, green, blue, alpha; };

// Owns both points.
struct BBoxF32 {
  ZUNOJT_MEMORY_OPERATORS
  CoordF32* min = nullptr;
  CoordF32* max = nullptr;
  BBoxF32() = default;
  BBoxF32(const BBoxF32&) = delete;
  BBoxF32& operator=(const BBoxF32&) = delete;
  ~BBoxF32() { delete min; delete max; }
};

// 8-bit counted string; str holds count characters and a terminating 0 (owned).
struct _string {
  ZUNOJT_MEMORY_OPERATORS
  int32_t count = 0;
  char* str = nullptr;
  _string() = default;
  _string(const _string&) = delete;
  _string& operator=(const _string&) = delete;
  ~_string() { JTMemoryFree(str); }
};

// 16-bit counted string; units holds count code units, no terminator (owned).
struct MbString {
  ZUNOJT_MEMORY_OPERATORS
  int32_t count = 0;
  uint16_t* units = nullptr;
  MbString() = default;
  MbString(const MbString&) = delete;
  MbString& operator=(const MbString&) = delete;
  ~MbString() { JTMemoryFree(units); }
};

// A new record holding a copy of the units; null for null.
inline MbString* CopyMbString(const MbString* from) {
  if (!from) return nullptr;
  MbString* to = new MbString();
  if (from->units && from->count > 0) {
    to->units = static_cast<uint16_t*>(JTMemoryAlloc(static_cast<uint64_t>(from->count) * 2));
    std::memcpy(to->units, from->units, static_cast<size_t>(from->count) * 2);
    to->count = from->count;
  }
  return to;
}

struct ZUNOJTDate {
  int16_t year, month, day, hour, minute, second;  // month counted from 0
};

// Uniform quantizer record; 9 bytes in the file (F32 minimum, F32 maximum, U8 bit count).
struct uQdata {
  float minimum;
  float maximum;
  uint32_t bitCount;
};

// Colour quantizer record. The file holds U8 flag, then four U8 bit counts
// (flag 1, HSV form) or four uQdata (red, green, blue, alpha).
struct colorQdata {
  uint8_t hsvFlag;
  uQdata red, green, blue, alpha;         // RGB form only
  uint32_t hueBits, saturationBits, valueBits, alphaBits;  // HSV form only
};
