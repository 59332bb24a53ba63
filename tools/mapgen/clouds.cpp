#include "mapgen/clouds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapgen/noise.h"
#include "mapgen/palette.h"
#include "mapgen/parallel.h"

namespace mapgen {

namespace {

struct Puff {
  float x, y, r;
  int clump;  // puffs of one clump blend; higher clumps lie in front
};

constexpr Rgb kSky{84, 92, 110};
constexpr Rgb kCloudLight{170, 174, 174};
constexpr Rgb kCloudMid{108, 117, 132};
constexpr Rgb kCloudShade{60, 68, 92};
constexpr Rgb kCloudInk{44, 48, 64};

// Each puff adds a smooth bump (1 - d^2/R^2)^3 to its clump's field; the
// clump's edge is where the field reaches kEdge, about one radius out from a
// lone puff. Bumps of one clump blend; clumps overlap with sharp edges.
constexpr float kReach = 1.35f;
constexpr float kEdge = 0.092f;

struct Rng {
  uint32_t n;
  float operator()() { return Random01(int(++n), 17, 310); }
};

// A cumulus: a domed head of lobes growing towards `up`, a flatter base.
void AddClump(std::vector<Puff>& out, float cx, float cy, float ux, float uy, float size, int id,
              Rng& rnd) {
  float vx = -uy, vy = ux;  // sideways
  auto lobe = [&](float along, float side, float r) {
    out.push_back({cx + ux * along + vx * side, cy + uy * along + vy * side, r, id});
  };
  lobe(0.12f * size, 0.f, 0.46f * size * (0.9f + 0.2f * rnd()));
  int heads = 1 + int(rnd() * 2.5f);
  for (int k = -heads; k <= heads; ++k) {
    if (k == 0) continue;
    float a = k * (0.8f + 0.3f * rnd()) / heads * 1.2f;
    float dist = size * (0.40f + 0.10f * rnd());
    float r = size * (0.32f - 0.04f * std::abs(k) + 0.08f * rnd());
    lobe(dist * std::cos(a), dist * std::sin(a), r);
  }
  for (int k = -1; k <= 1; ++k)
    lobe(-0.25f * size, k * 0.42f * size, 0.30f * size * (0.85f + 0.3f * rnd()));
}

// Clumps in rings around the oval, bigger further out. Those nearer the oval
// lie in front, so their heads billow over the map's edge. The west half is
// laid out and mirrored into the east half, so that where the band joins its
// right edge to its left one the clouds on both sides are alike.
std::vector<Puff> MakePuffs(const Projection& proj, int width, int height) {
  const double ao = proj.a + kFrameWidth, bo = proj.b + kFrameWidth;
  std::vector<Puff> puffs;
  Rng rnd{0};
  int id = 0;
  const int rings = 9;
  for (int ring = rings - 1; ring >= 0; --ring) {
    double size = 90 + 40 * ring;
    double offset = 10 + 92.0 * ring;
    double since = 0, next_gap = size * rnd();
    double px = proj.cx, py = proj.cy - bo;
    std::vector<std::vector<Puff>> ring_clumps;
    // From the top of the oval anticlockwise round the west end to its foot.
    for (int i = 1; i <= 20000; ++i) {
      double t = -kPi / 2 - kPi * i / 20000;
      double x = proj.cx + ao * std::cos(t), y = proj.cy + bo * std::sin(t);
      since += std::hypot(x - px, y - py);
      px = x;
      py = y;
      if (since < next_gap) continue;
      since = 0;
      double s = size * (0.75 + 0.5 * rnd());
      next_gap = s * (1.0 + 0.5 * rnd());
      double nx = std::cos(t) / ao, ny = std::sin(t) / bo, nl = std::hypot(nx, ny);
      nx /= nl;
      ny /= nl;
      double off = offset + s * 0.35 + 0.4 * size * (rnd() - 0.5);
      float cx = float(x + nx * off), cy = float(y + ny * off);
      if (cy + s < 0 || cy - s > height || cx + s < -width * 0.5 || cx - s > proj.cx + s) continue;
      // Heads lean towards the map, and a little upwards, as clouds rise.
      float ux = float(-nx) * 0.8f, uy = float(-ny) * 0.8f - 0.45f;
      float ul = std::hypot(ux, uy);
      std::vector<Puff> clump, mirrored;
      AddClump(clump, cx, cy, ux / ul, uy / ul, float(s), 0, rnd);
      for (Puff p : clump) {
        p.x = float(width) - p.x;
        mirrored.push_back(p);
      }
      ring_clumps.push_back(std::move(clump));
      ring_clumps.push_back(std::move(mirrored));
    }
    // Within a ring, overlaps go either way; a clump and its mirror image
    // stay next to each other in the order.
    std::vector<size_t> order(ring_clumps.size() / 2);
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return Hash3(int(a), ring, 311) < Hash3(int(b), ring, 311);
    });
    for (size_t k : order)
      for (size_t half = 0; half < 2; ++half) {
        ++id;
        for (Puff p : ring_clumps[2 * k + half]) {
          p.clump = id;
          puffs.push_back(p);
        }
      }
  }
  return puffs;
}

