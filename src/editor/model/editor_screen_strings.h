// The editor's text store: display rows, each with its Shift-JIS text and
// its break kind. The rows are the only copy of the text; logical lines are
// runs of rows (see TEditorStrings).
//
// A loaded file's bytes are held once, in one shared buffer; a row that was
// not edited since is only a place in it: four bytes of where it starts and
// a kind byte, its end being found from its bytes (the next line break, or
// the next row's start for a wrapped row). So a large file costs little more
// than its size. An edited row owns its bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulo::editor {

// Break kind of a row.
enum class BreakKind : std::uint8_t {
    LineBreak = 0,  // the row ends its logical line
    Wrapped = 1,    // the line continues on the next row
    EndOfText = 2,  // the last row, with no line break after it
};

// A row on its way into the store, with bytes of its own.
struct ScreenRow {
    std::string text;
    BreakKind kind = BreakKind::LineBreak;
};

// Bytes read from a file, held without a second copy.
class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(std::unique_ptr<char[]> data, std::size_t size) : m_data(std::move(data)), m_size(size) {}
    std::string_view view() const { return {m_data.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
};

class TEditorScreenStrings {
public:
    // Loaded rows keep the low `lowBits` bits of where they start; the rest
    // is known from the row's place among them. Tests use few bits to reach
    // what only files of many GiB reach otherwise.
    explicit TEditorScreenStrings(int lowBits = 32) : m_lowBits(lowBits) {}

    int count() const { return static_cast<int>(m_words.size()); }
    bool empty() const { return m_words.empty(); }
    std::string_view text(int row) const;
    BreakKind kind(int row) const { return static_cast<BreakKind>(m_tags[static_cast<std::size_t>(row)] & kKindMask); }
    void setKind(int row, BreakKind kind);
    BreakKind backKind() const { return kind(count() - 1); }
    // The length of the whole text in offset units (bytes, a line break
    // counting 2), kept as rows change: a window asks for it often.
    std::int64_t length() const { return m_length; }

    // Drops every row and the loaded bytes.
    void clear();
    // The bytes that rows added with pushLoaded point into.
    void attach(std::shared_ptr<const TextBuffer> bytes) { m_loaded = std::move(bytes); }
    // A store with no rows that shares this one's loaded bytes.
    TEditorScreenStrings emptySharingBytes() const;
    void reserve(std::size_t rows);
    // A row of the loaded bytes [begin, begin + length). Loaded rows come in
    // the order of their bytes; one that is not `Wrapped` ends at a line
    // break (CR, LF or 0x1A) or at the end of the bytes, a `Wrapped` one
    // where the next row starts.
    void pushLoaded(std::uint64_t begin, std::uint64_t length, BreakKind kind);
    void push(std::string text, BreakKind kind);
    // Where a row's bytes start in the loaded bytes; -1 for an edited row.
    std::int64_t loadedBegin(int row) const;
    std::string_view loadedBytes() const { return m_loaded ? m_loaded->view() : std::string_view(); }

    // Row `row`'s bytes handed over: an edited row gives its own and is
    // empty until it is replaced, a loaded one gives a copy.
    std::string take(int row);
    void set(int row, std::string text, BreakKind kind);
    // Replaces rows [start, start + oldCount) by `rows`.
    void replace(int start, int oldCount, std::vector<ScreenRow>&& rows);

private:
    // A row's tag: its kind in the low bits, and whether its word indexes
    // m_owned (an edited row) or m_long (a loaded row too long to find its
    // end by a short scan); otherwise the word is the low bits of its start.
    static constexpr std::uint8_t kKindMask = 3;
    static constexpr std::uint8_t kOwned = 4;
    static constexpr std::uint8_t kLong = 8;
    static constexpr std::uint64_t kMaxShortLength = (std::uint64_t{1} << 16) - 1;

    std::uint32_t ownedWord(std::string text);
    void release(int row);
    std::uint64_t shortBegin(int row) const;
    // Makes a short loaded row a long one, its length held beside it.
    void holdLength(int row);
    // Gives a loaded wrapped row its length of its own, before the row
    // after it stops being the one that tells where it ends.
    void pinLength(int row);
    static std::int64_t units(std::size_t bytes, BreakKind kind) {
        return static_cast<std::int64_t>(bytes) + (kind == BreakKind::LineBreak ? 2 : 0);
    }

    int m_lowBits;
    std::shared_ptr<const TextBuffer> m_loaded;
    std::vector<std::uint32_t> m_words;
    std::vector<std::uint8_t> m_tags;
    // m_highStarts[h - 1]: the row from which loaded rows start at h << m_lowBits
    // or later (rows before it start earlier).
    std::vector<int> m_highStarts;
    std::vector<std::string> m_owned;
    std::vector<std::uint32_t> m_freeOwned;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_long;  // begin, length
    std::int64_t m_length = 0;
};

}  // namespace tabulo::editor
