// Resolves every name the data files use, through the game's archive and image readers.
#include <cctype>

#include "archive/helpers.h"
#include "check.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/string_list.h"

// A member that is not in the archive gives an empty list, the same result as a member without
// lines, so a caller that must tell the two apart has to ask IndexOf itself.
std::vector<std::string> TChecker::Lines(const std::string& Member) {
    std::vector<std::string> Result;
    TFileFolder& Folder = *Form.LevelFolder;
    if (Folder.IndexOf(Member) < 0) return Result;
    TStringList List;
    List.LoadFromStream(Folder.Member(Member));
    for (int i = 0; i < List.Count(); ++i) Result.push_back(List.Strings(i));
    return Result;
}

// Looks only in Pictures, which ResolveMember fills while ResolveNames runs, so ask after that
// pass. A null result means that no picture use of the member has decoded. The key is lower-cased
// here and there alike, so the case of the name does not matter.
const TImageRows* TChecker::Picture(const std::string& Member) const {
    const auto It = Pictures.find(LowerCase(Member));
    return It == Pictures.end() ? nullptr : &It->second;
}

namespace {

// Used only for the message about a name the archive lacks. Surfaces, piece types and music do not
// come here, because ResolveNames settles them against their own tables.
std::string What(const TNameUse& U) {
    switch (U.Kind) {
        case TUse::Png:
        case TUse::AlphaPng:
            return "picture";
        case TUse::Jpeg:
            return "JPEG picture";
        case TUse::Wav:
            return "sample";
        case TUse::Module:
            return "module";
        case TUse::LevelFile:
            return "level file";
        case TUse::Table:
            return "table";
        default:
            return "member";
    }
}

// A member the game reads: it is there and, for pictures and sounds, decodes.
void ResolveMember(TChecker& C, const TNameUse& U) {
    TFileFolder& Folder = *C.Form.LevelFolder;
    if (Folder.IndexOf(U.Name) < 0) {
        C.Report.Fail(U.File, U.Line, What(U) + " '" + U.Name + "' is not in the archive");
        return;
    }
    const std::string Key = LowerCase(U.Name);
    // A picture that an earlier use decoded is not decoded again, but the alpha test is repeated
    // because it belongs to the use: a member first named as Png passes, and a later AlphaPng line
    // naming it can still fail. A picture that failed to decode is not stored, so each further use
    // tries and reports again.
    if ((U.Kind == TUse::Png || U.Kind == TUse::AlphaPng || U.Kind == TUse::Jpeg) &&
        C.Pictures.count(Key)) {
        if (U.Kind == TUse::AlphaPng && C.Pictures[Key].ColorType != 6)
            C.Report.Fail(U.File, U.Line, U.Name + " has no alpha: blending draws nothing");
        return;
    }
    // An Exception from reading or decoding becomes one failure at the line that used the name,
    // and the pass goes on to the next name.
    try {
        const std::vector<uint8_t>& Bytes = Folder.Member(U.Name).Bytes();
        switch (U.Kind) {
            case TUse::Png:
            case TUse::AlphaPng: {
                TImageRows Image = ReadPNG(Bytes.data(), Bytes.size());
                if (U.Kind == TUse::AlphaPng && Image.ColorType != 6)
                    C.Report.Fail(U.File, U.Line, U.Name + " has no alpha: blending draws nothing");
                // Stored even when the alpha test above has failed, so Picture can still return
                // it.
                C.Pictures[Key] = std::move(Image);
                break;
            }
            case TUse::Jpeg:
                C.Pictures[Key] = ReadJPEG(Bytes.data(), Bytes.size());
                break;
            case TUse::Wav:
                if (!C.Form.Bass.BASS_SampleLoad(true, Bytes, 0, 0, 1, 0))
                    C.Report.Fail(U.File, U.Line, U.Name + " does not load as a sample");
                break;
            case TUse::Module:
                if (!C.Form.Bass.BASS_MusicLoad(true, Bytes, 0, 0, 0))
                    C.Report.Fail(U.File, U.Line, U.Name + " does not load as a module");
                break;
            default:
                // Only a table must have content; for the other kinds that reach this branch,
                // being in the archive is enough.
                if (Bytes.empty() && U.Kind == TUse::Table)
                    C.Report.Fail(U.File, U.Line, U.Name + " is empty");
                break;
        }
    } catch (const Exception& E) {
        C.Report.Fail(U.File, U.Line, U.Name + ": " + E.what());
    }
}

}  // namespace

// Uses, Surfaces and Musics must be filled before this runs. BASS has to be initialised before
// ResolveMember loads samples and modules, and is freed only after the last use.
void ResolveNames(TChecker& C) {
    // Device 0 plays nothing but loads as the game does.
    C.Form.Bass.BASS_Init(0, 44100, 0, nullptr);
    for (const TNameUse& U : C.Uses) {
        switch (U.Kind) {
            case TUse::Surface:
                if (!C.Surfaces.count(U.Name))
                    C.Report.Fail(U.File, U.Line, "no surface '" + U.Name + "' in surfaces.dat");
                break;
            case TUse::PieceType:
                if (C.Form.FindFishkaType(U.Name) < 0)
                    C.Report.Fail(U.File, U.Line, "no piece type '" + U.Name + "'");
                break;
            case TUse::Music:
                if (!C.Musics.count(U.Name))
                    C.Report.Fail(U.File, U.Line, "music '" + U.Name + "' is not in musics.dat");
                break;
            default:
                ResolveMember(C, U);
                break;
        }
    }
    C.Form.Bass.BASS_Free();
}

void CheckMemberNames(TChecker& C) {
    std::set<std::string> Seen;
    for (const TDirEntry& E : C.Form.LevelFolder->Dir()) {
        const std::string& N = E.Name;
        // The extension is taken from the first full stop, so "a.b.PNG" gives "b.PNG" and misses
        // the PNG test below, but is reported for its second full stop. Without a full stop both
        // searches give npos and that test passes.
        const size_t Dot = N.find('.');
        const std::string Ext = Dot == N.npos ? "" : N.substr(Dot + 1);
        if (N.empty() || N.size() > size_t(MaxMemberName))
            C.Report.Fail(C.ArchiveName, "member name '" + N + "' is empty or too long");
        // The insert fails when the lower-cased name is already there, so of "Arrow.png" and
        // "arrow.PNG" the one that comes later in the directory is reported.
        if (!Seen.insert(LowerCase(N)).second)
            C.Report.Fail(C.ArchiveName, "member '" + N + "' twice without regard to case");
        if (Dot != N.rfind('.'))
            C.Report.Fail(C.ArchiveName, "member '" + N + "' has more than one full stop");
        if (Ext == "PNG" || Ext == "PnG")
            C.Report.Fail(C.ArchiveName, "member '" + N + "' would be split by the conversion");
    }
}
