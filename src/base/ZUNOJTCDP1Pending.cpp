// Placeholder until the version-1 packet decoder lands: fails cleanly.
#include "ZUNOException.h"
#include "ZUNOJTCDP.h"

void DecodeCDPVersion1(ZUNOJTReader*, CDP, PredictorType, ZUNODynamicArray<int>&, ZUNODynamicArray<double>&) {
  throw Zk_Exception(ZUNOJTReadProblemText());
}
