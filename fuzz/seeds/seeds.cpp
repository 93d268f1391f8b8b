// Makes the seed corpora of the fuzz harnesses from the archives the build packed, read
// through the game's own code:
//   quillora_fuzz_seeds <program folder> <seed folder>
#include "seeds.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "archive/png_morf.h"
#include "platform/vcl/errors.h"

namespace fs = std::filesystem;

namespace {

// Members at most this long make seeds; libFuzzer works best on small ones.
constexpr int32_t MaxSeedSize = 64 * 1024;
// Counts for one archive and extension at a time: a folder filled from two archives can get up to
// 48 seeds.
constexpr size_t MaxSeedsOfAKind = 24;

// Copies the bytes out, because Member hands back a stream that the archive owns. The explicit
// length keeps zero bytes inside the data, and a name the archive lacks throws.
std::string Bytes(TFileFolder& Folder, const std::string& Name) {
    const TMemoryStream& S = Folder.Member(Name);
    return {reinterpret_cast<const char*>(S.Memory()), size_t(S.Size())};
}

// The length test comes first, since the subtraction would wrap round for a name shorter than the
// extension. Case counts here, unlike in the archive's own lookup: ".png" does not match
// "split.PNG".
bool EndsWith(const std::string& Name, const std::string& Ext) {
    return Name.size() >= Ext.size() &&
           Name.compare(Name.size() - Ext.size(), Ext.size(), Ext) == 0;
}

// The smallest members of a kind, so that every seed folder stays quick to run.
std::vector<TDirEntry> Smallest(const TFileFolder& Folder, const std::string& Ext) {
    std::vector<TDirEntry> Found;
    for (const TDirEntry& E : Folder.Dir())
        if (EndsWith(E.Name, Ext) && E.Size <= MaxSeedSize) Found.push_back(E);
    std::sort(Found.begin(), Found.end(),
              [](const TDirEntry& A, const TDirEntry& B) { return A.Size < B.Size; });
    // Guarded because resize would otherwise pad a shorter list with blank entries, whose empty
    // names would then be looked up as members.
    if (Found.size() > MaxSeedsOfAKind) Found.resize(MaxSeedsOfAKind);
    return Found;
}

void MembersOfKind(TFileFolder& Folder, const std::string& Ext, const fs::path& To) {
    for (const TDirEntry& E : Smallest(Folder, Ext)) WriteSeed(To, E.Name, Bytes(Folder, E.Name));
}

// AddFile copies the stream, so the new archive does not depend on From afterwards. It throws when
// To already has the name in either case.
void CopyMember(TFileFolder& From, TFileFolder& To, const std::string& Name) {
    To.AddFile(Name, 0, From.Member(Name));
}

// Small archives of shipped members: a few texts and pictures, and one packed pair with a
// picture to be split, for the conversion.
void MakeArchiveSeeds(TFileFolder& Shipped, TFileFolder& Working, const fs::path& Root,
                      const fs::path& Work) {
    const fs::path Archives = SeedFolder(Root, "archive");
    const fs::path Morf = SeedFolder(Root, "archive_morf");
    const std::string Small = (Work / "small.zxc").string();
    {
        TFileFolder A = TFileFolder::CreateNew(Small);
        for (const TDirEntry& E : Smallest(Shipped, ".dat")) CopyMember(Shipped, A, E.Name);
        A.Save();
    }
    fs::copy_file(Small, Archives / "texts.zxc");
    {
        TFileFolder A = TFileFolder::CreateNew(Small);
        std::vector<TDirEntry> Pngs = Smallest(Working, ".png");
        if (Pngs.size() > 2) Pngs.resize(2);
        for (const TDirEntry& E : Pngs) CopyMember(Working, A, E.Name);
        // A picture stored as "PNG" is split into a pair by the conversion.
        if (!Pngs.empty()) A.AddFile("split.PNG", 0, Working.Member(Pngs[0].Name));
        for (const TDirEntry& E : Smallest(Shipped, "._PNG")) {
            const std::string Base = E.Name.substr(0, E.Name.size() - 5);
            if (Shipped.IndexOf(Base + "._JPG") < 0) continue;
            CopyMember(Shipped, A, Base + "._JPG");
            CopyMember(Shipped, A, E.Name);
            break;
        }
        A.Save();
    }
    fs::copy_file(Small, Archives / "pictures.zxc");
    fs::copy_file(Small, Morf / "pictures.zxc");
    fs::copy_file(Archives / "texts.zxc", Morf / "texts.zxc");
    // As many members as the count holds, all empty: reading and converting them must stay
    // quick whatever their number.
    {
        TFileFolder A = TFileFolder::CreateNew(Small);
        const TMemoryStream Empty;
        for (int i = 0; i < 0xFFFF; ++i) A.AddFile("m" + std::to_string(i), 0, Empty);
        A.Save();
    }
    fs::copy_file(Small, Archives / "full.zxc");
    fs::copy_file(Small, Morf / "full.zxc");
}

// Both archives feed the same folders, and WriteSeed overwrites, so for a name found in both the
// later call wins: the level archive's for ".png" and ".wav", the game's for ".jpg".
void MakeDataSeeds(TFileFolder& Game, TFileFolder& Levels, const fs::path& Root) {
    MembersOfKind(Game, ".png", SeedFolder(Root, "png"));
    MembersOfKind(Levels, ".png", SeedFolder(Root, "png"));
    MembersOfKind(Levels, ".jpg", SeedFolder(Root, "jpeg"));
    MembersOfKind(Game, ".jpg", SeedFolder(Root, "jpeg"));
    MembersOfKind(Game, ".wav", SeedFolder(Root, "wav"));
    MembersOfKind(Levels, ".wav", SeedFolder(Root, "wav"));
    MembersOfKind(Game, ".lng", SeedFolder(Root, "language"));
    // Single members are looked up by name and bypass the size limit of Smallest; a missing one
    // throws and ends the run.
    WriteSeed(SeedFolder(Root, "fonts"), "fonts.dat", Bytes(Game, "fonts.dat"));
    WriteSeed(SeedFolder(Root, "interface"), "interface.dat", Bytes(Game, "interface.dat"));
    WriteSeed(SeedFolder(Root, "effect_types"), "EffectsType.dat", Bytes(Game, "EffectsType.dat"));
    WriteSeed(SeedFolder(Root, "level_map"), "levels.dat", Bytes(Levels, "levels.dat"));
    // The sound harness takes its first byte for the kind (1 music) and archive (2 levels).
    const fs::path Sounds = SeedFolder(Root, "sound_list");
    // A char added to a string puts one raw byte in front of it. The two bits combine, so level
    // music gets 1 + 2 = 3.
    WriteSeed(Sounds, "game-sounds", '\0' + Bytes(Game, "sounds.dat"));
    WriteSeed(Sounds, "game-musics", '\1' + Bytes(Game, "musics.dat"));
    WriteSeed(Sounds, "level-sounds", '\2' + Bytes(Levels, "sounds.dat"));
    WriteSeed(Sounds, "level-musics", '\3' + Bytes(Levels, "musics.dat"));
    // The tables' harness takes its first byte for the table and the level started on it.
    const char* const Tables[] = {"TriSqrPoints.dat", "TriSqrFishes.dat", "TriSqrFishkaTypes.dat",
                                  "TriSqrFishType.dat"};
    // The byte is the number t itself, not a digit. The harness takes it modulo 4 for the table
    // and divided by 4 for the level, so these four seeds all start on level 0. The order of
    // Tables has to match the harness's own list.
    for (char t = 0; t < 4; ++t)
        WriteSeed(SeedFolder(Root, "tiling_tables"), Tables[int(t)],
                  t + Bytes(Levels, Tables[int(t)]));
}

}  // namespace

