// ZUNOJTMetaData: the dimension builder.
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessDimension(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(
      entity,
      [](int id, const ZUNOString& name) -> ZUNOJTAnnotation* {
        return new ZUNOJTAnnotationDimension(id, ZUNOJTAnnotation::kDimension, name);
      },
      &ZUNOJTMetaData::ProcessDimensionProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessDimensionProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
