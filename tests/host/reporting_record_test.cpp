/*
 * Covers the helpers that reporting relies on: wildcard comparison, ASCII replacement, the event
 * recorder, the document's information record and deferred reports. Events fired through the
 * various classes end up as kind and text in one recorder, while assertion reports are kept apart
 * in Zk_ErrMgr. Both stores are static, so a test that counts entries clears them first. A
 * deferral scope redirects what its own thread fires into a ZUNODeferredReports object until
 * Replay passes it on.
 */
#include <gtest/gtest.h>

#include "ZUNOCompareUtil.h"
#include "ZUNODocument.h"
#include "ZUNOEvents.h"
#include "ZUNOStringAsciiCharUtil.h"
#include "Zk_ErrMgr.h"

#include <thread>

TEST(CompareUtil, StarMatchesAnyRun) {
  // The star may stand for nothing, as in "JT..Reader", and may run across dots, as in
  // "JT.A.B.Reader". The pattern has to cover the whole text and letter case counts. In the last
  // row many stars face a long run of 'a' with no 'c' at the end, where a matcher that retries
  // every split would take exponentially long.
  struct Case { const char* text; const char* pattern; bool match; } cases[] = {
      {"JT.Part.Reader.LODIdentifier", "JT.*.Reader.LODIdentifier", true},
      {"JT..Reader.LODIdentifier", "JT.*.Reader.LODIdentifier", true},
      {"JT.A.B.Reader.LODIdentifier", "JT.*.Reader.LODIdentifier", true},
      {"JTDirect.Part.Reader.LODIdentifier", "JT.*.Reader.LODIdentifier", false},
      {"JTDirect.Part.Reader.LODIdentifier", "JTDirect.*.Reader.LODIdentifier", true},
      {"JT.Part.Reader.LODIdentifierX", "JT.*.Reader.LODIdentifier", false},
      {"jt.Part.Reader.LODIdentifier", "JT.*.Reader.LODIdentifier", false},
      {"LODIdentifier", "LODIdentifier", true},
      {"LODIdentifie", "LODIdentifier", false},
      {"", "*", true},
      {"", "", true},
      {"a", "", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
    EXPECT_EQ(ZUNOCompareUtil::isEqual(c.text, c.pattern), c.match);
  }
  // A null text is unequal even to the pattern that matches an empty text.
  EXPECT_FALSE(ZUNOCompareUtil::isEqual(nullptr, "*"));
}

TEST(StringAsciiCharUtil, ReplacesEveryNonAsciiUnit) {
  // Both non-ASCII characters take one UTF-16 unit each, so they give two underscores after the
  // one already in the name: "Bolt___.jt".
  ZUNOString text(u"Bolt_\u00e9\u4e2d.jt");
  EXPECT_STREQ(ZUNOStringAsciiCharUtil(text, '_').GetAsciiString(), "Bolt___.jt");
  EXPECT_STREQ(ZUNOStringAsciiCharUtil(ZUNOString(""), '_'), "");
}

TEST(Reporting, InfoStageRepairAndEntityRecords) {
  ZUNOEventRecorder::Clear();
  ZUNOString name(u"p\u00e4rt.jt");
  // The wide name goes in through %ls and is recorded as UTF-8, so U+00E4 appears below as the two
  // bytes C3 A4.
  ZUNOInfo::PrintfAsItIs("%c\t| %ls\n", 'Y', name.toWide().c_str());
  ZUNOInfo::PrintfAsItIs("=====\n");
  ZUNOConversionStageEvent stage(ZUNOString("InitializingJTData"), 1, 0.1, true);
  KELMEventBus::Fire(stage);
  // The same object is fired twice. Marking it finished changes the kind of the recorded event but
  // not its text.
  stage.SetFinished();
  KELMEventBus::Fire(stage);
  ZUNOStartTranslateRepairEvent::Fire(ZUNOString("InitializingJTData"), ZUNOString("Assembly"), 1);
  ZUNOStartTranslateEntityEvent::Fire(ZUNOString("Product Structure Build"), ZUNOString("JT Product Structure Build"),
                                      3);
  const auto& e = ZUNOEventRecorder::Events();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].kind, ZUNOEventKind::Info);
  EXPECT_EQ(e[0].text, "Y\t| p\xc3\xa4rt.jt\n");
  EXPECT_EQ(e[1].text, "=====\n");
  EXPECT_EQ(e[2].kind, ZUNOEventKind::ConversionStage);
  EXPECT_EQ(e[2].text, "InitializingJTData count=1 weight=0.1 flag=1");
  EXPECT_EQ(e[3].kind, ZUNOEventKind::StageFinished);
  EXPECT_EQ(e[3].text, "InitializingJTData count=1 weight=0.1 flag=1");
  EXPECT_EQ(e[4].kind, ZUNOEventKind::StartRepair);
  EXPECT_EQ(e[4].text, "InitializingJTData, Assembly, 1");
  EXPECT_EQ(e[5].kind, ZUNOEventKind::StartEntity);
  EXPECT_EQ(e[5].text, "Product Structure Build, JT Product Structure Build, 3");
  ZUNOEventRecorder::Clear();
}

