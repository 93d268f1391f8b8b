/*
 * Turns the level list into boards, and boards into the text of the level files and the map file.
 * ReadLevelSpecs parses the list; MakeBoard then cuts a board for one level out of the shared
 * field cells, either at once or as the best of many shifted and grown outlines scored by trial
 * fills. PieceList needs that finished board, since its closing entries depend on the cells and
 * zones present, and LevelFileText writes both out. LevelMapText needs no boards, only the specs.
 * The neighbour table and the boards found by search are kept in function statics for the life of
 * the process.
 */
#include "levels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>

#include "solver.h"
#include "tables.h"

namespace {

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// stoi stops at the first character it cannot use, so the count of characters read is compared
// with the whole word: "12x" is refused instead of passing as 12. A value outside the range of int
// throws in stoi and gets the same message.
int Int(const std::string& path, int line, const std::string& s) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (const std::exception&) {
        Fail(path, line, "not a number: " + s);
    }
    if (used != s.size()) Fail(path, line, "not a number: " + s);
    return v;
}

// The point is relative to the board's centre and already divided by the scale. For the ellipse
// and the diamond, c and d are half widths, and the border counts as inside: a diamond with c =
// 100 and d = 50 takes the point (50, 25), as 0.5 + 0.5 = 1. A cell region accepts a centroid up
// to 3 off on each axis, so the list need not give it exactly.
bool Inside(const Region& r, double x, double y) {
    double dx = x - r.a, dy = y - r.b;
    if (r.kind == "ellipse") return dx * dx / (r.c * r.c) + dy * dy / (r.d * r.d) <= 1;
    if (r.kind == "diamond") return std::abs(dx) / r.c + std::abs(dy) / r.d <= 1;
    if (r.kind == "cell") return std::abs(dx) <= 3 && std::abs(dy) <= 3;
    return x >= r.a && x <= r.c && y >= r.b && y <= r.d;  // rect: corners
}

// The zone of a cell by the level's rule, from its centroid relative to the board's centre.
int ZoneOf(const std::vector<std::string>& rule, const Poly& c, Pt at) {
    Pt m = c.Centroid();
    double x = m.x - at.x, y = m.y - at.y;
    // Reads word i of the rule as a zone number; at() throws when the rule has too few words.
    auto z = [&](size_t i) { return std::stoi(rule.at(i)); };
    const std::string& kind = rule.at(0);
    if (kind == "plain") return z(1);
    if (kind == "shapes") return c.n == 4 ? z(1) : z(2);
    if (kind == "rings") {
        // The rule is the word "rings", the ring width, then one zone per ring from the middle
        // out. With width 50, a cell 120 away is in band 2 and takes word 4. Bands past the last
        // word keep the last zone, so the outermost ring has no end.
        size_t band = static_cast<size_t>(std::hypot(x, y) / std::stod(rule.at(1)));
        return z(std::min(band + 2, rule.size() - 1));
    }
    if (kind == "split") {
        double v = rule.at(1) == "x" ? x : y;
        return v < std::stod(rule.at(2)) ? z(3) : z(4);
    }
    if (kind == "stripes") {
        double w = std::stod(rule.at(1));
        long k = static_cast<long>(std::floor((x + y) / w));
        size_t n = rule.size() - 2;
        // The remainder of a negative k is negative, so n is added before the second remainder.
        // With three zones, k = -1 gives 2, the last zone, and the stripes run on evenly across
        // the centre.
        return z(2 + static_cast<size_t>(((k % static_cast<long>(n)) + n) % n));
    }
    if (kind == "checker") {
        long i = static_cast<long>(std::floor(x / TilePeriod)),
             j = static_cast<long>(std::floor(y / TilePeriod));
        // The sum of the indexes is negative on part of the board and its remainder may be -1;
        // adding 2 first turns that into 1, so the squares go on alternating past the centre.
        return ((i + j) % 2 + 2) % 2 == 0 ? z(1) : z(2);
    }
    throw std::runtime_error("unknown zone rule " + kind);
}

// Two cells share an edge when two of their corners coincide; touching at one point gives only one
// match. The corners are compared for equality, so this relies on neighbouring cells having
// identical corner coordinates.
bool Adjacent(const Poly& a, const Poly& b) {
    int common = 0;
    for (int i = 0; i < a.n; ++i)
        for (int j = 0; j < b.n; ++j) common += a.v[i] == b.v[j];
    return common >= 2;
}

