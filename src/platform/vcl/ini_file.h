#pragma once

#include <memory>
#include <string>

struct TIniStore;

// A Windows-style ini file. It is read when made; writes change the values in memory, and
// UpdateFile puts them all in the file in one replacement, so that the file never holds a
// mix of old and new values and a failed write leaves the old file whole.
class TIniFile {
public:
    explicit TIniFile(const std::string& FileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    // A missing key, or a value that is not an integer, gives Default.
    int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) const;
    // True for any integer but 0.
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;

    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    void WriteString(const std::string& Section, const std::string& Ident,
                     const std::string& Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    // Raises "Unable to write to %s" when the file cannot be written.
    void UpdateFile() const;

    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    std::unique_ptr<TIniStore> FIni;
};
