// State of one version-1 packet (JT 8 and 9) being decoded: the header
// fields, the code words, the probability contexts and the out-of-band
// values, with the services the bit-length, Huffman and arithmetic cores call.
#pragma once
#include <cstdint>

#include "ZUNODynamicArray.h"
#include "ZUNOJTProbabilityContext.h"

class ZUNOJTReader;

class ZUNOJTCodecDriver {
public:
  ZUNOJTCodecDriver();

  // Reads everything from the codec type to the last code word; kind 0 is an
  // Int32 packet, 1 a Float64 packet. Counts that the remaining bytes cannot
  // hold, and a table count other than 1 or 2, throw.
  void ReadPacketHeader(ZUNOJTReader* reader, int kind);

  // Context (0 for bit-length) and code-text length; false leaves both for codec types outside 1..3.
  bool GetDecodeParams(int& context, int& codeTextLength) const;
  // The next word and its valid bits (32, or the rest of the code text for
  // the last word, kept within 0..32); false when none is left.
  bool GetNextCodeWord(uint32_t& word, int& validBits);
  // Null for an index outside the contexts.
  bool GetProbabilityContext(int index, ZUNOJTProbabilityContext*& context);
  // Turns a decoded symbol into an output value and names the next context.
  // What a symbol becomes (the value itself, a context entry's value or
  // nothing) follows from the codec type and output kind, decided once per
  // packet header.
  bool AddOutputSymbol(int symbol, int& nextContext) {
    if (output_ == Output::kSymbols) {
      intValues_.Add(symbol);
      return true;
    }
    return output_ != Output::kNone && addEntryValue(symbol, nextContext);
  }
  // Appends the out-of-band values no escape consumed.
  void FlushOutOfBandValues();

  int GetValueElementCount() const { return valueElementCount_; }
  int GetProbabilityContextCount() const { return contextCount_; }
  int GetCodeTextLength() const { return codeTextLength_; }
  int GetCodecType() const { return codecType_; }
  int GetOutputKind() const { return outputKind_; }
  int GetCurrentContext() const { return currentContext_; }
  void SetCurrentContext(int context) { currentContext_ = context; }
  ZUNODynamicArray<uint32_t>& GetCodeText() { return codeText_; }
  ZUNODynamicArray<int>& GetIntValues() { return intValues_; }
  ZUNODynamicArray<double>& GetDoubleValues() { return doubleValues_; }
  ZUNODynamicArray<int>& GetIntOutOfBandValues() { return intOutOfBand_; }

private:
  enum class Output : uint8_t { kSymbols, kIntEntries, kDoubleEntries, kNone };
  // Sets output_ from the codec type and output kind.
  void decideOutput();
  bool addEntryValue(int symbol, int& nextContext);
  void readWords(ZUNOJTReader* reader);
  void readProbabilityContextTablesV1(ZUNOJTReader* reader);
  void readFloatTablesAndOutOfBand(ZUNOJTReader* reader);
  // Out-of-band values an escape may still take: bounded by the count and
  // by the values actually present.
  int outOfBandLimit(int present) const;

  int outputKind_ = 0;
  Output output_ = Output::kSymbols;
  int outOfBandCount_ = 0;
  int nextOutOfBand_ = 0;
  int codeTextLength_ = 0;
  int valueElementCount_ = 0;
  int symbolCount_ = 0;
  uint8_t codecType_ = 0;
  ZUNODynamicArray<uint32_t> codeText_;
  int nextCodeWord_ = 0;
  ZUNODynamicArray<int> intValues_;
  ZUNODynamicArray<double> doubleValues_;
  ZUNODynamicArray<int> intOutOfBand_;
  ZUNODynamicArray<double> doubleOutOfBand_;
  int contextCount_ = 0;
  ZUNODynamicArray<ZUNOJTProbabilityContext> contexts_;
  int currentContext_ = 0;
  int valueBits_ = 0;
  int minimumValue_ = 0;
};

// The nested Int32 packet of out-of-band values, decoded without predictor.
void DecodeOutOfBandValues(ZUNOJTReader* reader, int kind, ZUNODynamicArray<int>& values);

// Residual undoing of version-1 output. Only NULL (8) means no prediction;
// -1, 9 to 11 and unknown values act as Lag1.
bool UnpackIntResidualsV1(const ZUNODynamicArray<int>& source, ZUNODynamicArray<int>& dest, int predictor);
// Xor predictors leave both arrays unchanged and answer false. The source is
// left empty otherwise.
bool UnpackDoubleResidualsV1(ZUNODynamicArray<double>& source, ZUNODynamicArray<double>& dest, int predictor);
int PredictIntV1(const ZUNODynamicArray<int>& values, int index, int predictor);
