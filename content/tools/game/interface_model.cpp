/*
 * Turns the interface text into a UiModel, computes where captions stand, and lays one language
 * over the result. ReadInterface goes line by line: a header such as "[button]" appends an object,
 * and the property lines after it change the latest object of their sort. LayOut places a caption
 * once when the rectangle is read and again when ApplyLanguage changes the text. Radio buttons for
 * the languages must be added before ApplyLanguage, which fills in their captions. Bad numbers
 * throw with the line number, while unknown keys are ignored.
 */
#include "interface_model.h"

#include <stdexcept>

#include "text_lines.h"

namespace {

// Index 0 is the key itself, so values start at 1. Too few words, stray characters and values too
// large for an int all end in a runtime_error that names the line.
int Number(const std::vector<std::string>& words, size_t i, int line) {
    if (i >= words.size())
        throw std::runtime_error("line " + std::to_string(line) + ": value missing");
    try {
        size_t used = 0;
        const int v = std::stoi(words[i], &used, 10);
        // stoi stops at the first character that is no digit: for "12px" it returns 12 with used =
        // 2, and the length of 4 exposes the rest.
        if (used != words[i].size()) throw std::invalid_argument(words[i]);
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error("line " + std::to_string(line) + ": '" + words[i] +
                                 "' is not a number");
    }
}

UiRect RectOf(const std::vector<std::string>& w, int line) {
    return {Number(w, 1, line), Number(w, 2, line), Number(w, 3, line), Number(w, 4, line)};
}

// The first value goes into the lowest byte: 255 240 200 becomes 255 + 256 * 240 + 65536 * 200 =
// 13168895. The mask keeps each value in its own byte, so 300 turns into 44.
unsigned ColorOf(const std::vector<std::string>& w, int line) {
    return (Number(w, 1, line) & 255) + 256u * (Number(w, 2, line) & 255) +
           65536u * (Number(w, 3, line) & 255);
}

// Unlike Number, a missing word does not throw but gives this placeholder. It is not empty, so a
// test with empty() takes it for a given name.
std::string Word(const std::vector<std::string>& w, size_t i) { return i < w.size() ? w[i] : "%&"; }

// Caption layout of a control whose rectangle or text has just been set.
void LayOut(UiControl& c, const UiMetrics& m, bool afterLanguage) {
    const int w = m.FirstFontWidth(c.Text);
    const int h = m.FirstFontHeight;
    // On the first pass the shift is left out, because the "[textshift]" line adds it afterwards.
    // Later passes compute the position afresh and must include the stored shift.
    const int sx = afterLanguage ? c.ShiftX : 0, sy = afterLanguage ? c.ShiftY : 0;
    UiRect& r = c.Rect;
    switch (c.Kind) {
        case 0:
        case 5:
            // Centres the caption: from 100 to 200 with a width of 60 it starts at 100 + 40 / 2 =
            // 120.
            c.TextX = r.Left + (r.Right - r.Left - w) / 2 + sx;
            c.TextY = r.Top + (r.Bottom - r.Top - h) / 2 + sy;
            break;
        case 1:
        case 2:
            // The previous caption has widened the rectangle, so it is cut back to the picture
            // first; otherwise it would grow with each language applied. With a negative width it
            // keeps its present edge.
            if (afterLanguage && m.SurfaceWidth(c.Images[0]) >= 0)
                r.Right = r.Left + m.SurfaceWidth(c.Images[0]);
            c.TextX = r.Right + 5 + sx;
            c.TextY = r.Top + (r.Bottom - r.Top - h) / 2 + sy;
            // Stretches the rectangle over the caption. With Left = 40 and a picture 20 wide,
            // Right is 60 and the text starts at 65; a caption of 50 then makes Right 115 after a
            // language, and 110 on the first pass.
            r.Right += w + (afterLanguage ? 5 : 0);
            break;
        case 3:
            // Edits, and text blocks in the default case, do not depend on the caption's width, so
            // a new language leaves them where "[rect]" and "[textshift]" put them.
            if (!afterLanguage) {
                c.TextX = r.Left + 5;
                c.TextY = r.Top + (r.Bottom - r.Top - h) / 2;
            }
            break;
        default:
            if (!afterLanguage) {
                c.TextX = r.Left;
                c.TextY = r.Top;
            }
            break;
    }
}

}  // namespace

