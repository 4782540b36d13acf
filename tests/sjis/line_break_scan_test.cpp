// The shared line-break scan finds the same byte as a plain loop wherever
// the break falls: inside, at the edges of and between the 16-byte vectors
// and 8-byte words it reads, with bytes around it that differ from CR, LF
// and 0x1A in one bit or make a word scan borrow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sjis/line_break_scan.h"

namespace {

using tabulo::sjis::findLineBreak;
using tabulo::sjis::findLineBreakOrEof;

std::size_t plainScan(const std::string& bytes, bool withEof) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n' || (withEof && c == '\x1A')) return i;
    }
    return bytes.size();
}

// Ordinary bytes: Shift-JIS lead and trail bytes, and near misses of the
// special bytes (0x8A and 0x8D have the high bit of LF and CR, 0x1B and
// 0x19 are beside 0x1A, 0x00 and 0x01 make a word scan borrow).
std::string filler(std::size_t n) {
    static const std::string kBytes("a\x82\xA0\x8A\x8D\x9A\x0B\x0C\x09\x1B\x19\x00\x01\xFF\x0E\x95\x5C", 17);
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i) bytes += kBytes[(i * 7 + n) % kBytes.size()];
    return bytes;
}

TEST(LineBreakScan, FindsTheFirstBreakAtEveryOffset) {
    struct Case {
        const char* name;
        std::string planted;  // put at each offset in turn
    };
    const std::vector<Case> cases = {
        {"LF", "\n"},
        {"CR", "\r"},
        {"CR LF", "\r\n"},
        {"LF then CR", "\n\r"},
        {"0x1A, a break only where it ends the text", "\x1A"},
        {"0x1A before a LF", "\x1A\n"},
        {"NUL, never a break", std::string(1, '\0')},
        {"NUL before a CR", std::string("\0\r", 2)},
        {"no break", ""},
    };
    for (const Case& c : cases) {
        // Lengths and offsets across two 32-byte spans; the scan starts at
        // 0 to 3 bytes into the buffer, so its reads are also unaligned.
        for (std::size_t start = 0; start < 4; ++start) {
            for (std::size_t n = 0; n <= 70; ++n) {
                for (std::size_t at = 0; at + c.planted.size() <= n; ++at) {
                    std::string bytes = filler(n);
                    bytes.replace(at, c.planted.size(), c.planted);
                    const std::string buffer = std::string(start, '\n') + bytes;
                    const char* p = buffer.data() + start;
                    SCOPED_TRACE(testing::Message() << c.name << " at " << at << " of " << n << ", start " << start);
                    ASSERT_EQ(findLineBreak(p, n), plainScan(bytes, false));
                    ASSERT_EQ(findLineBreakOrEof(p, n), plainScan(bytes, true));
                    if (c.planted.empty()) break;
                }
            }
        }
    }
}

// A long run without a break, with breaks only after it, as in a file of
// one long line.
TEST(LineBreakScan, LongRunsWithoutABreak) {
    const std::string run = filler(1 << 16);
    EXPECT_EQ(findLineBreak(run.data(), run.size()), run.size());
    EXPECT_EQ(findLineBreakOrEof(run.data(), run.size()), run.size());
    const std::string ended = run + "\x1A\r\n";
    EXPECT_EQ(findLineBreak(ended.data(), ended.size()), run.size() + 1);
    EXPECT_EQ(findLineBreakOrEof(ended.data(), ended.size()), run.size());
}

}  // namespace
