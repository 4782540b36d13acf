// Base64, uuencode and BinHex encoders with the program's line layouts, and
// their decoders. Encoders write straight into a string sized beforehand;
// decoders check every index against the input, whatever its layout.
#include "kanji/mail_encoding.h"

#include <algorithm>
#include <cstddef>

#include "kanji/six_bit_alphabet.h"

namespace tabulo::kanji {
namespace {

using detail::SixBitAlphabet;

constexpr std::size_t kBase64LineGroups = 19;  // 76 characters

const unsigned char* bytes(std::string_view data) {
    return reinterpret_cast<const unsigned char*>(data.data());
}

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// Appends the Base64 of the whole groups of data and returns how many bytes
// of data they used.
std::size_t appendGroups(const SixBitAlphabet& alphabet, std::string_view data, std::string& out) {
    const std::size_t groups = data.size() / 3;
    const std::size_t at = out.size();
    out.resize(at + groups * 4);
    alphabet.encodeGroups(bytes(data), groups, out.data() + at);
    return groups * 3;
}

// Appends the characters of the last 1 or 2 bytes, padded to four with pad.
void appendPaddedTail(const SixBitAlphabet& alphabet, std::string_view tail, char pad,
                      std::string& out) {
    char chars[4] = {pad, pad, pad, pad};
    alphabet.encodeTail(bytes(tail), tail.size(), chars);
    out.append(chars, 4);
}

// The bytes of an incomplete last group of count six-bit values in acc: two
// characters give one byte, three give two. Writes them at out and returns
// how many.
std::size_t partialGroup(unsigned acc, unsigned count, unsigned char* out) {
    if (count == 2) {
        out[0] = static_cast<unsigned char>(acc >> 4);
        return 1;
    }
    if (count == 3) {
        out[0] = static_cast<unsigned char>(acc >> 10);
        out[1] = static_cast<unsigned char>(acc >> 2);
        return 2;
    }
    return 0;
}

void appendPartialGroup(unsigned acc, unsigned count, std::string& out) {
    unsigned char bytes[2];
    out.append(reinterpret_cast<const char*>(bytes), partialGroup(acc, count, bytes));
}

}  // namespace

void encodeBase64To(std::string_view data, char* out) {
    const SixBitAlphabet& alphabet = detail::base64Alphabet();
    const std::size_t groups = data.size() / 3;
    alphabet.encodeGroups(bytes(data), groups, out);
    const std::size_t rest = data.size() - groups * 3;
    if (rest == 0) return;
    char* tail = out + groups * 4;
    tail[2] = tail[3] = '=';
    alphabet.encodeTail(bytes(data) + groups * 3, rest, tail);
}

std::string EncodeBase64(std::string_view data) {
    std::string out(base64Length(data.size()), '\0');
    encodeBase64To(data, out.data());
    return out;
}

std::string EncodeBase64R(std::string_view data, std::string_view separator) {
    const SixBitAlphabet& alphabet = detail::base64Alphabet();
    constexpr std::size_t kLineBytes = kBase64LineGroups * 3;
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4 + (data.size() / kLineBytes + 1) * separator.size());
    while (data.size() >= kLineBytes) {
        appendGroups(alphabet, data.substr(0, kLineBytes), out);
        out.append(separator);
        data.remove_prefix(kLineBytes);
    }
    data.remove_prefix(appendGroups(alphabet, data, out));
    if (!data.empty()) appendPaddedTail(alphabet, data, '=', out);
    return out;
}

std::string EncodeUU(std::string_view data, std::string_view separator) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4 + (data.size() / UUEncoder::kLineBytes + 3) * (separator.size() + 1));
    UUEncoder encoder(separator);
    encoder.encode(data, out);
    encoder.finish(out);
    return out;
}

std::string EncodeBinHex(std::string_view data, std::string_view separator) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4 + 2 + (data.size() / 48 + 1) * separator.size());
    BinHexEncoder encoder(separator);
    encoder.encode(data, out);
    encoder.finish(out);
    return out;
}

