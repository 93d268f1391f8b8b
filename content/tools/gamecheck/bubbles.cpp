// Every hint bubble, placed as the game places it wherever the mouse rests on its control,
// lies whole inside the frame, holds its text, and covers no other control of its screen.
#include "gamecheck.h"
#include "interface/caption_layout.h"

namespace {

// The edges are inclusive: a rectangle ending at Right 10 overlaps one that starts at Left 10, but
// not one that starts at 11.
bool Overlap(const TRect& A, const TRect& B) {
    return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}

std::string Place(const TRect& R) {
    return "(" + std::to_string(R.Left) + ", " + std::to_string(R.Top) + ") to (" +
           std::to_string(R.Right) + ", " + std::to_string(R.Bottom) + ")";
}

// Moves F.MouseY, which the caller has to put back afterwards.
void CheckOne(TGameChecker& C, const std::string& Language, int32_t Index, int32_t Width,
              int32_t Height) {
    TDDForm& F = C.Form;
    const TInterface& I = F.Interface;
    const TGButton& B = I.Buttons[size_t(Index)];
    const std::string What = Language + ": hint of " + B.Name;
    // The text starts 5 pixels inside the bubble, and may then run right up to its last column.
    if (5 + DrawnWidth(F.SurfEngine, "azbuka", B.Hint) > Width)
        C.Report.Fail("interface.dat", What + " '" + B.Hint + "' is wider than its bubble");
    const TRect Own = F.ControlScreenRect(Index);
    // The cursor's tip anywhere over the control: at its top and at its bottom.
    for (const int32_t MouseY : {Own.Top, Own.Bottom}) {
        F.MouseY = MouseY;
        const TPoint At = F.HintBubblePlace(Index);
        // Right and Bottom are the last pixels covered: a bubble 100 wide at X 700 ends at 799 and
        // passes, at 701 it fails.
        const TRect Bubble{At.X, At.Y, At.X + Width - 1, At.Y + Height - 1};
        if (Bubble.Left < 0 || Bubble.Top < 0 || Bubble.Right >= 800 || Bubble.Bottom >= 600)
            C.Report.Fail("interface.dat", What + " at " + Place(Bubble) + " leaves the frame");
        for (size_t k = 0; k < I.Buttons.size(); ++k) {
            const TGButton& O = I.Buttons[k];
            if (int32_t(k) == Index || O.Window != B.Window) continue;
            // Controls of two different tabs are not on screen together, so they cannot be
            // covered. A control with tab -1 belongs to no single tab, and bookmarks stay visible
            // on each tab, so both are still compared.
            if (O.Tab != -1 && B.Tab != -1 && O.Tab != B.Tab && O.Kind != bkBookmark) continue;
            const TRect R = F.ControlScreenRect(int32_t(k));
            if (R.Right >= R.Left && Overlap(R, Bubble))
                C.Report.Fail("interface.dat", What + " at " + Place(Bubble) + " covers " + O.Name +
                                                   " at " + Place(R));
        }
    }
}

}  // namespace

// Matches the last three letters, in lower case, and asks for at least one character before them.
std::vector<std::string> LanguageMembers(TGameChecker& C) {
    std::vector<std::string> Members;
    for (const TDirEntry& D : C.Form.GameFolder->Dir())
        if (D.Name.size() > 3 && D.Name.compare(D.Name.size() - 3, 3, "lng") == 0)
            Members.push_back(D.Name);
    return Members;
}

// Loads each language into the shared form, since texts and thus hint widths change with it, and
// puts the former language and mouse position back at the end.
void CheckHintBubbles(TGameChecker& C) {
    TDDForm& F = C.Form;
    const int s = F.SurfEngine.IndexOfSurface("HintWindow");
    if (s < 0) return;  // reported with the names
    const TSurface& Picture = F.SurfEngine.Surfaces[size_t(s)];
    const std::string Current = F.LangCode + ".lng";
    const int32_t MouseY = F.MouseY;
    for (const std::string& Language : LanguageMembers(C)) {
        F.LoadLanguage(Language);
        for (size_t i = 0; i < F.Interface.Buttons.size(); ++i)
            if (!F.Interface.Buttons[i].Hint.empty() && F.Interface.Buttons[i].Window != -2)
                CheckOne(C, Language, int32_t(i), Picture.Width, Picture.Height);
    }
    F.LoadLanguage(Current);
    F.MouseY = MouseY;
}