fs::path SeedFolder(const fs::path& Root, const std::string& Harness) {
    const fs::path Folder = Root / Harness;
    fs::create_directories(Folder);
    return Folder;
}

// An existing seed of the same name is replaced. The stream is a temporary, so the file is closed
// when the statement ends.
void WriteSeed(const fs::path& Folder, const std::string& Name, const std::string& Bytes) {
    std::ofstream(Folder / Name, std::ios::binary) << Bytes;
}

// Returns 2 for a wrong call, 1 when the game's code throws its own Exception, and 0 once the
// seeds are made.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillora_fuzz_seeds <program folder> <seed folder>\n");
        return 2;
    }
    const fs::path Program = argv[1], Root = argv[2], Work = Root / "work";
    fs::create_directories(Work);
    try {
        const std::string GameShipped = (Program / "game" / "GameFF.zxc").string();
        const std::string LevelShipped = (Program / "levels" / "TriSqrFF.zxc").string();
        TPNGMorf Morf(90);
        // Converted copies go to the work folder. Most seeds are taken from these, while the
        // shipped game archive is opened as well for its packed "._PNG" and "._JPG" pairs.
        Morf.MorphFile(GameShipped, (Work / "GameFF.zxc").string());
        Morf.MorphFile(LevelShipped, (Work / "TriSqrFF.zxc").string());
        TFileFolder GameCopy((Work / "GameFF.zxc").string());
        TFileFolder LevelCopy((Work / "TriSqrFF.zxc").string());
        TFileFolder GameOriginal(GameShipped);
        MakeArchiveSeeds(GameOriginal, GameCopy, Root, Work);
        MakeDataSeeds(GameCopy, LevelCopy, Root);
        // The colours of the packed pairs are small JPEG pictures.
        MembersOfKind(GameOriginal, "._JPG", SeedFolder(Root, "jpeg"));

        TDDForm Form;
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        // Points the form into the work folder, so that files it places by its program folder stay
        // out of the real one.
        Form.ProgramFolder = Form.SurfEngine.ProgramFolder = (Work / "program").string() + "/";
        Form.LevelFolder = std::make_unique<TFileFolder>((Work / "TriSqrFF.zxc").string());
        // A plain pointer to the archive the form owns: replacing Form.LevelFolder means setting
        // this again.
        Form.SurfEngine.LevelFolder = Form.LevelFolder.get();
        // The tables are read before the piece types are expanded from them. LoadLevelMap fills
        // Game.Cards, which the loop below and the saved games walk through.
        Form.LoadTilingTables();
        Form.ExpandFishkaTypes();
        Form.LoadLevelMap("levels.dat");
        const fs::path Levels = SeedFolder(Root, "level_file");
        // A card whose file is not in the archive is skipped, because Member would throw and end
        // the run.
        for (const TLevelCard& Card : Form.Game.Cards)
            if (Form.LevelFolder->IndexOf(Card.FileName) >= 0)
                WriteSeed(Levels, Card.FileName, Bytes(*Form.LevelFolder, Card.FileName));
        MakePlayerFileSeeds(Form, Root, Work);
    } catch (const Exception& E) {
        std::fprintf(stderr, "quillora_fuzz_seeds: %s\n", E.what());
        return 1;
    }
    // The archives and the form were closed with the try block, so nothing in the work folder is
    // still open here.
    fs::remove_all(Work);
    return 0;
}
