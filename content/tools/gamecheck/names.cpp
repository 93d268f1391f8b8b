// One pass over every data file of the game archive and every name it uses: a table says,
// per file and key, which words name what; each word is looked up in what the game loaded.
#include <algorithm>

#include "archive/helpers.h"
#include "archive/words.h"
#include "data_checks.h"
#include "effects_check.h"
#include "gamecheck.h"

namespace {

// Member: a member of the file's own archive.
enum class TKind { Surface, AlphaSurface, Font, Sound, Window, Control, EffectType, Member };

// A rule fires when its key equals the line's first word in lower case. First and Last are word
// positions counted from 1 and both are included. The range may run past the end of the line: with
// 2 to 6, a line "[images] A B" has A and B looked up, and the search ends at the missing fourth
// word.
struct TNameRule {
    const char* Key;  // lower case; "" for every line
    int First, Last;  // the words that are names
    TKind Kind;
};

// Drawn by blending, so the picture needs its alpha mask; the whole-copied pictures are
// named only by the game's code.
const TNameRule InterfaceRules[] = {
    {"[images]", 2, 6, TKind::AlphaSurface},
    {"[font]", 2, 2, TKind::Font},
    {"[playsound]", 2, 2, TKind::Sound},
    {"[windowsurfname]", 2, 2, TKind::AlphaSurface},
    {"[listimage]", 2, 2, TKind::AlphaSurface},
    {"[listupbutton]", 2, 2, TKind::AlphaSurface},
    {"[listdownbutton]", 2, 2, TKind::AlphaSurface},
    {"[listcursorimage]", 2, 2, TKind::AlphaSurface},
    {"[listtrackimage]", 2, 2, TKind::AlphaSurface},
    {"[listfont]", 2, 2, TKind::Font},
    {"[editcursor]", 2, 2, TKind::AlphaSurface},
    {"[finishlevelmusic]", 2, 2, TKind::Sound},
    {"[finishgamemusic]", 2, 2, TKind::Sound},
    {"[progressbarwindow]", 2, 2, TKind::AlphaSurface},
    {"[progressbarsurfname]", 2, 2, TKind::AlphaSurface},
    {"[progressbarfont]", 2, 2, TKind::Font},
};
// Tables are kept per file, so a key such as "[playsound]" can stand in several of them without
// one file's rules reaching another.
const TNameRule EffectRules[] = {
    {"[surfname]", 2, 2, TKind::AlphaSurface},
    {"[roundsurfname]", 2, 2, TKind::AlphaSurface},
    {"[sparksurfname]", 2, 2, TKind::AlphaSurface},
    {"[playsound]", 2, 2, TKind::Sound},
};
// Plain Surface here: the font's picture has to exist, but a missing alpha mask is not reported.
const TNameRule FontRules[] = {{"[fontsurf]", 2, 2, TKind::Surface}};
// Used for the file of each level card, which is read from the level archive.
const TNameRule LevelFileRules[] = {{"[music]", 2, 2, TKind::Sound}};
// The loader stops at the first member it cannot find; this names them all.
const TNameRule SurfaceListRules[] = {{"", 2, 2, TKind::Member}};

// InGameArchive chooses both the folder that is searched and the name under which faults are
// reported.
struct TDataFile {
    std::string Member;
    bool InGameArchive;
    std::vector<TNameRule> Rules;
};

// Surfaces and sounds the game's own code asks for by name.
const char* const CodeSurfaces[] = {"StartWindow", "SelectLevel", "background", "gp_top",
                                    "gp_left",     "gp_bottom",   "gp_right",   "MouseCursor"};
// These go through DrawAlpha, so being loaded is not enough; they are also tested for an alpha
// mask.
const char* const CodeAlphaSurfaces[] = {"HintWindow"};
const char* const CodeSounds[] = {"ritm.it"};

// Written in lower case because the key read from the file is lowered before it is compared.
const char* const ControlKeys[] = {"[button]",    "[checkbox]", "[radiobutton]", "[edit]",
                                   "[textblock]", "[bookmark]", "[window]",      "[list]"};

// The test for an empty word comes first because front() must not be called on an empty string.
bool IsPlaceholder(const std::string& W) { return !W.empty() && W.front() == '%'; }

// Why the name does not resolve; empty when it does.
std::string Resolve(const TDDForm& F, TKind Kind, const std::string& Name) {
    const TSurfEngine& E = F.SurfEngine;
    // Each case returns the text of the fault instead of reporting it, so that callers can add the
    // file and line they know.
    switch (Kind) {
        case TKind::Surface:
        case TKind::AlphaSurface: {
            const int i = E.IndexOfSurface(Name);
            if (i < 0) return "no surface '" + Name + "'";
            // Both surface kinds share the lookup above, and a negative AlphaWidth marks a surface
            // without a mask.
            if (Kind == TKind::AlphaSurface && E.Surfaces[size_t(i)].AlphaWidth < 0)
                return "surface '" + Name + "' has no alpha: blending it draws nothing";
            return "";
        }
        case TKind::Font: {
            // The comparison is exact, so a font name that differs in case is reported as missing.
            const auto It = std::find_if(E.Fonts.begin(), E.Fonts.end(),
                                         [&](const TSurfFont& f) { return f.Name == Name; });
            if (It == E.Fonts.end()) return "no font '" + Name + "' in fonts.dat";
            if (It->Height == 0) return "font '" + Name + "' has no picture";
            return "";
        }
        case TKind::Sound: {
            const int i = F.IndexOfSound(Name);
            if (i < 0) return "no sound '" + Name + "' in the sound lists";
            // A listed sound can still have failed to load, which leaves its handle at 0. This
            // needs BASS_Init to have run before the sound lists were loaded, as the loading
            // sequence does.
            if (F.SoundList[size_t(i)].Handle == 0)
                return "sound '" + Name + "' does not load in the audio library";
            return "";
        }
        case TKind::Window:
            return F.Interface.IndexOfWindow(Name) < 0 ? "no window '" + Name + "'" : "";
        case TKind::Control:
            // A control may be a button or a list, and is a fault when neither lookup finds it.
            return F.Interface.IndexOfButton(Name) < 0 && F.Interface.IndexOfList(Name) < 0
                       ? "no control '" + Name + "'"
                       : "";
        case TKind::Member:
            return "";  // resolved against its own archive by the caller
        case TKind::EffectType:
            return std::none_of(F.EffectTypes.begin(), F.EffectTypes.end(),
                                [&](const TEffectType& t) { return t.Name == Name; })
                       ? "no effect type '" + Name + "'"
                       : "";
    }
    return "";
}

// Reads one data file line by line and tries each rule on each line; a line may match several
// rules, and all of them are applied.
void CheckFile(TGameChecker& C, const TDataFile& D) {
    TFileFolder& Folder = D.InGameArchive ? *C.Form.GameFolder : *C.Form.LevelFolder;
    // Both archives have a surfaces.dat, so the level archive's files get a prefix to tell the
    // reports apart.
    const std::string File = D.InGameArchive ? D.Member : "TriSqrFF.zxc/" + D.Member;
    if (Folder.IndexOf(D.Member) < 0) {
        C.Report.Fail(File, "is not in its archive");
        // Lines gives an empty result for a missing member, so without this check the file would
        // pass as one with no names.
        return;
    }
    const std::vector<std::string> Lines = C.Lines(Folder, D.Member);
    for (size_t n = 0; n < Lines.size(); ++n) {
        const int Line = int(n + 1);
        const std::string Key = LowerCase(ExtractWord(Lines[n], 1));
        for (const TNameRule& R : D.Rules) {
            // An empty key skips the comparison, so its rule applies to whatever the line begins
            // with.
            if (*R.Key != 0 && Key != R.Key) continue;
            for (int w = R.First; w <= R.Last; ++w) {
                const std::string Name = ExtractWord(Lines[n], uint8_t(w));
                // A missing word or a placeholder ends the whole range: words after a placeholder
                // are not looked up.
                if (Name == NoWord || IsPlaceholder(Name)) break;
                // Member names are looked up here because Resolve is not told which archive the
                // file came from.
                const std::string Fault =
                    R.Kind == TKind::Member
                        ? (Folder.IndexOf(Name) < 0 ? "no member '" + Name + "' in its archive"
                                                    : "")
                        : Resolve(C.Form, R.Kind, Name);
                if (!Fault.empty()) C.Report.Fail(File, Line, Fault);
            }
        }
    }
}

// Maps the second word of each declaring line, the control's or window's name, to its line number
// counted from 1. A missing interface.dat adds nothing here and is reported by CheckFile.
void NoteInterfaceLines(TGameChecker& C) {
    const std::vector<std::string> Lines = C.Lines(*C.Form.GameFolder, "interface.dat");
    for (size_t n = 0; n < Lines.size(); ++n) {
        const std::string Key = LowerCase(ExtractWord(Lines[n], 1));
        if (std::find(std::begin(ControlKeys), std::end(ControlKeys), Key) != std::end(ControlKeys))
            C.InterfaceLines.emplace(ExtractWord(Lines[n], 2), int(n + 1));
    }
}

// Every whole line of a sound list is a member name: a blank one names nothing.
void CheckSoundList(TGameChecker& C, bool InGameArchive, const std::string& List) {
    TFileFolder& Folder = InGameArchive ? *C.Form.GameFolder : *C.Form.LevelFolder;
    const std::string File = (InGameArchive ? "GameFF.zxc/" : "TriSqrFF.zxc/") + List;
    // Asked before the lines are read, since a missing list and an empty one both give no lines
    // but only the first is a fault.
    if (Folder.IndexOf(List) < 0) {
        C.Report.Fail(File, "is missing (an empty list is fine)");
        return;
    }
    const std::vector<std::string> Names = C.Lines(Folder, List);
    for (size_t n = 0; n < Names.size(); ++n) {
        const std::string& Name = Names[n];
        // The line is taken whole, so spaces inside a name are accepted, while a space at either
        // end or a tab anywhere is refused. Such a line is not looked up as well, which keeps it
        // to one fault.
        if (Name.empty() || Name.front() == ' ' || Name.back() == ' ' ||
            Name.find('\t') != Name.npos)
            C.Report.Fail(File, int(n + 1), "blank line or blank around '" + Name + "'");
        else if (const std::string Fault = Resolve(C.Form, TKind::Sound, Name); !Fault.empty())
            C.Report.Fail(File, int(n + 1), Fault);
    }
}

// These names occur in code and not in a data file, so their faults carry no line number.
void CheckCodeNames(TGameChecker& C) {
    const std::string Code = "names the game asks for";
    auto Check = [&](TKind Kind, const std::string& Name) {
        const std::string Fault = Resolve(C.Form, Kind, Name);
        if (!Fault.empty()) C.Report.Fail(Code, Fault);
    };
    for (const char* S : CodeSurfaces) Check(TKind::Surface, S);
    for (const char* S : CodeAlphaSurfaces) Check(TKind::AlphaSurface, S);
    for (const char* S : CodeSounds) Check(TKind::Sound, S);
    for (const std::string& W : RequiredWindows()) Check(TKind::Window, W);
    for (const std::string& B : RequiredControls()) Check(TKind::Control, B);
    for (const std::string& T : RequiredEffectTypes()) Check(TKind::EffectType, T);
    // The position matters as well as the name: azbuka elsewhere in the list does not satisfy
    // this.
    if (C.Form.SurfEngine.Fonts.empty() || C.Form.SurfEngine.Fonts[0].Name != "azbuka")
        C.Report.Fail("fonts.dat", "the first font, which lays out every caption, is not azbuka");
}

}  // namespace

