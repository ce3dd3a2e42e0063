// Test access to the user-property container of ZUNOJTMetaData, which the
// property meta-data reader fills.
#pragma once
#include "ZUNOJTMetaData.h"

struct ZUNOJTMetaDataTestAccess {
  static void SetUserProperties(ZUNOJTMetaData& m, const ZUNOPropertyContainerHandle& properties) {
    m.userProperties_ = properties;
  }
};
