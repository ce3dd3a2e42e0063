// Product structure as component entities: which occurrences get one, with
// which colour, owner definition and instance, and which definitions are
// registered by key.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "SceneGraphBuilder.h"
#include "ZUNOJTOccurrenceData.h"
#include "ZUNOJTReaderFile.h"

// Sits outside the unnamed namespace because a type declared in there would be a different one
// from any that a header names as a friend.
struct ZUNOJTOccurrenceDataTestAccess {
  static std::set<std::string> Keys(const ZUNOJTOccurrenceData& o) {
    std::set<std::string> keys;
    o.definitions_.ForEach([&](const ZUNOString& k, ZUNOJTBaseNodeData* const&) { keys.insert(k.toUTF8()); });
    return keys;
  }
  static ZUNOJTBaseNodeData* Definition(const ZUNOJTOccurrenceData& o, const char* key) {
    ZUNOJTBaseNodeData* n = nullptr;
    o.definitions_.Find(ZUNOString(key), n);
    return n;
  }
};

namespace {

// Material IDs stay clear of the node IDs, which run from 1 to 7 in the same builder.
constexpr int kRed = 100, kGreen = 101, kBlue = 102;

struct Expected {
  char colour;  // 'r', 'g' or 'b'
  int owner;
  std::vector<int> instances;
};

struct Case {
  const char* name;
  std::function<void(SceneGraphBuilder&)> build;  // materials are added by the test
  std::function<void(SceneGraphBuilder&)> adjust;  // names, IDs and flags after linking
  // The node where the walk starts. It can differ from node 1, which carries the reader in every
  // case.
  int root;
  std::vector<Expected> components;
  std::set<std::string> definitions;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void Named(SceneGraphBuilder& g, int id, const char* name) { g.Node(id)->SetStoredTrimmedName(ZUNOString(name)); }
void NoAdjust(SceneGraphBuilder&) {}

// External roots sharing the key "Sub_20".
void SameKey(SceneGraphBuilder& g, std::initializer_list<int> ids) {
  for (int id : ids) {
    g.Node(id)->SetExternalRootFlag(1);
    // The stored name and the object ID together form the key, so several distinct nodes end up
    // with the same one.
    g.Node(id)->SetObjectId(20);
    Named(g, id, "Sub");
  }
}

const Case kCases[] = {
    {"root part with a material",
     [](SceneGraphBuilder& g) { g.Partition(1, {2}).Part(2, {3}, {kRed}).Group(3, {4}).Instance(4, 5, {kGreen}).Part(5); },
     NoAdjust, 2, {{'r', 2, {}}}, {"2"}},
    {"two coloured instances of one part",
     [](SceneGraphBuilder& g) {
       // Instances 2 and 3 have colours of their own, so each becomes a component owned by node 1
       // and the walk goes no deeper. Blue instance 6 below them therefore gives none.
       g.Partition(1, {2, 3}).Instance(2, 4, {kRed}).Instance(3, 4, {kGreen}).Part(4, {5}).Group(5, {6});
       g.Instance(6, 7, {kBlue}).Part(7);
     },
     NoAdjust, 1, {{'r', 1, {2}}, {'g', 1, {3}}}, {}},
    {"part as a direct child, named instance below an uncoloured group",
     [](SceneGraphBuilder& g) {
       // Red part 2 is a direct child and acts as its own instance, and it is registered under its
       // object ID as 2. Group 3 has no colour, so the walk enters it and makes it the owner of
       // instance 4. The name Nut matters: the next case has an unnamed single instance and gets
       // no component.
       g.Partition(1, {2, 3}).Part(2, {5}, {kRed}).Group(3, {4}).Instance(4, 6, {kGreen}).Instance(5, 6, {kBlue});
       g.Part(6);
     },
     [](SceneGraphBuilder& g) { Named(g, 4, "Nut"); }, 1, {{'r', 1, {2}}, {'g', 3, {4}}}, {"2"}},
    {"unnamed single instance child ends the walk",
     [](SceneGraphBuilder& g) { g.Partition(1, {2, 3}).Group(2, {4}).Group(3, {}).Instance(4, 5, {kGreen}).Part(5); },
     NoAdjust, 1, {}, {}},
    {"instance without colour, its subtree walked",
     [](SceneGraphBuilder& g) {
       // Instance 2 has no colour, so its definition is walked and group 4 becomes the owner. The
       // empty group 3 gives the partition a second child, so the look-through of single children
       // does not apply.
       g.Partition(1, {2, 3}).Instance(2, 4).Group(4, {5, 6}).Instance(5, 7, {kRed}).Instance(6, 7, {kGreen});
       g.Part(7).Group(3, {});
     },
     [](SceneGraphBuilder& g) { Named(g, 5, "Left"); }, 1, {{'r', 4, {5}}, {'g', 4, {6}}}, {}},
    {"unnamed single child level looked through",
     [](SceneGraphBuilder& g) { g.Partition(1, {2}).Group(2, {3, 4}).Instance(3, 5, {kRed}).Instance(4, 5, {kGreen}).Part(5); },
     NoAdjust, 1, {{'r', 1, {3}}, {'g', 1, {4}}}, {}},
    {"definition met again under its key is walked from the first",
     [](SceneGraphBuilder& g) {
       // Partitions 2 and 3 get one key. On reaching 3 the walk finds 2 registered and walks that
       // again, which yields red instance 4 twice and green instance 5 not at all.
       g.Partition(1, {2, 3}).Partition(2, {4}).Partition(3, {5}).Instance(4, 6, {kRed}).Instance(5, 6, {kGreen});
       g.Part(6);
     },
     [](SceneGraphBuilder& g) {
       SameKey(g, {2, 3});
       Named(g, 4, "A");
       Named(g, 5, "B");
     },
     1, {{'r', 2, {4}}, {'r', 2, {4}}}, {"Sub_20"}},
    // Without the path guard this recursed until the stack ran out.
    {"definition that resolves to an ancestor under walk",
     [](SceneGraphBuilder& g) { g.Partition(1, {2}).Partition(2, {3}).Instance(3, 4, {kRed}).Part(4); },
     [](SceneGraphBuilder& g) { SameKey(g, {1, 2}); }, 1, {}, {"Sub_20"}},
};

class Occurrences : public ::testing::TestWithParam<Case> {};

TEST_P(Occurrences, Components) {
  const Case& c = GetParam();
  SceneGraphBuilder g;
  g.Material(kRed, 1, 0, 0).Material(kGreen, 0, 1, 0).Material(kBlue, 0, 0, 1);
  c.build(g);
  // Nodes may name others that are declared after them, so linking waits until here. adjust then
  // works on linked nodes.
  g.Build();
  c.adjust(g);
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  // Nodes look for their reader up the parent chain, so setting it on node 1 serves the whole
  // tree. Without one the walk stops at its starting node.
  g.Node(1)->SetJTReader(&reader);

  ZUNOJTOccurrenceData data;
  data.ProcessOccurrenceData(g.Node(c.root));
  int count = -1;
  EXPECT_EQ(data.GetNumberOfComponents(count), 0u);
  // The loop indexes the expected list with i, so a different count has to end the test here.
  ASSERT_EQ(count, static_cast<int>(c.components.size()));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    ZUNOComponentEntityHandle h;
    ASSERT_EQ(data.GetComponent(i, h), 0u);
    const Expected& e = c.components[static_cast<size_t>(i)];
    float rgba[4];
    ASSERT_TRUE(h->GetColorRGBA(rgba));
    EXPECT_EQ(rgba[0], e.colour == 'r' ? 1.0f : 0.0f);
    EXPECT_EQ(rgba[1], e.colour == 'g' ? 1.0f : 0.0f);
    EXPECT_EQ(rgba[2], e.colour == 'b' ? 1.0f : 0.0f);
    EXPECT_EQ(rgba[3], 1.0f);
    EXPECT_EQ(h->GetOwnerComponentDefinition(), g.Node(e.owner));
    std::vector<void*> instances;
    for (int id : e.instances) instances.push_back(g.Node(id));
    EXPECT_EQ(h->GetComponentInstances(), instances);
  }
  EXPECT_EQ(ZUNOJTOccurrenceDataTestAccess::Keys(data), c.definitions);
}

INSTANTIATE_TEST_SUITE_P(Walk, Occurrences, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n;
                           // Googletest accepts only letters, digits and underscores in these
                           // names, hence the replacement. The cast keeps isalnum defined for
                           // negative char values.
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(OccurrenceData, WithoutReaderOnlyTheRootIsConsidered) {
  SceneGraphBuilder g;
  g.Material(kRed, 1, 0, 0).Partition(1, {2}, {kRed}).Instance(2, 3, {kRed}).Part(3).Build();
  ZUNOJTOccurrenceData data;
  data.ProcessOccurrenceData(g.Node(1));
  // A null root must neither crash nor add a component, so the count stays at 1.
  data.ProcessOccurrenceData(nullptr);
  int count = 0;
  data.GetNumberOfComponents(count);
  EXPECT_EQ(count, 1);  // the root's own component; nothing below without a reader
}

TEST(OccurrenceData, IndexBoundsAndCopy) {
  SceneGraphBuilder g;
  g.Material(kRed, 1, 0, 0).Partition(1, {2}).Part(2, {}, {kRed}).Build();
  ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
  g.Node(1)->SetJTReader(&reader);
  Named(g, 2, "Bolt");
  ZUNOJTOccurrenceData data;
  data.ProcessOccurrenceData(g.Node(1));
  ZUNOComponentEntityHandle sentinel(new ZUNOComponentEntity());
  // With one component only index 0 is valid, and these are its two neighbours.
  for (int index : {-1, 1}) {
    SCOPED_TRACE(index);
    ZUNOComponentEntityHandle h = sentinel;
    EXPECT_EQ(data.GetComponent(index, h), 0x1000001u);
    EXPECT_TRUE(h == sentinel);
  }
  ZUNOJTOccurrenceData copy(data);
  int count = 0;
  copy.GetNumberOfComponents(count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ZUNOJTOccurrenceDataTestAccess::Keys(copy), std::set<std::string>{"Bolt_2"});
  // A second walk appends and keeps the registered definitions.
  data.ProcessOccurrenceData(g.Node(1));
  data.GetNumberOfComponents(count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ZUNOJTOccurrenceDataTestAccess::Definition(data, "Bolt_2"), g.Node(2));
}

TEST(OccurrenceData, DefinitionKeys) {
  // The key is name, underscore, ID, and the underscore goes when either part is missing. An ID of
  // -1 counts as missing, while -7 is kept and gives Nut_-7.
  struct KeyCase { const char* name; int id; const char* key; } cases[] = {
      {"Bolt", 12, "Bolt_12"}, {"", 12, "12"}, {"Bolt", -1, "Bolt"}, {"", -1, ""}, {"Nut", -7, "Nut_-7"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.key);
    SceneGraphBuilder g;
    g.Partition(1, {2, 3}).Part(2).Group(3, {}).Build();  // two children: no look-through
    ZUNOJTReaderFile reader(ZUNOFileHandle(), true, true);
    g.Node(1)->SetJTReader(&reader);
    Named(g, 2, k.name);
    g.Node(2)->SetObjectId(k.id);
    ZUNOJTOccurrenceData data;
    data.ProcessOccurrenceData(g.Node(1));
    EXPECT_EQ(ZUNOJTOccurrenceDataTestAccess::Keys(data), std::set<std::string>{k.key});
  }
}

}  // namespace
