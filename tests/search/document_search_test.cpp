// Searching a large document without a copy of its whole text: the pieces
// of soft-wrapped lines are the joined text (views of the loaded bytes where
// they hold it so, blocks elsewhere), and every match found across edited
// and unedited lines, long lines and the pieces' edges is the one a scan of
// the joined text finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/model/editor_model.h"
#include "editor/view/editor_view.h"
#include "search/window/document_pieces.h"
#include "search/window/editor_search.h"
#include "support/file_fixture.h"

using tabulo::editor::EditorModel;
using tabulo::search::DocumentPieces;
using tabulo::search::EditorSearch;
using tabulo::search::SearchOptions;
using tabulo::testing::ScratchFolder;

namespace {

// About three megabytes of lines of varying length, now and then one that
// starts with "needle", and a line of 300 KB (soft wrap makes it many rows).
std::string longFile(const std::string& lineBreak) {
    std::string text;
    for (int i = 0; text.size() < 3'000'000; ++i) {
        if (i % 997 == 0) text += "needle";
        text.append(static_cast<std::size_t>(i % 83), 'x');
        if (i == 20000) text += std::string(300'000, 'y') + "needle";
        text += "\x82\xA0" + lineBreak;
    }
    return text;
}

// Every offset where a scan of the joined text finds `literal`.
std::vector<std::int64_t> scan(const std::string& text, const std::string& literal) {
    std::vector<std::int64_t> found;
    for (std::size_t at = text.find(literal); at != std::string::npos; at = text.find(literal, at + literal.size())) {
        found.push_back(static_cast<std::int64_t>(at));
    }
    return found;
}

class DocumentSearchTest : public ::testing::Test {
protected:
    // Loads `file` with soft wrap and edits lines here and there, one of
    // them beside each megabyte's edge of the text.
    void load(const std::string& file, bool edit) {
        model.LoadFromFile(dir.write("t.txt", file));
        model.SetWordWrap(true);
        if (!edit) return;
        for (const int line : {3, 9000, 18000, 27000, model.Lines().Count() - 1}) {
            model.Lines().Put(line, "needle " + model.Lines().Get(line) + " need");
        }
    }
    std::vector<std::int64_t> findAll(const std::string& pattern, SearchOptions options) {
        std::vector<std::int64_t> found;
        std::optional<EditorSearch::Found> m = search.findFrom(pattern, 0, options);
        for (; m; m = search.findNext(m->offset + m->length)) found.push_back(m->offset);
        return found;
    }

    ScratchFolder dir;
    EditorModel model;
    tabulo::editor::TEditor view{model};
    EditorSearch search{model, view};
};

}  // namespace

TEST_F(DocumentSearchTest, PiecesAreTheJoinedTextAndViewsOfTheLoadedBytesWhereTheyHoldIt) {
    const struct {
        const char* name;
        std::string lineBreak;
        bool edit;
        bool allInPlace;
    } cases[] = {
        {"CR LF", "\r\n", false, true},
        {"CR LF edited", "\r\n", true, false},
        {"LF", "\n", false, false},
        {"CR edited", "\r", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(longFile(c.lineBreak), c.edit);
        const std::string text = model.GetTextStr();
        std::string pieces;
        bool allInPlace = true;
        const std::string_view loaded = model.screenRows().loadedBytes();
        DocumentPieces walk(model, 0);
        while (const auto piece = walk.next()) {
            ASSERT_EQ(piece->offset, static_cast<std::int64_t>(pieces.size()));
            allInPlace = allInPlace && piece->text.data() >= loaded.data() &&
                         piece->text.data() + piece->text.size() <= loaded.data() + loaded.size();
            pieces += piece->text;
        }
        EXPECT_TRUE(pieces == text);
        EXPECT_EQ(allInPlace, c.allInPlace);
        EXPECT_EQ(DocumentPieces::wholeInPlace(model).has_value(), c.allInPlace);
    }
}

TEST_F(DocumentSearchTest, SoftWrappedFindsAreThoseOfAScanOfTheJoinedText) {
    for (const std::string lineBreak : {"\r\n", "\n"}) {
        for (const bool edit : {false, true}) {
            SCOPED_TRACE(testing::Message() << "break " << lineBreak.size() << (edit ? ", edited" : ""));
            load(longFile(lineBreak), edit);
            const std::string text = model.GetTextStr();
            const std::vector<std::int64_t> needles = scan(text, "needle");
            ASSERT_GT(needles.size(), 30u);
            EXPECT_EQ(findAll("needle", {}), needles);
            EXPECT_EQ(findAll("ne+dle", {.soRegexp = true}), needles);
            // Across lines: the joined text, in place or copied.
            const std::vector<std::int64_t> acrossLines = scan(text, "\x82\xA0\r\nneedle");
            ASSERT_GT(acrossLines.size(), 30u);
            EXPECT_EQ(findAll("\x82\xA0\\r\\nneedle", {.soRegexp = true}), acrossLines);
            // The leftmost match is the empty one at the start (line 0 has no
            // "needle "): nothing is found, not the edited lines' matches.
            EXPECT_TRUE(findAll("(needle )?", {.soRegexp = true}).empty());
        }
    }
}
