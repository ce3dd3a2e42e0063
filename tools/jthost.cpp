// Host program: drives one document on a JT file the way the host would.
//
//   jthost [--option NAME=VALUE]... [--direct] [--lod N] [--tree]
//          [--visualization] [--breps] [--pmi] [--active] FILE.jt
//
// Prints one "key: value" line per fact, then the recorded events. Exit 0 on
// success, 1 when the document could not be made or the load failed (the
// error events say why), 2 on a usage error, 3 when the load succeeded but an
// error event fired during a step asked for (the "error:" lines; the --pmi
// diagnostic read has its own count, pmi_failed). --help prints the usage.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "JTHostDocuments.h"
#include "ZUNOConverter.h"
#include "ZUNODocument.h"
#include "ZUNODocumentFeatureExporter.h"
#include "ZUNOEvents.h"
#include "ZUNOFile.h"
#include "ZUNOHeaderExporter.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTGroupNodeData.h"
#include "ZUNOJTInstanceNodeData.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTAnnotationDRF.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTVisualPMI.h"
#include "ZUNOJTOccurrenceData.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTTocSegment.h"
#include "ZUNOJTTools.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNOOption.h"
#include "ZUNORepresentation.h"
#include "ZUNOTemporaryFile.h"

namespace {
// Runs one JT file through a document's whole life and prints what came of it. The arguments are
// parsed into one settings object, a document is made through one of two entry points, given its
// file, options and context, and then loaded; the print functions afterwards query it without
// keeping results for one another. Scene graph facts are printed even after a failed load, while
// components, representations, visualization, B-reps and PMI need a successful one. The event
// recorder is the state shared by all steps: its error count decides between exit codes 0 and 3,
// and its events are printed last.
struct Settings {
  // Filled by both --option and --lod in the order they are given, then handed to the document and
  // to the translation context alike, so the two see the same values.
  ZUNOOptions userOptions;
  bool direct = false;
  bool tree = false;
  bool visualization = false;
  bool breps = false;
  bool pmi = false;
  bool active = false;
  bool help = false;
  // Points into argv and is not owned; null means no file has been seen yet, which is also how a
  // second file name is detected.
  const char* file = nullptr;
};

// The stream is a parameter because --help is a normal answer and goes to stdout, while a usage
// error goes to stderr and leaves stdout free for the "key: value" lines.
void printUsage(FILE* out) {
  std::fprintf(out,
               "usage: jthost [--option NAME=VALUE]... [--direct] [--lod N] [--tree] [--visualization] [--breps] [--pmi] "
               "[--active] FILE.jt\n"
               "  --option NAME=VALUE  a user option (VALUE true, false or an integer); repeatable\n"
               "  --direct             the direct document\n"
               "  --lod N              the LODIdentifier user option\n"
               "  --tree               print the scene graph and the components\n"
               "  --visualization      load the shape LODs and count what their faces give\n"
               "  --breps              load the JT B-reps and wireframes, write the XT B-reps\n"
               "  --pmi                read the PMI and meta-data elements\n"
               "  --active             the host platform is active (progress events fire)\n"
               "  --help               this text\n"
               "exit: 0 done, 1 load failed, 2 usage error, 3 loaded but an error event fired in a step asked for\n");
}

// Hands back the exit code itself, so a caller can report a problem and leave in one statement;
// main returns any nonzero value from parse unchanged.
int usage(const char* problem) {
  std::fprintf(stderr, "jthost: %s\n", problem);
  printUsage(stderr);
  return 2;
}

// Names of the results a load gives, printed after their code.
const char* resultName(uint32_t code) {
  // Only codes listed here get a name. Any other failure still prints its hexadecimal code through
  // printResult, with "unknown result" beside it.
  switch (code) {
    case jt::kFailure: return "load failed";
    case jt::kNoObject: return "file not found";
    case jt::kBigEndian: return "big-endian file";
    case jt::kReadNotProvided: return "not provided";
    case jt::kNoReader: return "no reader";
    case jt::kUnsupportedVersion: return "unsupported version";
    case jt::kFileTooShort: return "file too short";
    default: return "unknown result";
  }
}

// "result: 0x..." and, for a failure, "result_name: NAME" after it.
void printResult(uint32_t code) {
  std::printf("result: 0x%x\n", code);
  if (code != jt::kOk) std::printf("result_name: %s\n", resultName(code));
}

// Accepts a whole decimal number that fits 32 bits and leaves out untouched on failure. "12" gives
// 12, while "12x" is refused because parsing stops at the x and *end is not the terminator.
bool parseInt(const char* text, int& out) {
  // An empty text needs its own test: strtol would return 0 with end at the terminator, and the
  // checks below would take that for a valid 0.
  if (!*text) return false;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  // The range test matters where long is 64 bits, since 3000000000 then parses without an error
  // yet does not fit an int. Where long is 32 bits, errno catches the same text.
  if (errno != 0 || *end || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// VALUE is true, false or a decimal integer.
bool addOption(ZUNOOptions& options, const std::string& name, const char* value) {
  // The value's spelling chooses the option's type: exactly "true" or "false" gives a boolean, a
  // number gives an integer. So "1" is stored as the integer 1 and not as true, and "True" is
  // refused.
  if (name.empty()) return false;
  ZUNOString key = ZUNOString::FromUTF8(name);
  int n = 0;
  if (std::strcmp(value, "true") == 0)
    options.Add(ZUNOOption(key, true));
  else if (std::strcmp(value, "false") == 0)
    options.Add(ZUNOOption(key, false));
  else if (parseInt(value, n))
    options.Add(ZUNOOption(key, n));
  else
    return false;
  return true;
}

// Returns 0 when the arguments parse, else the usage exit code.
int parse(int argc, char** argv, Settings& s) {
  // Starts at 1 to pass over the program name. An option that takes a value advances i itself, so
  // the value is not examined again as an argument of its own.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--option" || a == "--lod") {
      if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
      // The next argument is taken whatever it looks like, so "--lod -1" gives the integer -1
      // rather than an unknown option.
      const char* v = argv[++i];
      if (a == "--lod") {
        int n = 0;
        if (!parseInt(v, n)) return usage("--lod needs an integer");
        s.userOptions.Add(ZUNOOption(ZUNOString(ZUNOOptionName::LODIdentifier), n));
        continue;
      }
      // Splits at the first equals sign. "A=5" gives the name A and the value 5; "A=B=5" leaves
      // the value "B=5", which is neither a boolean nor an integer and is refused, as is "=5" for
      // its empty name.
      const char* eq = std::strchr(v, '=');
      if (!eq || !addOption(s.userOptions, std::string(v, eq), eq + 1))
        return usage("--option needs NAME=VALUE with VALUE true, false or an integer");
    } else if (a == "--direct") {
      s.direct = true;
    } else if (a == "--tree") {
      s.tree = true;
    } else if (a == "--visualization") {
      s.visualization = true;
    } else if (a == "--breps") {
      s.breps = true;
    } else if (a == "--pmi") {
      s.pmi = true;
    } else if (a == "--active") {
      s.active = true;
    } else if (a == "--help") {
      // Returns at once, so --help needs no file and later arguments are not looked at. A mistake
      // before it has already ended in a usage error.
      s.help = true;
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" has size 1, fails this branch's test and is therefore taken as a file name.
      return usage(("unknown option " + a).c_str());
    } else if (s.file) {
      return usage("more than one file given");
    } else {
      // Keeps the argv pointer and not a.c_str(), because the string a is destroyed at the end of
      // each turn of the loop.
      s.file = argv[i];
    }
  }
  return s.file ? 0 : usage("no file given");
}

const char* nodeTypeName(int type) {
  // Indexed by the node type code, so the order of the names is part of their meaning: code 1
  // gives "Partition". A new type has to be added at its own position.
  static const char* const kNames[] = {"Base",      "Partition",  "Group",        "Instance",    "Part",
                                       "MetaData",  "LOD",        "RangeLOD",     "Switch",      "BaseShape",
                                       "VertexShape", "TriStripSet", "PointSet"};
  // The bound follows the table's length. With the 13 names here, codes 0 to 12 have a name, and
  // 13 or -1 gives "Unknown".
  return type >= 0 && type < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[type] : "Unknown";
}

// The scene graph below node, external files included (their roots stand in
// for the partitions that named them). A node met again on its own path is
// printed without its children.
void printTree(const ZUNOJTLSGData* lsg, ZUNOJTBaseNodeData* node, int depth,
               std::vector<const ZUNOJTBaseNodeData*>& path) {
  if (!node) return;
  // Two spaces a level. printModel starts the root at depth 1, so the root is indented by two
  // spaces below the "tree:" line and its children by four.
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += nodeTypeName(node->GetNodeType());
  line += " #" + std::to_string(node->GetObjectId());
  if (!node->GetStoredTrimmedName().isEmpty()) line += " \"" + node->GetStoredTrimmedName().toUTF8() + "\"";
  ZUNOString units;
  node->GetUnits(units);
  if (!units.isEmpty()) line += " units=" + units.toUTF8();
  // Layer and colour are looked up along the node's own file's scene graph.
  const ZUNOJTLSGData* own = lsg;
  // A node from an external file belongs to another document than the one the walk started in. Its
  // own scene graph is preferred, and the caller's is the fallback when the node has no document
  // or that document has no scene graph.
  if (ZUNOJTDataDoc* doc = node->GetOwnJTDataDoc())
    if (doc->GetLSGData()) own = doc->GetLSGData();
  if (own) {
    int layer = own->GetLayerByNode(node);
    // -1 is the value for no layer, so layer 0 is still printed.
    if (layer != -1) line += " layer=" + std::to_string(layer);
    RGBA c{};
    if (own->GetColorByNode(node, c)) {
      char buf[96];
      std::snprintf(buf, sizeof buf, " colour=(%.3g, %.3g, %.3g, %.3g)", c.red, c.green, c.blue, c.alpha);
      line += buf;
    }
  }
  line += " assembly=" + std::to_string(node->GetAssemblyFlag());
  if (node->GetExternalRootFlag() == 1) line += " external";
  if (node->GetNodeType() == jt::kNodePartition) {
    auto* partition = static_cast<ZUNOJTPartitionNodeData*>(node);
    ZUNOString name;
    partition->GetFileName(name);
    if (!name.isEmpty()) line += " file=" + name.toUTF8();
    // Can appear together with "file=": the first shows the name the partition holds, this one the
    // expected path when the partition has recorded one.
    if (!partition->GetExpectedPath().isEmpty()) line += " missing=" + partition->GetExpectedPath().toUTF8();
  }
  std::printf("%s\n", line.c_str());
  // The test comes after the line is printed and before the node is pushed, so a cycle shows up
  // once more as a leaf and the recursion ends there.
  if (std::find(path.begin(), path.end(), node) != path.end()) return;
  path.push_back(node);
  // An instance refers to a single child through its own accessor, while the other types list
  // theirs by index. A null child is harmless because the recursive call returns at once.
  if (node->GetNodeType() == jt::kNodeInstance) {
    printTree(lsg, static_cast<ZUNOJTInstanceNodeData*>(node)->GetChild(), depth + 1, path);
  } else {
    for (int i = 0; i < node->GetChildCount(); ++i) printTree(lsg, node->GetChildAt(i), depth + 1, path);
  }
  // Popping keeps path down to the ancestors of the current node. A part used by two instances is
  // thus expanded under both, which a set of all visited nodes would prevent.
  path.pop_back();
}

// What the document read, one fact a line.
void printModel(ZUNOJTDocument& doc, bool tree) {
  // Also reached after a failed load, so the model, header record, reader, table and scene graph
  // are each tested before use. Without a model nothing is printed here.
  ZUNOJTDataDoc* model = doc.GetJTDoc();
  if (!model) return;
  const HeaderInfo& header = model->GetHeaderInfo();
  std::printf("version: %s\n", header.version.toUTF8().c_str());
  std::printf("document_type: %s\n", header.documentType.toUTF8().c_str());
  std::printf("units: %s\n", header.units.toUTF8().c_str());
  ZUNOUnit unit = ZUNOUnitUnknown;
  doc.GetUnit(unit);
  std::printf("unit_code: %d\n", static_cast<int>(unit));
  ZUNODocumentInformation* record = nullptr;
  doc.GetFileHeader(record);
  if (record) {
    std::string text;
    for (const auto& v : record->GetValues())
      text += (text.empty() ? "" : "; ") + v.first.toUTF8() + "=" + v.second.toUTF8();
    std::printf("file_header: %s\n", text.c_str());
    std::string ids;
    for (const ZUNOString& id : record->GetLODIdentifiers()) ids += (ids.empty() ? "" : " ") + id.toUTF8();
    std::printf("lod_ids: %s\n", ids.c_str());
  }

  ZUNOJTReaderFile* reader = doc.GetJTReader();
  ZUNOJTTocSegment* toc = reader ? reader->GetTocHandle().get() : nullptr;
  std::printf("toc_entries: %d\n", toc ? toc->GetEntryCount() : 0);
  // An ordered map, so the output is sorted by type and stays the same whatever the order of the
  // table.
  std::map<int, int> types;
  if (toc)
    for (const TOCEntry& e : toc->GetEntries()) {
      int type = 0;
      // A segment whose type cannot be read is left out, so the counts under "segments" can add up
      // to less than "toc_entries". Three segments of types 7, 6 and 6 print as "6:2 7:1".
      if (reader->GetSegmentType(e.segmentId, type)) ++types[type];
    }
  std::string segments;
  for (const auto& t : types) segments += (segments.empty() ? "" : " ") + std::to_string(t.first) + ":" + std::to_string(t.second);
  std::printf("segments: %s\n", segments.c_str());

  ZUNOJTLSGData* lsg = model->GetLSGData();
  int nodes = 0, partitions = 0, resolved = 0;
  if (lsg) {
    nodes = lsg->GetNodeMap().GetSize();
    lsg->GetNodeMap().ForEach([&](const int&, ZUNOJTBaseNodeData* const& n) {
      // The root may be a partition itself but stands for this file, so it is not counted as a
      // reference to another one. A root partition with three partitions below it gives 3.
      if (!n || n == lsg->GetRoot() || n->GetNodeType() != jt::kNodePartition) return;
      ++partitions;
      // A partition counts as resolved once it has an external root; the difference between the
      // two counts is the number of references without one.
      if (static_cast<ZUNOJTPartitionNodeData*>(n)->GetExternalRoot()) ++resolved;
    });
  }
  std::printf("nodes: %d\n", nodes);
  std::printf("partitions: %d\n", partitions);
  std::printf("partitions_resolved: %d\n", resolved);
  if (tree && lsg && lsg->GetRoot()) {
    std::printf("tree:\n");
    std::vector<const ZUNOJTBaseNodeData*> path;
    printTree(lsg, lsg->GetRoot(), 1, path);
  }
}

// Takes an untyped pointer because component entities hand out their nodes as void*. The cast is
// unchecked, so p must be null or point to a ZUNOJTBaseNodeData.
std::string describeNode(const void* p) {
  const auto* node = static_cast<const ZUNOJTBaseNodeData*>(p);
  if (!node) return "none";
  std::string text = std::string(nodeTypeName(node->GetNodeType())) + " #" + std::to_string(node->GetObjectId());
  if (!node->GetStoredTrimmedName().isEmpty()) text += " \"" + node->GetStoredTrimmedName().toUTF8() + "\"";
  return text;
}

// The parameter is really a pointer, so the caller must supply four floats in the order red,
// green, blue, alpha. Three significant digits a value keep the text well within the buffer.
std::string colourText(const float c[4]) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3g, %.3g, %.3g, %.3g)", c[0], c[1], c[2], c[3]);
  return buf;
}

