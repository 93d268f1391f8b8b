/*
 * Holds a parsed interface, its raw text and the language files against what the game needs, and
 * returns one message per fault in the order found. The three Check functions are independent of
 * each other. The layout check adds a window's corner to a control's coordinates for tests against
 * the frame, but uses the bare coordinates for tests against the window's picture. The small
 * helpers append to the caller's error list and carry on, so one run shows many faults at once. A
 * name that is missing is reported in one place, and later steps that depend on it pass over it
 * quietly.
 */
#include "data_checks.h"

#include <algorithm>
#include <set>

#include "text_lines.h"

namespace {

// Right and bottom limits are exclusive: something 100 wide may start at x = 700, since 700 + 100
// = 800, but not at 701.
constexpr int kFrameW = 800, kFrameH = 600;

// Top left corner of a window in frame coordinates, added to positions that are stored relative to
// that window.
struct Origin {
    int X = 0, Y = 0;
};

Origin OriginOf(const UiModel& ui, int window) {
    // A control read before the first window has index -1. It gets the origin 0, 0, so its own
    // coordinates then count as frame coordinates.
    if (window < 0 || window >= static_cast<int>(ui.Windows.size())) return {};
    return {ui.Windows[window].Rect.Left, ui.Windows[window].Rect.Top};
}

// Takes frame coordinates, so callers must add the window's corner first. A size of zero is
// accepted, and then only the point itself is tested.
void InFrame(std::vector<std::string>& errors, const std::string& what, int x, int y, int w,
             int h) {
    if (x < 0 || y < 0 || x + w > kFrameW || y + h > kFrameH)
        errors.push_back(what + " reaches outside the frame: (" + std::to_string(x) + ", " +
                         std::to_string(y) + ") size " + std::to_string(w) + " x " +
                         std::to_string(h));
}

// Looks the name up and, if it is found, tests the picture at its own catalogued size, not at the
// size of the rectangle that uses it. An empty name is looked up like the rest and so is reported
// unless the catalog has such an entry.
void Picture(std::vector<std::string>& errors, const ArtCatalog& art, const std::string& what,
             const std::string& name, int x, int y) {
    const auto it = art.Pictures.find(name);
    if (it == art.Pictures.end()) {
        errors.push_back(what + " names the missing picture '" + name + "'");
        // With no entry there is no size to test, so a missing picture gives this one message and
        // no frame message.
        return;
    }
    InFrame(errors, what + " picture '" + name + "'", x, y, it->second.first, it->second.second);
}

// Inside a window, everything stays on the window's own picture.
void OnPanel(std::vector<std::string>& errors, const UiModel& ui, const ArtCatalog& art, int window,
             const std::string& what, int x, int y, int w, int h) {
    // Controls outside a window have no panel to leave; for them the frame test is the limit.
    if (window < 0 || window >= static_cast<int>(ui.Windows.size())) return;
    const auto it = art.Pictures.find(ui.Windows[window].SurfName);
    // The window loop in CheckInterfaceLayout has already reported this picture as missing.
    // Returning quietly keeps that one fault from being repeated for each control on the window.
    if (it == art.Pictures.end()) return;
    // Coordinates here are relative to the window. On a picture 300 wide, x = 250 with w = 60 ends
    // at 310 and is reported, wherever the window itself stands.
    if (x < 0 || y < 0 || x + w > it->second.first || y + h > it->second.second)
        errors.push_back(what + " leaves the picture of window " + ui.Windows[window].Name);
}

bool HasWord(const std::string& text, const std::string& word) {
    // Compares whole words, so a longer word that merely contains the one sought does not count.
    for (const auto& w : SplitWords(text))
        if (w == word) return true;
    return false;
}

// How many pictures a control shows: Images[State - 1] for the states it can take. A
// button that names no picture and has no caption is a bare place to hover.
int ShownImages(const UiControl& c) {
    // Looks at all five slots, though a drawn button uses the first three. One name in a slot, or
    // a caption, makes the button a drawn one, and then its three pictures must all exist.
    if (c.Kind == 0 && c.Text.empty() &&
        std::all_of(c.Images.begin(), c.Images.end(), [](const auto& i) { return i.empty(); }))
        return 0;
    // The numbers are those ReadInterface assigns: 0 button, 1 check box, 2 radio button, 3 edit,
    // 4 text block, 5 bookmark. A kind added there needs a case here too, or its pictures go
    // untested.
    switch (c.Kind) {
        case 0:
        case 5:
            return 3;
        case 1:
        case 2:
            return 2;
        case 3:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A name added here becomes an error in CheckInterfaceText for an interface that lacks
// it.
const std::vector<std::string>& RequiredWindows() {
    static const std::vector<std::string> names = {"StartMenuWindow",
                                                   "LevelMapWindow",
                                                   "LevelMapMenuWindow",
                                                   "GameMenuWindow",
                                                   "HelpWindow",
                                                   "GameOptions",
                                                   "SelectLanguageWindow",
                                                   "ExitLevelSureDialog",
                                                   "ExitToMainMenuSureDialog",
                                                   "ReplaceSavedGameSureDialog",
                                                   "DeleteSavedGameSureDialog",
                                                   "ClearHighScoreSureDialog",
                                                   "LevelCompleteWindow",
                                                   "GameCompleteWindow",
                                                   "SaveGameWindow",
                                                   "LoadGameWindow",
                                                   "HighScoresWindow",
                                                   "ConnectErrorWindow"};
    return names;
}

// Names are compared exactly, including case, through IndexOfControl. The radio buttons that
// AddLanguageRadios creates are not listed, because their names come from the language files.
const std::vector<std::string>& RequiredControls() {
    static const std::vector<std::string> names = {"GameMenu",
                                                   "Undo",
                                                   "Redo",
                                                   "Strip",
                                                   "FillUpButton",
                                                   "FinishLevel",
                                                   "ExitToLevelMap",
                                                   "SaveGame",
                                                   "BackToGame",
                                                   "ExitLevelSureDialog_Ok",
                                                   "ExitLevelSureDialog_Cancel",
                                                   "LMMainMenu",
                                                   "GMMainMenu",
                                                   "ExitToMainMenuSureDialog_Ok",
                                                   "ExitToMainMenuSureDialog_Cancel",
                                                   "StartGame",
                                                   "ExitGame",
                                                   "LevelMapMenu",
                                                   "BackToLevelMap",
                                                   "SMHelp",
                                                   "LMHelp",
                                                   "GMHelp",
                                                   "WindowHelpClose",
                                                   "TabIntroduction",
                                                   "TabHowToPlay",
                                                   "GMOptions",
                                                   "LMOptions",
                                                   "SMOptions",
                                                   "WindowGOClose",
                                                   "WindowGOCancel",
                                                   "WindowGOSelectLanguage",
                                                   "SelectLanguage_Ok",
                                                   "CBShowPrompting",
                                                   "CBMakeFishkaTransparent",
                                                   "CBShowBonusEffects",
                                                   "CBShowHintHelp",
                                                   "CBFullScreen",
                                                   "Music100",
                                                   "Music80",
                                                   "Music60",
                                                   "Music40",
                                                   "Music20",
                                                   "Music0",
                                                   "Sound100",
                                                   "Sound80",
                                                   "Sound60",
                                                   "Sound40",
                                                   "Sound20",
                                                   "Sound0",
                                                   "LevelCompleteWindow_Close",
                                                   "GameCompleteWindow_Close",
                                                   "LevelCompleteBonuses",
                                                   "LevelCompleteTotalScore",
                                                   "LevelCompletePictureRang",
                                                   "GameCompleteBonuses",
                                                   "GameCompletePictureRang",
                                                   "EditName",
                                                   "LMSaveGame",
                                                   "SMLoadGame",
                                                   "LMLoadGame",
                                                   "GMLoadGame",
                                                   "WLGLoad",
                                                   "WindowLGClose",
                                                   "WindowSGClose",
                                                   "WSGSave",
                                                   "EditSaveName",
                                                   "EditLoadName",
                                                   "ReplaceSavedGameSureDialog_Ok",
                                                   "ReplaceSavedGameSureDialog_Cancel",
                                                   "BlockTextReplaceGame",
                                                   "DeleteSavedGame",
                                                   "DeleteSavedGameSureDialog_Ok",
                                                   "DeleteSavedGameSureDialog_Cancel",
                                                   "BlockTextDeleteSavedGame",
                                                   "HighScores",
                                                   "WindowHSClose",
                                                   "HighScoresUp",
                                                   "HighScoresDown",
                                                   "DownloadHighScores",
                                                   "PostHighScores",
                                                   "ConnectError_Ok",
                                                   "ClearHighScores",
                                                   "ClearHighScoreSureDialog_Ok",
                                                   "ClearHighScoreSureDialog_Cancel",
                                                   "HighScoreNum",
                                                   "HighScoreName",
                                                   "HighScoreRank",
                                                   "HighScoreScore"};
    return names;
}

// These names are also in RequiredControls. That lets the layout check ignore an absent one, whose
// absence CheckInterfaceText reports.
const std::vector<std::string>& ControlsNeedingHints() {
    static const std::vector<std::string> names = {"GameMenu",       "Undo",         "Redo",
                                                   "Strip",          "FillUpButton", "FinishLevel",
                                                   "ExitToLevelMap", "SaveGame"};
    return names;
}

// Tests the model as it is laid out at the moment of the call. Caption widths change with the
// language, so a model altered by ApplyLanguage needs a call of its own.
std::vector<std::string> CheckInterfaceLayout(const UiModel& ui, const ArtCatalog& art) {
    std::vector<std::string> errors;
    // Reports an unknown font and returns -1, which callers take as the sign to leave out the text
    // measurements that need a height.
    auto fontHeight = [&](const std::string& font, const std::string& what) {
        const auto it = art.Fonts.find(font);
        if (it == art.Fonts.end()) {
            errors.push_back(what + " names the missing font '" + font + "'");
            return -1;
        }
        return it->second;
    };
    // Only the corner of the window's rectangle is used; its extent is taken from the picture.
    for (const auto& w : ui.Windows)
        Picture(errors, art, "window " + w.Name, w.SurfName, w.Rect.Left, w.Rect.Top);

    // Looked up once for the whole loop. It may be end(), so the hint tests below compare it
    // before they read the bubble's size.
    const auto hint = art.Pictures.find("HintWindow");
    for (const auto& c : ui.Controls) {
        const std::string what = "control " + c.Name + " (line " + std::to_string(c.Line) + ")";
        // Added for the frame tests only; the OnPanel calls below take the control's coordinates
        // without it.
        const Origin o = OriginOf(ui, c.Window);
        for (int i = 0; i < ShownImages(c); ++i) {
            Picture(errors, art, what, c.Images[i], o.X + c.Rect.Left, o.Y + c.Rect.Top);
            // Picture reports a missing name but hands back no size, so the lookup is repeated
            // here for the test against the window's own picture.
            if (const auto pic = art.Pictures.find(c.Images[i]); pic != art.Pictures.end())
                OnPanel(errors, ui, art, c.Window, what + " picture", c.Rect.Left, c.Rect.Top,
                        pic->second.first, pic->second.second);
        }
        // Captions are laid out with the first font; drawing them in another would misplace them.
        if (c.Kind != 4 && c.Font != "azbuka")
            errors.push_back(what + " must draw its caption in azbuka");
        // Asked for even when the control has no caption, so every control must name a font that
        // exists.
        const int h = fontHeight(c.Font, what);
        // The missing font is already reported. This leaves out the caption and the hint tests for
        // this control.
        if (h < 0) continue;
        // In a text block, Rect.Right is not an edge but the distance from one line to the next.
        if (c.Kind == 4) {
            // Yields only lines closed by "~", so a block without that mark has nothing to
            // measure.
            const auto lines = TextBlockLines(c.Text);
            for (size_t k = 0; k < lines.size(); ++k) {
                const std::string line = what + " line " + std::to_string(k + 1);
                // Line k stands k pitches below the first: with TextY = 40 and Rect.Right = 18 the
                // lines start at 40, 58 and 76.
                const int y = c.TextY + static_cast<int>(k) * c.Rect.Right;
                const int w = art.TextWidth(c.Font, lines[k]);
                InFrame(errors, line, o.X + c.TextX, o.Y + y, w, h);
                OnPanel(errors, ui, art, c.Window, line, c.TextX, y, w, h);
            }
        } else if (!c.Text.empty()) {
            const int w = art.TextWidth(c.Font, c.Text);
            InFrame(errors, what + " caption", o.X + c.TextX, o.Y + c.TextY, w, h);
            OnPanel(errors, ui, art, c.Window, what + " caption", c.TextX, c.TextY, w, h);
            // Only buttons and bookmarks centre the caption inside their rectangle. Check boxes
            // and radio buttons have it to the right of their picture, and LayOut widens the
            // rectangle to suit.
            if (c.Kind == 0 || c.Kind == 5) {
                // Leaves 6 pixels for both sides together. A button from 100 to 200 holds a
                // caption of at most 94, which LayOut then centres with 3 pixels left on each
                // side.
                if (w > c.Rect.Right - c.Rect.Left - 6)
                    errors.push_back(what + " caption '" + c.Text + "' is wider than its button");
            }
        }
        // The hint text is measured in azbuka whatever font the control names, and must leave 10
        // pixels of the bubble's width free: a bubble 200 wide takes 190.
        if (!c.Hint.empty() && hint != art.Pictures.end()) {
            if (art.TextWidth("azbuka", c.Hint) > hint->second.first - 10)
                errors.push_back(what + " hint '" + c.Hint + "' is wider than its bubble");
            // The game puts the bubble under the control or, where that leaves the frame,
            // beside it; where it lands exactly is checked on the game's own placement.
            const int w = hint->second.first, h = hint->second.second;
            const int left = o.X + c.Rect.Left, right = o.X + c.Rect.Right, top = o.Y + c.Rect.Top;
            // The places tried are under the control, then left of it with a gap of 2, then right
            // of it with a gap of 3. For a bubble of 200 x 40 and a control from 700, 500 to 760,
            // 530, below fails because 700 + 200 > 800, but the left side works: 700 - 2 - 200 =
            // 498 and 500 + 40 = 540.
            const bool fits = (left + w <= kFrameW && o.Y + c.Rect.Bottom + h <= kFrameH) ||
                              (left - 2 - w >= 0 && top + h <= kFrameH) ||
                              (right + 3 + w <= kFrameW && top + h <= kFrameH);
            // This call does add a message: if no place fits, the one under the control failed
            // too, so left + w is over 800 or the bottom plus h is over 600.
            if (!fits) InFrame(errors, what + " hint bubble", left, o.Y + c.Rect.Bottom, w, h);
        }
    }
    for (const auto& name : ControlsNeedingHints()) {
        const int i = ui.IndexOfControl(name);
        // An index of -1 means the control is absent, which is CheckInterfaceText's to report.
        if (i >= 0 && ui.Controls[i].Hint.empty())
            errors.push_back("control " + name + " has no hint");
    }
    for (const auto& l : ui.Lists) {
        const std::string what = "list " + l.Name;
        const Origin o = OriginOf(ui, l.Window);
        Picture(errors, art, what, l.Image, o.X + l.Rect.Left, o.Y + l.Rect.Top);
        Picture(errors, art, what, l.UpImage, o.X + l.UpRect.Left, o.Y + l.UpRect.Top);
        Picture(errors, art, what, l.DownImage, o.X + l.DownRect.Left, o.Y + l.DownRect.Top);
        // The track has no rectangle of its own. It starts in the column of the down button,
        // directly below the up button.
        Picture(errors, art, what, l.TrackImage, o.X + l.DownRect.Left, o.Y + l.UpRect.Bottom);
        // Rows begin 5 pixels below the top of the list, the same offset as in the row test below,
        // so this is the cursor on the first row.
        Picture(errors, art, what, l.CursorImage, o.X + l.Rect.Left, o.Y + l.Rect.Top + 5);
        fontHeight(l.Font, what);
        // The width counts Right as part of the list, so 20 to 219 makes 200 columns, while the
        // height does not count Bottom.
        OnPanel(errors, ui, art, l.Window, what, l.Rect.Left, l.Rect.Top,
                l.Rect.Right - l.Rect.Left + 1, l.Rect.Bottom - l.Rect.Top);
        // One row more than VisibleRows has to fit. With a height of 205 and a pitch of 20,
        // ReadInterface gives (205 - 10) / 20 = 9 rows, and 5 + 10 * 20 = 205 just passes.
        if (l.LineSpace <= 0 || l.Rect.Top + 5 + (l.VisibleRows + 1) * l.LineSpace > l.Rect.Bottom)
            errors.push_back(what + " shows more rows than its rectangle holds");
        // The index is enough here: -1 means that no control bears the name the list writes to.
        if (ui.IndexOfControl(l.EditName) < 0)
            errors.push_back(what + " copies into the missing control '" + l.EditName + "'");
    }
    const UiProgress& p = ui.Progress;
    Picture(errors, art, "loading screen", p.WindowSurf, p.PosX, p.PosY);
    // The bar is placed relative to the loading screen. This line tests a single segment at the
    // bar's start, and the next one the full length of the bar.
    Picture(errors, art, "loading bar", p.SegmentSurf, p.PosX + p.Bar.Left, p.PosY + p.Bar.Top);
    InFrame(errors, "loading bar", p.PosX + p.Bar.Left, p.PosY + p.Bar.Top,
            p.Bar.Right - p.Bar.Left, p.Bar.Bottom - p.Bar.Top);
    // The test for a height of 0 or more also proves that the font is in the catalog, so the at()
    // below cannot throw.
    if (fontHeight(p.Font, "loading screen") >= 0)
        InFrame(errors, "loading text", p.PosX + p.TextX, p.PosY + p.TextY,
                art.TextWidth(p.Font, p.Text), art.Fonts.at(p.Font));
    // The model holds no position for the cursor. At 0, 0 the test comes down to whether the
    // picture exists and is no larger than the frame.
    Picture(errors, art, "edit cursor", ui.EditCursor, 0, 0);
    // Only the anchor point is tested, as a square of 1 x 1, so x may be 799 but not 800. The
    // sizes of what is drawn there are not in the model.
    for (const char* key :
         {"[postotalscores]", "[poslevelscores]", "[poscurrentranknum]", "[poscurrentrankpic]",
          "[posnextrankscores]", "[statusbarpos]", "[posrules]"}) {
        const auto it = ui.Positions.find(key);
        if (it == ui.Positions.end())
            errors.push_back(std::string("position ") + key + " is missing");
        else
            InFrame(errors, key, it->second[0], it->second[1], 1, 1);
    }
    // May be end(); the captions are then tested against the frame alone.
    const auto bar = art.Pictures.find("UnderRule");
    if (const auto r = ui.Positions.find("[posrules]"); r != ui.Positions.end())
        for (const auto& caption : ui.RuleCaptions) {
            // Captions start 12 pixels into the bar and must end 8 before its end. On a bar 220
            // wide a caption of 200 passes, since 12 + 200 = 212 = 220 - 8, and one of 201 does
            // not.
            const int w = art.TextWidth("azbuka", caption);
            InFrame(errors, "rule caption '" + caption + "'", r->second[0] + 12, r->second[1], w,
                    art.Fonts.count("azbuka") ? art.Fonts.at("azbuka") : 0);
            // The caption is read on its bar, which fades out towards its right end.
            if (bar != art.Pictures.end() && 12 + w > bar->second.first - 8)
                errors.push_back("rule caption '" + caption + "' is " + std::to_string(w) +
                                 " pixels wide, more than its bar holds");
        }
    return errors;
}

// Both arguments must come from the same file. The text is needed besides the model because
// ReadInterface always stores six rule captions, which hides how many lines the block really had.
std::vector<std::string> CheckInterfaceText(const std::string& text, const UiModel& ui) {
    std::vector<std::string> errors;
    for (const auto& name : RequiredWindows())
        if (ui.IndexOfWindow(name) < 0) errors.push_back("window " + name + " is missing");
    // IndexOfControl returns the first match, so ApplyLanguage never reaches a later control of
    // the same name. Three definitions of one name give two messages.
    std::set<std::string> seen;
    for (const auto& c : ui.Controls)
        if (!seen.insert(c.Name).second)
            errors.push_back("control " + c.Name +
                             " is defined twice; a language reaches only the first");
    for (const auto& name : RequiredControls())
        if (ui.IndexOfControl(name) < 0) errors.push_back("control " + name + " is missing");
    // The size is compared first, so blocks[0] is not read when there is no block. Two blocks of
    // three lines fail as well, though they add up to six.
    const auto blocks = RuleBlockSizes(text);
    if (blocks.size() != 1 || blocks[0] != 6)
        errors.push_back("interface.dat needs one rule-caption block of exactly six lines");
    // Here it is enough that the key was read; CheckLanguages also demands that the text is not
    // empty.
    for (const char* key :
         {"[mayclickonpassed]", "[mayclick]", "[cannotclick]", "[cannotclickongold]"})
        if (ui.StatusTexts.count(key) == 0)
            errors.push_back(std::string("status text ") + key + " is missing");
    if (ui.FinishLevelMusic.empty() || ui.FinishGameMusic.empty())
        errors.push_back("the finish-level and finish-game music are not named");
    // A block that is absent is skipped, as the loop over RequiredControls has reported it
    // already.
    for (const char* block : {"BlockTextReplaceGame", "BlockTextDeleteSavedGame"})
        if (const int i = ui.IndexOfControl(block);
            i >= 0 && !HasWord(ui.Controls[i].Text, "%name"))
            errors.push_back(std::string(block) + " has no standalone %name word");
    return errors;
}

// Works in two passes. The first gathers the keys of all languages and of the interface, and the
// second holds each file against that union. If one of three languages captions a control Foo that
// the interface lacks, that file is told the control is unknown and the other two that they have
// no caption for it.
std::vector<std::string> CheckLanguages(const UiModel& ui,
                                        const std::map<std::string, std::string>& languageTexts) {
    std::vector<std::string> errors;
    std::set<std::string> captionKeys, hintKeys;
    std::map<std::string, UiLanguage> languages;
    for (const auto& [member, text] : languageTexts) {
        languages[member] = ReadLanguage(text);
        for (const auto& [k, v] : languages[member].Captions) captionKeys.insert(k);
        for (const auto& [k, v] : languages[member].Hints) hintKeys.insert(k);
    }
    // Text that the interface itself carries must be translated in each language. Text that
    // ApplyLanguage gave to language radio buttons would count here too and make their names due
    // as captions.
    for (const auto& c : ui.Controls) {
        if (!c.Text.empty()) captionKeys.insert(c.Name);
        if (!c.Hint.empty()) hintKeys.insert(c.Name);
    }
    // The map is sorted, so messages come grouped by file in name order. Its keys were taken from
    // languageTexts, so at() finds each one.
    for (const auto& [member, lang] : languages) {
        const std::string& text = languageTexts.at(member);
        const auto blocks = RuleBlockSizes(text);
        if (blocks.size() != 1 || blocks[0] != 6)
            errors.push_back(member + " needs one rule-caption block of exactly six lines");
        // Counted on the raw text, because ReadLanguage drops hint lines after the sixth and
        // leaves absent ones empty.
        const auto hintBlocks = RuleBlockSizes(text, "rulehints");
        if (hintBlocks.size() != 1 || hintBlocks[0] != 6)
            errors.push_back(member + " needs one rule-hint block of exactly six lines");
        // RuleHints has six entries from the start, so an empty or absent line is found here by
        // its number, counted from 1.
        for (size_t k = 0; k < lang.RuleHints.size(); ++k)
            if (lang.RuleHints[k].empty())
                errors.push_back(member + " has no hint for rule kind " + std::to_string(k + 1));
        // Covers the file's own name too: with three languages, each file must name three.
        for (const auto& [other, unused] : languageTexts)
            if (lang.Names.count(other) == 0 || lang.Names.at(other).empty())
                errors.push_back(member + " does not name the language " + other);
        // Only presence counts, so a language may leave a caption empty on purpose.
        for (const auto& key : captionKeys)
            if (lang.Captions.count(key) == 0)
                errors.push_back(member + " has no caption for " + key);
        for (const auto& key : hintKeys)
            if (lang.Hints.count(key) == 0) errors.push_back(member + " has no hint for " + key);
        // The opposite direction: ApplyLanguage passes over such names without a word, so a
        // misspelt one would otherwise show only as an untranslated control.
        for (const auto& [k, v] : lang.Captions)
            if (ui.IndexOfControl(k) < 0)
                errors.push_back(member + " captions the unknown control " + k);
        for (const auto& [k, v] : lang.Hints)
            if (ui.IndexOfControl(k) < 0)
                errors.push_back(member + " hints the unknown control " + k);
        for (const char* key :
             {"[mayclickonpassed]", "[mayclick]", "[cannotclick]", "[cannotclickongold]"})
            if (lang.StatusTexts.count(key) == 0 || lang.StatusTexts.at(key).empty())
                errors.push_back(member + " has no status text " + key);
        // The flag is set by a line without text as well, hence the second test.
        if (!lang.HasProgressText || lang.ProgressText.empty())
            errors.push_back(member + " has no loading text");
        for (const char* block : {"BlockTextReplaceGame", "BlockTextDeleteSavedGame"}) {
            const auto it = lang.Captions.find(block);
            if (it == lang.Captions.end()) continue;
            std::string joined;
            // ReadLanguage ends each caption line with "\x01", and ApplyLanguage turns that into
            // "~" for a text block. Doing the same here lets the search see the text in the form
            // the control will hold.
            for (const char ch : it->second) joined += ch == '\x01' ? '~' : ch;
            if (!HasWord(joined, "%name"))
                errors.push_back(member + ": " + block + " has no standalone %name word");
        }
    }
    return errors;
}
