/*
 * Checks that overlapping documents share one "7z" library object, made with the first document
 * and deleted with the last. The tests act only by creating and destroying documents, then compare
 * the library's call log, its live-object count and the recorded Debug texts. Log, count and
 * recorder are static state, so the fixture clears them before each test, and the documents must
 * be gone before a full lifetime can be read from the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZUNOEvents.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTEntryPoints.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOLibrary.h"

namespace {
using DocPtr = std::unique_ptr<ZUNODocument>;

DocPtr create() {
  ZUNODocument* d = nullptr;
  EXPECT_EQ(ZUNOJTReaderCreateDocument(&d), jt::kOk);
  return DocPtr(d);
}

class LzmaLibrary : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(ZUNOJTDocument::LiveDocumentsForTest(), 0u);
    ZUNOLibrary::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
  void TearDown() override { ZUNOLibrary::ResetForTest(); }
};

const std::vector<std::string> kOneLifetime = {
    "7z: new", "7z: SetUnloadable(false)", "7z: LoadAndInitialize(true) -> 0", "7z: SetUnloadable(true)",
    "7z: delete"};
}  // namespace

TEST_F(LzmaLibrary, LoadedWhileAnyDocumentLives) {
  // Both destruction orders are tried, since the library must survive the loss of the first
  // document as well as the second.
  for (int firstDestroyed : {0, 1}) {
    SCOPED_TRACE(firstDestroyed);
    ZUNOLibrary::ResetForTest();
    DocPtr docs[2] = {create(), create()};
    EXPECT_EQ(ZUNOLibrary::LiveObjects(), 1);
    docs[firstDestroyed].reset();
    EXPECT_EQ(ZUNOLibrary::LiveObjects(), 1);
    docs[1 - firstDestroyed].reset();
    EXPECT_EQ(ZUNOLibrary::LiveObjects(), 0);
    DocPtr third = create();
    EXPECT_EQ(ZUNOLibrary::LiveObjects(), 1);
    third.reset();

    // The overlapping pair makes one lifetime and the third document another, so the log holds the
    // five entries twice, ten in all.
    std::vector<std::string> want = kOneLifetime;
    want.insert(want.end(), kOneLifetime.begin(), kOneLifetime.end());
    EXPECT_EQ(ZUNOLibrary::CallLog(), want);
  }
  EXPECT_TRUE(ZUNOEventRecorder::Texts(ZUNOEventKind::Debug).empty());
}

TEST_F(LzmaLibrary, FailedLoadShowsTheDebugTextAndTheDocumentWorksOn) {
  // Must come before create(), because the load is attempted while the first document is made.
  ZUNOLibrary::SetLoadFailsForTest(ZUNOString("7z"), true);
  DocPtr doc = create();
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Debug), (std::vector<std::string>{"Cannot load 7z.dll\n"}));
  ZUNOString type;
  EXPECT_EQ(doc->GetType(type), jt::kOk);
  EXPECT_EQ(type, ZUNOString("JT"));
  DocPtr second = create();  // no second attempt while the first object stays in place
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Debug).size(), 1u);
  doc.reset();
  second.reset();
  EXPECT_EQ(ZUNOLibrary::CallLog(),
            (std::vector<std::string>{"7z: new", "7z: SetUnloadable(false)", "7z: LoadAndInitialize(true) -> 1",
                                      "7z: SetUnloadable(true)", "7z: delete"}));
  EXPECT_EQ(ZUNOLibrary::LiveObjects(), 0);
}
