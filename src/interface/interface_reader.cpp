// "interface.dat": every control, window and list, the loading screen and the play-screen
// layout. Keys act on the last owner the file defined; a key before its owner is ignored.
#include <algorithm>

#include "archive/words.h"
#include "interface/caption_layout.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/vcl/string_list.h"
#include "shell/dd_form.h"

namespace {

// Lines beyond this count are left unread, without an error.
constexpr int MaxLines = 65536;
// Word narrows its number to uint8_t, so 255 is the last word it can ask for; word 256 would wrap
// to 0.
constexpr int MaxWords = 255;

// Works one line at a time: ReadLine lower-cases the first word and offers it to ControlKey,
// WindowKey, ListKey, ScreenKey and ProgressKey in turn, and the first to return true ends the
// search. Results go straight into the form and its interface, so an exception part-way leaves
// everything read so far in place. Between lines only the reader state below is kept, which makes
// line order matter: a control joins the window and page open at that moment, and layouts use the
// values already read.
class TInterfaceReader {
public:
    // Name is held by reference, so the caller's string must outlive the reader.
    TInterfaceReader(TDDForm& Form, const std::string& Name)
        : F(Form), I(Form.Interface), Name(Name) {}

    // LineNo counts from 1 so that Bad reports lines as a text editor numbers them.
    void Read(const std::vector<std::string>& Lines) {
        const int n = std::min<int>(int(Lines.size()), MaxLines);
        for (LineNo = 1; LineNo <= n; ++LineNo) ReadLine(Lines[size_t(LineNo - 1)]);
        I.CurrentWindow = -1;
        // CurrentTab served as the page counter of "[bookmark]" during reading; afterwards it has
        // to mean that no page is chosen.
        I.CurrentTab = -1;
    }

private:
    TDDForm& F;
    TInterface& I;
    const std::string& Name;
    int LineNo = 0;
    // The line being read; Word, Int, Words and the rest all take their values from it.
    std::string Line;
    // Reader state.
    int32_t Window = -1;
    // Controls read before the first "[radiogroup]" stay in group 0.
    int32_t RadioGroup = 0;
    // The next caption to fill, counted from 1; it runs on over all caption blocks of one reading.
    int RuleIndex = 1;
    bool RuleBlock = false;
    // True between "[bookmark]" and "[/bookmark]", while new controls go onto that page.
    bool BookmarkPage = false;
    TGButton* Button = nullptr;  // the last control; pointers are renewed after each append
    TList* List = nullptr;

    // Stops the whole reading with an exception, so callers carry on as if their value were good.
    [[noreturn]] void Bad(const std::string& What) const {
        throw Exception("Bad interface file " + Name + ", line " + std::to_string(LineNo) + ": " +
                        What);
    }
    std::string Word(int N) const { return ExtractWord(Line, uint8_t(N)); }
    // The missing word is tested first because NoWord would otherwise be reported as a badly
    // written number.
    int32_t Int(int N) const {
        const std::string w = Word(N);
        int32_t v = 0;
        if (w == NoWord) Bad("a number is missing");
        if (!TryStrToInt(w, v)) Bad("'" + w + "' is not a valid integer value");
        return v;
    }
    // Red lands in the lowest byte: 255 128 0 gives 255 + 128 * 256 = 33023.
    uint32_t Color() const { return RGBColor(Int(2), Int(3), Int(4)); }
    // Braces evaluate from left to right, so the first bad number of the four is the one reported.
    TRect Rect() const { return {Int(2), Int(3), Int(4), Int(5)}; }
    TPoint Point() const { return {Int(2), Int(3)}; }
    // Words 2 to the last, joined by single blanks.
    std::string Words() const {
        const int count = std::min(WordCount(Line), MaxWords);
        std::string s;
        for (int w = 2; w <= count; ++w) s += (w > 2 ? " " : "") + Word(w);
        return s;
    }
    // Each control, window and list needs a name, as other code finds them by it; a missing one
    // ends the reading.
    std::string OwnerName() const {
        const std::string w = Word(2);
        if (w == NoWord) Bad("a name is missing");
        return w;
    }
    // Letter case does not count. An unknown word leaves State as it was, and both callers ignore
    // the result, so the owner then keeps its default.
    static bool GameStateOf(const std::string& Word, uint8_t& State) {
        const std::string w = LowerCase(Word);
        if (w == "gsgameplay")
            State = 2;
        else if (w == "gsstartmenu")
            State = 0;
        else if (w == "gsoptions")
            State = 3;
        else
            return false;
        return true;
    }

