/*
 * Reads two kinds of metadata element, chosen by GUID: a PMI manager element, which fills lists of
 * strings, model views, entities, associations and polygons, and a property proxy element, which
 * becomes a property container. PMI reads run inside ReadGuarded, which marks the list sizes, runs
 * the block reader and rolls back on failure. Entities are owned by genericEntities_, while the
 * typed lists such as notes_ and datums_ hold the same pointers without owning them. Blocks follow
 * each other without offsets, so a block that takes too few or too many bytes shifts all that come
 * after it.
 */
#include "ZUNOJTMetaData.h"

#include <memory>
#include <new>

#include "JTCheck.h"
#include "JTFormatConstants.h"
#include "JTPMIReads.h"
#include "ZUNOEvents.h"
#include "ZUNOException.h"
#include "ZUNOFilePath.h"
#include "ZUNOJTAssociation.h"
#include "ZUNOJTCDP.h"
#include "ZUNOJTConstants.h"
#include "ZUNOJTGenericEntity.h"
#include "ZUNOJTLSGData.h"
#include "ZUNOJTModelView.h"
#include "ZUNOJTPMIPolygonData.h"
#include "ZUNOJTReader.h"
#include "ZUNOJTTools.h"
#include "ZUNONumFormatter.h"

namespace {

// An entity of this type ends the entity list.
constexpr uint16_t kEndOfEntities = 264;
// Elements up to this PMI version carry no CAD tag data.
constexpr int kLastVersionWithoutCADTags = 7;
constexpr CDP kIntPacket = 0;
constexpr CDP kWidePacket = 3;

// Smallest design group: I32 and an empty item count.
constexpr uint64_t kMinDesignGroupBytes = 2 * 4;
// Three-float records after a typed 3D record, and of the last typed block.
constexpr uint64_t kThreeFloatBytes = 3 * 4;

// Deletes the objects from index keep onwards and shortens the list to that length; keep 0 empties
// it. For owning lists only, since a borrowed pointer would be deleted twice.
template <typename T>
void DeleteFrom(ZUNODynamicArray<T*>& list, int keep) {
  for (int i = keep; i < list.GetSize(); ++i) delete list[i];
  list.Resize(keep);
}

// Group items: type I32, one I32 (types 1, 3) or one F64 (type 2), two I32.
void SkipGroupItems(ZUNOJTReader* reader, int64_t count) {
  if (!jt::pmi::HaveItems(reader, count, jt::pmi::kMinGroupItemBytes)) return;
  for (int64_t i = 0; i < count && !reader->HasOverrun(); ++i) {
    const int type = reader->ReadInt32();
    // Other types have no value field. An item thus takes 16 bytes for types 1 and 3, 20 for type
    // 2 and 12 otherwise.
    if (type == 1 || type == 3)
      reader->ReadInt32();
    else if (type == 2)
      reader->ReadDouble();
    reader->ReadInt32();
    reader->ReadInt32();
  }
}

// Base data, I32, I16, then an I16 and an F32 block, all discarded.
void Skip3DRecord(ZUNOJTReader* reader, int version) {
  ZUNOJTPMIBaseData base;
  base.ReadPMIBaseData(reader, version);
  reader->ReadInt32();
  reader->ReadInt16();
  jt::pmi::SkipItems(reader, reader->ReadInt32(), 2);
  jt::pmi::SkipItems(reader, reader->ReadInt32(), 4);
}

// An I32 count, then that many records of at least minBytes each.
template <typename ReadOne>
void SkipRecords(ZUNOJTReader* reader, uint64_t minBytes, ReadOne readOne) {
  // minBytes is a floor per record, used to reject a count before looping. It must not exceed what
  // readOne can consume at least, or valid data would be refused.
  const int n = reader->ReadInt32();
  if (!jt::pmi::HaveItems(reader, n, minBytes)) return;
  for (int i = 0; i < n && !reader->HasOverrun(); ++i) readOne();
}

}  // namespace

