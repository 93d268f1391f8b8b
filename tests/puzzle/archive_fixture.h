/*
 * Builds level archives in memory for the puzzle tests. TBytes puts binary records together
 * through chained calls, AddMember stores text or such records in the form's archive, and
 * StartOnlyLevel goes on to start a level from it. Archive members have to be added before the
 * level that reads them is started.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/dd_form.h"

// Little-endian records written into an in-memory level archive.
struct TBytes {
    std::vector<uint8_t> Data;
    TBytes& U8(int V) {
        Data.push_back(uint8_t(V));
        return *this;
    }
    // Low byte first: 300 is stored as 2C 01. I32 builds on this, so 70000 becomes 70 11 01 00.
    TBytes& I16(int V) { return U8(V & 0xFF).U8((V >> 8) & 0xFF); }
    TBytes& I32(int V) { return I16(V & 0xFFFF).I16((V >> 16) & 0xFFFF); }
    // Writes a length byte and then Width - 1 characters filled up with zeros: "ab" in width 4
    // gives 02 61 62 00. S must fit in Width - 1 characters, since the length byte is not cut.
    TBytes& Name(const std::string& S, size_t Width = 33) {
        U8(int(S.size()));
        for (size_t i = 1; i < Width; ++i) U8(i <= S.size() ? S[i - 1] : 0);
        return *this;
    }
    TBytes& Pad(size_t N) {
        Data.resize(Data.size() + N, 0);
        return *this;
    }
};

inline void AddMember(TDDForm& Form, const std::string& Name, const std::string& Text) {
    // The first member creates the archive; later ones join it.
    if (!Form.LevelFolder)
        Form.LevelFolder = std::make_unique<TFileFolder>(TFileFolder::CreateNew("levels.zxc"));
    TMemoryStream S;
    S.Write(Text.data(), int64_t(Text.size()));
    Form.LevelFolder->AddFile(Name, 0, S);
}

inline void AddMember(TDDForm& Form, const std::string& Name, const TBytes& Bytes) {
    AddMember(Form, Name, std::string(Bytes.Data.begin(), Bytes.Data.end()));
}

// One shipped piece record: square polygons of shape 1 at the given offsets.
inline TBytes& PieceRecord(TBytes& B, const std::string& Name, const std::string& Next,
                           const std::string& Image, int Count, int VertexCount = 4,
                           int Shape = 1) {
    const size_t Start = B.Data.size();
    // The head takes 33 + 33 + 2 + 4 + 33 + 363 = 468 bytes.
    B.Name(Name).Name(Next).Pad(2).I32(Count).Name(Image).Pad(363);
    // All twelve polygon slots are written whatever Count says, at 36 bytes each. 468 + 12 * 36 =
    // 900, the record size set below.
    for (int p = 0; p < 12; ++p) {
        const int X = p * 48;
        B.I32(Shape).I32(X).I32(0).U8(VertexCount).Pad(1);
        B.I16(X).I16(0).I16(X + 48).I16(0).I16(X + 48).I16(48).I16(X).I16(48);
        B.Pad(2).I32(0);
    }
    B.Data.resize(Start + 900, 0);
    return B;
}

// A map of one card whose level file is Text, and that level started.
inline void StartOnlyLevel(TDDForm& Form, const std::string& Text) {
    AddMember(Form, "only.lev", Text);
    Form.Game.Cards = {TLevelCard{}};
    Form.Game.Cards[0].FileName = "only.lev";
    Form.Game.CurrentLevel = 0;
    Form.StartLevel();
}
