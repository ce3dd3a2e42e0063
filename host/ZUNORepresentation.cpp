/*
 * Resolves a pair of library and factory names to a registered function and lets it make the
 * representation. Factories and request log live in one process-wide state, and registration keeps
 * each pair unique, so the first match is the only one.
 */
#include "ZUNORepresentation.h"

namespace {
struct Registration {
  ZUNOString library;
  ZUNOString factory;
  ZUNORepresentation::Factory make;
};
struct LoaderState {
  std::vector<Registration> factories;
  std::vector<ZUNORepresentation::LoadRequest> log;
};
LoaderState& state() {
  static LoaderState s;
  return s;
}
}  // namespace

ZUNOResult ZUNORepresentation::LoadRepresentation(const ZUNOString& library, const ZUNOString& factory,
                                                  ZUNODocument* document, ZUNORepresentation*& representation) {
  representation = nullptr;
  uint32_t result = kNotAvailable;
  for (const Registration& r : state().factories)
    if (r.library == library && r.factory == factory) {
      ZUNORepresentation* made = nullptr;
      result = r.make(document, &made);
      // Passed on whatever the result, so a factory that fails without writing its output leaves
      // the caller with null.
      representation = made;
      break;
    }
  // Logged after the factory returns, so a load made from inside a factory appears before the
  // outer one.
  state().log.push_back({library.toUTF8(), factory.toUTF8(), result});
  return result;
}

void ZUNORepresentation::RegisterFactory(const ZUNOString& library, const ZUNOString& factory, Factory make) {
  for (Registration& r : state().factories)
    if (r.library == library && r.factory == factory) {
      r.make = make;
      return;
    }
  state().factories.push_back({library, factory, make});
}

const std::vector<ZUNORepresentation::LoadRequest>& ZUNORepresentation::LoadLog() { return state().log; }
void ZUNORepresentation::ClearLoadLogForTest() { state().log.clear(); }
