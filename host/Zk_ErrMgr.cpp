/*
 * Records assertion reports as "file:line" texts, either in one process-wide store or in a list
 * the current thread has set through DeferOnThisThread. A deferred list can be merged later with
 * RecordReports. Changes to the shared store and its count are made under g_mutex.
 */
#include "Zk_ErrMgr.h"

#include <cstdlib>
#include <mutex>

namespace {
std::vector<std::string>& Store() {
  // A function-local static is built on first use, so a report made during static initialisation
  // still finds a live vector.
  static std::vector<std::string> reports;
  return reports;
}
size_t g_count = 0;
std::mutex g_mutex;
thread_local std::vector<std::string>* t_reports = nullptr;
thread_local size_t* t_count = nullptr;
}  // namespace

void Zk_ErrMgr::doAssert(const char* file, int line) {
  auto text = [&] { return std::string(file ? file : "") + ":" + std::to_string(line); };
  if (t_reports) {
    // The count rises even when the list is full and the text is dropped.
    ++*t_count;
    if (t_reports->size() < kMaxReports) t_reports->push_back(text());
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_count;
  if (Store().size() < kMaxReports) Store().push_back(text());
}

void Zk_ErrMgr::DeferOnThisThread(std::vector<std::string>* reports, size_t* count) {
  // Both pointers are set or cleared together, because doAssert tests only t_reports before it
  // uses t_count.
  t_reports = reports && count ? reports : nullptr;
  t_count = reports && count ? count : nullptr;
}

void Zk_ErrMgr::RecordReports(const std::vector<std::string>& reports, size_t count) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Takes the full count, which may exceed reports.size() when the deferring thread reached its
  // cap.
  g_count += count;
  for (const std::string& r : reports) {
    if (Store().size() >= kMaxReports) break;
    Store().push_back(r);
  }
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
  std::lock_guard<std::mutex> lock(g_mutex);
  Store().clear();
  g_count = 0;
}
