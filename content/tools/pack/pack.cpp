// quillora_pack [--pairs] OUT.zxc DIR [DIR...]: packs every regular file of the folders into
// one archive, sorted by name, each member named after its file, tag 0. With --pairs every
// "Name.PNG" is stored as the packed pair "Name._JPG" + "Name._PNG" that the game joins back at
// its first start.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/file_folder.h"
#include "archive/helpers.h"
#include "archive/png_morf.h"

namespace fs = std::filesystem;

namespace {

struct Member {
    std::string Name;
    fs::path Path;
};

constexpr int PairQuality = 90;

std::vector<Member> CollectMembers(int first, int argc, char** argv, bool pairs) {
    std::vector<Member> members;
    for (int i = first; i < argc; ++i) {
        if (!fs::is_directory(argv[i]))
            throw std::runtime_error(std::string("not a folder: ") + argv[i]);
        for (const fs::directory_entry& e : fs::directory_iterator(argv[i]))
            if (e.is_regular_file()) members.push_back({e.path().filename().string(), e.path()});
    }
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.Name < b.Name; });
    // The archive finds names without regard to letter case and cuts them at 32
    // characters: either would hide a member, so both are errors here.
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].Name.size() > static_cast<size_t>(MaxMemberName))
            throw std::runtime_error("name longer than 32 characters: " + members[i].Path.string());
        // A pair's names are one character longer than the picture's.
        const std::string& name = members[i].Name;
        if (pairs && name.size() > static_cast<size_t>(MaxMemberName - 1) && name.ends_with(".PNG"))
            throw std::runtime_error("name of a pair longer than 32 characters: " +
                                     members[i].Path.string());
        for (size_t j = 0; j < i; ++j)
            if (LowerCase(members[j].Name) == LowerCase(members[i].Name))
                throw std::runtime_error("name twice: " + members[j].Path.string() + " and " +
                                         members[i].Path.string());
    }
    return members;
}

}  // namespace

int main(int argc, char** argv) {
    const bool pairs = argc > 1 && std::string(argv[1]) == "--pairs";
    const int out = pairs ? 2 : 1;
    if (argc < out + 2) {
        std::fprintf(stderr, "usage: quillora_pack [--pairs] OUT.zxc DIR [DIR...]\n");
        return 2;
    }
    try {
        const std::vector<Member> members = CollectMembers(out + 1, argc, argv, pairs);
        if (members.size() > 0xFFFF) throw std::runtime_error("more than 65535 files");
        TFileFolder folder = TFileFolder::CreateNew(argv[out]);
        for (const Member& m : members) {
            TMemoryStream data;
            data.LoadFromFile(m.Path.string());
            folder.AddFile(m.Name, 0, data);
        }
        if (pairs) {
            TFileFolder packed = TFileFolder::CreateNew(argv[out]);
            TPNGMorf morf(PairQuality);
            morf.PngLevel = PngDefaultCompression;  // shipped data is packed tight
            morf.MorphFolder(folder, packed);
            packed.Save();
        } else {
            folder.Save();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillora_pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