// What the lists and values held before a read, so that a failed read can
// drop exactly what it added.
struct ZUNOJTMetaData::Mark {
  int pmiVersion, designGroupCount, announcedEntityCount;
  int strings, modelViews, entities, associations, polygons;
  int notes, surfaceFinishes, featureControlFrames, dimensions, datums, datumTargets;
  size_t cadTagIndices;
  // Kept as full copies, not sizes, so that the old contents can be put back as well as the old
  // length.
  ZUNODynamicArray<int> cadTagKinds, cadTagValues32;
};

ZUNOJTMetaData::ZUNOJTMetaData() = default;

// The typed entity lists are left alone: their pointers are the ones deleted through
// genericEntities_.
ZUNOJTMetaData::~ZUNOJTMetaData() {
  DeleteFrom(modelViews_, 0);
  DeleteFrom(genericEntities_, 0);
  DeleteFrom(associations_, 0);
  DeleteFrom(polygons_, 0);
}

// The values are matched to the fields of Mark by position. Nearly all are ints, so a swapped pair
// would still compile and roll back the wrong list.
ZUNOJTMetaData::Mark ZUNOJTMetaData::MarkLists() const {
  return Mark{pmiVersion_,
              designGroupCount_,
              announcedEntityCount_,
              stringTable_.GetSize(),
              modelViews_.GetSize(),
              genericEntities_.GetSize(),
              associations_.GetSize(),
              polygons_.GetSize(),
              notes_.GetSize(),
              surfaceFinishes_.GetSize(),
              featureControlFrames_.GetSize(),
              dimensions_.GetSize(),
              datums_.GetSize(),
              datumTargets_.GetSize(),
              cadTagIndices_.size(),
              cadTagKinds_,
              cadTagValues32_};
}

void ZUNOJTMetaData::RollBack(const Mark& mark) {
  pmiVersion_ = mark.pmiVersion;
  designGroupCount_ = mark.designGroupCount;
  announcedEntityCount_ = mark.announcedEntityCount;
  // Lists that own objects go through DeleteFrom; the typed entity lists are just cut back with
  // Resize, as their entities are deleted once, through genericEntities_.
  stringTable_.Resize(mark.strings);
  DeleteFrom(modelViews_, mark.modelViews);
  notes_.Resize(mark.notes);
  surfaceFinishes_.Resize(mark.surfaceFinishes);
  featureControlFrames_.Resize(mark.featureControlFrames);
  dimensions_.Resize(mark.dimensions);
  datums_.Resize(mark.datums);
  datumTargets_.Resize(mark.datumTargets);
  DeleteFrom(genericEntities_, mark.entities);
  DeleteFrom(associations_, mark.associations);
  DeleteFrom(polygons_, mark.polygons);
  cadTagIndices_.resize(mark.cadTagIndices);
  cadTagKinds_ = mark.cadTagKinds;
  cadTagValues32_ = mark.cadTagValues32;
}

// Runs one read as a unit: true if it finished within the data, else the lists return to their
// marked state, an error event fires and the result is false. The reader's position is not
// restored.
template <typename Read>
bool ZUNOJTMetaData::ReadGuarded(ZUNOJTReader* reader, Read read) {
  const Mark mark = MarkLists();
  // Starts as true so that a throw, which skips the assignment after read(), counts as a failure.
  bool failed = true;
  try {
    read();
    failed = reader->HasOverrun();
  } catch (const Zk_Exception&) {
  } catch (const std::bad_alloc&) {
  }
  if (!failed) return true;
  RollBack(mark);
  ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
  return false;
}

// ---- PMI Manager element ---------------------------------------------------

void ZUNOJTMetaData::ReadConcreteMetaData(ZUNOJTReader* reader, _GUID& guid) {
  // The GUID is stored even when it is not the PMI manager's and nothing gets read.
  elementGuid_ = guid;
  if (guid != jt::kPMIManagerMetaDataGuid) return;
  if (reader && jt::GetSwitches().dumpJTData > 0) reader->DumpBuffer();
  ReadPMIManagerMetaData(reader);
}

