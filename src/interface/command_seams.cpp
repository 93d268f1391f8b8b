// Where the commands reach the frame, the effects, the display and the languages. Those
// are built elsewhere; until they are joined here these do nothing, and the language
// choice is kept in LanguageStandIns.
#include "shell/dd_form.h"

void TDDForm::RedrawNow() {}

void TDDForm::RestartStartMenuEffect() {}

void TDDForm::CloseMainForm() {}

bool TDDForm::ReopenDisplay() { return false; }

void TDDForm::ApplyLanguage(const std::string&) {}

void TDDForm::SaveLanguageChoice() {}

std::string TDDForm::LanguageCode() const { return LanguageStandIns.Code; }

void TDDForm::SetLanguageCode(const std::string& Code) { LanguageStandIns.Code = Code; }

bool TDDForm::LanguageChosen() const { return LanguageStandIns.Chosen; }

void TDDForm::SetLanguageChosen(bool Chosen) { LanguageStandIns.Chosen = Chosen; }
