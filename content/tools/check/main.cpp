// Checks the level archive through the game's own readers and puzzle code:
//   quillora_check_levels [--seeds N] <TriSqrFF.zxc> [folder for pictures of the game's solutions]
// Every level is started with the seeds 1 to N (20 when not given).
// Every fault is printed with its member (and line); the exit status is 1 when any was found.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "archive/png_morf.h"
#include "check.h"
#include "platform/vcl/errors.h"

namespace {

// The shipped archive holds some pictures as packed pairs, which the game joins into a
// working copy at its first start: the checks after the names read such a copy, as the
// game does. It goes into a scratch folder that is removed afterwards.
std::filesystem::path ConvertToWorkingCopy(const std::string& Shipped) {
    const std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("quillora-check-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    const std::filesystem::path Copy = Folder / std::filesystem::path(Shipped).filename();
    TPNGMorf(90).MorphFile(Shipped, Copy.string());
    return Copy;
}

// A count of seeds from 1 to 100000; 0 for anything else.
uint32_t ParseSeedCount(const std::string& Text) {
    if (Text.empty() || Text.size() > 6 ||
        !std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const uint32_t N = uint32_t(std::stoul(Text));
    return N <= 100000 ? N : 0;
}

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
    TChecker C;
    if (argc >= 3 && std::string(argv[1]) == "--seeds") {
        C.Seeds = ParseSeedCount(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 3 || C.Seeds == 0) {
        std::fprintf(stderr,
                     "usage: quillora_check_levels [--seeds N] <TriSqrFF.zxc> [preview folder]\n");
        return 2;
    }
    C.ArchiveName = std::filesystem::path(argv[1]).filename().string();
    std::filesystem::path Copy;
    try {
        C.Form.LevelFolder = std::make_unique<TFileFolder>(argv[1]);
        // Names are checked as shipped: a plain "PNG" member there would be split.
        CheckMemberNames(C);
        Copy = ConvertToWorkingCopy(argv[1]);
        C.Form.LevelFolder = std::make_unique<TFileFolder>(Copy.string());
    } catch (const Exception& E) {
        C.Report.Fail(argv[1], E.what());
        if (!Copy.empty()) std::filesystem::remove_all(Copy.parent_path());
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
    std::filesystem::remove_all(Copy.parent_path());
    if (C.Report.Failures() > 0) {
        std::fprintf(stderr, "%s: %d faults\n", C.ArchiveName.c_str(), C.Report.Failures());
        return 1;
    }
    std::printf(
        "%s: %zu members, %zu names used, %zu piece types, %zu levels x %u starts: all good\n",
        C.ArchiveName.c_str(), C.Form.LevelFolder->Dir().size(), C.Uses.size(),
        C.Form.FishkaTypesOld.size(), C.Form.Game.Cards.size(), unsigned(C.Seeds));
    return 0;
}
