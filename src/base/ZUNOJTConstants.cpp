/*
 * Holds process-wide constants and settings: property keys, type and unit names, shared float
 * tables and switches taken from the environment. The switches are read once and kept, and
 * GetSwitches and DecodeThreadCount work from that kept copy. GraphicalPMIDisabled differs in
 * asking the environment on each call, so it sees later changes.
 */
#include "ZUNOJTConstants.h"

#include <algorithm>
#include <thread>

#include "ZUNOEnvironment.h"

namespace jt {
const ZUNOString JT_PROP_MEASUREMENT_UNITS("JT_PROP_MEASUREMENT_UNITS");
const ZUNOString JT_PROP_PARTITION_TYPE("PartitionType");
const ZUNOString JT_PROP_LAYER("LAYER::");
const ZUNOString JT_PROP_NAME("JT_PROP_NAME");
const ZUNOString JT_LLPROP_BREP("JT_LLPROP_BREP");
const ZUNOString JT_LLPROP_WFREP("JT_LLPROP_WFREP");
const ZUNOString JT_LLPROP_SHAPEIMPL("JT_LLPROP_SHAPEIMPL");
const ZUNOString JT_LLPROP_XTBREP("JT_LLPROP_XTBREP");
const ZUNOString JT_PROP_SUBNODE("SUBNODE");
const ZUNOString JT_LLPROP_METADATA("JT_LLPROP_METADATA");
const ZUNOString JT_PROP_ANGULAR("Angular");
const ZUNOString JT_PROP_SEGLENGTH("SegLength");
const ZUNOString JT_PROP_CHORDAL("Chordal");
const ZUNOString JT_PROP_LODLABEL("LODLabel");
const ZUNOString JT_LLPROP_MULTIXTBREP("JT_LLPROP_MULTIXTBREP");

const char* const kRepTypeNames[kRepTypeCount] = {
    "Assembly", "BRep", "DocumentFeature", "Geometry", "Header", "Lumvex",
    "Manufacturing", "Mesh", "PMI", "ProceduralBody", "Visualization"};

const ZUNOString kLZMALibraryName("7z");

const ZUNOString& UnitName(int code) {
  // The code is the index, so the order is fixed: 0 is millimeters, 3 is inches. Being static, the
  // strings outlive the returned reference.
  static const ZUNOString names[kUnitCount] = {ZUNOString("Millimeters"), ZUNOString("Centimeters"),
                                               ZUNOString("Meters"),      ZUNOString("Inches"),
                                               ZUNOString("Feet"),        ZUNOString("Yards")};
  static const ZUNOString none;
  return code >= 0 && code < kUnitCount ? names[code] : none;
}

ZUNODynamicArray<float>& DeeringTable(int which) {
  static ZUNODynamicArray<float> tables[4];
  // The mask keeps any index within the four tables: 5 selects table 1 and -1 table 3. Callers
  // share the array itself, not a copy.
  return tables[which & 3];
}

namespace {
Switches readSwitches() {
  Switches s;
  ZUNOEnvironment::GetVariable(ZUNOString("ZUNOJTEnableDump"), s.enableDump);
  ZUNOEnvironment::GetVariable(ZUNOString("ZUNODumpJTData"), s.dumpJTData);
  ZUNOEnvironment::GetVariable(ZUNOString("ZUNOEnableLatestVersion"), s.enableLatestVersion);
  int merge = -1;
  // Turns false only if the call returns 0 and merge is 0 as well; the starting -1 keeps merging
  // on when nothing is written to it.
  s.mergeTriStrips = ZUNOEnvironment::GetVariable(ZUNOString("ZUNOMERGETRISTRIPS"), merge) != 0 || merge != 0;
  ZUNOEnvironment::GetVariable(ZUNOString("ZUNOJTDecodeThreads"), s.decodeThreads);
  return s;
}
Switches& switches() {
  // A function-local static is set up on first use, so it also works when another file's
  // initializer asks for it early.
  static Switches s = readSwitches();
  return s;
}
// Read at load time, as the library does when the host loads it.
const bool g_loaded = (switches(), true);
}  // namespace

const Switches& GetSwitches() { return switches(); }
int DecodeThreadCount() {
  const int set = switches().decodeThreads;
  // An explicit setting is taken as it is, even above 8. Otherwise 16 cores give 8 threads, and an
  // unknown core count, reported as 0, gives 1.
  if (set > 0) return set;
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, 8u));
}
// Assigns in place, so references handed out by GetSwitches show the new values.
void ReloadSwitchesForTest() { switches() = readSwitches(); }

bool GraphicalPMIDisabled() {
  bool v = false;
  ZUNOEnvironment::GetVariable(ZUNOString("ZUNOJTGraphicalPMIDisable"), v);
  return v;
}
}  // namespace jt
