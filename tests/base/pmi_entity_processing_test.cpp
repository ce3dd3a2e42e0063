// PMI entities become annotations: the builder contract of every kind (IDs,
// names, views, the first annotation of an ID kept), the associations
// (model views, linked entities, owners, texts, CAD-tag resolution), the
// shared operations and the accessors. Fixtures come from the test-side
// element writer; expected values from the element layout and the rules.
#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <locale.h>
#include <memory>
#include <string>
#include <vector>

#include "JTFormatConstants.h"
#include "MetaDataAccess.h"
#include "PMIElementWriter.h"
#include "TestReaders.h"
#include "ZUNOEvents.h"
#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTModelView.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTPMIPolygonData.h"

namespace {
using Access = ZUNOJTMetaDataTestAccess;
using pmiw::Association;
using pmiw::Entity;
using Type = ZUNOJTAnnotation::AnnotationType;

void ReadPMI(ZUNOJTMetaData& m, const ByteWriter& w) {
  auto r = MemReader(w);
  _GUID g = jt::kPMIManagerMetaDataGuid;
  m.ReadConcreteMetaData(r.get(), g);
}

// An association word: index in bits 0-11, type in bits 24-30, CAD-tag flag in bit 31.
int32_t Word(int type, int index, bool cadTag = false) {
  return static_cast<int32_t>((cadTag ? 0x80000000u : 0u) | (static_cast<uint32_t>(type) << 24) |
                              static_cast<uint32_t>(index));
}

Entity Make(uint16_t type, int32_t nameId, std::vector<pmiw::Property> properties = {}) {
  Entity e;
  e.type = type;
  e.nameId = nameId;
  e.properties = std::move(properties);
  return e;
}

const std::vector<std::u16string> kStrings = {u"Hole", u"Slot", u"assoc text", u"second text"};

// One entity of each kind, a second dimension with the first one's ID and
// an entity of another type; CAD tags give the entities the IDs 100 to 107
// (the second dimension 102 again) and leave the two model views 0 and 1.
std::vector<Entity> Entities() {
  return {
      Make(256, 0, {{u"Description", u"Hole \"B\""}}),                                    // note 100
      Make(65, 1, {{u"Description", u"Hole \"A\""}}),                                     // surface finish 101
      Make(130, -1, {{u"Description", u"plain"}}),                                        // dimension 102
      Make(132, 4, {{u"Description", u"\"A\""}}),                                         // datum 103
      Make(136, INT_MAX, {{u"Description", u"x\"y\"z"}, {u"Description", u"p\"q"}}),    // datum target 104
      Make(129, 1),                                                                       // FCF 105
      Make(781, 0),                                                                       // dimension 102 again
      Make(784, 0),                                                                       // no kind, 107
  };
}

// Indices 0 and 1 (the model views) are kind 0, the rest kind 1.
const pmiw::CADTags kTags = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, {0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
                             {0, 0, 100, 101, 102, 103, 104, 105, 102, 107}, {}};

std::vector<Association> Associations() {
  return {
      {Word(8, 101), 0, 1, Word(17, 0), -1},           // view 0 lists the surface finish
      {Word(8, 101), 0, 1, Word(17, 0), -1},           // ... twice
      {Word(7, 101), 0, 1, Word(17, 1), -1},           // source type 7: nothing
      {Word(1, 2, true), 0, 1, Word(17, 1), -1},       // CAD tag 2 = 100: view 1 lists the note
      {Word(0, 107), 0, 1, Word(17, 1), -1},           // 107 has no annotation: nothing
      {Word(2, 100), 0, 5, Word(18, 103), 2},          // note linked to the datum, owner and text
      {Word(2, 100), 0, 5, Word(18, 999), 3},          // no annotation 999: no owner, no text
      {Word(3, 4, true), 0, 6, Word(5, 50), -1},       // CAD tag 4 = 102: dimension owner 50, no text
      {Word(2, 100), 0, 7, Word(18, 5, true), 3},      // CAD tag 5 = 103 again: text, owner dropped
      {Word(2, 999), 0, 7, Word(5, 1), 2},             // no source annotation: nothing
      {Word(4, 105), 0, 8, Word(0, 7), 4},             // string ID = table size: empty text
      {Word(4, 104), 0, 9, Word(3, 8), INT_MAX},       // string ID INT_MAX: empty text
  };
}

ByteWriter SixKindElement() {
  pmiw::Element e(8);
  e.designGroups({}).associations(Associations()).userAttributes(0).strings(kStrings).modelViews({{}, {}});
  e.entities(Entities());
  e.polygons(1, {1}, {0, 0, 0}, {5}, {{{1}, {0, 1}, {2}, {0.5f, 1.5f, 2.5f}, {}, {}, {}}});
  e.cadTags(kTags);
  return e.bytes();
}

struct Built {
  int type, id;
  std::string name;
  int owners;
};

Built Describe(ZUNOJTAnnotation* a) {
  if (!a) return {-99, -99, "(null)", -1};
  ZUNOString name;
  a->GetAnnotationName(name);
  return {static_cast<int>(a->GetAnnotationType()), a->GetAnnotationId(), name.toUTF8(), a->GetOwnerCount()};
}

ZUNOJTAnnotation* ViewAnnotation(const ZUNOJTMetaData& m, int index) {
  ZUNOJTAnnotationView* view = nullptr;
  m.GetAnnotationViewAt(index, view);
  if (!view) return nullptr;
  ZUNOJTAnnotationHandle handle;
  return view->GetAnnotionAt(0, handle) == 0u ? handle.get() : nullptr;
}

struct Owner {
  int id, type, reason, stringId;
  std::string text;
  bool operator==(const Owner& o) const {
    return id == o.id && type == o.type && reason == o.reason && stringId == o.stringId && text == o.text;
  }
};

std::vector<Owner> Owners(ZUNOJTAnnotation* a) {
  std::vector<Owner> list;
  for (int i = 0; a && i < a->GetOwnerCount(); ++i) {
    ZUNOJTOwner* o = nullptr;
    a->GetOwnerAt(i, o);
    ZUNOString text;
    o->GetJTOwnerString(text);
    list.push_back({o->GetJTOwnerID(), o->GetJTOwnerType(), o->GetJTOwnerReason(), o->GetJTOwnerStringId(), text.toUTF8()});
  }
  return list;
}

class PMIEntityProcessing : public ::testing::Test {
protected:
  void SetUp() override {
    ZUNOEventRecorder::Clear();
    ReadPMI(m, SixKindElement());
    ASSERT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), 0u);
  }
  ZUNOJTAnnotation* WithID(int id) const {
    ZUNOJTAnnotation* a = nullptr;
    m.GetAnnotationWithID(id, a);
    return a;
  }
  ZUNOJTMetaData m;
};

}  // namespace

