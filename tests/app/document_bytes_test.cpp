// A document's file bytes made block by block from its rows: the same bytes
// as the whole text joined at once, for every line-break style, a missing
// final break, zero bytes, a line longer than a row's place can hold, edited
// and unedited rows and soft-wrapped ones, whatever the block size; the
// UTF-8 form the same as iconv's CP932 conversion, with the byte order mark
// and the look-alikes the file was read with; the bytes without a Unicode
// form counted and placed; and a failed write named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/document_bytes.h"
#include "editor/model/editor_model.h"
#include "kanji/iconv_call.h"
#include "support/file_fixture.h"

using tabulo::app::forEachSavedBlock;
using tabulo::app::Utf8Form;
using tabulo::editor::EditorModel;
using tabulo::editor::LineBreakStyle;
using tabulo::testing::ScratchFolder;

namespace {

const std::size_t kBlockSizes[] = {1, 2, 3, 4096, tabulo::editor::kFileBlockBytes};

std::string joined(const EditorModel& document, std::size_t blockBytes) {
    std::string out;
    document.forEachFileBlock([&](std::string_view block) {
        EXPECT_LE(block.size(), blockBytes);
        EXPECT_FALSE(block.empty());
        out += block;
    }, blockBytes);
    return out;
}

std::string saved(const EditorModel& document, const Utf8Form& form, std::size_t blockBytes) {
    std::string out;
    forEachSavedBlock(document, form, [&](std::string_view block) { out += block; }, blockBytes);
    return out;
}

// あ 漢 and the wave dash 0x8160, on lines of each break style.
const std::string kJapanese = "\x82\xA0 \x8A\xBF \x81\x60";

}  // namespace

TEST(DocumentBytes, BlocksGiveTheWholeTextsBytes) {
    const std::string longLine = std::string(5'000'000, 'L') + kJapanese;  // beyond a row's short place
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"CR LF, final break", "one\r\n" + kJapanese + "\r\n\r\nlast\r\n"},
        {"LF, no final break", "one\n" + kJapanese + "\n\nlast"},
        {"CR", "one\r" + kJapanese + "\rlast\r"},
        {"zero bytes", std::string("a\0b\r\n\0\r\n", 8)},
        {"long line", "head\r\n" + longLine + "\r\ntail"},
    };
    const LineBreakStyle styles[] = {LineBreakStyle::CrLf, LineBreakStyle::Lf, LineBreakStyle::Cr};
    ScratchFolder dir;
    for (const auto& c : cases) {
        for (const bool edited : {false, true}) {
            for (const bool wrapped : {false, true}) {
                EditorModel document;
                document.LoadFromFile(dir.write("t.txt", c.file));
                if (wrapped) document.SetWordWrap(true);  // rows of 250 bytes, joined without breaks
                if (edited) document.Lines().Put(1, document.Lines().Get(1) + "\x95\x5C");
                for (const LineBreakStyle style : styles) {
                    document.setLineBreakStyle(style);
                    // The whole text as the save joined it before.
                    const std::string expected = document.fileText();
                    for (const std::size_t block : kBlockSizes) {
                        if (block < 4096 && c.file.size() > 100'000) continue;  // a byte at a time: too slow to matter
                        ASSERT_EQ(joined(document, block), expected)
                            << c.name << (edited ? ", edited" : "") << (wrapped ? ", wrapped" : "") << ", style "
                            << static_cast<int>(style) << ", blocks of " << block;
                    }
                }
            }
        }
    }
}

TEST(DocumentBytes, TheUtf8FormIsIconvsWithTheMarkAndTheLookAlikes) {
    tabulo::kanji::testing::Iconv toUtf8("UTF-8", "CP932");
    if (!toUtf8.usable()) GTEST_SKIP() << "iconv has no CP932";
    std::string file;
    for (int i = 0; i < 3000; ++i) file += kJapanese + " \xB1\xB2 line " + std::to_string(i) + "\r\n";
    file += "last " + kJapanese;
    ScratchFolder dir;
    EditorModel document;
    document.LoadFromFile(dir.write("t.txt", file));
    document.Lines().Put(7, "\x8A\xBF edited");
    document.setLineBreakStyle(LineBreakStyle::Lf);
    const std::string converted = *toUtf8(document.fileText());
    // The file was written with U+301C, which CP932 reads back as U+FF5E.
    std::string withWaveDash = converted;
    for (std::size_t at; (at = withWaveDash.find("\uFF5E")) != std::string::npos;) withWaveDash.replace(at, 3, "\u301C");
    ASSERT_NE(withWaveDash, converted);
    const Utf8Form plain{};
    const Utf8Form marked{.byteOrderMark = true, .lookAlikes = tabulo::kanji::lookAlikesIn("\u301C")};
    for (const std::size_t block : kBlockSizes) {
        EXPECT_EQ(saved(document, plain, block), converted) << block;
        EXPECT_EQ(saved(document, marked, block), "\xEF\xBB\xBF" + withWaveDash) << block;
    }
    const tabulo::app::Utf8SaveCheck check = tabulo::app::checkUtf8Save(document, marked);
    EXPECT_EQ(check.size, withWaveDash.size() + 3);
    EXPECT_EQ(check.lost, 0u);
}

TEST(DocumentBytes, BytesWithoutUnicodeFormAreCountedAndTheFirstPlaced) {
    ScratchFolder dir;
    EditorModel document;
    // 0x85 0x40 and 0xA0 are no CP932 characters; the first on line 3, byte 5.
    document.LoadFromFile(dir.write("t.txt", "one\r\ntwo\r\nabc \x85\x40 d\r\n\xA0\r\n"));
    for (const LineBreakStyle style : {LineBreakStyle::CrLf, LineBreakStyle::Cr}) {
        document.setLineBreakStyle(style);
        const tabulo::app::Utf8SaveCheck check = tabulo::app::checkUtf8Save(document, {});
        EXPECT_EQ(check.lost, 2u);
        EXPECT_EQ(check.line, 3u);
        EXPECT_EQ(check.byte, 5u);
        EXPECT_EQ(check.size, saved(document, {}, 4096).size());
    }
}

TEST(DocumentBytes, AFailedWriteNamesTheFileAndTheReason) {
    EditorModel document;
    document.SetTextStr("text\r\n");
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    try {
        tabulo::app::writeDocumentBytes(document, std::nullopt, fd, "doc.txt");
        ADD_FAILURE() << "a write onto a full device succeeded";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), std::string("doc.txt: ") + std::strerror(ENOSPC));
    }
    ::close(fd);
}
