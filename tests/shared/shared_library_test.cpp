// The shipped libZUNOJTBase.so as the host loads it: this program links the
// shared library (and the host stand-in), nothing of the static build, so a
// function or class the host needs but the library does not export fails
// to link or to resolve here.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <string>

#include "Samples.h"
#include "ZUNODocumentFeatureExporter.h"
#include "ZUNOFile.h"
#include "ZUNOHeaderExporter.h"
#include "ZUNOJTBaseNodeData.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTDataDoc.h"
#include "ZUNOJTDirectDocument.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTReaderMemory.h"
#include "ZUNOReferenceCount.h"

namespace {

using CreateDocument = uint32_t (*)(ZUNODocument**);

std::string ObjectOf(const void* symbol) {
  Dl_info info;
  return dladdr(symbol, &info) && info.dli_fname ? info.dli_fname : "";
}

TEST(SharedLibrary, EntryFunctionsResolveInTheLibrary) {
  const void* symbols[] = {reinterpret_cast<const void*>(&ZUNOJTReaderCreateDocument),
                           reinterpret_cast<const void*>(&ZUNOCreateJTHeaderExporter),
                           reinterpret_cast<const void*>(&JTMemoryAlloc)};
  for (const void* s : symbols) EXPECT_NE(ObjectOf(s).find("libZUNOJTBase.so"), std::string::npos) << ObjectOf(s);
}

TEST(SharedLibrary, TheElevenEntryFunctions) {
  EXPECT_EQ(ZUNOJTLoader(), 0u);
  EXPECT_EQ(ZUNOJTUnloader(), 0u);
  EXPECT_EQ(BRAVELT_OSMIRE_QOR2_INTERNAL_ZUNOJTBase(), 1);

  void* block = JTMemoryAlloc(16);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 16);
  JTMemoryFree(block);
  JTMemoryFree(nullptr);
  void* empty = JTMemoryAlloc(0);
  EXPECT_NE(empty, nullptr);
  JTMemoryFree(empty);

  const struct {
    const char* name;
    CreateDocument create;
    bool direct;
  } kCreators[] = {{"reader", &ZUNOJTReaderCreateDocument, false},
                   {"writer", &ZUNOJTWriterCreateDocument, false},
                   {"direct reader", &ZUNOJTDirectReaderCreateDocument, true},
                   {"direct writer", &ZUNOJTDirectWriterCreateDocument, true}};
  for (const auto& c : kCreators) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.create(nullptr), 0x1000002u);
    ZUNODocument* made = nullptr;
    ASSERT_EQ(c.create(&made), 0u);
    std::unique_ptr<ZUNODocument> doc(made);
    auto* jt = dynamic_cast<ZUNOJTDocument*>(doc.get());
    ASSERT_NE(jt, nullptr);
    EXPECT_EQ(dynamic_cast<ZUNOJTDirectDocument*>(doc.get()) != nullptr, c.direct);

    ZUNODocumentFeatureExporter* feature = nullptr;
    ASSERT_EQ(ZUNOCreateJTDocFeatureExporter(doc.get(), &feature), 0u);
    ASSERT_NE(feature, nullptr);
    ZUNOTypedHandle<ZUNODocumentFeatureExporter> holdFeature(feature);
    EXPECT_EQ(ZUNOCreateJTDocFeatureExporter(doc.get(), nullptr), 0x1000001u);

    ZUNOHeaderExporter* header = nullptr;
    ASSERT_EQ(ZUNOCreateJTHeaderExporter(jt, &header), 0u);
    ASSERT_NE(header, nullptr);
    ZUNOTypedHandle<ZUNOHeaderExporter> holdHeader(header);
    EXPECT_EQ(ZUNOCreateJTHeaderExporter(jt, nullptr), 0x1000001u);
  }
}

// Exported classes and functions used across the library boundary: a memory
// reader and a packet reader over hand-built bytes.
TEST(SharedLibrary, ReaderAndPacketAcrossTheBoundary) {
  const unsigned char bytes[] = {0x2A, 0, 0, 0, 0, 0, 0, 0};  // I32 42; then a packet of count 0
  auto* copy = static_cast<unsigned char*>(JTMemoryAlloc(sizeof bytes));
  std::memcpy(copy, bytes, sizeof bytes);
  ZUNOJTReaderMemory reader(copy, static_cast<int>(sizeof bytes), 10, 0);
  EXPECT_EQ(reader.ReadInt32(), 42);
  EXPECT_EQ(reader.GetRemaining(), 4u);
  EXPECT_EQ(ReadInt32CDP2(&reader, 2, Lag1, false).GetSize(), 0);
  EXPECT_EQ(reader.ReadInt32(), 0);  // past the end
  EXPECT_TRUE(reader.HasOverrun());
}

// A document loads a real file through the library's own file reader.
TEST(SharedLibrary, DocumentLoadsASampleFile) {
  JT_REQUIRE_SAMPLE(path, "pyopenjt/example_block_jt9.5.jt");
  ZUNODocument* made = nullptr;
  ASSERT_EQ(ZUNOJTReaderCreateDocument(&made), 0u);
  std::unique_ptr<ZUNODocument> doc(made);
  auto* jt = dynamic_cast<ZUNOJTDocument*>(doc.get());
  ASSERT_NE(jt, nullptr);
  jt->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
  ASSERT_EQ(jt->DoLoadHeader(), 0u);
  ASSERT_NE(jt->GetJTDoc(), nullptr);
  EXPECT_EQ(jt->GetJTDoc()->GetHeaderInfo().documentType.toUTF8(), "Part");
  ZUNOJTLSGData* lsg = jt->GetLSGData();
  ASSERT_NE(lsg, nullptr);
  EXPECT_NE(lsg->GetRoot(), nullptr);
}

}  // namespace
