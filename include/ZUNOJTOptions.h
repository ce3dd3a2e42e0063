// The library's options, registered with the host by every document
// constructor. Four registered options are kept for the reading code.
#pragma once
#include "ZUNOJTExport.h"
#include "ZUNOOption.h"

class ZUNOJT_EXPORT ZUNOJTOptions : public ZUNOInternalOptionManager {
public:
  ZUNOJTOptions() = default;
  ~ZUNOJTOptions() override = default;

  // Registers every option with its default. TranslateUserDefinedAttributes is
  // registered with the value an earlier registration holds when that is 0 or
  // more, so a user's choice survives the registrations of later documents.
  static void Initialize();

  // Options answered by the host's registration; null until Initialize.
  static ZUNOOption* _pTranslateFreeCurves;
  static ZUNOOption* _pImportEdges;
  static ZUNOOption* _pLODIdentifier;
  static ZUNOOption* _pTranslateUserDefinedAttributes;
  // Not registered with the host; set from the user option of that name.
  static bool _pEnableMissingComponentsData;

  // Back to the state before the first Initialize (tests only).
  static void ResetForTest();
};
