// Per-face colour values of one mesh, as the B-rep linking takes them: four
// unsigned 16-bit values (red, green, blue, alpha), 0..255 for a set
// component and 256 for one no colour source set.
#pragma once
#include <vector>

#include "ZUNODynamicArray.h"
#include "ZUNOJTHandles.h"
#include "ZUNOResult.h"

class ZUNOJTDataDoc;

namespace jt {

// The faces of a mesh and their colours, as the tri-strip adapter gives them.
class FacetColourSource {
public:
  virtual ~FacetColourSource() = default;
  virtual int GetNumberOfFaces() = 0;
  virtual bool IsTriStrip() = 0;
  virtual void GetFacetColor(int face, ZUNODynamicArray<float>& colour) = 0;
};

// Appends the colour of each face: its facet colour (red, green, blue; at
// least three values, each clamped to 0..1) over the values carried from the
// face before, starting from colour. A face without facet colour is skipped
// unless the entity has a colour. A tri-strip mesh appends one new entry per
// face; any other mesh appends to entry k for face k, growing the output to
// the face count. A negative face count means no faces.
void AppendFaceColours(FacetColourSource& mesh, unsigned short colour[4], bool entityColour,
                       std::vector<std::vector<unsigned short>>& out);

// AppendFaceColours over the entity's mesh, starting from the entity's colour
// (256 each while it has none); the mesh's result, 0x1000001 for an empty
// handle.
ZUNOResult AppendEntityFaceColours(ZUNOJTVisualEntityHandle& entity, std::vector<std::vector<unsigned short>>& out);

// The per-body face colours of the root's shape groups (body b from the
// children its group b lists) into the model, which is then marked
// visualization-processed. A root without children: 0x1000001 and the model
// untouched; otherwise the root's child result.
ZUNOResult LinkBodyFaceColours(ZUNOJTVisualEntityHandle& root, ZUNOJTDataDoc* model);

}  // namespace jt
