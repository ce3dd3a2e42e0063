// The document's header load: results, user options, units and the host's
// file-header record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JTFileWriter.h"
#include "TempDir.h"
#include "ZUNOEvents.h"
#include "ZUNOJTData.h"
#include "ZUNOJTDocument.h"
#include "ZUNOJTOptions.h"
#include "ZUNOJTResultCodes.h"

namespace {
// The placeholder survives when there is no record, so a null record cannot pass for one that
// holds an empty value.
std::string Text(const ZUNODocumentInformation* record, const char* key) {
  ZUNOString value("<unset>");
  if (record) record->GetValue(ZUNOString(key), value);
  return value.toUTF8();
}

std::vector<std::string> Texts(const ZUNODynamicArray<ZUNOString>& a) {
  std::vector<std::string> out;
  for (const ZUNOString& s : a) out.push_back(s.toUTF8());
  return out;
}

struct Opt {
  const char* name;
  int value;  // bools as 0 or 1
  bool isBool;
};

// Keeps the order of the list, which the precedence cases depend on. The isBool flag picks the
// type of the option's value: `o.value != 0` passes a bool, `o.value` an int.
ZUNOOptions Options(const std::vector<Opt>& list) {
  ZUNOOptions out;
  for (const Opt& o : list) {
    if (o.isBool)
      out.Add(ZUNOOption(ZUNOString(o.name), o.value != 0));
    else
      out.Add(ZUNOOption(ZUNOString(o.name), o.value));
  }
  return out;
}

// Gives each test a temporary folder, an empty event list and a document without a file. The
// options are static members of ZUNOJTOptions and the recorder is shared too, so both are put back
// after each test; otherwise a value set in one test would reach the next.
class HeaderLoad : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    ZUNOEventRecorder::Clear();
    doc = std::make_unique<ZUNOJTDocument>(true, false);  // registers the options with their defaults
  }
  void TearDown() override {
    doc.reset();
    ZUNOJTOptions::ResetForTest();
    ZUNOEventRecorder::Clear();
  }
  // A file that exists but is no JT file: the load reads the options, then
  // the parse refuses the header.
  void GiveFile(const std::vector<uint8_t>& bytes, const char* name = "some.jt") {
    auto path = dir.write(name, bytes);
    doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
  }
  // Starts from null, so a document that hands out no record is seen as null by the tests.
  ZUNODocumentInformation* Record() {
    ZUNODocumentInformation* r = nullptr;
    doc->GetFileHeader(r);
    return r;
  }

  TempDir dir;
  std::unique_ptr<ZUNOJTDocument> doc;
};
}  // namespace

TEST_F(HeaderLoad, NoValidFileGivesNoObject) {
  EXPECT_EQ(doc->DoLoadHeader(), jt::kNoObject);  // no handle
  // The handle itself is present here and in the folder case below; what fails is the file behind
  // it. The three cases share one result code, and none of them may leave a model, a reader or a
  // record behind.
  doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8((dir.path() / "none.jt").string())))));
  EXPECT_EQ(doc->DoLoadHeader(), jt::kNoObject);  // no such file
  doc->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(dir.path().string())))));
  EXPECT_EQ(doc->DoLoadHeader(), jt::kNoObject);  // a folder
  EXPECT_EQ(doc->GetJTDoc(), nullptr);
  EXPECT_EQ(doc->GetJTReader(), nullptr);
  EXPECT_EQ(Record(), nullptr);
}

