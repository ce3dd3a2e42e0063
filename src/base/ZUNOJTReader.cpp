/*
 * Builds the compound values of a JT stream, such as points, colours, strings and counted arrays,
 * from the reader's single-value reads. Sizes and counts are checked against the remaining bytes
 * before a value's items are read, and for arrays before memory is allocated. A failed check goes
 * through MarkOverrun, which records the overrun and moves to the end, so later checks for a
 * non-zero size fail as well. Short input gives null, an empty array or a default record,
 * depending on the method. Returned pointers belong to the caller: raw buffers come from
 * JTMemoryAlloc, records from new.
 */
#include "ZUNOJTReader.h"

#include <cstring>
#include <limits>

#include "ZUNONumFormatter.h"

ZUNOJTReader::ZUNOJTReader() = default;
ZUNOJTReader::~ZUNOJTReader() = default;

// Accepts exactly two numbers separated by a dot: "9.5" gives major 9 and minor 5, while "9" or
// "9.5.1" changes nothing. Both parts are parsed into locals first, so a bad minor number does not
// leave a new major one behind.
void ZUNOJTReader::SetVersion(ZUNOString version) {
  ZUNOStringTokenizer tokens(version, ZUNOString("."));
  if (tokens.CountTokens() != 2) return;
  ZUNOStrToNumFormatter parse("C");
  int32_t major = major_, minor = minor_;
  if (!parse.FormatStrToInt32_t(tokens.NextToken(), major)) return;
  if (!parse.FormatStrToInt32_t(tokens.NextToken(), minor)) return;
  major_ = major;
  minor_ = minor;
}

// Moving to the end keeps the bytes after a bad count from being taken for further fields.
void ZUNOJTReader::MarkOverrun() {
  overrun_ = true;
  Seek(GetLength());
}

// Called with the full size of a fixed record before its first field, so that a short record is
// not half filled.
bool ZUNOJTReader::HaveBytes(uint64_t n) {
  if (GetRemaining() >= n) return true;
  MarkOverrun();
  return false;
}

bool ZUNOJTReader::CheckCount(int64_t n, uint64_t itemSize) {
  // Dividing the remaining bytes avoids the overflow that multiplying the count could cause. With
  // 100 bytes left and items of 8, 100 / 8 is 12, so a count of 12 passes and 13 fails. A count of
  // 0 passes even at the end.
  if (n < 0 || (itemSize != 0 && static_cast<uint64_t>(n) > GetRemaining() / itemSize)) {
    MarkOverrun();
    return false;
  }
  return true;
}

char* ZUNOJTReader::ReadChars(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  // The count is widened before adding 1, as the largest int would overflow. The extra byte holds
  // the terminator, so a count of 0 gives an empty string and not null.
  char* out = static_cast<char*>(JTMemoryAlloc(static_cast<uint64_t>(n) + 1));
  for (int i = 0; i < n; ++i) out[i] = ReadChar();
  out[n] = 0;
  return out;
}

// Unlike ReadChars this adds no terminator, so the caller has to keep the count.
unsigned char* ZUNOJTReader::ReadBytes(int n) {
  if (!CheckCount(n, 1)) return nullptr;
  unsigned char* out = static_cast<unsigned char*>(JTMemoryAlloc(static_cast<uint64_t>(n)));
  for (int i = 0; i < n; ++i) out[i] = ReadByte();
  return out;
}

void ZUNOJTReader::ReadBytesMemCpy(int n, void* dest) {
  // The destination must have room for n bytes. When it is null nothing is read, and the position
  // does not move.
  if (!dest || !CheckCount(n, 1)) return;
  unsigned char* d = static_cast<unsigned char*>(dest);
  for (int i = 0; i < n; ++i) d[i] = ReadByte();
}

