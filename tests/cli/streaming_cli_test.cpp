// The subcommands that stream within a line (conv, decode) take an endless
// line in bounded memory:
// 300 MB without a line break, past the line limit of the line-wise
// subcommands, under a ceiling of 200 MB of address space, with a peak
// resident size under 64 MB. Neither bound is checked under
// AddressSanitizer, which reserves far more address space than it uses and
// keeps freed memory in quarantine.
#include <string>

#include "cli/cli_fixture.h"

namespace {

using namespace tabulo::testing;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryBounds = false;
#else
constexpr bool kMemoryBounds = true;
#endif

struct EndlessCase {
    const char* name;
    std::string arguments;  // after the program
    std::string prefix;     // printf's format for the line's first bytes
    const char* byte;       // tr's form of the byte the line has 300,000,000 of after them
    long long outputBytes;
};

class EndlessLineCli : public CliTest, public ::testing::WithParamInterface<EndlessCase> {};

TEST_P(EndlessLineCli, ConvertsInBoundedMemory) {
    const EndlessCase& c = GetParam();
    const bool timeInstalled = runShell("test -x /usr/bin/time").status == 0;
    const std::string measured = kMemoryBounds && timeInstalled ? "/usr/bin/time -f 'peak %M' -o " +
                                                                      quoted((m_dir / "peak").string()) + " "
                                                                : "";
    const std::string ceiling = kMemoryBounds ? "ulimit -v 200000; " : "";
    const std::string status = quoted((m_dir / "status").string());
    const RunResult run = runShell("(printf '" + c.prefix + "'; head -c 300000000 /dev/zero | tr '\\0' '" + c.byte + "') | (" +
                                   ceiling + measured + program() + " " + c.arguments + "; echo $? >" + status +
                                   ") | wc -c; echo status $(cat " + status + ")");
    EXPECT_EQ(run.out, std::to_string(c.outputBytes) + "\nstatus 0\n") << run.out;
    if (!measured.empty()) {
        const RunResult peak = runShell("cat " + quoted((m_dir / "peak").string()));
        ASSERT_EQ(peak.out.rfind("peak ", 0), 0u) << peak.out;
        EXPECT_LT(std::stoll(peak.out.substr(5)), 64 * 1024) << "kilobytes resident at the peak";
    }
}

const EndlessCase kEndlessCases[] = {
    {"ToUtf8", "conv --to utf-8", "", "a", 300000000},
    {"FromUtf8", "conv --from utf-8 --to sjis", "", "a", 300000000},
    {"FromSjisToJis", "conv --from sjis --to jis", "", "a", 300000000},
    {"FromEucToSjis", "conv --from euc --to sjis", "", "a", 300000000},
    // Detected: 7-bit, binary, and EUC told by its first character, after
    // which each pair 0xA4 0xA4 becomes two Shift-JIS bytes.
    {"Detected7Bit", "conv --to jis", "", "a", 300000000},
    {"DetectedBinary", "conv --to euc", "", "\\0", 300000000},
    {"DetectedEuc", "conv --to sjis", "\\244\\363", "\\244", 300000002},
    // Four characters for three bytes; uuencode writes 6,666,666 lines of 45
    // bytes (length, 60 characters, the seven-character separator), one of
    // 30 (length, 40 characters, separator) and the end line "`" and a
    // separator; BinHex writes the colon and 400,000,000 characters with a
    // separator after every 64 (the colon counted), then the closing colon.
    {"ToBase64", "conv --to base64", "", "a", 400000000},
    {"ToUuencode", "conv --to uuencode", "", "a", 6666666LL * 68 + 48 + 8},
    {"ToBinHex", "conv --to binhex", "", "a", 400000001LL + 6250000LL * 7 + 1},
    // 'A' is the six bits 0: every four give three zero bytes.
    {"DecodeBase64", "decode base64", "", "A", 225000000},
    // A uuencode line says it holds 45 bytes ('M'): the rest is ignored.
    {"DecodeUuencode", "decode uuencode", "", "M", 45},
    {"DecodeBinHex", "decode binhex", ":", "!", 225000000},
};

INSTANTIATE_TEST_SUITE_P(Subcommands, EndlessLineCli, ::testing::ValuesIn(kEndlessCases),
                         [](const ::testing::TestParamInfo<EndlessCase>& param) { return std::string(param.param.name); });

}  // namespace
