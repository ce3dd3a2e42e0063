// Representation types, the sibling modules the documents name, persistent
// identifiers and the user-property containers of a document.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MetaDataAccess.h"
#include "SceneGraphBuilder.h"
#include "ZUNOIdentifier.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDirectDocument.h"
#include "ZUNOJTDocFeatureExporter.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"

namespace {

// AssemblyFlagZero is the contradictory case: its header says "Assembly" while its root node
// carries flag 0.
enum class Kind { PartWithBrep, PartWithoutBrep, Assembly, AssemblyFlagZero, NoSceneGraph, NoModel };

// The supported names are compared in order, not as a set. A preferredResult other than 0 goes
// with an empty preferred name, since a failing call must leave the caller's set alone.
struct DocumentSetup {
  const char* name;
  Kind kind;
  std::vector<std::string> supported;
  uint32_t preferredResult;
  std::string preferred;  // empty: the set stays as it was
};

// The rows show that the two answers have different sources. Supported types follow the document
// type and the BRep segments, so they exist even without a model; the preferred type also needs
// the scene graph and fails with 0x1000001 when there is none. That is why AssemblyRootFlagZero
// supports Assembly but prefers Visualization.
const DocumentSetup kSetups[] = {
    {"PartWithBrep", Kind::PartWithBrep, {"BRep", "DocumentFeature", "Header", "Visualization", "Lumvex", "PMI"}, 0,
     "BRep"},
    {"PartWithoutBrep", Kind::PartWithoutBrep, {"Header", "Visualization", "Lumvex", "PMI"}, 0, "Visualization"},
    {"Assembly", Kind::Assembly, {"Header", "Assembly"}, 0, "Assembly"},
    {"AssemblyRootFlagZero", Kind::AssemblyFlagZero, {"Header", "Assembly"}, 0, "Visualization"},
    {"NoSceneGraph", Kind::NoSceneGraph, {"Header", "Visualization", "Lumvex", "PMI"}, 0x1000001, ""},
    {"NoModel", Kind::NoModel, {"Header", "Visualization", "Lumvex", "PMI"}, 0x1000001, ""},
};

void PrintTo(const DocumentSetup& s, std::ostream* os) { *os << s.name; }

std::unique_ptr<ZUNOJTDocument> MakeDocument(Kind kind, bool direct) {
  std::unique_ptr<ZUNOJTDocument> doc(direct ? new ZUNOJTDirectDocument(true, false) : new ZUNOJTDocument(true, false));
  // Must return before CreateJTDocIfEmpty, which would give the document the model that this kind
  // is meant to lack.
  if (kind == Kind::NoModel) return doc;
  doc->CreateJTDocIfEmpty();
  ZUNOJTDataDoc* model = doc->GetJTDoc();
  const bool assembly = kind == Kind::Assembly || kind == Kind::AssemblyFlagZero;
  model->GetHeaderInfo().documentType = ZUNOString(assembly ? "Assembly" : "Part");
  // A single segment id is enough to count as having BRep; nothing else separates this part from
  // PartWithoutBrep.
  if (kind == Kind::PartWithBrep) model->GetBrepSegmentIDs().Add(_GUID{7, 0, 0, {}});
  if (kind != Kind::NoSceneGraph) {
    SceneGraphBuilder g;
    g.Partition(1, {}).Build();
    // The root's flag is set apart from the document type above, which is what lets the two
    // disagree for AssemblyFlagZero.
    g.Node(1)->SetAssemblyFlag(kind == Kind::Assembly ? 1 : 0);
    model->SetLSGData(g.Release());
    model->SetFlagLSGFromFile(true);
  }
  return doc;
}

// Keeps the order of the set, so comparisons also catch types that are right but listed in the
// wrong order.
std::vector<std::string> Names(const ZUNORepTypes& types) {
  std::vector<std::string> out;
  for (int i = 0; i < types.GetCount(); ++i) out.push_back(types.GetAt(i).GetName().toUTF8());
  return out;
}

class RepTypes : public ::testing::TestWithParam<std::tuple<DocumentSetup, bool>> {
protected:
  // The load log is static and outlives a test, so entries from an earlier one would upset the
  // size checks below.
  void SetUp() override { ZUNORepresentation::ClearLoadLogForTest(); }
};

TEST_P(RepTypes, SupportedAndPreferred) {
  const DocumentSetup& s = std::get<0>(GetParam());
  auto doc = MakeDocument(s.kind, std::get<1>(GetParam()));
  ZUNORepTypes supported;
  EXPECT_EQ(doc->GetSupportedExportRepTypes(supported), 0u);
  EXPECT_EQ(Names(supported), s.supported);
  ZUNORepTypes preferred;
  // The marker makes both outcomes visible: success must replace it with a single type, and
  // failure must leave it in place.
  preferred = ZUNORepType("Before");
  EXPECT_EQ(doc->GetPreferredExportRepTypes(preferred), s.preferredResult);
  EXPECT_EQ(Names(preferred), std::vector<std::string>{s.preferred.empty() ? std::string("Before") : s.preferred});
}

// The (library, factory) pair each export type names, or the refusal.
TEST_P(RepTypes, ExportModules) {
  const DocumentSetup& s = std::get<0>(GetParam());
  const bool direct = std::get<1>(GetParam());
  const bool assembly = s.kind == Kind::Assembly || s.kind == Kind::AssemblyFlagZero;
  // A null library marks a type that must be refused, and its factory is then not looked at. BRep
  // changes both library and factory for a direct document, Assembly only the factory;
  // Visualization and Lumvex are refused for assemblies, whatever the root flag says.
  struct Row { const char* type; const char* library; const char* factory; } rows[] = {
      {"BRep", direct ? "ZUNOJTPSDirect" : "ZUNOJTParasolid",
       direct ? "ZUNOCreateJTPSDirectBRepExporter" : "ZUNOCreateJTPSBRepExporter"},
      {"Assembly", "ZUNOJTAssemblyExporter",
       direct ? "ZUNOCreateJTDirectAssemblyExporter" : "ZUNOCreateJTAssemblyExporter"},
      {"PMI", "ZUNOJTPMIExporter", "ZUNOCreateJTPMIExporter"},
      {"Header", "ZUNODefaultHeaderExporter", "ZUNOCreateDefaultHeaderExporter"},
      {"Visualization", assembly ? nullptr : "ZUNOJTVisualization", "ZUNOCreateJTVisualizationExporter"},
      {"Lumvex", assembly ? nullptr : "ZUNOJTLumvexExporter", "ZUNOCreateJTLumvexExporter"},
      {"Mesh", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  auto doc = MakeDocument(s.kind, direct);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    ZUNORepresentation::ClearLoadLogForTest();
    // A non-null start value that is not dereferenced: finding null afterwards proves that the
    // call wrote to the output even though it failed.
    ZUNOExportRepresentation* rep = reinterpret_cast<ZUNOExportRepresentation*>(0x1);
    const uint32_t result = doc->GetQuorlanExportRep(ZUNORepType(r.type), rep);
    EXPECT_EQ(rep, nullptr);
    const auto& log = ZUNORepresentation::LoadLog();
    if (!r.library) {
      // A refusal has its own code and happens before any load is tried, hence the empty log.
      EXPECT_EQ(result, 0x1000004u);
      EXPECT_TRUE(log.empty());
      continue;
    }
    // The type was accepted and the module asked for, but no exporter came of it; the log entry
    // shows which pair was requested.
    EXPECT_EQ(result, ZUNORepresentation::kNotAvailable);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].library, r.library);
    EXPECT_EQ(log[0].factory, r.factory);
  }
}