TEST_F(HeaderLoad, RefusedVersionStillFillsTheRecord) {
  // The v11_0 rows of the header tests accept this version when enableLatestVersion is on, so the
  // refusal expected here belongs to a run with that switch off.
  GiveFile(JTFileWriter(11, 0).Build());
  EXPECT_EQ(doc->DoLoadHeader(), jt::kUnsupportedVersion);
  // Unlike the load without a valid file, a refused version leaves the model and the reader in
  // place, and the record is filled from what was known by then: file name, version and document
  // type.
  ASSERT_NE(doc->GetJTDoc(), nullptr);
  ASSERT_NE(doc->GetJTReader(), nullptr);
  ZUNODocumentInformation* record = Record();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(Text(record, ZUNODocumentInformation::FILE_NAME), (dir.path() / "some.jt").string());
  EXPECT_EQ(Text(record, ZUNODocumentInformation::VERSION), "11.0");
  EXPECT_EQ(Text(record, ZUNODocumentInformation::DOCUMENT_TYPE), "JT");
  // Empty and not "<unset>": the lookup did overwrite the placeholder, with an empty text.
  EXPECT_EQ(Text(record, ZUNODocumentInformation::UNITS), "");
  EXPECT_EQ(Text(record, ZUNODocumentInformation::LOD_COUNT), "");
  EXPECT_EQ(record->GetLODIdentifiers().GetSize(), 0);
  EXPECT_TRUE(doc->GetJTDoc()->GetFlagLSGFromFile());
  EXPECT_EQ(ZUNOEventRecorder::Texts(ZUNOEventKind::Error),
            (std::vector<std::string>{"JT Version 11.0 is not supported!!!."}));
}

TEST_F(HeaderLoad, UserOptionsReachTheLibraryOptions) {
  // Set to the opposite of the user option below, so that true after the load can come from that
  // option alone.
  ZUNOJTOptions::_pEnableMissingComponentsData = false;
  doc->SetUserOptions(Options({{"EnableMissingComponentsData", 1, true},
                               {"TranslateUserDefinedAttributes", 1, false},
                               {"LODIdentifier", 4, false}}));
  // Three bytes end the parse with kFileTooShort, yet the options below have their new values.
  // They must therefore be applied whether or not the header can be read.
  GiveFile({1, 2, 3});
  EXPECT_EQ(doc->DoLoadHeader(), jt::kFileTooShort);
  EXPECT_TRUE(ZUNOJTOptions::_pEnableMissingComponentsData);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pTranslateUserDefinedAttributes), 1);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier), 4);
}

