#pragma once

#include <cstdint>
#include <string>

// The run-time's integer syntax: an optional sign and decimal digits, or hexadecimal
// digits after "$", "x" or "0x" with no sign (up to 32 bits, taken as signed).
bool TryStrToInt(const std::string& S, int32_t& Value);
// Raises EConvertError ("'%s' is not a valid integer value") when S is not a number.
int32_t StrToInt(const std::string& S);
int32_t StrToIntDef(const std::string& S, int32_t Default);