std::string typesText(const ZUNORepTypes& types) {
  std::string text;
  for (int i = 0; i < types.GetCount(); ++i) text += (i ? " " : "") + types.GetAt(i).GetName().toUTF8();
  return text;
}

// The product structure as component entities.
void printComponents(ZUNOJTDocument& doc, bool tree) {
  ZUNOJTLSGData* lsg = doc.GetLSGData();
  ZUNOJTOccurrenceDataHandle occurrences(new ZUNOJTOccurrenceData());
  // Builds the component list from the root; the count and the components read below come from
  // this call. A document without a scene graph passes null here.
  occurrences->ProcessOccurrenceData(lsg ? lsg->GetRoot() : nullptr);
  int count = 0;
  occurrences->GetNumberOfComponents(count);
  std::printf("components: %d\n", count);
  if (!tree) return;
  for (int i = 0; i < count; ++i) {
    ZUNOComponentEntityHandle c;
    occurrences->GetComponent(i, c);
    // Zeroed first, so the line prints defined numbers even if no colour is written into it.
    float rgba[4] = {0, 0, 0, 0};
    c->GetColorRGBA(rgba);
    std::string instances;
    for (void* n : c->GetComponentInstances()) instances += (instances.empty() ? "" : ", ") + describeNode(n);
    std::printf("  component %d: colour=%s definition=%s instances=[%s]\n", i, colourText(rgba).c_str(),
                describeNode(c->GetOwnerComponentDefinition()).c_str(), instances.c_str());
  }
}

