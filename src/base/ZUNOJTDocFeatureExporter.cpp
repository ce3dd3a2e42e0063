/*
 * Offers a JT document's user properties to the host as containers that hold properties.
 * DoPreProcess has to run first, because it fills containers_, from which the count and index
 * calls answer. The host then goes from container to property to name and value, passing back the
 * identifiers it was given. Each identifier wraps a raw entity pointer, so it is checked for type
 * and origin before the pointer is cast.
 */
#include "ZUNOJTDocFeatureExporter.h"

#include <new>

#include "ZUNOJTDocument.h"
#include "ZUNOJTReaderFile.h"
#include "ZUNOJTResultCodes.h"

namespace {
const char kContainerClass[] = "ZUNOJTUserPropertiesContainer";
const char kPropertyClass[] = "ZUNOProperty";
}  // namespace

ZUNOJTDocFeatureExporter::ZUNOJTDocFeatureExporter(ZUNODocument* document) : ZUNODocumentFeatureExporter(document) {}

ZUNOJTDocFeatureExporter::~ZUNOJTDocFeatureExporter() { containers_.clear(); }

// The state is set before the work starts, so a repeated call returns at once. Without that the
// containers would be listed twice, since GetUserProperties appends.
ZUNOResult ZUNOJTDocFeatureExporter::DoPreProcess() {
  if (GetPreProcessingState() == 1) return jt::kOk;
  SetPreProcessingState(1);
  auto* document = dynamic_cast<ZUNOJTDocument*>(GetDocument());
  if (!document || !document->GetJTDoc() || !document->GetJTReader()) return jt::kFailure;
  try {
    document->GetJTReader()->ProcessJTMetaData(document->GetJTDoc());
    return document->GetUserProperties(containers_);
  } catch (const std::bad_alloc&) {
    return jt::kFailure;
  }
}

// Compares the address of the type string, not its text, so an equal text held in another object
// is refused. The static casts in the getters rely on this check: it keeps a property identifier
// from being read as a container.
bool ZUNOJTDocFeatureExporter::IsOwn(const ZUNOIdentifier& identifier, const ZUNOString& type) const {
  return identifier.GetType() == &type && identifier.GetExporter() == this;
}

ZUNOResult ZUNOJTDocFeatureExporter::GetNumberOfUserPropertyContainers(int& count) {
  count = static_cast<int>(containers_.size());
  return jt::kOk;
}

// The identifier does not own the container. It can be used only as long as containers_ holds the
// handle, which ends with this exporter.
ZUNOResult ZUNOJTDocFeatureExporter::GetIthUserPropertyContainer(int index, ZUNOIdentifier& container) {
  if (index < 0 || static_cast<size_t>(index) >= containers_.size()) return jt::kFailure;
  container = ZUNOIdentifier(containers_[static_cast<size_t>(index)].get(), &ZUNODocumentFeatureTypeUserProperties,
                             this, ZUNOString(kContainerClass), ZUNOIdentifierCastHandle());
  return jt::kOk;
}

// An identifier with a null entity still gives success and leaves name as it was;
// GetNumberOfPropertiesInContainer treats count the same way.
ZUNOResult ZUNOJTDocFeatureExporter::GetNameOfUserPropertyContainer(const ZUNOIdentifier& container,
                                                                    ZUNOString& name) {
  if (!IsOwn(container, ZUNODocumentFeatureTypeUserProperties)) return jt::kFailure;
  if (auto* c = static_cast<ZUNOPropertyContainer*>(container.GetEntity())) name = c->GetPropertyName();
  return jt::kOk;
}

ZUNOResult ZUNOJTDocFeatureExporter::GetNumberOfPropertiesInContainer(const ZUNOIdentifier& container, int& count) {
  if (!IsOwn(container, ZUNODocumentFeatureTypeUserProperties)) return jt::kFailure;
  if (auto* c = static_cast<ZUNOPropertyContainer*>(container.GetEntity())) count = c->GetNumberOfUserProperties();
  return jt::kOk;
}

ZUNOResult ZUNOJTDocFeatureExporter::GetIthPropertyFromContainer(const ZUNOIdentifier& container, int index,
                                                                 ZUNOIdentifier& property) {
  if (!IsOwn(container, ZUNODocumentFeatureTypeUserProperties)) return jt::kFailure;
  auto* c = static_cast<ZUNOPropertyContainer*>(container.GetEntity());
  // Unlike the two calls above, a null entity is a failure here, since there is no property to
  // hand out.
  if (!c || index < 0 || index >= c->GetNumberOfUserProperties()) return jt::kFailure;
  ZUNOPropertyHandle handle;
  if (!c->GetIthUserProperties(index, handle).IsSuccess()) return jt::kFailure;
  property = ZUNOIdentifier(handle.get(), &ZUNODocumentFeatureTypeUserProperty, this, ZUNOString(kPropertyClass),
                            ZUNOIdentifierCastHandle());
  return jt::kOk;
}

ZUNOResult ZUNOJTDocFeatureExporter::GetPropertyInfo(const ZUNOIdentifier& property, ZUNOString& name,
                                                     ZUNOString& value, int& valueType) {
  if (!IsOwn(property, ZUNODocumentFeatureTypeUserProperty)) return jt::kFailure;
  auto* p = static_cast<ZUNOProperty*>(property.GetEntity());
  if (!p) return jt::kFailure;
  p->GetData(name, value, valueType);
  return jt::kOk;
}
