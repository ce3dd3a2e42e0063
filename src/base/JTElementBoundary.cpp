/*
 * Keeps a process-wide count of mismatched element ends, with the latest one, under a single
 * mutex.
 */
#include "JTElementBoundary.h"

#include <mutex>

namespace {
std::mutex g_mutex;
jt::ElementBoundaryCounts g_counts;
}  // namespace

void jt::NoteElementEnd(const ElementBoundaryMismatch& element) {
  // Matching ends, whose position equals the declared end, return without taking the lock.
  if (element.position == element.declaredEnd) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  ++g_counts.mismatches;
  g_counts.last = element;
}

jt::ElementBoundaryCounts jt::GetElementBoundaryCounts() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_counts;
}

void jt::ResetElementBoundaryCounts() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_counts = ElementBoundaryCounts{};
}