void ZUNOJTMetaData::ReadPMIManagerMetaData(ZUNOJTReader* reader) {
  if (!reader) return;
  // List sizes before the read are the indices of the first items it adds: with 3 notes already
  // present, this read's notes start at index 3. They go into firstOfRead_ only after success, so
  // a failed read leaves the earlier values, and before the three processing calls.
  const FirstOfRead first{notes_.GetSize(),        surfaceFinishes_.GetSize(), dimensions_.GetSize(),
                          datums_.GetSize(),       datumTargets_.GetSize(),    featureControlFrames_.GetSize(),
                          genericEntities_.GetSize(), associations_.GetSize(),    polygons_.GetSize()};
  if (!ReadGuarded(reader, [&] { ReadElementBlocks(reader); })) return;
  firstOfRead_ = first;
  ProcessPMIEntities();
  ProcessPMIAsociations();
  ProcessPMIVisualization();
}

void ZUNOJTMetaData::ReadElementBlocks(ZUNOJTReader* reader) {
  // The version must come first, since the model view, entity, polygon and CAD tag steps depend on
  // it. The cast makes a byte of 0xFF read as -1 on platforms with unsigned char too.
  pmiVersion_ = static_cast<signed char>(reader->ReadChar());
  reader->ReadInt16();
  jt::pmi::SkipItems(reader, 5, 1);
  SkipDesignGroups(reader);
  ReadAssociationList(reader);
  SkipUserAttributes(reader);
  ReadStringList(reader);
  ReadModelViewList(reader, pmiVersion_);
  ReadEntityList(reader, pmiVersion_);
  ReadPolygonBlock(reader, pmiVersion_);
  // The short circuit matters: up to version 7 the U32 is not consumed at all.
  if (pmiVersion_ > kLastVersionWithoutCADTags && reader->ReadUInt32() == 1) ReadCADTagBlock(reader);
}

void ZUNOJTMetaData::SkipDesignGroups(ZUNOJTReader* reader) {
  const uint32_t count = reader->ReadUInt32();
  // Kept although the groups are skipped, because ReplaceIDsByCADTags has to step over their
  // indices. A count too large for int turns negative here and is refused there.
  designGroupCount_ = static_cast<int>(count);
  if (!jt::pmi::HaveItems(reader, count, kMinDesignGroupBytes)) return;
  for (uint32_t g = 0; g < count && !reader->HasOverrun(); ++g) {
    reader->ReadInt32();
    SkipGroupItems(reader, reader->ReadUInt32());
  }
}

void ZUNOJTMetaData::ReadAssociationList(ZUNOJTReader* reader) {
  const int count = reader->ReadInt32();
  if (!jt::pmi::HaveItems(reader, count, jt::pmi::kAssociationBytes)) return;
  for (int i = 0; i < count && !reader->HasOverrun(); ++i) {
    // The unique_ptr owns the object until it is in the list, so a Read that throws leaks nothing.
    std::unique_ptr<ZUNOJTAssociation> association(new ZUNOJTAssociation());
    association->Read(reader);
    associations_.Add(association.release());
  }
}

void ZUNOJTMetaData::SkipUserAttributes(ZUNOJTReader* reader) {
  // Nothing is stored; the step just moves the reader past the attributes.
  jt::pmi::SkipItems(reader, reader->ReadUInt32(), jt::pmi::kUserAttributeBytes);
}

void ZUNOJTMetaData::ReadStringList(ZUNOJTReader* reader) {
  const uint32_t count = reader->ReadUInt32();
  if (!jt::pmi::HaveItems(reader, count, 4)) return;
  for (uint32_t i = 0; i < count && !reader->HasOverrun(); ++i) {
    std::unique_ptr<MbString> text(jt::pmi::ReadText(reader));
    stringTable_.Add(jt::pmi::TextOf(*text));
  }
}

