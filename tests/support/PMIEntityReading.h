// A generic PMI entity read by the library from the test-side writer's
// bytes of that one entity.
#pragma once
#include <memory>

#include "PMIElementWriter.h"
#include "TestReaders.h"
#include "ZUNOJTGenericEntity.h"

inline std::unique_ptr<ZUNOJTGenericEntity> ReadEntity(const pmiw::Entity& e, int8_t version = 8) {
  pmiw::Element w(version);
  const size_t head = w.bytes().size();  // the element head before the entity
  w.entity(e);
  auto reader = MemReader(w.bytes());
  reader->Seek(head);
  auto entity = std::make_unique<ZUNOJTGenericEntity>();
  entity->Read(reader.get(), version);
  return entity;
}
