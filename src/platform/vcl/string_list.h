#pragma once

#include <string>
#include <vector>

class TMemoryStream;

// Lines of 8-bit text. Loading splits at CR, LF or the pair CR LF; saving ends every
// line with CR LF.
class TStringList {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    // Raises "List index out of bounds (%d)" for an index outside 0 .. Count - 1.
    const std::string& Strings(int Index) const;
    std::string& Strings(int Index);
    int Add(const std::string& S);
    void Clear() { FLines.clear(); }

    // Every line followed by CR LF.
    std::string Text() const;
    void SetText(const std::string& Value);

    // Reads from the stream's position to its end.
    void LoadFromStream(TMemoryStream& Stream);
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

private:
    std::vector<std::string> FLines;
};
