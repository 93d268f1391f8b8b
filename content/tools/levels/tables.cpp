/*
 * Packs the tiling and the piece records into four byte tables of fixed-size records. FieldCells
 * fixes the cell order; MakeTables walks it once to number the distinct vertices and again to
 * write cells that refer to those numbers, so the vertex pass has to come first. The tables are
 * zero-filled before writing, so bytes that no later write touches stay zero.
 */
#include "tables.h"

#include <map>
#include <stdexcept>
#include <string>

namespace {

// Low byte first; negative values go out as two's complement, so -46 becomes D2 FF. at() throws if
// a write runs past the table.
void Put16(Bytes& b, size_t at, int v) {
    b.at(at) = static_cast<std::uint8_t>(v & 0xff);
    b.at(at + 1) = static_cast<std::uint8_t>((v >> 8) & 0xff);
}
void Put32(Bytes& b, size_t at, int v) {
    Put16(b, at, v & 0xffff);
    Put16(b, at + 2, (v >> 16) & 0xffff);
}
// A length byte followed by the characters, so a name takes up to 33 bytes and has no terminator.
void PutName(Bytes& b, size_t at, const std::string& s) {
    if (s.size() > 32) throw std::runtime_error("name longer than 32 characters: " + s);
    b.at(at) = static_cast<std::uint8_t>(s.size());
    for (size_t i = 0; i < s.size(); ++i) b.at(at + 1 + i) = static_cast<std::uint8_t>(s[i]);
}

}  // namespace

const std::vector<Poly>& FieldCells() {
    // The lattice origin is chosen so that whole rows of cells fill the field edge to edge.
    static const std::vector<Poly> cells =
        TileRect(50, 48, FieldLeft, FieldTop, FieldRight - 1, FieldBottom - 1);
    return cells;
}

Tables MakeTables() {
    Tables t;
    std::map<Pt, int> index;
    // Cells share corners: emplace succeeds only on the first sight of a vertex, so each gets one
    // number, its place in points.
    std::vector<Pt> points;
    for (const Poly& c : FieldCells())
        for (int i = 0; i < c.n; ++i)
            if (index.emplace(c.v[i], static_cast<int>(points.size())).second)
                points.push_back(c.v[i]);
    t.points.assign(points.size() * PointSize, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        Put16(t.points, i * PointSize, points[i].x);
        Put16(t.points, i * PointSize + 2, points[i].y - TableYShift);
    }
    const auto& cells = FieldCells();
    t.fishes.assign(cells.size() * FishSize, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        t.fishes[i * FishSize] = static_cast<std::uint8_t>(cells[i].shape);
        t.fishes[i * FishSize + 1] = static_cast<std::uint8_t>(cells[i].n);
        // Two bytes per index; for a triangle the fourth slot stays zero, and the vertex count
        // tells it apart from index 0.
        for (int k = 0; k < cells[i].n; ++k)
            Put16(t.fishes, i * FishSize + 2 + 2 * k, index.at(cells[i].v[k]));
    }
    t.fishTypes.assign(ShapeCount * FishTypeSize, 0);
    for (int s = 1; s <= ShapeCount; ++s) {
        Put32(t.fishTypes, (s - 1) * FishTypeSize, AnchorYVertex(s));
        Put32(t.fishTypes, (s - 1) * FishTypeSize + 4, AnchorXVertex(s));
    }
    std::vector<PieceRecord> recs = PieceRecords();
    t.fishkaTypes.assign(recs.size() * FishkaTypeSize, 0);
    for (size_t r = 0; r < recs.size(); ++r) {
        size_t base = r * FishkaTypeSize;
        const Orientation& o = recs[r].Shape();
        PutName(t.fishkaTypes, base, recs[r].name);
        PutName(t.fishkaTypes, base + 33, recs[r].next);
        Put32(t.fishkaTypes, base + 68, static_cast<int>(o.cells.size()));
        PutName(t.fishkaTypes, base + 72, recs[r].image);
        // Twelve polygons of 36 bytes from offset 468 end at 468 + 432 = 900, exactly the record
        // size.
        if (o.cells.size() > 12) throw std::runtime_error("piece of more than 12 cells");
        for (size_t p = 0; p < o.cells.size(); ++p) {
            size_t at = base + PolygonOffset + p * PolygonSize;
            const Poly& c = o.cells[p];
            Put32(t.fishkaTypes, at, c.shape);
            Put32(t.fishkaTypes, at + 4, c.Anchor().x);
            Put32(t.fishkaTypes, at + 8, c.Anchor().y);
            t.fishkaTypes[at + 12] = static_cast<std::uint8_t>(c.n);
            for (int k = 0; k < c.n; ++k) {
                Put16(t.fishkaTypes, at + 14 + 4 * k, c.v[k].x);
                Put16(t.fishkaTypes, at + 16 + 4 * k, c.v[k].y);
            }
        }
    }
    return t;
}
