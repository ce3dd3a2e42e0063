// ZUNOJTMetaData: the note builder.
#include "JTPMIBuilders.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessPMINote(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(entity, jt::pmi::MakeAnnotation<ZUNOJTAnnotationNote, ZUNOJTAnnotation::kNote>,
                  &ZUNOJTMetaData::ProcessProperties);
}

// Until the note's properties are read: its view (a note is not named by its description).
void ZUNOJTMetaData::ProcessProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (entity && annotation) CreateAndAddToAnnotationView(annotation);
}
