// A document's text as its file holds it, made block by block from the
// rows: a save writes a large document without a second copy of it. The
// rows are joined with the document's line-break convention and written as
// they are (Shift-JIS), or converted to UTF-8 for a document that came from
// a UTF-8 file, one bounded block at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kanji/utf8_code.h"

namespace tabulo::editor {
class EditorModel;
}

namespace tabulo::app {

// How a document saved back in UTF-8 is written: with the byte order mark
// its file had, and with the look-alike forms it was read with.
struct Utf8Form {
    bool byteOrderMark = false;
    kanji::LookAlikeForms lookAlikes;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a save writes: the text as held, or with `utf8` its UTF-8 form,
// `utf8Size` bytes long (checkUtf8Save).
struct SaveForm {
    std::optional<Utf8Form> utf8;
    std::uint64_t utf8Size = 0;
};

// Hands the file's bytes to `take`: the text itself, or with `utf8` its
// UTF-8 form (the byte order mark first when the form has one), in blocks
// of about blockBytes bytes.
void forEachSavedBlock(const editor::EditorModel& document, const std::optional<Utf8Form>& utf8,
                       const std::function<void(std::string_view)>& take, std::size_t blockBytes);

// Writes the file's bytes into `fd`; a failed write throws
// std::runtime_error "<path>: <reason>".
void writeDocumentBytes(const editor::EditorModel& document, const std::optional<Utf8Form>& utf8, int fd,
                        const std::string& path);

// What a save in UTF-8 would write, found without keeping it: its size, and
// how many bytes have no Unicode form, the first at line and byte (from 1)
// of the text.
struct Utf8SaveCheck {
    std::uint64_t size = 0;
    std::size_t lost = 0;
    std::size_t line = 0;
    std::size_t byte = 0;
};
Utf8SaveCheck checkUtf8Save(const editor::EditorModel& document, const Utf8Form& form);

}  // namespace tabulo::app
