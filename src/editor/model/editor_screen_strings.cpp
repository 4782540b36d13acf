#include "editor/model/editor_screen_strings.h"

#include <algorithm>

#include "sjis/line_break_scan.h"

namespace tabulo::editor {

std::uint64_t TEditorScreenStrings::shortBegin(int row) const {
    const auto high = static_cast<std::uint64_t>(std::upper_bound(m_highStarts.begin(), m_highStarts.end(), row) -
                                                 m_highStarts.begin());
    return (high << m_lowBits) | m_words[static_cast<std::size_t>(row)];
}

std::string_view TEditorScreenStrings::text(int row) const {
    const auto r = static_cast<std::size_t>(row);
    const std::uint8_t tag = m_tags[r];
    if (tag & kOwned) return m_owned[m_words[r]];
    const std::string_view bytes = m_loaded->view();
    if (tag & kLong) {
        const auto [begin, length] = m_long[m_words[r]];
        return bytes.substr(begin, length);
    }
    const std::uint64_t begin = shortBegin(row);
    std::uint64_t end;
    if ((tag & kKindMask) == static_cast<std::uint8_t>(BreakKind::Wrapped)) {
        end = static_cast<std::uint64_t>(loadedBegin(row + 1));
    } else {
        const std::size_t limit = std::min<std::size_t>(bytes.size(), begin + kMaxShortLength + 1);
        end = begin + sjis::findLineBreakOrEof(bytes.data() + begin, limit - begin);
    }
    return bytes.substr(begin, end - begin);
}

std::int64_t TEditorScreenStrings::loadedBegin(int row) const {
    const auto r = static_cast<std::size_t>(row);
    if (m_tags[r] & kOwned) return -1;
    if (m_tags[r] & kLong) return static_cast<std::int64_t>(m_long[m_words[r]].first);
    return static_cast<std::int64_t>(shortBegin(row));
}

void TEditorScreenStrings::setKind(int row, BreakKind kind) {
    std::uint8_t& tag = m_tags[static_cast<std::size_t>(row)];
    const auto old = static_cast<BreakKind>(tag & kKindMask);
    if (old == kind) return;
    // A short loaded row finds its end from its kind: it gets its length
    // of its own before the kind changes.
    if (!(tag & (kOwned | kLong)) && (old == BreakKind::Wrapped || kind == BreakKind::Wrapped)) holdLength(row);
    m_length += units(0, kind) - units(0, old);
    tag = static_cast<std::uint8_t>((tag & ~kKindMask) | static_cast<std::uint8_t>(kind));
}

void TEditorScreenStrings::holdLength(int row) {
    const std::string_view bytes = text(row);
    m_long.emplace_back(static_cast<std::uint64_t>(bytes.data() - m_loaded->view().data()), bytes.size());
    m_words[static_cast<std::size_t>(row)] = static_cast<std::uint32_t>(m_long.size() - 1);
    m_tags[static_cast<std::size_t>(row)] |= kLong;
}

void TEditorScreenStrings::pinLength(int row) {
    if (row < 0 || row >= count()) return;
    const std::uint8_t tag = m_tags[static_cast<std::size_t>(row)];
    if (!(tag & (kOwned | kLong)) && (tag & kKindMask) == static_cast<std::uint8_t>(BreakKind::Wrapped)) {
        holdLength(row);
    }
}

void TEditorScreenStrings::clear() {
    m_length = 0;
    m_loaded.reset();
    m_words.clear();
    m_tags.clear();
    m_highStarts.clear();
    m_owned.clear();
    m_freeOwned.clear();
    m_long.clear();
}

TEditorScreenStrings TEditorScreenStrings::emptySharingBytes() const {
    TEditorScreenStrings rows(m_lowBits);
    rows.m_loaded = m_loaded;
    return rows;
}

void TEditorScreenStrings::reserve(std::size_t rows) {
    m_words.reserve(rows);
    m_tags.reserve(rows);
}

void TEditorScreenStrings::pushLoaded(std::uint64_t begin, std::uint64_t length, BreakKind kind) {
    auto tag = static_cast<std::uint8_t>(kind);
    if (length <= kMaxShortLength) {
        while (m_highStarts.size() < (begin >> m_lowBits)) m_highStarts.push_back(count());
        m_words.push_back(static_cast<std::uint32_t>(begin & ((std::uint64_t{1} << m_lowBits) - 1)));
    } else {
        // Long rows are rare: their entries stay until the store is cleared.
        m_words.push_back(static_cast<std::uint32_t>(m_long.size()));
        m_long.emplace_back(begin, length);
        tag |= kLong;
    }
    m_tags.push_back(tag);
    m_length += units(length, kind);
}

void TEditorScreenStrings::push(std::string text, BreakKind kind) {
    m_length += units(text.size(), kind);
    m_words.push_back(ownedWord(std::move(text)));
    m_tags.push_back(static_cast<std::uint8_t>(kOwned | static_cast<std::uint8_t>(kind)));
}

std::uint32_t TEditorScreenStrings::ownedWord(std::string text) {
    if (!m_freeOwned.empty()) {
        const std::uint32_t slot = m_freeOwned.back();
        m_freeOwned.pop_back();
        m_owned[slot] = std::move(text);
        return slot;
    }
    m_owned.push_back(std::move(text));
    return static_cast<std::uint32_t>(m_owned.size() - 1);
}

void TEditorScreenStrings::release(int row) {
    const auto r = static_cast<std::size_t>(row);
    if (!(m_tags[r] & kOwned)) return;
    m_owned[m_words[r]] = std::string();
    m_freeOwned.push_back(m_words[r]);
}

std::string TEditorScreenStrings::take(int row) {
    const auto r = static_cast<std::size_t>(row);
    if (!(m_tags[r] & kOwned)) return std::string(text(row));
    std::string& owned = m_owned[m_words[r]];
    m_length -= static_cast<std::int64_t>(owned.size());  // the row is empty until it is replaced
    return std::move(owned);
}

void TEditorScreenStrings::set(int row, std::string text, BreakKind kind) {
    pinLength(row - 1);
    m_length += static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(this->text(row).size());
    const auto r = static_cast<std::size_t>(row);
    if (m_tags[r] & kOwned) {
        m_owned[m_words[r]] = std::move(text);
    } else {
        m_words[r] = ownedWord(std::move(text));
        m_tags[r] = static_cast<std::uint8_t>(kOwned | (m_tags[r] & kKindMask));
    }
    setKind(row, kind);
}

void TEditorScreenStrings::replace(int start, int oldCount, std::vector<ScreenRow>&& rows) {
    pinLength(start - 1);
    const auto first = static_cast<std::size_t>(start);
    const auto old = static_cast<std::size_t>(oldCount);
    for (std::size_t i = first; i < first + old; ++i) {
        m_length -= units(text(static_cast<int>(i)).size(), kind(static_cast<int>(i)));
    }
    for (std::size_t i = first; i < first + old; ++i) release(static_cast<int>(i));
    std::vector<std::uint32_t> words;
    std::vector<std::uint8_t> tags;
    words.reserve(rows.size());
    tags.reserve(rows.size());
    for (ScreenRow& row : rows) {
        m_length += units(row.text.size(), row.kind);
        words.push_back(ownedWord(std::move(row.text)));
        tags.push_back(static_cast<std::uint8_t>(kOwned | static_cast<std::uint8_t>(row.kind)));
    }
    const auto splice = [&](auto& column, auto& fresh) {
        const auto at = column.begin() + static_cast<std::ptrdiff_t>(first);
        const std::size_t common = std::min(old, fresh.size());
        std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(common), at);
        if (fresh.size() > common) {
            column.insert(at + static_cast<std::ptrdiff_t>(common), fresh.begin() + static_cast<std::ptrdiff_t>(common),
                          fresh.end());
        } else {
            column.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(old));
        }
    };
    splice(m_words, words);
    splice(m_tags, tags);
    // The replaced rows are all edited ones now: a boundary among them
    // moves to their start, one after them by the change in rows.
    const int end = start + oldCount;
    const int added = static_cast<int>(rows.size()) - oldCount;
    for (int& b : m_highStarts) b = b <= start ? b : (b >= end ? b + added : start);
}

}  // namespace tabulo::editor
