// The Property Proxy Meta Data element read into a host property container:
// value types, the leading bytes per JT version, the container name, the end
// of the pair list and cut elements.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "MetaDataAccess.h"
#include "PMIElementWriter.h"
#include "PropertyRows.h"
#include "TestReaders.h"
#include "ZUNOEvents.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTReaderMemory.h"

namespace {
using pmiw::Pair;

const _GUID kPropertyProxy = jt::kPropertyProxyMetaDataGuid;
const _GUID kPMIManager = jt::kPMIManagerMetaDataGuid;

std::vector<std::string> Rows(const ZUNOJTMetaData& m) {
  ZUNOPropertyContainerHandle c;
  m.GetJTUserProperties(c);
  return PropertyRows(c);
}

Pair Date(const char16_t* key, std::initializer_list<int16_t> fields) {
  Pair p{key, 4};
  int i = 0;
  for (int16_t f : fields) p.date[i++] = f;
  return p;
}

const std::vector<Pair> kFourTypes = {
    {u"Name::", 1, u"Bolt M6"},
    {u"Count", 2, u"", -5},
    {u"Mass", 3, u"", 0, 0.5f},
    Date(u"When", {2024, 0, 5, 7, 8, 9}),
    {u"Odd", 9},
    {u"After", 1, u"x"},
};
const std::vector<std::string> kFourTypeRows = {
    "[Bolt]",        "Name::,1,Bolt M6", "Count,2,-5", "Mass,3,0.5", "When,5,2024/01/05-07:08:09",
    "Odd,1,",  // a type outside 1-4 reads no value
    "After,1,x",
};

class PropertyProxyElement : public ::testing::Test {
protected:
  void SetUp() override { ZUNOEventRecorder::Clear(); }
  size_t Errors() const { return ZUNOEventRecorder::Count(ZUNOEventKind::Error); }

  // Reads through the GUID-checking entry; returns the reader position.
  uint64_t Read(ZUNOJTMetaData& m, const ByteWriter& w, int major, _GUID guid = kPropertyProxy) {
    auto r = MemReader(w, major);
    m.ReadConcreteUserPropertyMetaData(r.get(), guid);
    return r->Tell();
  }
};

void ExpectFourTypes(int major) {
  ZUNOJTMetaData m;
  m.SetName(ZUNOString("Bracket/Bolt.JT"));
  const ByteWriter w = pmiw::PropertyElement(major, kFourTypes);
  auto r = MemReader(w, major);
  _GUID g = kPropertyProxy;
  m.ReadConcreteUserPropertyMetaData(r.get(), g);
  EXPECT_EQ(r->Tell(), w.size());
  EXPECT_EQ(Rows(m), kFourTypeRows);
}

}  // namespace

// The leading bytes: 1 (JT 8), 1+2+2+1+1 (JT 9), 1+2+2+1 (JT 10 and later).
TEST_F(PropertyProxyElement, TypesAndLeadingBytesByVersion) {
  for (int major : {8, 9, 10, 11}) {
    SCOPED_TRACE(major);
    ExpectFourTypes(major);
  }
  EXPECT_EQ(Errors(), 0u);
}

