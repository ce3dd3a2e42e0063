/*
 * Lets mkstemp create the file, closes it at once and keeps only its path.
 */
#include "ZUNOTemporaryFile.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

ZUNOTemporaryFile::ZUNOTemporaryFile(const ZUNOFilePath& base, const char* sourceFile, int line)
    : sourceFile_(sourceFile ? sourceFile : ""), line_(line) {
  std::string dir;
  if (!base.IsEmpty()) {
    dir = ZUNOFilePath::ToNative(base.GetPath());
  } else {
    const char* env = std::getenv("TMPDIR");
    dir = env && *env ? env : "/tmp";
  }
  if (dir.back() != '/') dir += '/';
  std::string name = dir + "zunojt_XXXXXX";
  // mkstemp overwrites the X characters in name with the unique part, so name is the real path
  // afterwards.
  int fd = ::mkstemp(&name[0]);
  if (fd < 0) return;
  ::close(fd);
  path_ = ZUNOFilePath(ZUNOString::FromUTF8(name.c_str()));
}
