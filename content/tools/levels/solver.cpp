/*
 * Fills a board with pieces at random, checks whether a piece can fit an empty board, and lays the
 * pieces of a finished fill loose beside the board. Filling and checking share one placement test,
 * which matches each polygon of a piece to a board cell and then looks at shape, zone and owner.
 * Board cells are named here by their position in the board's list, which is then used to reach
 * the tiling cell, its zone and its owner. Random choices come from a generator seeded by the
 * caller, so the same input and seed repeat the same result.
 */
#include "solver.h"

#include <algorithm>

#include "tables.h"

namespace {

// Compares squared distances, so no root is needed: an offset of (16, 4) gives 272 and still
// counts, (12, 12) gives 288 and does not.
bool Near(Pt a, Pt b) { return Dist2(a, b) <= SnapTolerance2; }

// A suffix lists its zones as digits, so "13" allows zones 1 and 3. The test builds one character
// from the zone, which therefore has to be a single digit.
bool Allowed(int suffix, int zone) {
    const std::string& s = ZoneSuffixes().at(suffix);
    return s.find(static_cast<char>('0' + zone)) != std::string::npos;
}

// Built on the first call and kept, in the order of FieldCells, so one index serves both lists.
const std::vector<Pt>& FieldAnchors() {
    static const std::vector<Pt> anchors = [] {
        std::vector<Pt> out;
        for (const Poly& c : FieldCells()) out.push_back(c.Anchor());
        return out;
    }();
    return anchors;
}

// The first board cell whose vertices the polygon matches, -1 when none.
int FindCell(const Board& b, const Poly& p, Pt at) {
    const auto& cells = FieldCells();
    const Pt pa = p.Anchor();
    for (size_t i = 0; i < b.cells.size(); ++i) {
        const Poly& c = cells[b.cells[i]];
        if (c.n != p.n) continue;
        // Matching vertices lie within the tolerance, so do the two anchors.
        const Pt a = FieldAnchors()[b.cells[i]];
        // A cheap filter before the vertex loops. Vertices that pair up differ by at most 16 on
        // each axis, and so do the anchors, which gives at most 512 against the limit of 1088.
        const int dx = a.x - pa.x - at.x, dy = a.y - pa.y - at.y;
        if (dx * dx + dy * dy > 4 * SnapTolerance2) continue;
        bool all = true;
        // Vertex order does not matter: each vertex of the piece may match any vertex of the cell.
        for (int k = 0; k < p.n && all; ++k) {
            Pt v{p.v[k].x + at.x, p.v[k].y + at.y};
            bool any = false;
            for (int m = 0; m < c.n && !any; ++m) any = Near(v, c.v[m]);
            all = any;
        }
        if (all) return static_cast<int>(i);
    }
    return -1;
}

// Needs owner to have one entry for each board cell, with -1 for a free one. On failure, exact and
// out may hold the results of the polygons tried so far, so callers use them only after true.
bool CanPut(const Board& b, const std::vector<int>& owner, const Orientation& o, int suffix, Pt at,
            Pt& exact, std::vector<int>& out) {
    out.clear();
    for (const Poly& p : o.cells) {
        int i = FindCell(b, p, at);
        if (i < 0 || !Allowed(suffix, b.zones[i])) return false;
        const Poly& c = FieldCells()[b.cells[i]];
        // FindCell compares only the vertex count and positions, so the shape numbers must still
        // be compared here.
        if (c.shape != p.shape || owner[i] >= 0) return false;
        // With the cell's anchor at (100, 50) and the polygon's at (20, 0) inside the piece, the
        // piece belongs at (80, 50).
        exact = {c.Anchor().x - p.Anchor().x, c.Anchor().y - p.Anchor().y};
        out.push_back(i);
    }
    return true;
}

// Returns 0 to n - 1; n must be positive, since a remainder by zero is undefined.
int Random(std::mt19937& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

// Works for convex polygons given clockwise on screen: the point must not lie on the outer side of
// any edge. A point on an edge gives 0 and counts as inside.
bool InPoly(const std::vector<Pt>& poly, Pt q) {
    for (size_t k = 0; k < poly.size(); ++k) {
        Pt a = poly[k], b = poly[(k + 1) % poly.size()];
        if (static_cast<long>(q.y - a.y) * (b.x - a.x) -
                static_cast<long>(q.x - a.x) * (b.y - a.y) <
            0)
            return false;
    }
    return true;
}

std::vector<std::vector<Pt>> Polys(const Orientation& o, Pt at) {
    std::vector<std::vector<Pt>> out;
    for (const Poly& p : o.cells) {
        std::vector<Pt> v;
        for (int k = 0; k < p.n; ++k) v.push_back({p.v[k].x + at.x, p.v[k].y + at.y});
        out.push_back(v);
    }
    return out;
}

// Looks for a vertex of one polygon inside the other, in both directions, because a large polygon
// around a small one has no vertex inside it. Mere contact at a vertex counts as overlap too.
bool Overlap(const std::vector<std::vector<Pt>>& a, const std::vector<std::vector<Pt>>& b) {
    for (const auto& p : a)
        for (const auto& q : b) {
            for (Pt v : p)
                if (InPoly(q, v)) return true;
            for (Pt v : q)
                if (InPoly(p, v)) return true;
        }
    return false;
}

}  // namespace

std::vector<TypeEntry> ExpandList(const std::vector<ListEntry>& list) {
    std::vector<PieceRecord> recs = PieceRecords();
    std::vector<TypeEntry> out;
    for (const ListEntry& e : list) {
        out.push_back({e.record, e.suffix, e.weight});
        if (!e.allrotate) continue;
        int r = e.record;
        // Follows the names until the chain is back at the entry's own record, so it has to be a
        // ring of known records. For A, B, C the list gets all three, each with the full weight of
        // the entry.
        for (;;) {
            auto it = std::find_if(recs.begin(), recs.end(),
                                   [&](const PieceRecord& p) { return p.name == recs[r].next; });
            r = static_cast<int>(it - recs.begin());
            if (r == e.record) break;
            out.push_back({r, e.suffix, e.weight});
        }
    }
    return out;
}

Solution Generate(const Board& board, const std::vector<TypeEntry>& types, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<PieceRecord> recs = PieceRecords();
    std::vector<TypeEntry> weighted, plain;
    for (const TypeEntry& t : types) (t.weight > 0 ? weighted : plain).push_back(t);
    std::vector<int> owner(board.cells.size(), -1);
    Solution s;
    auto filled = [&] {
        return std::none_of(owner.begin(), owner.end(), [](int o) { return o < 0; });
    };
    // Each pass either places a piece or drops a type, and an empty board is complete at once.
    while (!filled()) {
        bool fromWeighted = !weighted.empty();
        std::vector<TypeEntry>& list = fromWeighted ? weighted : plain;
        if (list.empty()) return s;
        size_t pick = 0;
        if (fromWeighted) {
            int total = 0;
            for (const TypeEntry& t : list) total += t.weight;
            // With weights 3 and 1 the draw is 1 to 4: 1 to 3 stay on the first entry, 4 moves on
            // to the second.
            int r = Random(rng, total) + 1, run = 0;
            while (run + list[pick].weight < r) run += list[pick++].weight;
        } else {
            pick = static_cast<size_t>(Random(rng, static_cast<int>(list.size())));
        }
        const TypeEntry t = list[pick];
        const Orientation& o = recs[t.record].Shape();
        bool placed = false;
        for (size_t c = 0; c < board.cells.size() && !placed; ++c) {
            Pt at = FieldCells()[board.cells[c]].Anchor();
            PlacedPiece p{t.record, t.suffix, at, {}, {}, fromWeighted};
            if (CanPut(board, owner, o, t.suffix, at, p.exact, p.cells)) {
                // The owner is the number the piece is about to get, so this has to come before
                // push_back.
                for (int k : p.cells) owner[k] = static_cast<int>(s.pieces.size());
                s.pieces.push_back(p);
                placed = true;
            }
        }
        if (!placed) {
            // Cells are only ever taken, never freed, so a type that fits nowhere now cannot fit
            // later.
            list.erase(list.begin() + static_cast<long>(pick));
            if (fromWeighted && weighted.empty())
                s.weightedPlaced = static_cast<int>(s.pieces.size());
        }
    }
    s.complete = true;
    return s;
}

// Only suffixes whose zone list equals the given one are tried; if none does, the answer is false.
bool PlaceableOnBoard(const Board& board, const Orientation& o, const std::vector<int>& zones) {
    std::vector<int> owner(board.cells.size(), -1);
    for (int suffix = 0; suffix < static_cast<int>(ZoneSuffixes().size()); ++suffix) {
        if (SuffixZones(ZoneSuffixes()[suffix]) != zones) continue;
        for (int c : board.cells) {
            Pt exact;
            std::vector<int> cells;
            if (CanPut(board, owner, o, suffix, FieldCells()[c].Anchor(), exact, cells))
                return true;
        }
    }
    return false;
}

bool Scatter(const Board& board, const Solution& s, std::uint32_t seed, int maxTries,
             std::vector<Loose>& out) {
    std::mt19937 rng(seed);
    std::vector<PieceRecord> recs = PieceRecords();
    std::vector<std::vector<Pt>> boardPolys;
    for (int c : board.cells) {
        const Poly& p = FieldCells()[c];
        boardPolys.push_back(std::vector<Pt>(p.v.begin(), p.v.begin() + p.n));
    }
    out.clear();
    std::vector<std::vector<std::vector<Pt>>> laid;
    for (const PlacedPiece& p : s.pieces) {
        int r = p.record;
        // One to five steps along the chain, so a piece may come back to its solved orientation:
        // four steps do that in a ring of four.
        for (int k = Random(rng, 5) + 1; k > 0; --k) {
            const std::string& next = recs[r].next;
            r = static_cast<int>(
                std::find_if(recs.begin(), recs.end(),
                             [&](const PieceRecord& q) { return q.name == next; }) -
                recs.begin());
        }
        const Orientation& o = recs[r].Shape();
        bool done = false;
        for (int tries = 0; tries < maxTries && !done; ++tries) {
            // Braces evaluate from left to right, so x is always drawn before y. The piece must be
            // smaller than the field on both axes, or the range given to Random would not be
            // positive.
            Pt at{Random(rng, FieldRight - FieldLeft - o.w) + FieldLeft,
                  Random(rng, FieldBottom - FieldTop - o.h) + FieldTop};
            auto polys = Polys(o, at);
            bool bad = false;
            for (const auto& poly : polys)
                for (Pt v : poly)
                    bad =
                        bad || v.x < FieldLeft || v.y < FieldTop || v.y > 595 || v.x >= FieldRight;
            if (bad) continue;
            for (const auto& other : laid) bad = bad || Overlap(polys, other);
            if (bad || Overlap(polys, boardPolys)) continue;
            laid.push_back(polys);
            out.push_back({r, p.suffix, at});
            done = true;
        }
        // On failure, out keeps the pieces laid so far.
        if (!done) return false;
    }
    return true;
}
