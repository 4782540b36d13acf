#include "app/document_bytes.h"

#include "editor/model/editor_model.h"
#include "kanji/utf8_stream.h"
#include "os/files/file_io.h"

namespace tabulo::app {

namespace {

// The UTF-8 form of the text, block by block; returns what had no form.
kanji::Utf8Losses convertBlocks(const editor::EditorModel& document, const Utf8Form& form,
                                const std::function<void(std::string_view)>& take, std::size_t blockBytes) {
    kanji::Sjis2Utf8Stream stream;
    std::string out;
    // Each block converts to whole characters (a cut one waits for the next
    // block), so the look-alikes are restored block by block.
    const auto convert = [&](std::string_view block, bool last) {
        out.clear();
        stream.convert(block, last, out);
        if (form.lookAlikes.mask != 0) out = kanji::restoreLookAlikes(std::move(out), form.lookAlikes);
        if (!out.empty()) take(out);
    };
    document.forEachFileBlock([&](std::string_view block) { convert(block, false); }, blockBytes);
    convert({}, true);
    return stream.losses();
}

}  // namespace

void forEachSavedBlock(const editor::EditorModel& document, const std::optional<Utf8Form>& utf8,
                       const std::function<void(std::string_view)>& take, std::size_t blockBytes) {
    if (!utf8) {
        document.forEachFileBlock(take, blockBytes);
        return;
    }
    if (utf8->byteOrderMark) take(kByteOrderMark);
    convertBlocks(document, *utf8, take, blockBytes);
}

void writeDocumentBytes(const editor::EditorModel& document, const std::optional<Utf8Form>& utf8, int fd,
                        const std::string& path) {
    forEachSavedBlock(
        document, utf8, [&](std::string_view block) { os::detail::writeAll(fd, block, path); }, editor::kFileBlockBytes);
}

Utf8SaveCheck checkUtf8Save(const editor::EditorModel& document, const Utf8Form& form) {
    Utf8SaveCheck check;
    check.size = form.byteOrderMark ? kByteOrderMark.size() : 0;
    const kanji::Utf8Losses losses = convertBlocks(
        document, form, [&](std::string_view block) { check.size += block.size(); }, editor::kFileBlockBytes);
    check.lost = losses.count;
    if (check.lost == 0) return check;
    // Rows hold no line breaks, so the first lost byte lies in a row's text:
    // its line is the count of breaks before it.
    const std::size_t breakBytes = editor::lineBreakBytes(document.lineBreakStyle()).size();
    std::size_t rowStart = 0;
    std::size_t lineStart = 0;
    std::size_t line = 1;
    for (int row = 0; row < document.RowCount(); ++row) {
        const std::size_t length = document.rowText(row).size();
        if (losses.firstInput < rowStart + length) break;
        rowStart += length;
        if (document.rowKind(row) == editor::BreakKind::LineBreak) {
            rowStart += breakBytes;
            lineStart = rowStart;
            ++line;
        }
    }
    check.line = line;
    check.byte = losses.firstInput - lineStart + 1;
    return check;
}

}  // namespace tabulo::app
