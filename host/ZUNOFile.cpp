/*
 * Keeps at most one C stream per file object: GetFilePointer opens it on demand, and Close or a
 * request for the other mode ends it. Existence and size checks go through the case-insensitive
 * path lookup.
 */
#include "ZUNOFile.h"

#include <sys/stat.h>

#include <atomic>

namespace {
std::atomic<int> g_opens{0};
}  // namespace

bool ZUNOFile::IsValidFile() const {
  return ZUNOFilePathExistenceCheckerSingleton::GetInstance().DoesFileExist(path_.GetPath());
}

uint64_t ZUNOFile::GetFileSize() const {
  std::string resolved = path_.Resolve();
  struct stat st;
  if (resolved.empty() || ::stat(resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

ZUNOResult ZUNOFile::GetFilePointer(FILE*& fp, int openType) {
  const char* mode = openType == kOpenRead ? "rb" : openType == kOpenWrite ? "wb" : nullptr;
  if (!mode) return 1;
  if (fp_ && openType_ == openType) {
    fp = fp_;
    return 0;
  }
  // Changing mode closes the old stream first, so a FILE* handed out earlier becomes invalid even
  // if the new open fails.
  Close();
  if (openType == kOpenRead && !IsValidFile()) return 1;
  fp_ = path_.OpenFile(mode);
  if (!fp_) return 1;
  ++g_opens;
  openType_ = openType;
  fp = fp_;
  return 0;
}

void ZUNOFile::Close() {
  if (fp_) std::fclose(fp_);
  fp_ = nullptr;
  openType_ = 0;
}

int ZUNOFile::OpenCountForTest() { return g_opens; }
void ZUNOFile::ResetOpenCountForTest() { g_opens = 0; }