// The cells of the field that share an edge with each.
const std::vector<std::vector<int>>& FieldNeighbours() {
    // Built on the first call and kept, because comparing every pair of field cells is quadratic
    // and the trimming in CutBoard asks for neighbours over and over.
    static const std::vector<std::vector<int>> out = [] {
        const auto& cells = FieldCells();
        std::vector<std::vector<int>> n(cells.size());
        for (size_t i = 0; i < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j)
                if (Adjacent(cells[i], cells[j])) {
                    n[i].push_back(static_cast<int>(j));
                    n[j].push_back(static_cast<int>(i));
                }
        return n;
    }();
    return out;
}

bool IsNeighbour(int a, int b) {
    const std::vector<int>& n = FieldNeighbours()[a];
    return std::find(n.begin(), n.end(), b) != n.end();
}

}  // namespace

// The first word of a line is its key. Apart from "map" and "goldcards", keys apply to the most
// recent "level" line. Regions and pieces add up in file order, while a repeated key of another
// kind replaces the earlier value.
MapSpec ReadLevelSpecs(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    MapSpec map;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto need = [&](size_t n) {
            if (w.size() < n) Fail(path, line, "too few values for " + w[0]);
        };
        if (w[0] == "map") {
            need(3);
            map.width = Int(path, line, w[1]);
            map.height = Int(path, line, w[2]);
            continue;
        }
        if (w[0] == "goldcards") {
            need(2);
            map.gold = Int(path, line, w[1]);
            continue;
        }
        if (w[0] == "level") {
            map.levels.emplace_back();
            map.levels.back().line = line;
            continue;
        }
        // Must come before back(), which is undefined on an empty vector.
        if (map.levels.empty()) Fail(path, line, w[0] + " before the first level");
        LevelSpec& l = map.levels.back();
        if (w[0] == "name") {
            need(2);
            l.name = w[1];
        } else if (w[0] == "at") {
            need(3);
            l.at = {Int(path, line, w[1]), Int(path, line, w[2])};
        } else if (w[0] == "+" || w[0] == "-") {
            // A cell region has only a position, so four words are enough; the other kinds need
            // six. The size is tested before w[1] is read, and need() then guards the reads below.
            need(w.size() > 1 && w[1] == "cell" ? 4 : 6);
            Region r{w[0] == "+", w[1], std::stod(w[2]), std::stod(w[3])};
            if (r.kind != "cell") {
                r.c = std::stod(w[4]);
                r.d = std::stod(w[5]);
            }
            if (r.kind != "ellipse" && r.kind != "rect" && r.kind != "diamond" && r.kind != "cell")
                Fail(path, line, "unknown region " + r.kind);
            l.regions.push_back(r);
        } else if (w[0] == "zones") {
            need(3);
            l.zones.assign(w.begin() + 1, w.end());
        } else if (w[0] == "piece") {
            need(4);
            l.pieces.push_back({w[1], w[2], Int(path, line, w[3])});
        } else if (w[0] == "score") {
            need(4);
            for (int i = 0; i < 3; ++i) l.score[i] = Int(path, line, w[1 + i]);
        } else if (w[0] == "rules") {
            need(3);
            l.rules = Int(path, line, w[1]);
            l.adjacent = Int(path, line, w[2]);
        } else if (w[0] == "music") {
            need(2);
            l.music = w[1];
        } else if (w[0] == "cells") {
            need(2);
            l.cells = Int(path, line, w[1]);
        } else if (w[0] == "order") {
            need(2);
            if (w[1] != "lattice" && w[1] != "inward")
                Fail(path, line, "unknown cell order " + w[1]);
            l.order = w[1];
        } else if (w[0] == "search") {
            need(2);
            l.search = Int(path, line, w[1]);
            // MakeBoard steps from -search to search by search / 2. An even radius such as 8
            // visits -8, -4, 0, 4 and 8, centre included; a radius of 1 would give a step of 0 and
            // a loop without end.
            if (l.search < 0 || l.search % 2) Fail(path, line, "search takes an even radius");
        } else if (w[0] == "complexity") {
            need(2);
            l.complexity = Int(path, line, w[1]);
        } else {
            Fail(path, line, "unknown key " + w[0]);
        }
    }
    if (map.width * map.height != static_cast<int>(map.levels.size()))
        throw std::runtime_error(path + ": the map needs " +
                                 std::to_string(map.width * map.height) + " levels");
    return map;
}

