/*
 * Registers the options with their defaults and keeps the pointers of four of them in static
 * members for direct access. Initialize must run before those pointers are used, while
 * _pEnableMissingComponentsData is a plain flag that it leaves alone.
 */
#include "ZUNOJTOptions.h"

ZUNOOption* ZUNOJTOptions::_pTranslateFreeCurves = nullptr;
ZUNOOption* ZUNOJTOptions::_pImportEdges = nullptr;
ZUNOOption* ZUNOJTOptions::_pLODIdentifier = nullptr;
ZUNOOption* ZUNOJTOptions::_pTranslateUserDefinedAttributes = nullptr;
bool ZUNOJTOptions::_pEnableMissingComponentsData = false;

void ZUNOJTOptions::Initialize() {
  // Options of the sibling B-rep modules; nothing in this library reads them.
  AddOption(ZUNOString("/XJT_XGeneric/PreprocessBodyPreProcess/XTervo"), false);
  AddOption(ZUNOString("/XJT_XGeneric/SplitAnalytics/XTervo"), true);
  AddOption(ZUNOString("/XJT_XGeneric/PreprocessBodyPreProcess_XDolmarIxo"), false);
  AddOption(ZUNOString("/XJT_XGeneric/ChkSeam"), true);
  AddOption(ZUNOString("/XJT_XGeneric/Import/Preprocess/Split/SplineCnt"), false);
  AddOption(ZUNOString("/XJT_XGeneric/ChkImprintCrvInterSection"), true);
  AddOption(ZUNOString("/XJT_XPSDirect/ExportPcurveAsPcurve"), true);
  AddOption(ZUNOString("/XJT_XPSDirect/TranslateBlendAsBlend"), 1);

  _pTranslateFreeCurves = AddOption(ZUNOString(ZUNOOptionName::TranslateFreeCurves), true);
  _pImportEdges = AddOption(ZUNOString(ZUNOOptionName::ImportEdges), true);
  _pLODIdentifier = AddOption(ZUNOString(ZUNOOptionName::LODIdentifier), 1);

  // Reads the current value before registering again, so a repeated Initialize passes it on as the
  // default. A previous value of 2 stays 2, while -1 becomes 0.
  int previous = ZUNOOptionUtils::GetIntValue(_pTranslateUserDefinedAttributes);
  _pTranslateUserDefinedAttributes =
      AddOption(ZUNOString(ZUNOOptionName::TranslateUserDefinedAttributes), previous >= 0 ? previous : 0);

  AddOption(ZUNOString("/XJT/ImportPartsMP"), true);
}

// Clears only the static members; nothing is unregistered here. The next Initialize then has no
// earlier option from which to carry over a value.
void ZUNOJTOptions::ResetForTest() {
  _pTranslateFreeCurves = nullptr;
  _pImportEdges = nullptr;
  _pLODIdentifier = nullptr;
  _pTranslateUserDefinedAttributes = nullptr;
  _pEnableMissingComponentsData = false;
}
