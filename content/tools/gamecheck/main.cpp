// Checks the game archive through the game's own readers and drawing:
//   quillora_check_game <GameFF.zxc> <TriSqrFF.zxc> [folder for the window pictures]
// Every fault is printed with its member (and line); the exit status is 1 when any was found.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "archive/helpers.h"
#include "archive/png_morf.h"
#include "gamecheck.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/string_list.h"

namespace {

namespace fs = std::filesystem;

// Names as shipped: the conversion splits a plain member ending in "PNG", and readers
// find members without regard to case, so two names that differ only so shadow each other.
void CheckMemberNames(TGameChecker& C, const std::string& Archive, const TFileFolder& Folder) {
    std::set<std::string> Seen;
    for (const TDirEntry& E : Folder.Dir()) {
        const std::string& N = E.Name;
        const size_t Dot = N.find('.');
        const std::string Ext = Dot == N.npos ? "" : N.substr(Dot + 1);
        if (N.empty() || N.size() > size_t(MaxMemberName))
            C.Report.Fail(Archive, "member name '" + N + "' is empty or too long");
        if (!Seen.insert(LowerCase(N)).second)
            C.Report.Fail(Archive, "member '" + N + "' twice without regard to case");
        if (Dot != N.rfind('.'))
            C.Report.Fail(Archive, "member '" + N + "' has more than one full stop");
        if (Ext == "PNG" || Ext == "PnG")
            C.Report.Fail(Archive, "member '" + N + "' would be split by the conversion");
    }
}

// The game joins the packed pairs into a working copy at its first start; the checks read
// such a copy, made in a scratch folder.
std::unique_ptr<TFileFolder> WorkingCopy(TGameChecker& C, const std::string& Shipped,
                                         const fs::path& Scratch) {
    const std::string Name = fs::path(Shipped).filename().string();
    {
        const TFileFolder Original(Shipped);
        if (Original.Dir().empty())
            C.Report.Fail(Name, "no members: the header or the directory is damaged");
        CheckMemberNames(C, Name, Original);
    }
    const fs::path Copy = Scratch / Name;
    TPNGMorf(90).MorphFile(Shipped, Copy.string());
    return std::make_unique<TFileFolder>(Copy.string());
}

}  // namespace

std::vector<std::string> TGameChecker::Lines(TFileFolder& Folder, const std::string& Member) {
    std::vector<std::string> Result;
    if (Folder.IndexOf(Member) < 0) return Result;
    TStringList List;
    List.LoadFromStream(Folder.Member(Member));
    for (int i = 0; i < List.Count(); ++i) Result.push_back(List.Strings(i));
    return Result;
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr,
                     "usage: quillora_check_game <GameFF.zxc> <TriSqrFF.zxc> [preview folder]\n");
        return 2;
    }
    const fs::path Scratch =
        fs::temp_directory_path() / ("quillora-check-game-" + std::to_string(getpid()));
    fs::create_directories(Scratch);
    TGameChecker C;
    TDDForm& F = C.Form;
    try {
        F.GameFolder = WorkingCopy(C, argv[1], Scratch);
        F.LevelFolder = WorkingCopy(C, argv[2], Scratch);
    } catch (const Exception& E) {
        C.Report.Fail(argv[1], E.what());
        fs::remove_all(Scratch);
        return 1;
    }
    F.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
    F.ProgramFolder = F.SurfEngine.ProgramFolder = Scratch.string();
    F.SurfEngine.GameFolder = F.GameFolder.get();
    F.SurfEngine.LevelFolder = F.LevelFolder.get();

    LoadLikeTheGame(C);
    struct TPass {
        const char* Name;
        void (*Run)(TGameChecker&);
    };
    const TPass Passes[] = {{"members", CheckMembers},
                            {"names", CheckNames},
                            {"layout", CheckLayout},
                            {"contrast", CheckCaptionContrast},
                            {"bubbles", CheckHintBubbles}};
    for (const TPass& P : Passes) {
        try {
            P.Run(C);
        } catch (const Exception& E) {
            C.Report.Fail("GameFF.zxc", std::string(P.Name) + ": " + E.what());
        }
    }
    if (argc == 4) {
        try {
            DrawWindowPreviews(C, argv[3]);
        } catch (const Exception& E) {
            C.Report.Fail("GameFF.zxc", std::string("previews: ") + E.what());
        }
    }
    F.Bass.BASS_Free();
    fs::remove_all(Scratch);
    CheckScreens(C.Report, argv[1], argv[2],
                 argc == 4 ? (fs::path(argv[3]) / "screens").string() : "");
    if (C.Report.Failures() > 0) {
        std::fprintf(stderr, "GameFF.zxc: %d faults\n", C.Report.Failures());
        return 1;
    }
    std::printf(
        "GameFF.zxc: %zu members, %zu surfaces, %zu fonts, %zu windows, %zu controls, %zu "
        "effect types, %zu sounds: all good\n",
        F.GameFolder->Dir().size(), F.SurfEngine.Surfaces.size(), F.SurfEngine.Fonts.size(),
        F.Interface.Windows.size(), F.Interface.Buttons.size(), F.EffectTypes.size(),
        F.SoundList.size());
    return 0;
}