uint16_t* ZUNOJTReader::ReadUInts(int n) {
  if (!CheckCount(n, 2)) return nullptr;
  uint16_t* out = static_cast<uint16_t*>(JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  for (int i = 0; i < n; ++i) out[i] = ReadUInt16();
  return out;
}

// The 16 bytes are one 32-bit field, two 16-bit fields and eight single bytes; with fewer left the
// result is all zeros.
_GUID ZUNOJTReader::ReadGuid() {
  _GUID g{};
  if (!HaveBytes(16)) return g;
  g.Data1 = ReadUInt32();
  g.Data2 = ReadUInt16();
  g.Data3 = ReadUInt16();
  for (int i = 0; i < 8; ++i) g.Data4[i] = ReadByte();
  return g;
}

void ZUNOJTReader::Seekg(uint64_t offset, int origin) {
  if (origin == 2)
    Seek(GetLength());
  else
    Seek(offset);
}

// Short input gives a zeroed point rather than null, and the fixed-size records below that are
// returned by pointer do the same.
CoordF32* ZUNOJTReader::ReadCoordF32() {
  CoordF32* c = new CoordF32{};
  if (!HaveBytes(12)) return c;
  c->x = ReadSingle();
  c->y = ReadSingle();
  c->z = ReadSingle();
  return c;
}

BBoxF32* ZUNOJTReader::ReadBBoxF32() {
  BBoxF32* b = new BBoxF32();
  // Checks both 12-byte points together, so that a box is never read with a real minimum and a
  // zeroed maximum.
  if (!HaveBytes(24)) {
    // Both points exist even when short, so callers never meet a null point.
    b->min = new CoordF32{};
    b->max = new CoordF32{};
    return b;
  }
  b->min = ReadCoordF32();
  b->max = ReadCoordF32();
  return b;
}

_string* ZUNOJTReader::ReadString() {
  _string* s = new _string();
  int n = ReadInt32();
  char* chars = ReadChars(n);
  if (!chars) {
    // A bad count gives a count-0 record, never null.
    chars = static_cast<char*>(JTMemoryAlloc(1));
    chars[0] = 0;
    n = 0;
  }
  // The count leaves out the terminator that follows the characters.
  s->count = n;
  s->str = chars;
  return s;
}

MbString* ZUNOJTReader::ReadMbString() {
  MbString* s = new MbString();
  int n = ReadInt32();
  // The count is in 16-bit units, not bytes, and no terminating unit is added. A bad count returns
  // the record as constructed.
  if (!CheckCount(n, 2)) return s;
  s->count = n;
  s->units = static_cast<uint16_t*>(JTMemoryAlloc(static_cast<uint64_t>(n) * 2));
  for (int i = 0; i < n; ++i) s->units[i] = ReadUInt16();
  return s;
}

ZUNODynamicArray<float> ZUNOJTReader::ReadVecF32() {
  ZUNODynamicArray<float> out;
  int n = ReadInt32();
  // A bad count gives an empty array, so callers that must tell it from a stored count of 0 need
  // the overrun state.
  if (!CheckCount(n, 4)) return out;
  out.Reserve(n);
  for (int i = 0; i < n; ++i) out.Add(ReadSingle());
  return out;
}

ZUNODynamicArray<double> ZUNOJTReader::ReadVecF64() {
  ZUNODynamicArray<double> out;
  int n = ReadInt32();
  if (!CheckCount(n, 8)) return out;
  out.Reserve(n);
  for (int i = 0; i < n; ++i) out.Add(ReadDouble());
  return out;
}

// Appends to what the array already holds, and leaves it as it was when the count is bad.
void ZUNOJTReader::ReadVecI32(ZUNODynamicArray<int>& out) {
  int n = ReadInt32();
  if (!CheckCount(n, 4)) return;
  out.Reserve(out.GetSize() + n);
  for (int i = 0; i < n; ++i) out.Add(ReadInt32());
}

ZUNODynamicArray<int> ZUNOJTReader::ReadVecI32() {
  ZUNODynamicArray<int> out;
  ReadVecI32(out);
  return out;
}

ZUNODynamicArray<uint32_t> ZUNOJTReader::ReadVecU32() {
  ZUNODynamicArray<uint32_t> out;
  int n = ReadInt32();
  if (!CheckCount(n, 4)) return out;
  out.Reserve(n);
  for (int i = 0; i < n; ++i) out.Add(ReadUInt32());
  return out;
}

CoordF64* ZUNOJTReader::ReadCoordF64() {
  CoordF64* c = new CoordF64{};
  if (!HaveBytes(24)) return c;
  c->x = ReadDouble();
  c->y = ReadDouble();
  c->z = ReadDouble();
  return c;
}

DirF32* ZUNOJTReader::ReadDirF32() {
  DirF32* d = new DirF32{};
  if (!HaveBytes(12)) return d;
  d->x = ReadSingle();
  d->y = ReadSingle();
  d->z = ReadSingle();
  return d;
}

_RGB* ZUNOJTReader::ReadRGB() {
  _RGB* c = new _RGB{};
  if (!HaveBytes(12)) return c;
  c->red = ReadSingle();
  c->green = ReadSingle();
  c->blue = ReadSingle();
  return c;
}

void ZUNOJTReader::ReadRGBA(RGBA& out) {
  if (!HaveBytes(16)) {
    // The whole colour is reset, so a reused object does not keep the values of an earlier read.
    out = RGBA{};
    return;
  }
  out.red = ReadSingle();
  out.green = ReadSingle();
  out.blue = ReadSingle();
  out.alpha = ReadSingle();
}

HCoordF32* ZUNOJTReader::ReadHCoordF32() {
  HCoordF32* c = new HCoordF32{};
  if (!HaveBytes(16)) return c;
  c->x = ReadSingle();
  c->y = ReadSingle();
  c->z = ReadSingle();
  c->w = ReadSingle();
  return c;
}

PlaneF32* ZUNOJTReader::ReadPlaneF32() {
  PlaneF32* p = new PlaneF32{};
  if (!HaveBytes(16)) return p;
  p->a = ReadSingle();
  p->b = ReadSingle();
  p->c = ReadSingle();
  p->d = ReadSingle();
  return p;
}

Quaternion* ZUNOJTReader::ReadQuaternion() {
  Quaternion* q = new Quaternion{};
  if (!HaveBytes(16)) return q;
  q->x = ReadSingle();
  q->y = ReadSingle();
  q->z = ReadSingle();
  q->w = ReadSingle();
  return q;
}

HCoordF64* ZUNOJTReader::ReadHCoordF64() {
  HCoordF64* c = new HCoordF64{};
  if (!HaveBytes(32)) return c;
  c->x = ReadDouble();
  c->y = ReadDouble();
  c->z = ReadDouble();
  c->w = ReadDouble();
  return c;
}

Mx4F32* ZUNOJTReader::ReadMx4F32() {
  Mx4F32* m = new Mx4F32{};
  if (!HaveBytes(64)) return m;
  // The 64 bytes are 16 floats, stored in the order in which they come from the stream.
  for (float& v : m->m) v = ReadSingle();
  return m;
}

void ZUNOJTReader::ReadDateTime(ZUNOJTDate& out) {
  // Six 16-bit fields make 12 bytes; when they are not all there, the date is reset instead of
  // keeping old fields.
  if (!HaveBytes(12)) {
    out = ZUNOJTDate{};
    return;
  }
  out.year = static_cast<int16_t>(ReadInt16());
  out.month = static_cast<int16_t>(ReadInt16());
  out.day = static_cast<int16_t>(ReadInt16());
  out.hour = static_cast<int16_t>(ReadInt16());
  out.minute = static_cast<int16_t>(ReadInt16());
  out.second = static_cast<int16_t>(ReadInt16());
}
