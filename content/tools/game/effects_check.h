// Checks on "EffectsType.dat": the types the game starts exist and every
// block of them can live, be drawn and go away again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// One block of a type as written: each key with the words of its line.
struct EffectBlockText {
    std::string Family;  // "effect", "round", "spark"
    std::map<std::string, std::vector<std::string>> Keys;
    int Line = 0;

    int Int(const std::string& key, int fallback) const;
    std::string Word(const std::string& key) const;
};

struct EffectTypeText {
    std::string Name;
    bool Create = false;
    int Line = 0;
    std::vector<EffectBlockText> Blocks;
};

std::vector<EffectTypeText> ReadEffectTypes(const std::string& text,
                                            std::vector<std::string>& errors);

const std::vector<std::string>& RequiredEffectTypes();

// `pictureExists` answers whether a surface of that name ships.
std::vector<std::string> CheckEffectTypes(
    const std::string& text, const std::function<bool(const std::string&)>& pictureExists);
