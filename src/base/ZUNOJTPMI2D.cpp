#include "ZUNOJTPMI2D.h"

#include "JTPMIReads.h"
#include "ZUNOJT2DTextData.h"
#include "ZUNOJTPMIPolyline.h"

ZUNOJTPMI2D::~ZUNOJTPMI2D() {
  delete polyline_;
  for (ZUNOJT2DTextData* text : texts_) delete text;
}

void ZUNOJTPMI2D::ReadPMI2DData(ZUNOJTReader* reader, int version) {
  if (!reader) return;
  ReadPMIBaseData(reader, version);
  const uint32_t count = reader->ReadUInt32();
  textCount_ = static_cast<int>(count);
  if (jt::pmi::HaveItems(reader, count, jt::pmi::kMin2DTextBytes)) {
    for (uint32_t i = 0; i < count && !reader->HasOverrun(); ++i) {
      ZUNOJT2DTextData text;
      text.Read(reader);
      const ZUNOPoint2D start = text.GetTextStartPoint();
      if (i == 0 || (i + 1 == count && start.GetX() < textStart_.GetX())) textStart_ = start;
    }
  }
  delete polyline_;
  polyline_ = new ZUNOJTPMIPolyline();
  polyline_->Read(reader, version);
}
