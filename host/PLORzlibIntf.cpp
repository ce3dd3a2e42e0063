/*
 * Forwards to zlib in two ways. The one-shot functions use outLength both as the capacity going in
 * and as the byte count coming out, written back even when zlib fails. The inflater instead keeps
 * one z_stream across calls, and its stored status decides whether a call reaches zlib at all.
 */
#include "PLORzlibIntf.h"

#include <zlib.h>

int uncompressJT80(unsigned char* out, unsigned long* outLength, const unsigned char* in,
                   unsigned long inLength) {
  if (!out || !outLength || !in) return Z_STREAM_ERROR;
  uLongf produced = *outLength;
  int rc = uncompress(out, &produced, in, inLength);
  *outLength = produced;
  return rc;
}

int CompressUsingZlib(unsigned char* out, unsigned long* outLength, const unsigned char* in,
                      unsigned long inLength) {
  if (!out || !outLength || (!in && inLength > 0)) return Z_STREAM_ERROR;
  uLongf size = *outLength;
  int rc = compress(out, &size, in, inLength);
  *outLength = size;
  return rc;
}

struct PLORzlibInflater::State {
  z_stream stream{};
  int status = Z_OK;  // Z_OK while running, then 1 (ended) or a negative code
};

PLORzlibInflater::PLORzlibInflater(const unsigned char* in, unsigned long inLength) : state_(new State) {
  z_stream& z = state_->stream;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(inLength);
  // avail_in can be narrower than unsigned long, so an input too long for it is caught by
  // comparing after the cast; it ends as Z_MEM_ERROR without inflateInit having run.
  if (!in || inLength != z.avail_in || inflateInit(&z) != Z_OK) state_->status = in ? Z_MEM_ERROR : Z_STREAM_ERROR;
}

PLORzlibInflater::~PLORzlibInflater() {
  if (state_->status != Z_MEM_ERROR && state_->status != Z_STREAM_ERROR) inflateEnd(&state_->stream);
}

int PLORzlibInflater::Inflate(unsigned char* out, unsigned long room, unsigned long* produced) {
  if (produced) *produced = 0;
  State& s = *state_;
  if (s.status != Z_OK) return s.status;
  if (!out || !produced) return Z_STREAM_ERROR;
  z_stream& z = s.stream;
  z.next_out = out;
  z.avail_out = static_cast<uInt>(room);
  const int rc = inflate(&z, Z_NO_FLUSH);
  *produced = room - z.avail_out;
  if (rc == Z_STREAM_END) {
    s.status = 1;
  } else if (rc == Z_BUF_ERROR && z.avail_in == 0 && z.avail_out > 0) {
    s.status = Z_DATA_ERROR;  // the input ended inside the stream
  } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
    // Z_NEED_DICT is positive, so stored as it is it would leave through the return below as 0.
    s.status = rc == Z_NEED_DICT ? Z_DATA_ERROR : rc;
  }
  return s.status == 1 || s.status < 0 ? s.status : 0;
}