namespace {

// Picks the field cells whose centroids lie in the regions, trims the outline and keeps the
// largest connected part. The cells come out in ascending field index, which is the "lattice"
// order, and the board is empty when nothing is left.
Board CutBoard(const LevelSpec& spec, double scale) {
    const auto& cells = FieldCells();
    std::vector<int> chosen;
    for (size_t i = 0; i < cells.size(); ++i) {
        Pt m = cells[i].Centroid();
        // Dividing the offset by the scale enlarges the outline: at scale 2 a cell 100 pixels off
        // is tested as if it were 50 off.
        double x = (m.x - spec.at.x) / scale, y = (m.y - spec.at.y) / scale;
        bool in = false;
        // The last region that holds the point decides, so a "-" cuts a hole in the regions before
        // it and a later "+" can fill part of it again.
        for (const Region& r : spec.regions)
            if (Inside(r, x, y)) in = r.add;
        if (in) chosen.push_back(static_cast<int>(i));
    }
    // A cell that borders at most one other board cell sticks out of the outline: whatever
    // covers its neighbour leaves it to a single cell, so the outline is trimmed of them. So
    // is a square with only two board neighbours: the pieces around it seldom take it, and
    // it ends as a hole for a single cell.
    std::vector<bool> in(cells.size(), false);
    for (int c : chosen) in[c] = true;
    // Dropping a cell lowers the count of its neighbours, which may then fall below the limit
    // themselves, so passes repeat until one drops nothing. The marks change only after a full
    // pass, so the result does not depend on the order of the cells.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        std::vector<int> kept;
        for (int c : chosen) {
            int touching = 0;
            for (int d : FieldNeighbours()[c]) touching += in[d];
            if (touching >= (cells[c].n == 4 ? 3 : 2))
                kept.push_back(c);
            else
                trimmed = true;
        }
        for (int c : chosen) in[c] = false;
        for (int c : kept) in[c] = true;
        chosen = std::move(kept);
    }
    // Only the largest edge-connected part: stray cells would be islands of single pieces.
    std::vector<int> part(chosen.size(), -1);
    // A flood fill with its own stack; each part is named by the index of its first cell. Cells
    // are marked when pushed, not when popped, so none is pushed or counted twice. Of two parts
    // equal in size the first found is kept.
    int best = -1, bestSize = 0;
    for (size_t s = 0; s < chosen.size(); ++s) {
        if (part[s] >= 0) continue;
        int id = static_cast<int>(s), size = 0;
        std::vector<size_t> stack{s};
        part[s] = id;
        while (!stack.empty()) {
            size_t k = stack.back();
            stack.pop_back();
            ++size;
            for (size_t m = 0; m < chosen.size(); ++m)
                if (part[m] < 0 && IsNeighbour(chosen[k], chosen[m])) {
                    part[m] = id;
                    stack.push_back(m);
                }
        }
        if (size > bestSize) {
            bestSize = size;
            best = id;
        }
    }
    Board b;
    for (size_t s = 0; s < chosen.size(); ++s)
        if (part[s] == best) {
            b.cells.push_back(chosen[s]);
            // Zones are measured from the real, unscaled position, so ring and stripe widths stay
            // in pixels however far the outline was scaled.
            b.zones.push_back(ZoneOf(spec.zones, cells[chosen[s]], spec.at));
        }
    return b;
}

}  // namespace

namespace {

// The generator fills the board first-fit in cell order. Taken from the outline inward, the
// ragged edge is laid while there is room to choose, and the last gaps close in the middle,
// where every cell has neighbours left: fewer single cells than in reading order.
void OrderCells(Board& b, const std::string& order) {
    if (order == "lattice") return;
    double cx = 0, cy = 0;
    for (int c : b.cells) {
        cx += FieldCells()[c].Centroid().x / double(b.cells.size());
        cy += FieldCells()[c].Centroid().y / double(b.cells.size());
    }
    auto key = [&](size_t i) {
        Pt m = FieldCells()[b.cells[i]].Centroid();
        // Distance is rounded into bands 4 pixels wide and negated, so the outermost band sorts
        // first; within a band the cells go round by angle. Cells 99 and 101 away both round to
        // band 25 and are ordered by angle, while one 97 away falls in band 24 and comes later.
        return std::pair<double, double>{-std::round(std::hypot(m.x - cx, m.y - cy) / 4),
                                         std::atan2(m.y - cy, m.x - cx)};
    };
    std::vector<size_t> idx(b.cells.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t c) { return key(a) < key(c); });
    // Cells and zones are parallel lists, so both are rebuilt with the same permutation.
    Board out;
    for (size_t i : idx) {
        out.cells.push_back(b.cells[i]);
        out.zones.push_back(b.zones[i]);
    }
    b = out;
}

}  // namespace