// The representation types and the (library, factory) pair each export type names.
void printRepresentations(ZUNODocument& doc) {
  ZUNORepTypes supported, preferred;
  doc.GetSupportedExportRepTypes(supported);
  std::printf("export_types: %s\n", typesText(supported).c_str());
  ZUNOResult r = doc.GetPreferredExportRepTypes(preferred);
  if (r.IsSuccess())
    std::printf("preferred_export_types: %s\n", typesText(preferred).c_str());
  else
    std::printf("preferred_export_types: none (0x%x)\n", r.GetCode());
  for (int i = 0; i < supported.GetCount(); ++i) {
    // Emptied before each type, so that the last log entry, read below, can only come from this
    // request. Otherwise a type that loads nothing would show the module of the type before it.
    ZUNORepresentation::ClearLoadLogForTest();
    ZUNOExportRepresentation* rep = nullptr;
    ZUNOResult loaded = doc.GetQuorlanExportRep(supported.GetAt(i), rep);
    // Puts the returned pointer under a handle for the rest of this turn of the loop; rep itself
    // is still used below to tell whether an object was made.
    ZUNOTypedHandle<ZUNOExportRepresentation> release(rep);
    const auto& log = ZUNORepresentation::LoadLog();
    std::string module = log.empty() ? "none" : log.back().library + " " + log.back().factory;
    std::printf("export_rep: %s %s result=0x%x%s\n", supported.GetAt(i).GetName().toUTF8().c_str(), module.c_str(),
                loaded.GetCode(), rep ? " made" : "");
  }
  ZUNORepresentation::ClearLoadLogForTest();
}

