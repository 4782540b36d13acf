// An endless line (zero bytes without a break) stops every line-wise
// subcommand with exit status 2 and a message naming the limit, in bounded
// memory: each run has a ceiling on its address space far below the input.
// The subcommands that stream within a line (conv, decode) are in
// streaming_cli_test (print in print_cli_test); conv's detection keeps a
// limit only for a line whose code stays undecided.
#include <string>

#include "cli/cli_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
const std::string kAddressCeiling;
#else
const std::string kAddressCeiling = "ulimit -v 2000000; ";
#endif

using namespace tabulo::testing;

struct LimitCase {
    const char* name;
    std::string arguments;  // after the subcommand's name
};

class LineLimitCli : public CliTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LineLimitCli, AnEndlessLineStopsWithStatusTwo) {
    const LimitCase& c = GetParam();
    const std::string subcommand = std::string(c.arguments, 0, c.arguments.find(' '));
    writeFile("S.awk", "{ print }\n");
    // 300 MB of zero bytes, more than the limit of a line (256 MiB), under a
    // ceiling of 2 GB of address space (not under AddressSanitizer, which
    // reserves far more address space than it uses).
    const RunResult run = runShell("cd " + quoted(m_dir.string()) + " && head -c 300000000 /dev/zero | (" +
                                   kAddressCeiling + "exec " +
                                   program() + " " + c.arguments + " 2>&1 >/dev/null); echo \" status $?\"");
    EXPECT_NE(run.out.find("tabulo-cli " + subcommand + ": "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" is longer than 268435456 bytes, the longest line taken\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" status 2\n"), std::string::npos) << run.out;
}

// A named file is mapped by sort rather than read: the limit holds there too.
TEST_F(CliTest, SortOfAMappedFileKeepsTheLimit) {
    const RunResult run = runShell("cd " + quoted(m_dir.string()) + " && truncate -s 300000000 big && (" +
                                   kAddressCeiling + "exec " + program() +
                                   " sort big 2>&1 >/dev/null); echo \" status $?\"");
    EXPECT_NE(run.out.find("tabulo-cli sort: the line at byte 1 is longer than 268435456 bytes"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" status 2\n"), std::string::npos) << run.out;
}

// Bytes that are EUC and Shift-JIS alike leave a line's code undecided, and
// their conversion depends on a byte that may still come: conv holds them up
// to the line limit and then stops.
TEST_F(CliTest, ConvStopsAtALineWhoseCodeStaysUndecided) {
    const RunResult run = runShell("head -c 300000000 /dev/zero | tr '\\0' '\\244' | (" + kAddressCeiling + "exec " +
                                   program() + " conv --to sjis 2>&1 >/dev/null); echo \" status $?\"");
    EXPECT_EQ(run.out, "tabulo-cli conv: line 1: its kanji code is still undecided after 268435456 bytes, the most "
                       "held; --from sjis, jis or euc converts it without detection\n status 2\n");
}

const LimitCase kLimitCases[] = {
    {"Calc", "calc"},
    {"Replace", "replace a b"},
    {"ReplaceAcrossLines", "replace --regexp 'a\\n' b"},
    {"Postal", "postal --file KEN_ALL.CSV"},
    {"Sort", "sort"},
    {"Trim", "trim"},
    {"Uniq", "uniq"},
    {"Blank", "blank"},
    {"Script", "script awk S.awk"},
};

INSTANTIATE_TEST_SUITE_P(Subcommands, LineLimitCli, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

}  // namespace
