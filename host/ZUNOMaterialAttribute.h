// Host material record: what a JT material hands over (four colours, shininess,
// reflectivity, bumpiness, blending) and the diffuse colour it gives back.
#pragma once
#include <cstdint>

#include "ZUNOString.h"

class ZUNOMaterialAttribute {
public:
  ZUNOMaterialAttribute() = default;

  void SetAmbientColor(float r, float g, float b, float a) { Set(ambient_, r, g, b, a); }
  void SetDiffuseColor(float r, float g, float b, float a) { Set(diffuse_, r, g, b, a); }
  void SetSpecularColor(float r, float g, float b, float a) { Set(specular_, r, g, b, a); }
  void SetEmissionColor(float r, float g, float b, float a) { Set(emission_, r, g, b, a); }
  // Each writes red, green, blue, alpha into out[0..3].
  void GetAmbientColor(float out[4]) const { Get(ambient_, out); }
  void GetDiffuseColor(float out[4]) const { Get(diffuse_, out); }
  void GetSpecularColor(float out[4]) const { Get(specular_, out); }
  void GetEmissionColor(float out[4]) const { Get(emission_, out); }

  void SetShininess(float v) { shininess_ = v; }
  float GetShininess() const { return shininess_; }
  void SetReflectivity(float v) { reflectivity_ = v; }
  float GetReflectivity() const { return reflectivity_; }
  void SetBumpiness(float v) { bumpiness_ = v; }
  float GetBumpiness() const { return bumpiness_; }
  void SetBlending(bool on) { blending_ = on; }
  bool GetBlending() const { return blending_; }
  void SetOverrideVertexColor(bool on) { overrideVertexColor_ = on; }
  bool GetOverrideVertexColor() const { return overrideVertexColor_; }
  void SetSourceBlendFactor(int v) { sourceBlendFactor_ = v; }
  int GetSourceBlendFactor() const { return sourceBlendFactor_; }
  void SetDestinationBlendFactor(int v) { destinationBlendFactor_ = v; }
  int GetDestinationBlendFactor() const { return destinationBlendFactor_; }
  void SetTrailingValue(int32_t v) { trailingValue_ = v; }
  int32_t GetTrailingValue() const { return trailingValue_; }

  void SetMaterialName(const ZUNOString& name) { name_ = name; }
  const ZUNOString& GetMaterialName() const { return name_; }

  // The record's identifier as decimal text; the library writes it directly.
  ZUNOString identifier;
  // The identifier as an integer; -1 when the text is not a decimal number.
  int GetIdentifier() const;

private:
  static void Set(float* c, float r, float g, float b, float a) { c[0] = r; c[1] = g; c[2] = b; c[3] = a; }
  static void Get(const float* c, float* out) { for (int i = 0; i < 4; ++i) out[i] = c[i]; }

  float ambient_[4] = {0, 0, 0, 1};
  float diffuse_[4] = {0, 0, 0, 1};
  float specular_[4] = {0, 0, 0, 1};
  float emission_[4] = {0, 0, 0, 1};
  float shininess_ = 0;
  float reflectivity_ = 0;
  float bumpiness_ = 0;
  bool blending_ = false;
  bool overrideVertexColor_ = false;
  int sourceBlendFactor_ = 0;
  int destinationBlendFactor_ = 0;
  int32_t trailingValue_ = 0;
  ZUNOString name_;
};
