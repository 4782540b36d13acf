// The document's text with its lines joined by CR LF (the text its offsets
// count) in pieces that end at line ends, for searches that do not copy a
// large document whole. A run of unedited lines that the loaded file holds
// as that text (CR LF breaks, nothing between the lines) is a view of the
// loaded bytes; other lines are joined into a block of about a megabyte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulo::editor {
class EditorModel;
}

namespace tabulo::search {

class DocumentPieces {
public:
    struct Piece {
        std::string_view text;  // valid until the next piece or a change of the text
        std::int64_t offset;    // of text[0] in the document
    };

    // From `firstRow`, the first row of a line.
    DocumentPieces(const editor::EditorModel& model, int firstRow);

    // The next piece, nothing after the last one.
    std::optional<Piece> next();

    // The whole text as one view of the loaded bytes, when they hold it so.
    static std::optional<std::string_view> wholeInPlace(const editor::EditorModel& model);

private:
    // The row after the last whole line of the run in place from `row`
    // (`row` itself when its line is not in place), and in `end` where that
    // line's bytes end; with `oneLine` only `row`'s line is looked at.
    static int runInPlace(const editor::EditorModel& model, int row, bool oneLine, std::size_t& end);

    const editor::EditorModel& m_model;
    int m_row;
    std::int64_t m_offset;
    std::string m_block;
};

}  // namespace tabulo::search
