#pragma once

#include <cstdint>
#include <string>

#include "interface/interface_types.h"

class TSurfEngine;

// Paints the interface onto the surface Target: the main-screen controls while a level is
// played (GameState 2 or 3), the windows the current one lets show behind it, then the
// current window with its controls and lists.
void DrawInterface(TSurfEngine& Engine, const TInterface& Interface, uint8_t GameState,
                   const std::string& Target);

// Where a list's scroll thumb sits below the bottom of its up button.
int32_t ListThumbOffset(const TList& List);
