// Test-side access to the stored arrays of the B-rep data objects, so getter
// tests can build exact fixtures without going through the packet codecs.
#pragma once
#include <memory>

#include "ZUNOJT2DCurveData.h"
#include "ZUNOJT3DCurveData.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTPointData.h"
#include "ZUNOJTSurfaceData.h"
#include "ZUNOJTTopologyData.h"
#include "ctpntWeight.h"
#include "nonTrivialKnotVector.h"

// Opens the stored fields of the B-rep data objects to tests in two ways. Bundles of pointers and
// non-const references let a fixture fill an object in place, after which its ordinary getters can
// be called on it; const views and a copied set of counts let a test inspect what an object holds.
// Nothing here allocates, resizes or checks, so the fixture itself has to keep counts and array
// lengths in step. Pointers and references last only as long as the object they came from.
struct BrepTestAccess {
  // One NURBS entity kind's per-entity arrays, as the fixtures fill them.
  struct Nurbs {
    // Setting the count does not resize the arrays; each has to be filled to match.
    int* count;
    // Points at the owning pointer itself, so a fixture can install a new record, which the data
    // object then owns and frees.
    std::unique_ptr<nonTrivialKnotVector>* categories;
    ZUNODynamicArray<int>* baseTypes;
    ZUNODynamicArray<int>* degrees;
    ZUNODynamicArray<int>* ctpCounts;
    ZUNODynamicArray<int>* dimensions;
    ZUNODynamicArray<int>* reserved;
    std::unique_ptr<ctpntWeight>* weights;
    ZUNODynamicArray<double>* controlPoints;
    ZUNODynamicArray<double>* knots;
  };

  static Nurbs Of(ZUNOJT3DCurveData& c) {
    // The values are matched to the members of Nurbs by position. Five neighbours share the type
    // ZUNODynamicArray<int>*, so swapping two of them would still compile and fill the wrong
    // array.
    return {&c.curveCount_, &c.knotCategories_, &c.baseTypes_, &c.degrees_, &c.ctpCounts_,
            &c.dimensions_, &c.reserved_,       &c.weights_,   &c.controlPoints_, &c.knots_};
  }
  static Nurbs Of(ZUNOJT2DCurveData& c) {
    return {&c.curveCount_, &c.knotCategories_, &c.baseTypes_, &c.degrees_, &c.ctpCounts_,
            &c.dimensions_, &c.reserved_,       &c.weights_,   &c.controlPoints_, &c.knots_};
  }
  // The U or V direction of surfaces (dimensions, base types, reserved,
  // weights and control points are shared by both).
  static Nurbs Of(ZUNOJTSurfaceData& s, bool u) {
    // The flag u selects four members: knot categories, degrees, control-point counts and knots.
    // The other six are the same pointers for both directions, so writing weights through the V
    // bundle also replaces those set through the U bundle.
    return {&s.surfaceCount_, u ? &s.uKnotCategories_ : &s.vKnotCategories_, &s.baseTypes_,
            u ? &s.uDegrees_ : &s.vDegrees_, u ? &s.uCtpCounts_ : &s.vCtpCounts_, &s.dimensions_, &s.reserved_,
            &s.weights_, &s.controlPoints_, u ? &s.uKnots_ : &s.vKnots_};
  }

  struct Trivial2D {
    int* domainLoopFlag;
    int* boxLoopFlag;
    int* uvCurveFlag;
    ZUNODynamicArray<int>* domainLoopIndices;
    ZUNODynamicArray<int>* boxLoopIndices;
    ZUNODynamicArray<double>* boxCorners;
    ZUNODynamicArray<int>* uvCurveIndices;
    ZUNODynamicArray<int>* uvCurveCodes;
  };
  static Trivial2D TrivialOf(ZUNOJT2DCurveData& c) {
    // Also matched by position: three flags of one type, then five arrays, four of them of the
    // same type.
    return {&c.domainLoopFlag_, &c.boxLoopFlag_,   &c.uvCurveFlag_,    &c.domainLoopIndices_,
            &c.boxLoopIndices_, &c.boxCorners_,    &c.uvCurveIndices_, &c.uvCurveCodes_};
  }