// The document-feature exporter is this library's own and is made in-process.
TEST_P(RepTypes, DocumentFeatureIsMadeHere) {
  // Runs for every setup, including those whose supported list lacks DocumentFeature: the request
  // itself does not depend on that list.
  auto doc = MakeDocument(std::get<0>(GetParam()).kind, std::get<1>(GetParam()));
  ZUNOExportRepresentation* rep = nullptr;
  EXPECT_EQ(doc->GetQuorlanExportRep(ZUNORepType("DocumentFeature"), rep), 0u);
  ASSERT_NE(rep, nullptr);
  // Takes hold of the raw pointer before a later assertion can return early. Being declared after
  // doc, it is let go first, while the document the exporter points to still exists.
  ZUNOTypedHandle<ZUNOExportRepresentation> hold(rep);
  auto* exporter = dynamic_cast<ZUNOJTDocFeatureExporter*>(rep);
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(exporter->GetDocument(), doc.get());
  const auto& log = ZUNORepresentation::LoadLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].library, "ZUNOJTBase");
  EXPECT_EQ(log[0].factory, "ZUNOCreateJTDocFeatureExporter");
}

// Six setups, each as a plain and as a direct document, give twelve runs per test; the boolean
// selects the direct class.
INSTANTIATE_TEST_SUITE_P(Documents, RepTypes, ::testing::Combine(::testing::ValuesIn(kSetups), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<DocumentSetup, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_JTDirect" : "_JT");
                         });