// Each entity of the six kinds gets one annotation and one view, in the
// order notes, surface finishes, dimensions, datums, datum targets, FCFs;
// names come from the string table and, but for the note, from each
// "Description" without its quotes.
TEST_F(PMIEntityProcessing, EveryKindGetsItsAnnotationAndView) {
  EXPECT_EQ(m.GetPMIEntsCount(), 7);
  const Built want[] = {
      {1, 100, "Hole", 1},  // a note keeps its string-table name
      {8, 101, "Hole A", 0},
      {0, 102, "", 1},      // "plain" has no quote: the created (empty) name stays
      {0, 102, "Hole", 0},  // the second dimension with ID 102
      {2, 103, "", 0},      // "\"A\"" is one piece; name string ID = table size
      {3, 104, "pq", 1},    // name string ID INT_MAX; the last description wins
      {4, 105, "Slot", 1},
  };
  ASSERT_EQ(m.GetAnnotationViewCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const Built got = Describe(ViewAnnotation(m, i));
    EXPECT_EQ(got.type, want[i].type);
    EXPECT_EQ(got.id, want[i].id);
    EXPECT_EQ(got.name, want[i].name);
    EXPECT_EQ(got.owners, want[i].owners);
  }
  // The first annotation of an ID stays in the map; the second keeps its view.
  EXPECT_EQ(WithID(102), ViewAnnotation(m, 2));
  EXPECT_NE(WithID(102), ViewAnnotation(m, 3));
  ZUNOJTAnnotation* untouched = ViewAnnotation(m, 0);
  ZUNOJTAnnotation* out = untouched;
  m.GetAnnotationWithID(107, out);  // the entity of another type has none
  EXPECT_EQ(out, untouched);
  ZUNOJTAnnotation* none = nullptr;
  ZUNOJTAnnotationViewHandle other(new ZUNOJTAnnotationView(none));
  for (int index : {-1, 7}) {
    ZUNOJTAnnotationView* view = other;
    m.GetAnnotationViewAt(index, view);
    EXPECT_EQ(view, other.get()) << index;
  }
}

