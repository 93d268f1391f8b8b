// Where the interface reaches the live effects. They are built with the effect sprites;
// until they are joined here these do nothing.
#include "shell/dd_form.h"

std::vector<THintBubbleView> TDDForm::LiveHintBubbles() const { return {}; }

void TDDForm::MoveHintBubble(int, int32_t) {}

void TDDForm::KillHintBubble(int) {}

void TDDForm::FadeOutHintBubble(int, int) {}

void TDDForm::AddHintBubbleEffect(const std::string&, const std::string&, int32_t, int32_t, int32_t,
                                  int32_t, int32_t, int32_t, const std::string&) {}

void TDDForm::StartFinishLevelEffect() {}

void TDDForm::FadeOutFinishLevelEffects(int) {}
