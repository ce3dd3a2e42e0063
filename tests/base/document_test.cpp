/*
 * Exercises ZUNOJTDocument from outside: what its members answer without a model, with a fresh
 * model and with one the test fills, which attached objects it deletes, and what its constructors
 * set up. Documents come mainly from the entry functions; the model is there from the start with
 * the writer functions and otherwise arrives through CreateJTDocIfEmpty or
 * SetFilePathVsDocumentMap. A table of lambdas turns forwarded calls into text so that one test
 * can compare them. Library, event recorder and live-document count are shared static state, so
 * documents must not outlast the test that made them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "JTFormatConstants.h"
#include "TempDir.h"
#include "ZUNODocumentFeatureExporter.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOHeaderExporter.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDirectDocument.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOLibrary.h"

namespace {

// Writes the digits without padding, so success reads "0x0" in the table. The longest result, "0x"
// with eight digits and the terminator, takes 11 of the 16 bytes.
std::string hex(uint32_t r) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", r);
  return buf;
}
// Addresses differ from run to run, so the table compares only whether there is an object.
std::string ptr(const void* p) { return p ? "object" : "null"; }
std::string flag(bool b) { return b ? "true" : "false"; }

using DocPtr = std::unique_ptr<ZUNOJTDocument>;

// The entry function answers through the base type. The cast down is unchecked and relies on the
// reader function making a ZUNOJTDocument; the returned pointer then owns it.
DocPtr readerDocument() {
  ZUNODocument* d = nullptr;
  EXPECT_EQ(ZUNOJTReaderCreateDocument(&d), jt::kOk);
  return DocPtr(static_cast<ZUNOJTDocument*>(d));
}

// Every test leaves no document alive, so the "7z" handling starts afresh.
class Documents : public ::testing::Test {
protected:
  // A failed ASSERT here makes gtest skip the test body, so a document left by an earlier test
  // can't distort the counts and logs of this one.
  void SetUp() override {
    ASSERT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 0u);
    ZUNOLibrary::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
  // Runs after the test body's locals are destroyed, so a count above zero means that the body
  // lost track of a document.
  void TearDown() override {
    EXPECT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 0u);
    ZUNOLibrary::ResetForTest();
  }
};

// One row: a call and the text expected from it on two documents, one without a model and one
// after CreateJTDocIfEmpty. Returning text lets counts, codes, pointers and flags share the same
// two columns.
struct Forwarding {
  const char* name;
  std::function<std::string(ZUNOJTDocument&)> call;
  const char* withoutModel;
  const char* withModel;  // a fresh ZUNOJTData
};

const Forwarding kForwarding[] = {
    {"GetBrepCount", [](ZUNOJTDocument& d) { return std::to_string(d.GetBrepCount()); }, "-1", "0"},
    {"GetBrep", [](ZUNOJTDocument& d) { return ptr(d.GetBrep(0)); }, "null", "null"},
    {"GetMetaData", [](ZUNOJTDocument& d) { return ptr(d.GetMetaData(0)); }, "null", "null"},
    {"GetPMIData", [](ZUNOJTDocument& d) { return ptr(d.GetPMIData()); }, "null", "null"},
    {"GetLSGData", [](ZUNOJTDocument& d) { return ptr(d.GetLSGData()); }, "null", "null"},
    {"GetComponents", [](ZUNOJTDocument& d) { return ptr(d.GetComponents()); }, "null", "null"},
    {"SetComponents", [](ZUNOJTDocument& d) { return hex(d.SetComponents(nullptr)); }, "0x1000001", "0x0"},
    {"GetUDAMetaData",
     [](ZUNOJTDocument& d) {
       // The list is empty in both columns, so only the flag tells a missing model from a model
       // that holds no such data.
       ZUNODynamicArray<ZUNOJTMetaData*> list;
       bool answer = d.GetUDAMetaData(list);
       return flag(answer) + "/" + std::to_string(list.GetSize());
     },
     "false/0", "true/0"},
    {"GetUnit",
     [](ZUNOJTDocument& d) {
       // The unit left behind is compared together with the code, which pins down the out-value on
       // failure too: 7 without a model, 0 with a fresh one.
       ZUNOUnit unit = ZUNOUnitMeter;
       ZUNOResult r = d.GetUnit(unit);
       return hex(r) + "/" + std::to_string(unit);
     },
     "0x1000001/7", "0x0/0"},
    {"GetHeader",
     [](ZUNOJTDocument& d) {
       HeaderInfo h;
       return hex(d.GetHeader(h));
     },
     "0x1000001", "0x0"},
    {"GetData",
     [](ZUNOJTDocument& d) {
       // On a fresh model the call succeeds and the entity is still invalid, so the result code
       // alone doesn't promise a usable entity.
       ZUNOJTEntityPtr e;
       return hex(d.GetData(e)) + "/" + flag(e.IsValid());
     },
     "0x1000001/false", "0x0/false"},
    {"GetDataByIndex",
     [](ZUNOJTDocument& d) {
       ZUNOJTEntityPtr e;
       return hex(d.GetDataByIndex(0, e));
     },
     "0x1000001", "0x1000001"},  // the fresh model holds no entity at index 0
    {"SetData", [](ZUNOJTDocument& d) { return hex(d.SetData(ZUNOJTEntityPtr())); }, "0x1000001", "0x0"},
    {"SetVisualEntity (empty handle)",
     [](ZUNOJTDocument& d) {
       // An empty handle gets the same code with a model as without one, so the code doesn't tell
       // which of the two was missing.
       ZUNOJTVisualEntityHandle h;
       return hex(d.SetVisualEntity(h));
     },
     "0x1000001", "0x1000001"},
    {"GetVertexLink",
     [](ZUNOJTDocument& d) {
       ZUNOJTEntityPtr e;
       return hex(d.GetVertexLink(e));
     },
     "0x1000001", "0x0"},
    {"SetVertexLink", [](ZUNOJTDocument& d) { return hex(d.SetVertexLink(ZUNOJTEntityPtr())); }, "0x1000001", "0x0"},
    {"GetNumberOfBodies", [](ZUNOJTDocument& d) { return std::to_string(d.GetNumberOfBodies()); }, "-1", "0"},
    {"GetNumberofData", [](ZUNOJTDocument& d) { return std::to_string(d.GetNumberofData()); }, "-1", "0"},
    {"GetNumberofFreeCurves", [](ZUNOJTDocument& d) { return std::to_string(d.GetNumberofFreeCurves()); }, "-1", "0"},
    {"GetWireFramesCount", [](ZUNOJTDocument& d) { return std::to_string(d.GetWireFramesCount()); }, "-1", "0"},
    {"GetNumberOfVisualizationRootChildren",
     [](ZUNOJTDocument& d) {
       d.SetNumberOfVisualizationRootChildren(5);  // no effect
       return std::to_string(d.GetNumberOfVisualizationRootChildren());
     },
     "-1", "0"},
    {"GetWireFrame", [](ZUNOJTDocument& d) { return ptr(d.GetWireFrame(0)); }, "null", "null"},
    {"FindBrepByGUID", [](ZUNOJTDocument& d) { return ptr(d.FindBrepByGUID(jt::kPMIManagerMetaDataGuid)); }, "null", "null"},
    {"FindShapeByGUID", [](ZUNOJTDocument& d) { return flag(d.FindShapeByGUID(jt::kPMIManagerMetaDataGuid).IsValid()); }, "false",
     "false"},
    {"GetFreeCurveAt", [](ZUNOJTDocument& d) { return flag(d.GetFreeCurveAt(0).IsValid()); }, "false", "false"},
    {"AddFreeCurve",
     [](ZUNOJTDocument& d) {
       // Without a model the curve is dropped and the count stays -1. With one, even an empty
       // entity pointer is counted, which gives 1.
       d.AddFreeCurve(ZUNOJTEntityPtr());
       return std::to_string(d.GetNumberofFreeCurves());
     },
     "-1", "1"},
    {"SetNumberOfBodies",
     [](ZUNOJTDocument& d) {
       // The count reads back as 3 although no body was added: it follows the number that was set.
       d.SetNumberOfBodies(3);
       return std::to_string(d.GetNumberOfBodies());
     },
     "-1", "3"},
    {"GetComponentName",
     [](ZUNOJTDocument& d) {
       // The start text shows whether the call writes at all. It survives without a model, while a
       // fresh model replaces it with an empty name.
       ZUNOString name("untouched");
       d.GetComponentName(name);
       return name.toUTF8();
     },
     "untouched", ""},
    {"SetName",
     [](ZUNOJTDocument& d) {
       // SetName has no visible effect without a model, so the name is read back through
       // GetComponentName to tell the two cases apart.
       d.SetName(ZUNOString("bracket"));
       ZUNOString name("untouched");
       d.GetComponentName(name);
       return name.toUTF8();
     },
     "untouched", "bracket"},
    {"GetTrimmedName",
     [](ZUNOJTDocument& d) {
       MbString text;
       const char16_t units[] = u"part1.jt;2";
       // "part1.jt;2" has ten units, and the loop copies just those, leaving out the literal's
       // terminator, because the record carries its own count. With a model both ".jt" and ";2"
       // are cut off; without one the output text isn't touched.
       text.count = 10;
       text.units = static_cast<uint16_t*>(JTMemoryAlloc(sizeof(uint16_t) * 10));
       for (int i = 0; i < 10; ++i) text.units[i] = units[i];
       ZUNOString out("untouched");
       d.GetTrimmedName(&text, out);
       return out.toUTF8();
     },
     "untouched", "part1"},
    {"GetFlagLSGFromFile", [](ZUNOJTDocument& d) { return flag(d.GetFlagLSGFromFile()); }, "false", "false"},
    {"IsMonolithicFile", [](ZUNOJTDocument& d) { return flag(d.IsMonolithicFile()); }, "false", "false"},
    {"GetNumberofFreePoints", [](ZUNOJTDocument& d) { return std::to_string(d.GetNumberofFreePoints()); }, "0", "0"},
    {"GetOwnerPointAt",
     [](ZUNOJTDocument& d) {
       // With no PMI data there is no point at index 0, and the caller's point must come back
       // unchanged in both columns.
       ZUNOPoint3D p(1, 2, 3);
       d.GetOwnerPointAt(0, p);
       return flag(p == ZUNOPoint3D(1, 2, 3));
     },
     "true", "true"},
    {"ProcessVisualization (no reader)",
     [](ZUNOJTDocument& d) {
       // Having a model isn't enough for this call or the next one: neither document has a reader,
       // so both columns expect the same failure code.
       ZUNOJTVisualEntityHandle h;
       return hex(d.ProcessVisualization(h));
     },
     "0x1000001", "0x1000001"},
    {"ProcessLumvex (no reader)",
     [](ZUNOJTDocument& d) {
       ZUNOJTVisualEntityHandle h;
       return hex(d.ProcessLumvex(h));
     },
     "0x1000001", "0x1000001"},
    {"GetFileName (no file)",
     [](ZUNOJTDocument& d) {
       ZUNOString name("untouched");
       return hex(d.GetFileName(name)) + "/" + name.toUTF8();
     },
     "0x1000001/untouched", "0x1000001/untouched"},
    {"GetFilePathVsDocumentMap",
     [](ZUNOJTDocument& d) {
       // Without a model this member throws instead of returning a code or null. The exception's
       // parts are joined with "|", and the two empty ends show that file and function are blank.
       // With a fresh model it returns null, as no map has been set.
       try {
         return flag(d.GetFilePathVsDocumentMap() == nullptr);
       } catch (const ZUNOException& e) {
         return std::string("throws ") + e.GetWhat() + "|" + e.GetWhy() + "|" + e.GetToDo() + "|" +
                hex(static_cast<uint32_t>(e.GetCode())) + "|" + e.GetFile() + "|" + e.GetFunction();
       }
     },
     "throws Object not initialized.|Internal error.|Contact customer support.|0x1000001||", "true"},
};
}  // namespace

TEST_F(Documents, ForwardingMembersWithoutAndWithAModel) {
  for (const auto& f : kForwarding) {
    SCOPED_TRACE(f.name);
    // Each row gets two new documents because some calls change the model; SetNumberOfBodies, for
    // example, leaves a count of 3 that would spoil later rows.
    DocPtr doc = readerDocument();
    ASSERT_EQ(doc->GetJTDoc(), nullptr);
    EXPECT_EQ(f.call(*doc), f.withoutModel);

    DocPtr fresh = readerDocument();
    EXPECT_EQ(fresh->CreateJTDocIfEmpty(), jt::kOk);
    ASSERT_NE(fresh->GetJTDoc(), nullptr);
    EXPECT_EQ(f.call(*fresh), f.withModel);
  }
}

TEST_F(Documents, EntryFunctionsMakeDocumentsOfTheirKind) {
  struct Case {
    const char* name;
    uint32_t (*create)(ZUNODocument**);
    const char* type;
    bool hasModel;
  } cases[] = {
      {"reader", ZUNOJTReaderCreateDocument, "JT", false},
      {"writer", ZUNOJTWriterCreateDocument, "JT", true},
      {"direct reader", ZUNOJTDirectReaderCreateDocument, "JTDirect", false},
      {"direct writer", ZUNOJTDirectWriterCreateDocument, "JTDirect", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNODocument* raw = reinterpret_cast<ZUNODocument*>(&raw);  // must be overwritten
    ASSERT_EQ(c.create(&raw), jt::kOk);
    ASSERT_NE(raw, nullptr);
    // Ownership is taken before the remaining checks, so a failed ASSERT further down still
    // destroys the document on the way out.
    DocPtr doc(static_cast<ZUNOJTDocument*>(raw));
    ZUNOString type;
    EXPECT_EQ(raw->GetType(type), jt::kOk);
    EXPECT_EQ(type, ZUNOString(c.type));
    EXPECT_FALSE(raw->IsThreadSafe());
    // Loading answers kOk even for the reader kinds, which have neither a file nor a model here,
    // and it doesn't create a model: the next check still expects none.
    EXPECT_EQ(raw->DoLoad(), jt::kOk);
    ZUNOJTDataDoc* model = doc->GetJTDoc();
    ASSERT_EQ(model != nullptr, c.hasModel);
    if (model) {
      EXPECT_NE(dynamic_cast<ZUNOJTData*>(model), nullptr);
      EXPECT_FALSE(model->IsReaderMode());
      EXPECT_TRUE(model->IsWriterMode());
      EXPECT_FALSE(model->IsRootDocument());
    }
    // The document of the previous round was destroyed at the end of its iteration, so the count
    // is 1 in each round and doesn't add up.
    EXPECT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 1u);
  }
}

TEST_F(Documents, NullOutPointerMakesNothing) {
  uint32_t (*creates[])(ZUNODocument**) = {ZUNOJTReaderCreateDocument, ZUNOJTWriterCreateDocument,
                                           ZUNOJTDirectReaderCreateDocument, ZUNOJTDirectWriterCreateDocument};
  // Document functions answer a null out-pointer with kNoObject, while the exporter factories
  // below answer kFailure; callers can't test for one common code.
  for (auto create : creates) EXPECT_EQ(create(nullptr), jt::kNoObject);
  EXPECT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 0u);
  // An empty log shows that the null pointer is refused before the library is touched, so there is
  // nothing to undo.
  EXPECT_TRUE(ZUNOLibrary::CallLog().empty());

  // A null document is accepted by the exporter factories; a null out-pointer is not.
  ZUNODocumentFeatureExporter* feature = nullptr;
  EXPECT_EQ(ZUNOCreateJTDocFeatureExporter(nullptr, &feature), jt::kOk);
  ASSERT_NE(feature, nullptr);
  // The typed handles hold the exporters until the end of the test, which is why no delete
  // follows.
  ZUNOTypedHandle<ZUNODocumentFeatureExporter> holdFeature(feature);
  ZUNOHeaderExporter* header = nullptr;
  EXPECT_EQ(ZUNOCreateJTHeaderExporter(nullptr, &header), jt::kOk);
  ASSERT_NE(header, nullptr);
  ZUNOTypedHandle<ZUNOHeaderExporter> holdHeader(header);
  EXPECT_EQ(ZUNOCreateJTDocFeatureExporter(nullptr, nullptr), jt::kFailure);
  EXPECT_EQ(ZUNOCreateJTHeaderExporter(nullptr, nullptr), jt::kFailure);

  EXPECT_EQ(ZUNOJTLoader(), 0u);
  EXPECT_EQ(ZUNOJTUnloader(), 0u);
  EXPECT_EQ(BRAVELT_OSMIRE_QOR2_INTERNAL_ZUNOJTBase(), 1);
}

// Both calls create a missing model but give it different modes: CreateJTDocIfEmpty leaves reader
// mode off and SetFilePathVsDocumentMap turns it on. Neither sets writer mode, unlike the writer
// entry functions.
TEST_F(Documents, ModelsMadeOnDemandCarryTheirFlags) {
  struct Case {
    const char* name;
    std::function<void(ZUNOJTDocument&, std::shared_ptr<ZUNOJTFilePathVsJTDocumentMap>&)> make;
    bool reader;
  } cases[] = {
      {"CreateJTDocIfEmpty", [](ZUNOJTDocument& d, auto&) { EXPECT_EQ(d.CreateJTDocIfEmpty(), jt::kOk); }, false},
      {"SetFilePathVsDocumentMap", [](ZUNOJTDocument& d, auto& map) { d.SetFilePathVsDocumentMap(map); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = std::make_shared<ZUNOJTFilePathVsJTDocumentMap>();
    DocPtr doc = readerDocument();
    c.make(*doc, map);
    ZUNOJTDataDoc* model = doc->GetJTDoc();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->IsReaderMode(), c.reader);
    EXPECT_FALSE(model->IsWriterMode());
    EXPECT_FALSE(model->IsRootDocument());

    // A second call keeps the model it made.
    c.make(*doc, map);
    EXPECT_EQ(doc->GetJTDoc(), model);
  }

  auto map = std::make_shared<ZUNOJTFilePathVsJTDocumentMap>();
  DocPtr doc = readerDocument();
  doc->SetFilePathVsDocumentMap(map);
  EXPECT_EQ(doc->GetFilePathVsDocumentMap(), map);  // shared, not copied
  // The two owners are the local pointer and the one kept behind the document; a copied map would
  // leave this count at 1.
  EXPECT_EQ(map.use_count(), 2);
}

TEST_F(Documents, MetaDataThroughTheModel) {
  DocPtr doc = readerDocument();
  doc->CreateJTDocIfEmpty();
  auto* pmi = new ZUNOJTMetaData();
  auto* uda = new ZUNOJTMetaData();
  _GUID g1 = jt::kPMIManagerMetaDataGuid, g2 = jt::kPropertyProxyMetaDataGuid;
  // The two objects differ only in the read function and the GUID used here, and that decides
  // which getter finds them later: GetPMIData the first, GetUDAMetaData the second. Both calls are
  // made with a null reader.
  pmi->ReadConcreteMetaData(nullptr, g1);
  uda->ReadConcreteUserPropertyMetaData(nullptr, g2);
  doc->AddMetaData(pmi);  // the model owns both from here
  doc->AddMetaData(uda);

  EXPECT_EQ(doc->GetMetaData(0), pmi);
  EXPECT_EQ(doc->GetMetaData(1), uda);
  // Index 2 is one past the last entry and answers null.
  EXPECT_EQ(doc->GetMetaData(2), nullptr);
  EXPECT_EQ(doc->GetJTDoc()->GetPMIData(), pmi);
  EXPECT_EQ(doc->GetPMIData(), nullptr);  // the document's own field until the load sets it

  ZUNODynamicArray<ZUNOJTMetaData*> list;
  list.Add(nullptr);  // entries already present stay in front
  EXPECT_TRUE(doc->GetUDAMetaData(list));
  // One entry was there before and one is appended. The PMI object isn't listed, although the
  // model holds it too.
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list[1], uda);
}

TEST_F(Documents, FreePointsComeFromThePMIMetaData) {
  // Declared before the document and so destroyed after it, which keeps the stored pointer valid
  // for the document's whole life.
  ZUNOJTMetaData pmi;  // never deleted by the document
  pmi.AddOwnerPoint(ZUNOPoint3D(1, 2, 3));
  pmi.AddOwnerPoint(ZUNOPoint3D(4, 5, 6));
  DocPtr doc = readerDocument();
  doc->SetPMIData(&pmi);
  EXPECT_EQ(doc->GetPMIData(), &pmi);
  EXPECT_EQ(doc->GetNumberofFreePoints(), 2);
  // With two points the valid indexes are 0 and 1. Index 1 gives the second point, while 2 and -1
  // leave the caller's (9, 9, 9) as it was.
  struct Case { int index; ZUNOPoint3D want; } cases[] = {
      {1, ZUNOPoint3D(4, 5, 6)}, {2, ZUNOPoint3D(9, 9, 9)}, {-1, ZUNOPoint3D(9, 9, 9)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ZUNOPoint3D p(9, 9, 9);
    doc->GetOwnerPointAt(c.index, p);
    EXPECT_EQ(p, c.want);
  }
}

TEST_F(Documents, SetTranslationContextStoresAndAnswersTheHostResult) {
  // Lives on the stack and is declared first, so the document can hold a plain pointer to it; a
  // delete by the document would be an error.
  ZUNOConverter context;  // never deleted by the document
  DocPtr doc = readerDocument();
  EXPECT_EQ(doc->SetTranslationContext(&context), 0u);
  EXPECT_EQ(doc->GetTranslationContext(), &context);
  doc.reset();
  EXPECT_EQ(context.GetUserOptions(), nullptr);  // still a live object
}

// Runs under ASan in the sanitizer build: a wrong delete or a leak fails there.
TEST_F(Documents, OwnershipFlags) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  auto path = dir.write("part.jt", {1, 2, 3});

  {  // A reader given with SetJTReader outlives the document.
    auto* reader = new ZUNOJTReaderFile(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(path.c_str()))), false, false);
    DocPtr doc = readerDocument();
    doc->SetJTReader(reader);
    EXPECT_EQ(doc->GetJTReader(), reader);
    doc.reset();
    // Touches the reader after the document has gone. Had the document deleted it, this read and
    // the delete below would both hit freed memory.
    EXPECT_FALSE(reader->IsQuiet());
    delete reader;
  }
  {  // With the deletion flag cleared the model outlives the document.
    ZUNODocument* raw = nullptr;
    ASSERT_EQ(ZUNOJTWriterCreateDocument(&raw), jt::kOk);
    DocPtr doc(static_cast<ZUNOJTDocument*>(raw));
    ZUNOJTDataDoc* model = doc->GetJTDoc();
    // Has to be called while the document still exists, as its destruction is what would delete
    // the model. From here the test must delete the model itself.
    doc->SetJTDocDeletionFlag(false);
    doc.reset();
    EXPECT_TRUE(model->IsWriterMode());
    delete model;
  }
  {  // SetJTDoc replaces the pointer without deleting the old model; the new one is owned.
    ZUNODocument* raw = nullptr;
    ASSERT_EQ(ZUNOJTWriterCreateDocument(&raw), jt::kOk);
    DocPtr doc(static_cast<ZUNOJTDocument*>(raw));
    ZUNOJTDataDoc* old = doc->GetJTDoc();
    ZUNOJTDataDoc* replacement = new ZUNOJTData(true, false, true);
    // After this call the test holds the only pointer to the old model and has to delete it. The
    // replacement must not be deleted here, because the document does that.
    doc->SetJTDoc(replacement);
    EXPECT_EQ(doc->GetJTDoc(), replacement);
    doc.reset();
    EXPECT_TRUE(old->IsWriterMode());
    delete old;
  }
  {  // The document released through reference counting: the last handle deletes it.
    ZUNODocument* raw = nullptr;
    ASSERT_EQ(ZUNOJTWriterCreateDocument(&raw), jt::kOk);
    // The raw pointer goes straight into the handle. Putting it in a DocPtr as well would give it
    // two independent owners and delete it twice.
    ZUNOJTDocumentHandle handle(static_cast<ZUNOJTDocument*>(raw));
    {
      ZUNOJTDocumentHandle copy = handle;
      EXPECT_TRUE(copy == handle);
      EXPECT_NE(copy->GetJTDoc(), nullptr);
    }
    // The inner copy has been released, yet the outer handle still keeps the document alive.
    EXPECT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 1u);
  }
  EXPECT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 0u);
}

TEST_F(Documents, FilePathConstructorOpensAQuietReader) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  auto path = dir.write("sub/part.jt", {1, 2, 3, 4});
  for (bool writer : {false, true}) {
    SCOPED_TRACE(writer);
    // Just one of the first two arguments is true in each round, so the path constructor is tried
    // once for each mode.
    auto doc = std::make_unique<ZUNOJTDocument>(!writer, writer, ZUNOFilePath(path.c_str()));
    EXPECT_EQ(doc->GetJTDoc(), nullptr);  // no model on this path, writer mode or not
    ZUNOJTReaderFile* reader = doc->GetJTReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->IsFirst());
    EXPECT_TRUE(reader->IsQuiet());
    // Reader and document must refer to the same file handle, not to two handles opened on one
    // path.
    EXPECT_TRUE(reader->GetFileHandle() == doc->GetFileHandle());
    ZUNOString name;
    EXPECT_EQ(doc->GetFileName(name), jt::kOk);
    EXPECT_EQ(name, ZUNOString::FromUTF8(path.string()));
    EXPECT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 1u);
  }
  // The document dies at the end of each round and takes the library with it, so two rounds give
  // two load and release pairs.
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Library),
            (std::vector<std::string>{"load 7z", "release 7z", "load 7z", "release 7z"}));
}

TEST_F(Documents, EveryConstructorRegistersTheOptions) {
  // Options and registrations are static and outlive the documents. They are cleared before and
  // after, so that neither earlier tests nor later ones see each other's values.
  ZUNOJTOptions::ResetForTest();
  ZUNOInternalOptionManager::ClearRegistrationsForTest();
  DocPtr first = readerDocument();
  EXPECT_EQ(ZUNOInternalOptionManager::Registrations().size(), 13u);
  ASSERT_NE(ZUNOJTOptions::_pTranslateUserDefinedAttributes, nullptr);
  ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(2);  // as a header load would

  ZUNOInternalOptionManager::ClearRegistrationsForTest();
  DocPtr second = readerDocument();
  const auto& log = ZUNOInternalOptionManager::Registrations();
  ASSERT_EQ(log.size(), 13u);
  EXPECT_EQ(log[11].name, "TranslateUserDefinedAttributes");
  // The second constructor registers the option's present value, 2, as its default, so a value set
  // between two documents is kept and not put back.
  EXPECT_EQ(log[11].defaultValue, 2);
  ZUNOJTOptions::ResetForTest();
  ZUNOInternalOptionManager::ClearRegistrationsForTest();
}

TEST_F(Documents, GetHeaderCopiesFiveFieldsAndKeepsTheLODTexts) {
  DocPtr doc = readerDocument();
  doc->CreateJTDocIfEmpty();
  // This is a reference into the model, so the assignments below change the record that GetHeader
  // copies from.
  HeaderInfo& stored = doc->GetJTDoc()->GetHeaderInfo();
  stored.fileName = ZUNOString("part.jt");
  stored.reserved = 7;
  stored.version = ZUNOString("9.5");
  stored.documentType = ZUNOString("JT");
  stored.units = ZUNOString("Millimeter");
  stored.lodCount = ZUNOString("2");
  stored.currentLodId = ZUNOString("0");

  HeaderInfo out;
  // These texts differ from the stored "2" and "0", so a copy of either field would show in the
  // checks below.
  out.lodCount = ZUNOString("3");
  out.currentLodId = ZUNOString("1");
  EXPECT_EQ(doc->GetHeader(out), jt::kOk);
  EXPECT_EQ(out.fileName, ZUNOString("part.jt"));
  EXPECT_EQ(out.reserved, 7);
  EXPECT_EQ(out.version, ZUNOString("9.5"));
  EXPECT_EQ(out.documentType, ZUNOString("JT"));
  EXPECT_EQ(out.units, ZUNOString("Millimeter"));
  EXPECT_EQ(out.lodCount, ZUNOString("3"));
  EXPECT_EQ(out.currentLodId, ZUNOString("1"));
  EXPECT_EQ(doc->GetJTDoc()->GetHeader(stored), jt::kOk);  // into its own record: unchanged
  EXPECT_EQ(stored.lodCount, ZUNOString("2"));
}
