// The language files: captions, hints, level-map texts, the loading text and the rule
// captions of one language, laid over the controls "interface.dat" made; and the language
// code kept in the registry.
#include <algorithm>
#include <array>

#include "archive/words.h"
#include "engine/log.h"
#include "interface/caption_layout.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/string_list.h"
#include "platform/winapi/registry.h"
#include "shell/dd_form.h"

namespace {

const std::string LangRegKey = "Software\\Brindlecot\\Quillora";
const std::string LangRegValue = "LangStr";
// In bytes. A value that does not fit is answered with ERROR_MORE_DATA, which LoadReg handles as a
// case of its own.
constexpr uint32_t LangRegBufferSize = 24;
constexpr int MaxWords = 255;
// The language choices stand in a column under the window's title, captioned like every
// other control, so their window looks like the rest.
constexpr int32_t ChoicesTop = 62;
const uint32_t ChoiceColor = RGBColor(255, 240, 200);
const uint32_t ChoiceHoverColor = RGBColor(255, 255, 160);

// Drops blanks as well as control characters. The cast to unsigned char keeps letters above 127
// from counting as negative and being cut off.
std::string TrimControlsLeft(const std::string& S) {
    size_t p = 0;
    while (p < S.size() && (unsigned char)S[p] <= ' ') ++p;
    return S.substr(p);
}

// The key of a line: its first word lower-cased, without leading control characters.
std::string KeyOf(const std::string& Line) {
    std::string w = ExtractWord(Line, 1);
    size_t p = 0;
    while (p < w.size() && (unsigned char)w[p] < ' ') ++p;
    return LowerCase(w.substr(p));
}

// Words First to the last, joined by single blanks.
std::string WordsFrom(const std::string& Line, int First) {
    // ExtractWord is given the word number as one byte, so counting stops at 255.
    const int count = std::min(WordCount(Line), MaxWords);
    std::string s;
    for (int w = First; w <= count; ++w)
        s += (w > First ? " " : "") + ExtractWord(Line, uint8_t(w));
    return s;
}

// ReadLine sorts each line by its first word: control captions go to Caption, hints to Hint, the
// form's own texts to TextKey, and lines of the names block straight to the language choices.
// Controls are found by exact name and changed in place, none is created, so the interface must
// have been read before. A changed caption has a new width, which is why captions are laid out
// again through LayOut or LayOutBox.
class TLanguageReader {
public:
    explicit TLanguageReader(TDDForm& Form) : F(Form), I(Form.Interface) {}

    void Read(const std::vector<std::string>& Lines) {
        for (const std::string& Line : Lines) ReadLine(Line);
        // Done after the last line, when the new captions are all in. Kind counts from 1, so kind
        // 3 takes RuleCaptions[2]; kinds outside the range keep the caption they had.
        for (TBonusRule& r : F.Level.Rules)
            if (r.Kind >= 1 && r.Kind <= RuleKinds) r.Caption = F.Game.RuleCaptions[r.Kind - 1];
        // Such desktops always play full screen.
        if (F.Settings.DesktopWidth <= 800) {
            const int b = I.IndexOfButton("CBFullScreen");
            // Window -2 hides the check box while keeping it in the list, so the indexes of other
            // controls do not move.
            if (b >= 0) I.Buttons[size_t(b)].Window = -2;
        }
    }

private:
    TDDForm& F;
    TInterface& I;
    int RuleIndex = 1;
    bool RuleBlock = false;
    bool NamesBlock = false;
    // The control last given a caption or hint; a line starting with "~" continues its caption.
    std::string LastNamed;

    void ReadLine(const std::string& Line) {
        if (RuleBlock && RuleIndex < 7) F.Game.RuleCaptions[size_t(RuleIndex++ - 1)] = Line;
        std::string key = KeyOf(Line);
        // Tested before the block is handled, or the closing line would be looked up as a button
        // name.
        if (key == "[/languagenames]") NamesBlock = false;
        if (NamesBlock) {
            // Taken with its own letter case, unlike the key, because IndexOfButton tells capitals
            // from small letters.
            const std::string name = ExtractWord(Line, 1);
            const int b = I.IndexOfButton(name);
            if (b >= 0) {
                TGButton& button = I.Buttons[size_t(b)];
                const std::string caption = ExtractWord(Line, 2);
                // A name without a caption clears the text, so NoWord itself is not shown.
                button.Text = caption == NoWord ? "" : caption;
                LayOutBox(button, false);
            }
            key = name;
        }
        if (key == "[rulecaptions]")
            RuleBlock = true;
        else if (key == "[/rulecaptions]")
            RuleBlock = false;
        else if (key == "[languagenames]")
            NamesBlock = true;
        else if (key.rfind('~', 0) == 0)
            Caption("[b] " + LastNamed + " " + TrimControlsLeft(Line).substr(1), true);
        else if (key == "[b]")
            Caption(Line, false);
        else if (key == "[h]")
            Hint(Line);
        else
            TextKey(key, Line);
    }

