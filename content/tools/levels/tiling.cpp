/*
 * Builds the tiling from integer coordinates and cuts rectangular areas out of it. MakePrototypes
 * derives one polygon per shape, once, on the first ShapePrototypes call; TileRect repeats them
 * over the lattice, and Canonical recognises a polygon by comparing it with them. All of this
 * rests on Orient, which gives a polygon the same winding and first vertex whichever way round its
 * points come, so that shapes can be compared vertex by vertex.
 */
#include "tiling.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// Half-diagonals of the two square tilts; the edge vectors are (47, 13) and (13, -47) turned,
// and the triangle edges close them with (34, 34) turned, all within a pixel of 48.
constexpr std::array<Pt, 4> kSquareA{{{17, 30}, {-30, 17}, {-17, -30}, {30, -17}}};
// Tilt A with x and y swapped. Once moved by half a period, its corners coincide with those of
// tilt-A squares: (30, 17) + (47, 47) = (77, 64) = (94, 94) + (-17, -30).
constexpr std::array<Pt, 4> kSquareB{{{30, 17}, {-17, 30}, {-30, -17}, {17, -30}}};

Poly Orient(std::vector<Pt> pts, int shape) {
    Poly p;
    p.shape = shape;
    p.n = static_cast<int>(pts.size());
    for (int i = 0; i < p.n; ++i) p.v[i] = pts[i];
    // Only the first n entries are reversed or rotated; the rest stay (0, 0), so the defaulted
    // comparison of Poly is not upset by leftovers.
    if (Winding(p) < 0) std::reverse(p.v.begin(), p.v.begin() + p.n);
    int start = 0;
    for (int i = 1; i < p.n; ++i) {
        if (p.v[i].y < p.v[start].y || (p.v[i].y == p.v[start].y && p.v[i].x < p.v[start].x))
            start = i;
    }
    std::rotate(p.v.begin(), p.v.begin() + start, p.v.begin() + p.n);
    return p;
}

std::array<Poly, ShapeCount> MakePrototypes() {
    std::array<Poly, ShapeCount> out{};
    std::vector<Pt> a(kSquareA.begin(), kSquareA.end());
    std::vector<Pt> b;
    for (Pt q : kSquareB) b.push_back({q.x + TilePeriod / 2, q.y + TilePeriod / 2});
    out[0] = Orient(a, 1);
    out[1] = Orient(b, 2);
    // The triangles are the triples of mutually adjacent vertices near the origin; the four
    // that touch the tilt-A square at the origin are one of each class.
    std::vector<Pt> verts;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            for (Pt q : kSquareA) verts.push_back({q.x + i * TilePeriod, q.y + j * TilePeriod});
    auto edge = [](Pt p, Pt q) {
        int d = Dist2(p, q);
        // Admits the two edge lengths, 47 * 47 + 13 * 13 = 2378 and 34 * 34 + 34 * 34 = 2312, and
        // keeps out a square's diagonal at 4756.
        return d > 2200 && d < 2500;
    };
    std::map<std::vector<Pt>, Poly> classes;
    for (size_t i = 0; i < verts.size(); ++i)
        for (size_t j = i + 1; j < verts.size(); ++j)
            for (size_t k = j + 1; k < verts.size(); ++k) {
                if (!edge(verts[i], verts[j]) || !edge(verts[j], verts[k]) ||
                    !edge(verts[i], verts[k]))
                    continue;
                Poly t = Orient({verts[i], verts[j], verts[k]}, 0);
                // Offsets from the first vertex are the same for all translates, so they name the
                // class.
                std::vector<Pt> key;
                for (int m = 0; m < 3; ++m)
                    key.push_back({t.v[m].x - t.v[0].x, t.v[m].y - t.v[0].y});
                Pt c = t.Centroid();
                auto it = classes.find(key);
                // Keep the triangle of each class that touches square A at the origin.
                if (it == classes.end() ||
                    c.x * c.x + c.y * c.y < it->second.Centroid().x * it->second.Centroid().x +
                                                it->second.Centroid().y * it->second.Centroid().y)
                    classes[key] = t;
            }
    if (classes.size() != 4) throw std::runtime_error("snub-square triangles: wrong class count");
    // Up, right, down, left: by the angle of the centroid seen from the square's centre.
    std::vector<Poly> tris;
    for (auto& [k, t] : classes) tris.push_back(t);
    auto angleOf = [](const Poly& t) {
        Pt c = t.Centroid();
        double a = std::atan2(c.x, -c.y);  // 0 = up, growing clockwise on screen
        // The left triangle's centroid (-37, -10) gives about -1.31; adding a full turn makes it
        // about 4.98, so it sorts last.
        if (a < -M_PI / 4) a += 2 * M_PI;
        return a;
    };
    std::sort(tris.begin(), tris.end(),
              [&](const Poly& l, const Poly& r) { return angleOf(l) < angleOf(r); });
    for (int i = 0; i < 4; ++i) {
        tris[i].shape = 3 + i;
        out[2 + i] = tris[i];
    }
    return out;
}

}  // namespace

