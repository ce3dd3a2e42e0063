// Host assertion service: internal consistency checks report the source file
// and line and the caller continues with an error value. Reports are recorded
// for tests ("file:line").
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class Zk_ErrMgr {
public:
  static void doAssert(const char* file, int line);
  // The host never asks the library to abort.
  static bool checkAbort() { return false; }

  // Only the first kMaxReports are kept, so hostile input cannot grow the
  // record without bound; ReportCount() counts them all.
  static const std::vector<std::string>& Reports();
  static size_t ReportCount();
  // Lines reported for one source, named without folder or extension
  // ("ZUNOJTMeshCodec" matches ".../ZUNOJTMeshCodec.cpp:194").
  static std::vector<int> Lines(const char* source);
  static void ClearReports();

  // Reports made on this thread go to reports (at most kMaxReports kept) and
  // count instead of the process-wide record; null pointers end that.
  static void DeferOnThisThread(std::vector<std::string>* reports, size_t* count);
  // Adds reports made elsewhere, count of them in all, as if made here.
  static void RecordReports(const std::vector<std::string>& reports, size_t count);

  static constexpr size_t kMaxReports = 10000;
};
