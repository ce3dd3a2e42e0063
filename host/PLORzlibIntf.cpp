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
