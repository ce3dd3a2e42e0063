// What the PMI tests read back: the note data of a visual PMI (texts with
// heights, start points, text x direction, plane normal, value, colour,
// font) in one record, and a note's text strings.
#pragma once
#include <string>
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOJTAnnotationNote.h"
#include "ZUNOJTHandles.h"
#include "ZUNOJTText.h"
#include "ZUNOJTVisualPMI.h"

struct VisualNoteData {
  ZUNODynamicArray<ZUNOJTVisualPMI::NoteText> texts;
  ZUNODynamicArray<ZUNOPoint3D> points;
  float x[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, value = -1;
  RGBA colour{0, 0, 0, 0};
  ZUNOString font;
};

// Empty (value -1) for an empty handle.
inline VisualNoteData NoteDataOf(const ZUNOJTVisualPMIHandle& v) {
  VisualNoteData d;
  if (v.IsValid()) v->GetNoteData(d.texts, d.points, d.x, d.normal, d.value, d.colour, d.font);
  return d;
}

// The string value of each text of the note, in order.
inline std::vector<std::string> NoteTextStrings(const ZUNOJTAnnotationNote& note) {
  ZUNODynamicArray<ZUNOJTText*> texts;
  note.GetTextArray(texts);
  std::vector<std::string> out;
  for (ZUNOJTText* t : texts) {
    ZUNOString s;
    t->GetStringValue(s);
    out.push_back(s.toUTF8());
  }
  return out;
}
