// Makes every sample and tune of the game with both archives' sound lists, one file per
// archive member: sound_tool <game staging folder> <level staging folder>.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "sound_set.h"

namespace {

void WriteArchive(const std::filesystem::path& dir, const sound_gen::SoundArchive& archive) {
    std::filesystem::create_directories(dir);
    for (const sound_gen::SoundMember& m : archive.members) {
        std::ofstream out(dir / m.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(m.bytes.data()),
                  static_cast<std::streamsize>(m.bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + (dir / m.name).string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <game-sound dir> <levels-sound dir>\n";
        return 2;
    }
    try {
        sound_gen::SoundSet set = sound_gen::BuildSoundSet();
        WriteArchive(argv[1], set.game);
        WriteArchive(argv[2], set.levels);
    } catch (const std::exception& e) {
        std::cerr << "sound_tool: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
