// ZUNOJTMetaData: the surface finish builder.
#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationSurfaceFinish.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessSurfaceFinish(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationSurfaceFinish, ZUNOJTAnnotation::kSurfaceFinish>,
                  &ZUNOJTMetaData::ProcessSurfaceFinishProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessSurfaceFinishProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