    // A "~" line arrives rewritten as "[b]", the last name and the rest, so its text also starts
    // at word 3. The parts are joined without a blank. In a text block "First" and then "~Second"
    // give "First~Second~", since LayOut ends each part with "~".
    void Caption(const std::string& Line, bool Append) {
        const std::string name = ExtractWord(Line, 2);
        const int b = I.IndexOfButton(name);
        if (b < 0) return;
        LastNamed = name;
        TGButton& button = I.Buttons[size_t(b)];
        const std::string words = WordsFrom(Line, 3);
        button.Text = Append ? button.Text + words : words;
        LayOut(button);
    }

    // A hint has no place on the control to work out, so no layout follows.
    void Hint(const std::string& Line) {
        const std::string name = ExtractWord(Line, 2);
        const int b = I.IndexOfButton(name);
        if (b < 0) return;
        LastNamed = name;
        I.Buttons[size_t(b)].Hint = WordsFrom(Line, 3);
    }

    // Replaces the whole text, where "interface.dat" adds to it; otherwise a second language would
    // be tacked onto the first. Other keys are ignored.
    void TextKey(const std::string& Key, const std::string& Line) {
        if (Key == "[mayclickonpassed]")
            F.MayClickOnPassedText = WordsFrom(Line, 2);
        else if (Key == "[mayclick]")
            F.MayClickText = WordsFrom(Line, 2);
        else if (Key == "[cannotclick]")
            F.CannotClickText = WordsFrom(Line, 2);
        else if (Key == "[cannotclickongold]")
            F.CannotClickOnGoldText = WordsFrom(Line, 2);
        else if (Key == "[progressbartext]")
            ProgressText(WordsFrom(Line, 2));
    }

    // Centred in its rectangle again, measured as "interface.dat" measures it.
    void ProgressText(const std::string& Text) {
        TProgressBar& p = I.ProgressBar;
        // Stored first because the width below is measured from it; font and rectangle are those
        // the interface file set.
        p.Text = Text;
        const int32_t w = CaptionWidth(F.SurfEngine, p.Text);
        const int s = F.SurfEngine.IndexOfSurface(p.Font);
        const int32_t h = s >= 0 ? F.SurfEngine.Surfaces[size_t(s)].Height : 0;
        const TRect& r = p.TextRect;
        p.TextPos = {r.Left + (r.Right - r.Left - w) / 2, r.Top + (r.Bottom - r.Top - h) / 2};
    }

    // Edit fields fall to the default: their text is replaced and nothing is moved.
    void LayOut(TGButton& B) {
        switch (B.Kind) {
            case bkButton:
            case bkBookmark:
                LayOutCaption(F.SurfEngine, B);
                // LayOutCaption starts afresh from the rectangle, so the shift from "[textshift]"
                // has to be added again.
                B.TextX += B.TextShiftX;
                B.TextY += B.TextShiftY;
                break;
            case bkCheckBox:
            case bkRadioButton:
                LayOutBox(B, true);
                break;
            case bkTextBlock:
                B.Text += "~";
                break;
            default:
                break;
        }
    }

    // The box picture's width makes the caption's left edge afresh, so a second load lays
    // the caption where the first one did. Without the picture the box takes no room.
    void LayOutBox(TGButton& B, bool Shifted) {
        const int s = F.SurfEngine.IndexOfSurface(B.Images[0]);
        const int32_t boxWidth = s >= 0 ? F.SurfEngine.Surfaces[size_t(s)].Width : 0;
        const uint8_t kind = B.Kind;
        // The kind is swapped just for the layout, so check boxes get their captions placed by the
        // rule for radio buttons, and is put back straight after.
        B.Kind = bkRadioButton;
        // The layout must see the bare box: with Left 40 and a picture 20 wide, Right is 60 during
        // the call and 65 once the margin is added below.
        B.Rect.Right = B.Rect.Left + boxWidth;
        LayOutCaption(F.SurfEngine, B);
        B.Kind = kind;
        B.Rect.Right += 5;
        if (Shifted) {
            B.TextX += B.TextShiftX;
            B.TextY += B.TextShiftY;
        }
    }
};

}  // namespace

