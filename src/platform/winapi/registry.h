#pragma once

#include <cstdint>
#include <string>

// The registry stand-in: string values kept in $XDG_CONFIG_HOME/quillora/registry.ini
// (default ~/.config), one section per key path such as
// "HKEY_CURRENT_USER\Software\Brindlecot\Quillora". Every call reads the file afresh and
// every write replaces it in one step (platform/winapi/atomic_file.h).

enum class HKEY { HKEY_CURRENT_USER };
constexpr HKEY HKEY_CURRENT_USER = HKEY::HKEY_CURRENT_USER;

using LONG = int32_t;
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_WRITE_PROTECT = 19;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr uint32_t REG_SZ = 1;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// An open key: its path and whether it may be written. Closing it forgets both.
struct TRegKey {
    std::string Path;
    bool Writable = false;
    bool Open() const { return !Path.empty(); }
};

// The file the values live in.
std::string RegistryFileName();

// Fails with ERROR_FILE_NOT_FOUND when the key was never created.
LONG RegOpenKeyEx(HKEY Root, const std::string& SubKey, uint32_t Access, TRegKey& Result);
// Opens the key with full access, making it first when it is missing.
LONG RegCreateKeyEx(HKEY Root, const std::string& SubKey, TRegKey& Result);
LONG RegCloseKey(TRegKey& Key);

// Copies the value with its terminating zero into Data; Size holds the buffer's size and
// receives the value's. A buffer too small gives ERROR_MORE_DATA and copies nothing; a null
// Data asks for the size only. Type, when given, receives REG_SZ.
LONG RegQueryValueEx(const TRegKey& Key, const std::string& Name, uint32_t* Type, uint8_t* Data,
                     uint32_t* Size);
// Stores the bytes of Data up to its first zero. Only REG_SZ is kept; a name or value with
// a line break cannot be stored and gives ERROR_INVALID_PARAMETER. A file that cannot be
// written gives the reason: ERROR_DISK_FULL, ERROR_WRITE_PROTECT, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED or ERROR_WRITE_FAULT.
LONG RegSetValueEx(const TRegKey& Key, const std::string& Name, uint32_t Type, const uint8_t* Data,
                   uint32_t Size);
