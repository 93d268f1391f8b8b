#include "fit.h"

#include <climits>

namespace {

int Wrap(int v) {
    v %= TilePeriod;
    if (v < 0) v += TilePeriod;
    if (v > TilePeriod / 2) v -= TilePeriod;
    return v;
}

// The corner in the tiling frame, up to a lattice vector: cell 0's prototype anchor less its
// anchor relative to the corner.
Pt CornerInTiling(const Orientation& o) {
    const Poly& c0 = o.cells.at(0);
    const Poly& proto = ShapePrototypes()[c0.shape - 1];
    return {proto.Anchor().x - c0.Anchor().x, proto.Anchor().y - c0.Anchor().y};
}

}  // namespace

CornerFit FitCorner(const Orientation& o) {
    const auto& protos = ShapePrototypes();
    const Pt corner = CornerInTiling(o);
    CornerFit fit{INT_MAX, false};
    for (const Poly& p : protos) {
        int dx = Wrap(p.Anchor().x - corner.x), dy = Wrap(p.Anchor().y - corner.y);
        fit.slack2 = std::min(fit.slack2, dx * dx + dy * dy);
    }
    for (const Poly& c : o.cells)
        if (c.Anchor() == Pt{0, 0}) fit.ownAnchor = true;
    return fit;
}

Orientation OnAnchor(const Orientation& o) {
    if (o.cells.empty() || FitCorner(o).Placeable()) return o;
    const Pt corner = CornerInTiling(o);
    Pt pad{TilePeriod, TilePeriod};
    for (const Poly& p : ShapePrototypes()) {
        // The anchor of this shape's class up and left of the corner, within one period.
        auto Back = [](int v) { return ((v % TilePeriod) + TilePeriod) % TilePeriod; };
        Pt d{Back(corner.x - p.Anchor().x), Back(corner.y - p.Anchor().y)};
        if (d.x * d.x + d.y * d.y < pad.x * pad.x + pad.y * pad.y) pad = d;
    }
    Orientation out = o;
    for (Poly& c : out.cells)
        for (int i = 0; i < c.n; ++i) {
            c.v[i].x += pad.x;
            c.v[i].y += pad.y;
        }
    out.w += pad.x;
    out.h += pad.y;
    return out;
}