TEST_F(PMIEntityProcessing, AssociationsGiveModelViewsLinksOwnersAndTexts) {
  // Destination 17: the source IDs of the listed types, once per association.
  EXPECT_EQ(Access::ViewAnnotationIDs(m, 0), (std::vector<int>{101, 101}));
  EXPECT_EQ(Access::ViewAnnotationIDs(m, 1), (std::vector<int>{100}));
  EXPECT_EQ(m.GetEntityCountForView(0), 2);
  EXPECT_EQ(m.GetEntityCountForView(1), 1);
  EXPECT_EQ(m.GetEntityCountForView(2), 0);

  // Destination 18: the destination's annotation in the linked map.
  const auto linked = m.GetLinkedPMIEntitiesMap();
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked.at(103), WithID(103));

  EXPECT_EQ(Owners(WithID(100)), (std::vector<Owner>{{103, 18, 5, 2, "assoc text"}}));
  EXPECT_EQ(Owners(WithID(102)), (std::vector<Owner>{{50, 5, 6, -1, ""}}));
  EXPECT_EQ(Owners(WithID(105)), (std::vector<Owner>{{7, 0, 8, 4, ""}}));
  EXPECT_EQ(Owners(WithID(104)), (std::vector<Owner>{{8, 3, 9, INT_MAX, ""}}));
  EXPECT_TRUE(Owners(WithID(101)).empty());
  EXPECT_TRUE(Owners(WithID(103)).empty());

  // Every resolved association's non-empty text, the dropped owner's too.
  ASSERT_EQ(m.propertyNames.size(), 2u);
  EXPECT_EQ(m.propertyNames[0].toUTF8(), "assoc text");
  EXPECT_EQ(m.propertyNames[1].toUTF8(), "second text");
}

TEST_F(PMIEntityProcessing, AccessorsAnswerInsideTheirListsOnly) {
  ASSERT_NE(m.GetModelView(1), nullptr);
  EXPECT_EQ(m.GetModelView(1)->GetID(), 1);
  EXPECT_EQ(m.GetModelView(2), nullptr);
  EXPECT_EQ(m.GetModelView(-1), nullptr);

  ZUNOString text("kept");
  m.GetStringByID(2, text);
  EXPECT_EQ(text.toUTF8(), "assoc text");
  for (int id : {-1, 4, INT_MAX}) {
    text = ZUNOString("kept");
    m.GetStringByID(id, text);
    EXPECT_EQ(text.toUTF8(), "kept") << id;
  }

  ZUNODynamicArray<ZUNOJTPMIPolygonData*> polygons{nullptr, nullptr};
  m.GetPolygonData(polygons);
  ASSERT_EQ(polygons.GetSize(), 1);
  ZUNODynamicArray<float> points{9.0f};
  m.GetPolygonPoints(polygons[0], points);
  EXPECT_EQ(points, (ZUNODynamicArray<float>{0.5f, 1.5f, 2.5f}));
  m.GetPolygonPoints(nullptr, points);
  EXPECT_EQ(points.GetSize(), 3);

  // The caller's list becomes a copy of the graphical PMI: one per entity
  // with an annotation (the second dimension's ID finds the first one's).
  ZUNODynamicArray<ZUNOJTVisualPMIHandle> visual;
  visual.Add(ZUNOJTVisualPMIHandle());
  EXPECT_EQ(m.GetJTVisualPMIEntities(visual), 7);
  ASSERT_EQ(visual.GetSize(), 7);
  EXPECT_TRUE(visual[0].IsValid());
}

// The unbuilt kinds' members change nothing.
TEST_F(PMIEntityProcessing, EmptyMembersReturnAtOnce) {
  ZUNOJTGenericEntity* entity = m.GetGenericEnts(0);
  using Member = void (ZUNOJTMetaData::*)(ZUNOJTGenericEntity*&);
  for (Member member : {&ZUNOJTMetaData::ProcessAttributeNote, &ZUNOJTMetaData::ProcessBalloonNote,
                        &ZUNOJTMetaData::ProcessCompositeFCF, &ZUNOJTMetaData::ProcessCoordinateNote,
                        &ZUNOJTMetaData::ProcessGDT, &ZUNOJTMetaData::ProcessMaterialSpecification,
                        &ZUNOJTMetaData::ProcessPartSpecification, &ZUNOJTMetaData::ProcessProcessSpecification,
                        &ZUNOJTMetaData::ProcessbundleNote})
    (m.*member)(entity);
  EXPECT_EQ(entity, m.GetGenericEnts(0));
  EXPECT_EQ(m.GetAnnotationViewCount(), 7);
  EXPECT_EQ(m.propertyNames.size(), 2u);
}

