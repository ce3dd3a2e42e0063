/*
 * Follows one set of values through the annotation model: leaders go into a display, the display
 * is set on an annotation, and a view made from the annotation gives back the same plane.
 * Displays, leaders and annotations are shared through handles, while an annotation owns its
 * owners outright and copies them when it is copied. The getters fill an argument of the caller
 * and leave it alone when an index is out of range, so the tests load that argument with a marker
 * value first. Ownership is checked with a destructor counter, reference counts and pointer
 * comparisons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTAnnotationLeader.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTResultCodes.h"

namespace {
using Type = ZUNOJTAnnotation::AnnotationType;

// Counts how often owners of this class are destroyed.
class CountingOwner : public ZUNOJTOwner {
public:
  // The fixed type 18, reason 2, string id 4 and text are read back in the owner tests, so change
  // them together.
  CountingOwner(int id, int* deletes) : ZUNOJTOwner(id, 18, 2, 4, ZUNOString("text")), deletes_(deletes) {}
  // Runs through a base pointer when an annotation releases its owners. Owners that an annotation
  // makes while being copied are not of this class and do not count.
  ~CountingOwner() override { ++*deletes_; }

private:
  // Not owned. The counter must be declared before the annotation that holds the owner, so that it
  // outlives it.
  int* deletes_;
};

void ExpectPlane(const float plane[9], float value) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(plane[i], value) << "plane[" << i << "]";
}

// Nine values that differ as floats and doubles, in order.
const double kPlane9[9] = {0.1, 1.5, -2.25, 1.0, 0.0, 0.0, 1.0 / 3.0, 1e-3, 1e30};

// The plane goes in as doubles and comes out as floats, so the expected value is narrowed the same
// way: 0.1 as a float is not equal to 0.1 as a double.
void ExpectPlane9(const float plane[9]) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(plane[i], static_cast<float>(kPlane9[i])) << "plane[" << i << "]";
}

// The leader array is local and gone on return, so a test that reads leader 0 afterwards also
// shows that the display holds handles of its own.
ZUNOJTAnnotationDisplayHandle MakeDisplay() {
  ZUNODynamicArray<ZUNOJTAnnotationLeaderHandle> leaders;
  leaders.Add(ZUNOJTAnnotationLeaderHandle(new ZUNOJTAnnotationLeader(ZUNOPoint2D(1, 2), ZUNOPoint2D(3, 4))));
  return ZUNOJTAnnotationDisplayHandle(new ZUNOJTAnnotationDisplay(kPlane9, ZUNOPoint2D(5, 6), -2.0, 0.5, leaders));
}
}  // namespace

TEST(Annotation, IdentityAndName) {
  ZUNOJTAnnotationHandle a(new ZUNOJTAnnotation(42, ZUNOJTAnnotation::kNote, ZUNOString("Note 1")));
  EXPECT_EQ(a->GetAnnotationId(), 42);
  EXPECT_EQ(a->GetAnnotationType(), ZUNOJTAnnotation::kNote);
  ZUNOString name;
  a->GetAnnotationName(name);
  EXPECT_EQ(name.toUTF8(), "Note 1");
  a->SetAnnotationName(ZUNOString("Hole A"));
  a->GetAnnotationName(name);
  EXPECT_EQ(name.toUTF8(), "Hole A");
  // Filled beforehand, so that an empty result proves the call clears the vector.
  std::vector<int> ids{7, 8};
  a->GetAssociatedEntities(ids);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(a->GetOwnerCount(), 0);
}

TEST(Annotation, KindsAnswerTheirType) {
  // Made with a type that is not theirs: the four kinds with a constant of
  // their own answer it, note and feature control frame answer the stored one.
  const Type other = static_cast<Type>(99);
  struct Case {
    const char* name;
    ZUNOJTAnnotation* annotation;
    int ownType;   // the kind's GetAnnotationType
    int readType;  // made with its own type: what the base answers
  };
  const int id = 3;
  ZUNOJTAnnotationDimension* dimension = new ZUNOJTAnnotationDimension(id, other, ZUNOString());
  ZUNOJTAnnotationNote* note = new ZUNOJTAnnotationNote(id, other, ZUNOString());
  ZUNOJTAnnotationDatum* datum = new ZUNOJTAnnotationDatum(id, other, ZUNOString());
  ZUNOJTAnnotationDatumTarget* target = new ZUNOJTAnnotationDatumTarget(id, other, ZUNOString());
  ZUNOJTAnnotationGDT* gdt = new ZUNOJTAnnotationGDT(id, other, ZUNOString());
  ZUNOJTAnnotationSurfaceFinish* finish = new ZUNOJTAnnotationSurfaceFinish(id, other, ZUNOString());
  // The handles release the objects at the end of the test; the raw pointers stay in use to call
  // through each kind's own class.
  ZUNOJTAnnotationDimensionHandle hDimension(dimension);
  ZUNOJTAnnotationNoteHandle hNote(note);
  ZUNOJTAnnotationDatumHandle hDatum(datum);
  ZUNOJTAnnotationDatumTargetHandle hTarget(target);
  ZUNOJTAnnotationGDTHandle hGdt(gdt);
  ZUNOJTAnnotationSurfaceFinishHandle hFinish(finish);
  EXPECT_EQ(dimension->GetAnnotationType(), 0);
  EXPECT_EQ(note->GetAnnotationType(), 99);
  EXPECT_EQ(datum->GetAnnotationType(), 2);
  EXPECT_EQ(target->GetAnnotationType(), 3);
  EXPECT_EQ(gdt->GetAnnotationType(), 99);
  EXPECT_EQ(finish->GetAnnotationType(), 8);
  // The same object that answered 2 answers 99 through the base. The call is bound to the static
  // type, so code holding a base pointer sees the stored type and not the kind's constant.
  EXPECT_EQ(static_cast<ZUNOJTAnnotation*>(datum)->GetAnnotationType(), 99);

  // As the reader makes them.
  EXPECT_EQ(ZUNOJTAnnotationNote(1, ZUNOJTAnnotation::kNote, ZUNOString()).GetAnnotationType(), 1);
  EXPECT_EQ(ZUNOJTAnnotationGDT(1, ZUNOJTAnnotation::kFeatureControlFrame, ZUNOString()).GetAnnotationType(), 4);
  // Pins the numbers behind the names, which the kinds' own answers above must match.
  EXPECT_EQ(ZUNOJTAnnotation::kDimension, 0);
  EXPECT_EQ(ZUNOJTAnnotation::kDatumTarget, 3);
  EXPECT_EQ(ZUNOJTAnnotation::kSurfaceFinish, 8);

  // Copies keep the base fields.
  ZUNOJTAnnotationDatum copy(*datum);
  EXPECT_EQ(copy.GetAnnotationId(), id);
  EXPECT_EQ(static_cast<ZUNOJTAnnotation&>(copy).GetAnnotationType(), 99);
}

// AddOwner takes the object over and the caller's pointer by reference. An accepted owner leaves
// the pointer usable; a duplicate id deletes the new object and sets the pointer to null.
TEST(Annotation, OwnersAreUniqueByOwnerID) {
  int deletes = 0;
  ZUNOJTAnnotation a(1, ZUNOJTAnnotation::kDimension, ZUNOString());
  ZUNOJTOwner* none = nullptr;
  a.AddOwner(none);
  EXPECT_EQ(a.GetOwnerCount(), 0);

  ZUNOJTOwner* first = new CountingOwner(5, &deletes);
  a.AddOwner(first);
  EXPECT_NE(first, nullptr);
  // Id 5 is taken, so this second object is destroyed at once: the counter goes to 1 and the first
  // owner stays.
  ZUNOJTOwner* same = new CountingOwner(5, &deletes);
  a.AddOwner(same);
  EXPECT_EQ(same, nullptr);
  EXPECT_EQ(deletes, 1);
  ZUNOJTOwner* second = new ZUNOJTOwner(6, 17, 0, -1, ZUNOString());
  a.AddOwner(second);
  ASSERT_EQ(a.GetOwnerCount(), 2);

  ZUNOJTOwner* out = nullptr;
  a.GetOwnerAt(0, out);
  EXPECT_EQ(out, first);
  EXPECT_EQ(out->GetJTOwnerID(), 5);
  EXPECT_EQ(out->GetJTOwnerType(), 18);
  EXPECT_EQ(out->GetJTOwnerReason(), 2);
  EXPECT_EQ(out->GetJTOwnerStringId(), 4);
  ZUNOString text;
  out->GetJTOwnerString(text);
  EXPECT_EQ(text.toUTF8(), "text");
  a.GetOwnerAt(1, out);
  EXPECT_EQ(out, second);
  // With two owners, -1 and 2 are the nearest indices outside the range 0 to 1. The pointer passed
  // in must come back unchanged, not null.
  for (int index : {-1, 2}) {
    ZUNOJTOwner* kept = first;
    a.GetOwnerAt(index, kept);
    EXPECT_EQ(kept, first);
  }
}

// Each annotation releases its own owners: copy, destroy the original, read
// the copy, destroy the copy (ASan reports a double free or a stale read).
TEST(Annotation, CopyThenDestroyKeepsOwnersOfEach) {
  int deletes = 0;
  // Held by pointer so that the original can be destroyed in the middle of the test, while its
  // copy lives on.
  auto original = std::make_unique<ZUNOJTAnnotation>(9, ZUNOJTAnnotation::kDatum, ZUNOString("A"));
  ZUNOJTOwner* o1 = new CountingOwner(1, &deletes);
  ZUNOJTOwner* o2 = new CountingOwner(2, &deletes);
  original->AddOwner(o1);
  original->AddOwner(o2);
  ZUNOJTAnnotationDisplayHandle display(new ZUNOJTAnnotationDisplay());
  original->SetAnnotationDisplay(display);

  auto copy = std::make_unique<ZUNOJTAnnotation>(*original);
  original.reset();
  // Both owners went with the original, so the copy must have its own from here on.
  EXPECT_EQ(deletes, 2);
  ASSERT_EQ(copy->GetOwnerCount(), 2);
  ZUNOJTOwner* out = nullptr;
  copy->GetOwnerAt(1, out);
  ASSERT_NE(out, nullptr);
  // o2 is already deleted, so only its address is compared. The copy was made while o2 still
  // existed, so its owner cannot have been given the same address.
  EXPECT_NE(out, o2);
  EXPECT_EQ(out->GetJTOwnerID(), 2);
  ZUNOString text;
  out->GetJTOwnerString(text);
  EXPECT_EQ(text.toUTF8(), "text");
  // A duplicate is still refused by the copy.
  ZUNOJTOwner* again = new ZUNOJTOwner(1, 0, 0, 0, ZUNOString());
  copy->AddOwner(again);
  EXPECT_EQ(again, nullptr);
  // The display is shared, not copied.
  ZUNOJTAnnotationDisplayHandle shared;
  copy->GetAnnotationDisplay(shared);
  EXPECT_EQ(shared, display);
  EXPECT_EQ(copy->GetAnnotationId(), 9);
  // The counter must stay at 2. Had the copy taken over the pointers o1 and o2, releasing them
  // again would raise it to 4.
  copy.reset();
  EXPECT_EQ(deletes, 2);  // the copy's owners are its own
}

TEST(Annotation, DisplayPlaneOnlyWithADisplay) {
  ZUNOJTAnnotation a(1, ZUNOJTAnnotation::kNote, ZUNOString());
  float plane[9];
  // A marker no display here contains, so an untouched array can be told from a written one.
  for (float& v : plane) v = 7.0f;
  a.GetDisplayPlaneInfo(plane);
  ExpectPlane(plane, 7.0f);

  ZUNOJTAnnotationDisplayHandle display = MakeDisplay();
  a.SetAnnotationDisplay(display);
  ZUNOJTAnnotationDisplayHandle out;
  a.GetAnnotationDisplay(out);
  EXPECT_EQ(out, display);
  a.GetDisplayPlaneInfo(plane);
  ExpectPlane9(plane);
}

TEST(Annotation, EmptyArrowHeadIsIgnored) {
  ZUNOJTAnnotation a(1, ZUNOJTAnnotation::kNote, ZUNOString());
  ZUNOJTVisualArrowHandle empty;
  a.AddArrowHeadData(empty);
  ZUNODynamicArray<ZUNOJTVisualArrowHandle> arrows;
  // The array goes in with one entry and must come out with none: the getter clears it, and the
  // empty handle given to AddArrowHeadData was not stored.
  arrows.Add(empty);
  a.GetArrowHeadData(arrows);
  EXPECT_EQ(arrows.GetSize(), 0);
}

TEST(AnnotationDisplay, DefaultsAndLeaderBounds) {
  ZUNOJTAnnotationDisplay display;
  float plane[9];
  for (float& v : plane) v = 7.0f;
  display.GetDisplayPlane(plane);
  // A default display writes zeros over the marker, while an annotation without a display writes
  // nothing.
  ExpectPlane(plane, 0.0f);
  EXPECT_EQ(display.GetZDepth(), 0.0);
  EXPECT_EQ(display.GetHorizontalAngle(), 0.0);
  EXPECT_EQ(display.GetAnnotationLeaderCount(), 0);
  ZUNOJTAnnotationLeaderHandle leader;
  // With no leaders, index 0 is out of range as well.
  for (int index : {-1, 0, 1}) {
    display.GetAnnotationLeaderAt(index, leader);
    EXPECT_FALSE(leader.IsValid());
  }
  ZUNOJTAnnotationDisplay copy(display);
  EXPECT_EQ(copy.GetAnnotationLeaderCount(), 0);
}

TEST(AnnotationDisplay, KeepsWhatItIsMadeFrom) {
  ZUNOJTAnnotationDisplayHandle display = MakeDisplay();
  float plane[9];
  display->GetDisplayPlane(plane);
  ExpectPlane9(plane);
  ZUNOPoint2D point;
  display->GetDisplayPoint(point);
  EXPECT_EQ(point, ZUNOPoint2D(5, 6));
  EXPECT_EQ(display->GetZDepth(), -2.0);
  EXPECT_EQ(display->GetHorizontalAngle(), 0.5);
  ASSERT_EQ(display->GetAnnotationLeaderCount(), 1);
  ZUNOJTAnnotationLeaderHandle leader;
  display->GetAnnotationLeaderAt(0, leader);
  ASSERT_TRUE(leader.IsValid());
  // Starts as a valid handle, so the failed lookup at index 1 would show if it reset its argument.
  ZUNOJTAnnotationLeaderHandle kept = leader;
  display->GetAnnotationLeaderAt(1, kept);
  EXPECT_EQ(kept, leader);

  // A copy shares the leaders and copies the rest.
  ZUNOJTAnnotationDisplay copy(*display);
  copy.GetDisplayPlane(plane);
  ExpectPlane9(plane);
  copy.GetDisplayPoint(point);
  EXPECT_EQ(point, ZUNOPoint2D(5, 6));
  EXPECT_EQ(copy.GetZDepth(), -2.0);
  EXPECT_EQ(copy.GetHorizontalAngle(), 0.5);
  ZUNOJTAnnotationLeaderHandle shared;
  copy.GetAnnotationLeaderAt(0, shared);
  // Compares handles, so equality means the same leader object and not one with equal points.
  EXPECT_EQ(shared, leader);

  ZUNOJTAnnotationDisplay empty;
  // point still holds (5, 6) from the copy, so the default value below has to be written by this
  // call.
  empty.GetDisplayPoint(point);
  EXPECT_EQ(point, ZUNOPoint2D());
}

// The constructor stores its arguments in reverse: from (1, 2) and (3, 4), index 0 gives (3, 4)
// and index 1 gives (1, 2). Code that draws a leader from its points depends on this order.
TEST(AnnotationLeader, HoldsTheSecondPointFirst) {
  const ZUNOPoint2D a(1, 2), b(3, 4);
  ZUNOJTAnnotationLeader leader(a, b);
  ASSERT_EQ(leader.GetPointCount(), 2);
  ZUNOPoint2D p;
  leader.GetPointAt(0, p);
  EXPECT_EQ(p, b);
  leader.GetPointAt(1, p);
  EXPECT_EQ(p, a);
  for (int index : {-1, 2}) {
    ZUNOPoint2D kept(9, 9);
    leader.GetPointAt(index, kept);
    EXPECT_EQ(kept, ZUNOPoint2D(9, 9));
  }
  ZUNOJTAnnotationLeader copy(leader);
  copy.GetPointAt(0, p);
  EXPECT_EQ(p, b);
  EXPECT_EQ(ZUNOJTAnnotationLeader().GetPointCount(), 0);
}

TEST(AnnotationView, TakesTheDisplayPlaneOfItsAnnotation) {
  ZUNOJTAnnotation* annotation = new ZUNOJTAnnotation(4, ZUNOJTAnnotation::kNote, ZUNOString());
  // Keeps the annotation alive for the whole test, apart from any hold the view has on it.
  ZUNOJTAnnotationHandle held(annotation);
  ZUNOJTAnnotationDisplayHandle display = MakeDisplay();
  // Set before the view is made; a display that arrives later is not covered here.
  annotation->SetAnnotationDisplay(display);
  ZUNOJTAnnotationView view(annotation);
  float plane[9];
  view.GetPlaneInfo(plane);
  ExpectPlane9(plane);
  ZUNOJTAnnotationView copy(view);
  // Wipes the values read from the first view, or a copy that wrote nothing would pass.
  for (float& v : plane) v = 7.0f;
  copy.GetPlaneInfo(plane);
  ExpectPlane9(plane);
}

TEST(AnnotationView, HoldsItsAnnotationAndAnswersByIndex) {
  ZUNOJTAnnotation* annotation = new ZUNOJTAnnotation(4, ZUNOJTAnnotation::kDatum, ZUNOString());
  ZUNOJTAnnotationViewHandle view(new ZUNOJTAnnotationView(annotation));
  // No handle was made in this test, so the single reference is the view's own.
  EXPECT_EQ(annotation->GetReferenceCount(), 1);  // the view keeps it alive

  ZUNOJTAnnotationHandle out;
  EXPECT_EQ(view->GetAnnotionAt(0, out), jt::kOk);
  EXPECT_EQ(out.get(), annotation);
  for (int index : {1, -1}) {
    ZUNOJTAnnotationHandle kept;
    EXPECT_EQ(view->GetAnnotionAt(index, kept), jt::kFailure);
    EXPECT_FALSE(kept.IsValid());
  }
  // A second handle to the annotation, to show that a failed lookup keeps a valid handle as it
  // keeps an empty one above.
  ZUNOJTAnnotationHandle same(out);
  EXPECT_EQ(view->GetAnnotionAt(1, same), jt::kFailure);
  EXPECT_EQ(same.get(), annotation);

  // Without a display the plane stays as the view was made.
  float plane[9];
  for (float& v : plane) v = 7.0f;
  view->GetPlaneInfo(plane);
  // The view overwrites the marker with zeros, whereas asking the annotation directly would have
  // left 7 in place.
  ExpectPlane(plane, 0.0f);

  ZUNOJTAnnotationView copy(*view);
  EXPECT_EQ(copy.GetAnnotionAt(0, out), jt::kOk);
  EXPECT_EQ(out.get(), annotation);
}

// A view made from null still has one entry: index 0 succeeds with an empty handle and index 1
// fails. A caller must therefore test the handle as well as the result code.
TEST(AnnotationView, NullAnnotationGivesAnEmptyEntry) {
  ZUNOJTAnnotation* none = nullptr;
  ZUNOJTAnnotationView view(none);
  ZUNOJTAnnotationHandle out;
  EXPECT_EQ(view.GetAnnotionAt(0, out), jt::kOk);
  EXPECT_FALSE(out.IsValid());
  EXPECT_EQ(view.GetAnnotionAt(1, out), jt::kFailure);
}
