/*
 * Fills a shared material object from a reader, in stream order: a flag word, four colours,
 * shininess, then version-dependent values. The flag word comes first because it decides how long
 * some colours are and holds the blend settings.
 */
#include "ZUNOJTMaterialAttributeData.h"

#include "ZUNOJTReader.h"
#include "ZUNOJTVersionFields.h"

ZUNOJTMaterialAttributeData::ZUNOJTMaterialAttributeData()
    : ZUNOJTBaseAttributeData(jt::kAttrMaterial), material_(std::make_shared<ZUNOMaterialAttribute>()) {}

namespace {
// A colour is four F32, or one grey F32 when its flag bit is set.
RGBA ReadColor(ZUNOJTReader* reader, bool grey) {
  RGBA c{0, 0, 0, 0};
  if (grey) {
    float g = reader->ReadSingle();
    c = RGBA{g, g, g, 1.0f};
  } else {
    reader->ReadRGBA(c);
  }
  return c;
}
}  // namespace

void ZUNOJTMaterialAttributeData::ReadMaterialData(ZUNOJTReader* reader) {
  if (!reader) return;
  ReadBaseAttributeData(reader);
  int major = reader->GetMajorVersion();
  int16_t version = jt::ReadClassVersion(reader);
  uint16_t flags = reader->ReadUInt16();
  ZUNOMaterialAttribute& m = *material_;

  RGBA c = ReadColor(reader, (flags & 0x0002) != 0);
  m.SetAmbientColor(c.red, c.green, c.blue, c.alpha);
  // Diffuse has no grey form here, so it takes four floats whatever the flags say.
  c = ReadColor(reader, false);
  m.SetDiffuseColor(c.red, c.green, c.blue, c.alpha);
  c = ReadColor(reader, (flags & 0x0008) != 0);
  m.SetSpecularColor(c.red, c.green, c.blue, c.alpha);
  c = ReadColor(reader, (flags & 0x0004) != 0);
  m.SetEmissionColor(c.red, c.green, c.blue, c.alpha);

  // The factor is 1/128, so a stored 128 becomes 1.0 and 32 becomes 0.25.
  m.SetShininess(reader->ReadSingle() * 0.0078125f);

  bool blending = (flags & blendingMask_) != 0;
  m.SetBlending(blending);
  m.SetOverrideVertexColor((flags & overrideColorMask_) != 0);
  if (blending) {
    int source = (flags >> 6) & (sourceFactorMask_ >> 6);
    // Factors outside 1 to 10 become 0, so 11 is stored as 0; the destination factor below does
    // the same above 7.
    m.SetSourceBlendFactor(source >= 1 && source <= 10 ? source : 0);
    int destination = (flags >> 11) & (destinationFactorMask_ >> 11);
    m.SetDestinationBlendFactor(destination >= 1 && destination <= 7 ? destination : 0);
  }

  // Major version 9 has this float just with class version 2; from 10 on the class version no
  // longer matters.
  if ((major == 9 && version == 2) || major >= 10) m.SetReflectivity(reader->ReadSingle());
  if (major >= 10) m.SetBumpiness(reader->ReadSingle());
  if (jt::IsVersionAtLeast(reader, 10, 4)) m.SetTrailingValue(reader->ReadInt32());
}
