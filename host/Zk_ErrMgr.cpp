#include "Zk_ErrMgr.h"

namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> reports;
  return reports;
}
}  // namespace

void Zk_ErrMgr::doAssert(const char* file, int line) {
  Store().push_back(std::string(file ? file : "") + ":" + std::to_string(line));
}

const std::vector<std::string>& Zk_ErrMgr::Reports() { return Store(); }
void Zk_ErrMgr::ClearReports() { Store().clear(); }
