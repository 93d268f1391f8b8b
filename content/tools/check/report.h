#pragma once

#include <cstdio>
#include <string>

// Every fault found, one line each: the member (and line, where a text has lines) first,
// so that an editor can jump to it.
class TReport {
public:
    void Fail(const std::string& File, int Line, const std::string& What) {
        if (Line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", File.c_str(), Line, What.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", File.c_str(), What.c_str());
        ++FFailures;
    }
    void Fail(const std::string& File, const std::string& What) { Fail(File, 0, What); }
    int Failures() const { return FFailures; }

private:
    int FFailures = 0;
};