// A second element read into the object builds its own entities and
// associations only: the first one's are not built again (they would give
// each of its entities a second annotation and view). A failed read builds
// nothing.
TEST_F(PMIEntityProcessing, ASecondElementBuildsOnlyWhatItAdds) {
  ReadPMI(m, SixKindElement());
  EXPECT_EQ(m.GetPMIEntsCount(), 14);
  EXPECT_EQ(m.GetAnnotationViewCount(), 14);
  // String IDs index the appended table: the second read's string ID 4 is
  // its own first string, so one text more.
  ASSERT_EQ(m.propertyNames.size(), 5u);
  EXPECT_EQ(m.propertyNames[4].toUTF8(), "Hole");
  EXPECT_EQ(Access::ViewAnnotationIDs(m, 0), (std::vector<int>{101, 101, 101, 101}));
  // The map keeps the first element's annotations; owners with IDs already
  // held are dropped.
  EXPECT_EQ(WithID(100), ViewAnnotation(m, 0));
  EXPECT_EQ(Owners(WithID(100)).size(), 1u);
  const ByteWriter whole = SixKindElement();
  ByteWriter cut;
  cut.raw(whole.bytes().data(), whole.size() - 1);
  ReadPMI(m, cut);
  EXPECT_EQ(ZUNOEventRecorder::Count(ZUNOEventKind::Error), 1u);
  EXPECT_EQ(m.GetAnnotationViewCount(), 14);
  EXPECT_EQ(m.propertyNames.size(), 5u);
}

// Without CAD tags every entity keeps ID -1: one map entry, every view.
TEST(PMIEntityProcessingIDs, WithoutCADTagsAllShareOneID) {
  pmiw::Element e(8);
  e.designGroups({}).associations({{Word(8, 0), 0, 1, Word(17, 0), 0}}).userAttributes(0).strings(kStrings);
  e.modelViews({{}}).entities(Entities()).noPolygons().noCADTags();
  ZUNOJTMetaData m;
  ReadPMI(m, e.bytes());
  EXPECT_EQ(m.GetAnnotationViewCount(), 7);
  ZUNOJTAnnotation* a = nullptr;
  m.GetAnnotationWithID(-1, a);
  EXPECT_EQ(a, ViewAnnotation(m, 0));
  EXPECT_EQ(m.GetEntityCountForView(0), 0);  // raw index 0 names no annotation
  EXPECT_TRUE(m.propertyNames.empty());
}

// An index becomes an ID through the CAD tags only with the flag set, a
// kind list, kind 1 at the index and a 32-bit value there.
TEST(PMIEntityProcessingIDs, CADTagResolution) {
  struct Case {
    const char* name;
    ZUNODynamicArray<int> kinds, values;
    int index, flag, id;
  } cases[] = {
      {"flag off", {1, 1}, {40, 41}, 1, 0, 1},
      {"empty kind list", {}, {40, 41}, 1, 1, 1},
      {"kind 1", {1, 1}, {40, 41}, 1, 1, 41},
      {"kind 0", {1, 0}, {40, 41}, 1, 1, 1},
      {"outside the kind list", {1, 1}, {40, 41, 42}, 2, 1, 2},
      {"no value at the index", {1, 1}, {40}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    ZUNOJTMetaData m;
    Access::SetCADTags(m, c.kinds, c.values);
    EXPECT_EQ(Access::ResolveAssociationID(m, c.index, c.flag), c.id) << c.name;
  }
}

// Model views list sources of the types 0-6, 8 and 18, and only IDs that
// have an annotation.
TEST(PMIEntityProcessingIDs, ModelViewSourceTypes) {
  ZUNOJTMetaData m;
  Access::Register(m, ZUNOJTAnnotationHandle(new ZUNOJTAnnotation(5, ZUNOJTAnnotation::kNote, ZUNOString())));
  std::vector<int> expected;
  for (int type = -1; type <= 20; ++type) {
    Access::AddToModelView(m, 5, type, 3);
    const bool listed = (type >= 0 && type <= 6) || type == 8 || type == 18;
    if (listed) expected.push_back(5);
    EXPECT_EQ(Access::ViewAnnotationIDs(m, 3), expected) << "source type " << type;
  }
  Access::AddToModelView(m, 6, 8, 3);  // no annotation 6
  Access::AddToModelView(m, 6, 8, 4);
  EXPECT_EQ(Access::ViewAnnotationIDs(m, 3).size(), expected.size());
  EXPECT_EQ(m.GetEntityCountForView(4), 0);
}

TEST(PMISharedOperations, SetJTAnnotationName) {
  struct Case {
    const char* text;
    const char* name;
  } cases[] = {
      {"Hole \"A\"", "Hole A"},
      {"\"Hole\" \"A\"", "Hole A"},
      {"a\"b\"c\"d", "abcd"},
      {"plain", "created"},    // one piece
      {"\"A\"", "created"},    // one piece between quotes
      {"\"\"\"", "created"},   // no piece
      {"", "created"},
  };
  ZUNOJTMetaData m;
  for (const Case& c : cases) {
    ZUNOJTAnnotationHandle handle(new ZUNOJTAnnotation(1, ZUNOJTAnnotation::kDatum, ZUNOString("created")));
    ZUNOJTAnnotation* a = handle;
    m.SetJTAnnotationName(ZUNOString(c.text), a);
    EXPECT_EQ(Describe(a).name, c.name) << c.text;
  }
  ZUNOJTAnnotation* none = nullptr;
  m.SetJTAnnotationName(ZUNOString("Hole \"A\""), none);
  EXPECT_EQ(none, nullptr);
}

TEST(PMISharedOperations, PointFromString) {
  struct Case {
    const char* text;
    double x, y, z;
  } cases[] = {
      {"1.5 -2 3e1", 1.5, -2, 30},
      {"  4   5 6 ", 4, 5, 6},   // runs of blanks are one separator
      {"1 2", 7, 8, 9},          // two tokens: unchanged
      {"1 2 3 4", 7, 8, 9},      // four tokens: unchanged
      {"", 7, 8, 9},
      {"1 x 3", 1, 8, 3},        // a token that does not parse keeps its coordinate
      {"1,5 2 3", 7, 2, 3},      // C locale: no decimal comma
      {"1\t2 3", 7, 8, 9},       // only blanks separate: two tokens
  };
  ZUNOJTMetaData m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZUNOPoint3D p(7, 8, 9);
    m.GetZUNOPoint3DFromString(ZUNOString(c.text), p);
    EXPECT_EQ(p, ZUNOPoint3D(c.x, c.y, c.z));
  }
}

