/*
 * Turns paths written with either separator and in whatever case into paths that exist on disk.
 * ToNative first makes every separator '/', then Resolve tries the text as it stands and, on a
 * miss, walks it component by component against the directory listings. Opening, canonical paths
 * and the existence check all build on that walk, and an empty string is its answer for no match.
 */
#include "ZUNOFilePath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <vector>

namespace {
bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

int lastSeparator(const ZUNOString& s) {
  for (size_t i = s.length(); i > 0; --i)
    if (isSeparator(s.charAt(i - 1))) return static_cast<int>(i - 1);
  return -1;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Entry of dir whose name equals name ignoring ASCII case; the smallest such
// name when several do, so the answer does not depend on directory order.
std::string findIgnoringCase(const std::string& dir, const std::string& name) {
  // An empty dir stands for the current directory, which is how the first component of a relative
  // path is searched.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::string();
  std::string best;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (sameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}
}  // namespace

ZUNOString ZUNOFilePath::GetDirectory() const {
  int at = lastSeparator(path_);
  return at < 0 ? ZUNOString() : path_.substring(0, at);
}

ZUNOString ZUNOFilePath::GetName() const {
  int at = lastSeparator(path_);
  return at < 0 ? path_ : path_.substring(at + 1);
}

ZUNOString ZUNOFilePath::GetNameWithoutLastExtension() const {
  ZUNOString name = GetName();
  int dot = name.lastIndexOf(ZUNOString("."));
  return dot < 0 ? name : name.substring(0, dot);
}

std::string ZUNOFilePath::ToNative(const ZUNOString& path) {
  std::string s = path.toUTF8();
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::string ZUNOFilePath::Resolve(const std::string& nativePath) {
  if (nativePath.empty()) return std::string();
  if (exists(nativePath)) return nativePath;
  std::vector<std::string> parts;
  // Empty pieces are dropped, so "a//b/" yields just "a" and "b".
  size_t start = 0;
  while (start <= nativePath.size()) {
    size_t end = nativePath.find('/', start);
    if (end == std::string::npos) end = nativePath.size();
    if (end > start) parts.push_back(nativePath.substr(start, end - start));
    start = end + 1;
  }
  // With only /parts/a.jt on disk, "/Parts/A.jt" starts at "/", misses "/Parts", finds "parts",
  // then misses "/parts/A.jt" and finds "a.jt", giving "/parts/a.jt".
  std::string current = nativePath[0] == '/' ? "/" : "";
  for (const std::string& part : parts) {
    std::string exact = join(current, part);
    // An exact match wins over other spellings at each level, and there is no backtracking: if a
    // later component is missing below the chosen directory, the whole lookup fails.
    if (part == "." || part == ".." || exists(exact)) {
      current = exact;
      continue;
    }
    std::string found = findIgnoringCase(current, part);
    if (found.empty()) return std::string();
    current = join(current, found);
  }
  return current;
}

std::string ZUNOFilePath::Resolve() const { return Resolve(ToNative(path_)); }

ZUNOString ZUNOFilePath::Join(const ZUNOString& dir, const ZUNOString& name) {
  if (dir.isEmpty()) return name;
  if (isSeparator(dir.charAt(dir.length() - 1))) return dir + name;
  return dir + ZUNOString("/") + name;
}

std::string ZUNOFilePath::Canonical() const {
  std::string resolved = Resolve();
  if (resolved.empty()) return resolved;
  // Given a null buffer, realpath allocates the result with malloc, so it is copied and then
  // released with free.
  char* real = ::realpath(resolved.c_str(), nullptr);
  if (!real) return std::string();
  std::string out(real);
  std::free(real);
  return out;
}

FILE* ZUNOFilePath::OpenFile(const char* mode) const {
  if (!mode || path_.isEmpty()) return nullptr;
  std::string native = ToNative(path_);
  std::string target = Resolve(native);
  // Only the parent folder has to exist here. Writing "Out\New.txt" where the folder is "out"
  // opens "out/New.txt"; in a read mode the missing file makes fopen return null.
  if (target.empty()) {
    // Not there yet: create it under the resolved folder, name as written.
    size_t slash = native.rfind('/');
    if (slash == std::string::npos) {
      target = native;
    } else {
      // A slash at position 0 means the parent is the root, which substr would turn into an empty
      // path.
      std::string dir = slash == 0 ? "/" : Resolve(native.substr(0, slash));
      if (dir.empty()) return nullptr;
      target = join(dir, native.substr(slash + 1));
    }
  }
  return std::fopen(target.c_str(), mode);
}

ZUNOFilePathExistenceCheckerSingleton& ZUNOFilePathExistenceCheckerSingleton::GetInstance() {
  static ZUNOFilePathExistenceCheckerSingleton instance;
  return instance;
}

void ZUNOFilePathExistenceCheckerSingleton::RecordQueriesForTest(bool on) {
  record_ = on;
  if (!on) queries_.clear();
}

bool ZUNOFilePathExistenceCheckerSingleton::DoesFileExist(const ZUNOString& path) const {
  // Recorded before the lookup, so paths that turn out to be missing are kept too.
  if (record_) queries_.push_back(path.toUTF8());
  std::string resolved = ZUNOFilePath::Resolve(ZUNOFilePath::ToNative(path));
  if (resolved.empty()) return false;
  struct stat st;
  return ::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
