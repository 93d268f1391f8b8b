/*
 * Turns registry-style calls into reads and edits of one INI file. An open key holds no file
 * handle, just a section name and a write flag, so opening or creating a key must come before
 * querying or setting its values. Readers load the file and look up one entry; writers load it,
 * change one entry in memory and hand the whole text to Store, which turns a failed replacement
 * into a registry error code.
 */
#include "platform/winapi/registry.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/winapi/atomic_file.h"

namespace fs = std::filesystem;

namespace {

std::string SectionOf(HKEY, const std::string& SubKey) { return "HKEY_CURRENT_USER\\" + SubKey; }

bool HasLineBreak(const std::string& S) { return S.find_first_of("\r\n") != std::string::npos; }

// A bracket in the key path could end the section header early, and a line break would split it.
bool ValidSubKey(const std::string& SubKey) {
    return !SubKey.empty() && !HasLineBreak(SubKey) &&
           SubKey.find_first_of("[]") == std::string::npos;
}

// A missing file is an empty registry.
void Load(CSimpleIniA& Ini) {
    // Both settings must come before LoadFile, since they steer the parsing; with multi-key off, a
    // repeated name keeps its last value.
    Ini.SetUnicode(false);
    Ini.SetMultiKey(false);
    Ini.LoadFile(RegistryFileName().c_str());
}

// The system's reason for a failed write as the registry's own error code.
LONG WriteError(int Errno) {
    switch (Errno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERROR_DISK_FULL;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        default:
            return ERROR_WRITE_FAULT;
    }
}

LONG Store(const CSimpleIniA& Ini) {
    const fs::path File(RegistryFileName());
    std::error_code Error;
    // The error is dropped here because the replacement below reports its own failure.
    fs::create_directories(File.parent_path(), Error);
    std::string Data;
    // The text is complete in memory before the file is touched, so a failure here leaves the old
    // file as it was.
    if (Ini.Save(Data) < 0) return ERROR_WRITE_FAULT;
    try {
        ReplaceFile(File.string(), Data.data(), Data.size());
    } catch (const EFileReplace& E) {
        return WriteError(E.ErrorCode);
    }
    return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryFileName() {
    fs::path Base;
    const char* Config = std::getenv("XDG_CONFIG_HOME");
    // A relative path counts as unset, and the HOME branch is taken.
    if (Config && *Config && fs::path(Config).is_absolute()) {
        Base = Config;
    } else {
        const char* Home = std::getenv("HOME");
        Base = fs::path(Home && *Home ? Home : ".") / ".config";
    }
    return (Base / "quillora" / "registry.ini").string();
}

LONG RegOpenKeyEx(HKEY Root, const std::string& SubKey, uint32_t Access, TRegKey& Result) {
    // Cleared first, so that every failure below leaves the caller with a closed key.
    Result = TRegKey{};
    if (!ValidSubKey(SubKey)) return ERROR_INVALID_PARAMETER;
    CSimpleIniA Ini;
    Load(Ini);
    const std::string Section = SectionOf(Root, SubKey);
    // The size is -1 for a missing section but 0 for an empty one, so a key without values still
    // opens.
    if (Ini.GetSectionSize(Section.c_str()) < 0) return ERROR_FILE_NOT_FOUND;
    Result.Path = Section;
    // Any bit beyond KEY_READ grants writing: KEY_ALL_ACCESS leaves 0xD0026, KEY_READ alone leaves
    // 0.
    Result.Writable = (Access & ~KEY_READ) != 0;
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY Root, const std::string& SubKey, TRegKey& Result) {
    Result = TRegKey{};
    if (!ValidSubKey(SubKey)) return ERROR_INVALID_PARAMETER;
    CSimpleIniA Ini;
    Load(Ini);
    const std::string Section = SectionOf(Root, SubKey);
    if (Ini.GetSectionSize(Section.c_str()) < 0) {
        // A null name and value add the bare section.
        Ini.SetValue(Section.c_str(), nullptr, nullptr);
        if (const LONG Stored = Store(Ini); Stored != ERROR_SUCCESS) return Stored;
    }
    Result.Path = Section;
    Result.Writable = true;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(TRegKey& Key) {
    if (!Key.Open()) return ERROR_INVALID_HANDLE;
    Key = TRegKey{};
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(const TRegKey& Key, const std::string& Name, uint32_t* Type, uint8_t* Data,
                     uint32_t* Size) {
    if (!Key.Open()) return ERROR_INVALID_HANDLE;
    if (Data && !Size) return ERROR_INVALID_PARAMETER;
    CSimpleIniA Ini;
    Load(Ini);
    const char* Value = Ini.GetValue(Key.Path.c_str(), Name.c_str(), nullptr);
    if (!Value) return ERROR_FILE_NOT_FOUND;
    if (Type) *Type = REG_SZ;
    const uint32_t Needed = static_cast<uint32_t>(std::strlen(Value) + 1);
    if (!Data) {
        if (Size) *Size = Needed;
        return ERROR_SUCCESS;
    }
    // The room is read before Size is overwritten: for "abc" and a Size of 3, Size becomes 4 and
    // Data stays untouched.
    const uint32_t Room = *Size;
    *Size = Needed;
    if (Room < Needed) return ERROR_MORE_DATA;
    std::memcpy(Data, Value, Needed);
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(const TRegKey& Key, const std::string& Name, uint32_t Type, const uint8_t* Data,
                   uint32_t Size) {
    if (!Key.Open()) return ERROR_INVALID_HANDLE;
    if (!Key.Writable) return ERROR_ACCESS_DENIED;
    if (Type != REG_SZ || (!Data && Size != 0)) return ERROR_INVALID_PARAMETER;
    const char* Bytes = reinterpret_cast<const char*>(Data);
    // Data needs no terminating zero, as Size bounds the scan; null Data with Size 0 stores an
    // empty string.
    const std::string Value(Bytes, Data ? strnlen(Bytes, Size) : 0);
    // An equals sign in the name would be read back as the start of the value.
    if (Name.empty() || HasLineBreak(Name) || Name.find('=') != std::string::npos ||
        HasLineBreak(Value))
        return ERROR_INVALID_PARAMETER;
    CSimpleIniA Ini;
    Load(Ini);
    Ini.SetValue(Key.Path.c_str(), Name.c_str(), Value.c_str());
    return Store(Ini);
}
