// Where the shell reaches pieces of the game built elsewhere. Until each is joined here it
// does nothing, or gives what the game has before that piece exists.
#include "shell/dd_form.h"

void TDDForm::BindInputEvents() {}

void TDDForm::ReadLanguageCode() {}

void TDDForm::SetUpLanguages() {}

void TDDForm::LoadEffectTypeList(const std::string&) {}

void TDDForm::LoadInterfaceFile(const std::string&) {}

TProgressBar* TDDForm::LoadingBarLayout() { return nullptr; }

void TDDForm::ComposeStateBackground() {}

void TDDForm::OpenStartWindow(const std::string&) {}

void TDDForm::StartNamedEffect(const std::string&, const std::string&) {}

void TDDForm::UpdateLiveEffects() {}

void TDDForm::DrawLiveEffects() {}

void TDDForm::DrawInterfaceOnFrame() {}

void TDDForm::DrawCardUnderCursor() {}

void TDDForm::RedrawBoardPictures() {}

bool TDDForm::WindowStackEmpty() const { return true; }

TPoint TDDForm::BoardOrigin() const { return {0, 0}; }

TPoint TDDForm::CursorPoint() const { return {200, 200}; }

std::string TDDForm::HoverHintPicture() const { return {}; }

TPanelLayout TDDForm::PanelLayout() const { return {}; }

void TDDForm::ShowFullScreenCheck(bool) {}
