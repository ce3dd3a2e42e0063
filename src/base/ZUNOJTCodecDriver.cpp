/*
 * Parses a version-1 packet into the driver's state and turns the symbols found by a decoding core
 * into output values. ReadPacketHeader comes first and takes the fields strictly in stream order.
 * A core then pulls words through GetNextCodeWord and passes each symbol to AddOutputSymbol, which
 * either stores it directly or looks it up in the current context. The entry found supplies the
 * value and selects the context for the next symbol. Escape entries draw on the out-of-band list
 * through the cursor nextOutOfBand_, and FlushOutOfBandValues finishes that list, so it must be
 * called last.
 */
#include "ZUNOJTCodecDriver.h"

#include <algorithm>

#include "CodeTextBitBuffer.h"
#include "ZUNOJTCodecFailure.h"
#include "ZUNOJTReader.h"

namespace {

// Entries whose fields are all 0 bits wide cost nothing to store; beyond this
// many the table is taken as corrupt.
constexpr uint32_t kMaxZeroWidthEntries = 1u << 16;

int readI32(ZUNOJTReader* reader) {
  jt::RequireBytes(reader, 4);
  return reader->ReadInt32();
}

double readF64(ZUNOJTReader* reader) {
  jt::RequireBytes(reader, 8);
  return reader->ReadDouble();
}

// A count of items of itemSize bytes each that must fit in what is left.
int readCount(ZUNOJTReader* reader, uint64_t itemSize) {
  int n = readI32(reader);
  // Dividing the bytes left avoids an overflow that multiplying the count could cause. With 10
  // bytes left and items of 4 bytes, at most 2 are accepted.
  JT_CHECK(n >= 0 && static_cast<uint64_t>(n) <= reader->GetRemaining() / itemSize, "count beyond the data");
  return n;
}

// An entry count of a bit-packed table: bounded by the bits still to come.
uint32_t checkedEntryCount(uint32_t count, int entryBits, const jt::ByteFedBits& bits) {
  // For example, 120 bits still to come and 9 bits per entry allow 13 entries.
  const bool fits = entryBits > 0 ? static_cast<uint64_t>(count) <= bits.Supply() / static_cast<uint64_t>(entryBits)
                                  : count <= kMaxZeroWidthEntries;
  JT_CHECK(fits, "table entries beyond the data");
  return count;
}

}  // namespace

ZUNOJTCodecDriver::ZUNOJTCodecDriver()
    : codeText_(4), intValues_(4), doubleValues_(4), intOutOfBand_(4), doubleOutOfBand_(4), contexts_(4) {}

void ZUNOJTCodecDriver::readWords(ZUNOJTReader* reader) {
  const int n = readCount(reader, 4);
  codeText_.Clear();
  codeText_.Reserve(n);
  for (int i = 0; i < n; ++i) codeText_.Add(reader->ReadUInt32());
}

void ZUNOJTCodecDriver::readProbabilityContextTablesV1(ZUNOJTReader* reader) {
  jt::RequireBytes(reader, 1);
  contextCount_ = static_cast<signed char>(reader->ReadChar());
  JT_CHECK(contextCount_ == 1 || contextCount_ == 2, "context count other than 1 or 2");
  valueBits_ = 0;
  minimumValue_ = 0;
  jt::ByteFedBits bits(reader);

  ZUNOJTProbabilityContext first;
  uint32_t count = bits.Read(32);
  const int symbolBits = static_cast<int>(bits.Read(6));
  const int occurrenceBits = static_cast<int>(bits.Read(6));
  valueBits_ = static_cast<int>(bits.Read(6));
  const int nextBits = static_cast<int>(bits.Read(6));
  minimumValue_ = static_cast<int>(bits.Read(32));
  // Has to precede Reserve, so that a corrupt count fails here and never sizes an allocation.
  checkedEntryCount(count, symbolBits + occurrenceBits + valueBits_ + nextBits, bits);
  first.Reserve(static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i) {
    CntxEntry e;
    e.symbol = static_cast<int>(bits.Read(symbolBits) - 2u);  // a stored 0 is the escape
    e.occurrenceCount = bits.Read(occurrenceBits);
    e.value = static_cast<int>(bits.Read(valueBits_));
    e.nextContext = static_cast<int>(bits.Read(nextBits));
    first.AddEntry(e);
  }
  first.ComputeCumulativeCounts();
  first.IndexSymbols();
  // Table 0 must be indexed and stored before the second table is read, because the second one
  // looks up its values in contexts_[0].
  contexts_.Add(first);
  if (contextCount_ == 1) return;

  ZUNOJTProbabilityContext second;
  // This table's header has no value width and no minimum: its values come from table 0, and
  // minimumValue_ serves both tables.
  count = bits.Read(32);
  const int symbolBits1 = static_cast<int>(bits.Read(6));
  const int occurrenceBits1 = static_cast<int>(bits.Read(6));
  const int nextBits1 = static_cast<int>(bits.Read(6));
  checkedEntryCount(count, symbolBits1 + occurrenceBits1 + nextBits1, bits);
  second.Reserve(static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i) {
    CntxEntry e;
    e.symbol = static_cast<int>(bits.Read(symbolBits1) - 2u);
    e.occurrenceCount = bits.Read(occurrenceBits1);
    e.nextContext = static_cast<int>(bits.Read(nextBits1));
    // The value of the table-0 entry with the same symbol; none is defined
    // for a symbol table 0 lacks, so it stays 0.
    int index;
    CntxEntry* same = nullptr;
    if (contexts_[0].FindEntryBySymbol(e.symbol, index) && contexts_[0].GetEntry(index, same) && same)
      e.value = same->value;
    second.AddEntry(e);
  }
  second.ComputeCumulativeCounts();
  second.IndexSymbols();
  contexts_.Add(second);
}

