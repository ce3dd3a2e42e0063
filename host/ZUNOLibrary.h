// Host library loader. The stand-in keeps a registry of known library names:
// "7z" is known and loads, because LZMA decoding is linked into the process.
// Loading and releasing are recorded as Library events; every call is logged
// for tests, which can also make a name fail to load.
#pragma once
#include <string>
#include <vector>

#include "ZUNOResult.h"
#include "ZUNOString.h"

class ZUNOLibrary {
public:
  ZUNOLibrary(const ZUNOString& name, const ZUNOString& path, const ZUNOString& version);
  ZUNOLibrary(const ZUNOLibrary&) = delete;
  ZUNOLibrary& operator=(const ZUNOLibrary&) = delete;
  // Releases the library when it is loaded.
  virtual ~ZUNOLibrary();

  void SetUnloadable(bool unloadable);
  bool IsUnloadable() const { return unloadable_; }
  // 0 when the name is known and loads; 1 otherwise (nothing loaded).
  ZUNOResult LoadAndInitialize(bool initialize);
  bool IsLoaded() const { return loaded_; }
  const ZUNOString& GetName() const { return name_; }

  // Test hooks. The call log holds one line per call, e.g. "7z: LoadAndInitialize(true) -> 0".
  static void SetLoadFailsForTest(const ZUNOString& name, bool fails);
  static const std::vector<std::string>& CallLog();
  static void ResetForTest();  // clears the log and the failing names
  static int LiveObjects();

private:
  void log(const std::string& call) const;

  ZUNOString name_;
  ZUNOString path_;
  ZUNOString version_;
  bool unloadable_ = true;
  bool loaded_ = false;
};