// Names need not be unique, but only the first control of a name can be found. Callers must test
// for -1 before indexing.
int UiModel::IndexOfControl(const std::string& name) const {
    for (size_t i = 0; i < Controls.size(); ++i)
        if (Controls[i].Name == name) return static_cast<int>(i);
    return -1;
}

int UiModel::IndexOfWindow(const std::string& name) const {
    for (size_t i = 0; i < Windows.size(); ++i)
        if (Windows[i].Name == name) return static_cast<int>(i);
    return -1;
}

// The variables below are the parser's state. Controls and lists belong to the latest window, or
// to -1 before the first, and the bookmark number counts through the whole file instead of
// starting again for each window.
UiModel ReadInterface(const std::string& text, const UiMetrics& m) {
    UiModel ui;
    ui.RuleCaptions.assign(6, "");
    int window = -1, radioGroup = 0, tab = -1, ruleIndex = 0;
    bool ruleBlock = false, bookmarkPage = false;
    const auto lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int line = static_cast<int>(n) + 1;
        const std::string& raw = lines[n];
        // Caption lines are taken as they stand, before keys are looked at, so the block must have
        // six lines: a shorter one would store its closing line as a caption.
        if (ruleBlock && ruleIndex < 6) {
            ui.RuleCaptions[ruleIndex++] = raw;
            continue;
        }
        const auto w = SplitWords(raw);
        const std::string key = LineKey(raw);
        if (key == "[/rulecaptions]") ruleBlock = false;
        if (key == "[rulecaptions]") ruleBlock = true;
        if (key == "[/bookmark]") bookmarkPage = false;

        // These numbers are the control kinds that LayOut and the checks switch on, so they must
        // change together.
        static const std::map<std::string, int> kinds = {{"[button]", 0},      {"[checkbox]", 1},
                                                         {"[radiobutton]", 2}, {"[edit]", 3},
                                                         {"[textblock]", 4},   {"[bookmark]", 5}};
        if (const auto k = kinds.find(key); k != kinds.end()) {
            // The bookmark itself and the controls after it share its number until "[/bookmark]";
            // those outside a page get -1.
            if (k->second == 5) {
                ++tab;
                bookmarkPage = true;
            }
            UiControl c;
            c.Name = Word(w, 1);
            c.Kind = k->second;
            c.Window = window;
            c.Tab = bookmarkPage ? tab : -1;
            // Radio buttons before the first "[radiogroup]" line form group 0, and each such line
            // starts the next group.
            c.RadioGroup = c.Kind == 2 ? radioGroup : -1;
            if (c.Kind == 4) c.Images[0] = "%h";
            c.Line = line;
            ui.Controls.push_back(c);
            continue;
        }
        if (key == "[radiogroup]") ++radioGroup;
        if (key == "[window]") {
            ui.Windows.push_back({Word(w, 1), "", {}, line});
            window = static_cast<int>(ui.Windows.size()) - 1;
            continue;
        }
        if (key == "[list]") {
            UiList l;
            l.Name = Word(w, 1);
            l.Window = window;
            l.Line = line;
            ui.Lists.push_back(l);
            continue;
        }
        // Fetched anew for each line, since push_back may move the elements. A property reaches
        // the latest control even if a window or list was opened in between, and before the first
        // object it is ignored.
        UiControl* c = ui.Controls.empty() ? nullptr : &ui.Controls.back();
        UiWindow* win = ui.Windows.empty() ? nullptr : &ui.Windows.back();
        UiList* l = ui.Lists.empty() ? nullptr : &ui.Lists.back();
        UiProgress& p = ui.Progress;
        if (c && key == "[images]")
            for (size_t i = 0; i < 5; ++i) c->Images[i] = Word(w, i + 1);
        else if (c && key == "[text]")
            c->Text = JoinWords(w, 1);
        else if (c && key == "[line]" && w.size() > 1)
            c->Text += JoinWords(w, 1) + "~";
        else if (c && key == "[hint]")
            c->Hint = JoinWords(w, 1);
        else if (c && key == "[font]")
            c->Font = Word(w, 1);
        else if (c && key == "[rect]") {
            c->Rect = RectOf(w, line);
            // The width is measured now, so "[text]" has to come before "[rect]" for its caption
            // to be centred, and "[textshift]" after it, because LayOut overwrites TextX and
            // TextY.
            LayOut(*c, m, false);
        } else if (c && key == "[textshift]") {
            c->ShiftX = Number(w, 1, line);
            c->ShiftY = Number(w, 2, line);
            c->TextX += c->ShiftX;
            c->TextY += c->ShiftY;
        } else if (c && key == "[textcolor]")
            c->TextColor = ColorOf(w, line);
        else if (c && key == "[mouseontextcolor]")
            c->MouseOnTextColor = ColorOf(w, line);
        else if (c && (key == "[length]" || key == "[trans]"))
            Number(w, 1, line);
        else if (win && key == "[windowsurfname]")
            win->SurfName = Word(w, 1);
        else if (win && key == "[windowrect]")
            win->Rect = RectOf(w, line);
        else if (win && key == "[backwindow]")
            Number(w, 1, line);
        else if (l && key == "[listimage]")
            l->Image = Word(w, 1);
        else if (l && key == "[listfont]")
            l->Font = Word(w, 1);
        else if (l && key == "[listrect]")
            l->Rect = RectOf(w, line);
        else if (l && key == "[listupbutton]")
            l->UpImage = Word(w, 1);
        else if (l && key == "[listuprect]")
            l->UpRect = RectOf(w, line);
        else if (l && key == "[listdownbutton]")
            l->DownImage = Word(w, 1);
        else if (l && key == "[listdownrect]")
            l->DownRect = RectOf(w, line);
        else if (l && key == "[listcursorimage]")
            l->CursorImage = Word(w, 1);
        else if (l && key == "[listtrackimage]")
            l->TrackImage = Word(w, 1);
        else if (l && key == "[listeditnametochange]")
            l->EditName = Word(w, 1);
        else if (l && key == "[listcursorcolor]")
            l->CursorColor = ColorOf(w, line);
        else if (l && key == "[listtextcolor]")
            l->TextColor = ColorOf(w, line);
        else if (l && key == "[listlinespace]") {
            l->LineSpace = Number(w, 1, line);
            // Also protects the division below from a pitch of zero.
            if (l->LineSpace <= 0)
                throw std::runtime_error("line " + std::to_string(line) +
                                         ": row pitch must be positive");
            // Uses the rectangle read so far, so "[listrect]" must come first. A height of 205 and
            // a pitch of 20 give 195 / 20 = 9.
            l->VisibleRows = (l->Rect.Bottom - l->Rect.Top - 10) / l->LineSpace;
        } else if (key == "[progressbarwindow]")
            p.WindowSurf = Word(w, 1);
        else if (key == "[progressbarwindowpos]") {
            p.PosX = Number(w, 1, line);
            p.PosY = Number(w, 2, line);
        } else if (key == "[progressbar]")
            p.Bar = RectOf(w, line);
        else if (key == "[progressbarsurfname]")
            p.SegmentSurf = Word(w, 1);
        else if (key == "[progressbartext]")
            p.Text = JoinWords(w, 1);
        else if (key == "[progressbarfont]")
            p.Font = Word(w, 1);
        else if (key == "[progressbartextrect]") {
            p.TextRect = RectOf(w, line);
            // Centres the text that is already known, so the lines for the text and its font must
            // come before this one.
            p.TextX = p.TextRect.Left +
                      (p.TextRect.Right - p.TextRect.Left - m.FirstFontWidth(p.Text)) / 2;
            p.TextY =
                p.TextRect.Top + (p.TextRect.Bottom - p.TextRect.Top - m.FontHeight(p.Font)) / 2;
        } else if (key == "[progressbarcolor]")
            p.Color = ColorOf(w, line);
        else if (key == "[posrules]")
            ui.Positions[key] = {Number(w, 1, line), Number(w, 2, line), Number(w, 3, line),
                                 Number(w, 4, line)};
        else if (key == "[postotalscores]" || key == "[poslevelscores]" ||
                 key == "[poscurrentranknum]" || key == "[poscurrentrankpic]" ||
                 key == "[posnextrankscores]" || key == "[statusbarpos]")
            ui.Positions[key] = {Number(w, 1, line), Number(w, 2, line)};
        else if (key == "[statusbartextcolor]")
            ui.StatusBarColor = ColorOf(w, line);
        else if (key == "[mayclickonpassed]" || key == "[mayclick]" || key == "[cannotclick]" ||
                 key == "[cannotclickongold]")
            ui.StatusTexts[key] += JoinWords(w, 1);
        else if (key == "[finishlevelmusic]")
            ui.FinishLevelMusic = Word(w, 1);
        else if (key == "[finishgamemusic]")
            ui.FinishGameMusic = Word(w, 1);
        else if (key == "[editcursor]")
            ui.EditCursor = Word(w, 1);
    }
    return ui;
}

