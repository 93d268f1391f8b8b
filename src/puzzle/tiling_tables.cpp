// The four binary tables of the tiling and the shipped piece types, read whole and
// checked, so that no later lookup reads outside a table.
#include "platform/vcl/errors.h"
#include "shell/dd_form.h"

namespace {

// Each name serves twice: to fetch the member from the level archive, and to tell in an error
// message which table is bad.
const std::string PointsTable = "TriSqrPoints.dat";
const std::string FishesTable = "TriSqrFishes.dat";
const std::string FishkaTypesTable = "TriSqrFishkaTypes.dat";
const std::string FragTypesTable = "TriSqrFishType.dat";

// Record sizes in bytes. A point is two 16-bit numbers; a fish is two single bytes and four 16-bit
// indices, 2 + 4 * 2 = 10.
constexpr size_t PointSize = 4, FishSize = 10, FishkaTypeSize = 900, FragTypeSize = 404;
constexpr size_t PolygonsOffset = 468, PolygonSize = 36;

// Put together byte by byte, low byte first, so neither the alignment of P nor the byte order of
// the machine matters. The last cast brings the sign back: bytes FE FF give 0xFFFE, which is -2.
int16_t I16(const uint8_t* P) { return int16_t(uint16_t(P[0] | (P[1] << 8))); }
uint16_t U16(const uint8_t* P) { return uint16_t(P[0] | (P[1] << 8)); }
int32_t I32(const uint8_t* P) {
    return int32_t(uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) |
                   (uint32_t(P[3]) << 24));
}

// Record counts from 0. As this never returns, the code after a failed check can rely on what was
// checked.
[[noreturn]] void Bad(const std::string& Table, size_t Record, const std::string& What) {
    throw Exception("Bad table " + Table + ", record " + std::to_string(Record) + ": " + What);
}

// A length byte and up to 32 characters.
std::string ShortString(const uint8_t* P, const std::string& Table, size_t Record) {
    // Checked before the copy, as a larger length byte would read on into the fields that follow.
    if (P[0] > MaxNameLength) Bad(Table, Record, "name longer than 32 characters");
    return std::string(reinterpret_cast<const char*>(P + 1), P[0]);
}

TFishkaTypeOld ReadFishkaType(const uint8_t* R, size_t Record) {
    TFishkaTypeOld T;
    T.Name = ShortString(R, FishkaTypesTable, Record);
    // The second name follows the first directly: one length byte and 32 characters make 33.
    T.NextName = ShortString(R + 33, FishkaTypesTable, Record);
    T.Count = I32(R + 68);
    T.Image = ShortString(R + 72, FishkaTypesTable, Record);
    if (T.Count < 1 || T.Count > MaxPolygons)
        Bad(FishkaTypesTable, Record, "polygon count " + std::to_string(T.Count));
    // Every slot is read, used or not, as the record has a fixed layout; Count says how many of
    // them hold.
    for (size_t p = 0; p < MaxPolygons; ++p) {
        const uint8_t* Q = R + PolygonsOffset + p * PolygonSize;
        TFishkaPolygon& P = T.Polygons[p];
        P.Shape = I32(Q);
        P.AnchorX = I32(Q + 4);
        P.AnchorY = I32(Q + 8);
        P.VertexCount = Q[12];
        for (size_t k = 0; k < 4; ++k) P.Vertices[k] = {I16(Q + 14 + 4 * k), I16(Q + 16 + 4 * k)};
        P.Reserved = I32(Q + 32);
        // Slots from Count on may hold anything and pass unchecked, so later code must stop at
        // Count.
        if (int32_t(p) < T.Count && (P.VertexCount < 3 || P.VertexCount > 4))
            Bad(FishkaTypesTable, Record, "vertex count " + std::to_string(P.VertexCount));
    }
    return T;
}

}  // namespace

