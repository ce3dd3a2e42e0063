// Placeholder until the version-2 packet decoder lands: fails cleanly.
#include "ZUNOJTCDP.h"
#include "ZUNOException.h"

ZUNODynamicArray<int> ReadInt32CDP2(ZUNOJTReader*, CDP, PredictorType, bool) {
  throw Zk_Exception(ZUNOJTReadProblemText());
}
