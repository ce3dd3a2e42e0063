// The document-feature exporter (user-property containers by identifier) and
// the header exporter (four header items).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ElementWriter.h"
#include "MetaDataAccess.h"
#include "TempDir.h"
#include "ZUNOJTDocFeatureExporter.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTHeaderExporter.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"

namespace {

// Builds a named container whose property types are numbered from 1 in list order. The second
// property therefore has type 2, which the check on "Mass" relies on.
ZUNOPropertyContainerHandle Container(const char* name, std::initializer_list<std::pair<const char*, const char*>> p) {
  ZUNODynamicArray<ZUNOPropertyHandle> list;
  int type = 1;
  for (const auto& [n, v] : p) list.Add(ZUNOPropertyHandle(new ZUNOProperty(ZUNOString(n), type++, ZUNOString(v))));
  return ZUNOPropertyContainerHandle(new ZUNOPropertyContainer(list, ZUNOString(name)));
}

// A document with a model and a reader, its model holding two user-defined
// attribute meta data (containers "Part1" with two properties, "Part2" with one).
class FeatureExporter : public ::testing::Test {
protected:
  // Options are reset both here and in TearDown, so no test sees settings left by another. The
  // file holds only zero bytes; the properties come from the test access below, not from its
  // content.
  void SetUp() override {
    ZUNOJTOptions::ResetForTest();
    ASSERT_TRUE(tmp.ok());
    auto path = tmp.write("part.jt", std::vector<uint8_t>(64, 0));
    doc = std::make_unique<ZUNOJTDocument>(true, false, ZUNOFilePath(path.string().c_str()));
    // Creates the model. A document that skips this call fails its first preprocessing, as the "no
    // model" row further down shows.
    doc->CreateJTDocIfEmpty();
    _GUID proxy = jt::kPropertyProxyMetaDataGuid;
    containers[0] = Container("Part1", {{"Material", "Steel"}, {"Mass", "12"}});
    containers[1] = Container("Part2", {{"Finish", "Matt"}});
    for (auto& c : containers) {
      auto* m = new ZUNOJTMetaData();
      m->ReadConcreteUserPropertyMetaData(nullptr, proxy);
      ZUNOJTMetaDataTestAccess::SetUserProperties(*m, c);
      doc->AddMetaData(m);
    }
    exporter = ZUNOTypedHandle<ZUNOJTDocFeatureExporter>(new ZUNOJTDocFeatureExporter(doc.get()));
  }
  void TearDown() override { ZUNOJTOptions::ResetForTest(); }

  // Works only after DoPreProcess has collected the containers. On failure it records a test
  // failure and returns a default identifier, so the caller carries on.
  ZUNOIdentifier ContainerId(int i) {
    ZUNOIdentifier id;
    EXPECT_EQ(exporter->GetIthUserPropertyContainer(i, id), 0u);
    return id;
  }
  // Goes through ContainerId first, since a property is reached only by way of its container's
  // identifier.
  ZUNOIdentifier PropertyId(int container, int i) {
    ZUNOIdentifier id;
    EXPECT_EQ(exporter->GetIthPropertyFromContainer(ContainerId(container), i, id), 0u);
    return id;
  }

  // Members are destroyed in reverse order, so the exporter goes before the document whose raw
  // pointer it was given, and the document before the temporary directory. Keep this order when
  // adding members.
  TempDir tmp;
  std::unique_ptr<ZUNOJTDocument> doc;
  ZUNOPropertyContainerHandle containers[2];
  ZUNOTypedHandle<ZUNOJTDocFeatureExporter> exporter;
};

TEST_F(FeatureExporter, ContainersAndProperties) {
  ASSERT_EQ(exporter->DoPreProcess(), 0u);
  int count = -1;
  EXPECT_EQ(exporter->GetNumberOfUserPropertyContainers(count), 0u);
  ASSERT_EQ(count, 2);

  ZUNOIdentifier c0 = ContainerId(0);
  // The identifier refers to the very container that was put into the meta data, not to a copy.
  EXPECT_EQ(c0.GetEntity(), containers[0].get());
  // The type is compared by address: an identifier points at one of the shared type constants.
  EXPECT_EQ(c0.GetType(), &ZUNODocumentFeatureExporter::ZUNODocumentFeatureTypeUserProperties);
  EXPECT_EQ(c0.GetExporter(), exporter.get());
  EXPECT_EQ(c0.GetClassName(), ZUNOString("ZUNOJTUserPropertiesContainer"));
  ZUNOString name;
  EXPECT_EQ(exporter->GetNameOfUserPropertyContainer(ContainerId(1), name), 0u);
  EXPECT_EQ(name, ZUNOString("Part2"));
  int properties = -1;
  EXPECT_EQ(exporter->GetNumberOfPropertiesInContainer(c0, properties), 0u);
  EXPECT_EQ(properties, 2);

  ZUNOIdentifier p1 = PropertyId(0, 1);
  EXPECT_EQ(p1.GetType(), &ZUNODocumentFeatureExporter::ZUNODocumentFeatureTypeUserProperty);
  EXPECT_EQ(p1.GetClassName(), ZUNOString("ZUNOProperty"));
  ZUNOString key, value;
  int type = 0;
  EXPECT_EQ(exporter->GetPropertyInfo(p1, key, value, type), 0u);
  EXPECT_EQ(key, ZUNOString("Mass"));
  EXPECT_EQ(value, ZUNOString("12"));
  EXPECT_EQ(type, 2);

  // Both values lie just outside the valid range. Container 0 has two properties and the model has
  // two containers, so 2 is one past the end for both calls.
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    // Starting from a valid identifier makes an unwanted write visible, which an empty one might
    // hide.
    ZUNOIdentifier untouched = p1;
    EXPECT_EQ(exporter->GetIthPropertyFromContainer(c0, index, untouched), 0x1000001u);
    EXPECT_EQ(untouched.GetEntity(), p1.GetEntity());
    EXPECT_EQ(exporter->GetIthUserPropertyContainer(index, untouched), 0x1000001u);
    EXPECT_EQ(untouched.GetEntity(), p1.GetEntity());
  }
}