TEST(ImportRepTypes, OnlyVisualizationAndAssembly) {
  ZUNOJTDocument doc(true, false);
  ZUNORepTypes offered, accepted;
  offered.Add(ZUNORepType("PMI"));
  offered.Add(ZUNORepType("Assembly"));
  offered.Add(ZUNORepType("Visualization"));
  EXPECT_EQ(doc.GetSupportedImportRepTypes(offered, accepted), 0u);
  // The result follows a fixed order, not the order offered: Visualization comes first although it
  // was offered last, and PMI is dropped.
  EXPECT_EQ(Names(accepted), (std::vector<std::string>{"Visualization", "Assembly"}));

  // Unlike the export side, which answers 0x1000004, import refuses an unknown type with
  // 0x1000001.
  struct Row { const char* type; uint32_t result; const char* library; const char* factory; } rows[] = {
      {"Visualization", ZUNORepresentation::kNotAvailable, "ZUNOJTVisualization", "ZUNOCreateJTVisualizationImporter"},
      {"Assembly", ZUNORepresentation::kNotAvailable, "ZUNOJTAssembly", "ZUNOCreateJTAssemblyImporter"},
      {"PMI", 0x1000001, nullptr, nullptr},
      {"BRep", 0x1000001, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    ZUNORepresentation::ClearLoadLogForTest();
    ZUNOImportRepresentation* rep = reinterpret_cast<ZUNOImportRepresentation*>(0x1);
    EXPECT_EQ(doc.GetQuorlanImportRep(ZUNORepType(r.type), rep), r.result);
    EXPECT_EQ(rep, nullptr);
    const auto& log = ZUNORepresentation::LoadLog();
    if (!r.library) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].library, r.library);
    EXPECT_EQ(log[0].factory, r.factory);
  }
}

class Provider : public ZUNOPersistentIDProvider {
public:
  explicit Provider(uint32_t result) : result_(result) {}
  ZUNOResult GetPersistentIDText(const ZUNOIdentifier&, ZUNOString& text) override {
    // The text is filled in even when the result is a failure, so a caller that looked only at the
    // text would wrongly accept it.
    text = ZUNOString("from provider");
    return result_;
  }

private:
  uint32_t result_;
};

// Borrows its provider and may hold null, which stands for an exporter that cannot supply
// identifiers. The providers must outlive it.
class Exporter : public ZUNOExportRepresentation {
public:
  explicit Exporter(Provider* provider) : ZUNOExportRepresentation(nullptr), provider_(provider) {}
  ZUNOPersistentIDProvider* GetPersistentIDProvider() override { return provider_; }

private:
  Provider* provider_;
};

