#include "piece_looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

// The single cells fill what the others leave on every level: one fill for each, whatever
// the zone. Other families differ by zone too, since their zones tell them apart in play.
std::string Key(const std::string& stem, const std::string& suffix) {
    return stem == "sqr" || stem == "tri" ? stem : stem + "/" + suffix;
}

std::array<double, 3> Lab(Rgb c) {
    auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Distance(int a, int b) {
    const auto p = Lab(PieceColour(a)), q = Lab(PieceColour(b));
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

}  // namespace

PieceLooks::PieceLooks(const MapSpec& map) {
    std::map<std::string, std::set<std::string>> rivals;
    for (const LevelSpec& level : map.levels) {
        std::set<std::string> keys = {"sqr", "tri"};
        for (const PieceLine& p : level.pieces) keys.insert(Key(p.stem, p.suffix));
        for (const std::string& k : keys)
            for (const std::string& other : keys)
                if (other != k) rivals[k].insert(other);
    }
    // Most rivals first; each takes the fill that the fewest of its rivals so far wear or
    // come near, of equals the one farthest from them, then the one worn least.
    std::vector<std::string> order;
    for (const auto& [k, r] : rivals) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return rivals[a].size() > rivals[b].size();
    });
    constexpr double Near = 24;
    std::vector<int> worn(static_cast<size_t>(PieceColourCount()), 0);
    for (const std::string& k : order) {
        int best = 0, bestNear = 1 << 30;
        double bestGap = -1;
        for (int c = 0; c < PieceColourCount(); ++c) {
            double gap = 1e9;
            int near = 0;
            for (const std::string& r : rivals[k])
                if (const auto it = looks_.find(r); it != looks_.end()) {
                    const double d = Distance(c, it->second);
                    gap = std::min(gap, d);
                    near += d < Near;
                }
            const bool better = near < bestNear ||
                                (near == bestNear &&
                                 (gap > bestGap + 1e-9 || (std::abs(gap - bestGap) <= 1e-9 &&
                                                           worn[size_t(c)] < worn[size_t(best)])));
            if (better) best = c, bestNear = near, bestGap = gap;
        }
        looks_[k] = best;
        ++worn[size_t(best)];
    }
}

Rgb PieceLooks::Fill(const std::string& stem, const std::string& suffix) const {
    const auto it = looks_.find(Key(stem, suffix));
    if (it != looks_.end()) return PieceColour(it->second);
    // A family no level lists: a fill of its own name.
    return PieceColour(static_cast<int>(std::hash<std::string>{}(stem) % 97));
}