int Dist2(Pt a, Pt b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

long Winding(const Poly& p) {
    long s = 0;
    for (int i = 0; i < p.n; ++i) {
        Pt a = p.v[i], b = p.v[(i + 1) % p.n];
        s += static_cast<long>(a.x) * b.y - static_cast<long>(b.x) * a.y;
    }
    return s;
}

// The two minima may come from different vertices: for the tilt-A prototype the result is (-30,
// -30), where no corner lies.
Pt Poly::Anchor() const {
    Pt a = v[0];
    for (int i = 1; i < n; ++i) {
        a.x = std::min(a.x, v[i].x);
        a.y = std::min(a.y, v[i].y);
    }
    return a;
}

Pt Poly::Centroid() const {
    Pt c;
    for (int i = 0; i < n; ++i) {
        c.x += v[i].x;
        c.y += v[i].y;
    }
    c.x /= n;
    c.y /= n;
    return c;
}

const std::array<Poly, ShapeCount>& ShapePrototypes() {
    static const std::array<Poly, ShapeCount> protos = MakePrototypes();
    return protos;
}

// Throws for a shape outside 1 to 6. For tilt A the leftmost vertex (-30, 17) is the fourth, so
// the result is 4.
int AnchorXVertex(int shape) {
    const Poly& p = ShapePrototypes().at(shape - 1);
    int best = 0;
    for (int i = 1; i < p.n; ++i)
        if (p.v[i].x < p.v[best].x) best = i;
    return best + 1;
}

// Orient puts the topmost vertex first, so this comes to 1 for every prototype.
int AnchorYVertex(int shape) {
    const Poly& p = ShapePrototypes().at(shape - 1);
    int best = 0;
    for (int i = 1; i < p.n; ++i)
        if (p.v[i].y < p.v[best].y) best = i;
    return best + 1;
}

// The match is exact, with no tolerance: a polygon with one vertex a pixel off comes back ordered
// but with shape 0.
Poly Canonical(const std::vector<Pt>& pts) {
    Poly p = Orient(pts, 0);
    for (const Poly& proto : ShapePrototypes()) {
        if (proto.n != p.n) continue;
        bool same = true;
        for (int i = 0; i < p.n && same; ++i)
            same = p.v[i].x - p.v[0].x == proto.v[i].x - proto.v[0].x &&
                   p.v[i].y - p.v[0].y == proto.v[i].y - proto.v[0].y;
        if (same) {
            p.shape = proto.shape;
            return p;
        }
    }
    return p;
}

std::vector<Poly> TileRect(int ox, int oy, int x0, int y0, int x1, int y1) {
    std::vector<Poly> out;
    // The margin of two makes up for division truncating towards zero and for prototypes that
    // reach outside their own lattice square. With the field's values, (4 - 50) / 94 = 0 and (591
    // - 50) / 94 = 5, so i runs from -2 to 7.
    int imin = (x0 - ox) / TilePeriod - 2, imax = (x1 - ox) / TilePeriod + 2;
    int jmin = (y0 - oy) / TilePeriod - 2, jmax = (y1 - oy) / TilePeriod + 2;
    // Row by row of lattice cells, then by shape, so cell indexes run roughly in reading order.
    for (int j = jmin; j <= jmax; ++j)
        for (int i = imin; i <= imax; ++i)
            for (const Poly& proto : ShapePrototypes()) {
                Poly c = proto;
                bool inside = true;
                for (int k = 0; k < c.n; ++k) {
                    c.v[k].x += ox + i * TilePeriod;
                    c.v[k].y += oy + j * TilePeriod;
                    inside = inside && c.v[k].x >= x0 && c.v[k].x <= x1 && c.v[k].y >= y0 &&
                             c.v[k].y <= y1;
                }
                if (inside) out.push_back(c);
            }
    return out;
}