namespace {

// The piece encoders share this: bytes that complete the held group go out
// with it, whole groups of the piece go out at once, and the rest waits.
template <class Emit>
void inGroups(unsigned char (&held)[2], std::size_t& count, std::string_view& data, Emit&& emit) {
    if (count != 0) {
        unsigned char group[3] = {held[0], held[1], 0};
        while (count < 3 && !data.empty()) {
            group[count++] = static_cast<unsigned char>(data.front());
            data.remove_prefix(1);
        }
        if (count < 3) {
            held[0] = group[0];
            held[1] = group[1];
            return;
        }
        emit(std::string_view(reinterpret_cast<const char*>(group), 3));
        count = 0;
    }
    const std::size_t whole = data.size() / 3 * 3;
    if (whole != 0) emit(data.substr(0, whole));
    data.remove_prefix(whole);
    for (; count < data.size(); ++count) held[count] = static_cast<unsigned char>(data[count]);
}

}  // namespace

void Base64Encoder::encode(std::string_view data, std::string& out) {
    const SixBitAlphabet& alphabet = detail::base64Alphabet();
    inGroups(m_held, m_count, data, [&](std::string_view groups) { appendGroups(alphabet, groups, out); });
}

void Base64Encoder::finish(std::string& out) {
    if (m_count != 0) {
        appendPaddedTail(detail::base64Alphabet(), std::string_view(reinterpret_cast<const char*>(m_held), m_count),
                         '=', out);
    }
    *this = Base64Encoder();
}

void UUEncoder::line(const unsigned char* bytes, std::size_t count, std::string& out) {
    const SixBitAlphabet& alphabet = detail::uuAlphabet();
    const std::string_view data(reinterpret_cast<const char*>(bytes), count);
    out.push_back(static_cast<char>(32 + count));  // 1 to 45: never the back quote
    const std::size_t used = appendGroups(alphabet, data, out);
    if (used < count) appendPaddedTail(alphabet, data.substr(used), '`', out);
    m_lastFull = count == kLineBytes;
    if (m_lastFull) out.append(m_separator);
}

void UUEncoder::encode(std::string_view data, std::string& out) {
    if (m_count != 0) {
        const std::size_t take = std::min(kLineBytes - m_count, data.size());
        std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(take), m_held + m_count);
        m_count += take;
        data.remove_prefix(take);
        if (m_count < kLineBytes) return;
        line(m_held, kLineBytes, out);
        m_count = 0;
    }
    for (; data.size() >= kLineBytes; data.remove_prefix(kLineBytes)) line(bytes(data), kLineBytes, out);
    std::copy(data.begin(), data.end(), m_held);
    m_count = data.size();
}

void UUEncoder::finish(std::string& out) {
    if (m_count != 0) line(m_held, m_count, out);
    if (!m_lastFull) out.append(m_separator);
    out.push_back('`');
    out.append(m_separator);
    m_count = 0;
    m_lastFull = false;
}

void BinHexEncoder::put(const char* chars, std::size_t count, std::string& out) {
    while (count != 0) {
        const std::size_t take = std::min(count, kLineChars - m_column);
        out.append(chars, take);
        chars += take;
        count -= take;
        m_column += take;
        if (m_column == kLineChars) {
            out.append(m_separator);
            m_column = 0;
        }
    }
}

void BinHexEncoder::encode(std::string_view data, std::string& out) {
    if (!m_opened) {
        put(":", 1, out);
        m_opened = true;
    }
    const SixBitAlphabet& alphabet = detail::binHexAlphabet();
    inGroups(m_held, m_count, data, [&](std::string_view groups) {
        // In slices, so that the characters pass through a small buffer.
        char chars[4 * 1024];
        for (std::size_t at = 0; at < groups.size(); at += 3 * 1024) {
            const std::size_t n = std::min<std::size_t>(groups.size() - at, 3 * 1024) / 3;
            alphabet.encodeGroups(bytes(groups) + at, n, chars);
            put(chars, 4 * n, out);
        }
    });
}

void BinHexEncoder::finish(std::string& out) {
    encode({}, out);
    if (m_count != 0) {
        char chars[3];
        put(chars, detail::binHexAlphabet().encodeTail(m_held, m_count, chars), out);
    }
    out.push_back(':');
    m_count = 0;
    m_column = 0;
    m_opened = false;
}

