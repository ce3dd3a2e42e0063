// Library-wide constants and environment switches, set once at load time.
#pragma once
#include "ZUNODynamicArray.h"
#include "ZUNOJTExport.h"
#include "ZUNOString.h"

namespace jt {
// Property names of the scene graph.
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_MEASUREMENT_UNITS;
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_PARTITION_TYPE;  // "PartitionType"
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_LAYER;           // "LAYER::"
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_NAME;
ZUNOJT_EXPORT extern const ZUNOString JT_LLPROP_BREP;
ZUNOJT_EXPORT extern const ZUNOString JT_LLPROP_WFREP;
ZUNOJT_EXPORT extern const ZUNOString JT_LLPROP_SHAPEIMPL;
ZUNOJT_EXPORT extern const ZUNOString JT_LLPROP_XTBREP;
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_SUBNODE;         // "SUBNODE"
ZUNOJT_EXPORT extern const ZUNOString JT_LLPROP_METADATA;
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_ANGULAR;         // "Angular"
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_SEGLENGTH;       // "SegLength"
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_CHORDAL;         // "Chordal"
ZUNOJT_EXPORT extern const ZUNOString JT_PROP_LODLABEL;        // "LODLabel"
ZUNOJT_EXPORT extern const ZUNOString JT_LLPROP_MULTIXTBREP;

// Unit names by unit code 0..5.
constexpr int kUnitCount = 6;
ZUNOJT_EXPORT const ZUNOString& UnitName(int code);  // empty for a code outside 0..5

// Host representation-type names.
constexpr int kRepTypeCount = 11;
ZUNOJT_EXPORT extern const char* const kRepTypeNames[kRepTypeCount];

// Name of the LZMA library the documents load.
ZUNOJT_EXPORT extern const ZUNOString kLZMALibraryName;  // "7z"

// Angle tables of the Deering normal codec (filled by the codec).
ZUNOJT_EXPORT ZUNODynamicArray<float>& DeeringTable(int which);  // which 0..3

// Environment switches, read once when the library loads.
struct ZUNOJT_EXPORT Switches {
  int enableDump = -1;           // ZUNOJTEnableDump
  int dumpJTData = -1;           // ZUNODumpJTData
  bool enableLatestVersion = false;  // ZUNOEnableLatestVersion
  bool mergeTriStrips = true;    // ZUNOMERGETRISTRIPS
  int decodeThreads = 0;         // ZUNOJTDecodeThreads
};
ZUNOJT_EXPORT const Switches& GetSwitches();
// Threads that decode shape segments: decodeThreads when positive, else the
// machine's cores (at most 8); 1 decodes on the calling thread alone.
ZUNOJT_EXPORT int DecodeThreadCount();
// Re-reads the environment (tests only).
ZUNOJT_EXPORT void ReloadSwitchesForTest();
// Looked up on every call.
ZUNOJT_EXPORT bool GraphicalPMIDisabled();
}  // namespace jt
