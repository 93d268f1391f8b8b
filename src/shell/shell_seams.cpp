// Where the shell reaches pieces of the game built elsewhere. Until each is joined here it
// does nothing, or gives what the game has before that piece exists.
#include "shell/dd_form.h"

void TDDForm::BindInputEvents() {}

void TDDForm::ReadLanguageCode() {}

void TDDForm::SetUpLanguages() {}

std::string TDDForm::HoverHintPicture() const { return {}; }