void Base64Decoder::decode(std::string_view text, std::string& out) {
    if (m_ended) return;
    const SixBitAlphabet& alphabet = detail::base64Alphabet();
    const auto* s = bytes(text);
    const std::size_t n = text.size();
    const std::size_t start = out.size();
    out.resize(start + n / 4 * 3 + 3);
    auto* const base = reinterpret_cast<unsigned char*>(out.data());
    auto* o = base + start;
    std::size_t i = 0;
    while (i < n) {
        // Whole groups of four alphabet characters take the fast way.
        if (m_count == 0 && i + 4 <= n) {
            const unsigned a = alphabet.value(s[i]), b = alphabet.value(s[i + 1]),
                           c = alphabet.value(s[i + 2]), d = alphabet.value(s[i + 3]);
            if ((a | b | c | d) < 64) {
                const unsigned v = a << 18 | b << 12 | c << 6 | d;
                o[0] = static_cast<unsigned char>(v >> 16);
                o[1] = static_cast<unsigned char>(v >> 8);
                o[2] = static_cast<unsigned char>(v);
                o += 3;
                i += 4;
                continue;
            }
        }
        const unsigned char ch = s[i++];
        const unsigned v = alphabet.value(ch);
        if (v == SixBitAlphabet::kInvalid) {
            if (ch == '=') {
                m_ended = true;
                break;
            }
            continue;  // line breaks and other characters outside the alphabet
        }
        m_acc = m_acc << 6 | v;
        if (++m_count == 4) {
            o[0] = static_cast<unsigned char>(m_acc >> 16);
            o[1] = static_cast<unsigned char>(m_acc >> 8);
            o[2] = static_cast<unsigned char>(m_acc);
            o += 3;
            m_acc = 0;
            m_count = 0;
        }
    }
    out.resize(static_cast<std::size_t>(o - base));
}

void Base64Decoder::finish(std::string& out) {
    appendPartialGroup(m_acc, static_cast<unsigned>(m_count), out);
    *this = Base64Decoder();
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    Base64Decoder decoder;
    decoder.decode(text, out);
    decoder.finish(out);
    return out;
}

void UUDecoder::endLine(std::string& out) {
    // The characters of an incomplete last group give what they complete;
    // only length bytes of the line are data, the rest is padding.
    std::size_t produced = m_chars / 4 * 3;
    produced += partialGroup(m_acc, static_cast<unsigned>(m_chars % 4), m_bytes + produced);
    out.append(reinterpret_cast<const char*>(m_bytes), std::min<std::size_t>(produced, m_length));
    m_length = 0;
    m_chars = 0;
    m_acc = 0;
}

void UUDecoder::decode(std::string_view text, std::string& out) {
    for (const char ch : text) {
        if (m_ended) return;
        const auto c = static_cast<unsigned char>(ch);
        if (m_length == 0) {
            if (isLineBreak(ch)) continue;
            m_length = (c - 32u) & 63u;
            m_ended = m_length == 0;
        } else if (isLineBreak(ch)) {
            endLine(out);
        } else if (m_chars < (m_length + 2) / 3 * 4) {
            m_acc = m_acc << 6 | ((c - 32u) & 63u);
            if (++m_chars % 4 == 0) {
                unsigned char* group = m_bytes + (m_chars / 4 - 1) * 3;
                group[0] = static_cast<unsigned char>(m_acc >> 16);
                group[1] = static_cast<unsigned char>(m_acc >> 8);
                group[2] = static_cast<unsigned char>(m_acc);
                m_acc = 0;
            }
        }
    }
}

void UUDecoder::finish(std::string& out) {
    if (m_length != 0) endLine(out);
    *this = UUDecoder();
}

std::string DecodeUU(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    UUDecoder decoder;
    decoder.decode(text, out);
    decoder.finish(out);
    return out;
}

void BinHexDecoder::decode(std::string_view text, std::string& out) {
    const SixBitAlphabet& alphabet = detail::binHexAlphabet();
    if (!m_started && !text.empty()) {
        m_started = true;
        if (text.front() == ':') text.remove_prefix(1);
    }
    for (const char c : text) {
        if (m_ended) return;
        if (isLineBreak(c)) continue;
        const unsigned v = alphabet.value(static_cast<unsigned char>(c));
        if (v == SixBitAlphabet::kInvalid) {
            m_ended = true;
            return;
        }
        m_acc = m_acc << 6 | v;
        if (++m_count == 4) {
            const char group[3] = {static_cast<char>(m_acc >> 16), static_cast<char>(m_acc >> 8),
                                   static_cast<char>(m_acc)};
            out.append(group, 3);
            m_acc = 0;
            m_count = 0;
        }
    }
}

void BinHexDecoder::finish(std::string& out) {
    appendPartialGroup(m_acc, static_cast<unsigned>(m_count), out);
    *this = BinHexDecoder();
}

std::string DecodeBinHex(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    BinHexDecoder decoder;
    decoder.decode(text, out);
    decoder.finish(out);
    return out;
}

}  // namespace tabulo::kanji
