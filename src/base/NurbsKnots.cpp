/*
 * Rebuilds the knot vectors and weights of NURBS entities in blocks from JTMemoryAlloc, which are
 * handed to the caller. RebuildKnotVector first settles how many distinct interior knots there are
 * and how often each repeats, with DivisorRule for categories 0 and 1, then chooses where their
 * values come from, and fills the arrays last. The cursor lets successive calls read on through
 * one stored array.
 */
#include "NurbsKnots.h"

#include "JTMemory.h"
#include "ctpntWeight.h"

namespace jt {

namespace {

// Interior multiplicity m and number q of distinct interior knots for I
// interior knot entries. Without a divisor in 2..p the interior knots are
// taken as simple (m = 1), which keeps the multiplicities summing to N - 2.
void DivisorRule(int64_t interior, int64_t degree, int64_t& m, int64_t& q) {
  if (interior == 0) {
    m = 0;
    q = 0;
    return;
  }
  // The smallest divisor wins: with degree 3, 6 entries give m = 2 and q = 3 although 3 divides as
  // well, and 5 entries have no divisor and stay simple.
  for (int64_t d = 2; d <= degree && interior >= 2; ++d)
    if (interior % d == 0) {
      m = d;
      q = interior / d;
      return;
    }
  m = 1;
  q = interior;
}

}  // namespace

double* AllocDoubles(int64_t n) {
  return static_cast<double*>(JTMemoryAlloc(static_cast<uint64_t>(n) * sizeof(double)));
}

void RebuildKnotVector(int degree, int ctpCount, bool plausible, bool nonTrivial, int category,
                       const ZUNODynamicArray<double>& stored, int& cursor, int& count, double*& knots,
                       int*& multiplicities) {
  count = 0;
  knots = nullptr;
  multiplicities = nullptr;
  if (!plausible || degree < 0 || ctpCount < 0) return;
  const int64_t p = degree;
  const int64_t fullCount = p + ctpCount + 1;      // N
  // Degree 3 with 10 control points gives N = 14 and I = 6. The rule then yields three double
  // knots, and 3 + 3 * 2 + 3 = 12 is N - 2.
  const int64_t interior = fullCount - 2 * p - 2;  // I
  if (interior < 0) return;

  // How the q distinct interior knots come about.
  enum class Source { Stored, StoredWithEnds, Quadratic, Uniform } source;
  int64_t q = 0, m = 0;
  if (nonTrivial && (category == 0 || category == 1)) {
    DivisorRule(interior, p, m, q);
    source = category == 0 ? Source::Stored : Source::StoredWithEnds;
  } else if (nonTrivial && (category == 2 || category == 3)) {
    q = interior;
    m = 1;
    source = category == 2 ? Source::Stored : Source::StoredWithEnds;
  } else if (interior == 0) {
    source = Source::Uniform;
  } else if (p == 2 && interior % 2 == 0) {
    // Degree 2 with 7 control points gives N = 10 and I = 4, so two double knots; the values
    // become 0, 1/3, 2/3 and 1.
    q = interior / 2;
    m = 2;
    source = Source::Quadratic;
  } else {
    // No rule of the format covers this trivial vector: simple, evenly spaced
    // interior knots.
    q = interior;
    m = 1;
    source = Source::Uniform;
  }

  // The stored knots are checked before anything is allocated, so a short array leaves no block to
  // free and the cursor where it was.
  const int64_t consumed = source == Source::Stored ? q : source == Source::StoredWithEnds ? q + 2 : 0;
  if (consumed > 0 && (cursor < 0 || cursor + consumed > stored.GetSize())) return;

  const int64_t total = q + 2;
  double* k = AllocDoubles(total);
  int* mult = static_cast<int*>(JTMemoryAlloc(static_cast<uint64_t>(total) * sizeof(int)));
  for (int64_t j = 0; j < total; ++j) {
    const bool end = j == 0 || j == total - 1;
    mult[j] = static_cast<int>(end ? p : m);
    switch (source) {
      case Source::StoredWithEnds:
        k[j] = stored[static_cast<int>(cursor + j)];
        break;
      case Source::Stored:
        // Only interior knots are stored here, hence the shift by one; the ends are fixed at 0 and
        // 1.
        k[j] = j == 0 ? 0.0 : j == total - 1 ? 1.0 : stored[static_cast<int>(cursor + j - 1)];
        break;
      case Source::Quadratic:
        k[j] = j == 0 ? 0.0 : j == total - 1 ? 1.0 : static_cast<double>(j) * 2.0 / static_cast<double>(fullCount - 4);
        break;
      case Source::Uniform:
        k[j] = j == 0 ? 0.0 : j == total - 1 ? 1.0 : static_cast<double>(j) / static_cast<double>(total - 1);
        break;
    }
  }
  cursor += static_cast<int>(consumed);
  count = static_cast<int>(total);
  knots = k;
  multiplicities = mult;
}

double* WeightsFrom(const ctpntWeight* weights, int64_t first, int64_t n) {
  if (n < 1) return nullptr;
  double* out = AllocDoubles(n);
  for (int64_t k = 0; k < n; ++k) out[k] = weights ? weights->WeightOf(first + k) : 1.0;
  return out;
}

}  // namespace jt
