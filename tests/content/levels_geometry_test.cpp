/*
 * Checks the geometry that levels are built on: the field's tiling, the piece records, the boards
 * cut from the field, and the binary tables written from them. FieldCells is the shared base, and
 * a board holds indices into it with a zone for each cell. Piece records refer back to a family
 * and one of its turns, so their shapes can be compared with the generated ones. The level tests
 * read the shipped specifications and run them through board, piece list and solver in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "fit.h"
#include "levels.h"
#include "solver.h"
#include "tables.h"

namespace {

bool IsTilingCell(const Poly& p) {
    // Lies on the tiling of the families' frame: a lattice translate of its shape's prototype.
    if (p.shape == 0) return false;
    // Shape numbers start at 1, so the zero test above must come first or this would index before
    // the array.
    const Poly& proto = ShapePrototypes()[p.shape - 1];
    int dx = p.v[0].x - proto.v[0].x, dy = p.v[0].y - proto.v[0].y;
    // Only the first vertex is compared, so the shape number must already be right. Offsets may be
    // negative: a cell two periods to the left still leaves remainder 0.
    return dx % TilePeriod == 0 && dy % TilePeriod == 0;
}

// How many other board cells share an edge with board cell i.
int BoardNeighbours(const Board& b, size_t i) {
    const Poly& a = FieldCells()[b.cells[i]];
    int n = 0;
    for (size_t j = 0; j < b.cells.size(); ++j) {
        const Poly& c = FieldCells()[b.cells[j]];
        // Counts the corners both cells have. Cells that touch at a point share one, and cells
        // that lie along an edge share two. A cell shares all its corners with itself, hence the j
        // != i below.
        int common = 0;
        for (int k = 0; k < a.n; ++k)
            for (int m = 0; m < c.n; ++m) common += a.v[k] == c.v[m];
        n += j != i && common >= 2;
    }
    return n;
}

}  // namespace

TEST(LevelsTiling, CellsAreClockwiseTranslatesOfTheirShape) {
    const auto& cells = FieldCells();
    ASSERT_GT(cells.size(), 100u);
    std::set<int> shapes;
    for (const Poly& c : cells) {
        shapes.insert(c.shape);
        EXPECT_GT(Winding(c), 0);
        const Poly& proto = ShapePrototypes().at(c.shape - 1);
        // An assertion, because the loop below reads as many prototype vertices as the cell has.
        ASSERT_EQ(c.n, proto.n);
        // The first vertex sets the offset, and every other vertex must be moved by the same
        // amount, or the cell is not a plain translate.
        int dx = c.v[0].x - proto.v[0].x, dy = c.v[0].y - proto.v[0].y;
        for (int k = 0; k < c.n; ++k) {
            EXPECT_EQ(c.v[k].x - proto.v[k].x, dx);
            EXPECT_EQ(c.v[k].y - proto.v[k].y, dy);
        }
        // The anchor the game builds from the two vertex numbers is the cell's top-left corner.
        EXPECT_EQ(c.v[AnchorXVertex(c.shape) - 1].x, c.Anchor().x);
        EXPECT_EQ(c.v[AnchorYVertex(c.shape) - 1].y, c.Anchor().y);
        for (int k = 0; k < c.n; ++k) {
            // Left and top edges belong to the field, right and bottom ones do not.
            EXPECT_GE(c.v[k].x, FieldLeft);
            EXPECT_LT(c.v[k].x, FieldRight);
            EXPECT_GE(c.v[k].y, FieldTop);
            EXPECT_LT(c.v[k].y, FieldBottom);
        }
    }
    // Every shape must turn up somewhere in the field, so none goes unchecked above.
    EXPECT_EQ(shapes.size(), static_cast<size_t>(ShapeCount));
}

TEST(LevelsTiling, AnchorsOfDistinctCellsLieBeyondSnapDistance) {
    // Every pair is compared by squared distance against the squared tolerance, so no root is
    // needed. The assertion stops at the first bad pair.
    const auto& cells = FieldCells();
    for (size_t i = 0; i < cells.size(); ++i)
        for (size_t j = i + 1; j < cells.size(); ++j)
            ASSERT_GT(Dist2(cells[i].Anchor(), cells[j].Anchor()), SnapTolerance2) << i << " " << j;
}

TEST(LevelsTiling, TurnAndMirrorMapTheTilingOntoItself) {
    for (const Poly& c : TileRect(0, 0, -300, -300, 300, 300)) {
        std::vector<Pt> turned, mirrored;
        for (int k = 0; k < c.n; ++k) {
            // A quarter turn about the origin: (10, 0) goes to (0, 10). The tiles come from a
            // square around the origin, not from the field, so the turned ones are still compared
            // with the same lattice.
            turned.push_back({-c.v[k].y, c.v[k].x});
            // The mirror line x + y = 47 carries tilt-A squares onto tilt-B ones.
            mirrored.push_back({TilePeriod / 2 - c.v[k].y, TilePeriod / 2 - c.v[k].x});
        }
        EXPECT_TRUE(IsTilingCell(Canonical(turned)));
        Poly m = Canonical(mirrored);
        EXPECT_TRUE(IsTilingCell(m));
        // Squares must change shape number, which shows that the mirror really swaps the two
        // tilts. Triangles are only required to land on the tiling.
        if (c.n == 4) {
            EXPECT_NE(m.shape, c.shape);
        }
    }
}

TEST(LevelsPieces, RecordsFormClosedTurningChains) {
    std::vector<PieceRecord> recs = PieceRecords();
    std::map<std::string, size_t> byName;
    for (size_t i = 0; i < recs.size(); ++i) {
        // The insertion fails on a repeated name. Names must be unique because the chains below
        // are followed by name.
        EXPECT_TRUE(byName.emplace(recs[i].name, i).second) << recs[i].name;
        for (char ch : recs[i].name) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(recs[i].image, recs[i].name + ".png");
    }
    EXPECT_EQ(recs.front().name, "sqr1");
    for (size_t i = 0; i < recs.size(); ++i) {
        // Follows the next names from each record until it returns to its start, for at most eight
        // steps. The bound ends the walk when a chain runs into a loop that does not contain the
        // start.
        size_t at = i;
        int steps = 0;
        do {
            ASSERT_TRUE(byName.count(recs[at].next)) << recs[at].next;
            // The assertion above has found the name, so this lookup cannot add an empty entry.
            size_t next = byName[recs[at].next];
            if (recs[at].name.rfind("sqr", 0) != 0) {
                // Normalise removes the position, so only the turned form is compared. Records
                // whose names start with "sqr" are exempt from this, though their chains must
                // still close.
                EXPECT_EQ(Normalise(recs[next].Shape().cells), Rotate(recs[at].Shape()))
                    << recs[at].name;
            }
            at = next;
        } while (at != i && ++steps < 8);
        EXPECT_EQ(at, i) << recs[i].name << " does not come back";
    }
    std::set<std::string> stems;
    for (const Family& f : Families())
        if (f.rots[0].cells.size() >= 2) stems.insert(f.stem);
    EXPECT_GE(stems.size(), 12u);
}

TEST(LevelsPieces, GeneratorPlacesAnOrientationExactlyWhenItsCornerIsNearAnAnchor) {
    // A board of the whole field, one zone: an orientation fits at some anchor just when its
    // corner lies within snap distance of one.
    Board all;
    for (size_t i = 0; i < FieldCells().size(); ++i) {
        all.cells.push_back(static_cast<int>(i));
        all.zones.push_back(1);
    }
    // These count the orientations that cannot be placed and those that fit only with some slack.
    // Both must be above zero at the end, or the comparison in the loop would never have met the
    // hard cases.
    int far = 0, offset = 0;
    for (const Family& f : Families())
        for (const Orientation& o : f.rots) {
            CornerFit fit = FitCorner(o);
            far += !fit.Placeable();
            offset += fit.Placeable() && fit.slack2 > 0;
            EXPECT_EQ(PlaceableOnBoard(all, o, {1}), fit.Placeable()) << f.stem;
            EXPECT_FALSE(PlaceableOnBoard(all, o, {2})) << "zone 2 is not on this board";
        }
    EXPECT_GT(far, 0);
    EXPECT_GT(offset, 0);
    // As shipped, a far corner is moved onto an anchor up and left: every record can be laid,
    // its cells where the family's turn has them.
    for (const PieceRecord& r : PieceRecords()) {
        // The family's turn is the untouched form, while the record's shape may have been moved.
        // The cells must agree once normalised.
        const Orientation& turn = Families()[r.family].rots[r.rot];
        EXPECT_TRUE(PlaceableOnBoard(all, r.Shape(), {1})) << r.name;
        EXPECT_EQ(Normalise(r.Shape().cells), turn) << r.name;
        // The width must move along with the cells: if they shift by 5, w shifts by 5 as well.
        EXPECT_EQ(r.Shape().w - r.Shape().cells[0].v[0].x, turn.w - turn.cells[0].v[0].x);
    }
}

TEST(LevelsData, EveryLevelCanBeSolvedWithItsWeightedFamilies) {
    MapSpec map = ReadLevelSpecs(QUILLORA_LEVELS_TXT);
    ASSERT_GE(map.levels.size(), 20u);
    std::vector<PieceRecord> recs = PieceRecords();
    for (const LevelSpec& spec : map.levels) {
        Board board = MakeBoard(spec);
        EXPECT_GE(board.cells.size(), 14u) << spec.name;
        EXPECT_LE(board.cells.size(), 72u) << spec.name;
        std::vector<ListEntry> list = PieceList(spec, board);
        for (const ListEntry& e : list) {
            // An entry of weight 0 must be a single cell. Only the weighted ones have to prove
            // that they fit the board.
            if (e.weight == 0) {
                EXPECT_EQ(recs[e.record].Shape().cells.size(), 1u) << spec.name;
                continue;
            }
            // One fitting turn is enough, but it must lie in zones that the entry's suffix allows.
            bool any = false;
            for (const Orientation& o : Families()[recs[e.record].family].rots)
                any = any || PlaceableOnBoard(board, o, SuffixZones(ZoneSuffixes()[e.suffix]));
            EXPECT_TRUE(any) << spec.name << ": " << e.TypeName();
        }
        Solution s = Generate(board, ExpandList(list), 7);
        // The solver must fill the whole board; the check after it wants at least two pieces laid
        // from the weighted list.
        EXPECT_TRUE(s.complete) << spec.name;
        // 0: the weighted list never ran empty, and every piece is the weighted list's.
        EXPECT_GE(s.weightedPlaced == 0 ? s.pieces.size() : size_t(s.weightedPlaced), 2u)
            << spec.name;
    }
}

TEST(LevelsData, TablesHoldTheFieldAndThePieces) {
    Tables t = MakeTables();
    EXPECT_EQ(t.fishes.size(), FieldCells().size() * FishSize);
    EXPECT_EQ(t.fishTypes.size(), static_cast<size_t>(ShapeCount * FishTypeSize));
    std::vector<PieceRecord> recs = PieceRecords();
    // An assertion, because the reads below index straight into this table.
    ASSERT_EQ(t.fishkaTypes.size(), recs.size() * FishkaTypeSize);
    // Reads two bytes, low one first, as a signed number: FE FF gives 0xFFFE, which becomes -2.
    // Without the 16-bit cast it would be 65534.
    auto s16 = [](const Bytes& b, size_t at) {
        return static_cast<int>(static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)));
    };
    // Cell 0's first vertex, read back as the game reads it (Y plus 50).
    const Poly& c0 = FieldCells()[0];
    // A field cell does not store its corners. Bytes 2 and 3 hold the number of a point, which has
    // to be multiplied by PointSize to find X, with Y two bytes further on.
    size_t v = static_cast<size_t>(t.fishes[2] | (t.fishes[3] << 8));
    EXPECT_EQ(s16(t.points, v * PointSize), c0.v[0].x);
    EXPECT_EQ(s16(t.points, v * PointSize + 2) + TableYShift, c0.v[0].y);
    // A multi-cell record: name, next name, count and the last polygon's anchor.
    size_t r = 0;
    while (recs[r].Shape().cells.size() < 3) ++r;
    size_t base = r * FishkaTypeSize;
    // Names are stored with their length in front: the length at 0 and the letters from 1, then
    // the next name's length at 33 and its letters from 34.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(&t.fishkaTypes[base + 1]), t.fishkaTypes[base]),
        recs[r].name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t.fishkaTypes[base + 34]),
                          t.fishkaTypes[base + 33]),
              recs[r].next);
    const auto& cells = recs[r].Shape().cells;
    EXPECT_EQ(t.fishkaTypes[base + 68], cells.size());
    // The last polygon is read rather than the first, so a wrong record size would show. With
    // three cells it lies two PolygonSize steps after PolygonOffset.
    size_t last = base + PolygonOffset + (cells.size() - 1) * PolygonSize;
    EXPECT_EQ(t.fishkaTypes[last], cells.back().shape);
    EXPECT_EQ(s16(t.fishkaTypes, last + 4), cells.back().Anchor().x);
    // Unlike the field's points, the polygon's Y is compared without TableYShift.
    EXPECT_EQ(s16(t.fishkaTypes, last + 8), cells.back().Anchor().y);
    EXPECT_EQ(s16(t.fishkaTypes, last + 14), cells.back().v[0].x);
}

TEST(LevelsBoards, TrimmedOfLoneCellsAndOrderedFromTheOutlineIn) {
    for (const char* order : {"inward", "lattice"}) {
        LevelSpec spec;
        spec.name = order;
        spec.at = {298, 300};
        // A diamond with a narrow notch cut from its upper half, since such outlines tend to leave
        // loosely attached cells.
        spec.regions = {{true, "diamond", 0, 0, 90, 70}, {false, "rect", -10, -80, 10, 0}};
        spec.zones = {"plain", "1"};
        spec.cells = 30;
        spec.order = order;
        Board b = MakeBoard(spec);
        ASSERT_GE(b.cells.size(), 30u) << order;
        // A diamond's tips and a notch's rim leave cells hanging by one edge: none stays.
        for (size_t i = 0; i < b.cells.size(); ++i) EXPECT_GE(BoardNeighbours(b, i), 2) << order;
        // The mean of the cell centres serves as the board's middle. Dividing inside the loop is
        // sound because the assertion above has ruled out an empty board.
        double cx = 0, cy = 0;
        for (int c : b.cells) {
            cx += FieldCells()[c].Centroid().x / double(b.cells.size());
            cy += FieldCells()[c].Centroid().y / double(b.cells.size());
        }
        auto r = [&](size_t i) {
            Pt m = FieldCells()[b.cells[i]].Centroid();
            return std::hypot(m.x - cx, m.y - cy);
        };
        if (std::string(order) == "inward") {
            // Going inward, a cell may lie at most 4 pixels farther out than the one before it: 80
            // after 77 passes, 82 does not.
            for (size_t i = 1; i < b.cells.size(); ++i) EXPECT_GE(r(i - 1) + 4, r(i)) << i;
        } else {
            // Lattice order means rising field indices.
            EXPECT_TRUE(std::is_sorted(b.cells.begin(), b.cells.end()));
        }
    }
}

TEST(LevelsData, BoardsStandInTheMiddleOfTheField) {
    MapSpec map = ReadLevelSpecs(QUILLORA_LEVELS_TXT);
    for (const LevelSpec& spec : map.levels) {
        Board board = MakeBoard(spec);
        // Each bound starts at the opposite side of the field, so the first vertex replaces it.
        int left = FieldRight, right = FieldLeft, top = FieldBottom, bottom = FieldTop;
        for (int c : board.cells)
            for (int k = 0; k < FieldCells()[c].n; ++k) {
                const Pt& v = FieldCells()[c].v[k];
                left = std::min(left, v.x);
                right = std::max(right, v.x);
                top = std::min(top, v.y);
                bottom = std::max(bottom, v.y);
            }
        // Within one cell's width of even: the loose pieces get room on both sides.
        EXPECT_LE(std::abs((left - FieldLeft) - (FieldRight - right)), 60) << spec.name;
        // The two margins may differ by 60, which puts the board at most 30 off the middle:
        // margins of 100 and 160 still pass.
        EXPECT_LE(std::abs((top - FieldTop) - (FieldBottom - bottom)), 60) << spec.name;
    }
}
