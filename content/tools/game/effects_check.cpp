/*
 * Reads effect descriptions from text into types and their blocks, then tests each block against
 * rules for its family and for its type's name. The reader stores words as written and judges
 * almost nothing. The checker does the converting, and a missing or unreadable number becomes 0,
 * which the range tests then report. Both append to one error list, so reading faults come first,
 * then block faults in file order, then required types that were not found. A fault does not stop
 * the pass, so one run reports them together.
 */
#include "effects_check.h"

#include <map>
#include <set>

#include "text_lines.h"

namespace {

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

int Int(const EffectBlockText& b, const std::string& key, int fallback) {
    return b.Int(key, fallback);
}
std::string Word(const EffectBlockText& b, const std::string& key) { return b.Word(key); }

}  // namespace

// Takes the word after the key. An absent key, a key without a value, and a word that std::stoi
// rejects or finds out of range give the fallback. Trailing characters do not count as a failure:
// "12abc" reads as 12.
int EffectBlockText::Int(const std::string& key, int fallback) const {
    const auto it = Keys.find(key);
    if (it == Keys.end() || it->second.size() < 2) return fallback;
    try {
        return std::stoi(it->second[1]);
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string EffectBlockText::Word(const std::string& key) const {
    const auto it = Keys.find(key);
    return it == Keys.end() || it->second.size() < 2 ? "" : it->second[1];
}

std::vector<EffectTypeText> ReadEffectTypes(const std::string& text,
                                            std::vector<std::string>& errors) {
    // The last type, and the last block in it, are the ones being filled. Key lines that come
    // before a type's first block have nowhere to go and are dropped.
    std::vector<EffectTypeText> types;
    const auto lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const auto words = SplitWords(lines[n]);
        const std::string key = LineKey(lines[n]);
        const int line = static_cast<int>(n) + 1;
        if (key == "[effecttype]") {
            // The name may be empty here. Create is set only when the third word is "create", in
            // whatever letter case.
            types.push_back({words.size() > 1 ? words[1] : "",
                             words.size() > 2 && Lower(words[2]) == "create",
                             line,
                             {}});
        } else if (key == "[effect]" || key == "[roundcloneeffect]" ||
                   key == "[sparkcloneeffect]") {
            // Without this test, types.back() below would be called on an empty vector.
            if (types.empty()) {
                errors.push_back("line " + std::to_string(line) + ": block before any type");
                continue;
            }
            types.back().Blocks.push_back({key == "[effect]"             ? "effect"
                                           : key == "[roundcloneeffect]" ? "round"
                                                                         : "spark",
                                           {},
                                           line});
        } else if (!types.empty() && !types.back().Blocks.empty() && key != "%&") {
            // A key repeated within a block replaces the earlier line, so the last one counts. The
            // key itself stays as word 0, which is why values are read from index 1.
            types.back().Blocks.back().Keys[key] = words;
        }
    }
    return types;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& RequiredEffectTypes() {
    static const std::vector<std::string> names = {
        "StartMenuEffect",  "SelectLevelToPlay", "TakeFishka",         "TakeFishkaFromLevel",
        "PutFishkaOnLevel", "PutFishka",         "BeforRotateFishka",  "AfterRotateFishka",
        "MouseOnFishka",    "MouseNotOnFishka",  "BonusFirstTimeWork", "UnderRuleLighting",
        "BonusWork",        "CardCursor",        "FinishLevel"};
    return names;
}

std::vector<std::string> CheckEffectTypes(
    const std::string& text, const std::function<bool(const std::string&)>& pictureExists) {
    std::vector<std::string> errors;
    const std::vector<EffectTypeText> types = ReadEffectTypes(text, errors);
    std::set<std::string> defined;
    for (const EffectTypeText& t : types) {
        // Recorded before the blocks are looked at, so a type with faulty blocks, or with none,
        // still counts as present.
        defined.insert(t.Name);
        const std::string where =
            "effect type " + t.Name + " (line " + std::to_string(t.Line) + ")";
        int templates = 0, clones = 0;
        for (const EffectBlockText& b : t.Blocks) {
            const std::string at = where + ", block at line " + std::to_string(b.Line);
            std::string surf, frames, life;
            if (b.Family == "effect") {
                ++templates;
                surf = Word(b, "[surfname]");
                // The fallback of 0 makes a missing count fail in the same way as a written 0.
                if (Int(b, "[framesnumber]", 0) < 1)
                    errors.push_back(at + ": needs a frame count of at least 1");
                const int ttl = Int(b, "[timetolive]", 0);
                // A lifetime of -1 passes as one without an end; 0, a missing value and anything
                // below -1 are reported.
                if (ttl == 0 || ttl < -1) errors.push_back(at + ": needs a lifetime");
                // This rule and the next tie picture and link together in both directions for the
                // first piece. The picture name must be spelled exactly "%Fishka1", while the link
                // is compared in lower case.
                if (surf == "%Fishka1" && Lower(Word(b, "[fishkaundereffect]")) != "%fishka1")
                    errors.push_back(at + ": draws the piece's picture without hiding the piece");
                if (Lower(Word(b, "[fishkaundereffect]")) == "%fishka1" && surf != "%Fishka1")
                    errors.push_back(at + ": hides its piece without drawing its picture");
                if (Lower(Word(b, "[fishkaundereffect]")) == "%fishka2" && surf != "%Fishka2")
                    errors.push_back(at + ": hides its piece without drawing its picture");
                if (!t.Create)
                    errors.push_back(at + ": a template in a type without \"create\" never starts");
                static const std::set<std::string> onHeldPiece = {
                    "TakeFishkaFromLevel", "PutFishkaOnLevel", "PutFishka", "BeforRotateFishka",
                    "AfterRotateFishka"};
                // rfind with position 0 is a prefix test, so links to "%fishka1" and "%fishka2"
                // are both caught.
                if (onHeldPiece.count(t.Name) &&
                    Lower(Word(b, "[fishkaundereffect]")).rfind("%fishka", 0) == 0)
                    errors.push_back(at + ": is linked to the held piece, which would vanish");
                static const std::set<std::string> restarted = {"StartMenuEffect", "BonusWork"};
                if (restarted.count(t.Name) && ttl == -1)
                    errors.push_back(at + ": restarts while it lives, so it must end");
                // Both conditions must hold: a lifetime of exactly -1 and a follow value that
                // begins with "%fishka1". Being a prefix test, it lets further characters come
                // after the name.
                if (t.Name == "MouseOnFishka" &&
                    (ttl != -1 || Lower(Word(b, "[follow]")).rfind("%fishka1", 0) != 0))
                    errors.push_back(at +
                                     ": must live while the cursor stays and follow its piece");
            } else if (b.Family == "round") {
                ++clones;
                surf = Word(b, "[roundsurfname]");
                if (Int(b, "[roundframen]", 0) < 1)
                    errors.push_back(at + ": needs a frame count of at least 1");
                // Stricter than for a template: -1 is refused here, so a round clone has to end.
                if (Int(b, "[roundttl]", 0) < 1) errors.push_back(at + ": needs a finite lifetime");
                if (Int(b, "[roundnum]", 0) < 1)
                    errors.push_back(at + ": needs at least one clone");
                if (Int(b, "[roundttm]", 0) < 1) errors.push_back(at + ": needs a turn period");
            } else {
                // The reader produces just three family names, so what arrives here is "spark".
                ++clones;
                surf = Word(b, "[sparksurfname]");
                if (Int(b, "[sparkframen]", 0) < 1)
                    errors.push_back(at + ": needs a frame count of at least 1");
                // One non-zero component is enough, and it may be negative: (0, -3) passes, (0, 0)
                // does not.
                if (Int(b, "[sparkvecx]", 0) == 0 && Int(b, "[sparkvecy]", 0) == 0)
                    errors.push_back(at + ": needs a spark vector other than (0, 0)");
                if (Int(b, "[sparknum]", 0) < 1)
                    errors.push_back(at + ": needs at least one spark");
            }
            // The two piece names stand for a picture chosen elsewhere, so the catalogue is not
            // asked about them. A block without a picture key arrives with an empty name and is
            // looked up like any other.
            if (surf != "%Fishka1" && surf != "%Fishka2" && !pictureExists(surf))
                errors.push_back(at + ": names the missing picture '" + surf + "'");
        }
        // Only the last effect added is moved into place for these two.
        if ((t.Name == "CardCursor" || t.Name == "UnderRuleLighting") &&
            (templates != 1 || clones != 0))
            errors.push_back(where + ": must make exactly one live effect");
    }
    // Missing types are reported in the order of the required list. A type that is defined but not
    // on the list is no fault.
    for (const auto& name : RequiredEffectTypes())
        if (defined.count(name) == 0) errors.push_back("effect type " + name + " is missing");
    return errors;
}
