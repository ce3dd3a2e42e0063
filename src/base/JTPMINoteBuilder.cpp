// ZUNOJTMetaData: the note builder.
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTMetaData.h"

void ZUNOJTMetaData::ProcessPMINote(ZUNOJTGenericEntity*& entity) {
  BuildAnnotation(
      entity,
      [](int id, const ZUNOString& name) -> ZUNOJTAnnotation* {
        return new ZUNOJTAnnotationNote(id, ZUNOJTAnnotation::kNote, name);
      },
      &ZUNOJTMetaData::ProcessProperties);
}

// Until the note's properties are read: its view (a note is not named by its description).
void ZUNOJTMetaData::ProcessProperties(ZUNOJTGenericEntity*& entity, ZUNOJTAnnotation*& annotation) {
  if (entity && annotation) CreateAndAddToAnnotationView(annotation);
}
