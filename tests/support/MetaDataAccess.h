// Test access to the members of ZUNOJTMetaData and of the PMI records that
// no accessor of theirs hands out.
#pragma once
#include <map>
#include <vector>

#include "ZUNOJTAnnotation.h"
#include "ZUNOJTAssociation.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTMetaData.h"
#include "ZUNOJTModelView.h"
#include "ZUNOJTPMIPolygonData.h"

// Gives tests a way into ZUNOJTMetaData through static functions that hold no state; everything
// they read or change lives in the object passed in. One group returns stored tables and counters
// as they stand, so a test can check what a read left behind. Another plants CAD tags, user
// properties, annotations or model view entries, so that a single processing step can run without
// a whole element being read first. The rest forward their arguments unchanged to one member
// function, whose results come back through the reference parameters or show up in the object's
// lists.
struct ZUNOJTMetaDataTestAccess {
  static void SetUserProperties(ZUNOJTMetaData& m, const ZUNOPropertyContainerHandle& properties) {
    m.userProperties_ = properties;
  }
  static int Version(const ZUNOJTMetaData& m) { return m.pmiVersion_; }
  static int DesignGroups(const ZUNOJTMetaData& m) { return m.designGroupCount_; }
  static int AnnouncedEntities(const ZUNOJTMetaData& m) { return m.announcedEntityCount_; }
  // Returns the member itself, not a copy, as do the other array getters here: the reference shows
  // later changes and must not outlive m.
  static const ZUNODynamicArray<ZUNOString>& Strings(const ZUNOJTMetaData& m) { return m.stringTable_; }
  static const ZUNODynamicArray<ZUNOJTModelView*>& ModelViews(const ZUNOJTMetaData& m) { return m.modelViews_; }
  static const ZUNODynamicArray<ZUNOJTAssociation*>& Associations(const ZUNOJTMetaData& m) {
    return m.associations_;
  }
  static const ZUNODynamicArray<ZUNOJTPMIPolygonData*>& Polygons(const ZUNOJTMetaData& m) { return m.polygons_; }
  static const ZUNODynamicArray<int>& CADTagKinds(const ZUNOJTMetaData& m) { return m.cadTagKinds_; }
  static const ZUNODynamicArray<int>& CADTagValues32(const ZUNOJTMetaData& m) { return m.cadTagValues32_; }
  static const ZUNODynamicArray<int>& CADTagValues64(const ZUNOJTMetaData& m) { return m.cadTagValues64_; }
  static const std::vector<int>& CADTagIndices(const ZUNOJTMetaData& m) { return m.cadTagIndices_; }
  // Annotation building.
  static void SetCADTags(ZUNOJTMetaData& m, const ZUNODynamicArray<int>& kinds, const ZUNODynamicArray<int>& values32) {
    // Replaces the kinds and the 32-bit values only; the 64-bit values and the index list keep
    // whatever m already held.
    m.cadTagKinds_ = kinds;
    m.cadTagValues32_ = values32;
  }
  static int ResolveAssociationID(const ZUNOJTMetaData& m, int index, int flag) {
    return m.ResolveAssociationID(index, flag);
  }
  // Registers an annotation by ID as a builder does (the map keeps the first).
  static void Register(ZUNOJTMetaData& m, const ZUNOJTAnnotationHandle& annotation) {
    // The list takes the handle, the map just a raw pointer and its ID. With two annotations of ID
    // 7 the list grows by two, while a lookup of 7 still gives the first. The handle must not be
    // null, since its ID is read here.
    m.builtAnnotations_.Add(annotation);
    m.annotationsById_.Insert(annotation->GetAnnotationId(), annotation.get());
  }
  static void AddToModelView(ZUNOJTMetaData& m, int annotationID, int sourceType, int modelViewID) {
    m.AddToModelViewToAnnIdMap(annotationID, sourceType, modelViewID);
  }
  // The annotation IDs recorded for a model view (empty for none).
  static std::vector<int> ViewAnnotationIDs(const ZUNOJTMetaData& m, int modelViewID) {
    const ZUNODynamicArray<int>* ids = m.modelViewAnnotationIds_.Lookup(modelViewID);
    // Copies the list, so the result is independent of m. A view that was never recorded and one
    // with an empty list look the same to the caller.
    return ids ? ids->std() : std::vector<int>();
  }
  static void ProcessDimensionProperties(ZUNOJTMetaData& m, ZUNOJTGenericEntity* entity, ZUNOJTAnnotation* annotation) {
    m.ProcessDimensionProperties(entity, annotation);
  }
  static void SurfaceFinishProperties(ZUNOJTMetaData& m, ZUNOJTGenericEntity* entity, ZUNOJTAnnotation* annotation) {
    m.ProcessSurfaceFinishProperties(entity, annotation);
  }
  // The outcome comes back in type, which also carries the starting value in; text is passed by
  // value, so the caller's string stays as it was.
  static void DecideToleranceType(ZUNOJTMetaData& m, int& type, ZUNOString text) {
    m.DecideToleranceTypeUsing_PMI_String(type, text);
  }
  // Only out, origin and xAxis can come back changed; the other points are passed by value.
  static void ProcessDisplayInformation(ZUNOJTMetaData& m, ZUNOJTAnnotationDisplayHandle& out, ZUNOPoint3D& origin,
                                        ZUNOPoint3D textOrigin, ZUNOPoint3D& xAxis, ZUNOPoint3D zAxis,
                                        ZUNOPoint3D leaderHead, ZUNOPoint3D terminator, ZUNOJTGenericEntity* entity) {
    m.ProcessDisplayInformation(out, origin, textOrigin, xAxis, zAxis, leaderHead, terminator, entity);
  }
  static void PrimaryDirection(ZUNOJTMetaData& m, ZUNOJTAnnotation* annotation, int stubDirection, double stubLength,
                               const ZUNOPoint3D& terminator, const ZUNOPoint3D& leaderHead, ZUNOPoint3D& direction,
                               int flag) {
    m.ProcessPrimaryDirForDatumAndGDT(annotation, stubDirection, stubLength, terminator, leaderHead, direction, flag);
  }
  // Notes, datums, datum targets and the graphical pass.
  using CoordinateNote = ZUNOJTMetaData::CoordinateNote;
  static void CoordinateNoteText(ZUNOJTMetaData& m, CoordinateNote& note, int precision, ZUNOPoint3D& point,
                                 std::map<int, ZUNOString>& texts) {
    m.ProcessCoordinateNoteText(note, precision, point, texts);
  }
  static void CreateDatumHandle(ZUNOJTMetaData& m, ZUNOString& label, ZUNOJTAnnotationDatumHandle& out) {
    m.CreateDatumHandle(label, out);
  }
  // The cursor is passed by reference, so a test can check where it stands afterwards or hand it
  // to a further call.
  static void ProcessArrowHead(ZUNOJTMetaData& m, int& cursor, ZUNODynamicArray<ZUNOJTVisualArrowHandle>& arrows) {
    m.ProcessArrowHead(cursor, arrows);
  }
  static void ProcessPMIVisualization(ZUNOJTMetaData& m) { m.ProcessPMIVisualization(); }
  // Sizes of the six per-kind lists: notes, surface finishes, feature
  // control frames, dimensions, datums, datum targets.
  static std::vector<int> KindSizes(const ZUNOJTMetaData& m) {
    // The order is fixed, so one comparison covers all the lists: one note and two datums give 1,
    // 0, 0, 0, 2, 0.
    return {m.notes_.GetSize(),  m.surfaceFinishes_.GetSize(), m.featureControlFrames_.GetSize(),
            m.dimensions_.GetSize(), m.datums_.GetSize(),        m.datumTargets_.GetSize()};
  }
};

struct ZUNOJTPMIRecordTestAccess {
  // The flags a, b, c and the value d of a polygon.
  static std::vector<int> Polygon(const ZUNOJTPMIPolygonData& p) {
    return {p.a_, p.b_, p.c_, p.d_};
  }
  // Optional float arrays 1, 2 and 3.
  static std::vector<ZUNODynamicArray<float>> OptionalFloats(const ZUNOJTPMIPolygonData& p) {
    // Pmiw's polygon writer ties array 1 to flag b, array 2 to a and array 3 to c. A record
    // written with flags 1, 0, 0 therefore carries only the second array.
    return {p.optional1_, p.optional2_, p.optional3_};
  }
};
