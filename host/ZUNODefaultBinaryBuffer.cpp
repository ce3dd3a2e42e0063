/*
 * Serves reads through one window over a file opened read-only. The position lives in pos_ and not
 * in the descriptor, since pread takes its offset explicitly, so moving it costs nothing until the
 * next read. ReadBytes checks a request against the size recorded at opening, then copies from the
 * window and calls Fill when pos_ lies outside it.
 */
#include "ZUNODefaultBinaryBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// pread until n bytes or end of file; bytes read.
uint64_t readAt(int fd, unsigned char* dest, uint64_t n, uint64_t at) {
  uint64_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, dest + done, static_cast<size_t>(n - done), static_cast<off_t>(at + done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<uint64_t>(r);
  }
  return done;
}
}  // namespace

ZUNODefaultBinaryBuffer::ZUNODefaultBinaryBuffer(const ZUNOFileHandle& file, bool writeMode) {
  (void)writeMode;
  if (!file.get()) return;
  std::string path = file->GetFilePath().Resolve();
  if (path.empty()) return;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  window_ = new unsigned char[kWindowSize];
}

ZUNODefaultBinaryBuffer::~ZUNODefaultBinaryBuffer() {
  if (fd_ >= 0) ::close(fd_);
  delete[] window_;
}

bool ZUNODefaultBinaryBuffer::Fill(uint64_t at) {
  winStart_ = at;
  // Cleared before anything can fail, so a failed refill leaves an empty window that matches no
  // offset.
  winLen_ = 0;
  if (fd_ < 0 || at >= size_) return false;
  uint64_t want = size_ - at < kWindowSize ? size_ - at : kWindowSize;
  winLen_ = readAt(fd_, window_, want, at);
  return winLen_ > 0;
}

ZUNOResult ZUNODefaultBinaryBuffer::ReadBytes(void* dest, uint64_t n) {
  if (n == 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(dest);
  // Subtracting, not adding pos_ and n, keeps a huge n from wrapping past the check.
  if (fd_ < 0 || pos_ > size_ || n > size_ - pos_) {
    if (pos_ < size_) pos_ = size_;
    return kShortRead;
  }
  uint64_t done = 0;
  while (done < n) {
    if (!(pos_ >= winStart_ && pos_ < winStart_ + winLen_)) {
      // Large reads go straight to the caller's memory.
      if (n - done >= kWindowSize) {
        // From offset 65000 with bytes 0 to 65535 in the window, a read of 200000 copies 536 bytes
        // first and fetches the other 199464 here.
        uint64_t got = readAt(fd_, out + done, n - done, pos_);
        pos_ += got;
        done += got;
        break;
      }
      if (!Fill(pos_)) break;
    }
    uint64_t avail = winStart_ + winLen_ - pos_;
    uint64_t take = n - done < avail ? n - done : avail;
    std::memcpy(out + done, window_ + (pos_ - winStart_), static_cast<size_t>(take));
    pos_ += take;
    done += take;
  }
  if (done < n) {
    // The file shrank under us.
    pos_ = size_;
    return kShortRead;
  }
  return 0;
}
