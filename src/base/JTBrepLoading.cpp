/*
 * Reads one B-rep segment into a holder that the caller then owns, turning a decoding or memory
 * failure into an error event and a null result.
 */
#include "JTBrepLoading.h"

#include <memory>
#include <new>

#include "JTCheck.h"
#include "ZUNOEvents.h"
#include "ZUNOJTBrepData.h"
#include "ZUNOJTCADTag.h"
#include "ZUNOJTTools.h"

ZUNOJTBrepData* jt::ReadJTBrepSegment(ZUNOJTReader* reader, int segmentType,
                                      ZUNOJTGUIDMap<std::unique_ptr<ZUNOJTCADTag>>& cadTags) {
  // Declared outside the try so the handlers can delete it; it is still null when the header
  // itself fails.
  ZUNOJTBrepData* brep = nullptr;
  try {
    int segType = 0, segLength = 0;
    _GUID header;
    ZUNOJTTools::ReadSegHeader(reader, segType, segLength, header);
    brep = new ZUNOJTBrepData();
    ZUNOJTTools::ReadData(reader, brep, nullptr, segmentType);
    brep->SetSegmentGUID(header);
    ZUNODynamicArray<int> a1, a2, a3;
    brep->GetCADTagArrays(a1, a2, a3);
    // Filed last, so a failure in any earlier step leaves the map untouched.
    cadTags.Insert(header, std::make_unique<ZUNOJTCADTag>(a2, a3));
  } catch (const Zk_Exception&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    delete brep;
    return nullptr;
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    delete brep;
    return nullptr;
  }
  return brep;
}
