// Limits shared by the compressed-data-packet codecs; their checks fail
// through JT_CHECK.
#pragma once
#include <cstdint>

#include "JTCheck.h"
#include "ZUNOJTReader.h"

namespace jt {

// Values per packet. A zero-width field yields any count from a few bits, so
// the count itself is the only bound on the output a packet can ask for.
constexpr int kMaxPacketValues = 1 << 27;
// Packets nested inside packets (escape lists, chopper and move-to-front
// parts, out-of-band lists). Each level costs a few bytes only, so without a
// cap a small hostile buffer recurses until the stack runs out.
constexpr int kMaxPacketNesting = 32;

// Values a packet may declare per byte left in its reader where it starts,
// and how many any packet may hold whatever its bytes (a run of equal values
// costs almost nothing to store). A zero-width field costs no bits, so
// without these a few bytes could ask for kMaxPacketValues values. The
// densest packet of the sample files holds 10.3 values per byte left (4,257
// arithmetic-coded values 413 bytes before the end of their segment); the
// bound is ten times that.
constexpr uint64_t kMaxValuesPerByte = 100;
constexpr uint64_t kValuesAnyPacketMayHold = 4096;

// Fails the packet unless n more bytes are there to read.
inline void RequireBytes(ZUNOJTReader* reader, uint64_t n) {
  JT_CHECK(reader->GetRemaining() >= n, "packet needs more bytes than remain");
}

// Fails unless count values fit the bound that the bytes left give a packet.
inline void CheckValuesFitBytes(int64_t count, uint64_t remaining) {
  JT_CHECK(count <= kMaxPacketValues, "too many values in one packet");
  JT_CHECK(static_cast<uint64_t>(count < 0 ? 0 : count) <= kMaxValuesPerByte * remaining + kValuesAnyPacketMayHold,
           "more values than the bytes left can hold");
}

// The values its owner expects of each packet read on this thread while the
// limit lives (a vertex record's vertex count, an entity array's record
// count). A packet, or a packet nested in it, that declares more is corrupt;
// within the limit the bytes left no longer bound it, as the owner checked
// its count against the bytes where its record began (CheckValuesFitBytes).
// Limits nest; the innermost one holds.
class PacketValueLimit {
public:
  explicit PacketValueLimit(int64_t maxValues) : outer_(current()) { current() = maxValues < 0 ? 0 : maxValues; }
  ~PacketValueLimit() { current() = outer_; }
  PacketValueLimit(const PacketValueLimit&) = delete;
  PacketValueLimit& operator=(const PacketValueLimit&) = delete;

  // The innermost limit of this thread; -1 when none.
  static int64_t Current() { return current(); }

private:
  static int64_t& current() {
    static thread_local int64_t limit = -1;
    return limit;
  }
  int64_t outer_;
};

// The check of a packet's declared value count, before anything is sized
// from it: at most what the owner expects, or without an owner what the
// bytes left where the packet started allow.
inline void CheckPacketValueCount(int64_t count, uint64_t remainingAtStart) {
  const int64_t owner = PacketValueLimit::Current();
  if (owner < 0) {
    CheckValuesFitBytes(count, remainingAtStart);
    return;
  }
  JT_CHECK(count <= kMaxPacketValues, "too many values in one packet");
  JT_CHECK(count <= owner, "more values than the owner expects");
}

// Counts the packets being read on this thread; the outermost one is level 1.
class PacketNestingGuard {
public:
  PacketNestingGuard() {
    JT_CHECK(depth() <= kMaxPacketNesting, "packets nested too deep");
    ++depth();
  }
  ~PacketNestingGuard() { --depth(); }
  PacketNestingGuard(const PacketNestingGuard&) = delete;
  PacketNestingGuard& operator=(const PacketNestingGuard&) = delete;

private:
  static int& depth() {
    static thread_local int d = 0;
    return d;
  }
};

}  // namespace jt