TEST(DocumentInformation, RecordMadeOnceKeysKeepTheirPlace) {
  ZUNODocument doc;
  // A non-null placeholder that is never dereferenced; it shows that GetFileHeader overwrites its
  // argument with null when no record exists yet, and still returns 0.
  ZUNODocumentInformation* record = reinterpret_cast<ZUNODocumentInformation*>(&doc);
  EXPECT_EQ(doc.GetFileHeader(record), 0u);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(doc.InitializeFileHeader(), 0u);
  doc.GetFileHeader(record);
  ASSERT_NE(record, nullptr);
  // Initializing again must not replace the record, since callers may still hold the pointer they
  // got earlier.
  doc.InitializeFileHeader();
  ZUNODocumentInformation* again = nullptr;
  doc.GetFileHeader(again);
  EXPECT_EQ(again, record);

  record->SetValue(ZUNOString(ZUNODocumentInformation::FILE_NAME), ZUNOString("a.jt"));
  record->SetValue(ZUNOString(ZUNODocumentInformation::VERSION), ZUNOString("9.5"));
  // Setting a known key again changes its value in place: three calls leave two entries, and the
  // file name stays at index 0.
  record->SetValue(ZUNOString(ZUNODocumentInformation::FILE_NAME), ZUNOString("b.jt"));
  ASSERT_EQ(record->GetValues().size(), 2u);
  EXPECT_EQ(record->GetValues()[0].second.toUTF8(), "b.jt");
  ZUNOString out("untouched");
  // A key that was never set gives a nonzero result and leaves the output string alone.
  EXPECT_NE(record->GetValue(ZUNOString(ZUNODocumentInformation::UNITS), out), 0u);
  EXPECT_EQ(out.toUTF8(), "untouched");

  // The four lists are stored independently and may differ in length; here they hold two, one,
  // zero and one entries.
  record->SetLODIdentifiers({ZUNOString("1"), ZUNOString("2")}, {ZUNOString("0.1")}, {}, {ZUNOString("0.5")});
  EXPECT_EQ(record->GetLODIdentifiers().GetSize(), 2);
  EXPECT_EQ(record->GetLODAngular()[0].toUTF8(), "0.1");
  EXPECT_EQ(record->GetLODSegLength().GetSize(), 0);
  EXPECT_EQ(record->GetLODChordal()[0].toUTF8(), "0.5");
}

// What a thread fires inside a deferral scope reaches the records only when
// replayed, in its order, as if fired there; nested scopes keep their own;
// the assertion reports are capped as the record is, and all are counted.
TEST(Reporting, DeferredReportsReplayInOrder) {
  ZUNOEventRecorder::Clear();
  Zk_ErrMgr::ClearReports();
  // Declared outside the thread so that the collected reports outlive it and can be replayed here.
  ZUNODeferredReports outer, inner;
  std::thread worker([&] {
    ZUNODeferredReportsScope scope(outer);
    ZUNOWarning::Printf("w%d", 1);
    Zk_ErrMgr::doAssert("a.cpp", 1);
    {
      // While this scope lives, the thread's reports go to inner; once it ends, "e2" goes to outer
      // again.
      ZUNODeferredReportsScope nested(inner);
      ZUNOErrorEvent::Fire("nested");
    }
    ZUNOErrorEvent::Fire("e2");
    // Together with the "a.cpp" report this makes kMaxReports + 6 assertions, enough to pass the
    // cap on stored texts.
    for (size_t i = 0; i < Zk_ErrMgr::kMaxReports + 5; ++i) Zk_ErrMgr::doAssert("b.cpp", 2);
  });
  // Joining first means the worker has finished writing before this thread reads the collectors.
  worker.join();
  ZUNOErrorEvent::Fire("here");  // this thread has no scope
  EXPECT_EQ(ZUNOEventRecorder::Events().size(), 1u);
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), 0u);
  ASSERT_EQ(inner.events.size(), 1u);
  EXPECT_EQ(inner.events[0].text, "nested");

  // Replay appends after "here", so the worker's events take indexes 1 and 2. The collector inner
  // is never replayed, which is why "nested" is absent and the total is three.
  outer.Replay();
  const std::vector<ZUNOEventRecord>& events = ZUNOEventRecorder::Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].kind, ZUNOEventKind::Warning);
  EXPECT_EQ(events[1].text, "w1");
  EXPECT_EQ(events[2].kind, ZUNOEventKind::Error);
  EXPECT_EQ(events[2].text, "e2");
  // The count goes past the cap while the stored texts stop at it, and the earliest ones are those
  // kept.
  EXPECT_EQ(Zk_ErrMgr::ReportCount(), Zk_ErrMgr::kMaxReports + 6);
  ASSERT_EQ(Zk_ErrMgr::Reports().size(), Zk_ErrMgr::kMaxReports);
  EXPECT_EQ(Zk_ErrMgr::Reports()[0], "a.cpp:1");
  EXPECT_EQ(Zk_ErrMgr::Reports()[1], "b.cpp:2");
  ZUNOEventRecorder::Clear();
  Zk_ErrMgr::ClearReports();
}
