#include "views/gaia_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv {

// ---------------------------------------------------------------- zoom

void ResetGaiaZoom(GaiaZoom& z, double rho) { z = {1, -rho, rho, rho, -rho}; }

bool GaiaZoomIn(GaiaZoom& z) {
  if (z.Zoom >= kGaiaMaxZoom) return false;
  z.Zoom *= 2;
  const double w = (z.xR - z.xL) / 4, h = (z.yB - z.yT) / 4;
  z.xL += w;
  z.xR -= w;
  z.yT += h;
  z.yB -= h;
  return true;
}

bool GaiaZoomOut(GaiaZoom& z, double rho) {
  if (z.Zoom <= 1) return false;
  z.Zoom /= 2;
  if (z.Zoom == 1) {
    // Straight back to the whole plane: no rounding left over from the steps.
    ResetGaiaZoom(z, rho);
    return true;
  }
  const double w = (z.xR - z.xL) / 2, h = (z.yB - z.yT) / 2;  // h < 0: y grows upwards
  z.xL -= w;
  z.xR += w;
  z.yT -= h;
  z.yB += h;
  if (z.xL < -rho) {
    z.xR = z.xR - z.xL - rho;
    z.xL = -rho;
  }
  if (z.xR > rho) {
    z.xL = rho - (z.xR - z.xL);
    z.xR = rho;
  }
  if (z.yB < -rho) {
    z.yT = -rho + (z.yT - z.yB);
    z.yB = -rho;
  }
  if (z.yT > rho) {
    z.yB = rho + (z.yB - z.yT);
    z.yT = rho;
  }
  return true;
}

double GaiaScrollSpan(const GaiaZoom& z, double rho) {
  return 2 * rho - 2 * rho / std::max(z.Zoom, 1);
}

std::array<int, 2> GaiaThumbs(const GaiaZoom& z, double rho) {
  const double sp = GaiaScrollSpan(z, rho);
  if (z.Zoom <= 1 || !(sp > 0)) return {0, 0};
  auto thumb = [](double v) {
    return std::clamp(static_cast<int>(std::nearbyint(std::clamp(v, -1.0, 101.0))), 0, 100);
  };
  return {thumb((z.xL + rho) * 100 / sp), 100 - thumb((z.yB + rho) * 100 / sp)};
}

void GaiaScrollH(GaiaZoom& z, double rho, int p) {
  z.xL = p * GaiaScrollSpan(z, rho) / 100 - rho;
  z.xR = z.xL + 2 * rho / z.Zoom;
}

void GaiaScrollV(GaiaZoom& z, double rho, int p) {
  z.yB = (100 - p) * GaiaScrollSpan(z, rho) / 100 - rho;
  z.yT = z.yB + 2 * rho / z.Zoom;
}

// ---------------------------------------------------------------- plane

GaiaPoint3 GaiaOnPlane(GaiaPlane p, double u, double v, double w) {
  switch (p) {
    case GaiaPlane::UW: return {u, w, -v};
    case GaiaPlane::WV: return {w, v, -u};
    default: return {u, v, w};
  }
}

double GaiaPlaneQuality(const std::array<double, 3>& d, GaiaPlane p) {
  switch (p) {
    case GaiaPlane::UW: return (d[0] + d[2]) * 100;
    case GaiaPlane::WV: return (d[1] + d[2]) * 100;
    default: return (d[0] + d[1]) * 100;
  }
}

std::array<const char*, 2> GaiaAxisNames(GaiaPlane p) {
  switch (p) {
    case GaiaPlane::UW: return {"U", "W"};
    case GaiaPlane::WV: return {"W", "V"};
    default: return {"U", "V"};
  }
}

TColor GaiaQualityColour(double quality) {
  if (quality < 66.66) return kClRed;
  if (quality < 75) return kClGreen;
  return kClLime;
}

std::string GaiaShareText(double quality, const TLocaleEntry& fmt) {
  return FormatFixed(quality, 1, fmt) + "%";
}

std::string GaiaQualityText(double quality, const TLocaleEntry& fmt) {
  return "Calidad : " + GaiaShareText(quality, fmt);
}

// ---------------------------------------------------------------- drawing

namespace {

// Far beyond any drawing area, well inside int.
constexpr double kFar = 1e6;

int SafeRound(double v) {
  if (!std::isfinite(v)) return 0;
  return RoundEven(std::clamp(v, -kFar, kFar));
}

}  // namespace

int GaiaPicture::ScreenX(double x) const {
  const double span = xR - xL;
  if (span == 0) return Left;
  return SafeRound((x - xL) / span * (Right - Left)) + Left;
}

int GaiaPicture::ScreenY(double y) const {
  const double span = yB - yT;
  if (span == 0) return Top;
  return SafeRound((y - yT) / span * (Bottom - Top)) + Top;
}

