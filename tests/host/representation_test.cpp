// Host representation framework: type sets, the loader stand-in, identifiers,
// component entities, points arrays, bool options and file-open counting.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ZUNOComponentEntity.h"
#include "ZUNODefaultVisualizationPointsArray.h"
#include "ZUNODocumentFeatureExporter.h"
#include "ZUNOFile.h"
#include "ZUNOHeaderExporter.h"
#include "ZUNOIdentifier.h"
#include "ZUNOOption.h"
#include "ZUNORepresentation.h"

namespace {

TEST(HostRepTypes, SetAddAssignContain) {
  ZUNORepTypes set;
  EXPECT_EQ(set.Add(ZUNORepType("BRep")), 0u);
  EXPECT_EQ(set.Add(ZUNORepType("Header")), 0u);
  // Adding a type that is already there succeeds but changes nothing, so the count below stays at
  // 2.
  EXPECT_EQ(set.Add(ZUNORepType("BRep")), 0u);
  ASSERT_EQ(set.GetCount(), 2);
  EXPECT_TRUE(set.GetAt(1) == ZUNORepType("Header"));
  EXPECT_TRUE(set.DoesContain(ZUNORepType("BRep")));
  EXPECT_FALSE(set.DoesContain(ZUNORepType("brep")));
  // Assigning a single type replaces the whole set instead of adding to it.
  set = ZUNORepType("Assembly");
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_TRUE(set.GetAt(0) == ZUNORepType("Assembly"));
}

// Counts factory calls, so the test can tell that the loader ran the factory exactly once.
int g_made = 0;
// Has the shape the loader expects of a factory: the new object goes out through the pointer, and
// 0 reports success. The receiver becomes responsible for the object.
uint32_t MakeHeader(ZUNODocument* document, ZUNORepresentation** out) {
  ++g_made;
  *out = new ZUNOHeaderExporter(document);
  return 0;
}

TEST(HostLoader, RegisteredFactoriesResolveOthersAreRecorded) {
  ZUNORepresentation::ClearLoadLogForTest();
  ZUNORepresentation::RegisterFactory(ZUNOString("lib"), ZUNOString("make"), MakeHeader);
  // A dummy non-null address that is never dereferenced, so the check after the call proves that
  // the loader wrote the result.
  ZUNORepresentation* rep = reinterpret_cast<ZUNORepresentation*>(0x1);
  EXPECT_EQ(ZUNORepresentation::LoadRepresentation(ZUNOString("lib"), ZUNOString("make"), nullptr, rep), 0u);
  ASSERT_NE(rep, nullptr);
  // Holds the object through a handle, because the failing load below sets rep to null and would
  // lose the only pointer to it.
  ZUNOTypedHandle<ZUNORepresentation> hold(rep);
  EXPECT_NE(dynamic_cast<ZUNOHeaderExporter*>(rep), nullptr);
  EXPECT_EQ(g_made, 1);
  // The factory name is known but the library is not, so a lookup needs both to match. Failure
  // also resets the output pointer to null.
  EXPECT_EQ(ZUNORepresentation::LoadRepresentation(ZUNOString("other"), ZUNOString("make"), nullptr, rep),
            ZUNORepresentation::kNotAvailable);
  EXPECT_EQ(rep, nullptr);
  // Failed loads are logged beside successful ones, in call order, each with its result.
  const auto& log = ZUNORepresentation::LoadLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].library, "lib");
  EXPECT_EQ(log[0].result, 0u);
  EXPECT_EQ(log[1].library, "other");
  EXPECT_EQ(log[1].factory, "make");
  EXPECT_EQ(log[1].result, ZUNORepresentation::kNotAvailable);
}

TEST(HostRepresentation, BaseAnswersAndState) {
  ZUNODocumentFeatureExporter features(nullptr);
  EXPECT_EQ(features.GetPreProcessingState(), 0);
  features.SetPreProcessingState(1);
  EXPECT_EQ(features.GetPreProcessingState(), 1);
  int n = 7;
  // The base class reports that it provides no such data and leaves the caller's variable as it
  // was, so callers must look at the result before using n.
  EXPECT_EQ(features.GetNumberOfUserPropertyContainers(n), ZUNORepresentation::kNotProvided);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(features.GetPersistentIDProvider(), nullptr);
  ZUNOPersistentIDProvider provider;
  ZUNOString text("x");
  EXPECT_EQ(provider.GetPersistentIDText(ZUNOIdentifier(), text), ZUNORepresentation::kNotProvided);
  EXPECT_EQ(text, ZUNOString("x"));
}

