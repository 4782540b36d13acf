// Kanji code detection of a text that arrives in pieces (a file read in
// blocks, a line of any length), giving exactly what InCodeCheck gives for
// the whole text. InCodeCheck's scan runs here as a state machine over one
// byte at a time, so the check holds no bytes at all and takes linear time
// however the text is cut. It stops as soon as the code is decided.
#pragma once

#include <cstdint>
#include <string_view>

namespace tabulo::kanji {

class StreamCodeCheck {
public:
    // Adds the next bytes of the text. True once the code is decided: no
    // further byte can change it.
    bool feed(std::string_view bytes);

    // The code of the whole text fed (InCodeCheck's values); the check then
    // starts on a new text.
    int finish();

private:
    // What the scan expects next: a byte that is read as a pair's first
    // byte once a byte follows it (Lead, with m_lead set when one waits),
    // the byte after an ESC, after ESC "$", after 0x8E, after a byte 0xA1
    // to 0xDF or 0xE0 to 0xEF, or a byte of the run after katakana and a
    // Shift-JIS lead byte.
    enum class State : std::uint8_t { Lead, Esc, EscDollar, After8E, AfterKana, AfterE0, KanaRun };

    void step(unsigned char b);
    void lead(unsigned char c);
    void decide(int code) { m_scanCode = code; }
    bool decided() const;

    static constexpr std::uint64_t kNone = UINT64_MAX;
    std::uint64_t m_fed = 0;
    std::uint64_t m_binaryAt = kNone;  // the first binary byte in the binary test's range
    bool m_binary = false;             // a byte followed it: the text is binary
    State m_state = State::Lead;
    bool m_leadWaits = false;
    unsigned char m_lead = 0;
    bool m_undecided = false;
    int m_scanCode = 0;  // the scan's decisive code, 0 while none
};

}  // namespace tabulo::kanji