void printHeaderItems(ZUNOJTDocument& doc) {
  ZUNOHeaderExporter* exporter = nullptr;
  // A nonzero return means there is no exporter; the section is then left out and the exit code is
  // not changed by it.
  if (ZUNOCreateJTHeaderExporter(&doc, &exporter) != 0) return;
  ZUNOTypedHandle<ZUNOHeaderExporter> hold(exporter);
  int items = 0;
  exporter->GetNumberOfHeaderItems(items);
  for (int i = 0; i < items; ++i) {
    ZUNOString name, value;
    exporter->GetIthHeaderItem(0, i, name, value);
    std::printf("header_item: %s: %s\n", name.toUTF8().c_str(), value.toUTF8().c_str());
  }
}

void printUserProperties(ZUNOJTDocument& doc) {
  ZUNODocumentFeatureExporter* exporter = nullptr;
  if (ZUNOCreateJTDocFeatureExporter(&doc, &exporter) != 0) return;
  ZUNOTypedHandle<ZUNODocumentFeatureExporter> hold(exporter);
  // Done before the first container is asked for; the counts and identifiers below are read from
  // the exporter after this step.
  exporter->DoPreProcess();
  int containers = 0;
  exporter->GetNumberOfUserPropertyContainers(containers);
  std::printf("user_property_containers: %d\n", containers);
  int total = 0;
  for (int i = 0; i < containers; ++i) {
    ZUNOIdentifier container;
    // Containers and properties are addressed in two steps: an index gives an identifier, and the
    // identifier gives the name, count or value.
    exporter->GetIthUserPropertyContainer(i, container);
    ZUNOString name;
    int properties = 0;
    exporter->GetNameOfUserPropertyContainer(container, name);
    exporter->GetNumberOfPropertiesInContainer(container, properties);
    std::printf("  container %d: \"%s\" properties=%d\n", i, name.toUTF8().c_str(), properties);
    total += properties;
    for (int k = 0; k < properties; ++k) {
      ZUNOIdentifier property;
      ZUNOString key, value;
      int type = 0;
      exporter->GetIthPropertyFromContainer(container, k, property);
      exporter->GetPropertyInfo(property, key, value, type);
      std::printf("    %s = %s (type %d)\n", key.toUTF8().c_str(), value.toUTF8().c_str(), type);
    }
  }
  std::printf("user_properties: %d\n", total);
}