// Reads without throwing on incomplete lines: what is absent stays empty, and CheckLanguages
// reports it.
UiLanguage ReadLanguage(const std::string& text) {
    UiLanguage lang;
    lang.RuleCaptions.assign(6, "");
    lang.RuleHints.assign(6, "");
    int ruleIndex = 0, hintIndex = 0;
    bool ruleBlock = false, hintBlock = false, namesBlock = false;
    std::string lastNamed;
    bool lastIsHint = false;
    for (const std::string& raw : SplitLines(text)) {
        if (ruleBlock && ruleIndex < 6) {
            lang.RuleCaptions[ruleIndex++] = raw;
            continue;
        }
        auto w = SplitWords(raw);
        std::string key = LineKey(raw);
        // Here the closing line is recognised first, so a short block leaves the remaining hints
        // empty and lines after the sixth are dropped.
        if (hintBlock) {
            if (key == "[/rulehints]")
                hintBlock = false;
            else if (hintIndex < 6)
                lang.RuleHints[hintIndex++] = JoinWords(w, 0);
            continue;
        }
        if (key == "[rulehints]") hintBlock = true;
        // Closing is tested before a name is stored and opening after it, so neither of the two
        // marker lines ends up as a name.
        if (key == "[/languagenames]") namesBlock = false;
        if (namesBlock && w.size() >= 1) {
            lang.Names[w[0]] = w.size() > 1 ? w[1] : "";
            continue;
        }
        if (key == "[rulecaptions]") ruleBlock = true;
        if (key == "[/rulecaptions]") ruleBlock = false;
        if (key == "[languagenames]") namesBlock = true;
        if (!key.empty() && key[0] == '~') {
            // A continuation: appended to the last caption with no blank between.
            size_t start = raw.find('~');
            auto rest = SplitWords(raw.substr(start + 1));
            // Continuations belong to captions; one that follows a hint is dropped.
            if (!lastNamed.empty() && !lastIsHint) {
                lang.Captions[lastNamed] += JoinWords(rest, 0) + "\x01";
            }
            continue;
        }
        if (key == "[b]" && w.size() > 1) {
            lastNamed = w[1];
            lastIsHint = false;
            // Each line gets its own end mark: "Hello" continued by "there" is kept as
            // "Hello\x01there\x01". ApplyLanguage makes "Hello~there~" of it in a text block and
            // "Hellothere" elsewhere.
            lang.Captions[w[1]] = JoinWords(w, 2) + "\x01";
        } else if (key == "[h]" && w.size() > 1) {
            lastNamed = w[1];
            lastIsHint = true;
            lang.Hints[w[1]] = JoinWords(w, 2);
        } else if (key == "[mayclickonpassed]" || key == "[mayclick]" || key == "[cannotclick]" ||
                   key == "[cannotclickongold]") {
            lang.StatusTexts[key] = JoinWords(w, 1);
        } else if (key == "[progressbartext]") {
            lang.ProgressText = JoinWords(w, 1);
            lang.HasProgressText = true;
        }
    }
    return lang;
}