    void ReadLine(const std::string& Text) {
        Line = Text;
        // Captions are taken as raw lines, before any key is looked at. The opening line is not
        // stored because RuleBlock is still false there; the next line fills slot 0, the sixth
        // slot 5, and RuleIndex 7 then keeps later lines out of the array.
        if (RuleBlock && RuleIndex < 7) F.Game.RuleCaptions[size_t(RuleIndex++ - 1)] = Line;
        const std::string key = LowerCase(Word(1));
        if (key == "[/rulecaptions]")
            RuleBlock = false;
        else if (key == "[rulecaptions]")
            RuleBlock = true;
        else if (key == "[/bookmark]")
            BookmarkPage = false;
        else if (!ControlKey(key) && !WindowKey(key) && !ListKey(key) && !ScreenKey(key))
            ProgressKey(key);
    }

    // The name is read before the append, so a nameless control adds nothing. The returned
    // reference holds only until the next control is appended.
    TGButton& NewButton(uint8_t Kind) {
        TGButton b;
        b.Name = OwnerName();
        b.Kind = Kind;
        b.Window = Window;
        b.Tab = BookmarkPage ? I.CurrentTab : -1;
        I.Buttons.push_back(std::move(b));
        // push_back may move the whole vector, which would leave the old pointer dangling.
        Button = &I.Buttons.back();
        return *Button;
    }

    // Ties a check box to its saved setting by exact name; a box with another name starts
    // unchecked.
    bool SettingChecked(const std::string& N) const {
        const TSettings& S = F.Settings;
        return (N == "CBShowPrompting" && S.ShowPrompting) ||
               (N == "CBMakeFishkaTransparent" && S.MakeFishkaTransparent) ||
               (N == "CBShowBonusEffects" && S.ShowBonusEffects) ||
               (N == "CBShowHintHelp" && S.ShowHintHelp) ||
               (N == "CBFullScreen" && S.FullScreenMode == 1);
    }
    static std::string VolumeName(const char* Prefix, int Idx) {
        const auto& p = TSettings::VolumePercents;
        // An index outside the table yields an empty name instead of a read past its end.
        if (Idx < 0 || size_t(Idx) >= p.size()) return {};
        return Prefix + std::to_string(p[size_t(Idx)]);
    }

    bool CreateKey(const std::string& key) {
        if (key == "[button]") {
            // Opacity is 0 by default, so a button needs this to be visible on the main screen; a
            // later "[trans]" can lower it.
            NewButton(bkButton).Opacity = 255;
        } else if (key == "[checkbox]") {
            TGButton& b = NewButton(bkCheckBox);
            // State 2 draws the checked picture, Images[1].
            if (SettingChecked(b.Name)) b.State = 2;
        } else if (key == "[radiobutton]") {
            TGButton& b = NewButton(bkRadioButton);
            b.RadioGroup = RadioGroup;
            // The saved volume picks the button by name: if the chosen percentage is 50, "Music50"
            // starts selected.
            if (b.Name == VolumeName("Music", F.Settings.MusicVolumeIdx) ||
                b.Name == VolumeName("Sound", F.Settings.SoundVolumeIdx))
                b.State = 2;
        } else if (key == "[edit]") {
            TGButton& b = NewButton(bkEdit);
            b.Editable = 1;
        } else if (key == "[textblock]") {
            TGButton& b = NewButton(bkTextBlock);
            b.Images[0] = "%h";
            b.HighlightColor = RGBColor(0, 255, 0);
        } else if (key == "[bookmark]") {
            // A tab belongs to a window; before the first one there is none to hold it.
            if (Window == -1) return true;
            // Called only for its check, so a nameless bookmark fails before the page count moves.
            OwnerName();
            // With CurrentTab at -1 to begin with, the first bookmark opens page 0 and the next
            // page 1. The count is not restarted by a new window.
            ++I.CurrentTab;
            BookmarkPage = true;
            NewButton(bkBookmark).Tab = I.CurrentTab;
            I.Windows[size_t(Window)].ActiveTab = 0;
        } else if (key == "[radiogroup]") {
            ++RadioGroup;
        } else {
            return false;
        }
        return true;
    }

