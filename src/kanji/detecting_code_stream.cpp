// Every converter copies a 7-bit byte other than ESC unchanged while it is
// in its first state (the JIS reader outside kanji mode, the JIS writer not
// yet in it), and a line that is not converted is copied, so such bytes at
// a line's start are the same in every outcome and a converter started
// behind them gives the rest of the line's bytes.
#include "kanji/detecting_code_stream.h"

#include <algorithm>

namespace tabulo::kanji {
namespace {

// Held bytes go through the converter in blocks of this size, so that its
// output buffer stays small beside them.
constexpr std::size_t kHeldBlock = std::size_t{1} << 16;

bool isSameInEveryCode(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 && b != 0x1B;
}

}  // namespace

void DetectingCodeStream::decide(int code, bool lineEnds, std::string& out) {
    m_stream.emplace(code, m_target);
    const std::string_view held(m_held);
    for (std::size_t at = 0; at < held.size(); at += kHeldBlock) {
        const std::string_view block = held.substr(at, kHeldBlock);
        m_stream->convert(block, lineEnds && at + block.size() == held.size(), out);
    }
    if (held.empty() && lineEnds) m_stream->convert({}, true, out);
    // A long line's buffer goes; a short one's serves the next lines.
    if (m_held.capacity() > 4 * kHeldBlock) std::string().swap(m_held);
    m_held.clear();
}

void DetectingCodeStream::convert(std::string_view piece, bool lineEnds, std::string& out) {
    if (lineEnds && !m_inLine) {
        // A whole line in one piece, the common case: the whole-line check
        // stops at the first decisive byte.
        ConvertJCodeTo(piece, m_target, out);
        return;
    }
    m_inLine = !lineEnds;
    if (m_stream) {
        m_stream->convert(piece, lineEnds, out);
    } else {
        const bool decided = m_check.feed(piece);
        if (!m_holding) {
            const std::size_t same = static_cast<std::size_t>(
                std::find_if_not(piece.begin(), piece.end(), isSameInEveryCode) - piece.begin());
            out.append(piece.substr(0, same));
            piece.remove_prefix(same);
            m_holding = !piece.empty();
        }
        m_held.append(piece);
        if (decided || lineEnds) decide(m_check.finish(), lineEnds, out);
    }
    if (lineEnds) {
        m_stream.reset();
        m_holding = false;
    }
}

}  // namespace tabulo::kanji