void ZUNOJTCodecDriver::readFloatTablesAndOutOfBand(ZUNOJTReader* reader) {
  const int tables = readCount(reader, 4);  // each table holds at least its entry count
  contextCount_ = tables;
  currentContext_ = 0;
  for (int t = 0; t < tables; ++t) {
    // An entry takes 20 bytes: 4 for the symbol, 4 for the occurrence count, 8 for the value and 4
    // for the next context.
    const int entries = readCount(reader, 20);
    ZUNOJTProbabilityContext context;
    context.Reserve(entries);
    for (int i = 0; i < entries; ++i) {
      CntxEntry e;
      e.symbol = reader->ReadInt32();
      e.occurrenceCount = static_cast<uint32_t>(reader->ReadInt32());
      e.doubleValue = reader->ReadDouble();
      reader->ReadInt32();  // stored next context, ignored: an entry stays in its own table
      e.nextContext = t;
      context.AddEntry(e);
    }
    context.ComputeCumulativeCounts();
    context.IndexSymbols();
    contexts_.Add(context);
  }
  // Two doubles are read and dropped, only to bring the reader to the out-of-band count.
  readF64(reader);
  readF64(reader);
  outOfBandCount_ = readI32(reader);
  // The stream holds a second count, that of the values really stored. It may differ from
  // outOfBandCount_, and outOfBandLimit goes by the smaller one.
  const int m = readCount(reader, 8);
  doubleOutOfBand_.Reserve(m);
  for (int i = 0; i < m; ++i) doubleOutOfBand_.Add(reader->ReadDouble());
}

void ZUNOJTCodecDriver::ReadPacketHeader(ZUNOJTReader* reader, int kind) {
  if (!reader) return;
  // Taken before anything is read, because the value count check at the end is measured against
  // the bytes left where the packet began.
  const uint64_t remaining = reader->GetRemaining();
  nextOutOfBand_ = 0;
  if (kind == 0) {
    outputKind_ = 0;
    jt::RequireBytes(reader, 1);
    codecType_ = reader->ReadByte();
    // Needs both outputKind_ and codecType_, so it can run only after the two are set, and it must
    // run before the first symbol arrives.
    decideOutput();
    nextCodeWord_ = 0;
    outOfBandCount_ = 0;
    valueBits_ = 0;
    minimumValue_ = 0;
    switch (codecType_) {
      case 0:
        readWords(reader);
        break;
      case 1:
        contextCount_ = 0;
        codeTextLength_ = readI32(reader);
        valueElementCount_ = readI32(reader);
        readWords(reader);
        break;
      case 2:
      case 3:
        currentContext_ = 0;
        readProbabilityContextTablesV1(reader);
        outOfBandCount_ = readI32(reader);
        // The nested packet sits between its count and the code text length, so it has to be
        // decoded right here for the next reads to line up. A count of 0 or less means no nested
        // packet is read.
        if (outOfBandCount_ > 0) DecodeOutOfBandValues(reader, 0, intOutOfBand_);
        codeTextLength_ = readI32(reader);
        valueElementCount_ = readI32(reader);
        // This field is read only with two contexts. Reading it for one would take the word count
        // for the symbol count and shift all that follows.
        if (contexts_.GetSize() > 1) symbolCount_ = readI32(reader);
        readWords(reader);
        break;
      default:
        break;
    }
  } else if (kind == 1) {
    outputKind_ = 1;
    nextCodeWord_ = 0;
    jt::RequireBytes(reader, 1);
    codecType_ = static_cast<uint8_t>(reader->ReadChar());
    decideOutput();
    // Before major version 9 the tables are read for every codec type, even raw words; from 9 on,
    // type 0 goes straight to its words.
    if (reader->GetMajorVersion() < 9) {
      readFloatTablesAndOutOfBand(reader);
      if (codecType_ == 0) {
        readWords(reader);
      } else if (codecType_ <= 3) {
        codeTextLength_ = readI32(reader);
        valueElementCount_ = readI32(reader);
        readWords(reader);
      }
    } else if (codecType_ == 0) {
      readWords(reader);
    } else {
      readFloatTablesAndOutOfBand(reader);
      codeTextLength_ = readI32(reader);
      valueElementCount_ = readI32(reader);
      if (contexts_.GetSize() > 1) symbolCount_ = readI32(reader);
      readWords(reader);
    }
  } else {
    return;
  }
  // Raw words are values as they stand; the other codecs deliver the value
  // element count (the arithmetic core decodes exactly that many symbols).
  if (codecType_ == 0)
    jt::CheckPacketValueCount(codeText_.GetSize(), remaining);
  else if (codecType_ <= 3)
    jt::CheckPacketValueCount(valueElementCount_, remaining);
  // Room for the values, bounded by what the data can justify: every
  // bit-length and Huffman value takes at least one bit.
  const int room = std::min({valueElementCount_, std::max(codeTextLength_, 0), 1 << 20});
  // This is only a starting reservation: 5000 declared values with 800 bits of code text reserve
  // 800 places, and a negative text length counts as 0.
  if (outputKind_ == 0)
    intValues_.Reserve(room);
  else
    doubleValues_.Reserve(room);
}