// Puffs by grid cell, front clumps first, each also repeated one picture
// width left and right.
class PuffGrid {
 public:
  PuffGrid(const std::vector<Puff>& puffs, int width, int height)
      : cols_(width / kCell + 1), rows_(height / kCell + 1) {
    cells_.resize(size_t(cols_) * rows_);
    for (const Puff& p : puffs)
      for (int shift = -1; shift <= 1; ++shift) {
        Puff q = p;
        q.x += float(shift * width);
        float R = q.r * kReach;
        if (q.x + R < 0 || q.x - R > width) continue;
        int x0 = std::max(0, int((q.x - R) / kCell)),
            x1 = std::min(cols_ - 1, int((q.x + R) / kCell));
        int y0 = std::max(0, int((q.y - R) / kCell)),
            y1 = std::min(rows_ - 1, int((q.y + R) / kCell));
        for (int cy = y0; cy <= y1; ++cy)
          for (int cx = x0; cx <= x1; ++cx) cells_[size_t(cy) * cols_ + cx].push_back(q);
      }
    for (auto& c : cells_)
      std::stable_sort(c.begin(), c.end(),
                       [](const Puff& a, const Puff& b) { return a.clump > b.clump; });
  }
  const std::vector<Puff>& At(int x, int y) const {
    return cells_[size_t(y / kCell) * cols_ + x / kCell];
  }

 private:
  static constexpr int kCell = 32;
  int cols_, rows_;
  std::vector<std::vector<Puff>> cells_;
};

