// Host compression services: zlib one-shot inflation and compression, and
// LZMA decoding of the xz and legacy .lzma containers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Compress.h"
#include "PLOR7ZipIntf.h"
#include "PLORzlibIntf.h"

namespace {

// Repeats a phrase of 20 characters, so i % 20 stays clear of the literal's closing null. The
// repetition makes the text shrink well under compression, which the round trip below relies on.
std::vector<uint8_t> Text(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>("scene graph element "[i % 20]);
  return v;
}

TEST(ZlibService, InflatesWholeStreamAndReportsLength) {
  auto raw = Text(5000);
  auto z = testjt::ZlibCompress(raw);
  std::vector<uint8_t> out(6000);
  // The length goes both ways: the room in the buffer on entry, 6000, and the bytes produced on
  // return, 5000.
  unsigned long len = out.size();
  EXPECT_EQ(uncompressJT80(out.data(), &len, z.data(), z.size()), 0);
  ASSERT_EQ(len, raw.size());
  EXPECT_EQ(0, std::memcmp(out.data(), raw.data(), raw.size()));
}

TEST(ZlibService, ResultCodes) {
  auto raw = Text(5000);
  auto z = testjt::ZlibCompress(raw);
  auto flipped = z;
  flipped[z.size() / 2] ^= 0x55;
  auto badCheck = z;
  badCheck.back() ^= 1;  // Adler-32 trailer
  // Six bytes take away the four of the Adler-32 trailer and the last two of the deflate data.
  std::vector<uint8_t> truncated(z.begin(), z.end() - 6);
  // The codes are zlib's own: -5 is Z_BUF_ERROR and -3 is Z_DATA_ERROR. Truncated input gives -3
  // as well, so in this table -5 means only that the output had no room.
  struct Case {
    const char* name;
    std::vector<uint8_t> in;
    size_t capacity;
    int rc;
  } cases[] = {
      {"output one byte short", z, raw.size() - 1, -5},
      {"flipped byte", flipped, 6000, -3},
      {"bad check value", badCheck, 6000, -3},
      {"truncated", truncated, 6000, -3},
      {"not zlib", Text(64), 6000, -3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> out(c.capacity);
    unsigned long len = out.size();
    EXPECT_EQ(uncompressJT80(out.data(), &len, c.in.data(), c.in.size()), c.rc);
    EXPECT_LE(len, c.capacity);
    if (c.rc == -5) {
      EXPECT_EQ(len, c.capacity);  // produced up to the end of the buffer
    }
  }
}

// In pieces: any piece size gives the whole stream, the end is reported
// once the last byte is out and stays reported; a bad stream fails with the
// one-shot call's code, the truncated one too.
TEST(ZlibService, InflatesInPieces) {
  // 70000 bytes lie between the two largest pieces: 65536 needs a second call for the remaining
  // 4464, while 100000 has room for everything at once.
  auto raw = Text(70000);
  auto z = testjt::ZlibCompress(raw);
  for (unsigned long piece : {1ul, 7ul, 4096ul, 65536ul, 100000ul}) {
    SCOPED_TRACE(piece);
    PLORzlibInflater inflater(z.data(), z.size());
    std::vector<uint8_t> out;
    int rc = 0;
    // The cap on calls ends the loop if the inflater stops making progress; it must stay above the
    // 70000 calls that one-byte pieces need.
    for (int calls = 0; rc == 0 && calls < 200000; ++calls) {
      std::vector<uint8_t> buffer(piece);
      // 99 has to be overwritten by the call: left as it is, it would break the bound below for
      // pieces of 1 and 7.
      unsigned long produced = 99;
      rc = inflater.Inflate(buffer.data(), piece, &produced);
      ASSERT_LE(produced, piece);
      out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(produced));
    }
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(out, raw);
    uint8_t byte = 0;
    unsigned long produced = 99;
    EXPECT_EQ(inflater.Inflate(&byte, 1, &produced), 1);
    EXPECT_EQ(produced, 0u);
  }
  auto flipped = z;
  flipped[z.size() / 2] ^= 0x55;
  std::vector<uint8_t> truncated(z.begin(), z.end() - 6);
  for (const auto& bad : {flipped, truncated, Text(64)}) {
    PLORzlibInflater inflater(bad.data(), bad.size());
    std::vector<uint8_t> buffer(200000);
    unsigned long produced = 0;
    int rc = 0;
    // Each call writes over the same 1000 bytes because only the code matters here. A hundred
    // calls have room for 100000 bytes, more than the whole text, so a bad stream reaches its
    // error before the cap.
    for (int calls = 0; rc == 0 && calls < 100; ++calls) rc = inflater.Inflate(buffer.data(), 1000, &produced);
    EXPECT_EQ(rc, -3);
    EXPECT_EQ(inflater.Inflate(buffer.data(), 1000, &produced), -3);
  }
}

TEST(ZlibService, CompressRoundTripAndTooSmall) {
  auto raw = Text(1000);
  std::vector<uint8_t> out(1200);
  unsigned long len = out.size();
  ASSERT_EQ(CompressUsingZlib(out.data(), &len, raw.data(), raw.size()), 0);
  ASSERT_LT(len, raw.size());
  std::vector<uint8_t> back(1000);
  unsigned long backLen = back.size();
  ASSERT_EQ(uncompressJT80(back.data(), &backLen, out.data(), len), 0);
  EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + backLen), raw);

  // Four bytes cannot hold even the two-byte header and four-byte trailer of a zlib stream.
  unsigned long tiny = 4;
  EXPECT_EQ(CompressUsingZlib(out.data(), &tiny, raw.data(), raw.size()), -5);
}