TEST(PMISharedOperations, RoundValueToPrecision) {
  struct Case {
    double value;
    int precision;
    double rounded;
  } cases[] = {
      {1.23456, 2, 1.23}, {1.23456, 0, 1.0}, {1234.5, -1, 1230.0}, {2.5, 0, 3.0}, {-2.5, 0, -3.0}, {0.125, 2, 0.13},
  };
  ZUNOJTMetaData m;
  for (const Case& c : cases) {
    double v = c.value;
    int p = c.precision;
    m.RoundValueToPrecision(v, p);
    EXPECT_DOUBLE_EQ(v, c.rounded) << c.value << " at " << c.precision;
  }
}

TEST(PMISharedOperations, ToleranceTypeFromThePMIString) {
  struct Case {
    const char* text;
    int type;
  } cases[] = {
      {"\\X2\\00B1\\X0\\0.1", 4},
      {"00B1 u+0.1 n-0.2", 4},      // "00B1" wins over "u+"
      {"10 u+0.1 n-0.2", 1},
      {"10 u+0.1", 6},
      {"10 n-0.2 u+0.1", 1},        // the order of the marks does not matter
      {"\\u0.1\\n0.2", 3},
      {"\\u0.1", 7},                // "\u" alone: unchanged
      {"\\n0.2", 7},
      {"U+0.1", 7},                 // marks are case-sensitive
      {"", 7},
  };
  ZUNOJTMetaData m;
  for (const Case& c : cases) {
    int type = 7;
    Access::DecideToleranceType(m, type, ZUNOString(c.text));
    EXPECT_EQ(type, c.type) << c.text;
  }
}

// The entity pass runs under a C numeric locale and gives the calling
// thread's locale back; the results do not depend on the locale.
TEST(PMIEntityProcessingLocale, GermanNumericLocale) {
  locale_t german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if ((german = newlocale(LC_ALL_MASK, name, nullptr))) break;
  if (!german) GTEST_SKIP() << "locale de_DE is not installed";
  const locale_t before = uselocale(german);
  ZUNOJTMetaData m;
  ReadPMI(m, SixKindElement());
  const std::string decimalPoint = localeconv()->decimal_point;
  ZUNOPoint3D p;
  m.GetZUNOPoint3DFromString(ZUNOString("1.5 -2 3e1"), p);
  uselocale(before);
  freelocale(german);
  EXPECT_EQ(decimalPoint, ",");
  EXPECT_EQ(p, ZUNOPoint3D(1.5, -2, 30));
  EXPECT_EQ(m.GetAnnotationViewCount(), 7);
  EXPECT_EQ(Describe(ViewAnnotation(m, 1)).name, "Hole A");
  EXPECT_EQ(m.propertyNames.size(), 2u);
}