// Notes the declaration lines first, then checks the data files, the sound lists and last the
// names used by code. Faults are collected in the report, so one bad name does not hide the next.
void CheckNames(TGameChecker& C) {
    NoteInterfaceLines(C);
    // Copies a table of whatever length into a vector, so that differently sized tables fit the
    // same field.
    auto Rules = [](const auto& Table) {
        return std::vector<TNameRule>(std::begin(Table), std::end(Table));
    };
    std::vector<TDataFile> Files = {{"interface.dat", true, Rules(InterfaceRules)},
                                    {"EffectsType.dat", true, Rules(EffectRules)},
                                    {"fonts.dat", true, Rules(FontRules)},
                                    {"surfaces.dat", true, Rules(SurfaceListRules)},
                                    {"surfaces.dat", false, Rules(SurfaceListRules)}};
    // The level files come from the cards that levels.dat gave; with no cards loaded, no level
    // file is checked here.
    for (const TLevelCard& Card : C.Form.Game.Cards)
        Files.push_back({Card.FileName, false, Rules(LevelFileRules)});
    for (const TDataFile& D : Files) CheckFile(C, D);
    // Four lists in all: sounds.dat and musics.dat in each of the two archives.
    for (const bool Game : {true, false})
        for (const char* List : {"sounds.dat", "musics.dat"}) CheckSoundList(C, Game, List);
    CheckCodeNames(C);
}
