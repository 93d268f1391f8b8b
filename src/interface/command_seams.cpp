// Where the commands reach the frame, the effects, the display, the languages and the
// pointer's state. Those are built elsewhere; until they are joined here these keep their
// state in StandIns or do nothing.
#include "shell/dd_form.h"

void TDDForm::RedrawNow() {}

void TDDForm::RestartStartMenuEffect() {}

void TDDForm::CloseMainForm() {}

bool TDDForm::ReopenDisplay() { return false; }

void TDDForm::ApplyLanguage(const std::string&) {}

void TDDForm::SaveLanguageChoice() {}

std::string TDDForm::LanguageCode() const { return StandIns.LanguageCode; }

void TDDForm::SetLanguageCode(const std::string& Code) { StandIns.LanguageCode = Code; }

bool TDDForm::LanguageChosen() const { return StandIns.LanguageChosen; }

void TDDForm::SetLanguageChosen(bool Chosen) { StandIns.LanguageChosen = Chosen; }

bool TDDForm::FullScreenToggled() const { return StandIns.FullScreenToggled; }

void TDDForm::SetFullScreenToggled(bool Toggled) { StandIns.FullScreenToggled = Toggled; }

void TDDForm::SetHowToPlayHelp(bool Shown) { StandIns.HowToPlay = Shown; }

// Keeps the text for the dialog's buttons to put back; the substitution itself comes with
// the pointer input.
void TDDForm::FillConfirmName(int32_t Block, const std::string&) {
    if (Block >= 0 && size_t(Block) < Interface.Buttons.size())
        StandIns.SavedBlockText = Interface.Buttons[size_t(Block)].Text;
}

const std::string& TDDForm::SavedConfirmText() const { return StandIns.SavedBlockText; }
