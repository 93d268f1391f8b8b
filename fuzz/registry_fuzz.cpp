// The registry stand-in's file as the game reads it for the language, which is then
// applied to the shipped interface; the language stored back reads again the same, and so
// does any value copied within the file.
#include <filesystem>

#include "platform/vcl/errors.h"
#include "platform/winapi/registry.h"
#include "support/fuzz_support.h"

namespace {

const std::string LangKey = "Software\\Brindlecot\\Quillora";

// The value as the game asks for it: its size first, then the bytes; "" when it is missing.
bool QueryValue(const std::string& Name, std::string& Value) {
    TRegKey Key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, LangKey, KEY_READ, Key) != ERROR_SUCCESS) return false;
    uint32_t Size = 0;
    const bool Found = RegQueryValueEx(Key, Name, nullptr, nullptr, &Size) == ERROR_SUCCESS;
    if (Found) {
        std::vector<uint8_t> Bytes(Size + 1, 0);
        uint32_t Type = 0;
        FuzzCheck(RegQueryValueEx(Key, Name, &Type, Bytes.data(), &Size) == ERROR_SUCCESS,
                  "a value of the size asked for is read");
        FuzzCheck(Type == REG_SZ && Size >= 1 && Bytes[Size - 1] == 0, "a string ends in zero");
        Value.assign(reinterpret_cast<const char*>(Bytes.data()), Size - 1);
    }
    RegCloseKey(Key);
    return Found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface | spArchives);
    // The scratch folder holds the registry stand-in's file.
    const std::filesystem::path File = RegistryFileName();
    std::filesystem::create_directories(File.parent_path());
    WriteBytes(File.string(), Data, Size);
    Form.LoadReg();
    FuzzCheck(TDDForm::ValidLangCode(Form.LangCode) || Form.LangCode.empty(),
              "a stored language is a code");
    try {
        Form.InitLanguages();
    } catch (const Exception&) {
        return 0;
    }
    DrawWindows(Form, Size, 1);

    std::string Raw;
    if (QueryValue("LangStr", Raw) && Raw.find_first_of("\r\n") == std::string::npos) {
        TRegKey Key;
        FuzzCheck(RegCreateKeyEx(HKEY_CURRENT_USER, LangKey, Key) == ERROR_SUCCESS, "key made");
        const LONG Set =
            RegSetValueEx(Key, "Copy", REG_SZ, reinterpret_cast<const uint8_t*>(Raw.c_str()),
                          uint32_t(Raw.size() + 1));
        RegCloseKey(Key);
        std::string Copy;
        if (Set == ERROR_SUCCESS)
            FuzzCheck(QueryValue("Copy", Copy) && Copy == Raw.substr(0, Raw.find('\0')),
                      "a value copied reads the same");
    }
    const std::string Code = Form.LangCode;
    Form.SaveLangReg();
    TDDForm Again;
    Again.LoadReg();
    FuzzCheck(Again.LangCode == Code, "the language stored back reads the same");
    return 0;
}
