/*
 * Implements options, ordered collections with a built-in enumeration cursor, and the process-wide
 * registry behind ZUNOInternalOptionManager. An option keeps its value as an int whatever its
 * type, with bools held as 0 or 1, so both GetValue forms read the same field. Collections and
 * registry use deques because the pointers they hand out must survive later appends.
 */
#include "ZUNOOption.h"

namespace {

struct Registry {
  std::deque<ZUNOOption> options;  // deque: addresses never move
  std::vector<ZUNOInternalOptionManager::Registration> log;
};
Registry& registry() {
  static Registry r;
  return r;
}

template <typename V>
ZUNOOption* addOption(const ZUNOString& name, V value, ZUNOOptionType type) {
  Registry& r = registry();
  // Logged before the lookup, so registering a name twice gives two log entries but one option.
  r.log.push_back({name.toUTF8(), type, static_cast<int>(value)});
  for (auto& o : r.options)
    if (o.GetName() == name) {
      // The existing option keeps its type: a name first added as bool and then registered with
      // int 5 holds 1, while the log shows Int and 5.
      o.SetValue(value);
      return &o;
    }
  r.options.emplace_back(name, value);
  return &r.options.back();
}
}  // namespace

ZUNOOption::ZUNOOption(const ZUNOString& name, bool value)
    : name_(name), type_(ZUNOOptionType::Bool), value_(value ? 1 : 0) {}
ZUNOOption::ZUNOOption(const ZUNOString& name, int value) : name_(name), type_(ZUNOOptionType::Int), value_(value) {}

ZUNOResult ZUNOOption::GetValue(bool& value) const {
  value = value_ != 0;
  return 0;
}
ZUNOResult ZUNOOption::GetValue(int& value) const {
  value = value_;
  return 0;
}
ZUNOResult ZUNOOption::SetValue(bool value) {
  value_ = value ? 1 : 0;
  return 0;
}
ZUNOResult ZUNOOption::SetValue(int value) {
  value_ = type_ == ZUNOOptionType::Bool ? (value != 0 ? 1 : 0) : value;
  return 0;
}

// Only the options are copied; the cursor of the copy starts at 0, wherever the enumeration of the
// other collection stands.
ZUNOOptions::ZUNOOptions(const ZUNOOptions& other) : options_(other.options_) {}
ZUNOOptions& ZUNOOptions::operator=(const ZUNOOptions& other) {
  options_ = other.options_;
  next_ = 0;
  return *this;
}
ZUNOOption* ZUNOOptions::Add(const ZUNOOption& option) {
  options_.push_back(option);
  return &options_.back();
}
ZUNOOption* ZUNOOptions::Find(const ZUNOString& name) const {
  // The elements are const here only because the method is, so the cast lets callers change the
  // option found.
  for (const auto& o : options_)
    if (o.GetName() == name) return const_cast<ZUNOOption*>(&o);
  return nullptr;
}
bool ZUNOOptions::GetNext(ZUNOOption*& option) {
  if (next_ >= options_.size()) {
    option = nullptr;
    return false;
  }
  option = &options_[next_++];
  return true;
}

int ZUNOOptionUtils::GetIntValue(const ZUNOOption* option) {
  if (!option) return -1;
  int v = 0;
  option->GetValue(v);
  return v;
}

ZUNOOption* ZUNOInternalOptionManager::AddOption(const ZUNOString& name, bool defaultValue) {
  return addOption(name, defaultValue, ZUNOOptionType::Bool);
}
ZUNOOption* ZUNOInternalOptionManager::AddOption(const ZUNOString& name, int defaultValue) {
  return addOption(name, defaultValue, ZUNOOptionType::Int);
}
ZUNOOption* ZUNOInternalOptionManager::FindOption(const ZUNOString& name) {
  for (auto& o : registry().options)
    if (o.GetName() == name) return &o;
  return nullptr;
}
const std::vector<ZUNOInternalOptionManager::Registration>& ZUNOInternalOptionManager::Registrations() {
  return registry().log;
}
void ZUNOInternalOptionManager::ClearRegistrationsForTest() { registry().log.clear(); }

bool ZUNOOptionUtils::GetBoolValue(const ZUNOOption* option) {
  if (!option) return false;
  bool v = false;
  option->GetValue(v);
  return v;
}
