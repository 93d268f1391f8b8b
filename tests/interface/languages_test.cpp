/*
 * Checks how a form picks its language from the registry and puts the texts of the archive's .lng
 * members into an interface that is already in place. The registry tests use LoadReg and
 * SaveLangReg, with Store and Stored working on the same key from outside the form. The language
 * tests fill an archive and call InitLanguages or LoadLanguage, or pass text straight to
 * ReadLanguageLines through Lang. Controls must exist before a language is applied, since captions
 * and hints find them by name.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "archive/words.h"
#include "interface_fixture.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/string_list.h"
#include "platform/winapi/registry.h"
#include "support/config_home.h"

namespace {

const std::string LangKey = "Software\\Brindlecot\\Quillora";

// Main-screen controls, then the options window and the language window (index 1).
const char* const LanguageInterface = R"([button] StartGame
[text] Start
[rect] 10 10 90 30
[textshift] 3 -2
[checkbox] CBFullScreen
[images] Box BoxOn
[rect] 10 40 30 60
[checkbox] CBNoPicture
[rect] 10 70 30 90
[textblock] HelpText
[rect] 20 100 8 0
[edit] PlayerName
[text] Ann
[rect] 20 120 200 140
[window] OptionsWindow
[window] SelectLanguageWindow
)";

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The surfaces are added before Read so that their sizes are known when captions are placed: a
// language button's picture takes 20 pixels, that of CBFullScreen 16.
struct TLanguageForm : TInterfaceForm {
    TLanguageForm() {
        AddSurface("RadioButton", 20, 20, 0);
        AddSurface("Box", 16, 16, 0);
        Read(LanguageInterface);
        Form.GameFolder = std::make_unique<TFileFolder>(TFileFolder::CreateNew("game.zxc"));
    }
    void Member(const std::string& Name, const std::string& Text) {
        TMemoryStream s;
        s.Write(Text.data(), int64_t(Text.size()));
        Form.GameFolder->AddFile(Name, 0, s);
    }
    void Lang(const std::string& Text) { Form.ReadLanguageLines(Lines(Text)); }
};

// Points the registry stand-in at a folder of the test's own.
class LanguageRegistry : public ::testing::Test {
protected:
    // The size counts the terminating zero, so "DEU" is written as 4 bytes.
    static void Store(const std::string& Value) {
        TRegKey key;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, LangKey, key), ERROR_SUCCESS);
        ASSERT_EQ(
            RegSetValueEx(key, "LangStr", REG_SZ, reinterpret_cast<const uint8_t*>(Value.c_str()),
                          uint32_t(Value.size() + 1)),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Gives "?" when the key or the value is absent. The zeroed buffer ends the string even for
    // data without a terminator, if shorter than 64 bytes.
    static std::string Stored() {
        TRegKey key;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, LangKey, KEY_READ, key) != ERROR_SUCCESS) return "?";
        uint8_t data[64] = {};
        uint32_t size = sizeof data;
        const LONG r = RegQueryValueEx(key, "LangStr", nullptr, data, &size);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? std::string(reinterpret_cast<char*>(data)) : "?";
    }

    // GoogleTest builds a new fixture object for each test, so the case with no key at all does
    // not see what another test stored.
    TConfigHome ConfigHome;
};

}  // namespace

// LoadReg has three outcomes: no key leaves LangCode alone, a key without LangStr empties it, and
// a value gives its first three characters in lower case or, if refused, "enu".
TEST_F(LanguageRegistry, ReadsTheCodeLowerCasedAndRefusesWhatCannotBeOne) {
    TDDForm form;
    form.LangCode = "xyz";
    form.LoadReg();  // no key at all: the code stays
    EXPECT_EQ(form.LangCode, "xyz");

    TRegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, LangKey, key), ERROR_SUCCESS);
    RegCloseKey(key);
    form.LoadReg();  // the key without the value: no code yet
    EXPECT_EQ(form.LangCode, "");

    struct Case {
        std::string Stored, Code;
    };
    // Digits pass, but a dot, slash or backslash among the first three characters does not, nor
    // does a shorter value. Length is judged before cutting: 23 characters give "ddd", 24 give
    // "enu".
    for (const Case& c : {Case{"DEU", "deu"}, Case{"Deutsch", "deu"}, Case{"en1", "en1"},
                          Case{"../x", "enu"}, Case{"a/b", "enu"}, Case{"e\\n", "enu"},
                          Case{"en", "enu"}, Case{"", "enu"}, Case{"d.u", "enu"},
                          Case{std::string(23, 'd'), "ddd"}, Case{std::string(24, 'd'), "enu"}}) {
        Store(c.Stored);
        form.LangCode = "xyz";
        form.LoadReg();
        EXPECT_EQ(form.LangCode, c.Code) << c.Stored;
    }
}

// SaveLangReg cuts to three characters but neither pads nor refuses: "e" is stored as it is,
// although loading turns a code as short as "en" into "enu".
TEST_F(LanguageRegistry, SavesTheFirstThreeCharactersAndReadsThemBack) {
    TDDForm form;
    form.LangCode = "deu";
    form.SaveLangReg();
    EXPECT_EQ(Stored(), "deu");
    form.LangCode = "";
    form.LoadReg();
    EXPECT_EQ(form.LangCode, "deu");

    form.LangCode = "engl";
    form.SaveLangReg();
    EXPECT_EQ(Stored(), "eng");
    form.LangCode = "e";
    form.SaveLangReg();
    EXPECT_EQ(Stored(), "e");
}

TEST(Languages, RadioButtonsComeFromTheLanguageMembersInArchiveOrder) {
    TLanguageForm t;
    t.Member("deu.lng", "[languagenames]\ndeu.lng Deutsch Sprache\nenu.lng\n[/languagenames]\n");
    t.Member("readme.txt", "");
    t.Member("old.LNG", "");
    t.Member("enu.lng", "");
    t.Form.LangCode = "deu";
    const size_t before = t.Form.Interface.Buttons.size();
    t.Form.InitLanguages();

    ASSERT_EQ(t.Form.Interface.Buttons.size(), before + 2);
    // Taken only after InitLanguages, because appending buttons may move the vector's elements.
    const TGButton& deu = t.Form.Interface.Buttons[before];
    EXPECT_EQ(deu.Name, "deu.lng");
    EXPECT_EQ(t.Form.Interface.Buttons[before + 1].Name, "enu.lng");
    EXPECT_EQ(deu.Kind, bkRadioButton);
    EXPECT_EQ(deu.GameState, 3);
    EXPECT_EQ(deu.Images[0], "RadioButton");
    EXPECT_EQ(deu.Images[1], "RadioButtonChecked");
    EXPECT_EQ(deu.Images[2], "");
    EXPECT_EQ(deu.Font, "azbuka");
    EXPECT_EQ(deu.Window, 1);
    EXPECT_EQ(deu.RadioGroup, 100);
    EXPECT_EQ(deu.Tab, -1);
    EXPECT_EQ(deu.TextColor, 0xC8F0FFu);
    EXPECT_EQ(deu.CurTextColor, 0xC8F0FFu);
    EXPECT_EQ(deu.MouseOnTextColor, 0xA0FFFFu);
    EXPECT_EQ(deu.Sound, "Click.wav");
    EXPECT_EQ(deu.Hint, "");
    EXPECT_EQ(deu.State, 2);
    EXPECT_EQ(t.Button("enu.lng").State, 1);
    // Only the first word is the caption; the picture's 20 pixels, then 5, then "Deutsch".
    EXPECT_EQ(deu.Text, "Deutsch");
    // 40 + 20 + 5 = 65 for the text, and 65 + 7 * 4 = 93 for the right edge.
    EXPECT_EQ(deu.TextX, 65);
    EXPECT_EQ(deu.TextY, 62 + (20 - FontHeight) / 2);
    EXPECT_EQ(deu.Rect, (TRect{40, 62, 40 + 20 + 7 * GlyphWidth + 5, 82}));
    // The second row, with no caption word: no caption.
    const TGButton& enu = t.Button("enu.lng");
    EXPECT_EQ(enu.Rect.Top, 92);
    EXPECT_EQ(enu.Rect.Bottom, 112);
    EXPECT_EQ(enu.Text, "");
    EXPECT_EQ(enu.Rect.Right, 40 + 20 + 5);
    EXPECT_EQ(t.Form.LanguageConfirmed, 1);
}

// A code with no member falls back to "enu", and LangCode is rewritten to match. With "deu" the
// texts of DEU.lng are applied, yet neither language button is checked.
TEST(Languages, TheCurrentCodeOrEnglishIsApplied) {
    struct Case {
        std::string Code, Applied, Checked;
    };
    for (const Case& c : {Case{"deu", "deu", "deu.lng"}, Case{"fra", "enu", "enu.lng"},
                          Case{"", "enu", "enu.lng"}, Case{"../", "enu", "enu.lng"}}) {
        TLanguageForm t;
        t.Member("enu.lng", "[b] StartGame enu\n");
        t.Member("DEU.lng", "[b] StartGame deu\n");
        t.Form.LangCode = c.Code;
        t.Form.InitLanguages();
        EXPECT_EQ(t.Form.LangCode, c.Applied) << c.Code;
        EXPECT_EQ(t.Button("StartGame").Text, c.Applied) << c.Code;
        // The member found without regard to case is applied, but only an exact name checks.
        EXPECT_EQ(t.Button("enu.lng").State, c.Checked == "enu.lng" ? 2 : 1) << c.Code;
        EXPECT_EQ(t.Button("DEU.lng").State, 1) << c.Code;
    }
}

// No interface is read here, so no window can own the button. It is still made, with window -2,
// which is neither the main screen (-1) nor an index.
TEST(Languages, WithoutTheLanguageWindowTheButtonsAreNeverShown) {
    TInterfaceForm t;
    t.Form.GameFolder = std::make_unique<TFileFolder>(TFileFolder::CreateNew("game.zxc"));
    t.Form.GameFolder->AddFile("enu.lng", 0, TMemoryStream());
    t.Form.InitLanguages();
    EXPECT_EQ(t.Button("enu.lng").Window, -2);
}

// [b] starts a caption afresh and "~" adds to the control last named; a button's text is then
// centred again and its kept [textshift] applied.
TEST(Languages, CaptionsAreReplacedContinuedAndLaidOutAgain) {
    TLanguageForm t;
    t.Lang("[b] StartGame New  game\n");
    const TGButton& start = t.Button("StartGame");
    EXPECT_EQ(start.Text, "New game");
    // "New game" is 32 pixels wide: 10 + 24 + 3 = 37. With the "s" below it is 36 and starts at
    // 35, so the shift is not added up.
    EXPECT_EQ(start.TextX, 10 + (80 - 8 * GlyphWidth) / 2 + 3);
    EXPECT_EQ(start.TextY, 10 + (20 - FontHeight) / 2 - 2);
    t.Lang("[b] StartGame New  game\n  ~ s\n");
    EXPECT_EQ(start.Text, "New games");
    EXPECT_EQ(start.TextX, 10 + (80 - 9 * GlyphWidth) / 2 + 3);

    t.Lang("[b] HelpText One  two\n~ Three\n~Four five\n");
    EXPECT_EQ(t.Button("HelpText").Text, "One two~Three~Four five~");

    // A continuation with no control named yet names its own.
    t.Lang("~ StartGame Go on\n~ now\n");
    // The name is forgotten between Lang calls, so the first "~" here takes StartGame as a name.
    // It clears nothing: both pieces join the old "New games" with no blank between.
    EXPECT_EQ(start.Text, "New gamesGo onnow");

    // Edit fields keep their caption place; unknown controls change nothing.
    const int32_t editX = t.Button("PlayerName").TextX;
    // Nobody is not found, so PlayerName stays the current control and gets "more". A [b] with no
    // words after the name empties the caption.
    t.Lang("[b] PlayerName Bob\n[b] Nobody Text\n~ more\n[b] StartGame\n");
    EXPECT_EQ(t.Button("PlayerName").Text, "Bobmore");
    EXPECT_EQ(t.Button("PlayerName").TextX, editX);
    EXPECT_EQ(start.Text, "");

    // Keys are found whatever their case and after leading control characters.
    t.Lang("\x01[B] StartGame Again\n");
    EXPECT_EQ(start.Text, "Again");
}

TEST(Languages, HintsAndTextsAreReplacedNotAppended) {
    TLanguageForm t;
    t.Form.Interface.ProgressBar.TextRect = {0, 0, 100, 20};
    t.Form.Interface.ProgressBar.Font = "azbuka";
    t.Form.MayClickText = "old";
    // The second pass would double a text that was appended.
    for (int pass = 0; pass < 2; ++pass)
        t.Lang(
            "[h] StartGame Begin   here\n[mayclick] Click  me\n[cannotclick] No\n"
            "[mayclickonpassed] Again\n[cannotclickongold] Gold\n"
            "[progressbartext] Loading now\n");
    EXPECT_EQ(t.Button("StartGame").Hint, "Begin here");
    EXPECT_EQ(t.Form.MayClickText, "Click me");
    EXPECT_EQ(t.Form.CannotClickText, "No");
    EXPECT_EQ(t.Form.MayClickOnPassedText, "Again");
    EXPECT_EQ(t.Form.CannotClickOnGoldText, "Gold");
    EXPECT_EQ(t.Form.Interface.ProgressBar.Text, "Loading now");
    EXPECT_EQ(t.Form.Interface.ProgressBar.TextPos,
              (TPoint{(100 - 11 * GlyphWidth) / 2, (20 - FontHeight) / 2}));

    t.Lang("[h] StartGame\n[mayclick]\n");
    EXPECT_EQ(t.Button("StartGame").Hint, "");
    EXPECT_EQ(t.Form.MayClickText, "");
}

// Captions are whole lines, with blanks and tabs kept, and a rule takes the one at its Kind less
// 1: kind 6 gets RuleCaptions[5], "Six".
TEST(Languages, RuleCaptionsReachTheRulesOfTheLevel) {
    TLanguageForm t;
    t.Form.Level.Rules.resize(3);
    t.Form.Level.Rules[0].Kind = 6;
    t.Form.Level.Rules[1].Kind = 1;
    t.Form.Level.Rules[2].Kind = 9;  // no such kind: its caption stays
    t.Form.Level.Rules[2].Caption = "kept";
    t.Lang("[rulecaptions]\nOne  a\n\tTwo\n3\n4\n5\nSix\n[/rulecaptions]\nAfter\n");
    EXPECT_EQ(t.Form.Game.RuleCaptions[0], "One  a");
    EXPECT_EQ(t.Form.Game.RuleCaptions[1], "\tTwo");
    EXPECT_EQ(t.Form.Level.Rules[0].Caption, "Six");
    EXPECT_EQ(t.Form.Level.Rules[1].Caption, "One  a");
    EXPECT_EQ(t.Form.Level.Rules[2].Caption, "kept");

    // With fewer lines the closing line is a caption too, and still closes the block.
    t.Lang("[rulecaptions]\nA\nB\n[/rulecaptions]\n[b] StartGame x\n");
    // Only three lines were taken, so "4" is left over from the block before, and [b] is read as a
    // key again.
    EXPECT_EQ(t.Form.Game.RuleCaptions[2], "[/rulecaptions]");
    EXPECT_EQ(t.Form.Game.RuleCaptions[3], "4");
    EXPECT_EQ(t.Button("StartGame").Text, "x");
}

// InitLanguages loads enu.lng once and two more loads follow. A layout that started from an edge
// already widened by a caption would move it on the second load.
TEST(Languages, LoadingTwiceLeavesEveryCaptionWhereTheFirstLoadPutIt) {
    TLanguageForm t;
    t.Member("enu.lng",
             "[languagenames]\nenu.lng English\n[/languagenames]\n[b] StartGame New game\n"
             "[b] CBFullScreen Full screen\n[b] CBNoPicture Ab\n");
    t.Form.InitLanguages();
    auto places = [&] {
        std::vector<std::array<int32_t, 3>> p;
        for (const TGButton& b : t.Form.Interface.Buttons)
            p.push_back({b.TextX, b.TextY, b.Rect.Right});
        return p;
    };
    const auto first = places();
    // A box with its picture: picture, 5 pixels, then the caption.
    EXPECT_EQ(t.Button("CBFullScreen").TextX, 10 + 16 + 5);
    EXPECT_EQ(t.Button("CBFullScreen").Rect.Right, 10 + 16 + 11 * GlyphWidth + 5);
    // Without its picture the box takes no room.
    EXPECT_EQ(t.Button("CBNoPicture").TextX, 15);
    EXPECT_EQ(t.Button("CBNoPicture").Rect.Right, 10 + 2 * GlyphWidth + 5);
    t.Form.LoadLanguage("enu.lng");
    t.Form.LoadLanguage("ENU.LNG");
    EXPECT_EQ(places(), first);
}

TEST(Languages, SmallDesktopsNeverShowTheFullScreenBox) {
    for (int width : {640, 800, 801}) {
        TLanguageForm t;
        t.Form.Settings.DesktopWidth = width;
        // Even a text with no lines hides the box on a desktop up to 800 wide, so this hangs on no
        // key.
        t.Lang("");
        EXPECT_EQ(t.Button("CBFullScreen").Window, width <= 800 ? -2 : -1) << width;
    }
}

// The error text holds the member's name. InitLanguages falls back to English only, so with
// deu.lng alone and code "fra" it throws instead of taking German; a null GameFolder throws too.
TEST(Languages, AMissingMemberOrArchiveIsAnErrorNamingIt) {
    TLanguageForm t;
    try {
        t.Form.LoadLanguage("fra.lng");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("fra.lng"), std::string::npos) << e.what();
    }
    // Neither the code's member nor English.
    t.Member("deu.lng", "");
    t.Form.LangCode = "fra";
    EXPECT_THROW(t.Form.InitLanguages(), Exception);
    t.Form.GameFolder.reset();
    EXPECT_THROW(t.Form.LoadLanguage("enu.lng"), Exception);
    EXPECT_THROW(t.Form.InitLanguages(), Exception);
}

#ifdef QUILLORA_GAME_ARCHIVE
// The shipped archive, read as the game reads it: Windows-1252 text with CR LF.
TEST(Languages, TheShippedLanguagesNameOnlyRealControls) {
    TInterfaceForm t;
    t.Form.GameFolder = std::make_unique<TFileFolder>(QUILLORA_GAME_ARCHIVE);
    t.Form.LoadInterface("interface.dat");
    t.Form.LangCode = "deu";
    t.Form.InitLanguages();
    EXPECT_EQ(t.Button("deu.lng").State, 2);
    EXPECT_EQ(t.Button("enu.lng").Text, "English");
    EXPECT_EQ(t.Button("deu.lng").Text, "Deutsch");
    // The single byte 0xFC is u with umlaut in Windows-1252: captions keep the archive's bytes and
    // are not turned into UTF-8.
    EXPECT_EQ(t.Button("GameMenu").Text, "Men\xfc");

    for (const char* member : {"enu.lng", "deu.lng"}) {
        SCOPED_TRACE(member);
        t.Form.LoadLanguage(member);
        for (const std::string& c : t.Form.Game.RuleCaptions) {
            // A caption starting with "[" would mean that the block held fewer than six lines and
            // its closing line was stored.
            EXPECT_FALSE(c.empty());
            EXPECT_NE(c[0], '[') << c;
        }
        EXPECT_FALSE(t.Form.MayClickText.empty());
        EXPECT_FALSE(t.Form.Interface.ProgressBar.Text.empty());
        // The member is read again as raw lines, because the loader passes over unknown names
        // silently and would not show a misspelt control.
        TStringList lines;
        lines.LoadFromStream(t.Form.GameFolder->Member(member));
        int named = -1;
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines.Strings(i);
            const std::string key = ExtractWord(line, 1);
            if (key == "[b]" || key == "[h]") {
                named = t.Form.Interface.IndexOfButton(ExtractWord(line, 2));
                EXPECT_GE(named, 0) << line;
            }
            // Continued captions of other controls would run their words together.
            if (key.rfind('~', 0) == 0 && named >= 0) {
                // The key is tested only at its start, and named stays -1 until a [b] or [h] line,
                // which must not become an index.
                EXPECT_EQ(t.Form.Interface.Buttons[size_t(named)].Kind, bkTextBlock) << line;
            }
        }
        for (const TGButton& b : t.Form.Interface.Buttons)
            EXPECT_EQ(b.Text.find(NoWord), std::string::npos) << b.Name;
    }
    // deu.lng was loaded last in the loop, so its texts stand until enu.lng replaces them.
    EXPECT_EQ(t.Button("StartGame").Text, "Neues Spiel");
    t.Form.LoadLanguage("enu.lng");
    EXPECT_EQ(t.Button("StartGame").Text, "New game");
}
#endif
