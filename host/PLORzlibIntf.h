// Host zlib service: one-shot inflation into a caller buffer, inflation in
// pieces, and compression.
#pragma once
#include <memory>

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

// Inflates one zlib stream in pieces, each into memory the caller hands in,
// so the output can grow as it is made. The input must stay valid while the
// object lives.
class PLORzlibInflater {
public:
  PLORzlibInflater(const unsigned char* in, unsigned long inLength);
  ~PLORzlibInflater();
  PLORzlibInflater(const PLORzlibInflater&) = delete;
  PLORzlibInflater& operator=(const PLORzlibInflater&) = delete;

  // Writes up to room bytes at out; *produced is set to the bytes written.
  // Returns 1 once the stream has ended, 0 while more output is to come, and
  // zlib's negative code for a corrupt stream or an input that ends before
  // the stream does (-3, Z_DATA_ERROR); after an end or an error it writes
  // nothing and returns the same again.
  int Inflate(unsigned char* out, unsigned long room, unsigned long* produced);

private:
  struct State;
  std::unique_ptr<State> state_;
};
