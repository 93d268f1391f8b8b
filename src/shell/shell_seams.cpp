// Where the shell reaches pieces of the game built elsewhere. Until each is joined here it
// does nothing, or gives what the game has before that piece exists.
#include "shell/dd_form.h"

void TDDForm::BindInputEvents() {}

void TDDForm::ReadLanguageCode() {}

void TDDForm::SetUpLanguages() {}

std::string TDDForm::HoverHintPicture() const { return {}; }

TPanelLayout TDDForm::PanelLayout() const {
    return {PosRules.X,        PosRules.Y,        PosRules.DX,       PosRules.Step,
            PosLevelScores,    PosNextRankScores, PosTotalScores,    PosCurrentRankNum,
            PosCurrentRankPic, StatusBarPos,      StatusBarTextColor};
}

// The first control of that name shows the mode.
void TDDForm::ShowFullScreenCheck(bool Checked) {
    const int Index = Interface.IndexOfButton("CBFullScreen");
    if (Index >= 0) Interface.Buttons[size_t(Index)].State = Checked ? 2 : 1;
}