// Triangles of every face of every visual child, taken as the host takes
// them (scale 1.0): a triangle list counts length / 3, a strip length - 2.
long long countTriangles(ZUNODynamicArray<ZUNOJTVisualEntityHandle>& children) {
  long long triangles = 0;
  for (ZUNOJTVisualEntityHandle& child : children) {
    ZUNOJTIxoTriStripsHandle mesh;
    // A child without a mesh is passed over and not treated as an error, so the total covers the
    // children that do have one.
    if (!child->GetVisualMesh(mesh).IsSuccess()) continue;
    const int faces = mesh->GetNumberOfFaces();
    for (int f = 0; f < faces; ++f) {
      ZUNODefaultVisualizationPointsArrayHandle points;
      ZUNODefaultVisualizationNormalsArrayHandle normals;
      ZUNODefaultVisualizationTessellationArrayHandle tessellation;
      std::vector<float> texCoords;
      ZUNODynamicArray<float> colours;
      mesh->GetFaceFacets(f, points, normals, tessellation, texCoords, colours, 1.0);
      // A face may come back without tessellation; it adds no triangles, though printVisualization
      // still counts it under "faces".
      if (!tessellation.IsValid()) continue;
      for (int d = 0; d < tessellation->GetDefinitionCount(); ++d) {
        // Set by GetDefinition for the whole definition: 1 is a triangle list, 2 a strip, and
        // other values add nothing.
        int format = 0;
        const ZUNODefaultVisualizationTessellationDefinition* definition = tessellation->GetDefinition(d, format);
        for (int i = 0; i < definition->GetDataCount(); ++i) {
          const long long length = definition->GetData(i)->GetSize();
          if (format == 1) triangles += length / 3;
          // Each data item is one strip, so the subtraction is made per item: strips of 6 and 5
          // give 4 + 3 = 7. The length test keeps an item of 0 or 1 from lowering the total by 2
          // or 1.
          if (format == 2 && length > 2) triangles += length - 2;
        }
      }
    }
  }
  return triangles;
}

// Edge polylines of every visual child and their points, taken as the host
// takes them once the faces are out; a child that gives none counts 0.
void countPolylines(ZUNODynamicArray<ZUNOJTVisualEntityHandle>& children, long long& polylines, long long& points) {
  for (ZUNOJTVisualEntityHandle& child : children) {
    ZUNODynamicArray<ZUNODefaultVisualizationPointsArrayHandle> lines;
    ZUNODynamicArray<int> groupStarts;
    if (!child->GetVisualPolylines(lines, groupStarts).IsSuccess()) continue;
    // Adds to the caller's totals and does not reset them, which lets printVisualization sum
    // several documents. Lines of 3 and 5 points raise polylines by 2 and points by 8.
    polylines += lines.GetSize();
    for (ZUNODefaultVisualizationPointsArrayHandle& line : lines)
      if (line.IsValid()) points += line->GetPointCount();
  }
}

using jthost::CollectPartDocuments;
using jthost::CountShapeLODs;

// Loads the shape LODs and reads the visual-entity tree; an assembly also
// has each of its part documents visualized once, and the shape LOD,
// triangle and polyline counts are totals over them.
void printVisualization(ZUNOJTDocument& doc) {
  ZUNOJTVisualEntityHandle root;
  ZUNOResult r = doc.ProcessVisualization(root);
  std::printf("visualization_result: 0x%x\n", r.GetCode());
  // Counted after ProcessVisualization, since that call is what loads the shape LODs.
  int lods = CountShapeLODs(doc);
  int faces = 0;
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  if (root.IsValid()) root->GetChildrens(children);
  // Only this document's own children go into "faces"; the loop over the parts below adds to the
  // LOD, triangle and polyline totals but not to this one. For an assembly "faces" and "triangles"
  // therefore cover different sets.
  for (ZUNOJTVisualEntityHandle& child : children) {
    ZUNOJTIxoTriStripsHandle mesh;
    if (child->GetVisualMesh(mesh).IsSuccess()) faces += mesh->GetNumberOfFaces();
  }
  long long triangles = countTriangles(children);
  long long polylines = 0, polylinePoints = 0;
  countPolylines(children, polylines, polylinePoints);
  std::vector<ZUNOJTDocument*> parts;
  CollectPartDocuments(doc, parts);
  for (ZUNOJTDocument* part : parts) {
    ZUNOJTVisualEntityHandle partRoot;
    // The result code is not printed for a part. If no valid root comes back, the part's child
    // list stays empty and it adds nothing but its shape LODs.
    part->ProcessVisualization(partRoot);
    lods += CountShapeLODs(*part);
    ZUNODynamicArray<ZUNOJTVisualEntityHandle> partChildren;
    if (partRoot.IsValid()) partRoot->GetChildrens(partChildren);
    triangles += countTriangles(partChildren);
    countPolylines(partChildren, polylines, polylinePoints);
  }
  std::printf("shape_groups: %d\n", doc.GetJTDoc() ? doc.GetJTDoc()->GetShapeCount() : 0);
  std::printf("shape_lods: %d\n", lods);
  std::printf("visual_children: %d\n", children.GetSize());
  std::printf("faces: %d\n", faces);
  std::printf("triangles: %lld\n", triangles);
  std::printf("polylines: %lld\n", polylines);
  std::printf("polyline_points: %lld\n", polylinePoints);
  // Printed only for a document that has part documents, so the output for a single part has no
  // such line.
  if (!parts.empty()) std::printf("part_documents_visualized: %zu\n", parts.size());
}

// Loads every JT B-rep and wireframe of the table, then writes every XT
// B-rep segment to a temporary file (removed again here).
void printBreps(ZUNOJTDocument& doc) {
  ZUNOJTReaderFile* reader = doc.GetJTReader();
  ZUNOJTData* model = dynamic_cast<ZUNOJTData*>(doc.GetJTDoc());
  ZUNOJTTocSegment* toc = reader ? reader->GetTocHandle().get() : nullptr;
  // Takes the IDs of the whole table without looking at segment types; the same list goes to both
  // reader calls below.
  ZUNODynamicArray<_GUID> guids;
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) guids.Add(toc->GetEntries()[i].segmentId);
  // The cast above gives null both for a missing model and for one that is not a ZUNOJTData. In
  // either case no B-rep lines are printed at all.
  if (!reader || !model) return;
  reader->ProcessJTBrep(model, guids);
  std::printf("breps: %d\n", model->GetBrepCount());
  ZUNODynamicArray<ZUNOTemporaryFile*> files;
  reader->ProcessXTBrep(model, guids, files, ZUNODynamicArray<_GUID>());
  std::printf("xt_breps: %d\n", files.GetSize());
  for (int i = 0; i < files.GetSize(); ++i) {
    // The path is read from the object, so the file has to be removed before the object is
    // deleted. The array holds plain pointers, which makes this loop responsible for both.
    std::remove(ZUNOFilePath::ToNative(files[i]->GetPath().GetPath()).c_str());
    delete files[i];
  }
}

