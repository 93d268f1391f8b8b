// An archive file as the game opens it: the directory listed, every member read by name as
// the readers ask for it; an archive whose members all read is packed anew and opens to
// the same names and bytes.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

namespace {

// The directory and the members' bytes of an archive whose every member reads.
struct TContents {
    std::vector<std::string> Names;
    std::vector<std::vector<uint8_t>> Bytes;
};

bool ReadAll(TFileFolder& Folder, TContents& Out) {
    bool All = true;
    for (const TDirEntry& E : std::vector<TDirEntry>(Folder.Dir())) {
        FuzzCheck(E.Name.size() <= size_t(MaxMemberName), "member names fit");
        FuzzCheck(Folder.IndexOf(E.Name) >= 0, "a listed member is found");
        try {
            const TMemoryStream& S = Folder.Member(E.Name);
            Out.Names.push_back(E.Name);
            Out.Bytes.push_back(S.Bytes());
        } catch (const Exception&) {
            All = false;
        }
    }
    return All;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = ScratchFile("input.zxc");
    WriteBytes(Path, Data, Size);
    TContents First;
    try {
        TFileFolder Folder(Path);
        if (!ReadAll(Folder, First)) return 0;
        Folder.LoadAll();
    } catch (const Exception&) {
        return 0;
    }
    // A copy holds the first member of every name, as the readers see them.
    const std::string CopyPath = ScratchFile("copy.zxc");
    TContents Seen;
    {
        TFileFolder Copy = TFileFolder::CreateNew(CopyPath);
        for (size_t i = 0; i < First.Names.size(); ++i) {
            if (Copy.IndexOf(First.Names[i]) >= 0) continue;
            TMemoryStream S;
            S.Write(First.Bytes[i].data(), int64_t(First.Bytes[i].size()));
            Copy.AddFile(First.Names[i], 0, S);
            Seen.Names.push_back(First.Names[i]);
            Seen.Bytes.push_back(First.Bytes[i]);
        }
        Copy.Save();
    }
    TFileFolder Again(CopyPath);
    TContents Read;
    FuzzCheck(ReadAll(Again, Read), "a packed copy reads whole");
    FuzzCheck(Read.Names == Seen.Names && Read.Bytes == Seen.Bytes, "a packed copy is the same");
    return 0;
}
