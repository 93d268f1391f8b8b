/*
 * Turns a bad value or an I/O code into the text that what() returns.
 */
#include "archive/errors.h"

Exception::Exception(const std::string& text) : std::runtime_error(text) {}

EConvertError::EConvertError(const std::string& value)
    : Exception("'" + value + "' is not a valid integer value") {}

EInOutError::EInOutError(int code) : Exception("I/O error " + std::to_string(code)), ErrorCode(code) {}
