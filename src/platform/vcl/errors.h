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

// A failed file operation, with the run-time's error code ("I/O error 103"); where the file
// is known, its name and the system's reason follow ("I/O error 101: temp/GameFF.zxc: No
// space left on device").
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    EInOutError(int code, const std::string& fileName, int systemError);
    int ErrorCode;
};
