#pragma once

#include <string>

#include "piece_looks.h"
#include "solver.h"

// Pictures for people to look at, not shipped.
void PieceSheet(const std::string& path, const PieceLooks& looks);
// The solved board with its pieces beside the same level as it starts, pieces scattered.
void LevelPreview(const std::string& path, const LevelSpec& spec, int level, const Board& board,
                  const Solution& s, const std::vector<Loose>& loose, const PieceLooks& looks);
