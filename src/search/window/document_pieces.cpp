#include "search/window/document_pieces.h"

#include "editor/model/editor_model.h"

namespace tabulo::search {

namespace {

// Lines joined into one block before it is handed out: a few milliseconds
// of searching, and little memory.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

DocumentPieces::DocumentPieces(const editor::EditorModel& model, int firstRow)
    : m_model(model), m_row(firstRow), m_offset(model.offsetOfRow(firstRow)) {}

int DocumentPieces::runInPlace(const editor::EditorModel& model, int row, bool oneLine, std::size_t& end) {
    const editor::TEditorScreenStrings& rows = model.screenRows();
    const std::string_view bytes = rows.loadedBytes();
    std::int64_t at = rows.loadedBegin(row);
    int lineEnd = row;
    for (int r = row; at >= 0 && r < rows.count() && rows.loadedBegin(r) == at; ++r) {
        const std::size_t after = static_cast<std::size_t>(at) + rows.text(r).size();
        const editor::BreakKind kind = rows.kind(r);
        if (kind == editor::BreakKind::Wrapped) {
            at = static_cast<std::int64_t>(after);
            continue;
        }
        if (kind == editor::BreakKind::EndOfText) {
            lineEnd = r + 1;
            end = after;
            break;
        }
        if (bytes.substr(after, kLineBreak.size()) != kLineBreak) break;
        at = static_cast<std::int64_t>(after + kLineBreak.size());
        lineEnd = r + 1;
        end = static_cast<std::size_t>(at);
        if (oneLine) break;
    }
    return lineEnd;
}

std::optional<DocumentPieces::Piece> DocumentPieces::next() {
    const int count = m_model.RowCount();
    if (m_row >= count) return std::nullopt;
    std::size_t end = 0;
    Piece piece{{}, m_offset};
    if (const int runEnd = runInPlace(m_model, m_row, false, end); runEnd > m_row) {
        const auto begin = static_cast<std::size_t>(m_model.screenRows().loadedBegin(m_row));
        piece.text = m_model.screenRows().loadedBytes().substr(begin, end - begin);
        m_row = runEnd;
    } else {
        m_block.clear();
        do {
            for (bool lineEnds = false; !lineEnds && m_row < count; ++m_row) {
                m_block += m_model.rowText(m_row);
                const editor::BreakKind kind = m_model.rowKind(m_row);
                if (kind == editor::BreakKind::LineBreak) m_block += kLineBreak;
                lineEnds = kind != editor::BreakKind::Wrapped;
            }
        } while (m_row < count && m_block.size() < kBlockBytes && runInPlace(m_model, m_row, true, end) == m_row);
        piece.text = m_block;
    }
    m_offset += static_cast<std::int64_t>(piece.text.size());
    return piece;
}

std::optional<std::string_view> DocumentPieces::wholeInPlace(const editor::EditorModel& model) {
    if (model.RowCount() == 0) return std::nullopt;
    std::size_t end = 0;
    if (runInPlace(model, 0, false, end) != model.RowCount()) return std::nullopt;
    const auto begin = static_cast<std::size_t>(model.screenRows().loadedBegin(0));
    return model.screenRows().loadedBytes().substr(begin, end - begin);
}

}  // namespace tabulo::search