namespace {

Board ScaledBoard(const LevelSpec& spec) {
    if (spec.cells <= 0) {
        Board b = CutBoard(spec, 1.0);
        OrderCells(b, spec.order);
        return b;
    }
    // Takes the first scale, from small to large, that gives at least the wanted count. The board
    // may hold more cells than asked for, since one step can bring in several at once.
    for (double scale = 0.3; scale < 4; scale += 0.01) {
        Board b = CutBoard(spec, scale);
        if (static_cast<int>(b.cells.size()) >= spec.cells) {
            OrderCells(b, spec.order);
            return b;
        }
    }
    throw std::runtime_error("level " + spec.name + ": the field is too small for its board");
}

// How well first-fit fills a board with the level's pieces, over a few seeds: the single
// cells it needs, less a little for every cell under a big piece; a board on which some
// weighted turn fits nowhere does not count.
double FillCost(const LevelSpec& spec, const Board& b) {
    const std::vector<ListEntry> list = PieceList(spec, b);
    const std::vector<TypeEntry> types = ExpandList(list);
    const std::vector<PieceRecord> recs = PieceRecords();
    // The 1e9 returned here and for an incomplete fill lies above the 1e8 that MakeBoard starts
    // from, so such a board can never be chosen.
    for (const TypeEntry& t : types)
        if (t.weight > 0 &&
            !PlaceableOnBoard(b, recs[t.record].Shape(), SuffixZones(ZoneSuffixes()[t.suffix])))
            return 1e9;
    // The seeds are fixed, so the same board gets the same cost in every run and the search can be
    // repeated.
    constexpr int Seeds = 12;
    double cost = 0;
    for (std::uint32_t seed = 1; seed <= Seeds; ++seed) {
        const Solution s = Generate(b, types, seed);
        if (!s.complete) return 1e9;
        for (const PlacedPiece& p : s.pieces) {
            const size_t n = recs[p.record].Shape().cells.size();
            // A single cell costs 1, pieces of two or three cells nothing, and a piece of n >= 4
            // cells earns 0.005 n. Ten singles and eight pieces of six cells make 10 - 0.24 =
            // 9.76, so the bonus mostly decides between boards with about as many singles.
            cost += n == 1 ? 1.0 : n >= 4 ? -0.005 * double(n) : 0.0;
        }
    }
    return cost / Seeds;
}

// The board stands in the middle of the field, within half a cell, so that the loose pieces
// get room on both sides.
bool Centred(const Board& b) {
    int left = FieldRight, right = FieldLeft, top = FieldBottom, bottom = FieldTop;
    for (int c : b.cells)
        for (int k = 0; k < FieldCells()[c].n; ++k) {
            const Pt& v = FieldCells()[c].v[k];
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            top = std::min(top, v.y);
            bottom = std::max(bottom, v.y);
        }
    // Compares opposite margins, whose difference is twice the board's offset: margins of 60 and
    // 100 differ by 40, which passes, and put the board 20 pixels off the middle.
    return std::abs((left - FieldLeft) - (FieldRight - right)) <= 48 &&
           std::abs((top - FieldTop) - (FieldBottom - bottom)) <= 48;
}

}  // namespace

