// Host result code: 0 is success; combining keeps the first failure.
#pragma once
#include <cstdint>

class ZUNOResult {
public:
  ZUNOResult(uint32_t code = 0) : code_(code) {}
  operator uint32_t() const { return code_; }
  uint32_t GetCode() const { return code_; }
  bool IsSuccess() const { return code_ == 0; }
  // Success with nothing to report. This host has no partial-success codes,
  // so it holds exactly when IsSuccess does.
  bool IsCompleteSuccess() const { return code_ == 0; }
  ZUNOResult& operator&=(const ZUNOResult& other) {
    if (code_ == 0) code_ = other.code_;
    return *this;
  }
private:
  uint32_t code_;
};
