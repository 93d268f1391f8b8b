#pragma once

#include <cstdint>
#include <string>

// Hint bubbles are live effects named "ButtonHint" followed by their control's index.
std::string HintBubbleName(int32_t Index);
// The control index a bubble name carries, all of its digits; -1 for another name.
int32_t HintBubbleIndex(const std::string& Name);