// May be called again with another language. Captions the new one lacks keep their former text,
// and names without a control are passed over.
void ApplyLanguage(UiModel& ui, const UiLanguage& lang, const UiMetrics& m) {
    for (const auto& [name, caption] : lang.Captions) {
        const int i = ui.IndexOfControl(name);
        if (i < 0) continue;
        UiControl& c = ui.Controls[i];
        // "\x01" marks where the game ends a "[b]" or "~" line: a text block gets
        // its line break there, every other caption just runs on.
        std::string text;
        for (const char ch : caption)
            if (ch == '\x01') {
                if (c.Kind == 4) text += '~';
            } else {
                text += ch;
            }
        c.Text = text;
        LayOut(c, m, true);
    }
    for (const auto& [name, hint] : lang.Hints)
        if (const int i = ui.IndexOfControl(name); i >= 0) ui.Controls[i].Hint = hint;
    for (const auto& [name, caption] : lang.Names)
        if (const int i = ui.IndexOfControl(name); i >= 0) {
            ui.Controls[i].Text = caption;
            // Language names are laid out without the shift, so it is set to zero for the call and
            // put back for later ones.
            const int sx = ui.Controls[i].ShiftX, sy = ui.Controls[i].ShiftY;
            ui.Controls[i].ShiftX = ui.Controls[i].ShiftY = 0;
            LayOut(ui.Controls[i], m, true);
            ui.Controls[i].ShiftX = sx;
            ui.Controls[i].ShiftY = sy;
        }
    for (const auto& [key, value] : lang.StatusTexts) ui.StatusTexts[key] = value;
    ui.RuleCaptions = lang.RuleCaptions;
    // Without such a line the old loading text and its position stay; with one, even an empty one,
    // the text is replaced and centred again.
    if (lang.HasProgressText) {
        UiProgress& p = ui.Progress;
        p.Text = lang.ProgressText;
        p.TextX =
            p.TextRect.Left + (p.TextRect.Right - p.TextRect.Left - m.FirstFontWidth(p.Text)) / 2;
        p.TextY = p.TextRect.Top + (p.TextRect.Bottom - p.TextRect.Top - m.FontHeight(p.Font)) / 2;
    }
}

