/*
 * Presents a JT document as one header of four name and value pairs. The constructor asks the
 * document for the header once, and the item queries answer from header_ by index or by name. Both
 * field arrays follow the order of the names in ItemName, so these three lists and kItems have to
 * change together.
 */
#include "ZUNOJTHeaderExporter.h"

#include "ZUNOJTDocument.h"
#include "ZUNOJTResultCodes.h"

namespace {
const ZUNOString& ItemName(int index) {
  static const ZUNOString names[] = {ZUNOString("File Name"), ZUNOString("Version"), ZUNOString("Document Type"),
                                     ZUNOString("Units")};
  return names[index];
}
constexpr int kItems = 4;
}  // namespace

ZUNOJTHeaderExporter::ZUNOJTHeaderExporter(ZUNOJTDocument* document) : ZUNOHeaderExporter(document) {
  // With a null document header_ is not filled in.
  if (document) document->GetHeader(header_);
}

ZUNOJTHeaderExporter::~ZUNOJTHeaderExporter() = default;

ZUNOResult ZUNOJTHeaderExporter::DoPreProcess() { return jt::kOk; }
ZUNOResult ZUNOJTHeaderExporter::DoPostProcess() { return jt::kOk; }

ZUNOResult ZUNOJTHeaderExporter::GetNumberOfHeaders(int& count) {
  count = 1;
  return jt::kOk;
}

ZUNOResult ZUNOJTHeaderExporter::GetNumberOfHeaderItems(int& count) {
  count = kItems;
  return jt::kOk;
}

ZUNOResult ZUNOJTHeaderExporter::GetIthHeaderItem(int header, int index, ZUNOString& name, ZUNOString& value) {
  (void)header;
  const ZUNOString* fields[kItems] = {&header_.fileName, &header_.version, &header_.documentType, &header_.units};
  // An index outside 0 to 3 still returns kOk, with name and value untouched.
  if (index < 0 || index >= kItems) return jt::kOk;
  name = ItemName(index);
  value = *fields[index];
  return jt::kOk;
}

ZUNOResult ZUNOJTHeaderExporter::GetHeaderItemValue(int header, const ZUNOString& key, ZUNOString& value) {
  (void)header;
  const ZUNOString* fields[kItems] = {&header_.fileName, &header_.version, &header_.documentType, &header_.units};
  // An unknown key also gives kOk and leaves value as the caller set it.
  for (int i = 0; i < kItems; ++i)
    if (key.equals(ItemName(i))) value = *fields[i];
  return jt::kOk;
}
