// ZUNOJTMetaData: the feature control frame builder.
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessFCF(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(
      entity,
      [](int id, const ZUNOString& name) -> ZUNOJTAnnotation* {
        return new ZUNOJTAnnotationGDT(id, ZUNOJTAnnotation::kFeatureControlFrame, name);
      },
      &ZUNOJTMetaData::ProcessFCFProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessFCFProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
