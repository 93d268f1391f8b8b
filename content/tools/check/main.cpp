// Checks the level archive through the game's own readers and puzzle code:
//   quillora_check_levels <TriSqrFF.zxc> [folder for pictures of the game's solutions]
// Every fault is printed with its member (and line); the exit status is 1 when any was found.
#include <cstdio>
#include <filesystem>

#include "archive/errors.h"
#include "check.h"

namespace {

// The shipped archive holds some pictures as packed pairs, which the game converts into
// a working copy at its first start. Once that conversion (TPNGMorf) is built, it runs
// here on a copy in a scratch folder and the checks below read the converted archive, as
// the game does; until then they read the shipped one.
std::string ArchiveAsTheGameReadsIt(const std::string& Shipped) { return Shipped; }

void LoadTables(TChecker& C) {
    C.Form.LoadTilingTables();
    C.Form.ExpandFishkaTypes();
    C.TablesLoaded = true;
}

void CollectLevelFiles(TChecker& C) {
    for (const TLevelCard& Card : C.Form.Game.Cards) CollectLevelFileNames(C, Card.FileName);
}

struct TPass {
    const char* Name;
    bool NeedsTables;
    void (*Run)(TChecker&);
};

// In order: later passes use what earlier ones read (the tables, the decoded pictures).
const TPass Passes[] = {
    {"member names", false, CheckMemberNames},
    {"tables", false, LoadTables},
    {"level map", false, [](TChecker& C) { C.Form.LoadLevelMap("levels.dat"); }},
    {"base names", false, CollectBaseNames},
    {"lists", false, CollectListNames},
    {"piece pictures", true, CollectPieceNames},
    {"level map names", false, CollectLevelMapNames},
    {"level files", true, CollectLevelFiles},
    {"names", false, ResolveNames},
    {"geometry", true, CheckGeometry},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: quillora_check_levels <TriSqrFF.zxc> [preview folder]\n");
        return 2;
    }
    TChecker C;
    C.ArchiveName = std::filesystem::path(argv[1]).filename().string();
    try {
        C.Form.LevelFolder = std::make_unique<TFileFolder>(ArchiveAsTheGameReadsIt(argv[1]));
    } catch (const Exception& E) {
        C.Report.Fail(argv[1], E.what());
        return 1;
    }
    if (C.Form.LevelFolder->Dir().empty()) {
        C.Report.Fail(C.ArchiveName, "no members: the header or the directory is damaged");
        return 1;
    }
    for (const TPass& P : Passes) {
        if (P.NeedsTables && !C.TablesLoaded) continue;
        try {
            P.Run(C);
        } catch (const Exception& E) {
            C.Report.Fail(C.ArchiveName, std::string(P.Name) + ": " + E.what());
        }
    }
    if (C.TablesLoaded) {
        try {
            CheckLevels(C, argc == 3 ? argv[2] : "");
        } catch (const Exception& E) {
            C.Report.Fail(C.ArchiveName, std::string("levels: ") + E.what());
        }
    }
    if (C.Report.Failures() > 0) {
        std::fprintf(stderr, "%s: %d faults\n", C.ArchiveName.c_str(), C.Report.Failures());
        return 1;
    }
    std::printf(
        "%s: %zu members, %zu names used, %zu piece types, %zu levels x 20 starts: all good\n",
        C.ArchiveName.c_str(), C.Form.LevelFolder->Dir().size(), C.Uses.size(),
        C.Form.FishkaTypesOld.size(), C.Form.Game.Cards.size());
    return 0;
}
