/*
 * Builds the catalogue of piece families and the records made from it. Grow assembles each
 * multi-cell family on a patch of the tiling by following its steps, RotationOrbit lists its
 * distinct turns, and Families adds a mirrored family where the mirror is not already one of those
 * turns. Normalise brings every result to one position and cell order, and the comparisons between
 * orientations depend on that. The tables are built once, on first use, and PieceRecord refers to
 * them by index, so their order must stay in step.
 */
#include "pieces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "fit.h"

namespace {

// Applies the matrix with rows xx, xy and yx, yy about the origin, in whole numbers, so vertices
// can still be compared exactly. A result that Canonical gives shape 0 stops the build.
Poly Transform(const Poly& c, int xx, int xy, int yx, int yy) {
    std::vector<Pt> pts;
    for (int i = 0; i < c.n; ++i)
        pts.push_back({xx * c.v[i].x + xy * c.v[i].y, yx * c.v[i].x + yy * c.v[i].y});
    Poly p = Canonical(pts);
    if (p.shape == 0) throw std::runtime_error("piece cell left the tiling");
    return p;
}

// The turn moves the cells away from the corner, so Normalise has to bring them back before
// anything compares them.
Orientation TransformAll(const Orientation& o, int xx, int xy, int yx, int yy) {
    std::vector<Poly> cells;
    for (const Poly& c : o.cells) cells.push_back(Transform(c, xx, xy, yx, yy));
    return Normalise(cells);
}

// A family grows from one cell by steps: step k adds the neighbour of cell `from` that lies
// nearest the compass direction `deg` (0 east, 90 south, screen degrees); a negative `deg` takes
// the triangle that shares an edge with the triangle `from`.
struct Step {
    // Counts cells in the order they were added, with 0 the starting cell, so a step can only name
    // an earlier one.
    int from;
    int deg;
};
struct FamilySpec {
    const char* stem;
    const char* title;
    const char* mirrorStem;  // name of the mirror family, used when it is no turn of this one
    const char* mirrorTitle;
    int startShape;
    std::vector<Step> steps;
};

// The patch of the tiling the families are grown on, centred on a tilt-A square.
const std::vector<Poly>& Patch() {
    // Kept for the whole run, so Grow can hold pointers into it while it searches.
    static const std::vector<Poly> patch = TileRect(0, 0, -400, -400, 400, 400);
    return patch;
}

// Two common corners mean a common side; cells that only touch at a point have one. A cell
// compared with itself has three or four, so it is never its own neighbour.
bool SharesEdge(const Poly& a, const Poly& b) {
    int common = 0;
    for (int i = 0; i < a.n; ++i)
        for (int j = 0; j < b.n; ++j) common += a.v[i] == b.v[j];
    return common == 2;
}

// Starts from the cell of startShape whose centre is nearest the origin, the first one found
// winning a tie, then adds one cell per step.
Orientation Grow(const FamilySpec& spec) {
    const std::vector<Poly>& patch = Patch();
    std::vector<Poly> cells;
    for (const Poly& c : patch) {
        Pt m = c.Centroid();
        if (c.shape == spec.startShape &&
            (cells.empty() ||
             m.x * m.x + m.y * m.y < cells[0].Centroid().x * cells[0].Centroid().x +
                                         cells[0].Centroid().y * cells[0].Centroid().y))
            cells.assign(1, c);
    }
    for (const Step& s : spec.steps) {
        const Poly& from = cells.at(s.from);
        Pt f = from.Centroid();
        double want = s.deg * M_PI / 180.0;
        const Poly* best = nullptr;
        // Larger than any possible error, which is at most pi, so the first neighbour tested is
        // always accepted.
        double bestErr = 10;
        for (const Poly& c : patch) {
            if (!SharesEdge(from, c)) continue;
            if (s.deg < 0) {
                if (c.n == 3 && from.n == 3) best = &c;
                continue;
            }
            Pt m = c.Centroid();
            // The remainder measures the difference the short way round: for a wanted 180 degrees
            // and a neighbour at -175, the raw -355 becomes 5.
            double err =
                std::abs(std::remainder(std::atan2(m.y - f.y, m.x - f.x) - want, 2 * M_PI));
            if (err < bestErr) {
                bestErr = err;
                best = &c;
            }
        }
        // Catches a step with no fitting neighbour and one that leads back onto a cell already in
        // the piece.
        if (!best || std::find(cells.begin(), cells.end(), *best) != cells.end())
            throw std::runtime_error(std::string("family ") + spec.stem + ": bad step");
        // Growing the vector may move its cells, so the reference from must not be used after
        // this.
        cells.push_back(*best);
    }
    return Normalise(cells);
}

const std::vector<FamilySpec>& Specs() {
    // The order here sets the order of Families, and with it the family index in each record. The
    // steps of "snake" read: cell 1 east of square 0, cell 2 south-east of cell 1, cell 3 east of
    // cell 2. "gem" starts on shape 3 because its negative step needs a triangle to start from.
    static const std::vector<FamilySpec> specs = {
        {"duo", "square and triangle", "oud", "square and triangle, mirrored", 1, {{0, 0}}},
        {"gem", "two triangles", "meg", "two triangles, mirrored", 3, {{0, -1}}},
        {"bar",
         "triangle, square, triangle",
         "rab",
         "triangle, square, triangle, mirrored",
         1,
         {{0, 0}, {0, 180}}},
        {"elb",
         "square with corner triangles",
         "ble",
         "square with corner triangles, mirrored",
         1,
         {{0, 0}, {0, 90}}},
        {"kite",
         "square and two triangles",
         "etik",
         "square and two triangles, mirrored",
         1,
         {{0, 0}, {1, -1}}},
        {"link",
         "two squares joined",
         "knil",
         "two squares joined, mirrored",
         1,
         {{0, 0}, {1, 45}}},
        {"fan",
         "square, three triangles",
         "naf",
         "square, three triangles, mirrored",
         1,
         {{0, 0}, {0, 90}, {0, 180}}},
        {"snake",
         "two squares, two triangles",
         "ekans",
         "two squares, two triangles, mirrored",
         1,
         {{0, 0}, {1, 45}, {2, 0}}},
        {"boat",
         "two squares, three triangles",
         "taob",
         "two squares, three triangles, mirrored",
         1,
         {{0, 90}, {1, 0}, {1, 180}, {0, 0}}},
        {"crab",
         "two squares, four triangles",
         "barc",
         "two squares, four triangles, mirrored",
         1,
         {{0, 0}, {1, 45}, {2, 0}, {0, 180}, {2, 90}}},
    };
    return specs;
}

}  // namespace

