// Host options: named bool or int values, collections of them, and the
// option manager with which libraries register their options and defaults.
#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "ZUNOResult.h"
#include "ZUNOString.h"

enum class ZUNOOptionType { Bool, Int };

class ZUNOOption {
public:
  ZUNOOption(const ZUNOString& name, bool value);
  ZUNOOption(const ZUNOString& name, int value);

  const ZUNOString& GetName() const { return name_; }
  ZUNOOptionType GetType() const { return type_; }
  // Either form reads either type: a bool reads as 0 or 1, an int as bool is non-zero.
  ZUNOResult GetValue(bool& value) const;
  ZUNOResult GetValue(int& value) const;
  // The option keeps its type; the value is converted as for GetValue.
  ZUNOResult SetValue(bool value);
  ZUNOResult SetValue(int value);

private:
  ZUNOString name_;
  ZUNOOptionType type_;
  int value_;
};

// An ordered collection of options; names may repeat (enumeration shows all).
class ZUNOOptions {
public:
  ZUNOOptions() = default;
  ZUNOOptions(const ZUNOOptions& other);
  ZUNOOptions& operator=(const ZUNOOptions& other);

  // Appends a copy and answers it; the pointer stays valid while the collection lives.
  ZUNOOption* Add(const ZUNOOption& option);
  // The first option of that name, or null.
  ZUNOOption* Find(const ZUNOString& name) const;
  int GetCount() const { return static_cast<int>(options_.size()); }
  void InitEnumeration() { next_ = 0; }
  // Out := the next option, null at the end; false at the end.
  bool GetNext(ZUNOOption*& option);

private:
  std::deque<ZUNOOption> options_;
  size_t next_ = 0;
};

struct ZUNOOptionUtils {
  // The option's value as int; -1 for a null option.
  static int GetIntValue(const ZUNOOption* option);
  // The option's value as bool; false for a null option.
  static bool GetBoolValue(const ZUNOOption* option);
};

// Host option-name constants.
struct ZUNOOptionName {
  static constexpr const char* TranslateFreeCurves = "TranslateFreeCurves";
  static constexpr const char* ImportEdges = "ImportEdges";
  static constexpr const char* LODIdentifier = "LODIdentifier";
  static constexpr const char* TranslateUserDefinedAttributes = "TranslateUserDefinedAttributes";
  static constexpr const char* EnableMissingComponentsData = "EnableMissingComponentsData";
};

// The process-wide option registry. Registering a name again answers the same
// option object with its value reset to the new default, so every pointer it
// answers stays valid for the whole run.
class ZUNOInternalOptionManager {
public:
  ZUNOInternalOptionManager() = default;
  virtual ~ZUNOInternalOptionManager() = default;

  static ZUNOOption* AddOption(const ZUNOString& name, bool defaultValue);
  static ZUNOOption* AddOption(const ZUNOString& name, int defaultValue);
  // The registered option of that name, or null.
  static ZUNOOption* FindOption(const ZUNOString& name);

  // Every registration in call order, for tests.
  struct Registration {
    std::string name;  // UTF-8
    ZUNOOptionType type;
    int defaultValue;  // bools as 0 or 1
  };
  static const std::vector<Registration>& Registrations();
  static void ClearRegistrationsForTest();
};