int g_allocCalls = 0;
// Counts the requests made by the decoder, so each test sets g_allocCalls to 0 before it looks at
// the count. A request for 0 bytes still asks malloc for one, since malloc(0) may return null.
void* CountingAlloc(uint64_t n) {
  ++g_allocCalls;
  return std::malloc(n ? n : 1);
}

// After a successful decode, out comes from CountingAlloc and the test must release it with
// std::free.
struct LzmaOut {
  int rc;
  unsigned char* out;
  unsigned long len;
};

LzmaOut Decode(const std::vector<uint8_t>& in, uint64_t limit = PLOR7ZiplibIntf::kMaxOutput, int mode = 1) {
  // The odd pointer and the 77 are there to be overwritten: the failure cases expect null and 0,
  // which would pass unnoticed if they were the starting values.
  LzmaOut r{0, reinterpret_cast<unsigned char*>(1), 77};
  r.rc = PLOR7ZiplibIntf::UncompressUsing7ZToBuffer(in.data(), in.size(), mode, &r.out, &r.len, limit,
                                                    CountingAlloc);
  return r;
}

TEST(LzmaService, DecodesBothContainersIntoCallerAllocation) {
  auto raw = Text(70000);
  for (auto in : {testjt::XzCompress(raw), testjt::LzmaAloneCompress(raw)}) {
    g_allocCalls = 0;
    LzmaOut r = Decode(in);
    ASSERT_EQ(r.rc, 0);
    // One request for the whole output, so the buffer is not grown step by step through the
    // caller's allocator.
    EXPECT_EQ(g_allocCalls, 1);
    ASSERT_EQ(r.len, raw.size());
    EXPECT_EQ(0, std::memcmp(r.out, raw.data(), raw.size()));
    std::free(r.out);
  }
}

TEST(LzmaService, TrailingBytesAfterStreamAreIgnored) {
  auto raw = Text(300);
  auto in = testjt::XzCompress(raw);
  // The four zeros could pass as padding between xz streams, but 1 and 2 cannot begin another
  // stream, so the decoder has to stop at the end of the first.
  in.insert(in.end(), {0, 0, 0, 0, 1, 2});
  LzmaOut r = Decode(in);
  ASSERT_EQ(r.rc, 0);
  EXPECT_EQ(r.len, raw.size());
  std::free(r.out);
}

TEST(LzmaService, FailuresGiveNoOutput) {
  auto raw = Text(70000);
  auto xz = testjt::XzCompress(raw);
  auto alone = testjt::LzmaAloneCompress(raw);
  auto flipped = xz;
  flipped[xz.size() / 2] ^= 0x40;
  struct Case {
    const char* name;
    std::vector<uint8_t> in;
    uint64_t limit;
    int mode;
  } cases[] = {
      {"xz truncated", std::vector<uint8_t>(xz.begin(), xz.end() - 20), PLOR7ZiplibIntf::kMaxOutput, 1},
      {"lzma truncated", std::vector<uint8_t>(alone.begin(), alone.end() - 20), PLOR7ZiplibIntf::kMaxOutput, 1},
      {"xz flipped byte", flipped, PLOR7ZiplibIntf::kMaxOutput, 1},
      {"zlib stream", testjt::ZlibCompress(raw), PLOR7ZiplibIntf::kMaxOutput, 1},
      {"empty", {}, PLOR7ZiplibIntf::kMaxOutput, 1},
      {"one byte above limit", xz, raw.size() - 1, 1},
      {"other mode", xz, PLOR7ZiplibIntf::kMaxOutput, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_allocCalls = 0;
    LzmaOut r = Decode(c.in, c.limit, c.mode);
    EXPECT_NE(r.rc, 0);
    EXPECT_EQ(r.out, nullptr);
    EXPECT_EQ(r.len, 0u);
    // The allocator is not called until the decode has succeeded, so a failure leaves nothing to
    // free.
    EXPECT_EQ(g_allocCalls, 0);
  }
}

// The limit is inclusive: 4096 bytes pass with a limit of 4096, whereas the failure table refuses
// 70000 bytes with a limit of 69999.
TEST(LzmaService, OutputExactlyAtLimitIsAccepted) {
  auto raw = Text(4096);
  for (auto in : {testjt::XzCompress(raw), testjt::LzmaAloneCompress(raw)}) {
    LzmaOut r = Decode(in, raw.size());
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.len, raw.size());
    std::free(r.out);
  }
}

}  // namespace
