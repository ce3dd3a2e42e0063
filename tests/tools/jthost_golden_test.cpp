// The host program on an assembly written into a temporary folder, compared
// with golden output (the folder's path written as <dir>). Set
// JT_UPDATE_GOLDEN=1 to rewrite the golden files from the program's output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "ElementWriter.h"
#include "JTFormatConstants.h"
#include "PMIElementWriter.h"
#include "PMIFixtures.h"
#include "Samples.h"
#include "SceneFile.h"
#include "SceneGraphElements.h"
#include "ShapeLODWriter.h"
#include "TempDir.h"
#include "PMIReadBack.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTVisualPMI.h"

namespace {
using testjt::NodeKind;
using testjt::SceneFile;

const JTVersion kJT9{9, 5, "JT9"};

struct HostRun {
  std::string output;  // standard output and error
  int exitCode = -1;   // -1 when the program did not exit normally
};

HostRun RunHost(const std::string& arguments) {
  std::string command = std::string(JTHOST_PATH) + " " + arguments + " 2>&1";
  HostRun run;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
    const int status = ::pclose(p);
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  }
  return run;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

void ExpectGolden(const std::string& name, const std::string& output) {
  const std::string path = std::string(JT_GOLDEN_DIR) + "/" + name;
  if (const char* update = std::getenv("JT_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << output;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << path;
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(output, want.str());
}

_GUID Shape(uint32_t k) { return JTFileWriter::Guid(0x5a000000 + k, 0x10, 0x20, 0x3132333435363738ull); }

// A JT 9 polygon set shape LOD: four lossless vertices, no faces.
shapew::Body PolygonSetBody() {
  shapew::Body b(9);
  b.version(1).version(1);
  b.w().i64(0x1);                                         // vertex binding
  b.version(1).w().i32(0);                                // topo mesh LOD version, reserved
  b.version(1);                                           // rep data version
  b.w().i32(3).i32(4);                                    // face and vertex counts
  b.packet({1, 2, 3}, shapew::kNone).packet({4, 5}, shapew::kNone);
  b.w().i32(0).i64(0x1).u8(9).u8(8).u8(7).u8(6);          // binding, quantization parameters
  b.w().i32(4).i32(0);                                    // vertex count, reserved
  b.packet({9, 9}, shapew::kNone);
  b.w().i32(0);
  b.losslessCoordinates({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}, 4);
  b.w().i16(1);                                           // closing version
  return b;
}

// A part file: partition -> part "name" -> range LOD -> one shape per level,
// each with its shape-LOD segment; with `broken` the first one is cut inside
// its vertex records.
JTFileWriter PartWriter(const std::u16string& name, uint32_t firstShape, bool broken = false) {
  SceneFile f(9, 5);
  f.Partition(1, u"", {2});
  f.Add(NodeKind::Part, 2, {3}).Name(name);
  f.Add(NodeKind::RangeLOD, 3, {4, 5});
  f.Add(NodeKind::TriStrip, 4).lateLoaded = {{u"JT_LLPROP_SHAPEIMPL", Shape(firstShape), 6}};
  f.Add(NodeKind::TriStrip, 5).lateLoaded = {{u"JT_LLPROP_SHAPEIMPL", Shape(firstShape + 1), 6}};
  JTFileWriter w = f.Writer();
  for (uint32_t k = firstShape; k < firstShape + 2; ++k) {
    testjt::ElementStream s(9);
    std::vector<uint8_t> body = PolygonSetBody().bytes();
    if (broken && k == firstShape) body.resize(body.size() - 12);
    s.Element(jt::kPolygonSetLODGuid, 7, body);
    w.AddRawSegment(Shape(k), 6, s.bytes());
  }
  return w;
}

std::vector<uint8_t> PartFile(const std::u16string& name, uint32_t firstShape, bool broken = false) {
  return PartWriter(name, firstShape, broken).Build();
}

// root.jt: two coloured instances of part1.jt, an uncoloured one of
// part2.jt, and one of a missing file.
std::vector<uint8_t> RootFile() {
  SceneFile f(9, 5);
  f.Partition(1, u"", {10, 11, 12, 13}).String(u"PartitionType", u"Assembly");
  struct Ref { int instance, partition; const char16_t* file; const char16_t* name; int material; } refs[] = {
      {10, 101, u"part1.jt", u"Left", 50}, {11, 102, u"part1.jt", u"Right", 51},
      {12, 103, u"part2.jt", u"Nut", 0}, {13, 104, u"missing.jt", u"Gone", 50},
  };
  for (const Ref& r : refs) {
    auto& instance = f.Add(NodeKind::Instance, r.instance, {r.partition});
    instance.Name(r.name);
    if (r.material) instance.attributes = {r.material};
    f.Partition(r.partition, r.file);
  }
  f.Element(jt::kMaterialAttributeGuid, 50, sg::Material(kJT9, 50, 1.0f, 0.0f, 0.0f));
  f.Element(jt::kMaterialAttributeGuid, 51, sg::Material(kJT9, 51, 0.0f, 0.5f, 0.0f));
  return f.Build();
}

TEST(HostProgram, AssemblyAndPartGolden) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.write("root.jt", RootFile()).string();
  const std::string part = dir.write("part1.jt", PartFile(u"Bolt", 1)).string();
  dir.write("part2.jt", PartFile(u"Nut", 3));
  const std::string folder = dir.path().string();
  const HostRun assembly = RunHost("--tree --option TranslateUserDefinedAttributes=1 " + root);
  EXPECT_EQ(assembly.exitCode, 0);
  ExpectGolden("assembly.txt", Replace(assembly.output, folder, "<dir>"));
  const HostRun visualization = RunHost("--visualization --lod 2 " + part);
  EXPECT_EQ(visualization.exitCode, 0);
  ExpectGolden("part_visualization.txt", Replace(visualization.output, folder, "<dir>"));
}

// 0 when everything asked succeeded, 2 for arguments the program cannot use
// (with the usage text), 1 for a file whose load fails (with its failure
// result and its name), 3 for a file that loads but whose shapes fail (an
// error event in a step asked for); --help prints the usage and exits 0.
TEST(HostProgram, ExitCodes) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string junk = dir.write("junk.jt", std::vector<uint8_t>{'n', 'o', 't', ' ', 'J', 'T'}).string();
  const std::string missing = (dir.path() / "missing.jt").string();
  const std::string part = dir.write("part.jt", PartFile(u"Bolt", 1)).string();
  const std::string broken = dir.write("broken.jt", PartFile(u"Bolt", 1, true)).string();
  const struct {
    const char* name;
    std::string arguments;
    int exitCode;
    const char* says;
  } kCases[] = {
      {"no file", "", 2, "usage: jthost"},
      {"unknown option", "--bogus " + junk, 2, "unknown option --bogus"},
      {"help", "--help", 0, "usage: jthost"},
      {"help lists the options", "--help", 0, "\n  --visualization "},
      {"lod not a number", "--lod two " + junk, 2, "--lod needs an integer"},
      {"option without value", "--option", 2, "missing value after --option"},
      {"option value not a number", "--option LODIdentifier=x " + junk, 2, "--option needs NAME=VALUE"},
      {"two files", junk + " " + junk, 2, "more than one file given"},
      {"file too short", junk, 1, "result: 0x1000015\nresult_name: file too short\n"},
      {"missing file", missing, 1, "result: 0x1000002\nresult_name: file not found\n"},
      {"loads", "--visualization " + part, 0, "\nresult: 0x0\nversion: 9.5\n"},
      {"shape that cannot be decoded", "--visualization " + broken, 3,
       "\nerror: Encountered problem in reading input JT file.\n"},
      {"the same file without the step that fails", broken, 0, "\nresult: 0x0\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHost(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

// A PMI Manager element body with one entity of each of the six kinds (CAD
// tags give them the IDs 201 to 206), one entity of another type and two
// associations: the note linked to the datum with a text, and the feature
// control frame owned by entity 300 without one. The note has two text
// lines laid out in the plane z = 0; the datum's one solid arrow takes the
// head triangle of the one polygon entry.
pmiw::Element PMIPartElement() {
  auto entity = [](uint16_t type, int32_t nameId, std::vector<pmiw::Property> properties) {
    pmiw::Entity e;
    e.type = type;
    e.nameId = nameId;
    e.properties = std::move(properties);
    return e;
  };
  pmiw::Entity note = entity(256, 0,
                             {{u"Text[0].Item[0].string", u"FIRST"}, {u"Text[0].Item[2].string", u"SECOND"},
                              {u".origin", u"0 0 0"}, {u".xaxis", u"1 0 0"}, {u".zaxis", u"0 0 1"},
                              {u"textOrigin", u"10 20 0"}, {u"textDirection", u"1 0 0"}});
  note.texts = {{1.0f, 2.0f}};  // text start point (1, 2)
  note.textHeight = 13.6f;      // 10 once divided by 1.36
  pmiw::Entity datum = entity(132, 1, {{u"label", u"A"}, {u"Leader[0].arrowType", u"2"}});
  datum.texts = {{0.0f, 0.0f}};
  pmiw::Polygon heads;
  heads.ints1 = {1};
  heads.positions = {0};
  heads.ints3 = {2};
  heads.points = {1, 2, 3, 3, 3, 3, 3, 1, 3};  // T0, T1, T2
  pmiw::Element pmi(8);
  pmi.designGroups({})
      .associations({{201, 0, 3, 0x12000000 | 204, 1}, {205, 0, 4, 0x05000000 | 300, -1}})
      .userAttributes(0)
      .strings({u"Note 1", u"Datum A"})
      .modelViews({{}})
      .entities({note, entity(130, -1, {{u"Description", u"Hole \"A\""}}), entity(129, -1, {}), entity(65, -1, {}),
                 datum, entity(136, -1, {}), entity(784, -1, {})})
      .polygons(1, {1}, {0, 0, 0}, {0}, {heads})
      .cadTags({{0, 1, 2, 3, 4, 5, 6, 7}, 1, {0, 1, 1, 1, 1, 1, 1, 1}, {0, 201, 202, 205, 203, 204, 206, 207}, {}});
  return pmi;
}

// A JT 10.3 file of one part named part whose PMI segment holds the PMI
// Manager element body.
std::vector<uint8_t> PMIPart(const char16_t* part, const ByteWriter& body) {
  SceneFile f(10, 3);
  f.Partition(1, u"", {2});
  f.Add(NodeKind::Part, 2).Name(part);
  // The element: its length from the object type on, the type, the body.
  ByteWriter element;
  element.i32(16 + static_cast<int32_t>(body.size()));  // element length
  const _GUID& type = jt::kPMIManagerMetaDataGuid;
  element.u32(type.Data1).u16(type.Data2).u16(type.Data3);  // object type
  for (uint8_t b : type.Data4) element.u8(b);
  element.raw(body.bytes());
  JTFileWriter w = f.Writer();
  w.AddRawSegment(JTFileWriter::Guid(0x5b000001, 0x10, 0x20, 0x3132333435363738ull), 3,
                  testjt::CompressedData(element.bytes(), testjt::Codec::Zlib));
  return w.Build();
}

// A JT 10.3 part file whose PMI segment holds that element.
std::vector<uint8_t> PMIPartFile() {
  return PMIPart(u"Bracket", PMIPartElement().bytes());
}

// Writes the part file into dir, checks that `jthost --pmi` exits 0 with the
// golden output, and gives the file's path.
std::string ExpectPMIGolden(TempDir& dir, const char* name, const std::vector<uint8_t>& bytes, const char* golden) {
  const std::string part = dir.write(name, bytes).string();
  const HostRun run = RunHost("--pmi " + part);
  EXPECT_EQ(run.exitCode, 0);
  ExpectGolden(golden, Replace(run.output, dir.path().string(), "<dir>"));
  return part;
}

TEST(HostProgram, PMIPartGolden) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string part = ExpectPMIGolden(dir, "bracket.jt", PMIPartFile(), "part_pmi.txt");
  // Switched off, no graphical PMI at all.
  ::setenv("ZUNOJTGraphicalPMIDisable", "1", 1);
  const HostRun off = RunHost("--pmi " + part);
  ::unsetenv("ZUNOJTGraphicalPMIDisable");
  EXPECT_NE(off.output.find("\npmi_visual: 0\npmi_visual_types: none\npmi_arrows: 0\npmi_note_texts: 0\n"),
            std::string::npos);
}

// The golden file's note and datum as laid out, from the element read in
// process. The entity's height 13.6 gives h = 10; the note lines start at the
// text origin plus the plane's point at the text start, (10,20,0) + (1,2,0),
// and one line (1.5 h) further along y = x x N = (1,0,0) x (0,0,1) = (0,-1,0).
// The datum's type-2 arrow has its head at T0 = (1,2,3) and points from the
// midpoint of T1 and T2, (3,2,3), to T0.
TEST(HostProgram, PMIPartLayout) {
  ZUNOJTMetaData m;
  pmiw::ReadInto(m, PMIPartElement().bytes());
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  ASSERT_EQ(m.GetJTVisualPMIEntities(visual), 6);
  ASSERT_EQ(visual[0]->GetMechanicalID(), 201);
  const VisualNoteData note = NoteDataOf(visual[0]);
  const ZUNODynamicArray<ZUNOPoint3D>& points = note.points;
  ASSERT_EQ(points.GetSize(), 2);
  EXPECT_EQ(note.texts[0].first.toUTF8(), "FIRST");
  EXPECT_EQ(note.texts[1].first.toUTF8(), "SECOND");
  EXPECT_EQ(note.texts[1].second, 10.0f);
  const double want[2][3] = {{11, 22, 0}, {11, 7, 0}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(points[i].GetX(), want[i][0], 1e-9) << i;
    EXPECT_NEAR(points[i].GetY(), want[i][1], 1e-9) << i;
    EXPECT_NEAR(points[i].GetZ(), want[i][2], 1e-9) << i;
  }
  const ZUNOJTVisualPMI& datum = *visual[4];
  ASSERT_EQ(datum.GetPMIType(), 2);
  ASSERT_EQ(datum.GetArrowCount(), 1);
  float point[3], direction[3], y[3], length, half;
  int type = 0;
  datum.GetArrowHeadInfo(0, point, direction, y, length, &half, type);
  EXPECT_EQ(type, 2);
  const float head[3] = {1, 2, 3}, towards[3] = {-1, 0, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(point[i], head[i], 1e-9) << i;
    EXPECT_NEAR(direction[i], towards[i], 1e-7) << i;
  }
}

// A JT 10.3 part file whose PMI segment holds four feature control frames
// (CAD tags give them the IDs 401 to 404): a position frame of one
// compartment with a primary datum A, the same with commas as decimals, a
// composite frame of two rows, and an entity without properties or 2D text.
std::vector<uint8_t> FCFPartFile() {
  const std::vector<pmiw::Property> single = {
      {u"characteristic", u"3"},
      {u"ToleranceCompartment[0].zoneShape", u"0"},
      {u"ToleranceCompartment[0].value", u"0.1"},
      {u"ToleranceCompartment[0].modifier", u"1"},
      {u"ToleranceCompartment[0].PrimaryDatum.Reference[0].label", u"A"},
      {u".origin", u"0 0 0"},
      {u".xaxis", u"1 0 0"},
      {u".zaxis", u"0 0 1"},
      {u"textOrigin", u"10 20 0"},
      {u"textDirection", u"1 0 0"},
  };
  std::vector<pmiw::Property> comma = single, composite = single;
  comma.push_back({u"commaAsDecimal", u"1"});
  composite.push_back({u"ToleranceCompartment[1].value", u"0.05"});
  composite.push_back({u"ToleranceCompartment[1].PrimaryDatum.Reference[0].label", u"A"});
  auto frame = [](std::vector<pmiw::Property> properties, bool text) {
    pmiw::Entity e;
    e.type = 129;
    if (text) e.texts = {{0, 0}};
    e.properties = std::move(properties);
    return e;
  };
  pmiw::Element pmi(8);
  pmi.designGroups({}).associations({}).userAttributes(0).strings({}).modelViews({})
      .entities({frame(single, true), frame(comma, true), frame(composite, true), frame({}, false)})
      .noPolygons()
      .cadTags({{0, 1, 2, 3}, 1, {1, 1, 1, 1}, {401, 402, 403, 404}, {}});
  return PMIPart(u"Plate", pmi.bytes());
}

TEST(HostProgram, FCFPartGolden) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  ExpectPMIGolden(dir, "plate.jt", FCFPartFile(), "part_fcf.txt");
}

// Five dimension entities (IDs 10 to 50), each but the last with one 2D text:
// the lines name each dimension's value, limits and the texts laid out for it.
TEST(HostProgram, PMIDimensionsGolden) {
  pmiw::Fixture f;
  f.entities = {
      pmiw::Kind(130, {{u"value", u"10"}, {u"units", u"1"}, {u"toleranceDisplay", u"0"}, {u"lowerDelta", u"-0.1"},
                       {u"upperDelta", u"0.2"}, {u"precision", u"0"}, {u"tolerancePrecision", u"1"}}),
      pmiw::Kind(130, {{u"value", u"12"}, {u"precision", u"1"}, {u"style", u"0"}}),
      pmiw::Kind(781, {{u"type", u"2"}, {u"value", u"0.5"}, {u"precision", u"2"}}),
      pmiw::Kind(783, {{u"value", u"25.4"}, {u"precision", u"1"}, {u"units", u"1"}, {u"dualPlacement", u"0"},
                       {u"dualUnits", u"inches"}, {u"dualPrecision", u"2"}}),
      pmiw::Kind(130, {}, false),
  };
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  ExpectPMIGolden(dir, "dimensions.jt", PMIPart(u"Bracket", pmiw::ElementOf(f)), "part_pmi_dimensions.txt");
}

// Four surface finishes (IDs 10 to 40), the first three with one 2D text:
// standard 0 with lay 1 ("M"); standard 3 with a type 0 tolerance on 1.5
// (1.5 - 0.1 and 1.5 + 0.2 in metres, decimal commas); standard 7 with
// modifier 1 (the lay in slot 4, drawn as U+27C2) and obtention 2; and one
// without properties or 2D text.
TEST(HostProgram, SurfaceFinishPartGolden) {
  pmiw::Fixture f;
  f.entities = {
      pmiw::Kind(65, {{u"standard", u"0"}, {u"maxRoughness", u"a"}, {u"minRoughness", u"bb"},
                      {u"machiningAllowance", u"0.5"}, {u"roughnessSpacing", u"d"}, {u"roughnessCutoff", u"c"},
                      {u"lay", u"1"}}),
      pmiw::Kind(65, {{u"standard", u"3"}, {u"machiningAllowance", u"1.5"}, {u"toleranceDisplay", u"0"},
                      {u"lowerDelta", u"-0.1"}, {u"upperDelta", u"0.2"}, {u"units", u"0"}}),
      pmiw::Kind(65, {{u"type", u"1"}, {u"modifier", u"1"}, {u"standard", u"7"}, {u"maxRoughness", u"a"},
                      {u"roughnessCutoff", u"c"}, {u"lay", u"2"}}),
      pmiw::Kind(65, {}, false),
  };
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  ExpectPMIGolden(dir, "shaft.jt", PMIPart(u"Shaft", pmiw::ElementOf(f)), "part_surface_finish.txt");
}

// A part file that is missing, or whose header does not load, is named in a
// warning as its partition stores it; the load goes on. A table of contents
// whose entries run past the end of a cut file says how many it dropped.
TEST(HostProgram, MissingPartsAndCutFilesWarn) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.write("root.jt", RootFile()).string();
  dir.write("part1.jt", PartFile(u"Bolt", 1));
  dir.write("part2.jt", std::vector<uint8_t>{'n', 'o', 't', ' ', 'J', 'T'});
  const HostRun assembly = RunHost(root);
  EXPECT_EQ(assembly.exitCode, 0) << assembly.output;
  EXPECT_NE(assembly.output.find("\nwarning: Part file not found: missing.jt\n"), std::string::npos) << assembly.output;
  EXPECT_NE(assembly.output.find("\nwarning: Part file could not be opened: part2.jt\n"), std::string::npos)
      << assembly.output;
  EXPECT_NE(assembly.output.find("\npartitions_resolved: 2\n"), std::string::npos);

  JTFileWriter cut = PartWriter(u"Bolt", 1);
  cut.TruncateTo(cut.SegmentOffset(1) + 10);  // into the first shape segment's header
  const HostRun part = RunHost(dir.write("cut.jt", cut.Build()).string());
  EXPECT_NE(part.output.find("\nwarning: Table of contents entries past the end of the file, dropped: 2\n"),
            std::string::npos)
      << part.output;
  size_t warnings = 0;
  for (size_t at = 0; (at = part.output.find("warning: Table of contents", at)) != std::string::npos; ++at) ++warnings;
  EXPECT_EQ(warnings, 1u);
  const HostRun whole = RunHost(dir.write("whole.jt", PartFile(u"Bolt", 1)).string());
  EXPECT_EQ(whole.output.find("warning: Table of contents"), std::string::npos);
}

// A copy of a sample assembly with one part file removed: its warning names
// the file as the assembly stores it, the other parts load.
TEST(HostProgram, MissingPartOfASampleAssembly) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::filesystem::path from = SamplesDir() / "pyopenjt";
  std::filesystem::copy_file(from / "fishing_reel.jt", dir.path() / "fishing_reel.jt");
  std::filesystem::copy(from / "fishing_reel", dir.path() / "fishing_reel");
  std::filesystem::remove(dir.path() / "fishing_reel" / "button.jt");
  const HostRun run = RunHost("'" + (dir.path() / "fishing_reel.jt").string() + "'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("\nwarning: Part file not found: ./fishing_reel/button.jt\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("\npartitions_resolved: 11\n"), std::string::npos) << run.output;
}