int GaiaActionLabelSide(int X, int C) {
  // Halves of the way to the origin alternate, so that labels of points
  // near the origin point away from it and those near the edges inwards.
  if (X < C / 2) return 1;
  if (X < C) return -1;
  if (X < (3 * C) / 2) return 1;
  return -1;
}

std::array<int, 2> GaiaVariableLabelPlace(int X, int Y, int C, int D) {
  return {C < X ? 1 : -1, D < Y ? 1 : -15};
}

namespace {

void PushText(std::vector<PicItem>& items, int X, int y, int side, const std::string& text) {
  if (side > 0) items.push_back(TextItem(X + 9, y, text, kClWhite));
  else items.push_back(TextItem(X - 9, y, text, kClWhite, true));
}

PicItem Frame(int l, int t, int r, int b, TColor pen) {
  PicItem it;
  it.Kind = PicKind::Polyline;
  it.P = {PicPoint{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  it.N = 5;
  it.Pen = pen;
  return it;
}

bool Known(const Store& st, int a) {
  return a >= 1 && a <= st.Na && static_cast<std::size_t>(a) < st.Actions.size();
}

// The drawing square, its clipping and the plane-to-screen mapping.
GaiaPicture Mapping(const GaiaViewState& view, int width, int height) {
  GaiaPicture pic;
  pic.Width = width;
  pic.Height = height;
  const int S = std::min(width, height);
  pic.Left = pic.Top = 15;
  pic.Right = pic.Bottom = S - 15;
  pic.Clipped = true;
  pic.ClipFrom = {2, 2};
  pic.ClipTo = {S - 2, S - 2};
  pic.xL = view.Zoom.xL;
  pic.xR = view.Zoom.xR;
  pic.yT = view.Zoom.yT;
  pic.yB = view.Zoom.yB;
  return pic;
}

}  // namespace

bool GaiaLocatedPoint(const Store& st, const GaiaResult& g, const GaiaViewState& view, int width,
                      int height, PicPoint& at) {
  const int a = view.Located;
  if (!g.Available || a == 0 || !Known(st, a) || static_cast<std::size_t>(a) >= g.U.size() ||
      std::find(g.Acts.begin(), g.Acts.end(), a) == g.Acts.end())
    return false;
  const GaiaPicture pic = Mapping(view, width, height);
  const auto ua = static_cast<std::size_t>(a);
  const GaiaPoint3 p = GaiaOnPlane(view.Plane, g.U[ua], g.V[ua], g.W[ua]);
  at = {pic.ScreenX(p.X), pic.ScreenY(p.Y)};
  return at.x >= pic.ClipFrom.x && at.x < pic.ClipTo.x && at.y >= pic.ClipFrom.y &&
         at.y < pic.ClipTo.y;
}

GaiaPicture GaiaGeometry(const Store& st, const GaiaResult& g, const GaiaViewState& view,
                         int width, int height) {
  GaiaPicture pic = Mapping(view, width, height);
  const double rho = g.Radius;
  pic.Available = g.Available && std::isfinite(rho) && rho > 0 && pic.xR != pic.xL &&
                  pic.yB != pic.yT;

  if (!pic.Available) {
    PicLayer& l = pic.Layers.emplace_back();
    l.Items.push_back(Frame(pic.Left, pic.Top, pic.Right, pic.Bottom, kClBlack));
    l.Items.push_back(TextItem(pic.Left + 10, pic.Top + 10, "Plano GAIA no disponible", kClWhite));
    return pic;
  }

  const GaiaPlane plane = view.Plane;
  auto actAt = [&](int a) {
    const auto ua = static_cast<std::size_t>(a);
    return GaiaOnPlane(plane, g.U[ua], g.V[ua], g.W[ua]);
  };
  auto varAt = [&](int j) {
    const auto uj = static_cast<std::size_t>(j);
    return GaiaOnPlane(plane, g.AxisU[uj], g.AxisV[uj], g.AxisW[uj]);
  };
  std::vector<int> acts;
  acts.reserve(g.Acts.size());
  for (int a : g.Acts)
    if (Known(st, a) && static_cast<std::size_t>(a) < g.U.size()) acts.push_back(a);

  const int C = pic.ScreenX(0), D = pic.ScreenY(0);

  // Frame, only while the whole plane is shown.
  if (view.Zoom.Zoom == 1) {
    pic.Layers.emplace_back().Items.push_back(
        Frame(pic.Left, pic.Top, pic.Right, pic.Bottom, kClBlack));
  }

  // The shown axis through the whole plane and the projections onto it.
  const int j0 = view.ShownAxis;
  if (j0 >= 1 && j0 <= g.m && view.ShowActions && view.ShowCriteria) {
    const GaiaPoint3 c = varAt(j0);
    const double cu = c.X, cv = c.Y, L = cu * cu + cv * cv;
    if (L > 0) {
      PicLayer& l = pic.Layers.emplace_back();
      double x1, y1, x2, y2;
      if (std::fabs(cv) < std::fabs(cu)) {
        x1 = -rho, y1 = -rho * cv / cu, x2 = rho, y2 = rho * cv / cu;
      } else {
        x1 = rho * cu / cv, y1 = rho, x2 = -rho * cu / cv, y2 = -rho;
      }
      l.Items.push_back(LineItem(pic.ScreenX(x1), pic.ScreenY(y1), pic.ScreenX(x2),
                                 pic.ScreenY(y2), g.VarStyle[static_cast<std::size_t>(j0)].Pen, 1));
      for (int a : acts) {
        const GaiaPoint3 p = actAt(a);
        const double t = (p.X * cu + p.Y * cv) / L;
        PicItem dots = LineItem(pic.ScreenX(p.X), pic.ScreenY(p.Y), pic.ScreenX(t * cu),
                                pic.ScreenY(t * cv), kClGrey, 1);
        dots.Dotted = true;
        dots.Brush = kClWhite;
        l.Items.push_back(dots);
      }
    }
  }

  // Actions: labels first, symbols over them.
  if (view.ShowActions) {
    PicLayer& l = pic.Layers.emplace_back();
    l.Items.reserve(acts.size());
    l.Symbols.reserve(acts.size());
    for (int a : acts) {
      const GaiaPoint3 p = actAt(a);
      const int X = pic.ScreenX(p.X), Y = pic.ScreenY(p.Y);
      PushText(l.Items, X, Y - kTextOffset, GaiaActionLabelSide(X, C),
               ActionLabel(st, a, view.ShortActions));
      const TActCat& cat = CategoryOf(st, a);
      l.Symbols.push_back({X, Y, 6, cat.Shape, cat.Color, cat.Fill});
    }
  }

  // Coordinate axes, their names and the zoom.
  {
    PicLayer& l = pic.Layers.emplace_back();
    l.Items.push_back(LineItem(pic.ScreenX(-rho), D, pic.ScreenX(rho), D, kClSilver, 1));
    l.Items.push_back(LineItem(C, pic.ScreenY(rho), C, pic.ScreenY(-rho), kClSilver, 1));
    const auto names = GaiaAxisNames(plane);
    l.Items.push_back(TextItem(pic.ScreenX(rho) - 2, D + 2, names[0], kClWhite, true));
    l.Items.push_back(TextItem(C - 2, pic.ScreenY(rho) + 2, names[1], kClWhite, true));
    l.Items.push_back(TextItem(pic.Right - 5, pic.Top + 2,
                               "Zoom:" + std::to_string(100 * view.Zoom.Zoom) + "%", kClWhite,
                               true));
  }

  // Variables: labels, then the axes with their end symbols.
  if (view.ShowCriteria && g.m >= 1) {
    PicLayer& l = pic.Layers.emplace_back();
    const auto m = static_cast<std::size_t>(g.m);
    l.Items.reserve(2 * m);
    l.Symbols.reserve(m);
    std::vector<PicPoint> ends(m + 1);
    for (std::size_t j = 1; j <= m; ++j) {
      const GaiaPoint3 p = varAt(static_cast<int>(j));
      const int X = pic.ScreenX(p.X), Y = pic.ScreenY(p.Y);
      ends[j] = {X, Y};
      const auto place = GaiaVariableLabelPlace(X, Y, C, D);
      PushText(l.Items, X, Y + place[1], place[0],
               view.ShortCriteria ? g.VarShort[j] : g.VarName[j]);
    }
    for (std::size_t j = 1; j <= m; ++j) {
      const GaiaVarStyle& sty = g.VarStyle[j];
      l.Items.push_back(LineItem(C, D, ends[j].x, ends[j].y, sty.Pen, 1));
      l.Symbols.push_back({ends[j].x, ends[j].y, 6, sty.Shape, sty.Color, sty.Fill});
    }
  }

  // The decision stick.
  if (view.ShowStick && g.HasStick) {
    PicLayer& l = pic.Layers.emplace_back();
    const GaiaPoint3 p = GaiaOnPlane(plane, g.Stick[0], g.Stick[1], g.Stick[2]);
    const int X = pic.ScreenX(p.X), Y = pic.ScreenY(p.Y);
    l.Items.push_back(LineItem(C, D, X, Y, kClRed, 4));
    PicItem end;
    end.Kind = PicKind::Ellipse;
    end.P[0] = {X - 6, Y - 6};
    end.P[1] = {X + 6, Y + 6};
    end.N = 2;
    end.Pen = kClRed;
    end.Filled = true;
    end.Brush = kClRed;
    l.Items.push_back(end);
  }

  pic.LocatedShown = GaiaLocatedPoint(st, g, view, width, height, pic.LocatedAt);
  return pic;
}

}  // namespace orv