// All tables pass through the one ScratchStream: each must be decoded before the next Load
// replaces its bytes, and Bytes fetched anew after each Load.
void TDDForm::LoadTilingTables() {
    if (!LevelFolder) throw Exception("The level archive is not open");
    ScratchStream = std::make_unique<TMemoryStream>();
    auto Load = [&](const std::string& Name, size_t RecordSize) {
        ScratchStream->Clear();
        ScratchStream->LoadFromStream(LevelFolder->Member(Name));
        // Rounded down to whole records, so decoding stays inside the stream: 10 bytes of 4-byte
        // points give 2.
        return size_t(ScratchStream->Size()) / RecordSize;
    };
    const uint8_t* Bytes = nullptr;

    Points.assign(Load(PointsTable, PointSize), TVertex{});
    Bytes = ScratchStream->Memory();
    // Y is moved down by 50 on loading: a stored 100 becomes 150.
    for (size_t i = 0; i < Points.size(); ++i)
        Points[i] = {I16(Bytes + i * PointSize), int16_t(I16(Bytes + i * PointSize + 2) + 50)};

    Fishes.assign(Load(FishesTable, FishSize), TFish{});
    Bytes = ScratchStream->Memory();
    for (size_t i = 0; i < Fishes.size(); ++i) {
        const uint8_t* R = Bytes + i * FishSize;
        Fishes[i].Shape = R[0];
        Fishes[i].VertexCount = R[1];
        for (size_t k = 0; k < 4; ++k) Fishes[i].Vertices[k] = U16(R + 2 + 2 * k);
    }

    // The records are appended below, so a repeated load must start from empty.
    FishkaTypesOld.clear();
    const size_t TypeCount = Load(FishkaTypesTable, FishkaTypeSize);
    Bytes = ScratchStream->Memory();
    for (size_t i = 0; i < TypeCount; ++i)
        FishkaTypesOld.push_back(ReadFishkaType(Bytes + i * FishkaTypeSize, i));

    FragTypes.assign(Load(FragTypesTable, FragTypeSize), TFragType{});
    Bytes = ScratchStream->Memory();
    // Only the first 8 bytes of each record are used.
    for (size_t i = 0; i < FragTypes.size(); ++i)
        FragTypes[i] = {I32(Bytes + i * FragTypeSize), I32(Bytes + i * FragTypeSize + 4)};

    // Last, because the tables refer to one another and can be checked only once all are filled.
    CheckTilingTables();
}

void TDDForm::CheckTilingTables() const {
    for (size_t s = 0; s < FragTypes.size(); ++s)
        if (FragTypes[s].XVertex < 1 || FragTypes[s].XVertex > 4 || FragTypes[s].YVertex < 1 ||
            FragTypes[s].YVertex > 4)
            Bad(FragTypesTable, s, "anchor vertex outside 1 to 4");
    for (size_t i = 0; i < Fishes.size(); ++i) {
        const TFish& F = Fishes[i];
        // This comes first, as the count bounds the loop over the four vertex slots below.
        if (F.VertexCount < 3 || F.VertexCount > 4)
            Bad(FishesTable, i, "vertex count " + std::to_string(F.VertexCount));
        // Shapes count from 1, hence the - 1 at the lookup below; 0 would index before the table.
        if (F.Shape < 1 || F.Shape > FragTypes.size())
            Bad(FishesTable, i, "shape " + std::to_string(F.Shape) + " not in " + FragTypesTable);
        for (size_t k = 0; k < F.VertexCount; ++k)
            if (F.Vertices[k] >= Points.size())
                Bad(FishesTable, i,
                    "vertex " + std::to_string(F.Vertices[k]) + " not in " + PointsTable);
        // An anchor vertex of 4 passes the range check above, yet a cell of three vertices has
        // none, so each cell is held against its own shape.
        const TFragType& S = FragTypes[F.Shape - 1u];
        if (S.XVertex > F.VertexCount || S.YVertex > F.VertexCount)
            Bad(FishesTable, i, "anchor vertex past the cell's vertices");
    }
    for (size_t t = 0; t < FishkaTypesOld.size(); ++t)
        for (int p = 0; p < FishkaTypesOld[t].Count; ++p) {
            const int32_t Shape = FishkaTypesOld[t].Polygons[size_t(p)].Shape;
            if (Shape < 1 || size_t(Shape) > FragTypes.size())
                Bad(FishkaTypesTable, t,
                    "shape " + std::to_string(Shape) + " not in " + FragTypesTable);
        }
}