TEST_F(HeaderLoad, ContextOptionPrecedence) {
  // The load and ProcessUserOptions resolve competing names differently. With JT.Part 2 followed
  // by JTDirect.Part 3, the load ends at 3 and ProcessUserOptions at 2; with plain 5 followed by
  // JT.Part 2, they end at 2 and 5. In these rows the later entry decides for the load and the
  // first for ProcessUserOptions. The same first-entry rule keeps free curves true when true is
  // followed by false, and keeps attributes at 2 when 2 is followed by 3.
  struct Case {
    const char* name;
    std::vector<Opt> options;
    int lodAfterLoad;       // LODIdentifier after the header load (default 1)
    int lodAfterProcess;    // after ProcessUserOptions instead
    bool freeCurves;        // TranslateFreeCurves after ProcessUserOptions (default true)
    bool importEdges;       // ImportEdges after ProcessUserOptions (default true)
    int attributes;         // TranslateUserDefinedAttributes after ProcessUserOptions (default 0)
  } cases[] = {
      {"part then direct LOD",
       {{"JT.Part.Reader.LODIdentifier", 2, false}, {"JTDirect.Part.Reader.LODIdentifier", 3, false}}, 3, 2, true,
       true, 0},
      {"plain LOD first", {{"LODIdentifier", 5, false}, {"JT.Part.Reader.LODIdentifier", 2, false}}, 2, 5, true, true,
       0},
      {"free curves true then false",
       {{"TranslateFreeCurves", 1, true}, {"TranslateFreeCurves", 0, true}}, 1, 1, true, true, 0},
      {"free curves false", {{"TranslateFreeCurves", 0, true}}, 1, 1, false, true, 0},
      {"edges and attributes",
       {{"JTDirect.Asm.Reader.ImportEdges", 0, true},
        {"JT.Asm.Reader.ImportEdges", 1, true},
        {"TranslateUserDefinedAttributes", 2, false},
        {"JT.Asm.Reader.TranslateUserDefinedAttributes", 3, false}},
       1, 1, true, false, 2},
      {"names that match no kind",
       {{"jt.Part.Reader.LODIdentifier", 7, false}, {"JT.Part.Reader.LODIdentifierX", 8, false},
        {"ImportEdges", 0, true}},
       1, 1, true, true, 0},
  };
  // The last row holds near misses that must leave the defaults: a lower-case "jt" prefix, a
  // trailing X, and ImportEdges without a prefix, although LODIdentifier and TranslateFreeCurves
  // do count without one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZUNOJTOptions::Initialize();  // defaults again
    ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(0);
    // Declared before both documents, which hold its address, so it is destroyed after them.
    ZUNOConverter context;
    context.SetUserOptions(Options(c.options));
    auto loading = std::make_unique<ZUNOJTDocument>(true, false);
    loading->SetTranslationContext(&context);
    // One byte is enough for a valid file handle. The parse then fails, but the options have been
    // read by that time, so the result of the load is ignored.
    auto path = dir.write("short.jt", {1});
    loading->SetFileHandle(ZUNOFileHandle(new ZUNOFile(ZUNOFilePath(ZUNOString::FromUTF8(path.string())))));
    loading->DoLoadHeader();
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier), c.lodAfterLoad);

    // Without this second reset the ProcessUserOptions half would start from the values the load
    // has just set, and a name it ignored could still appear to have worked.
    ZUNOJTOptions::Initialize();
    ZUNOJTOptions::_pTranslateUserDefinedAttributes->SetValue(0);  // registration keeps an earlier value
    auto processing = std::make_unique<ZUNOJTDocument>(true, false);
    processing->SetTranslationContext(&context);
    EXPECT_EQ(processing->ProcessUserOptions(), jt::kOk);
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier), c.lodAfterProcess);
    bool value = false;
    ZUNOJTOptions::_pTranslateFreeCurves->GetValue(value);
    EXPECT_EQ(value, c.freeCurves);
    ZUNOJTOptions::_pImportEdges->GetValue(value);
    EXPECT_EQ(value, c.importEdges);
    EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pTranslateUserDefinedAttributes), c.attributes);
  }
}

TEST_F(HeaderLoad, ProcessUserOptionsWithoutContextOrOptions) {
  // 9 is not the default of 1, so a call that restored defaults would be noticed as well as one
  // that wrote a value.
  ZUNOJTOptions::_pLODIdentifier->SetValue(9);
  EXPECT_EQ(doc->ProcessUserOptions(), jt::kOk);
  ZUNOConverter empty;  // no user options given
  doc->SetTranslationContext(&empty);
  EXPECT_EQ(doc->ProcessUserOptions(), jt::kOk);
  EXPECT_EQ(ZUNOOptionUtils::GetIntValue(ZUNOJTOptions::_pLODIdentifier), 9);
}

