#pragma once

#include <memory>
#include <string>

struct TIniStore;

// A Windows-style ini file. It is read when made; every write reaches the file at once
// (through a temporary file and a rename, so a failed write leaves the old file whole).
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

    // Raise "Unable to write to %s" when the file cannot be written.
    void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
    void WriteString(const std::string& Section, const std::string& Ident,
                     const std::string& Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);

    const std::string& FileName() const { return FFileName; }

private:
    void Flush() const;

    std::string FFileName;
    std::unique_ptr<TIniStore> FIni;
};