// A PMI text in UTF-8 with line feeds and carriage returns written as \n and \r;
// "-" when empty.
std::string pmiText(const ZUNOString& text) {
  std::string out;
  // Going byte by byte is sound for UTF-8, because the bytes of a multi-byte character are all
  // 0x80 or above and cannot equal a line feed or carriage return. The escapes keep each record on
  // one output line.
  for (char c : text.toUTF8()) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out.empty() ? std::string("-") : out;
}

// The note texts of a visual PMI.
ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> noteTextsOf(const ZUNOJTVisualPMI& v) {
  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts;
  ZUNODynamicArray<ZUNOPoint3D> points;
  float x[3], normal[3], value = 0;
  RGBA colour;
  ZUNOString font;
  // GetNoteData fills everything in one call, so the points, position, normal, value, colour and
  // font are received here merely to be dropped.
  v.GetNoteData(texts, points, x, normal, value, colour, font);
  return texts;
}

// One feature control frame: ID, type, super type, compartment count, the
// datum label of compartment 0 and the frame text of its graphical PMI.
std::string fcfLine(const ZUNOJTMetaData& meta, const ZUNOJTAnnotationGDT& gdt) {
  ZUNOString label, frame;
  ZUNOJTAnnotationToleranceCompartmentHandle first;
  // The handle stays unset when there is no compartment 0, and the datum reference may be missing
  // too; the label is then empty and prints as "-".
  gdt.GetTolCompartmentObject(0, first);
  if (first.IsValid() && first->GetDRF().IsValid()) label = first->GetDRF()->GetLabel();
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  meta.GetJTVisualPMIEntities(visual);
  for (int i = 0; i < visual.GetSize(); ++i) {
    // The graphical PMI is tied to the annotation by its mechanical ID equalling the annotation
    // ID. The search ends at the first match, even if that one has no note texts, and the frame
    // then prints as "-".
    if (!visual[i].IsValid() || visual[i]->GetMechanicalID() != gdt.GetAnnotationId()) continue;
    const ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts = noteTextsOf(*visual[i]);
    if (!texts.IsEmpty()) frame = texts[0].first;
    break;
  }
  return "id=" + std::to_string(gdt.GetAnnotationId()) + " type=" + std::to_string(gdt.GetTolType()) +
         " super=" + std::to_string(gdt.GetSuperType()) + " compartments=" + std::to_string(gdt.GetTolCompartmentSize()) +
         " label=" + pmiText(label) + " frame=" + pmiText(frame);
}

// One surface finish: ID, obtention and applicability, its eight parameter
// slots and the note texts of the visual PMI with its ID ("-" when none).
std::string surfaceFinishLine(const ZUNOJTMetaData& meta, const ZUNOJTAnnotationSurfaceFinish& finish) {
  const int id = finish.GetAnnotationId();
  std::string line = "id=" + std::to_string(id) + " obtention=" + std::to_string(finish.GetObtentionType()) +
                     " applicability=" + std::to_string(finish.GetApplicabilityType()) + " params=";
  for (int slot = 0; slot < static_cast<int>(ZUNOJTAnnotationSurfaceFinish::kFieldCount); ++slot) {
    ZUNOString parameter;
    finish.GetSurfaceFinParameter(slot, parameter);
    // Empty slots keep their separator, so a value's position tells its slot: with only slots 0
    // and 2 set to a and c, the eight slots print as "a||c|||||".
    line += (slot ? "|" : "") + parameter.toUTF8();
  }
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  meta.GetJTVisualPMIEntities(visual);
  std::string texts;
  int count = 0;
  for (const ZUNOJTVisualPMIHandle& v : visual) {
    if (!v.IsValid() || v->GetMechanicalID() != id) continue;
    // Unlike fcfLine, this gathers the texts of every matching visual PMI. The counter, not the
    // joined string, decides about "-", so one empty text is still told apart from no text.
    for (const ZUNOJTVisualPMI::NoteText& t : noteTextsOf(*v)) texts += (count++ ? " | " : "") + t.first.toUTF8();
  }
  return line + " texts=" + (count ? texts : "-");
}