// An empty list gives an orientation with no cells and size 0 by 0.
Orientation Normalise(std::vector<Poly> cells) {
    Orientation o;
    if (cells.empty()) return o;
    int mx = cells[0].v[0].x, my = cells[0].v[0].y, Mx = mx, My = my;
    for (const Poly& c : cells)
        for (int i = 0; i < c.n; ++i) {
            mx = std::min(mx, c.v[i].x);
            my = std::min(my, c.v[i].y);
            Mx = std::max(Mx, c.v[i].x);
            My = std::max(My, c.v[i].y);
        }
    for (Poly& c : cells)
        for (int i = 0; i < c.n; ++i) {
            c.v[i].x -= mx;
            c.v[i].y -= my;
        }
    // Equality compares the cell lists element by element, so the same piece must list its cells
    // in the same order however it was reached. Without this sort RotationOrbit could miss its way
    // back to the start.
    std::sort(cells.begin(), cells.end(), [](const Poly& a, const Poly& b) {
        Pt pa = a.Anchor(), pb = b.Anchor();
        return std::tie(pa.y, pa.x, a.shape) < std::tie(pb.y, pb.x, b.shape);
    });
    o.cells = std::move(cells);
    // Vertices at 0 and 40 touch 41 pixels, hence the extra one.
    o.w = Mx - mx + 1;
    o.h = My - my + 1;
    return o;
}

// Sends x, y to -y, x: with y pointing down, east turns to south.
Orientation Rotate(const Orientation& o) { return TransformAll(o, 0, -1, 1, 0); }
// Sends x, y to -y, -x, so the point 10, 3 goes to -3, -10.
Orientation Mirror(const Orientation& o) { return TransformAll(o, 0, -1, -1, 0); }

