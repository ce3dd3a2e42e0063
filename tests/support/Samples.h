// Locates the public sample files beside the checkout.
#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

inline std::filesystem::path SamplesDir() { return std::filesystem::path(JT_SAMPLES_DIR); }

// Skips the calling test when the samples folder or the file is absent.
#define JT_REQUIRE_SAMPLE(var, relative)                                                  \
  std::filesystem::path var = SamplesDir() / (relative);                                  \
  if (!std::filesystem::exists(var))                                                      \
    GTEST_SKIP() << "sample file " << var << " not found (../shared/samples absent)";