// Without a search radius the scaled board is returned as it is, neither checked for centring nor
// scored. With one, three sizes at 25 positions make 75 candidates.
Board MakeBoard(const LevelSpec& spec) {
    if (spec.search <= 0) return ScaledBoard(spec);
    // The search is the slow part of the tool and its tests: one per level and process.
    std::ostringstream key;
    // The key has to cover whatever influences the cut and its cost. A field left out of it would
    // let two differing specs share one cached board. Score, music and rules have no part in the
    // board and are absent.
    key << spec.name << ' ' << spec.at.x << ' ' << spec.at.y << ' ' << spec.cells << ' '
        << spec.search << ' ' << spec.order;
    for (const Region& r : spec.regions) key << ' ' << r.add << r.kind << r.a << r.b << r.c << r.d;
    for (const std::string& z : spec.zones) key << ' ' << z;
    for (const PieceLine& p : spec.pieces) key << ' ' << p.stem << p.suffix << p.weight;
    static std::map<std::string, Board> made;
    if (auto it = made.find(key.str()); it != made.end()) return it->second;
    // The outline is tried a few pixels off its centre and a little larger: the tiling cuts
    // each differently, and some leave far fewer holes.
    Board best;
    double bestCost = 1e8;
    for (int grow = 0; grow <= 4; grow += 2)
        for (int dy = -spec.search; dy <= spec.search; dy += spec.search / 2)
            for (int dx = -spec.search; dx <= spec.search; dx += spec.search / 2) {
                LevelSpec s = spec;
                s.at = {spec.at.x + dx, spec.at.y + dy};
                s.cells = spec.cells + grow;
                Board b = ScaledBoard(s);
                // A cut off the middle never counts, however few holes it leaves.
                if (!Centred(b)) continue;
                // Scored with the original spec: FillCost takes only the pieces and the name from
                // it, and the shifted outline is already in the board.
                const double cost = FillCost(spec, b);
                // Strictly less, so among equal costs the first candidate stays, and the smaller
                // sizes are tried first.
                if (cost < bestCost) {
                    bestCost = cost;
                    best = b;
                }
            }
    // Reached when every candidate was off centre, had a weighted turn without a place or did not
    // fill. The unshifted board is cut once more only to name the turns that fit nowhere on it;
    // that list may be empty when the cause was another one.
    if (best.cells.empty()) {
        const Board b = ScaledBoard(spec);
        std::string which;
        const std::vector<PieceRecord> recs = PieceRecords();
        for (const TypeEntry& t : ExpandList(PieceList(spec, b)))
            if (t.weight > 0 &&
                !PlaceableOnBoard(b, recs[t.record].Shape(), SuffixZones(ZoneSuffixes()[t.suffix])))
                which += " " + recs[t.record].name + ZoneSuffixes()[t.suffix];
        throw std::runtime_error("level " + spec.name +
                                 ": no centred outline takes every turn:" + which);
    }
    made[key.str()] = best;
    return best;
}

// The count is clamped to the table, so pieces of more than six cells weigh as much as those of
// six.
int SizeWeight(int cells) {
    static const int weights[] = {1, 1, 1, 100, 10000, 100000, 1000000};
    return weights[std::clamp(cells, 0, 6)];
}

std::string ListEntry::TypeName() const {
    return PieceRecords().at(record).name + ZoneSuffixes().at(suffix);
}

// The weighted entries come first, in the order of the spec, then the single cells with weight 0.
// An unknown piece or zone suffix throws with the level's name.
std::vector<ListEntry> PieceList(const LevelSpec& spec, const Board& board) {
    std::vector<PieceRecord> recs = PieceRecords();
    auto recordOf = [&](const std::string& name) {
        for (size_t i = 0; i < recs.size(); ++i)
            if (recs[i].name == name) return static_cast<int>(i);
        throw std::runtime_error("level " + spec.name + ": no piece " + name);
    };
    auto suffixOf = [&](const std::string& s) {
        const auto& all = ZoneSuffixes();
        auto it = std::find(all.begin(), all.end(), s);
        if (it == all.end()) throw std::runtime_error("level " + spec.name + ": bad zones " + s);
        return static_cast<int>(it - all.begin());
    };
    std::vector<ListEntry> out;
    long total = 0;
    for (const PieceLine& p : spec.pieces) {
        const int record = recordOf(p.stem + "1");
        const Family& family = Families()[recs[record].family];
        const int weight = p.weight * SizeWeight(static_cast<int>(family.rots[0].cells.size()));
        // The weight counts once for every turn of the family: weight 3 on a family of four cells
        // with six turns adds 3 * 10000 * 6 = 180000. The limit below stays a little under
        // 2147483647, the largest signed 32-bit value.
        total += long(weight) * long(family.rots.size());
        out.push_back({record, suffixOf(p.suffix), weight, true});
    }
    if (total > 2000000000L)
        throw std::runtime_error("level " + spec.name + ": the weights sum past 32 bits");
    // A single cell for every shape and zone of the board, so that the solution always closes.
    std::set<std::pair<int, int>> present;
    // The set drops repeats and sorts by shape, then zone, so these entries do not depend on the
    // order of the board's cells.
    for (size_t i = 0; i < board.cells.size(); ++i)
        present.insert({FieldCells()[board.cells[i]].shape, board.zones[i]});
    for (auto [shape, zone] : present) {
        // Shapes 1 and 2 are squares and the triangles count from 3, so shape 5 is "tri3".
        std::string name =
            shape <= 2 ? "sqr" + std::to_string(shape) : "tri" + std::to_string(shape - 2);
        out.push_back({recordOf(name), suffixOf(std::to_string(zone)), 0, false});
    }
    return out;
}

