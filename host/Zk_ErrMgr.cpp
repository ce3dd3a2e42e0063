#include "Zk_ErrMgr.h"

#include <cstdlib>

namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> reports;
  return reports;
}
size_t g_count = 0;
}  // namespace

void Zk_ErrMgr::doAssert(const char* file, int line) {
  ++g_count;
  if (Store().size() < kMaxReports) Store().push_back(std::string(file ? file : "") + ":" + std::to_string(line));
}

const std::vector<std::string>& Zk_ErrMgr::Reports() { return Store(); }
size_t Zk_ErrMgr::ReportCount() { return g_count; }

std::vector<int> Zk_ErrMgr::Lines(const char* source) {
  std::vector<int> out;
  const std::string wanted = source ? source : "";
  for (const std::string& r : Store()) {
    size_t colon = r.rfind(':');
    if (colon == std::string::npos) continue;
    std::string path = r.substr(0, colon);
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    if (name == wanted) out.push_back(std::atoi(r.c_str() + colon + 1));
  }
  return out;
}

void Zk_ErrMgr::ClearReports() {
  Store().clear();
  g_count = 0;
}