// Exactly three ASCII letters or digits. The ranges are spelled out so that the result does not
// depend on the locale, and dots or slashes cannot get into a member name.
bool TDDForm::ValidLangCode(const std::string& Code) {
    if (Code.size() != 3) return false;
    return std::all_of(Code.begin(), Code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Without the key LangCode stays as it was; with the key but no value it ends up empty, and
// InitLanguages then falls back to "enu".
void TDDForm::LoadReg() {
    TRegKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, LangRegKey, KEY_READ, key) != ERROR_SUCCESS) return;
    LangCode.clear();
    std::array<uint8_t, LangRegBufferSize> data{};
    uint32_t size = LangRegBufferSize;
    const LONG result = RegQueryValueEx(key, LangRegValue, nullptr, data.data(), &size);
    if (result == ERROR_SUCCESS) {
        // The text ends at the first zero byte or, if there is none, at the number of bytes
        // returned, so nothing after the value is taken in.
        const auto end =
            std::find(data.begin(), data.begin() + std::min(size, LangRegBufferSize), uint8_t(0));
        // Only the first three characters count, in lower case: "ENU" becomes "enu", as the member
        // names are compared with letter case.
        const std::string code = LowerCase(std::string(data.begin(), end).substr(0, 3));
        // The value is outside input: only a plain code may name a member.
        LangCode = ValidLangCode(code) ? code : "enu";
    } else if (result == ERROR_MORE_DATA) {
        LangCode = "enu";
    }
    RegCloseKey(key);
}

void TDDForm::SaveLangReg() const {
    TRegKey key;
    LONG result = RegCreateKeyEx(HKEY_CURRENT_USER, LangRegKey, key);
    if (result == ERROR_SUCCESS) {
        const std::string code = LangCode.substr(0, 3);
        // The size includes the closing zero that REG_SZ data carries: a code of three letters is
        // written as four bytes.
        result =
            RegSetValueEx(key, LangRegValue, REG_SZ, reinterpret_cast<const uint8_t*>(code.c_str()),
                          uint32_t(code.size() + 1));
        RegCloseKey(key);
    }
    // The choice only matters at the next start: the game goes on, and the log says why
    // the language will be asked again.
    if (result != ERROR_SUCCESS)
        AppendLogLine(ProgramFolder, "debug.log", "Cannot write " + RegistryFileName(),
                      "error=" + std::to_string(result));
}

// Adds one radio button for each language member, then loads a language. The buttons must exist
// first, because the names block of a language file captions them by member name.
void TDDForm::InitLanguages() {
    if (!GameFolder) throw Exception("The game archive is not open");
    const int window = Interface.IndexOfWindow("SelectLanguageWindow");
    int32_t n = 0;
    for (const TDirEntry& entry : GameFolder->Dir()) {
        const std::string& name = entry.Name;
        // The length is tested first, since size() - 3 would wrap round for a shorter name.
        if (name.size() < 3 || name.compare(name.size() - 3, 3, "lng") != 0) continue;
        TGButton b;
        b.Name = name;
        b.Kind = bkRadioButton;
        b.GameState = 3;
        b.Images[0] = "RadioButton";
        b.Images[1] = "RadioButtonChecked";
        b.Font = "azbuka";
        // Rows are 30 apart and 20 high: the first runs from 62 to 82, the second from 92 to 112.
        b.Rect = {40, ChoicesTop + 30 * n, 110, ChoicesTop + 20 + 30 * n};
        b.State = name == LangCode + ".lng" ? 2 : 1;
        b.TextX = 65;
        b.TextY = b.Rect.Top;
        // Without their window the buttons would sit on the main screen.
        b.Window = window >= 0 ? window : -2;
        // The interface file numbers its groups upwards from 0, so 100 keeps these choices apart
        // from a smaller number of groups.
        b.RadioGroup = 100;
        b.Tab = -1;
        b.TextColor = b.CurTextColor = ChoiceColor;
        b.MouseOnTextColor = ChoiceHoverColor;
        b.Sound = "Click.wav";
        Interface.Buttons.push_back(std::move(b));
        ++n;
    }
    // The stored code may be well formed and still have no member in this archive, so both are
    // tested.
    if (ValidLangCode(LangCode) && GameFolder->IndexOf(LangCode + ".lng") >= 0) {
        LoadLanguage(LangCode + ".lng");
    } else {
        LangCode = "enu";
        LoadLanguage("enu.lng");
        const int b = Interface.IndexOfButton("enu.lng");
        // The loop above compared names with the old code, so the button of the fallback has to be
        // selected here.
        if (b >= 0) Interface.Buttons[size_t(b)].State = 2;
    }
    LanguageConfirmed = 1;
}

// Can be called again to change the language: captions, hints and texts named in the new file
// replace the old ones, and those it leaves out stay.
void TDDForm::LoadLanguage(const std::string& MemberName) {
    if (!GameFolder) throw Exception("The game archive is not open");
    // Checked before the member is opened, so the error names the language file.
    if (GameFolder->IndexOf(MemberName) < 0)
        throw Exception("Cannot load language file " + MemberName + " (wrong file name)");
    TStringList lines;
    lines.LoadFromStream(GameFolder->Member(MemberName));
    std::vector<std::string> text;
    for (int i = 0; i < lines.Count(); ++i) text.push_back(lines.Strings(i));
    ReadLanguageLines(text);
}

// Each call makes a new reader, so rule captions are filled from the first slot again.
void TDDForm::ReadLanguageLines(const std::vector<std::string>& Lines) {
    TLanguageReader(*this).Read(Lines);
}
