// The game archive's hand-written data and the checks that guard it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "codepage.h"
#include "data_checks.h"
#include "effects_check.h"
#include "interface_model.h"

namespace {

// Reads a data file in binary, so line ends arrive unchanged, and converts it from UTF-8 to one
// byte per character. The conversion throws on a character Windows-1252 lacks, which fails the
// test that asked for the text.
std::string GameText(const std::string& member) {
    std::ifstream in(std::string(QUILLORA_GAME_DATA_DIR) + "/" + member, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return Utf8ToCp1252(s.str());
}

// Every glyph 8 pixels wide and 16 high, every picture 20 x 20.
UiMetrics FixedMetrics() {
    UiMetrics m;
    // Width goes by bytes, which equals characters only once a text is in Windows-1252.
    m.FirstFontWidth = [](const std::string& t) { return static_cast<int>(t.size()) * 8; };
    m.FirstFontHeight = 16;
    m.FontHeight = [](const std::string&) { return 16; };
    // An unnamed picture has width -1, which sets it apart from a real one.
    m.SurfaceWidth = [](const std::string& s) { return s.empty() ? -1 : 20; };
    return m;
}

// Looks for a part of a message, so a test needs neither the full wording nor the order of the
// errors.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
    for (const auto& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(GameDataCodePage, ConvertsToWindows1252AndRefusesTheRest) {
    // Two-byte and three-byte sequences each shrink to a single byte: the euro sign's e2 82 ac
    // becomes 80.
    EXPECT_EQ(Utf8ToCp1252("Men\xc3\xbc \xc3\x9f \xe2\x82\xac \xe2\x80\x9e\xe2\x80\x9c"),
              "Men\xfc \xdf \x80 \x84\x93");
    EXPECT_THROW(Utf8ToCp1252("\xce\xa9"), std::runtime_error);  // Greek capital omega
    EXPECT_THROW(Utf8ToCp1252("ab\xc3"), std::runtime_error);    // cut off in a sequence
    EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20ac');
    // Windows-1252 assigns no character to 0x81, and the answer for such a byte is zero.
    EXPECT_EQ(Cp1252ToUnicode(0x81), U'\0');
}

TEST(GameDataLanguage, ContinuationLinesJoinCaptionsAndBreakTextBlocks) {
    const UiMetrics m = FixedMetrics();
    UiModel ui = ReadInterface(
        "[button] Go\n[text] x\n[font] azbuka\n[rect] 0 0 100 20\n"
        "[textblock] Note\n[font] azbuka\n[rect] 0 40 20 40\n",
        m);
    // Both entries use the "[b]" tag, and the name after it picks the control. A line starting
    // with "~" continues the entry above it.
    ApplyLanguage(ui, ReadLanguage("[b] Go New\n~ game\n[b] Note one two\n~ three\n"), m);
    // The continuation is joined without a space: "New" and "game" make "Newgame".
    EXPECT_EQ(ui.Controls[0].Text, "Newgame");
    // The caption is centred again after the change: seven letters take 56 of 100 pixels, so it
    // starts at 22.
    EXPECT_EQ(ui.Controls[0].TextX, (100 - 7 * 8) / 2);
    // In a text block each line ends with "~", the last one included.
    EXPECT_EQ(ui.Controls[1].Text, "one two~three~");
}

TEST(GameDataChecks, FindTheFaultsThatBreakTheGameQuietly) {
    const UiMetrics m = FixedMetrics();
    const std::string text =
        "[rulecaptions]\na\nb\nc\nd\ne\n[/rulecaptions]\n"
        "[window] W\n[windowsurfname] P\n[windowrect] 700 500 800 600\n"
        "[button] Far\n[images] B B B\n[font] azbuka\n[rect] 90 10 130 30\n"
        "[button] Far\n[images] B B B\n[font] azbuka\n[rect] 0 0 10 10\n"
        "[textblock] BlockTextReplaceGame\n[line] Replace %name\n";
    const UiModel ui = ReadInterface(text, m);
    const auto textErrors = CheckInterfaceText(text, ui);
    EXPECT_TRUE(Mentions(textErrors, "exactly six lines"));
    EXPECT_TRUE(Mentions(textErrors, "Far is defined twice"));
    EXPECT_TRUE(Mentions(textErrors, "BlockTextReplaceGame has no standalone %name"));
    EXPECT_TRUE(Mentions(textErrors, "window StartMenuWindow is missing"));

    ArtCatalog art;
    // The first Far starts at 90 in its window, so B ends at 90 + 41 = 131, beyond the 100 pixels
    // of P. With the window at 700 that is 831 on the screen.
    art.Pictures = {{"P", {100, 100}}, {"B", {41, 21}}};
    art.Fonts = {{"azbuka", 16}};
    art.TextWidth = [](const std::string&, const std::string& t) {
        return static_cast<int>(t.size()) * 8;
    };
    const auto layoutErrors = CheckInterfaceLayout(ui, art);
    EXPECT_TRUE(
        Mentions(layoutErrors, "control Far (line 11) picture 'B' reaches outside the frame"));
    EXPECT_TRUE(
        Mentions(layoutErrors, "control Far (line 11) picture leaves the picture of window W"));
    // The second Far sits at the window's corner, where B fits, so it must draw no complaint about
    // its picture.
    EXPECT_FALSE(Mentions(layoutErrors, "line 15) picture"));
    EXPECT_TRUE(Mentions(layoutErrors, "loading screen names the missing picture"));

    // A rule caption is read on its bar: one longer than the bar holds runs off its end.
    const UiModel rules =
        ReadInterface("[posrules] 600 300 96 58\n[rulecaptions]\nPair: short\n" +
                          std::string(22, 'x') + "\nc\nd\ne\nf\n[/rulecaptions]\n",
                      m);
    // The long caption takes 22 x 8 = 176 pixels and is refused on a bar 190 wide, so a caption
    // does not get the whole bar. "Pair: short" takes 88 and passes.
    art.Pictures["UnderRule"] = {190, 19};
    const auto ruleErrors = CheckInterfaceLayout(rules, art);
    EXPECT_TRUE(Mentions(ruleErrors, "rule caption '" + std::string(22, 'x') +
                                         "' is 176 pixels wide, more than its bar holds"));
    EXPECT_FALSE(Mentions(ruleErrors, "'Pair: short' is"));
}

TEST(GameDataChecks, LanguagesMustCoverEveryText) {
    // The control has both a text and a hint, so a language needs a "[b]" and an "[h]" entry for
    // it.
    const UiModel ui = ReadInterface("[button] Go\n[text] Go\n[hint] Start\n", FixedMetrics());
    const std::string good =
        "[languagenames]\nenu.lng English\ndeu.lng Deutsch\n[/languagenames]\n"
        "[rulecaptions]\n1\n2\n3\n4\n5\n6\n[/rulecaptions]\n[progressbartext] Loading\n"
        "[mayclickonpassed] a\n[mayclick] b\n[cannotclick] c\n[cannotclickongold] d\n"
        "[b] Go Go\n[h] Go Start\n";
    // The hints stay apart from the rest so that the second half of the test can add a damaged
    // block instead.
    const std::string hints = "[rulehints]\nA\nB\nC\nD\nE\nF\n[/rulehints]\n";
    EXPECT_TRUE(CheckLanguages(ui, {{"enu.lng", good + hints}, {"deu.lng", good + hints}}).empty());
    // The blank second line still counts as a hint's place, so only kind 2 is reported and C stays
    // the third. The German text lacks nearly everything: its missing hint block is reported both
    // as a block and for the single kinds.
    const auto errors =
        CheckLanguages(ui, {{"enu.lng", good + "[rulehints]\nA\n\nC\nD\nE\nF\n[/rulehints]\n"},
                            {"deu.lng", "[b] Gone x\n"}});
    EXPECT_TRUE(Mentions(errors, "enu.lng has no hint for rule kind 2"));
    EXPECT_TRUE(Mentions(errors, "deu.lng needs one rule-hint block"));
    EXPECT_TRUE(Mentions(errors, "deu.lng has no hint for rule kind 1"));
    EXPECT_TRUE(Mentions(errors, "deu.lng has no hint for Go"));
    EXPECT_TRUE(Mentions(errors, "deu.lng captions the unknown control Gone"));
    EXPECT_TRUE(Mentions(errors, "deu.lng does not name the language enu.lng"));
    EXPECT_TRUE(Mentions(errors, "deu.lng needs one rule-caption block"));
}

TEST(GameDataChecks, EffectBlocksMustLiveAndNotHideTheHeldPiece) {
    // Each block breaks a rule of its own. CardCursor adds two clones to its endless effect,
    // PutFishka links an effect to the piece it draws although the two names differ in case,
    // BonusWork sets no spark vector, and StartMenuEffect gives neither lifetime nor frame count.
    // The last two also lack "create", and FinishLevel is left out.
    const std::string text =
        "[effecttype] CardCursor create\n[effect]\n[surfname] S\n[timetolive] -1\n[framesnumber] "
        "1\n"
        "[roundcloneeffect]\n[roundsurfname] S\n[roundnum] 2\n[roundttl] 5\n[roundttm] "
        "5\n[roundframen] 1\n"
        "[effecttype] PutFishka create\n[effect]\n[surfname] %Fishka1\n[fishkaundereffect] "
        "%fishka1\n"
        "[timetolive] 5\n[framesnumber] 1\n"
        "[effecttype] BonusWork\n[sparkcloneeffect]\n[sparksurfname] Gone\n[sparknum] "
        "3\n[sparkframen] 1\n"
        "[effecttype] StartMenuEffect\n[effect]\n[surfname] S\n";
    // Only picture S exists for this check, which makes "Gone" a missing one.
    const auto errors = CheckEffectTypes(text, [](const std::string& s) { return s == "S"; });
    EXPECT_TRUE(Mentions(errors, "CardCursor (line 1): must make exactly one live effect"));
    EXPECT_TRUE(Mentions(errors, "linked to the held piece"));
    EXPECT_TRUE(Mentions(errors, "spark vector other than (0, 0)"));
    EXPECT_TRUE(Mentions(errors, "missing picture 'Gone'"));
    EXPECT_TRUE(Mentions(errors, "needs a lifetime"));
    EXPECT_TRUE(Mentions(errors, "needs a frame count"));
    EXPECT_TRUE(Mentions(errors, "without \"create\" never starts"));
    EXPECT_TRUE(Mentions(errors, "effect type FinishLevel is missing"));
}

// The shipped texts; their art and widths are checked by the tool that builds them.
TEST(GameDataShipped, TextsAreCompleteAndConsistent) {
    const std::string iface = GameText("interface.dat");
    const UiModel ui = ReadInterface(iface, FixedMetrics());
    // Comparing with an empty list, rather than asking whether it is empty, prints the errors
    // themselves when the test fails.
    EXPECT_EQ(CheckInterfaceText(iface, ui), std::vector<std::string>{});
    EXPECT_EQ(
        CheckLanguages(ui, {{"enu.lng", GameText("enu.lng")}, {"deu.lng", GameText("deu.lng")}}),
        std::vector<std::string>{});
    // The lookup accepts every picture name, so only the structure of the effect blocks is judged
    // here.
    EXPECT_EQ(
        CheckEffectTypes(GameText("EffectsType.dat"), [](const std::string&) { return true; }),
        std::vector<std::string>{});
    EXPECT_EQ(ui.FinishLevelMusic, "finishlevel.it");
    EXPECT_EQ(ui.FinishGameMusic, "finishgame.it");
}
