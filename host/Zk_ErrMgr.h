// Host assertion service: internal consistency checks report the source file
// and line and the caller continues with an error value. Reports are recorded
// for tests ("file:line").
#pragma once
#include <string>
#include <vector>

class Zk_ErrMgr {
public:
  static void doAssert(const char* file, int line);
  // The host never asks the library to abort.
  static bool checkAbort() { return false; }

  static const std::vector<std::string>& Reports();
  static void ClearReports();
};
