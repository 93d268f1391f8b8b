// Every hint bubble, placed as the game places it wherever the mouse rests on its control,
// lies whole inside the frame, holds its text, and covers no other control of its screen.
#include "gamecheck.h"
#include "interface/caption_layout.h"

namespace {

// Right and Bottom are the last pixels inside, so sharing a single column counts: a right edge of
// 99 meets a left edge of 99 but not one of 100.
bool Overlap(const TRect& A, const TRect& B) {
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

std::string Place(const TRect& R) {
    return "(" + std::to_string(R.Left) + ", " + std::to_string(R.Top) + ") to (" +
           std::to_string(R.Right) + ", " + std::to_string(R.Bottom) + ")";
}

void CheckOne(TGameChecker& C, const std::string& Language, int32_t Index, int32_t Width,
              int32_t Height) {
    TDDForm& F = C.Form;
    const TInterface& I = F.Interface;
    const TGButton& B = I.Buttons[size_t(Index)];
    const std::string What = Language + ": hint of " + B.Name;
    // In a bubble 200 wide a hint of 195 pixels passes and one of 196 fails.
    if (const int32_t W = DrawnWidth(F.SurfEngine, "azbuka", B.Hint); 5 + W > Width)
        C.Report.Fail("interface.dat", What + " '" + B.Hint + "' is " + std::to_string(W) +
                                           " pixels wide, wider than its bubble");
    const TRect Own = F.ControlScreenRect(Index);
    // The cursor's tip anywhere over the control: at its top and at its bottom.
    for (const int32_t MouseY : {Own.Top, Own.Bottom}) {
        // The mouse position reaches the placement through the form, so it must be set before the
        // place is asked for. CheckHintBubbles puts the old value back.
        F.MouseY = MouseY;
        const TPoint At = F.HintBubblePlace(Index);
        // The -1 makes the edges inclusive, as Overlap expects: a bubble 100 wide at 10 ends at
        // 109, and 799 is the last column allowed.
        const TRect Bubble{At.X, At.Y, At.X + Width - 1, At.Y + Height - 1};
        if (Bubble.Left < 0 || Bubble.Top < 0 || Bubble.Right >= 800 || Bubble.Bottom >= 600)
            C.Report.Fail("interface.dat", What + " at " + Place(Bubble) + " leaves the frame");
        for (size_t k = 0; k < I.Buttons.size(); ++k) {
            const TGButton& O = I.Buttons[k];
            if (int32_t(k) == Index || O.Window != B.Window) continue;
            // Controls on different pages are not on show together, so they cannot be covered. A
            // bookmark is visible from every page and is compared all the same.
            if (O.Tab != -1 && B.Tab != -1 && O.Tab != B.Tab && O.Kind != bkBookmark) continue;
            const TRect R = F.ControlScreenRect(int32_t(k));
            // An empty rectangle, with Right below Left, takes no room on the screen and is passed
            // over.
            if (R.Right >= R.Left && Overlap(R, Bubble))
                C.Report.Fail("interface.dat", What + " at " + Place(Bubble) + " covers " + O.Name +
                                                   " at " + Place(R));
        }
    }
}

// The caption bars of the rules: each lies on the bar of its place on the side panel, and
// every rule kind has a hint whose bubble the check above passes wherever the rule stands.
void CheckRuleHints(TGameChecker& C, const std::string& Language, int32_t Width, int32_t Height) {
    TDDForm& F = C.Form;
    const int u = F.SurfEngine.IndexOfSurface("UnderRule");
    if (u < 0) return;  // reported with the names
    const TSurface& Bar = F.SurfEngine.Surfaces[size_t(u)];
    std::vector<int32_t> Bars;
    // The next name follows from the number found so far, RuleBar1, RuleBar2 and on, so the search
    // ends at the first gap in the numbering.
    for (int b; (b = F.Interface.IndexOfButton("RuleBar" + std::to_string(Bars.size() + 1))) >= 0;)
        Bars.push_back(b);
    if (Bars.empty()) C.Report.Fail("interface.dat", "the rules have no caption bar RuleBar1");
    for (size_t i = 0; i < Bars.size(); ++i) {
        const TGButton& B = F.Interface.Buttons[size_t(Bars[i])];
        // With Y 100 and a step of 30 the third bar belongs at 160.
        const int32_t X = F.PosRules.X, Y = F.PosRules.Y + int32_t(i) * F.PosRules.Step;
        const TRect Own{X, Y, X + Bar.Width - 1, Y + Bar.Height - 1};
        if (B.Window != -1 || B.Rect.Left != Own.Left || B.Rect.Top != Own.Top ||
            B.Rect.Right != Own.Right || B.Rect.Bottom != Own.Bottom)
            C.Report.Fail("interface.dat", Language + ": " + B.Name + " at " + Place(B.Rect) +
                                               " is not the play screen's rule bar at " +
                                               Place(Own));
    }
    // A copy, not a reference: the level's own rules are overwritten below and put back from it at
    // the end.
    const std::vector<TBonusRule> Rules = F.Level.Rules;
    for (uint8_t Kind = 1; Kind <= RuleKinds; ++Kind) {
        if (F.Game.RuleHints[Kind - 1].empty())
            C.Report.Fail(Language, "rule kind " + std::to_string(Kind) + " has no hint");
        TBonusRule Rule;
        Rule.Kind = Kind;
        Rule.Points = RulePoints;
        // Every bar gets the same rule, so one pass tests this kind's hint in each place it can
        // stand. SetRuleHints has to follow, to bring the bars' hints in line with the new rules.
        F.Level.Rules.assign(Bars.size(), Rule);
        F.SetRuleHints();
        for (const int32_t B : Bars)
            if (!F.Interface.Buttons[size_t(B)].Hint.empty())
                CheckOne(C, Language, B, Width, Height);
    }
    // The hints are set again after the rules, or the bars would keep those of the last kind
    // tried.
    F.Level.Rules = Rules;
    F.SetRuleHints();
}

}  // namespace

// Picks the names that end in "lng", in folder order and with case respected. The length test also
// keeps size() - 3 from wrapping round for short names.
std::vector<std::string> LanguageMembers(TGameChecker& C) {
    std::vector<std::string> Members;
    for (const TDirEntry& D : C.Form.GameFolder->Dir())
        if (D.Name.size() > 3 && D.Name.compare(D.Name.size() - 3, 3, "lng") == 0)
            Members.push_back(D.Name);
    return Members;
}

// Loads each language in turn into the live form and checks every hint there, then restores the
// language and the mouse position, so that later checks find the form as it was.
void CheckHintBubbles(TGameChecker& C) {
    TDDForm& F = C.Form;
    const int s = F.SurfEngine.IndexOfSurface("HintWindow");
    if (s < 0) return;  // reported with the names
    const TSurface& Picture = F.SurfEngine.Surfaces[size_t(s)];
    // Noted before the loop loads other languages over the current one.
    const std::string Current = F.LangCode + ".lng";
    const int32_t MouseY = F.MouseY;
    for (const std::string& Language : LanguageMembers(C)) {
        F.LoadLanguage(Language);
        for (size_t i = 0; i < F.Interface.Buttons.size(); ++i)
            if (!F.Interface.Buttons[i].Hint.empty() && F.Interface.Buttons[i].Window != -2)
                CheckOne(C, Language, int32_t(i), Picture.Width, Picture.Height);
        // Runs while this language is still loaded, since it reads the rule hints from the form.
        CheckRuleHints(C, Language, Picture.Width, Picture.Height);
    }
    F.LoadLanguage(Current);
    F.MouseY = MouseY;
}
