#include "pictures/lanczos.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace domicra::pictures {

namespace {

constexpr int kShift = 12;
constexpr int kOne = 1 << kShift;
// Sizes and offsets: every count here is checked to be positive before it is used.
constexpr std::size_t Z(int n) { return static_cast<std::size_t>(n); }

// The compiler makes one copy of a function per target and the loader picks the best the machine
// has; elsewhere the plain build is the only one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define DOMICRA_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define DOMICRA_VECTOR_CLONES
#endif

double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= 3.0) return 0.0;
  const double px = std::numbers::pi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Output rows from weighted sums of input rows, every row rowBytes long: the one loop both axes
// use (the rows of a strip turned on its side are the picture's columns). The sums run over a
// piece of the row at a time so they stay in the first-level cache.
DOMICRA_VECTOR_CLONES
void SumRows(const std::uint8_t* in, std::size_t inStride, std::uint8_t* out, std::size_t outStride,
             std::size_t rowBytes, const LanczosTaps& taps) {
  constexpr std::size_t kPiece = 2048;
  alignas(64) std::int32_t sum[kPiece];
  for (std::size_t j = 0; j < Z(taps.out); ++j) {
    const std::int16_t* w = &taps.weights[j * Z(taps.stride)];
    const std::uint8_t* base = in + Z(taps.first[j]) * inStride;
    const std::size_t n = Z(taps.count[j]);
    for (std::size_t x0 = 0; x0 < rowBytes; x0 += kPiece) {
      const std::size_t m = std::min(kPiece, rowBytes - x0);
      for (std::size_t i = 0; i < m; ++i) sum[i] = kOne / 2;
      std::size_t k = 0;
      // Four rows a pass: a quarter of the loads and stores of the sums.
      for (; k + 4 <= n; k += 4) {
        const std::int32_t c0 = w[k], c1 = w[k + 1], c2 = w[k + 2], c3 = w[k + 3];
        const std::uint8_t* r0 = base + k * inStride + x0;
        const std::uint8_t* r1 = r0 + inStride;
        const std::uint8_t* r2 = r1 + inStride;
        const std::uint8_t* r3 = r2 + inStride;
        for (std::size_t i = 0; i < m; ++i) sum[i] += c0 * r0[i] + c1 * r1[i] + c2 * r2[i] + c3 * r3[i];
      }
      for (; k < n; ++k) {
        const std::int32_t c = w[k];
        const std::uint8_t* r = base + k * inStride + x0;
        for (std::size_t i = 0; i < m; ++i) sum[i] += c * r[i];
      }
      std::uint8_t* o = out + j * outStride + x0;
      for (std::size_t i = 0; i < m; ++i) o[i] = static_cast<std::uint8_t>(std::clamp(sum[i] >> kShift, 0, 255));
    }
  }
}

// rows x cols pixels of Bands bytes to cols x rows, in small squares that stay in the cache.
template <int Bands>
void TurnOver(const std::uint8_t* in, std::size_t inStride, int rows, int cols, std::uint8_t* out,
              std::size_t outStride) {
  constexpr int kSquare = 32;
  for (int r0 = 0; r0 < rows; r0 += kSquare)
    for (int c0 = 0; c0 < cols; c0 += kSquare) {
      const int r1 = std::min(rows, r0 + kSquare), c1 = std::min(cols, c0 + kSquare);
      for (int c = c0; c < c1; ++c) {
        std::uint8_t* d = out + Z(c) * outStride + Z(r0) * Bands;
        const std::uint8_t* s = in + Z(r0) * inStride + Z(c) * Bands;
        int r = r0;
        if constexpr (Bands == 3) {
          // A pixel moved as four bytes: the fourth is the next pixel's, read inside the row
          // (never in the last column) and written over by the next pixel (never for the last row).
          if (c + 1 < cols)
            for (; r + 1 < r1; ++r, d += Bands, s += inStride) std::memcpy(d, s, 4);
        }
        for (; r < r1; ++r, d += Bands, s += inStride) std::memcpy(d, s, Bands);
      }
    }
}

void TurnOver(int bands, const std::uint8_t* in, std::size_t inStride, int rows, int cols, std::uint8_t* out,
              std::size_t outStride) {
  switch (bands) {
    case 1: return TurnOver<1>(in, inStride, rows, cols, out, outStride);
    case 2: return TurnOver<2>(in, inStride, rows, cols, out, outStride);
    case 3: return TurnOver<3>(in, inStride, rows, cols, out, outStride);
    default: return TurnOver<4>(in, inStride, rows, cols, out, outStride);
  }
}