void ZUNOJTMetaData::ReadModelViewList(ZUNOJTReader* reader, int version) {
  const uint32_t count = reader->ReadUInt32();
  if (!jt::pmi::HaveItems(reader, count, jt::pmi::kMinModelViewBytes)) return;
  for (uint32_t i = 0; i < count && !reader->HasOverrun(); ++i) {
    std::unique_ptr<ZUNOJTModelView> view(new ZUNOJTModelView());
    view->Read(reader, version);
    // A provisional ID, the position within this read starting at 0, which a CAD tag may replace
    // later.
    view->SetID(static_cast<int>(i));
    modelViews_.Add(view.release());
  }
}

// Reads entities until the count is reached, the end entity appears or the data runs out. Null is
// never added to the list.
void ZUNOJTMetaData::ReadEntityList(ZUNOJTReader* reader, int version) {
  const uint32_t count = reader->ReadUInt32();
  // This is the count in the data, which can be larger than the number of entities stored when the
  // end entity comes early.
  announcedEntityCount_ = static_cast<int>(count);
  if (!jt::pmi::HaveItems(reader, count, jt::pmi::MinEntityBytes(version))) return;
  for (uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<ZUNOJTGenericEntity> entity(new ZUNOJTGenericEntity());
    entity->Read(reader, version);
    // The end entity and a cut-off one are freed by the unique_ptr and reach no list.
    if (reader->HasOverrun() || entity->GetEntityType() == kEndOfEntities) return;
    // Added to the owning list before Dispatch: if Dispatch throws, the rollback finds the entity
    // in genericEntities_ and deletes it.
    genericEntities_.Add(entity.get());
    Dispatch(entity.release());
  }
}

// Files the entity under its kind as a second, non-owning reference. Types not named here stay
// reachable through genericEntities_ but are not part of GetPMIEntsCount.
void ZUNOJTMetaData::Dispatch(ZUNOJTGenericEntity* entity) {
  switch (entity->GetEntityType()) {
    case 256:
    case 562:
    case 565:
    case 569:
    case 581: notes_.Add(entity); break;
    case 65: surfaceFinishes_.Add(entity); break;
    case 129: featureControlFrames_.Add(entity); break;
    case 130:
    case 781:
    case 783: dimensions_.Add(entity); break;
    case 132: datums_.Add(entity); break;
    case 136: datumTargets_.Add(entity); break;
    default: break;
  }
}

void ZUNOJTMetaData::ReadPolygonBlock(ZUNOJTReader* reader, int version) {
  // Any value but 1 means that no polygon data follows.
  if (reader->ReadChar() != 1) return;
  const int n = reader->ReadInt32();
  const ZUNODynamicArray<int> flags = jt::pmi::ReadInts(reader);
  const ZUNODynamicArray<int> triples = jt::pmi::ReadInts(reader);
  const ZUNODynamicArray<int> values = jt::pmi::ReadInts(reader);
  if (flags.GetSize() != n) return;
  // p and t move on only when a polygon is built. With flags 1, 0, 1 the first polygon takes
  // values[0] and triples[0..2], the 0 takes nothing, and the last takes values[1] and
  // triples[3..5].
  int p = 0, t = 0;
  for (int i = 0; i < n && !reader->HasOverrun(); ++i) {
    // Flags without a value or a full triple left are passed over, which keeps the indexing below
    // within both lists.
    if (flags[i] < 1 || p >= values.GetSize() || t + 2 >= triples.GetSize()) continue;
    std::unique_ptr<ZUNOJTPMIPolygonData> polygon(
        new ZUNOJTPMIPolygonData(reader, version, triples[t], triples[t + 1], triples[t + 2], values[p]));
    polygons_.Add(polygon.release());
    ++p;
    t += 3;
  }
}

