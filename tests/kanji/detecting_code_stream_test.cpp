// DetectingCodeStream gives for a line in pieces what ConvertJCode gives for
// the whole line, and the bytes are the peer converters' where the line has
// a code: lines whose decisive byte comes late (after long 7-bit runs, after
// long runs of pairs that EUC and Shift-JIS share, escapes cut by a block
// edge, binary bytes at the edge of the binary test), fed at every block
// size and shift that puts each byte at an edge.
#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <string>

#include "kanji/detecting_code_stream.h"
#include "kanji/kanji_code.h"
#include "block_feed.h"
#include "peer_tool.h"

namespace tabulo::kanji {
namespace {

using testing::fedInBlocks;
using testing::kBlockSizes;
using testing::kMaxShift;

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out.append(piece);
    return out;
}

const std::string kAscii = repeated("plain text, ", 500);  // 6000 bytes
const std::string kShared = repeated("\xa4\xa2", 3000);     // EUC あ, Shift-JIS two katakana

struct Case {
    const char* name;
    std::string line;
    int target;
    // A peer command that turns the line into what the conversion must give
    // (for a JIS target: what must read back from our output through it);
    // none when the line stays as it is.
    const char* peer;
    bool readBack;
};

// Where two byte strings first differ, instead of both in full.
std::string firstDifference(const std::string& ours, const std::optional<std::string>& theirs) {
    if (!theirs) return "the peer failed";
    if (ours == *theirs) return "same";
    std::size_t at = 0;
    while (at < ours.size() && at < theirs->size() && ours[at] == (*theirs)[at]) ++at;
    return "differ from byte " + std::to_string(at) + " of " + std::to_string(ours.size()) + " and " +
           std::to_string(theirs->size());
}

std::vector<Case> cases() {
    return {
        {"Shift-JIS after a long 7-bit run", kAscii + "\x82\xa0\x8a\xbf", kCodeEuc, "iconv -f SHIFT_JIS -t EUC-JP", false},
        {"EUC after a long 7-bit run", kAscii + "\xa4\xa2\xa4\xf3", kCodeSjis, "iconv -f EUC-JP -t SHIFT_JIS", false},
        {"EUC after a long shared run", "ab" + kShared + "\xa4\xf3" + kAscii, kCodeSjis, "iconv -f EUC-JP -t SHIFT_JIS", false},
        {"Shift-JIS after a long shared run", kShared + "\x82\xa0", kCodeEuc, "iconv -f SHIFT_JIS -t EUC-JP", false},
        {"a shared run that never decides", kAscii + kShared, kCodeSjis, nullptr, false},
        {"JIS after a long 7-bit run", kAscii + "\x1b$B$3$s\x1b(B end", kCodeSjis, "iconv -f ISO-2022-JP -t SHIFT_JIS", false},
        {"JIS after an escape that decides nothing", "\x1b(B" + kAscii + "\x1b$B$3$s\x1b(B", kCodeEuc,
         "iconv -f ISO-2022-JP -t EUC-JP", false},
        {"an escape, then Shift-JIS", "\x1b(B" + kAscii + "\x82\xa0", kCodeEuc, "iconv -f SHIFT_JIS -t EUC-JP", false},
        {"Shift-JIS to JIS after a long run", kAscii + "\x82\xa0\x82\xa2", kCodeJisB, "iconv -f ISO-2022-JP -t SHIFT_JIS",
         true},
        {"EUC to JIS after a shared run", kShared + "\xa4\xf3", kCodeJisB, "iconv -f ISO-2022-JP -t EUC-JP", true},
        {"katakana then a run that decides late", "\xb1\xe0" + repeated("\xa4\xa2xyz", 1500) + "\x88\x9f", kCodeEuc,
         "iconv -f SHIFT_JIS -t EUC-JP", false},
        {"a 7-bit line", kAscii, kCodeSjis, nullptr, false},
        {"already the target", kAscii + "\x82\xa0", kCodeSjis, nullptr, false},
        {"binary early, Shift-JIS before it", "\x82\xa0 \x01" + kAscii + "\x82\xa0", kCodeEuc, nullptr, false},
        {"a binary byte as the last of the test's range", "\x82\xa0" + std::string(509, ' ') + "\x01 x", kCodeEuc,
         nullptr, false},
        {"a binary byte that ends the line", "\x82\xa0" + std::string(509, ' ') + "\x01", kCodeEuc,
         "iconv -f SHIFT_JIS -t EUC-JP", false},
        {"a binary byte just behind the test's range", "\x82\xa0" + std::string(510, ' ') + "\x01 x", kCodeEuc,
         "iconv -f SHIFT_JIS -t EUC-JP", false},
        {"ESC $ cut at the line's end", kAscii + "\x1b$", kCodeSjis, nullptr, false},
        {"a pair's first byte ends the line", kAscii + "\x82", kCodeEuc, nullptr, false},
        {"an empty line", "", kCodeEuc, nullptr, false},
    };
}

TEST(DetectingCodeStream, EveryCuttingGivesTheWholeLineResult) {
    for (const Case& c : cases()) {
        const std::string whole = ConvertJCode(c.line, c.target);
        for (const std::size_t size : kBlockSizes) {
            for (std::size_t shift = 1; shift <= kMaxShift; ++shift) {
                for (const bool emptyLast : {false, true}) {
                    DetectingCodeStream stream(c.target);
                    ASSERT_EQ(firstDifference(fedInBlocks(stream, c.line, shift, size, emptyLast), whole), "same")
                        << c.name << ", blocks of " << size << ", first " << shift;
                    EXPECT_EQ(stream.held(), 0u) << c.name;
                }
            }
        }
    }
}

TEST(DetectingCodeStream, BytesAgreeWithThePeerConverters) {
    if (!testing::toolInstalled("iconv")) GTEST_SKIP() << "iconv is not installed";
    testing::PeerTool peer;
    for (const Case& c : cases()) {
        DetectingCodeStream stream(c.target);
        const std::string ours = fedInBlocks(stream, c.line, 1, 4096, true);
        if (c.peer == nullptr) {
            EXPECT_EQ(firstDifference(ours, c.line), "same") << c.name << ": stays as it is";
        } else if (c.readBack) {
            EXPECT_EQ(firstDifference(c.line, peer.filter(c.peer, ours)), "same") << c.name << ": reads back";
        } else {
            EXPECT_EQ(firstDifference(ours, peer.filter(c.peer, c.line)), "same") << c.name;
        }
    }
}

// Lines one after another: each is detected on its own, and bytes that are
// the same in every code leave before the line's code is known.
TEST(DetectingCodeStream, LinesAreDetectedEachOnTheirOwn) {
    DetectingCodeStream stream(kCodeSjis);
    std::string out;
    stream.convert("abc", false, out);
    EXPECT_EQ(out, "abc");
    stream.convert("\xa4\xa2", false, out);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(stream.held(), 2u);
    stream.convert("\xa4\xf3", true, out);
    EXPECT_EQ(out, "abc" + ConvertJCode("\xa4\xa2\xa4\xf3", kCodeSjis));
    out.clear();
    stream.convert("\xa4\xa2\xa4\xa2", true, out);  // undecided: as it is
    EXPECT_EQ(out, "\xa4\xa2\xa4\xa2");
}

}  // namespace
}  // namespace tabulo::kanji
