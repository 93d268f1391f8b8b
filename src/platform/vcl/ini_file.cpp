/*
 * Keeps an ini file's values in a SimpleIni store, which the constructor fills once from the file.
 * Numbers and booleans travel as text: WriteBool passes through WriteInteger to WriteString, and
 * ReadBool through ReadInteger to StrToIntDef. Changes stay in the store until UpdateFile builds
 * the whole text and hands it to ReplaceFile; without that call they are lost.
 */
#include "platform/vcl/ini_file.h"

// The game's text is 8-bit: keys and values pass through as bytes.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cstring>

#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/winapi/atomic_file.h"

struct TIniStore : CSimpleIniA {};

TIniFile::TIniFile(const std::string& FileName)
    : FFileName(FileName), FIni(std::make_unique<TIniStore>()) {
    // The options come before LoadFile because they shape the parsing: with multi-key off, a key
    // repeated in a section keeps one value, the last.
    FIni->SetUnicode(false);
    FIni->SetMultiKey(false);
    FIni->SetSpaces(false);
    // A missing or unreadable file reads as empty.
    FIni->LoadFile(FileName.c_str());
}

// Defined here, where TIniStore is complete; unique_ptr could not delete it from the header's
// forward declaration.
TIniFile::~TIniFile() = default;

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
    const char* value = FIni->GetValue(Section.c_str(), Ident.c_str(), nullptr);
    return value ? StrToIntDef(value, Default) : Default;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
    // Null means the key is missing. A key with nothing after the equals sign gives an empty
    // string, not Default.
    const char* value = FIni->GetValue(Section.c_str(), Ident.c_str(), nullptr);
    return value ? std::string(value) : Default;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
    WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
    FIni->SetValue(Section.c_str(), Ident.c_str(), Value.c_str());
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteInteger(Section, Ident, Value ? 1 : 0);
}

void TIniFile::UpdateFile() const {
    std::string Text;
    if (FIni->Save(Text) < 0) throw Exception("Unable to write to " + FFileName);
    try {
        ReplaceFile(FFileName, Text.data(), Text.size());
    } catch (const EFileReplace& E) {
        throw Exception("Unable to write to " + FFileName + ": " + std::strerror(E.ErrorCode));
    }
}
