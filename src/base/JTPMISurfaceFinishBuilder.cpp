// ZUNOJTMetaData: the surface finish builder.
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessSurfaceFinish(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(
      entity,
      [](int id, const ZUNOString& name) -> ZUNOJTAnnotation* {
        return new ZUNOJTAnnotationSurfaceFinish(id, ZUNOJTAnnotation::kSurfaceFinish, name);
      },
      &ZUNOJTMetaData::ProcessSurfaceFinishProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessSurfaceFinishProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