// The user-property and PMI lines on sample files: each expected line is in
// the output, and the program exits 0.
TEST(HostProgram, UserPropertiesAndPMIOnSamples) {
  if (!std::filesystem::exists(SamplesDir())) GTEST_SKIP() << "samples folder " << SamplesDir() << " not found";
  const std::string uda = "--option TranslateUserDefinedAttributes=1 ";
  struct Case {
    std::string arguments;
    const char* file;
    std::vector<std::string> lines;
  } cases[] = {
      {uda, "pyopenjt/example_block_jt9.5.jt",
       {"user_property_containers: 4", "user_properties: 16", "  container 2: \"example_block_nx8.5\" properties=5",
        "  container 3: \"example_block_750\" properties=11", "    Translation Date:: = 2021/02/26-11:33:14 (type 5)",
        "    Name:: = example_block_750 (type 1)"}},
      {uda, "pyopenjt/example_block_jt10.3.jt", {"user_property_containers: 4", "user_properties: 14"}},
      {uda, "pyopenjt/fishing_reel/part1.jt", {"user_property_containers: 2", "user_properties: 4"}},
      {"", "pyopenjt/example_block_jt9.5.jt", {"user_property_containers: 2", "user_properties: 0"}},
      {"--pmi ", "pyopenjt/example_block_jt10.3.jt",
       {"pmi_elements: 1", "pmi_failed: 0", "pmi_generic_entities: 1", "pmi_entity_types: 784:1",
        "pmi_model_views: 8", "pmi_entities: 0", "pmi_annotations: 0", "pmi_annotation_types: none",
        "pmi_owners: 0", "pmi_association_texts: 0", "pmi_visual: 0", "pmi_visual_types: none",
        "pmi_arrows: 0", "pmi_note_texts: 0"}},
      {"--pmi ", "delphi-jt-loader/butterflyvalve_v8.0.jt",
       {"pmi_elements: 9", "pmi_failed: 0", "pmi_entities: 0"}},
      {"--pmi ", "pyopenjt/san2.jt", {"pmi_elements: 55", "pmi_failed: 0"}},
      {"--pmi ", "delphi-jt-loader/Pump v9.5.jt",
       {"pmi_elements: 5", "pmi_failed: 5", "pmi_generic_entities: 0", "pmi_entity_types: none", "pmi_entities: 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments + c.file);
    const HostRun run = RunHost(c.arguments + "'" + (SamplesDir() / c.file).string() + "'");
    const std::string& out = run.output;
    for (const std::string& line : c.lines) EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << line;
    EXPECT_NE(out.find("\nresult: 0x0\n"), std::string::npos);
    EXPECT_EQ(run.exitCode, 0);
  }
  // One error event per failed element.
  const std::string pump = RunHost("--pmi '" + (SamplesDir() / "delphi-jt-loader/Pump v9.5.jt").string() + "'").output;
  size_t errors = 0;
  for (size_t at = 0; (at = pump.find("\nerror: Encountered problem in reading input JT file.", at)) != std::string::npos; ++at)
    ++errors;
  EXPECT_EQ(errors, 5u);
}

}  // namespace
