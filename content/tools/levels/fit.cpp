#include "fit.h"

#include <climits>

namespace {

int Wrap(int v) {
    v %= TilePeriod;
    if (v < 0) v += TilePeriod;
    if (v > TilePeriod / 2) v -= TilePeriod;
    return v;
}

}  // namespace

CornerFit FitCorner(const Orientation& o) {
    const auto& protos = ShapePrototypes();
    // The corner in the tiling frame, up to a lattice vector: cell 0's prototype anchor less its
    // anchor relative to the corner.
    const Poly& c0 = o.cells.at(0);
    Pt corner{protos[c0.shape - 1].Anchor().x - c0.Anchor().x,
              protos[c0.shape - 1].Anchor().y - c0.Anchor().y};
    CornerFit fit{INT_MAX, false};
    for (const Poly& p : protos) {
        int dx = Wrap(p.Anchor().x - corner.x), dy = Wrap(p.Anchor().y - corner.y);
        fit.slack2 = std::min(fit.slack2, dx * dx + dy * dy);
    }
    for (const Poly& c : o.cells)
        if (c.Anchor() == Pt{0, 0}) fit.ownAnchor = true;
    return fit;
}
