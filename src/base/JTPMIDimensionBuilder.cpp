// ZUNOJTMetaData: the dimension builder.
#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationDimension.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessDimension(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationDimension, ZUNOJTAnnotation::kDimension>,
                  &ZUNOJTMetaData::ProcessDimensionProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessDimensionProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