// Returns one count per opening line, so the length of the result is the number of blocks. Lines
// are counted whatever they hold, and a block that is never closed runs to the end of the text.
std::vector<int> RuleBlockSizes(const std::string& text, const std::string& block) {
    std::vector<int> sizes;
    bool open = false;
    for (const std::string& raw : SplitLines(text)) {
        const std::string key = LineKey(raw);
        if (key == "[" + block + "]") {
            open = true;
            sizes.push_back(0);
        } else if (key == "[/" + block + "]") {
            open = false;
        } else if (open) {
            ++sizes.back();
        }
    }
    return sizes;
}

// "~" ends a line and does not separate two: "a~b~" gives "a" and "b", while "a~b" gives only "a".
// An empty text gives no lines.
std::vector<std::string> TextBlockLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '~') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}

// Each member becomes the control's name, and ApplyLanguage finds its caption under the same name
// in the language's Names. Until then the button has no text.
void AddLanguageRadios(UiModel& ui, const std::vector<std::string>& members) {
    const int window = ui.IndexOfWindow("SelectLanguageWindow");
    for (size_t n = 0; n < members.size(); ++n) {
        UiControl c;
        c.Name = members[n];
        c.Kind = 2;
        c.Images = {"RadioButton", "RadioButtonChecked", "", "", ""};
        c.Font = "azbuka";
        // As the game places them: a column under the window's title.
        const int top = 62 + 30 * static_cast<int>(n);
        c.Rect = {40, top, 110, top + 20};
        c.TextX = 65;
        c.TextY = top;
        c.Window = window;
        // Keeps these apart from the groups ReadInterface numbers upwards from 0, as long as a
        // file has fewer than 100 of them.
        c.RadioGroup = 100;
        c.TextColor = 255 + 256 * 240 + 65536 * 200;
        c.MouseOnTextColor = 255 + 256 * 255 + 65536 * 160;
        ui.Controls.push_back(c);
    }
}