// Right and bottom are inclusive, hence the -1. Card 7 on a map 5 wide is column 2, row 1, and
// gets 315, 198, 384, 277.
CardPlace CardRect(int index, int mapWidth) {
    int col = index % mapWidth, row = index / mapWidth;
    int left = 95 + col * 110, top = 84 + row * 114;
    return {left, top, left + CardWidth - 1, top + CardHeight - 1};
}

std::vector<int> CardLevels(const MapSpec& map) {
    int n = map.width * map.height;
    std::vector<int> cards(n);
    std::iota(cards.begin(), cards.end(), 0);
    // Sorts the cards by diagonal, the upper row first within one. The loop below inverts that
    // list, from level to card into card to level. On a 3 by 2 map the cards are taken as 0, 1, 3,
    // 2, 4, 5, so card 2 holds level 3 and card 3 holds level 2.
    std::stable_sort(cards.begin(), cards.end(), [&](int a, int b) {
        int da = a % map.width + a / map.width, db = b % map.width + b / map.width;
        return da != db ? da < db : a / map.width < b / map.width;
    });
    std::vector<int> level(n);
    for (int k = 0; k < n; ++k) level[cards[k]] = k;
    return level;
}

// Levels count from 0 in the code and from 1 in file names: level 0 is "level01.lev".
std::string LevelFileName(int level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level%02d.lev", level + 1);
    return buf;
}

std::string BackgroundName(int level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "bg%02d.jpg", level + 1);
    return buf;
}

std::string LevelFileText(const LevelSpec& spec, int level, const Board& board) {
    std::ostringstream o;
    o << "[name] " << spec.name << "\n";
    // Long lists are split into lines of 24 numbers, each repeating its tag. Cells and zones are
    // written in the same order, so the n-th zone belongs to the n-th cell.
    for (size_t i = 0; i < board.cells.size(); i += 24) {
        o << "[frags]";
        for (size_t k = i; k < std::min(board.cells.size(), i + 24); ++k)
            o << ' ' << board.cells[k];
        o << "\n";
    }
    for (size_t i = 0; i < board.zones.size(); i += 24) {
        o << "[zones]";
        for (size_t k = i; k < std::min(board.zones.size(), i + 24); ++k)
            o << ' ' << board.zones[k];
        o << "\n";
    }
    o << "[background] " << BackgroundName(level) << "\n";
    o << "[fishes]\n";
    for (const ListEntry& e : PieceList(spec, board))
        o << e.TypeName() << ' ' << e.weight << (e.allrotate ? " allrotate" : "") << "\n";
    o << "[/fishes]\n";
    o << "[statusrect] " << FieldRight << " 0 799 599\n";
    o << "[fragscore] " << spec.score[0] << ' ' << spec.score[1] << ' ' << spec.score[2] << "\n";
    o << "[bonusrules] " << spec.rules << ' ' << spec.adjacent << "\n";
    o << "[music] " << spec.music << "\n";
    return o.str();
}

std::string LevelMapText(const MapSpec& map) {
    std::ostringstream o;
    const char* images = "CardLocked CardOpen CardPassed CardGold CardGold";
    o << "[mapsize] " << map.width << ' ' << map.height << "\n";
    o << "[goldrocks] " << map.gold << "\n";
    o << "[rockimages] " << images << "\n";
    std::vector<int> levels = CardLevels(map);
    // Entries go out in card order, and the level on each card supplies its file name and
    // complexity. The start mark falls on the first card, the only one on diagonal 0.
    for (size_t i = 0; i < levels.size(); ++i) {
        CardPlace r = CardRect(static_cast<int>(i), map.width);
        o << "[level]\n";
        o << "[filename] " << LevelFileName(levels[i]) << "\n";
        o << "[rect] " << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << "\n";
        o << "[complexity] " << map.levels[levels[i]].complexity << "\n";
        o << "[rangcheck] 0\n";
        if (levels[i] == 0) o << "[startlevel]\n";
    }
    return o.str();
}