  static const nonTrivialKnotVector* Categories(const ZUNOJTSurfaceData& s, bool u) {
    // Both branches are lvalues of one type, so the unique_ptr is neither copied nor moved. The
    // result is null when no record is installed, and the object keeps ownership.
    return (u ? s.uKnotCategories_ : s.vKnotCategories_).get();
  }
  static const nonTrivialKnotVector* Categories(const ZUNOJT2DCurveData& c) { return c.knotCategories_.get(); }
  static const nonTrivialKnotVector* Categories(const ZUNOJT3DCurveData& c) { return c.knotCategories_.get(); }
  static const ctpntWeight* Weights(const ZUNOJTSurfaceData& s) { return s.weights_.get(); }
  static const ctpntWeight* Weights(const ZUNOJT2DCurveData& c) { return c.weights_.get(); }
  static const ctpntWeight* Weights(const ZUNOJT3DCurveData& c) { return c.weights_.get(); }
  static const ZUNODynamicArray<double>& ControlPoints(const ZUNOJTSurfaceData& s) { return s.controlPoints_; }
  static const ZUNODynamicArray<double>& Knots(const ZUNOJTSurfaceData& s, bool u) { return u ? s.uKnots_ : s.vKnots_; }
  static const ZUNODynamicArray<double>& ControlPoints(const ZUNOJT2DCurveData& c) { return c.controlPoints_; }
  static const ZUNODynamicArray<double>& Knots(const ZUNOJT2DCurveData& c) { return c.knots_; }
  static const ZUNODynamicArray<double>& ControlPoints(const ZUNOJT3DCurveData& c) { return c.controlPoints_; }
  static const ZUNODynamicArray<double>& Knots(const ZUNOJT3DCurveData& c) { return c.knots_; }

  static ZUNODynamicArray<CoordF32>& Points(ZUNOJTPointData& p) { return p.points_; }
  // Held apart from the length of points_, so a fixture that fills Points sets this as well.
  static int& PointCount(ZUNOJTPointData& p) { return p.pointCount_; }

  // Holder fields without getters.
  struct Holder {
    // A copy taken at the time of the call; later changes to the holder do not show in it.
    int kind, version;
    int regions, shells, faces, loops, coedges, edges, vertices;
    int surfaces, pcsCurves, mcsCurves, points;
  };
  static Holder Fields(const ZUNOJTBrepData& b) {
    // The order must follow the declarations in Holder, since all thirteen are plain ints and a
    // swap would go unnoticed by the compiler.
    return {b.kind_,         b.version_,    b.regionCount_,    b.shellCount_,    b.faceCount_,
            b.loopCount_,    b.coedgeCount_, b.edgeCount_,     b.vertexCount_,   b.surfaceCount_,
            b.pcsCurveCount_, b.mcsCurveCount_, b.pointCount_};
  }
  static const ZUNODynamicArray<int>& FreeCurves1(const ZUNOJTBrepData& b) { return b.freeCurve1_; }
  static const ZUNODynamicArray<int>& FreeCurves2(const ZUNOJTBrepData& b) { return b.freeCurve2_; }
  static void Dump(const ZUNOJTBrepData& b, const char* path) { b.DumpGeometryData(path); }
  static const ZUNODynamicArray<int>& VertexArray(const ZUNOJTTopologyData& t, int k) {
    // Any k other than 0 gives the second array, so 1 and 2 return the same one.
    return k == 0 ? t.vertexArray1_ : t.vertexArray2_;
  }

  // Unlike VertexArray, this and the next function return writable references, so a test can alter
  // single links in a topology that is already filled.
  static ZUNODynamicArray<int>& CoedgeEdges(ZUNOJTTopologyData& t) { return t.coedgeEdge_; }
  static ZUNODynamicArray<int>& RegionFirstShells(ZUNOJTTopologyData& t) { return t.regionFirstShell_; }
};