constexpr int kStripRows = 32;

}  // namespace

LanczosTaps MakeLanczosTaps(int in, int out) {
  LanczosTaps t;
  t.in = in;
  t.out = out;
  if (in <= 0 || out <= 0) return t;
  const double scale = static_cast<double>(in) / out;
  // The kernel is stretched by the reduction so every input sample counts.
  const double stretch = std::max(scale, 1.0), support = 3.0 * stretch;
  t.stride = static_cast<int>(std::ceil(2.0 * support)) + 2;
  t.first.resize(Z(out));
  t.count.resize(Z(out));
  t.weights.assign(Z(out) * Z(t.stride), 0);
  std::vector<double> f(Z(t.stride));
  for (int j = 0; j < out; ++j) {
    // Pixel centres line up: output j covers input [j*scale, (j+1)*scale).
    const double centre = (j + 0.5) * scale - 0.5;
    const int lo = static_cast<int>(std::ceil(centre - support)), hi = static_cast<int>(std::floor(centre + support));
    const int a = std::clamp(lo, 0, in - 1), b = std::clamp(hi, 0, in - 1);
    const std::size_t count = Z(b - a + 1);
    t.first[Z(j)] = a;
    t.count[Z(j)] = b - a + 1;
    std::fill(f.begin(), f.end(), 0.0);
    double total = 0.0;
    // Beyond the edges the edge sample repeats, so its weight takes theirs.
    for (int i = lo; i <= hi; ++i) {
      const double v = Lanczos3((i - centre) / stretch);
      f[Z(std::clamp(i, 0, in - 1) - a)] += v;
      total += v;
    }
    std::int16_t* w = &t.weights[Z(j) * Z(t.stride)];
    int sum = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < count; ++k) {
      w[k] = static_cast<std::int16_t>(std::lround(f[k] / total * kOne));
      sum += w[k];
      if (f[k] > f[largest]) largest = k;
    }
    // Whole-number weights summing to one exactly: a flat area stays exactly flat.
    w[largest] = static_cast<std::int16_t>(w[largest] + kOne - sum);
  }
  return t;
}

RowReducer::RowReducer(int width, int outWidth, int bands) : taps_(MakeLanczosTaps(width, outWidth)), bands_(bands) {
  across_.resize(Z(width) * kStripRows * Z(bands));
  reduced_.resize(Z(outWidth) * kStripRows * Z(bands));
}

void RowReducer::Reduce(const std::uint8_t* in, std::size_t inStride, int rows, std::uint8_t* out,
                        std::size_t outStride) {
  // Turned on its side, the strip's columns are rows, and the loop that sums rows reduces them.
  for (int r0 = 0; r0 < rows; r0 += kStripRows) {
    const int n = std::min(kStripRows, rows - r0);
    const std::size_t side = Z(n) * Z(bands_);
    TurnOver(bands_, in + Z(r0) * inStride, inStride, n, taps_.in, across_.data(), side);
    SumRows(across_.data(), side, reduced_.data(), side, side, taps_);
    TurnOver(bands_, reduced_.data(), side, taps_.out, n, out + Z(r0) * outStride, outStride);
  }
}

std::vector<std::uint8_t> ReducePicture(const std::uint8_t* in, int width, int height, int bands, int outWidth,
                                        int outHeight) {
  const std::size_t row = Z(width) * Z(bands);
  // Down the columns first: the rows then to reduce across are fewer.
  std::vector<std::uint8_t> tall;
  const std::uint8_t* source = in;
  if (outHeight != height) {
    tall.resize(row * Z(outHeight));
    SumRows(in, row, tall.data(), row, row, MakeLanczosTaps(height, outHeight));
    source = tall.data();
  }
  if (outWidth == width) {
    if (tall.empty()) tall.assign(in, in + row * Z(height));
    return tall;
  }
  std::vector<std::uint8_t> out(Z(outWidth) * Z(outHeight) * Z(bands));
  RowReducer(width, outWidth, bands).Reduce(source, row, outHeight, out.data(), Z(outWidth) * Z(bands));
  return out;
}

}  // namespace domicra::pictures
