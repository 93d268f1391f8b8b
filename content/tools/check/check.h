#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/image/image_rows.h"
#include "report.h"
#include "shell/dd_form.h"

// Where a data file names another thing, and what that thing must be.
enum class TUse {
    Table,      // a binary table: the member exists
    Text,       // a text member: exists
    Png,        // decodes as PNG
    AlphaPng,   // decodes as a colour PNG with alpha: it is drawn by blending
    Jpeg,       // decodes as JPEG
    Wav,        // loads as a sample
    Module,     // loads as a music module
    LevelFile,  // a level file: exists (its own lines are checked with the level files)
    Surface,    // a surface the level archive's "surfaces.dat" makes
    PieceType,  // a piece type of the expanded tables
    Music,      // a module the level archive's "musics.dat" lists
};

struct TNameUse {
    std::string File;  // the member that names it
    int Line = 0;      // 1-based; 0 where the member has no lines
    TUse Kind = TUse::Text;
    std::string Name;
};

// The archive under check, read by the game's own form, and what the passes share.
struct TChecker {
    std::string ArchiveName;
    TDDForm Form;
    TReport Report;
    bool TablesLoaded = false;
    uint32_t Seeds = 20;  // level starts tried on every level, seeds 1 to Seeds
    // Decoded pictures by lower-case member name; a picture that does not decode is absent.
    std::map<std::string, TImageRows> Pictures;
    std::set<std::string> Surfaces;  // surface names, letter case counts
    std::set<std::string> Musics;    // module names, letter case counts
    std::vector<TNameUse> Uses;

    // The lines of a text member, as the game splits them; empty when the member is missing.
    std::vector<std::string> Lines(const std::string& Member);
    // The decoded picture, or nullptr when it is missing or did not decode.
    const TImageRows* Picture(const std::string& Member) const;
    void Use(const std::string& File, int Line, TUse Kind, const std::string& Name) {
        Uses.push_back({File, Line, Kind, Name});
    }
};

// Names every data file uses, collected line by line with their own checks of form.
void CollectBaseNames(TChecker& C);
void CollectListNames(TChecker& C);
void CollectPieceNames(TChecker& C);
void CollectLevelMapNames(TChecker& C);
void CollectLevelFileNames(TChecker& C, const std::string& File);
// Resolves every collected name: the member exists and decodes, the name is known.
void ResolveNames(TChecker& C);
// Archive directory: member names the game can find and the conversion will not split.
void CheckMemberNames(TChecker& C);

// The tiling and the piece types on the whole tiling.
void CheckGeometry(TChecker& C);
// Every level with fixed seeds: solution, rules, ranks and scatter; previews when a
// folder is given.
void CheckLevels(TChecker& C, const std::string& PreviewDir);

// One exact place of a piece type on the empty board: its position and its cells, sorted.
struct TLaying {
    int32_t Type = 0, X = 0, Y = 0;
    std::vector<int> Cells;
};
// The pieces of a start that share one rotation chain, and every place one of them can take.
struct TPieceKind {
    int32_t First = 0;  // the type of the first such piece
    int Cells = 0;
    std::vector<int32_t> Pieces;
    std::vector<TLaying> Layings;
    std::vector<std::vector<int>> ByLowest;  // layings by their lowest cell
};
std::vector<TPieceKind> PieceKindsOfStart(TDDForm& F);
// The coverings of the board by the start's pieces, up to Cap.
int64_t CountCoverings(const TDDForm& F, const std::vector<TPieceKind>& Kinds, int64_t Cap);
// A player who lays the multi-cell pieces at random, then fills up: true when the board is
// covered. The start is as it was afterwards.
bool RandomPlayerCompletes(TDDForm& F, const std::vector<TPieceKind>& Kinds, uint32_t Seed);
// The points each rule gives the board on the level, with its bonuses found.
std::vector<int32_t> PointsByRule(const TDDForm& F);

// One level's board as the game solved it, each piece in its own picture, as a PNG.
void DrawGamePreview(const TChecker& C, const TFishkaArray& Solution, const std::string& Path);