TEST_F(FeatureExporter, PreProcessRunsOnce) {
  EXPECT_EQ(exporter->GetPreProcessingState(), 0);
  EXPECT_EQ(exporter->DoPreProcess(), 0u);
  EXPECT_EQ(exporter->GetPreProcessingState(), 1);
  // Adds a third user-property meta data after the first run. The second DoPreProcess returns 0
  // but collects nothing new, so the count stays at 2. Whatever is to be exported must be in the
  // document before the first run.
  doc->AddMetaData([] {
    auto* m = new ZUNOJTMetaData();
    _GUID proxy = jt::kPropertyProxyMetaDataGuid;
    m->ReadConcreteUserPropertyMetaData(nullptr, proxy);
    return m;
  }());
  EXPECT_EQ(exporter->DoPreProcess(), 0u);
  int count = 0;
  exporter->GetNumberOfUserPropertyContainers(count);
  EXPECT_EQ(count, 2);
}

// Identifiers that this exporter did not make for the purpose: refused, with
// every output untouched.
TEST_F(FeatureExporter, WrongKindIdentifiersAreRefused) {
  ASSERT_EQ(exporter->DoPreProcess(), 0u);
  // A second exporter over the same document yields identifiers with the same type constants, but
  // they name the other exporter. That difference is enough for a refusal.
  ZUNOTypedHandle<ZUNOJTDocFeatureExporter> other(new ZUNOJTDocFeatureExporter(doc.get()));
  ASSERT_EQ(other->DoPreProcess(), 0u);
  ZUNOIdentifier foreignContainer;
  ASSERT_EQ(other->GetIthUserPropertyContainer(0, foreignContainer), 0u);
  // A local string has its own address, so an identifier pointing at it is refused even with the
  // right entity and exporter. This pins the type check to the address rather than the text.
  const ZUNOString lookalike("UserProperties");
  ZUNOIdentifier propertyId = PropertyId(0, 0);
  // In each row the container identifier goes to the three calls that expect a container, and the
  // property identifier goes to GetPropertyInfo. The first row swaps two genuine identifiers, so
  // only their types are wrong.
  struct Row { const char* name; ZUNOIdentifier container; ZUNOIdentifier property; } rows[] = {
      {"property given as container, container given as property", propertyId, ContainerId(0)},
      {"another exporter's identifiers", foreignContainer, [&] {
         ZUNOIdentifier p;
         other->GetIthPropertyFromContainer(foreignContainer, 0, p);
         return p;
       }()},
      {"equal type text, other constant",
       ZUNOIdentifier(containers[0].get(), &lookalike, exporter.get(), ZUNOString("x"), ZUNOIdentifierCastHandle()),
       ZUNOIdentifier(propertyId.GetEntity(), &lookalike, exporter.get(), ZUNOString("x"), ZUNOIdentifierCastHandle())},
      {"no type", ZUNOIdentifier(), ZUNOIdentifier()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ZUNOString name("keep");
    int count = 99;
    // The outputs start with recognisable values ("keep", 99, a valid property), so the checks at
    // the end of the loop can tell a refusal from a partial write.
    ZUNOIdentifier out = propertyId;
    EXPECT_EQ(exporter->GetNameOfUserPropertyContainer(r.container, name), 0x1000001u);
    EXPECT_EQ(exporter->GetNumberOfPropertiesInContainer(r.container, count), 0x1000001u);
    EXPECT_EQ(exporter->GetIthPropertyFromContainer(r.container, 0, out), 0x1000001u);
    ZUNOString key("k"), value("v");
    int type = 99;
    EXPECT_EQ(exporter->GetPropertyInfo(r.property, key, value, type), 0x1000001u);
    EXPECT_EQ(name, ZUNOString("keep"));
    EXPECT_EQ(count, 99);
    EXPECT_EQ(out.GetEntity(), propertyId.GetEntity());
    EXPECT_EQ(key, ZUNOString("k"));
    EXPECT_EQ(value, ZUNOString("v"));
    EXPECT_EQ(type, 99);
  }
}

// These identifiers carry the right type and exporter but a null entity, so they get past the kind
// check. The calls then differ: name and count return 0 and write nothing, while fetching a
// property or its info returns the error code. A caller of the first two cannot tell from the
// result alone that nothing was written.
TEST_F(FeatureExporter, IdentifierWithoutEntity) {
  ASSERT_EQ(exporter->DoPreProcess(), 0u);
  const ZUNOIdentifier container(nullptr, &ZUNODocumentFeatureExporter::ZUNODocumentFeatureTypeUserProperties,
                                 exporter.get(), ZUNOString("x"), ZUNOIdentifierCastHandle());
  const ZUNOIdentifier property(nullptr, &ZUNODocumentFeatureExporter::ZUNODocumentFeatureTypeUserProperty,
                                exporter.get(), ZUNOString("x"), ZUNOIdentifierCastHandle());
  ZUNOString name("keep");
  int count = 99;
  EXPECT_EQ(exporter->GetNameOfUserPropertyContainer(container, name), 0u);
  EXPECT_EQ(exporter->GetNumberOfPropertiesInContainer(container, count), 0u);
  EXPECT_EQ(name, ZUNOString("keep"));
  EXPECT_EQ(count, 99);
  ZUNOIdentifier out;
  EXPECT_EQ(exporter->GetIthPropertyFromContainer(container, 0, out), 0x1000001u);
  ZUNOString key, value;
  int type = 0;
  EXPECT_EQ(exporter->GetPropertyInfo(property, key, value, type), 0x1000001u);
}

// The preprocessing state becomes 1 even when the run fails. A second call therefore returns 0
// without trying again, and the exporter then reports zero containers. Callers have to look at the
// result of the first run, because later ones hide the failure.
TEST(FeatureExporterDocument, MissingPartsFailTheFirstRunOnly) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  auto path = tmp.write("p.jt", std::vector<uint8_t>(8, 0));
  ZUNODocument plain;
  // Each function returns the document to export and, where it creates one, parks it in the given
  // pointer so that it lives as long as the exporter. The first two rows leave that pointer empty.
  struct Row { const char* name; std::function<ZUNODocument*(std::unique_ptr<ZUNOJTDocument>&)> make; } rows[] = {
      {"null document", [](std::unique_ptr<ZUNOJTDocument>&) -> ZUNODocument* { return nullptr; }},
      {"another kind of document", [&](std::unique_ptr<ZUNOJTDocument>&) -> ZUNODocument* { return &plain; }},
      {"no model", [&](std::unique_ptr<ZUNOJTDocument>& d) -> ZUNODocument* {
         // This document has a path but never gets CreateJTDocIfEmpty, so there is no model to
         // collect from.
         d = std::make_unique<ZUNOJTDocument>(true, false, ZUNOFilePath(path.string().c_str()));
         return d.get();
       }},
      {"no reader", [](std::unique_ptr<ZUNOJTDocument>& d) -> ZUNODocument* {
         // Here the flags are swapped and no path is given, which leaves the document without a
         // reader.
         d = std::make_unique<ZUNOJTDocument>(false, true);
         return d.get();
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Declared before the exporter's handle, so the document is destroyed after the exporter that
    // points to it.
    std::unique_ptr<ZUNOJTDocument> holder;
    ZUNODocumentFeatureExporter* made = nullptr;
    // Creation succeeds even for a null or unsuitable document; the problem shows only in
    // DoPreProcess.
    ASSERT_EQ(ZUNOCreateJTDocFeatureExporter(r.make(holder), &made), 0u);
    ZUNOTypedHandle<ZUNODocumentFeatureExporter> hold(made);
    EXPECT_EQ(made->DoPreProcess(), 0x1000001u);
    EXPECT_EQ(made->GetPreProcessingState(), 1);
    EXPECT_EQ(made->DoPreProcess(), 0u);
    int count = -1;
    EXPECT_EQ(made->GetNumberOfUserPropertyContainers(count), 0u);
    EXPECT_EQ(count, 0);
  }
}

TEST(FeatureExporterDocument, PartWithoutAttributes) {
  TempDir tmp;
  ASSERT_TRUE(tmp.ok());
  ZUNOJTDocument doc(true, false, ZUNOFilePath(tmp.write("p.jt", std::vector<uint8_t>(8, 0)).string().c_str()));
  doc.CreateJTDocIfEmpty();
  // A model of type "Part" without meta data is a valid case: preprocessing returns 0 and there
  // are simply no containers. Index 0 is then already out of range.
  doc.GetJTDoc()->GetHeaderInfo().documentType = ZUNOString("Part");
  ZUNOJTDocFeatureExporter exporter(&doc);
  exporter.RaiseReference();  // on the stack: never released by a handle
  EXPECT_EQ(exporter.DoPreProcess(), 0u);
  int count = -1;
  exporter.GetNumberOfUserPropertyContainers(count);
  EXPECT_EQ(count, 0);
  ZUNOIdentifier id;
  EXPECT_EQ(exporter.GetIthUserPropertyContainer(0, id), 0x1000001u);
}

// Fills one field more than the exporter offers: lodCount is set, yet the item count stays at 4
// and no item shows it.
HeaderInfo SampleHeader() {
  HeaderInfo h;
  h.fileName = ZUNOString("bolt.jt");
  h.version = ZUNOString("9.5");
  h.documentType = ZUNOString("Part");
  h.units = ZUNOString("Millimeter");
  h.lodCount = ZUNOString("2");
  return h;
}

TEST(HeaderExporter, FourItemsOfOneHeader) {
  ZUNOJTDocument doc(true, false);
  doc.CreateJTDocIfEmpty();
  // The header has to be in place before the exporter is created, because the exporter takes its
  // texts at that moment.
  doc.GetJTDoc()->SetHeaderInfo(SampleHeader());
  ZUNOHeaderExporter* made = nullptr;
  ASSERT_EQ(ZUNOCreateJTHeaderExporter(&doc, &made), 0u);
  // The factory hands back a raw pointer; this handle takes the reference that keeps the exporter
  // alive and releases it at the end of the test.
  ZUNOTypedHandle<ZUNOHeaderExporter> hold(made);
  EXPECT_EQ(made->GetDocument(), &doc);
  // The texts are copied at creation: later changes are not seen.
  doc.GetJTDoc()->GetHeaderInfo().fileName = ZUNOString("changed.jt");

  int n = 0;
  EXPECT_EQ(made->GetNumberOfHeaders(n), 0u);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(made->GetNumberOfHeaderItems(n), 0u);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(made->DoPreProcess(), 0u);
  EXPECT_EQ(made->DoPostProcess(), 0u);

  // The last two rows are out of range. Such an index still returns 0 and leaves both outputs at
  // "-", so the result code does not tell a caller that the item is absent.
  struct Row { int index; const char* name; const char* value; } rows[] = {
      {0, "File Name", "bolt.jt"}, {1, "Version", "9.5"}, {2, "Document Type", "Part"}, {3, "Units", "Millimeter"},
      {4, "-", "-"}, {-1, "-", "-"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    ZUNOString name("-"), value("-");
    EXPECT_EQ(made->GetIthHeaderItem(0, r.index, name, value), 0u);
    EXPECT_EQ(name, ZUNOString(r.name));
    EXPECT_EQ(value, ZUNOString(r.value));
  }
  // Keys must match exactly. Lower case, a trailing space and an empty key each return 0 and leave
  // the value at "-".
  struct Key { const char* key; const char* value; } keys[] = {
      {"File Name", "bolt.jt"}, {"Version", "9.5"}, {"Document Type", "Part"}, {"Units", "Millimeter"},
      {"units", "-"}, {"File Name ", "-"}, {"", "-"},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.key);
    ZUNOString value("-");
    EXPECT_EQ(made->GetHeaderItemValue(0, ZUNOString(k.key), value), 0u);
    EXPECT_EQ(value, ZUNOString(k.value));
  }
}

TEST(HeaderExporter, NullDocumentGivesEmptyTexts) {
  ZUNOHeaderExporter* made = nullptr;
  ASSERT_EQ(ZUNOCreateJTHeaderExporter(nullptr, &made), 0u);
  ZUNOTypedHandle<ZUNOHeaderExporter> hold(made);
  // Without a document the item names are still there, while each value is overwritten with an
  // empty text; the initial "-" proves the write.
  for (int i = 0; i < 4; ++i) {
    ZUNOString name, value("-");
    made->GetIthHeaderItem(0, i, name, value);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(value.isEmpty());
  }
  int n = 0;
  made->GetNumberOfHeaderItems(n);
  EXPECT_EQ(n, 4);
}

}  // namespace
