// The copy constructors written by hand name each member they copy (deep
// copies, members a copy must not take over). A member added to one of these
// classes, or to a base class, changes the class's size and stops this file
// from compiling: copy the new member in the copy constructor (or state there
// why a copy leaves it out), then write the new size here.
#include <gtest/gtest.h>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAnnotationDRF.h"
#include "ZUNOJTAnnotationDatumRef.h"
#include "ZUNOJTAnnotationDatumRefBox.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTAnnotationDisplay.h"
#include "ZUNOJTAnnotationLeader.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTAnnotationToleranceCompartment.h"
#include "ZUNOJTAnnotationView.h"
#include "ZUNOJTMultiProcStruct.h"
#include "ZUNOJTOccurrenceData.h"
#include "ZUNOJTOwner.h"
#include "ZUNOJTPartitionNodeData.h"
#include "ZUNOJTPrimitiveSet.h"
#include "ZUNOJTShapeLOD.h"
#include "ZUNOJTStringPropertyAtomData.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualEntity.h"
#include "ZUNOJTWireHarness.h"

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// These checks run while compiling, so no test case has to execute for them to fail. The byte
// counts hold for the x86-64 layout with its 8-byte pointers, and other targets build this file
// without them, so measure a new size on a build that meets the #if.
static_assert(sizeof(ZUNOJTShapeLOD) == 408, "ZUNOJTShapeLOD changed: check its copy constructor");
static_assert(sizeof(ZUNOJTPartitionNodeData) == 576, "ZUNOJTPartitionNodeData changed: check its copy constructor");
static_assert(sizeof(ZUNOJTStringPropertyAtomData) == 56,
              "ZUNOJTStringPropertyAtomData changed: check its copy constructor");
static_assert(sizeof(ZUNOJTVisualEntity) == 144, "ZUNOJTVisualEntity changed: check its copy constructor");
static_assert(sizeof(ZUNOJTOccurrenceData) == 216, "ZUNOJTOccurrenceData changed: check its copy constructor");
// The message names CopyFrom rather than a copy constructor, so that is the function to compare
// with the member list when this size moves.
static_assert(sizeof(ZUNOJTMultiProcStruct) == 592, "ZUNOJTMultiProcStruct changed: check CopyFrom");
static_assert(sizeof(ZUNOJTWireHarness) == 224, "ZUNOJTWireHarness changed: check its copy constructor");
// No header included here carries the name of this type or of BundleSpineCurve; both arrive
// through one of the headers above.
static_assert(sizeof(NurbsXYZCurve) == 88, "NurbsXYZCurve changed: check its copy constructor");
static_assert(sizeof(BundleSpineCurve) == 48, "BundleSpineCurve changed: check its copy constructor");
static_assert(sizeof(ZUNOJTPrimitiveSet) == 136, "ZUNOJTPrimitiveSet changed: check its copy constructor");
// A size also moves when a base class or a member held by value grows. One edit can therefore fail
// several of these lines at once, and each named class needs its own look before its number is
// changed.
static_assert(sizeof(ZUNOJTAnnotation) == 144, "ZUNOJTAnnotation changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationNote) == 288, "ZUNOJTAnnotationNote changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationDisplay) == 144, "ZUNOJTAnnotationDisplay changed: check its copy constructor");
// For example, a pointer appended to this 40-byte class makes it 48 bytes, and the comparison with
// 40 stops the build.
static_assert(sizeof(ZUNOJTAnnotationLeader) == 40, "ZUNOJTAnnotationLeader changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationView) == 80, "ZUNOJTAnnotationView changed: check its copy constructor");
static_assert(sizeof(ZUNOJTOwner) == 64, "ZUNOJTOwner changed: check its copy constructor");
static_assert(sizeof(ZUNOJTText) == 200, "ZUNOJTText changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationToleranceCompartment) == 328,
              "ZUNOJTAnnotationToleranceCompartment changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationDRF) == 96, "ZUNOJTAnnotationDRF changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationDatumRefBox) == 72,
              "ZUNOJTAnnotationDatumRefBox changed: check its copy constructor");
// The 144 here matches other classes in the list, but the numbers are independent: update just the
// lines that fail.
static_assert(sizeof(ZUNOJTAnnotationDatumRef) == 144, "ZUNOJTAnnotationDatumRef changed: check its copy constructor");
static_assert(sizeof(ZUNOJTAnnotationDimension) == 1168,
              "ZUNOJTAnnotationDimension changed: check its copy constructor");
// A further class with a handwritten copy constructor needs its own line before the #endif, since
// nothing here finds such classes by itself.
static_assert(sizeof(ZUNOJTAnnotationSurfaceFinish) == 608,
              "ZUNOJTAnnotationSurfaceFinish changed: check its copy constructor");
#endif

}  // namespace
