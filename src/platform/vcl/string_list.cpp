/*
 * Converts between a list of lines and one block of text. Both loads end in SetText, which
 * replaces the old lines, and SaveToFile writes what Text builds; files go through a
 * TMemoryStream. Line ends are not remembered, so a loaded file is saved with CR LF throughout,
 * even after a last line that had none.
 */
#include "platform/vcl/string_list.h"

#include <algorithm>

#include "platform/vcl/errors.h"
#include "platform/vcl/memory_stream.h"

const std::string& TStringList::Strings(int Index) const {
    if (Index < 0 || Index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(Index) + ")");
    return FLines[static_cast<size_t>(Index)];
}

std::string& TStringList::Strings(int Index) {
    // Shares the const version's range check; the cast is sound because this object is not const.
    return const_cast<std::string&>(static_cast<const TStringList&>(*this).Strings(Index));
}

int TStringList::Add(const std::string& S) {
    FLines.push_back(S);
    return Count() - 1;
}

std::string TStringList::Text() const {
    std::string text;
    for (const std::string& line : FLines) text += line + "\r\n";
    return text;
}

void TStringList::SetText(const std::string& Value) {
    FLines.clear();
    size_t p = 0;
    while (p < Value.size()) {
        size_t end = Value.find_first_of("\r\n", p);
        if (end == std::string::npos) end = Value.size();
        FLines.push_back(Value.substr(p, end - p));
        p = end;
        // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b". A break at the very
        // end adds no empty line.
        if (p < Value.size() && Value[p] == '\r') {
            ++p;
            if (p < Value.size() && Value[p] == '\n') ++p;
        } else if (p < Value.size()) {
            ++p;
        }
    }
}

void TStringList::LoadFromStream(TMemoryStream& Stream) {
    // A position past the end gives a negative difference, held at 0 here, and so an empty list.
    std::string text(static_cast<size_t>(std::max<int64_t>(0, Stream.Size() - Stream.Position())),
                     '\0');
    text.resize(static_cast<size_t>(Stream.Read(text.data(), static_cast<int64_t>(text.size()))));
    SetText(text);
}

void TStringList::LoadFromFile(const std::string& FileName) {
    TMemoryStream stream;
    stream.LoadFromFile(FileName);
    LoadFromStream(stream);
}

void TStringList::SaveToFile(const std::string& FileName) const {
    const std::string text = Text();
    TMemoryStream stream;
    stream.Write(text.data(), static_cast<int64_t>(text.size()));
    stream.SaveToFile(FileName);
}
