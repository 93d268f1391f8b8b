/*
 * Builds the message texts of the error classes; each constructor hands a finished string to
 * std::runtime_error, which keeps its own copy.
 */
#include "platform/vcl/errors.h"

#include <cstring>

Exception::Exception(const std::string& text) : std::runtime_error(text) {}

EConvertError::EConvertError(const std::string& value)
    : Exception("'" + value + "' is not a valid integer value") {}

EInOutError::EInOutError(int code)
    : Exception("I/O error " + std::to_string(code)), ErrorCode(code) {}

// systemError is an errno value, since strerror puts it into words.
EInOutError::EInOutError(int code, const std::string& fileName, int systemError)
    : Exception("I/O error " + std::to_string(code) + ": " + fileName + ": " +
                std::strerror(systemError)),
      ErrorCode(code) {}
