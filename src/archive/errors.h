#pragma once

#include <stdexcept>
#include <string>

// The game's general error: carries one of its fixed texts, shown as it stands in
// the error box by the application's exception handler.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& text);
};

// A malformed number in a data file or a setting.
class EConvertError : public Exception {
public:
    explicit EConvertError(const std::string& value);
};

// A failed file operation, with the run-time's error code ("I/O error 103").
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode;
};
