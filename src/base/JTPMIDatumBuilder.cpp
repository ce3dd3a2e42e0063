// ZUNOJTMetaData: the datum and datum target builders.
#include "ZUNOJTAnnotationDatum.h"
#include "ZUNOJTAnnotationDatumTarget.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessDatum(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(
      entity,
      [](int id, const ZUNOString& name) -> ZUNOJTAnnotation* {
        return new ZUNOJTAnnotationDatum(id, ZUNOJTAnnotation::kDatum, name);
      },
      &ZUNOJTMetaData::ProcessDatumProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessDatumProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}

void ZUNOJTMetaData::ProcessDatumTarget(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(
      entity,
      [](int id, const ZUNOString& name) -> ZUNOJTAnnotation* {
        return new ZUNOJTAnnotationDatumTarget(id, ZUNOJTAnnotation::kDatumTarget, name);
      },
      &ZUNOJTMetaData::ProcessDatumTargetProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessDatumTargetProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
