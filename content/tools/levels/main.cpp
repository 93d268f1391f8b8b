// Makes the level archive's tables, level files and pictures into a staging folder, and the
// preview pictures for people to look at.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>

#include "fit.h"
#include "jpeg_out.h"
#include "piece_looks.h"
#include "preview.h"
#include "tables.h"
#include "ui_pictures.h"

namespace fs = std::filesystem;

namespace {

// Collects the output of a run. Files reach the folder through Member, which checks and records
// the name before handing out a path, so two pictures cannot silently overwrite each other. The
// surface list grows along the way and is written by main at the end.
struct Stage {
    fs::path dir;
    std::set<std::string> names;  // lower case: members are found without regard to case
    std::vector<std::string> surfaces;

    // A picture shipped as a packed pair is staged as "name.PNG"; the packer splits it.
    std::string Member(const std::string& name, bool pair = false) {
        std::string low;
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char ch : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // At most one dot is allowed; with none, both searches return npos and agree. The insert
        // comes last, so a name refused for its length or dots is not recorded.
        if (name.size() > 32 || name.find('.') != name.rfind('.') || !names.insert(low).second)
            throw std::runtime_error("bad or repeated member name " + name);
        // For a name without a dot, npos + 1 wraps to 0 and the whole name is taken as the
        // extension.
        std::string ext = name.substr(name.find('.') + 1);
        // The spelling "PNG" is kept for pairs: "Frag11.PNG" passes only with pair set, while
        // "rank1.png" is an ordinary member.
        if ((ext == "PNG") != pair || ext == "PnG" || (pair && name.size() > 31))
            throw std::runtime_error("member would be split wrongly: " + name);
        return (dir / name).string();
    }
    void Bytes(const std::string& name, const std::vector<std::uint8_t>& b) {
        // Binary mode keeps the bytes as given, with no translation of line ends.
        std::ofstream f(Member(name), std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        if (!f) throw std::runtime_error("cannot write " + name);
    }
    void Text(const std::string& name, const std::string& t) {
        std::ofstream f(Member(name), std::ios::binary);
        f << t;
        if (!f) throw std::runtime_error("cannot write " + name);
    }
    void Png(const std::string& name, const Surface& s) { WritePng(s, Member(name)); }
    void Pair(const std::string& base, const Surface& s) {
        WritePng(s, Member(base + ".PNG", true));
    }
    // A picture the game finds through "surfaces.dat".
    void Listed(const std::string& surface, const std::string& member, const Surface& s) {
        if (member.ends_with(".jpg"))
            WriteJpeg(s, Member(member));
        else
            Png(member, s);
        surfaces.push_back(surface + " " + member);
    }
};

void MakePieces(Stage& st, const PieceLooks& looks) {
    std::vector<PieceRecord> recs = PieceRecords();
    const auto& suffixes = ZoneSuffixes();
    for (const PieceRecord& r : recs) {
        const std::string& stem = Families()[r.family].stem;
        for (int j = 0; j < static_cast<int>(suffixes.size()); ++j) {
            // Not every family comes in every zone combination; those that do not are skipped
            // here, so no picture is made for them.
            if (!StemHasSuffix(stem, j)) continue;
            std::vector<int> zones = SuffixZones(suffixes[j]);
            const Rgb fill = looks.Fill(stem, suffixes[j]);
            st.Pair(r.name + suffixes[j], PiecePicture(r.Shape(), zones, fill));
            // The icon belongs to the family, not to the turn, so it is made at turn 0 only.
            // Making it for each turn would repeat the name and Member would throw.
            if (r.rot == 0 && stem != "sqr")
                st.Png("_" + stem + suffixes[j] + ".png",
                       RuleIcon(Families()[r.family].rots[r.rot], zones, fill));
        }
    }
    // Shape and zone both count from 1: the prompt picture of shape 2 in zone 3 is "Frag23d".
    for (bool prompt : {false, true})
        for (int s = 1; s <= ShapeCount; ++s)
            for (int z = 1; z <= 3; ++z)
                st.Pair("Frag" + std::to_string(s) + std::to_string(z) + (prompt ? "d" : ""),
                        TilePicture(s, z, prompt));
}

void MakeInterfacePictures(Stage& st, const MapSpec& map) {
    for (const std::string& suffix : ZoneSuffixes())
        st.Listed("HintHelp" + suffix, "HintHelp" + suffix + ".png",
                  HintPicture(SuffixZones(suffix)));
    for (int k = 1; k <= 4; ++k)
        st.Listed("rank" + std::to_string(k), "rank" + std::to_string(k) + ".png", RankPicture(k));
    st.Listed("LevelComplexity", "LevelComplexity.png", ComplexityMark());
    st.Listed("CardLocked", "CardLocked.png", CardPicture(CardKind::Locked));
    st.Listed("CardOpen", "CardOpen.png", CardPicture(CardKind::Open));
    st.Listed("CardPassed", "CardPassed.png", CardPicture(CardKind::Passed));
    st.Listed("CardGold", "CardGold.png", CardPicture(CardKind::Gold));
    st.Listed("gp_top", "gp_top.png", FrameStrip(592, 4));
    st.Listed("gp_left", "gp_left.png", FrameStrip(4, 592));
    st.Listed("gp_bottom", "gp_bottom.png", FrameStrip(592, 4));
    st.Listed("gp_right", "gp_right.png", SidePanel());
    st.Listed("SelectLevel", "SelectLevel.jpg", LevelMapPicture(map));
    // Staged without an entry in the surface list. It uses background 0, which is why the levels
    // take theirs from level + 1.
    WriteJpeg(FieldBackground(0), st.Member("background1.jpg"));
}

// Builds every level and checks what the formats cannot: the solution closes and the weighted
// families can be placed. Whether the rules asked for are drawn and the scatter finds room is
// for the level checker to say, on the game's own level start: this tool's fill and scatter
// only stand in for it in the previews.
void MakeLevels(Stage& st, const MapSpec& map, const PieceLooks& looks, const fs::path& preview) {
    std::vector<PieceRecord> recs = PieceRecords();
    for (size_t l = 0; l < map.levels.size(); ++l) {
        const LevelSpec& spec = map.levels[l];
        int level = static_cast<int>(l);
        // One board serves the level file, the checks, the trial fill and the preview, so all of
        // them show the same cells in the same order.
        Board board = MakeBoard(spec);
        st.Text(LevelFileName(level), LevelFileText(spec, level, board));
        WriteJpeg(FieldBackground(level + 1), st.Member(BackgroundName(level)));
        std::vector<ListEntry> list = PieceList(spec, board);
        for (const ListEntry& e : list) {
            // Entries of weight 0 are the single cells that PieceList derived from this very
            // board, so they need no test.
            if (e.weight == 0) continue;
            const Family& f = Families()[recs[e.record].family];
            bool any = false;
            // One turn that fits is enough here. MakeBoard asks for every weighted turn, but only
            // when the level has a search radius, so this test also covers levels without one.
            for (const Orientation& o : f.rots)
                any = any || PlaceableOnBoard(board, o, SuffixZones(ZoneSuffixes()[e.suffix]));
            if (!any)
                throw std::runtime_error("level " + spec.name + ": family " + f.stem +
                                         " fits nowhere on its board");
        }
        // The fixed seed gives the same fill, and so the same preview, on each run.
        Solution s = Generate(board, ExpandList(list), 1);
        if (!s.complete) throw std::runtime_error("level " + spec.name + ": board not filled");
        // A piece that finds no room here is left out of the preview only.
        std::vector<Loose> loose;
        Scatter(board, s, 1, 50000, loose);
        std::string stem = LevelFileName(level).substr(0, LevelFileName(level).find('.'));
        LevelPreview((preview / (stem + ".png")).string(), spec, level, board, s, loose, looks);
        std::printf("%-10s %3zu cells, rules %d (%d adjacent)\n", spec.name.c_str(),
                    board.cells.size(), spec.rules, spec.adjacent);
    }
    // Written after the loop, so a level that fails leaves no map file in the stage.
    st.Text("levels.dat", LevelMapText(map));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc != 4)
            throw std::runtime_error("usage: make_levels LEVELS.TXT STAGE_DIR PREVIEW_DIR");
        MapSpec map = ReadLevelSpecs(argv[1]);
        Stage st{argv[2], {}, {}};
        // Empties the stage so that members of an earlier run cannot end up among the new ones.
        // Whatever is in the folder given as the second argument is deleted, whereas the preview
        // folder is only created and its old pictures stay until overwritten.
        fs::remove_all(st.dir);
        fs::create_directories(st.dir);
        fs::path preview = argv[3];
        fs::create_directories(preview);
        Tables t = MakeTables();
        st.Bytes("TriSqrPoints.dat", t.points);
        st.Bytes("TriSqrFishes.dat", t.fishes);
        st.Bytes("TriSqrFishkaTypes.dat", t.fishkaTypes);
        st.Bytes("TriSqrFishType.dat", t.fishTypes);
        // Built once from the whole map and used for the shipped pieces, the previews and the
        // piece sheet, so their fills agree.
        const PieceLooks looks(map);
        MakePieces(st, looks);
        MakeInterfacePictures(st, map);
        MakeLevels(st, map, looks, preview);
        std::string list;
        // Has to follow the calls that add surfaces. Lines are joined by line feeds, with none
        // after the last.
        for (size_t i = 0; i < st.surfaces.size(); ++i) list += (i ? "\n" : "") + st.surfaces[i];
        st.Text("surfaces.dat", list);
        PieceSheet((preview / "pieces.png").string(), looks);
        std::printf("%zu members in %s\n", st.names.size(), st.dir.c_str());
    } catch (const std::exception& e) {
        // Errors from any step end here with a message and exit code 1. The stage may then be half
        // filled, and the next run clears it.
        std::cerr << "make_levels: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
