// ConvertJCode over lines that arrive in pieces: each line's code is
// detected by StreamCodeCheck as its bytes come, and the line converts from
// that code as soon as it is decided. Until then only the bytes whose
// conversion depends on the outcome wait: the 7-bit bytes before the first
// ESC or byte 0x80 and above convert to themselves whatever the code, so
// they go out at once. The bytes from there to the decision are held; a line
// whose code stays open (pairs that both EUC and Shift-JIS can be, an escape
// that may still turn out JIS) holds them until its end, so the caller
// bounds held().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kanji/kanji_code.h"
#include "kanji/stream_code_check.h"

namespace tabulo::kanji {

class DetectingCodeStream {
public:
    explicit DetectingCodeStream(int target) : m_target(target) {}

    // Appends what the next piece of a line lets out; lineEnds ends the line
    // (the result is then ConvertJCode of the whole line), and the next piece
    // starts a new one.
    void convert(std::string_view piece, bool lineEnds, std::string& out);

    // The bytes of the line held while its code is open.
    std::size_t held() const { return m_held.size(); }

private:
    void decide(int code, bool lineEnds, std::string& out);

    int m_target;
    StreamCodeCheck m_check;
    std::optional<KanjiCodeStream> m_stream;  // once the line's code is decided
    std::string m_held;
    bool m_holding = false;  // a byte that may convert differently was seen
    bool m_inLine = false;   // pieces of the line came before
};

}  // namespace tabulo::kanji
