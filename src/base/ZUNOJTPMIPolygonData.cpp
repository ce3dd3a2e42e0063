/*
 * Reads polygon arrays in a fixed stream order, with three float arrays that depend on constructor
 * flags.
 */
#include "ZUNOJTPMIPolygonData.h"

#include "JTPMIReads.h"

ZUNOJTPMIPolygonData::ZUNOJTPMIPolygonData(ZUNOJTReader*& reader, int version, int a, int b, int c, int d)
    : a_(a), b_(b), c_(c), d_(d) {
  (void)version;
  Restore(reader);
}

void ZUNOJTPMIPolygonData::Restore(ZUNOJTReader* reader) {
  if (!reader) return;
  integers1_ = jt::pmi::ReadInts(reader);
  positions_ = jt::pmi::ReadInts(reader);
  integers3_ = jt::pmi::ReadInts(reader);
  points_ = jt::pmi::ReadFloats(reader);
  // The order is b_, a_, c_, unlike the parameters; swapping these reads would fill the wrong
  // members.
  if (b_ == 1) optional1_ = jt::pmi::ReadFloats(reader);
  if (a_ == 1) optional2_ = jt::pmi::ReadFloats(reader);
  if (c_ == 1) optional3_ = jt::pmi::ReadFloats(reader);
}