// The colour of pixel (x, y) of the canvas; the puffs and `width` in units.
Rgb CloudAt(const PuffGrid& grid, const Canvas& canvas, int x, int y, int width) {
  const float px = float(canvas.Centre(x)), py = float(canvas.Centre(y));
  const int scale = canvas.scale();
  const int period = 64;  // noise cells across the picture width, so it wraps
  const float nx = px / width * period;
  const auto& cell = grid.At(int(px), int(py));
  float wisp = 0.012f * Fbm(nx * 3, py / 22.f, 3, 309, period * 3);
  // Walk the clumps front to back; the first one covering the pixel shows,
  // the ones in front of it may shade it.
  float occl = 0;
  float field = 0, gx = 0, gy = 0;
  float size = 0;
  bool found = false;
  size_t i = 0;
  while (i < cell.size() && !found) {
    int id = cell[i].clump;
    field = gx = gy = 0;
    size = 0;
    for (; i < cell.size() && cell[i].clump == id; ++i) {
      const Puff& p = cell[i];
      float R = p.r * kReach;
      float dx = px - p.x, dy = py - p.y;
      float q = 1.f - (dx * dx + dy * dy) / (R * R);
      if (q <= 0) continue;
      field += q * q * q;
      float g = -6.f * q * q / (R * R);
      gx += g * dx;
      gy += g * dy;
      size = std::max(size, p.r);
    }
    if (field + wisp > kEdge) {
      found = true;
    } else if (field > 0) {
      float e = (kEdge - field - wisp) / std::max(1e-5f, std::hypot(gx, gy));
      if (e < 18) occl = std::max(occl, 1 - e / 18);
    }
  }
  float grain = 0.05f * (Random01(x % canvas.width(), y, 306) - 0.5f);
  if (!found) {
    Rgb c = kSky * (1.f + 0.06f * Fbm(nx, py / 100.f, 3, 307, period) + grain);
    float off = std::fabs(py / 2.6f - std::round(py / 2.6f)) * 2.6f;
    c = Mix(c, kCloudInk, 0.35f * LineCover(1.f, off, scale));
    return Mix(c, kCloudShade * 0.7f, 0.6f * occl * occl);
  }
  float f = field + wisp - kEdge;
  float glen = std::max(1e-5f, std::hypot(gx, gy));
  // Height rises like a dome from the edge: sqrt of the field above it.
  float k = 0.55f * size / std::sqrt(f + 0.015f);
  float hx = k * gx, hy = k * gy;
  float nl = std::sqrt(hx * hx + hy * hy + 1.f);
  // Light from the upper left, turning to straight above near the seam so
  // that the lobes on both sides of it are lit alike.
  float side = std::sin(float(kPi) * px / width);
  float lx = 0.5f * side * side, ly = 0.62f, lz = std::sqrt(1.f - lx * lx - ly * ly);
  float light = std::max(0.f, (hx * lx + hy * ly + lz) / nl);
  Rgb c = light > 0.5f ? Mix(kCloudMid, kCloudLight, (light - 0.5f) / 0.5f)
                       : Mix(kCloudShade, kCloudMid, light / 0.5f);
  c = c * (1.f + grain + 0.04f * Fbm(nx * 2, py / 50.f, 2, 308, period * 2));
  c = Mix(c, kCloudShade * 0.8f, 0.45f * occl * occl);
  // Engraving: contour lines of the field on the shadowed side, then the
  // clump's edge line.
  float dark = 1 - light;
  float edge_px = f / glen;
  for (int n = 0; n < 7; ++n) {
    float at = 3.5f + 3.2f * n;  // pixels in from the edge
    float need = 0.40f + 0.07f * n;
    if (dark < need) break;
    float off = std::fabs(edge_px - at);
    c = Mix(c, kCloudInk, 0.5f * LineCover(0.85f, off, scale) * Clamp01((dark - need) * 5.f));
  }
  c = Mix(c, kCloudInk, 0.8f * LineCover(1.2f, edge_px, scale));
  return c;
}

}  // namespace

void PaintClouds(Canvas& canvas, const Projection& proj) {
  const int w = canvas.width(), uw = canvas.unit_width(), uh = canvas.unit_height();
  PuffGrid grid(MakePuffs(proj, uw, uh), uw, uh);
  const double ao = proj.a + kFrameWidth - 1, bo = proj.b + kFrameWidth - 1;
  ParallelRows(canvas.height(), [&](int y) {
    uint32_t* row = canvas.Row(y);
    for (int x = 0; x < w; ++x) {
      double u = (canvas.Centre(x) - proj.cx) / ao, v = (canvas.Centre(y) - proj.cy) / bo;
      if (u * u + v * v < 1.0) continue;
      row[x] = Pack(CloudAt(grid, canvas, x, y, uw));
    }
  });
  canvas.MarkDirty();
}

void PaintEdgeRules(Canvas& canvas) {
  const Rgb rule{34, 30, 32};
  // Units 0..5 at the left edge, and the three units from 8 before the
  // right edge.
  const int s = canvas.scale(), w = canvas.width();
  for (int y = 0; y < canvas.height(); ++y) {
    uint32_t* row = canvas.Row(y);
    for (int x = 0; x < 6 * s; ++x) row[x] = Pack(rule);
    for (int x = w - 8 * s; x < w - 5 * s; ++x) row[x] = Pack(rule);
  }
  canvas.MarkDirty();
}

}  // namespace mapgen
