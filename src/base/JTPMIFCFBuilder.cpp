// ZUNOJTMetaData: the feature control frame builder.
#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationGDT.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessFCF(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationGDT, ZUNOJTAnnotation::kFeatureControlFrame>,
                  &ZUNOJTMetaData::ProcessFCFProperties);
}

// Until the kind's properties are read: the name from its description and its view.
void ZUNOJTMetaData::ProcessFCFProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  NameByDescriptionAndAddView(entity, annotation);
}