// For the five built-in face, edge, body, curve and point constants the identifier's value itself
// becomes the text, without asking a provider. Other types go to the exporter's provider. An
// exporter is needed in both cases, and value 0 is refused for a face even when a working provider
// is at hand.
TEST(PersistentID, ByTypeConstant) {
  Provider good(0), bad(1);
  Exporter withGood(&good), withBad(&bad), without(nullptr);
  // Types are told apart by the address of the constant, not by its text. This copy therefore
  // takes the provider route and yields "from provider" instead of "42".
  const ZUNOString equalText("Face");  // same text, another constant
  const ZUNOString other("Anything");
  struct Row {
    const char* name;
    intptr_t value;
    const ZUNOString* type;
    ZUNOExportRepresentation* exporter;
    bool ok;
    const char* text;
  } rows[] = {
      {"face 42", 42, &ZUNOBRepExporter::ZUNOBRepTypeFace, &without, true, "42"},
      {"face 0", 0, &ZUNOBRepExporter::ZUNOBRepTypeFace, &withGood, false, nullptr},
      {"edge", -7, &ZUNOBRepExporter::ZUNOBRepTypeEdge, &without, true, "-7"},
      {"body", 5, &ZUNOBRepExporter::ZUNOBRepTypeBody, &without, true, "5"},
      {"curve", 6, &ZUNOGeometryExporter::ZUNOGeometryTypeCurve, &without, true, "6"},
      {"point", 1234567890123, &ZUNOGeometryExporter::ZUNOGeometryTypePoint, &without, true, "1234567890123"},
      {"no exporter", 42, &ZUNOBRepExporter::ZUNOBRepTypeFace, nullptr, false, nullptr},
      {"equal text, other constant", 42, &equalText, &withGood, true, "from provider"},
      {"other type", 42, &other, &withGood, true, "from provider"},
      {"no type", 42, nullptr, &withGood, true, "from provider"},
      {"provider fails", 42, &other, &withBad, false, nullptr},
      {"no provider", 42, &other, &without, false, nullptr},
  };
  ZUNOJTDocument doc(true, false);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The number travels in the pointer slot and is not an address. It comes back as signed
    // decimal, so -7 gives "-7".
    ZUNOIdentifier id(reinterpret_cast<void*>(r.value), r.type, r.exporter, ZUNOString("x"), ZUNOIdentifierCastHandle());
    ZUNOPersistentID pid;
    ASSERT_EQ(doc.DoGetPersistentID(id, pid), r.ok);
    ASSERT_EQ(pid.IsValid(), r.ok);
    // A refused identifier leaves pid invalid, so there is no source to look into.
    if (!r.ok) continue;
    EXPECT_EQ(pid.GetSource()->GetSourceName(), ZUNOString("JT_PID"));
    EXPECT_EQ(pid.GetSource()->GetText(), ZUNOString(r.text));
  }
}

TEST(UserProperties, OneContainerPerPropertyProxyMetaData) {
  ZUNOJTDocument doc(true, false);
  // Starts with one empty handle, so the test can tell appending from replacing: it must still be
  // at index 0 at the end.
  std::vector<ZUNOPropertyContainerHandle> containers(1);
  EXPECT_EQ(doc.GetUserProperties(containers), 0u);  // no model: nothing appended
  EXPECT_EQ(containers.size(), 1u);

  doc.CreateJTDocIfEmpty();
  _GUID proxy = jt::kPropertyProxyMetaDataGuid, pmi = jt::kPMIManagerMetaDataGuid;
  ZUNOPropertyContainerHandle made[2];
  for (int i = 0; i < 3; ++i) {
    auto* m = new ZUNOJTMetaData();
    // The middle object is of the PMI manager kind and gets no container, so it must add nothing
    // between the two others.
    if (i == 1) {
      m->ReadConcreteMetaData(nullptr, pmi);
    } else {
      m->ReadConcreteUserPropertyMetaData(nullptr, proxy);
      // Index i / 2 maps the rounds 0 and 2 to the slots 0 and 1.
      made[i / 2] = ZUNOPropertyContainerHandle(new ZUNOPropertyContainer({}, ZUNOString("c")));
      ZUNOJTMetaDataTestAccess::SetUserProperties(*m, made[i / 2]);
    }
    doc.AddMetaData(m);
  }
  // Adding null must be harmless and must not produce an entry.
  doc.AddMetaData(nullptr);
  EXPECT_EQ(doc.GetUserProperties(containers), 0u);
  // One handle from before plus one for each of the two proxy objects, in the order they were
  // added.
  ASSERT_EQ(containers.size(), 3u);
  EXPECT_FALSE(containers[0].IsValid());
  EXPECT_TRUE(containers[1] == made[0]);
  EXPECT_TRUE(containers[2] == made[1]);
}

}  // namespace