TEST(HostIdentifier, FieldsAndTypeConstantByAddress) {
  ZUNOExportRepresentation exporter(nullptr);
  // The entity pointer is used here as a carrier for an integer: 42 goes in as an address and
  // comes back from GetEntityValue. It must not be dereferenced.
  ZUNOIdentifier id(reinterpret_cast<void*>(intptr_t{42}), &ZUNOBRepExporter::ZUNOBRepTypeFace, &exporter,
                    ZUNOString("Face"), ZUNOIdentifierCastHandle());
  EXPECT_EQ(id.GetEntityValue(), 42);
  // Types are told apart by the address of their static constant, not by its content, so pointers
  // are what gets compared.
  EXPECT_EQ(id.GetType(), &ZUNOBRepExporter::ZUNOBRepTypeFace);
  EXPECT_NE(id.GetType(), &ZUNOBRepExporter::ZUNOBRepTypeEdge);
  EXPECT_EQ(id.GetExporter(), &exporter);
  EXPECT_EQ(id.GetClassName(), ZUNOString("Face"));
  EXPECT_EQ(ZUNOIdentifier().GetType(), nullptr);

  ZUNOPersistentID pid(new ZUNOPersistentIDSource(ZUNOString("JT_PID"), ZUNOString("42")));
  ASSERT_TRUE(pid.IsValid());
  EXPECT_EQ(pid.GetSource()->GetSourceName(), ZUNOString("JT_PID"));
  EXPECT_EQ(pid.GetSource()->GetText(), ZUNOString("42"));
  // Copying a persistent ID shares its source object; both copies give the same pointer.
  ZUNOPersistentID copy = pid;
  EXPECT_EQ(copy.GetSource(), pid.GetSource());
}

TEST(HostComponentEntity, ColourDefinitionInstances) {
  ZUNOComponentEntityHandle h(new ZUNOComponentEntity());
  // Sentinel values: an entity without a colour returns false and must leave the array untouched.
  float c[4] = {9, 9, 9, 9};
  EXPECT_FALSE(h->GetColorRGBA(c));
  EXPECT_EQ(c[0], 9.0f);
  h->SetColorRGBA(0.1f, 0.2f, 0.3f, 0.4f);
  ASSERT_TRUE(h->GetColorRGBA(c));
  EXPECT_EQ(c[3], 0.4f);
  int a = 0, b = 0;
  // Definition and instances are kept as plain addresses, so the addresses of two local ints will
  // do. Instances come back in the order they were added, b before a.
  h->SetOwnerComponentDefinition(&a);
  h->AddComponentInstance(&b);
  h->AddComponentInstance(&a);
  EXPECT_EQ(h->GetOwnerComponentDefinition(), &a);
  EXPECT_EQ(h->GetComponentInstances(), (std::vector<void*>{&b, &a}));
}

TEST(HostPointsArray, KeepsOrder) {
  ZUNODefaultVisualizationPointsArrayHandle h(new ZUNODefaultVisualizationPointsArray(2));
  h->AddPoint(1, 2, 3);
  h->AddPoint(4, 5, 6);
  const float* p = nullptr;
  int n = 0;
  // The points come back as one flat float array with n counting points, not floats; p[3] is
  // therefore the x of the second point.
  EXPECT_EQ(h->GetPoints(p, n), 0u);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(p[3], 4.0f);
}

TEST(HostOptions, BoolValue) {
  ZUNOOption on(ZUNOString("a"), true), zero(ZUNOString("b"), 0), five(ZUNOString("c"), 5);
  EXPECT_TRUE(ZUNOOptionUtils::GetBoolValue(&on));
  EXPECT_FALSE(ZUNOOptionUtils::GetBoolValue(&zero));
  EXPECT_TRUE(ZUNOOptionUtils::GetBoolValue(&five));
  // A null option reads as false here, whereas GetIntValue gives a negative number for it.
  EXPECT_FALSE(ZUNOOptionUtils::GetBoolValue(nullptr));
}

TEST(HostFile, OpensAreCounted) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  auto p = tmp.write("f.bin", {1, 2, 3});
  // The counter is static and shared by all ZUNOFile objects, so opens made by earlier tests have
  // to be cleared away.
  ZUNOFile::ResetOpenCountForTest();
  ZUNOFile file(ZUNOString(p.string()));
  FILE* fp = nullptr;
  ASSERT_EQ(file.GetFilePointer(fp, ZUNOFile::kOpenRead), 0u);
  ASSERT_EQ(file.GetFilePointer(fp, ZUNOFile::kOpenRead), 0u);  // the open stream again
  EXPECT_EQ(ZUNOFile::OpenCountForTest(), 1);
  file.Close();
  // After Close the stream has to be opened anew, which raises the count from 1 to 2.
  ASSERT_EQ(file.GetFilePointer(fp, ZUNOFile::kOpenRead), 0u);
  EXPECT_EQ(ZUNOFile::OpenCountForTest(), 2);
  ZUNOFile missing(ZUNOString((tmp.path() / "none").string()));
  // An open that fails is not counted, so the total stays at 2.
  EXPECT_NE(missing.GetFilePointer(fp, ZUNOFile::kOpenRead), 0u);
  EXPECT_EQ(ZUNOFile::OpenCountForTest(), 2);
}

}  // namespace
