#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/geometry.h"

class TRandom;

using TIntegers = std::vector<int32_t>;

// True when P lies inside R or on one of its edges.
bool PointInRect(const TRect& R, const TPoint& P);

// The text without the characters a file name may not hold: " * . / : < > ? \ |
std::string StripFileNameChars(const std::string& Text);

bool IntInArray(int32_t Value, const TIntegers& A);
// Removes the element at Index (the last one for an Index at or past the end).
void DeleteIntAt(int Index, TIntegers& A);
void AppendInt(TIntegers& A, int32_t Value);
// An index drawn with probability proportional to its weight; the number of weights when
// no weight is positive. Negative weights count as 0.
int WeightedRandom(const TIntegers& Weights, TRandom& Rnd);

// Lower-cases the ASCII letters A to Z only.
std::string LowerCase(const std::string& S);