// Reads the first element of every PMI (3) and meta-data (4) segment, in
// table order, into a fresh meta-data object, whatever the file's version.
void printPMI(ZUNOJTDocument& doc) {
  ZUNOJTReaderFile* reader = doc.GetJTReader();
  ZUNOJTTocSegment* toc = reader ? reader->GetTocHandle().get() : nullptr;
  int elements = 0, failed = 0, generic = 0, views = 0, entities = 0;
  int annotations = 0, owners = 0, associationTexts = 0;
  int visuals = 0, arrows = 0, noteTexts = 0;
  std::map<int, int> visualTypes;
  std::vector<std::string> dimensionLines;
  std::map<int, int> types, annotationTypes;
  std::vector<std::string> fcfLines;
  std::vector<std::string> surfaceFinishes;
  // Remembers whether the buffer was obtained, so that it is released at the end only in that
  // case.
  const bool opened = reader && reader->GetBinaryBuffer();
  for (int i = 0; toc && i < toc->GetEntryCount(); ++i) {
    int type = 0;
    if (!toc->IsEntryUsable(i) || !reader->GetSegmentType(toc->GetEntries()[i].segmentId, type)) continue;
    // Tested before seeking, so other segments are never read here.
    if (type != jt::kSegmentPMI && type != jt::kSegmentMetaData) continue;
    reader->Seek(toc->GetEntries()[i].segmentOffset);
    // The reader is shared by all turns of the loop; clearing the mark keeps an overrun in one
    // segment from affecting the next.
    reader->ClearOverrun();
    int segmentType = 0, length = 0;
    _GUID guid;
    // Called for its effect on the read position: it moves past the segment header so that
    // ReadMetaData begins at the element. The values it returns are not used.
    ZUNOJTTools::ReadSegHeader(reader, segmentType, length, guid);
    ZUNOJTMetaData meta;
    // The recorder also holds errors from earlier steps, so a failure is seen as growth against
    // this count. Going from 2 to 5 marks the element as failed once, not three times.
    const size_t errorsBefore = ZUNOEventRecorder::Count(ZUNOEventKind::Error);
    try {
      ZUNOJTTools::ReadMetaData(reader, &meta);
    } catch (const std::exception& e) {
      // Turns an exception into an error event, so it is counted like any reported error and the
      // loop goes on with the next segment.
      ZUNOErrorEvent::Fire(e.what());
    }
    // Elements of another kind are dropped before any count is raised. Errors fired while reading
    // them are not in "pmi_failed" but still appear among the events.
    if (meta.GetElementGUID() != jt::kPMIManagerMetaDataGuid) continue;
    ++elements;
    if (ZUNOEventRecorder::Count(ZUNOEventKind::Error) > errorsBefore) ++failed;
    generic += meta.GetGenericEntsCount();
    views += meta.GetModelViewCount();
    entities += meta.GetPMIEntsCount();
    for (int k = 0; k < meta.GetGenericEntsCount(); ++k) ++types[meta.GetGenericEnts(k)->GetEntityType()];
    annotations += meta.GetAnnotationViewCount();
    for (int k = 0; k < meta.GetAnnotationViewCount(); ++k) {
      ZUNOJTAnnotationView* view = nullptr;
      meta.GetAnnotationViewAt(k, view);
      ZUNOJTAnnotationHandle annotation;
      // A nonzero return means failure. Only the annotation at index 0 of a view is looked at, so
      // "pmi_annotations" counts views, while the types and owners come from those whose first
      // annotation is valid.
      if (!view || view->GetAnnotionAt(0, annotation) != 0u || !annotation.IsValid()) continue;
      ++annotationTypes[annotation->GetAnnotationType()];
      if (auto* gdt = dynamic_cast<ZUNOJTAnnotationGDT*>(annotation.get())) fcfLines.push_back(fcfLine(meta, *gdt));
      if (auto* finish = dynamic_cast<ZUNOJTAnnotationSurfaceFinish*>(annotation.get()))
        surfaceFinishes.push_back(surfaceFinishLine(meta, *finish));
      owners += annotation->GetOwnerCount();
    }
    associationTexts += static_cast<int>(meta.propertyNames.size());
    ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
    visuals += meta.GetJTVisualPMIEntities(visual);
    std::map<int, std::string> textsByID;  // note texts joined by " | ", by mechanical ID
    for (const ZUNOJTVisualPMIHandle& v : visual) {
      if (!v.IsValid()) continue;
      ++visualTypes[v->GetPMIType()];
      arrows += v->GetArrowCount();
      const ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts = noteTextsOf(*v);
      noteTexts += texts.GetSize();
      // Creates an entry even when the visual PMI has no texts, which is why the lookup further
      // down tests for an empty string as well as a missing key. Visuals with the same ID share
      // one entry: texts "a", then "b" and "c", become "a | b | c".
      std::string& joined = textsByID[v->GetMechanicalID()];
      for (const ZUNOJTVisualPMI::NoteText& t : texts) joined += (joined.empty() ? "" : " | ") + t.first.toUTF8();
    }
    // A second pass over the views is needed because a dimension's texts are known only once all
    // visual PMIs of the element have been gone through.
    for (int k = 0; k < meta.GetAnnotationViewCount(); ++k) {
      ZUNOJTAnnotationView* view = nullptr;
      meta.GetAnnotationViewAt(k, view);
      ZUNOJTAnnotationHandle annotation;
      if (!view || view->GetAnnotionAt(0, annotation) != 0u) continue;
      const auto* d = dynamic_cast<const ZUNOJTAnnotationDimension*>(annotation.get());
      if (!d) continue;
      const auto found = textsByID.find(d->GetAnnotationId());
      const std::string texts = found == textsByID.end() || found->second.empty() ? "-" : found->second;
      // Holds just the fixed words and seven numbers, which fit easily. The note texts can be of
      // any length and are therefore appended afterwards as a string.
      char line[512];
      std::snprintf(line, sizeof line,
                    "pmi_dimension: id=%d dimtype=%d subtype=%d tolerance=%d value=%.15g lower=%.15g upper=%.15g texts=",
                    d->GetAnnotationId(), static_cast<int>(d->GetDimType()), static_cast<int>(d->GetDimSubType()),
                    d->GetDimToleranceType(), d->GetDimValue(), d->GetTolLowerLimit(), d->GetTolUpperLimit());
      dimensionLines.push_back(line + texts);
    }
  }
  // Comes after the last segment, since every read in the loop goes through the buffer.
  if (opened) reader->ReleaseBinaryBuffer();
  // "type:count" pairs, sorted by type, or "none".
  auto pairs = [](const std::map<int, int>& counts) {
    std::string text;
    for (const auto& t : counts) text += (text.empty() ? "" : " ") + std::to_string(t.first) + ":" + std::to_string(t.second);
    return text.empty() ? std::string("none") : text;
  };
  std::printf("pmi_elements: %d\n", elements);
  std::printf("pmi_failed: %d\n", failed);
  std::printf("pmi_generic_entities: %d\n", generic);
  std::printf("pmi_entity_types: %s\n", pairs(types).c_str());
  std::printf("pmi_model_views: %d\n", views);
  std::printf("pmi_entities: %d\n", entities);
  std::printf("pmi_annotations: %d\n", annotations);
  std::printf("pmi_annotation_types: %s\n", pairs(annotationTypes).c_str());
  std::printf("pmi_owners: %d\n", owners);
  std::printf("pmi_association_texts: %d\n", associationTexts);
  std::printf("pmi_visual: %d\n", visuals);
  std::printf("pmi_visual_types: %s\n", pairs(visualTypes).c_str());
  std::printf("pmi_arrows: %d\n", arrows);
  std::printf("pmi_note_texts: %d\n", noteTexts);
  // The detail lines were collected during the loop so that they follow the totals, grouped by
  // kind, instead of being mixed in segment order.
  for (const std::string& line : fcfLines) std::printf("pmi_fcf: %s\n", line.c_str());
  for (const std::string& line : dimensionLines) std::printf("%s\n", line.c_str());
  for (const std::string& line : surfaceFinishes) std::printf("pmi_surface_finish: %s\n", line.c_str());
}

