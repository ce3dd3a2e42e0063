// Host zlib service: one-shot inflation into a caller buffer and compression.
#pragma once

// Inflates the zlib stream in[0..inLength) into out[0..*outLength).
// Returns zlib's code: 0 when the stream was inflated whole, -5 (Z_BUF_ERROR)
// when out was too small, -3 (Z_DATA_ERROR) for a corrupt or truncated stream.
// *outLength is set to the bytes produced, also when out was too small.
int uncompressJT80(unsigned char* out, unsigned long* outLength, const unsigned char* in,
                   unsigned long inLength);

// Compresses in[0..inLength) into out[0..*outLength); *outLength becomes the
// compressed size. Returns zlib's code (0 on success, -5 when out is too small).
int CompressUsingZlib(unsigned char* out, unsigned long* outLength, const unsigned char* in,
                      unsigned long inLength);
