// Checks on "EffectsType.dat": the types the game starts exist and every
// block of them can live, be drawn and go away again.
#pragma once

#include <functional>
#include <string>
#include <vector>

const std::vector<std::string>& RequiredEffectTypes();

// `pictureExists` answers whether a surface of that name ships.
std::vector<std::string> CheckEffectTypes(
    const std::string& text, const std::function<bool(const std::string&)>& pictureExists);