void ZUNOJTMetaData::ReadCADTagBlock(ZUNOJTReader* reader) {
  const int count = reader->ReadInt32();
  if (jt::pmi::HaveItems(reader, count, 4))
    for (int i = 0; i < count; ++i) cadTagIndices_.push_back(reader->ReadInt32());
  reader->ReadChar();
  reader->ReadInt32();
  // The packets are decoded in stream order: kinds, 32-bit values, then a wide packet whose result
  // is discarded. All three are absent when this number is 0 or less.
  if (reader->ReadInt32() > 0) {
    ZUNODynamicArray<double> unusedDoubles;
    ZUNOJTTools::CodecLocal(reader, kIntPacket, PredictorNULL, cadTagKinds_, unusedDoubles);
    ZUNOJTTools::CodecLocal(reader, kIntPacket, PredictorNone, cadTagValues32_, unusedDoubles);
    ZUNODynamicArray<int> unusedInts;
    ZUNOJTTools::CodecLocal(reader, kWidePacket, PredictorNULL, unusedInts, unusedDoubles);
  }
  // A cut block replaces nothing.
  if (!reader->HasOverrun()) ReplaceIDsByCADTags();
}

// Looks up the tag at index k. On false, id is left as it was and the caller must not use it,
// since it may still hold the previous item's value.
bool ZUNOJTMetaData::CADTagValue(int k, int& id) const {
  // k comes straight from the data, so it can be negative or past the end.
  if (k < 0 || k >= cadTagKinds_.GetSize()) return false;
  // Kind 1 tags carry a 32-bit value; other kinds (64-bit values) are dropped.
  if (cadTagKinds_[k] == 1 && k < cadTagValues32_.GetSize()) {
    id = cadTagValues32_[k];
    return true;
  }
  if (k < cadTagValues64_.GetSize()) {
    id = cadTagValues64_[k];
    return true;
  }
  return false;
}

// Indices are laid out as design groups, then model views, then entities. With 2 groups, 3 views
// and 4 entities there must be exactly 9: views use 2 to 4 and entities 5 to 8. If the total
// differs, no ID changes, as the indices could not be matched to their items.
void ZUNOJTMetaData::ReplaceIDsByCADTags() {
  // Summed in 64 bits because the group count comes from the data and could overflow an int sum.
  const int64_t expected = static_cast<int64_t>(designGroupCount_) + modelViews_.GetSize() + genericEntities_.GetSize();
  if (designGroupCount_ < 0 || static_cast<int64_t>(cadTagIndices_.size()) != expected || cadTagKinds_.IsEmpty())
    return;
  size_t at = static_cast<size_t>(designGroupCount_);
  int id = 0;
  // The position advances even when the lookup fails, so one missing tag leaves that item's ID
  // alone without shifting the rest.
  for (ZUNOJTModelView* view : modelViews_)
    if (CADTagValue(cadTagIndices_[at++], id)) view->SetID(id);
  for (ZUNOJTGenericEntity* entity : genericEntities_)
    if (CADTagValue(cadTagIndices_[at++], id)) entity->SetID(id);
}

// ---- Single blocks ---------------------------------------------------------

void ZUNOJTMetaData::ReadGenericPMIEntities(ZUNOJTReader* reader, int version) {
  if (reader) ReadGuarded(reader, [&] { ReadEntityList(reader, version); });
}

void ZUNOJTMetaData::ReadPMIAssociations(ZUNOJTReader* reader, int version) {
  (void)version;
  if (reader) ReadGuarded(reader, [&] { ReadAssociationList(reader); });
}

void ZUNOJTMetaData::ReadPMIModelView(ZUNOJTReader* reader) {
  // Takes no version argument and relies on pmiVersion_, so the version must have been set by an
  // earlier element read.
  if (reader) ReadGuarded(reader, [&] { ReadModelViewList(reader, pmiVersion_); });
}

void ZUNOJTMetaData::ReadPMIStringTable(ZUNOJTReader* reader) {
  if (reader) ReadGuarded(reader, [&] { ReadStringList(reader); });
}

void ZUNOJTMetaData::ReadPMIUserAttributes(ZUNOJTReader* reader) {
  if (reader) ReadGuarded(reader, [&] { SkipUserAttributes(reader); });
}

void ZUNOJTMetaData::ReadPMICADTagData(ZUNOJTReader* reader) {
  // Model views and entities have to be in their lists first, as the tags are matched against
  // their counts.
  if (reader) ReadGuarded(reader, [&] { ReadCADTagBlock(reader); });
}