void printEvents() {
  for (const auto& e : ZUNOEventRecorder::Events()) {
    std::string text = e.text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Works on a copy of the event text whose trailing line feeds are already gone. Each remaining
    // one becomes the two characters \n, and p moves on by 2 to resume behind them, so an event
    // takes exactly one line.
    for (size_t p = 0; (p = text.find('\n', p)) != std::string::npos; p += 2) text.replace(p, 1, "\\n");
    std::printf("%s: %s\n", ZUNOEventRecorder::KindName(e.kind), text.c_str());
  }
}
}  // namespace

int main(int argc, char** argv) {
  Settings s;
  // The help flag is tested only after this, because parse returns 0 for --help as well as for a
  // complete command line.
  if (int rc = parse(argc, argv, s)) return rc;
  if (s.help) {
    printUsage(stdout);
    return 0;
  }
  // Set before the document is made, so the state holds for its creation and for the whole load.
  ZUNOIxoSystem::SetActivated(s.active);

  int exitCode = 0;
  std::printf("file: %s\n", s.file);
  {
    ZUNODocument* raw = nullptr;
    uint32_t made = s.direct ? ZUNOJTDirectReaderCreateDocument(&raw) : ZUNOJTReaderCreateDocument(&raw);
    if (made != 0 || !raw) {
      printResult(made);
      printEvents();
      return 1;
    }
    ZUNOReferenceHandle hold(raw);  // the host's reference; released at the end of this block

    ZUNOFileHandle file(new ZUNOFile(ZUNOFilePath(s.file)));
    // File, options and context are all in place before ProcessUserOptions and the load calls,
    // which work on what was set here.
    raw->SetFileHandle(file);
    raw->SetUserOptions(s.userOptions);
    ZUNOConverter context;
    context.SetUserOptions(s.userOptions);
    raw->SetTranslationContext(&context);

    ZUNOString type;
    raw->GetType(type);
    std::printf("type: %s\n", type.toUTF8().c_str());
    // Only a note on stderr: the load is still tried, so that the result code and the events on
    // stdout describe the failure in the usual form.
    if (!file->IsValidFile()) std::fprintf(stderr, "jthost: %s is not a readable file\n", s.file);

    raw->ProcessUserOptions();
    ZUNOResult result = raw->DoLoadHeader();
    // DoLoad runs whatever the header gave, and both outcomes are folded into one result.
    // Preprocessing, in contrast, is skipped unless both succeeded.
    result &= raw->DoLoad();
    if (result.IsSuccess()) result &= raw->DoPreProcess();
    printResult(result.GetCode());
    if (!result.IsSuccess()) exitCode = 1;
    // An unchecked cast, which relies on both entry points making a ZUNOJTDocument. An entry point
    // that makes another class must not be added above without changing it.
    auto& doc = *static_cast<ZUNOJTDocument*>(raw);
    printModel(doc, s.tree);
    if (result.IsSuccess()) {
      printComponents(doc, s.tree);
      printRepresentations(doc);
      printHeaderItems(doc);
      printUserProperties(doc);
      // The optional steps come before the error count is examined, so their errors lead to exit
      // code 3. The count covers the whole run up to there, including errors fired during a load
      // that still succeeded.
      if (s.visualization) printVisualization(doc);
      if (s.breps) printBreps(doc);
      // The --pmi diagnostic read that follows reports its failures through pmi_failed.
      if (ZUNOEventRecorder::Count(ZUNOEventKind::Error) > 0) exitCode = 3;
      // Kept behind the error count on purpose: errors from this read are listed with the events
      // but leave the exit code as it is.
      if (s.pmi) printPMI(doc);
    }
  }
  // Placed after the inner block has ended, when the handles to the document and file are gone, so
  // events fired while they are released are printed too.
  printEvents();
  return exitCode;
}
