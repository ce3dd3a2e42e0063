// ZUNOJTMetaData: the datum and datum target builders.
#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessDatum(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDatum, ZUNOJTAnnotation::kDatum>,
                  &ZUNOJTMetaData::ProcessDatumProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessDatumProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}

void ZUNOJTMetaData::ProcessDatumTarget(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDatumTarget, ZUNOJTAnnotation::kDatumTarget>,
                  &ZUNOJTMetaData::ProcessDatumTargetProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessDatumTargetProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