void ZUNOJTMetaData::ReadPMIBaseData(ZUNOJTReader* reader, int version) {
  // The record is read into a temporary and dropped; the effect is the reader's new position, or
  // an error event.
  if (reader) ReadGuarded(reader, [&] { ZUNOJTPMIBaseData().ReadPMIBaseData(reader, version); });
}

void ZUNOJTMetaData::ReadPMI2DData(ZUNOJTReader* reader, int version) {
  if (reader) ReadGuarded(reader, [&] { ZUNOJTPMI2D().ReadPMI2DData(reader, version); });
}

void ZUNOJTMetaData::ReadPMI3DData(ZUNOJTReader* reader, int version) {
  if (reader) ReadGuarded(reader, [&] { Skip3DRecord(reader, version); });
}

// Steps over thirteen consecutive blocks of typed records, each with its own count, and stores
// none of them. The block order and the version tests fix the layout, so neither can change alone.
void ZUNOJTMetaData::ReadPMIEntities(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  const int v = version;
  // These floors go with the lambdas below: a field added to a record's reading should be
  // reflected in its minimum size.
  const uint64_t min2D = jt::pmi::Min2DDataBytes(v);
  const uint64_t min3D = jt::pmi::Min3DDataBytes(v);
  // One coordinate and three directions after the 3D records of blocks 7 and 9.
  const uint64_t tail = v > 4 ? 4 * kThreeFloatBytes : 0;
  auto twoD = [&] { ZUNOJTPMI2D().ReadPMI2DData(reader, v); };
  auto threeDWithTail = [&] {
    Skip3DRecord(reader, v);
    if (v > 4) jt::pmi::SkipItems(reader, 4, kThreeFloatBytes);
  };
  ReadGuarded(reader, [&] {
    SkipRecords(reader, min2D, twoD);
    // From version 6 on, these records end with an extra U32, counted in both the floor and the
    // read.
    SkipRecords(reader, min2D + (v > 5 ? 4 : 0), [&] {
      twoD();
      if (v > 5) reader->ReadUInt32();
    });
    for (int block = 3; block <= 6; ++block) SkipRecords(reader, min2D, twoD);
    SkipRecords(reader, min3D + tail, threeDWithTail);
    SkipRecords(reader, min2D, twoD);
    SkipRecords(reader, min3D + tail, threeDWithTail);
    SkipRecords(reader, min2D, twoD);
    SkipRecords(reader, min3D, [&] { Skip3DRecord(reader, v); });
    // Up to version 3 a record is one I32; later ones add an item count, so the floor rises from 4
    // to 8 bytes.
    SkipRecords(reader, 4 + (v > 3 ? 4 : 0), [&] {
      reader->ReadInt32();
      if (v > 3) SkipGroupItems(reader, reader->ReadInt32());
    });
    // Fixed-size records: 4 + 3 * 12 = 40 bytes.
    SkipRecords(reader, 4 + 3 * kThreeFloatBytes, [&] {
      reader->ReadInt32();
      jt::pmi::SkipItems(reader, 3, kThreeFloatBytes);
    });
  });
}

// ---- Property proxy element ------------------------------------------------

void ZUNOJTMetaData::ReadConcreteUserPropertyMetaData(ZUNOJTReader* reader, _GUID& guid) {
  // Stored before the checks, so it is set even if the GUID does not match or the reader is null.
  elementGuid_ = guid;
  if (guid != jt::kPropertyProxyMetaDataGuid || !reader) return;
  ReadPropertyProxyMetaData(reader);
}

void ZUNOJTMetaData::ReadPropertyProxyMetaData(ZUNOJTReader* reader) {
  if (!reader) return;
  const int major = reader->GetMajorVersion();
  // The header is discarded, but its length varies: 1 byte up to major version 8, 7 bytes for 9
  // and 6 bytes from 10 on.
  reader->ReadByte();
  if (major > 8) {
    reader->ReadInt16();
    reader->ReadInt16();
    reader->ReadByte();
    if (major < 10) reader->ReadByte();
  }
  ReadAttributeProperty(reader);
}