    // True means that the key is used up, even when there is no control to take it; false lets the
    // next reader try it.
    bool ControlKey(const std::string& key) {
        if (CreateKey(key)) return true;
        static const char* const keys[] = {"[images]",    "[text]",          "[line]",
                                           "[hint]",      "[font]",          "[rect]",
                                           "[textshift]", "[textcolor]",     "[mouseontextcolor]",
                                           "[playsound]", "[editavailable]", "[length]",
                                           "[trans]",     "[gamestate]"};
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys)) return false;
        if (!Button) return true;
        TGButton& b = *Button;
        if (key == "[images]")
            for (int k = 0; k < 5; ++k) b.Images[size_t(k)] = Word(k + 2);
        else if (key == "[text]")
            b.Text = Words();
        else if (key == "[line]") {
            // Each "[line]" adds one line of a text block: "One two" and then "Three" give "One
            // two~Three~". A key with no words after it adds nothing.
            if (WordCount(Line) >= 2) b.Text += Words() + "~";
        } else if (key == "[hint]")
            b.Hint = Words();
        else if (key == "[font]")
            b.Font = Word(2);
        else if (key == "[rect]") {
            b.Rect = Rect();
            // The caption is laid out with the text and font the control has now. "[text]" and
            // "[font]" only store their values, so they belong before "[rect]".
            LayOutCaption(F.SurfEngine, b);
        } else if (key == "[textshift]") {
            // Both numbers are read before either is used, so a bad second one changes nothing.
            // The shift moves the caption now and is also stored, because the language reader lays
            // captions out again and has to add it once more.
            const int32_t dx = Int(2), dy = Int(3);
            b.TextX += dx;
            b.TextY += dy;
            b.TextShiftX = dx;
            b.TextShiftY = dy;
        } else if (key == "[textcolor]")
            b.TextColor = b.CurTextColor = Color();
        else if (key == "[mouseontextcolor]")
            b.MouseOnTextColor = Color();
        else if (key == "[playsound]")
            b.Sound = Word(2);
        else if (key == "[editavailable]") {
            // Only "no" locks the field; with another word it stays as "[edit]" made it.
            if (LowerCase(Word(2)) == "no") b.Editable = 0;
        } else if (key == "[length]")
            b.MaxLength = uint8_t(Int(2));
        else if (key == "[trans]")
            b.Opacity = uint8_t(Int(2));
        else
            GameStateOf(Word(2), b.GameState);
        return true;
    }

    bool WindowKey(const std::string& key) {
        if (key == "[window]") {
            TWindow w;
            w.Name = OwnerName();
            I.Windows.push_back(std::move(w));
            // Kept as an index, which stays right when the vector grows; controls and lists that
            // follow take it as their window.
            Window = int32_t(I.Windows.size() - 1);
            return true;
        }
        if (key != "[windowsurfname]" && key != "[windowrect]" && key != "[backwindow]")
            return false;
        if (Window == -1) return true;
        TWindow& w = I.Windows[size_t(Window)];
        if (key == "[windowsurfname]")
            w.SurfName = Word(2);
        else if (key == "[windowrect]")
            w.Rect = Rect();
        else
            w.BackWindows = Int(2);
        return true;
    }

    bool ListKey(const std::string& key) {
        if (key == "[list]") {
            TList l;
            l.Name = OwnerName();
            // The latest window is only the default; "[listwindow]" can name another.
            l.Window = Window;
            I.Lists.push_back(std::move(l));
            List = &I.Lists.back();
            return true;
        }
        // rfind from position 0 tests just the start of the key, so most other keys skip the
        // table.
        if (key.rfind("[list", 0) != 0) return false;
        static const char* const keys[] = {"[listgamestate]",  "[listimage]",
                                           "[listfont]",       "[listrect]",
                                           "[listupbutton]",   "[listuprect]",
                                           "[listdownbutton]", "[listdownrect]",
                                           "[listwindow]",     "[listcursorimage]",
                                           "[listlinespace]",  "[listcursorcolor]",
                                           "[listtextcolor]",  "[listeditnametochange]",
                                           "[listtrackimage]"};
        if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys)) return false;
        if (!List) return true;
        TList& l = *List;
        if (key == "[listgamestate]")
            GameStateOf(Word(2), l.GameState);
        else if (key == "[listimage]")
            l.Image = Word(2);
        else if (key == "[listfont]")
            l.Font = Word(2);
        else if (key == "[listrect]")
            l.Rect = Rect();
        else if (key == "[listupbutton]")
            l.UpImage = Word(2);
        else if (key == "[listuprect]")
            l.UpRect = Rect();
        else if (key == "[listdownbutton]")
            l.DownImage = Word(2);
        else if (key == "[listdownrect]")
            l.DownRect = Rect();
        else if (key == "[listwindow]") {
            const int32_t w = Int(2);
            // Drawing and input look the window up: it must be one read before.
            if (w < -1 || w >= int32_t(I.Windows.size()))
                Bad("window " + std::to_string(w) + " does not exist");
            l.Window = w;
        } else if (key == "[listcursorimage]")
            l.CursorImage = Word(2);
        else if (key == "[listlinespace]") {
            const int32_t n = Int(2);
            // Zero would make the division below fail.
            if (n <= 0) Bad("the line space must be positive");
            l.LineSpace = n;
            // Needs "[listrect]" to have been read already. A list from 100 to 310 with a line
            // space of 20 gets (310 - 100 - 10) / 20 = 10.
            l.VisibleRows = (l.Rect.Bottom - l.Rect.Top - 10) / n;
        } else if (key == "[listcursorcolor]")
            l.CursorColor = Color();
        else if (key == "[listtextcolor]")
            l.TextColor = Color();
        else if (key == "[listeditnametochange]")
            l.EditName = Word(2);
        else {
            // "[listtrackimage]" is the one key of the table left here. The height comes from a
            // surface already loaded; without it TrackHeight keeps its value.
            l.TrackImage = Word(2);
            const int s = F.SurfEngine.IndexOfSurface(l.TrackImage);
            if (s >= 0) l.TrackHeight = F.SurfEngine.Surfaces[size_t(s)].Height;
        }
        return true;
    }

    // Pairs each key with a pointer to a member of the form, so a further point or text takes just
    // one more table row. Keys must be written in lower case, as ReadLine lowers the word it
    // compares.
    bool ScreenKey(const std::string& key) {
        struct TPointKey {
            const char* Key;
            TPoint TDDForm::*Field;
        };
        static const TPointKey points[] = {{"[postotalscores]", &TDDForm::PosTotalScores},
                                           {"[poslevelscores]", &TDDForm::PosLevelScores},
                                           {"[poscurrentranknum]", &TDDForm::PosCurrentRankNum},
                                           {"[poscurrentrankpic]", &TDDForm::PosCurrentRankPic},
                                           {"[posnextrankscores]", &TDDForm::PosNextRankScores},
                                           {"[statusbarpos]", &TDDForm::StatusBarPos}};
        for (const TPointKey& p : points)
            if (key == p.Key) {
                F.*p.Field = Point();
                return true;
            }
        struct TTextKey {
            const char* Key;
            std::string TDDForm::*Field;
            bool Append;
        };
        static const TTextKey texts[] = {
            {"[mayclickonpassed]", &TDDForm::MayClickOnPassedText, true},
            {"[mayclick]", &TDDForm::MayClickText, true},
            {"[cannotclick]", &TDDForm::CannotClickText, true},
            {"[cannotclickongold]", &TDDForm::CannotClickOnGoldText, true},
            {"[finishlevelmusic]", &TDDForm::FinishLevelMusic, false},
            {"[finishgamemusic]", &TDDForm::FinishGameMusic, false}};
        for (const TTextKey& t : texts)
            if (key == t.Key) {
                // Appended texts may spread over several lines with the same key. No blank is put
                // between the parts: "one" and then "two" give "onetwo".
                if (t.Append)
                    F.*t.Field += Words();
                else
                    F.*t.Field = Word(2);
                return true;
            }
        if (key == "[posrules]")
            F.PosRules = {Int(2), Int(3), Int(4), Int(5)};
        else if (key == "[statusbartextcolor]")
            F.StatusBarTextColor = Color();
        else if (key == "[editcursor]")
            I.EditCursorSurf = Word(2);
        else
            return false;
        return true;
    }

    // The last reader in the chain; a key unknown here too is passed over without an error.
    void ProgressKey(const std::string& key) {
        TProgressBar& p = I.ProgressBar;
        if (key == "[progressbarwindow]")
            p.WindowSurf = Word(2);
        else if (key == "[progressbarwindowpos]")
            p.WindowPos = Point();
        else if (key == "[progressbar]")
            p.BarRect = Rect();
        else if (key == "[progressbarsurfname]")
            p.SegmentSurf = Word(2);
        else if (key == "[progressbartext]")
            p.Text = Words();
        else if (key == "[progressbarfont]")
            p.Font = Word(2);
        else if (key == "[progressbartextrect]") {
            p.TextRect = Rect();
            // The text and font must come before their rectangle in the file, since both are
            // measured here.
            const int32_t w = CaptionWidth(F.SurfEngine, p.Text);
            // Without its font surface the text is centred as if it had no height.
            const int s = F.SurfEngine.IndexOfSurface(p.Font);
            const int32_t h = s >= 0 ? F.SurfEngine.Surfaces[size_t(s)].Height : 0;
            const TRect& r = p.TextRect;
            // Half the spare room goes on each side: from 100 to 300 with a width of 80, the text
            // starts at 100 + (200 - 80) / 2 = 160. A text wider than the rectangle starts left of
            // it.
            p.TextPos = {r.Left + (r.Right - r.Left - w) / 2, r.Top + (r.Bottom - r.Top - h) / 2};
        } else if (key == "[progressbarcolor]")
            p.Color = int32_t(Color());
    }
};

}  // namespace

// Nothing is cleared first: controls, windows and lists are added to those already held. Name
// serves only the error messages.
void TDDForm::ReadInterfaceLines(const std::string& Name, const std::vector<std::string>& Lines) {
    TInterfaceReader(*this, Name).Read(Lines);
}

void TDDForm::LoadInterface(const std::string& MemberName) {
    // Without an open archive there is nothing to read the member from, so this comes before
    // GameFolder is used.
    if (!GameFolder) throw Exception("Cannot load file (wrong file name)");
    TStringList lines;
    lines.LoadFromStream(GameFolder->Member(MemberName));
    std::vector<std::string> text;
    for (int i = 0; i < lines.Count(); ++i) text.push_back(lines.Strings(i));
    // The loading screen is drawn from the layout read here.
    SurfEngine.ProgressBar = &Interface.ProgressBar;
    ReadInterfaceLines(MemberName, text);
}
