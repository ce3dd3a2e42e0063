/*
 * Collects 16-bit face colours from visual meshes and hands them to the model grouped by body.
 * LinkBodyFaceColours walks the root's groups, AppendEntityFaceColours fetches each child's mesh
 * and starting colour, and AppendFaceColours adds one colour per face.
 */
#include "JTFaceColours.h"

#include "ZUNOJTDataDoc.h"
#include "ZUNOJTIxoTriStrips.h"
#include "ZUNOJTResultCodes.h"
#include "ZUNOJTVisualEntity.h"

namespace {

unsigned short FacetComponent(float c) {
  // Written as a negated comparison so that NaN also gives 0.
  if (!(c > 0.0f)) return 0;
  if (c > 1.0f) c = 1.0f;
  // Truncates rather than rounds: 0.5 becomes 127.
  return static_cast<unsigned short>(c * 255.0f);
}

class AdapterFacets : public jt::FacetColourSource {
public:
  // Holds a reference only, so the mesh must outlive the adapter.
  explicit AdapterFacets(ZUNOJTIxoTriStrips& mesh) : mesh_(mesh) {}
  int GetNumberOfFaces() override { return mesh_.GetNumberOfFaces(); }
  bool IsTriStrip() override { return mesh_.IsTriStrip(); }
  void GetFacetColor(int face, ZUNODynamicArray<float>& colour) override { mesh_.GetFacetColor(face, colour); }

private:
  ZUNOJTIxoTriStrips& mesh_;
};

}  // namespace

void jt::AppendFaceColours(FacetColourSource& mesh, unsigned short colour[4], bool entityColour,
                           std::vector<std::vector<unsigned short>>& out) {
  int faces = mesh.GetNumberOfFaces();
  if (faces < 0) faces = 0;
  const bool triStrip = mesh.IsTriStrip();
  // Grows but never shrinks, since earlier meshes may have filled more entries.
  if (!triStrip && out.size() < static_cast<size_t>(faces)) out.resize(static_cast<size_t>(faces));
  for (int k = 0; k < faces; ++k) {
    ZUNODynamicArray<float> facet;
    mesh.GetFacetColor(k, facet);
    const bool hasFacet = facet.GetSize() >= 3;
    if (!hasFacet && !entityColour) continue;
    // Overwrites the caller's array, so a later face without its own colour repeats this one when
    // the entity has a colour. Alpha is left as it was.
    if (hasFacet)
      for (int i = 0; i < 3; ++i) colour[i] = FacetComponent(facet[i]);
    if (!triStrip) {
      // Meshes sharing an output add up: after two coloured meshes, entry k holds eight values.
      out[static_cast<size_t>(k)].insert(out[static_cast<size_t>(k)].end(), colour, colour + 4);
    } else {
      out.emplace_back(colour, colour + 4);
    }
  }
}

ZUNOResult jt::AppendEntityFaceColours(ZUNOJTVisualEntityHandle& entity,
                                       std::vector<std::vector<unsigned short>>& out) {
  if (!entity.IsValid()) return jt::kFailure;
  ZUNOJTIxoTriStripsHandle mesh;
  const ZUNOResult meshResult = entity->GetVisualMesh(mesh);
  unsigned short colour[4] = {256, 256, 256, 256};
  // A missing colour is no failure; it only decides whether faces without a facet colour are
  // skipped.
  const ZUNOResult colourResult = entity->GetColor(colour);
  if (!meshResult.IsSuccess()) return meshResult;
  AdapterFacets facets(*mesh);
  AppendFaceColours(facets, colour, colourResult.IsSuccess(), out);
  return meshResult;
}

ZUNOResult jt::LinkBodyFaceColours(ZUNOJTVisualEntityHandle& root, ZUNOJTDataDoc* model) {
  if (!root.get()) return jt::kFailure;
  ZUNODynamicArray<ZUNOJTVisualEntityHandle> children;
  ZUNOResult result = root->GetChildrens(children);
  if (children.GetSize() == 0) return jt::kFailure;
  const ZUNODynamicArray<ZUNODynamicArray<int>>& groups = root->GetGroupChildIndices();
  ZUNOJTDataDoc::BodyFaceColorData colours(static_cast<size_t>(groups.GetSize()));
  for (int b = 0; b < groups.GetSize(); ++b) {
    for (int j = 0; j < groups[b].GetSize(); ++j) {
      const int k = groups[b][j];
      // Group indices come from the data, so those outside the children and those of empty handles
      // are passed over.
      if (k < 0 || k >= children.GetSize() || !children[k].get()) continue;
      ZUNOJTVisualEntityHandle child = children[k];
      // The result is dropped: a child without a mesh adds nothing and the rest of the body still
      // counts.
      AppendEntityFaceColours(child, colours[static_cast<size_t>(b)]);
    }
  }
  if (model) {
    model->SetBodyFaceColorData(colours);
    model->SetVisualizationIsProcessed(true);
  }
  return result;
}
