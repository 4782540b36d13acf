// InCodeCheck's scan, one byte at a time. The whole-text scan reads a pair's
// first byte only while another byte follows it (the last byte is never
// examined on its own), so a first byte waits here until the next byte
// arrives; the bytes its rule then reads (the second byte, the byte after
// ESC "$", the run after katakana) are taken as they come. The binary test
// of the first STRICT_CHECK_LEN bytes overrides the scan, so a code the scan
// decides early is final only once those bytes have all been seen.
#include "kanji/stream_code_check.h"

#include "kanji/byte_classes.h"
#include "kanji/kanji_code.h"

namespace tabulo::kanji {
namespace {

bool in(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

bool isBinaryByte(unsigned char c) { return c < 8 || c == 0xFF; }

}  // namespace

void StreamCodeCheck::lead(unsigned char c) {
    if (c == detail::kEsc) m_state = State::Esc;
    else if (isBinaryByte(c)) decide(kCodeBinary);
    else if (c <= 0x7F) m_state = State::Lead;
    else if (in(c, 0x81, 0x8D) || in(c, 0x8F, 0x9F)) decide(kCodeSjis);
    else if (c == 0x8E) m_state = State::After8E;
    else if (in(c, 0xA1, 0xDF)) m_state = State::AfterKana;
    else if (in(c, 0xF0, 0xFE)) decide(kCodeEuc);
    else if (in(c, 0xE0, 0xEF)) m_state = State::AfterE0;
    else m_state = State::Lead;  // 0x80 and 0xA0 decide nothing
}

void StreamCodeCheck::step(unsigned char b) {
    switch (m_state) {
    case State::Lead:
        if (m_leadWaits) {
            m_leadWaits = false;
            lead(m_lead);
            if (m_scanCode != 0) return;
            if (m_state != State::Lead) return step(b);
        }
        m_lead = b;
        m_leadWaits = true;
        return;
    case State::Esc:
        m_state = b == '$' ? State::EscDollar : State::Lead;
        return;
    case State::EscDollar:
        if (b == 'B') decide(kCodeJisB);
        else if (b == '@') decide(kCodeJisAt);
        m_state = State::Lead;
        return;
    case State::After8E:
        if (in(b, 0x40, 0x7E) || in(b, 0x80, 0xA0) || in(b, 0xE0, 0xFC)) decide(kCodeSjis);
        else if (in(b, 0xA1, 0xDF)) m_undecided = true;
        m_state = State::Lead;
        return;
    case State::AfterKana:
        m_state = State::Lead;
        if (in(b, 0xF0, 0xFE)) {
            decide(kCodeEuc);
        } else if (in(b, 0xA1, 0xDF)) {
            m_undecided = true;
        } else if (in(b, 0xE0, 0xEF)) {
            m_undecided = true;
            m_state = State::KanaRun;
        } else if (b <= 0x9F) {
            decide(kCodeSjis);
        }
        return;
    case State::AfterE0:
        m_state = State::Lead;
        if (in(b, 0x40, 0x7E) || in(b, 0x80, 0xA0)) decide(kCodeSjis);
        else if (b == 0xFD || b == 0xFE) decide(kCodeEuc);
        else if (in(b, 0xA1, 0xFC)) m_undecided = true;
        return;
    case State::KanaRun:
        if (b < 0x40) {
            // The run ends before this byte, which the scan reads next as a
            // first byte.
            m_state = State::Lead;
            return step(b);
        }
        if (in(b, 0x81, 0x8D) || in(b, 0x8F, 0x9C)) decide(kCodeSjis);
        else if (b == 0xFD || b == 0xFE) decide(kCodeEuc);
        return;
    }
}

bool StreamCodeCheck::decided() const {
    return m_binary || (m_scanCode != 0 && m_fed > static_cast<std::uint64_t>(STRICT_CHECK_LEN) && m_binaryAt == kNone);
}

bool StreamCodeCheck::feed(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    // The scan, byte by byte until it decides.
    for (; i < bytes.size() && m_scanCode == 0; ++i) {
        if (m_binaryAt != kNone) m_binary = true;
        if (m_binary) return true;
        if (m_fed < static_cast<std::uint64_t>(STRICT_CHECK_LEN) && isBinaryByte(s[i])) m_binaryAt = m_fed;
        step(s[i]);
        ++m_fed;
    }
    // Then only the binary test's bytes matter: a binary byte there counts
    // once a byte follows it.
    for (; i < bytes.size() && !decided(); ++i) {
        if (m_binaryAt != kNone) m_binary = true;
        else if (m_fed < static_cast<std::uint64_t>(STRICT_CHECK_LEN) && isBinaryByte(s[i])) m_binaryAt = m_fed;
        ++m_fed;
    }
    m_fed += bytes.size() - i;
    return decided();
}

int StreamCodeCheck::finish() {
    int code = m_undecided ? kCodeUndecided : kCodeNone;
    if (m_binary) code = kCodeBinary;
    else if (m_scanCode != 0) code = m_scanCode;
    *this = StreamCodeCheck();
    return code;
}

}  // namespace tabulo::kanji
