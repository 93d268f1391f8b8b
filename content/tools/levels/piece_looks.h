#pragma once

#include <map>
#include <string>

#include "levels.h"
#include "paint.h"

// Which fill each piece family wears. Families that share a level get fills far apart, so a
// player tells them apart at a glance; a family keeps its fill on every level.
class PieceLooks {
public:
    explicit PieceLooks(const MapSpec& map);
    Rgb Fill(const std::string& stem, const std::string& suffix) const;

private:
    std::map<std::string, int> looks_;
};