void ZUNOJTMetaData::ReadAttributeProperty(ZUNOJTReader* reader) {
  if (!reader) return;
  // No first key at all: no container.
  if (!reader->HasOverrun() && reader->GetRemaining() == 0) return;
  // No mark is needed here: ReadPairs collects into locals and sets userProperties_ last, so
  // running out of memory keeps the previous container.
  try {
    ReadPairs(reader);
  } catch (const std::bad_alloc&) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
  }
}

// Reads key, type byte and value repeatedly, turning every value into text with a type number
// beside it. The container is replaced only once the whole list has been read without overrun.
void ZUNOJTMetaData::ReadPairs(ZUNOJTReader* reader) {
  const ZUNONumFormatter format("C");
  ZUNODynamicArray<ZUNOPropertyHandle> properties;
  std::vector<uint16_t> scratch;
  ZUNOString keyText;
  // A key of count 0 (or less) is the end mark; the data ending right before
  // a key also ends the list.
  while (reader->GetRemaining() > 0) {
    if (jt::pmi::ReadTextInto(reader, keyText, scratch) <= 0) break;
    ZUNOString value;
    int valueType = 1;
    switch (reader->ReadByte()) {
      case 1:
        jt::pmi::ReadTextInto(reader, value, scratch);
        break;
      case 2:
        value = format.FormatInt(reader->ReadInt32());
        valueType = 2;
        break;
      case 3:
        value = format.FormatDouble(static_cast<double>(reader->ReadSingle()));
        valueType = 3;
        break;
      case 4: {
        ZUNOJTDate date;
        reader->ReadDateTime(date);
        value = FormatJTDate(date);
        // The stored type number differs from the type byte here: byte 4 gives 5, while 1, 2 and 3
        // keep their number.
        valueType = 5;
        break;
      }
      default:  // no value: a text property with an empty text
        break;
    }
    // Checked before the property is built, so that a half-read value never enters the list.
    if (reader->HasOverrun()) break;
    ZUNOPropertyHandle property(new ZUNOProperty(keyText, valueType, value));
    if (property.IsValid()) properties.Add(property);
  }
  // An overrun drops all pairs of this read, even the complete ones, and leaves userProperties_ as
  // it was.
  if (reader->HasOverrun()) {
    ZUNOErrorEvent::Fire(ZUNOJTReadProblemText());
    return;
  }
  // Works on a copy, so name_ keeps its ending: "bracket.jt" names the container "bracket".
  ZUNOString name = name_;
  if (name.toLower().endsWith(ZUNOString(".jt"))) name = ZUNOFilePath(name).GetNameWithoutLastExtension();
  // A list holding just the end mark still yields a container, an empty one, unlike the no-data
  // case in ReadAttributeProperty.
  userProperties_ = ZUNOPropertyContainerHandle(new ZUNOPropertyContainer(properties, name));
}

// ---- Accessors -------------------------------------------------------------

int ZUNOJTMetaData::GetPMIEntsCount() {
  return notes_.GetSize() + surfaceFinishes_.GetSize() + featureControlFrames_.GetSize() + dimensions_.GetSize() +
         datums_.GetSize() + datumTargets_.GetSize();
}

ZUNOJTGenericEntity* ZUNOJTMetaData::GetGenericEnts(int index) const {
  // Stays null unless Get fills it in. The entity returned still belongs to genericEntities_, so
  // callers must not delete it.
  ZUNOJTGenericEntity* entity = nullptr;
  genericEntities_.Get(index, entity);
  return entity;
}

void ZUNOJTMetaData::GetOwnerPointAt(int& index, ZUNOPoint3D& point) const {
  // With an index out of range, point keeps the caller's value and nothing reports it.
  if (index >= 0 && index < GetOwnerPointsCount()) point = ownerPoints_[static_cast<size_t>(index)];
}
