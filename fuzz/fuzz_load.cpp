// Whole files from arbitrary bytes, loaded through the document as the host
// loads them: header load, load and pre-processing. Nothing may escape.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZUNODocument.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOLibrary.h"
#include "ZUNOOption.h"
#include "ZUNOReferenceCount.h"
#include "Zk_ErrMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  // The host stand-in's records of each input (events, assertions, option
  // registrations, library calls) go with it: kept, libFuzzer would take them
  // for a leak and look for one after every input.
  struct DropRecords {
    ~DropRecords() {
      ZUNOEventRecorder::Clear();
      Zk_ErrMgr::ClearReports();
      ZUNOInternalOptionManager::ClearRegistrationsForTest();
      ZUNOLibrary::ResetForTest();
    }
  } drop;
  const char* base = std::getenv("TMPDIR");
  std::string path = std::string(base && *base ? base : "/tmp") + "/jt_fuzz_load_XXXXXX";
  int fd = ::mkstemp(&path[0]);
  if (fd < 0) return 0;
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  {
    ZUNODocument* doc = nullptr;
    if (ZUNOJTReaderCreateDocument(&doc) == 0 && doc) {
      ZUNOReferenceHandle hold(doc);
      doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(path.c_str()))));
      doc->DoLoadHeader();
      doc->DoLoad();
      doc->DoPreProcess();
    }
  }
  std::remove(path.c_str());
  return 0;
}