TEST_F(HeaderLoad, UnitNamesSetCodeAndSingularName) {
  // Names match in any letter case. Yards is the odd row: its singular name is stored, but its
  // code is 0.
  struct Case { const char* name; int code; const char* singular; } cases[] = {
      {"Millimeters", 4, "Millimeter"}, {"centimeters", 5, "Centimeter"}, {"METERS", 7, "Meter"},
      {"Inches", 8, "Inch"},            {"Feet", 9, "Foot"},              {"Yards", 0, "Yard"},
  };
  EXPECT_EQ(doc->SetUnitFromDefinition(ZUNOString("Meters")), jt::kOk);  // no model: nothing, still 0
  doc->CreateJTDocIfEmpty();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from code 9 and "Foot", so the 0 expected for Yards shows that the earlier
    // code is really replaced.
    doc->SetUnitFromDefinition(ZUNOString("Feet"));
    EXPECT_EQ(doc->SetUnitFromDefinition(ZUNOString(c.name)), jt::kOk);
    // A unit that no row names, so a GetUnit that wrote nothing would fail the comparison.
    ZUNOUnit unit = ZUNOUnitMile;
    doc->GetUnit(unit);
    EXPECT_EQ(static_cast<int>(unit), c.code);
    EXPECT_EQ(doc->GetJTDoc()->GetHeaderInfo().units.toUTF8(), c.singular);
  }
  doc->SetUnitFromDefinition(ZUNOString("Inches"));
  // An unknown name changes neither the code nor the text; both stay as Inches left them.
  doc->SetUnitFromDefinition(ZUNOString("Furlongs"));
  ZUNOUnit unit = ZUNOUnitMile;
  doc->GetUnit(unit);
  EXPECT_EQ(unit, ZUNOUnitInch);
  EXPECT_EQ(doc->GetJTDoc()->GetHeaderInfo().units.toUTF8(), "Inch");
}

TEST_F(HeaderLoad, FileHeaderRecordCarriesTheLODIdentifiers) {
  // A count of "3" is expanded to the identifiers "1", "2" and "3". Empty, zero, negative and
  // non-numeric counts give no identifiers, while LOD_COUNT still carries the text exactly as it
  // was given.
  struct Case { const char* count; std::vector<std::string> ids; } cases[] = {
      {"3", {"1", "2", "3"}}, {"", {}}, {"0", {}}, {"-2", {}}, {"x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    ZUNOJTDocument d(true, false);
    // The model is filled by hand, without any file, so UpdateFileHeaderInfo can be tested apart
    // from the load. It has to run after the fields and LOD details are set, since it carries them
    // over into the record.
    d.CreateJTDocIfEmpty();
    HeaderInfo& info = d.GetJTDoc()->GetHeaderInfo();
    info.fileName = ZUNOString("a.jt");
    info.version = ZUNOString("9.5");
    info.documentType = ZUNOString("Part");
    info.units = ZUNOString("Meter");
    info.lodCount = ZUNOString(c.count);
    info.currentLodId = ZUNOString("1");
    ZUNODynamicArray<ZUNOString> angular{ZUNOString("0.1")}, segLength{ZUNOString("2")}, chordal{ZUNOString("0.5")};
    d.GetJTDoc()->AddLODInfoDetails(angular, segLength, chordal);
    EXPECT_EQ(d.UpdateFileHeaderInfo(), jt::kOk);
    ZUNODocumentInformation* record = nullptr;
    d.GetFileHeader(record);
    ASSERT_NE(record, nullptr);
    // Compared as a sequence of pairs, so the order of the keys is checked along with their
    // values, and an additional key would fail.
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& v : record->GetValues()) values.emplace_back(v.first.toUTF8(), v.second.toUTF8());
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{{"FILE_NAME", "a.jt"},
                                                                         {"VERSION", "9.5"},
                                                                         {"UNITS", "Meter"},
                                                                         {"DOCUMENT_TYPE", "Part"},
                                                                         {"LOD_COUNT", c.count},
                                                                         {"CURRENT_LOD_ID", "1"}}));
    EXPECT_EQ(Texts(record->GetLODIdentifiers()), c.ids);
    EXPECT_EQ(Texts(record->GetLODAngular()), (std::vector<std::string>{"0.1"}));
    EXPECT_EQ(Texts(record->GetLODSegLength()), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Texts(record->GetLODChordal()), (std::vector<std::string>{"0.5"}));
  }
}

TEST_F(HeaderLoad, PreProcessAnswersZero) {
  // The answer is the same without a reader and after a load that failed on a one-byte file.
  EXPECT_EQ(doc->DoPreProcess(), jt::kOk);  // no reader yet
  GiveFile({1});
  doc->DoLoadHeader();
  EXPECT_EQ(doc->DoPreProcess(), jt::kOk);
}