bool ZUNOJTCodecDriver::GetDecodeParams(int& context, int& codeTextLength) const {
  if (codecType_ == 1)
    context = 0;
  else if (codecType_ == 2 || codecType_ == 3)
    context = currentContext_;
  else
    return true;
  codeTextLength = codeTextLength_;
  return true;
}

bool ZUNOJTCodecDriver::GetNextCodeWord(uint32_t& word, int& validBits) {
  const int count = codeText_.GetSize();
  if (nextCodeWord_ >= count) return false;
  word = codeText_[nextCodeWord_++];
  // A code text of 70 bits in three words yields 32, 32 and then 70 - 64 = 6 valid bits.
  if (nextCodeWord_ < count) {
    validBits = 32;
  } else {
    // A length that disagrees with the word count would put this outside 0..32.
    int64_t rest = static_cast<int64_t>(codeTextLength_) - 32 * static_cast<int64_t>(count - 1);
    validBits = static_cast<int>(std::clamp<int64_t>(rest, 0, 32));
  }
  return true;
}

// Answers true even when the context is null, so a caller has to test the pointer, not the result.
bool ZUNOJTCodecDriver::GetProbabilityContext(int index, ZUNOJTProbabilityContext*& context) {
  context = index >= 0 && index < contexts_.GetSize() ? &contexts_[index] : nullptr;
  return true;
}

// With a count of 4 but 3 values present the limit is 3. A negative count lets no value through,
// since the cursor starts at 0.
int ZUNOJTCodecDriver::outOfBandLimit(int present) const { return std::min(outOfBandCount_, present); }

// Bit-length symbols are themselves the values of an integer packet, but in a Float64 packet they
// too are looked up in a context entry.
void ZUNOJTCodecDriver::decideOutput() {
  if (outputKind_ == 0)
    output_ = codecType_ <= 1 ? Output::kSymbols : codecType_ <= 3 ? Output::kIntEntries : Output::kNone;
  else
    output_ = outputKind_ == 1 && codecType_ >= 1 && codecType_ <= 3 ? Output::kDoubleEntries : Output::kNone;
}

bool ZUNOJTCodecDriver::addEntryValue(int symbol, int& nextContext) {
  ZUNOJTProbabilityContext* context = nullptr;
  GetProbabilityContext(currentContext_, context);
  int index;
  CntxEntry* entry = nullptr;
  // A symbol the current context does not hold appends nothing and keeps the context.
  if (!context || !context->FindEntryBySymbol(symbol, index) || !context->GetEntry(index, entry) || !entry)
    return true;
  // The context moves on before the value is chosen, so it changes even for an escape that finds
  // no out-of-band value left.
  nextContext = currentContext_ = entry->nextContext;
  if (output_ == Output::kIntEntries) {
    if (entry->symbol == -2) {
      // Once the list is used up an escape appends nothing, so the output can hold fewer values
      // than symbols were decoded.
      if (nextOutOfBand_ < outOfBandLimit(intOutOfBand_.GetSize())) intValues_.Add(intOutOfBand_[nextOutOfBand_++]);
    } else {
      // Integer entries are stored relative to the minimum: -5 and an entry value of 12 give 7.
      // Unsigned addition makes overflow wrap.
      intValues_.Add(static_cast<int>(static_cast<uint32_t>(minimumValue_) + static_cast<uint32_t>(entry->value)));
    }
  } else if (entry->symbol == -2) {
    if (nextOutOfBand_ < outOfBandLimit(doubleOutOfBand_.GetSize()))
      doubleValues_.Add(doubleOutOfBand_[nextOutOfBand_++]);
  } else {
    doubleValues_.Add(entry->doubleValue);
  }
  return true;
}

// Continues where the escapes stopped: of 5 values with 3 consumed, the last 2 are appended. The
// cursor then stands at the limit, so a second call adds nothing.
void ZUNOJTCodecDriver::FlushOutOfBandValues() {
  if (outputKind_ == 0) {
    for (int end = outOfBandLimit(intOutOfBand_.GetSize()); nextOutOfBand_ < end; ++nextOutOfBand_)
      intValues_.Add(intOutOfBand_[nextOutOfBand_]);
  } else if (outputKind_ == 1) {
    for (int end = outOfBandLimit(doubleOutOfBand_.GetSize()); nextOutOfBand_ < end; ++nextOutOfBand_)
      doubleValues_.Add(doubleOutOfBand_[nextOutOfBand_]);
  }
}