// Stops at the first turn equal to the start, so a piece that looks the same after a half turn
// yields two entries, and one unchanged by a quarter turn yields one.
std::vector<Orientation> RotationOrbit(const Orientation& o) {
    std::vector<Orientation> orbit{o};
    for (Orientation r = Rotate(o); !(r == o); r = Rotate(r)) {
        // Four quarter turns make a full circle, so a fifth distinct entry means the turns or the
        // normal form have gone wrong.
        if (orbit.size() >= 4) throw std::runtime_error("rotation orbit does not close");
        orbit.push_back(r);
    }
    return orbit;
}

const std::vector<Family>& Families() {
    static const std::vector<Family> families = [] {
        std::vector<Family> out;
        const auto& protos = ShapePrototypes();
        Family sqr{"sqr", "single square", {}, true};
        // A quarter turn leaves a square as it was, so neither tilt can be reached from the other
        // by turning; both are listed by hand.
        sqr.rots = {Normalise({protos[0]}), Normalise({protos[1]})};
        out.push_back(sqr);
        out.push_back({"tri", "single triangle", RotationOrbit(Normalise({protos[2]})), false});
        for (const FamilySpec& s : Specs()) {
            Orientation base = Grow(s);
            Family f{s.stem, s.title, RotationOrbit(base), false};
            Orientation m = Mirror(base);
            // A mirror found among the turns would only repeat pieces the family already has, so
            // it gets no family of its own.
            bool chiral = std::find(f.rots.begin(), f.rots.end(), m) == f.rots.end();
            out.push_back(f);
            // Must come before the push below, since a std::string cannot be made from a null
            // pointer.
            if (chiral && s.mirrorStem == nullptr)
                throw std::runtime_error(std::string("family ") + s.stem + ": mirror mismatch");
            if (chiral) out.push_back({s.mirrorStem, s.mirrorTitle, RotationOrbit(m), false});
        }
        return out;
    }();
    return families;
}

// The table mirrors Families entry for entry, so family and rot index both alike; at() throws when
// either is out of range.
const Orientation& PieceRecord::Shape() const {
    static const std::vector<std::vector<Orientation>> shipped = [] {
        std::vector<std::vector<Orientation>> out;
        for (const Family& f : Families()) {
            out.emplace_back();
            for (const Orientation& o : f.rots) out.back().push_back(OnAnchor(o));
        }
        return out;
    }();
    return shipped.at(family).at(rot);
}

std::vector<PieceRecord> PieceRecords() {
    std::vector<PieceRecord> out;
    const auto& fams = Families();
    for (size_t f = 0; f < fams.size(); ++f) {
        int n = static_cast<int>(fams[f].rots.size());
        for (int r = 0; r < n; ++r) {
            PieceRecord p;
            p.name = fams[f].stem + std::to_string(r + 1);
            // Names count from 1, and next closes a ring: with four turns, the fourth of "duo"
            // leads back to "duo1". Where singleChains is set, each record names itself.
            p.next = fams[f].stem + std::to_string((fams[f].singleChains ? r : (r + 1) % n) + 1);
            p.image = p.name + ".png";
            p.family = static_cast<int>(f);
            p.rot = r;
            out.push_back(p);
        }
    }
    return out;
}

const std::vector<std::string>& ZoneSuffixes() {
    // StemHasSuffix works by position in this list: single zones at 0 to 2, pairs at 3 to 5, all
    // three at 6. Changing the order changes which suffixes a stem gets.
    static const std::vector<std::string> s = {"1", "2", "3", "12", "13", "23", "123"};
    return s;
}

bool StemHasSuffix(const std::string& stem, int suffixIndex) {
    if (stem == "sqr") return suffixIndex < 3;
    if (stem == "pa" || stem == "ap") return suffixIndex < 6;
    return true;
}

// Expects digits only, one zone for each: "13" gives 1 and 3, and an empty suffix gives an empty
// list.
std::vector<int> SuffixZones(const std::string& suffix) {
    std::vector<int> z;
    for (char c : suffix) z.push_back(c - '0');
    return z;
}
