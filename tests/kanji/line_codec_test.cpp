// LineEncoder and LineDecoder over every cutting of a line into pieces
// (sizes 1, 2, 3 and 4096 after shifts of 0 to 3 bytes), so that groups,
// uuencode lines, the BinHex line ends and the seven-character separator
// fall across piece edges. The encoded bytes come from peers where there are
// some (coreutils base64, the uuencode lines of Python's binascii) and from
// the format's definition for BinHex (the 4.0 alphabet, no run-length
// coding), with the program's line layout: "#$0D#0A" between output lines.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "block_feed.h"
#include "kanji/code_conversion.h"
#include "kanji/peer_tool.h"
#include "kanji/test_bytes.h"

namespace tabulo::kanji {
namespace {

using testing::PeerTool;
using testing::toolInstalled;

struct Encode {
    LineEncoder encoder;
    void convert(std::string_view piece, bool last, std::string& out) { encoder.encode(piece, last, out); }
};
struct Decode {
    LineDecoder decoder;
    void convert(std::string_view piece, bool last, std::string& out) { decoder.decode(piece, last, out); }
};

// Runs make() afresh for every cutting and expects the same bytes.
template <class Make>
void expectEveryCutting(Make make, const std::string& line, const std::string& expected, const std::string& what) {
    for (const std::size_t blockSize : testing::kBlockSizes) {
        for (std::size_t shift = 0; shift <= testing::kMaxShift; ++shift) {
            for (const bool emptyLast : {false, true}) {
                auto feed = make();
                ASSERT_BYTES(testing::fedInBlocks(feed, line, shift, blockSize, emptyLast), expected)
                    << what << ", " << line.size() << " bytes, block " << blockSize << ", shift " << shift;
            }
        }
    }
}

std::string randomBytes(std::size_t size, std::mt19937& random) {
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(random());
    return data;
}

std::string withSeparators(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += kCommandSeparator;
        else out += c;
    }
    return out;
}

// BinHex 4.0 characters of data without run-length coding, from the
// format's alphabet, in the program's layout: a colon, 64 characters a line
// counting the colon, a closing colon.
std::string binHexByDefinition(const std::string& data) {
    static const std::string alphabet = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
    std::string chars;
    unsigned acc = 0;
    int bits = 0;
    for (const char c : data) {
        acc = acc << 8 | static_cast<unsigned char>(c);
        for (bits += 8; bits >= 6; bits -= 6) chars += alphabet[(acc >> (bits - 6)) & 63];
    }
    if (bits > 0) chars += alphabet[(acc << (6 - bits)) & 63];
    std::string out = ":";
    std::size_t column = 1;
    for (const char c : chars) {
        out += c;
        if (++column == 64) {
            out += kCommandSeparator;
            column = 0;
        }
    }
    return out + ":";
}

const std::size_t kSizes[] = {0, 1, 2, 3, 44, 45, 46, 47, 90, 189, 190, 191, 300};

TEST(LineEncoder, EveryCuttingGivesThePeersBytes) {
    const bool haveBase64 = toolInstalled("base64");
    const bool havePython = toolInstalled("python3");
    PeerTool peer;
    std::mt19937 random(11);
    for (const std::size_t size : kSizes) {
        const std::string data = randomBytes(size, random);
        if (haveBase64) {
            const auto base64 = peer.filter("base64 -w0", data);
            ASSERT_TRUE(base64.has_value());
            expectEveryCutting([] { return Encode{LineEncoder(TargetCode::Base64)}; }, data, *base64, "base64");
        }
        if (havePython) {
            const auto uu = peer.filter(
                "python3 -c 'import sys, binascii; d = sys.stdin.buffer.read(); "
                "sys.stdout.buffer.write(b\"\".join(binascii.b2a_uu(d[i:i + 45], backtick=True) "
                "for i in range(0, len(d), 45)))'",
                data);
            ASSERT_TRUE(uu.has_value());
            // The zero-length line ends the data, after a separator that an
            // empty text gets too.
            const std::string expected =
                withSeparators(*uu) + (data.empty() ? std::string(kCommandSeparator) : "") + "`" +
                std::string(kCommandSeparator);
            expectEveryCutting([] { return Encode{LineEncoder(TargetCode::UUencode)}; }, data, expected, "uuencode");
        }
        expectEveryCutting([] { return Encode{LineEncoder(TargetCode::BinHex)}; }, data, binHexByDefinition(data),
                           "binhex");
    }
    if (!haveBase64 || !havePython) GTEST_SKIP() << "base64 or python3 is not installed: only BinHex was checked";
}

TEST(LineDecoder, EveryCuttingDecodesTheEncodedLine) {
    std::mt19937 random(12);
    for (const std::size_t size : kSizes) {
        const std::string data = randomBytes(size, random);
        for (const auto& [target, encoding, name] :
             {std::tuple{TargetCode::Base64, MailEncoding::Base64, "base64"},
              std::tuple{TargetCode::UUencode, MailEncoding::UUencode, "uuencode"},
              std::tuple{TargetCode::BinHex, MailEncoding::BinHex, "binhex"}}) {
            const std::string line = convertLine(data, target);
            expectEveryCutting([encoding = encoding] { return Decode{LineDecoder(encoding)}; }, line, data, name);
        }
    }
}

// Damaged lines (Base64 ones are in base64_line_decoder_test: cut separators, a missing end line, text
// after the data) decode in pieces as they do whole.
TEST(LineDecoder, DamagedLinesDecodeAsTheWholeLine) {
    const std::pair<MailEncoding, std::string> lines[] = {
        {MailEncoding::UUencode, "#86)C#$0D#0A`#$0D#0A#86)C"},
        {MailEncoding::UUencode, "#86)C"},              {MailEncoding::UUencode, "#86#$0D#0A#$0D#0A\"86("},
        {MailEncoding::UUencode, "M"},                  {MailEncoding::BinHex, ":B@*M:trailing"},
        {MailEncoding::BinHex, "B@*M"},                 {MailEncoding::BinHex, ":B@#$0D#0A*M#$0D"},
    };
    for (const auto& [encoding, line] : lines) {
        expectEveryCutting([encoding = encoding] { return Decode{LineDecoder(encoding)}; }, line,
                           decodeLine(line, encoding), line);
    }
}

}  // namespace
}  // namespace tabulo::kanji
