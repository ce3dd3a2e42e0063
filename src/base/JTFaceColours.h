// Per-face colour values of one mesh, as the B-rep linking takes them: four
// unsigned 16-bit values (red, green, blue, alpha), 0..255 for a set
// component and 256 for one no colour source set.
#pragma once
#include <vector>

#include "ZUNODynamicArray.h"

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

}  // namespace jt