// The float text has a '.' whatever the process locale.
TEST_F(PropertyProxyElement, UnderAGermanLocale) {
  std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8") &&
      !std::setlocale(LC_ALL, "de_DE"))
    GTEST_SKIP() << "no de_DE locale installed";
  ExpectFourTypes(10);
  std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(PropertyProxyElement, ContainerName) {
  struct Case {
    const char* name;
    const char* container;
  } cases[] = {
      {"Bracket.JT", "Bracket"},   {"Bracket.jt", "Bracket"},           {"Bracket.Jt", "Bracket"},
      {"C:\\parts\\arm.jt", "arm"}, {"/data/v1.2/arm.jt", "arm"},       {"assembly.jt.bak", "assembly.jt.bak"},
      {"plain", "plain"},          {"", ""},                             {"a.b.jt", "a.b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTMetaData m;
    m.SetName(ZUNOString(c.name));
    Read(m, pmiw::PropertyElement(10, {}), 10);
    EXPECT_EQ(Rows(m), std::vector<std::string>{"[" + std::string(c.container) + "]"});
  }
}

// The end of the pair list, and what a missing or cut element leaves.
TEST_F(PropertyProxyElement, EndOfTheListAndCutElements) {
  const ZUNOPropertyContainerHandle before(new ZUNOPropertyContainer({}, ZUNOString("before")));
  auto withBefore = [&] {
    auto m = std::make_unique<ZUNOJTMetaData>();
    m->SetName(ZUNOString("part"));
    ZUNOJTMetaDataTestAccess::SetUserProperties(*m, before);
    return m;
  };
  const ByteWriter full = pmiw::PropertyElement(9, {{u"a", 1, u"b"}, {u"n", 2, u"", 3}});
  ByteWriter leadOnly;
  pmiw::PropertyLead(leadOnly, 9);
  ByteWriter noEndMark = pmiw::PropertyElement(9, {{u"a", 1, u"b"}}, false);
  ByteWriter negativeKey = pmiw::PropertyElement(9, {{u"a", 1, u"b"}}, false);
  negativeKey.i32(-1);
  struct Case {
    const char* name;
    ByteWriter bytes;
    std::vector<std::string> rows;  // empty: the handle as it was
    size_t errors;
  };
  std::vector<Case> cases = {
      {"end mark first", pmiw::PropertyElement(9, {}), {"[part]"}, 0},
      {"no first key", leadOnly, {}, 0},
      {"no end mark", noEndMark, {"[part]", "a,1,b"}, 0},
      {"negative key count ends the list", negativeKey, {"[part]", "a,1,b"}, 0},
  };
  // Every cut inside a pair or the end mark fails the element (a cut right
  // after a whole pair is a list without its end mark).
  for (size_t n = leadOnly.size() + 1; n < full.size(); ++n) {
    if (n == noEndMark.size() || n == full.size() - 4) continue;
    ByteWriter cut = full;
    cut.bytes().resize(n);
    cases.push_back({"cut", cut, {}, 1});
  }
  ByteWriter shortLead = leadOnly;
  shortLead.bytes().pop_back();
  cases.push_back({"cut leading bytes", shortLead, {}, 1});
  ByteWriter huge;
  pmiw::PropertyLead(huge, 9);
  huge.i32(0x40000000);  // key count
  cases.push_back({"key count", huge, {}, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bytes.size()));
    ZUNOEventRecorder::Clear();
    auto m = withBefore();
    Read(*m, c.bytes, 9);
    EXPECT_EQ(Errors(), c.errors);
    ZUNOPropertyContainerHandle now;
    m->GetJTUserProperties(now);
    if (c.rows.empty())
      EXPECT_EQ(now, before);
    else
      EXPECT_EQ(Rows(*m), c.rows);
  }
}

TEST_F(PropertyProxyElement, SecondElementReplacesTheContainer) {
  ZUNOJTMetaData m;
  m.SetName(ZUNOString("p.jt"));
  Read(m, pmiw::PropertyElement(10, {{u"a", 1, u"1"}, {u"b", 1, u"2"}}), 10);
  Read(m, pmiw::PropertyElement(10, {{u"c", 2, u"", 7}}), 10);
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"[p]", "c,2,7"}));
}

TEST_F(PropertyProxyElement, EntryPoints) {
  const ByteWriter w = pmiw::PropertyElement(10, {{u"k", 1, u"v"}});
  {
    // Another GUID or a null reader: only the GUID is kept.
    ZUNOJTMetaData m;
    EXPECT_EQ(Read(m, w, 10, kPMIManager), 0u);
    EXPECT_EQ(m.GetElementGUID(), kPMIManager);
    _GUID g = kPropertyProxy;
    m.ReadConcreteUserPropertyMetaData(nullptr, g);
    EXPECT_EQ(m.GetElementGUID(), kPropertyProxy);
    EXPECT_TRUE(Rows(m).empty());
  }
  {
    // Without the GUID test and without keeping a GUID.
    ZUNOJTMetaData m;
    auto r = MemReader(w, 10);
    m.ReadPropertyProxyMetaData(r.get());
    EXPECT_EQ(r->Tell(), w.size());
    EXPECT_EQ(m.GetElementGUID(), _GUID{});
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"[]", "k,1,v"}));
  }
  {
    // Only the pairs: no leading bytes.
    ByteWriter pairs;
    pmiw::PutPair(pairs, {u"k", 2, u"", 12});
    pairs.i32(0);
    ZUNOJTMetaData m;
    auto r = MemReader(pairs, 10);
    m.ReadAttributeProperty(r.get());
    EXPECT_EQ(r->Tell(), pairs.size());
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"[]", "k,2,12"}));
    m.ReadAttributeProperty(nullptr);
    m.ReadPropertyProxyMetaData(nullptr);
  }
  EXPECT_EQ(Errors(), 0u);
}
