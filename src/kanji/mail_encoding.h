// Byte-to-text encoders of mail and news (Base64, uuencode body lines, the
// BinHex 4.0 alphabet) and their decoders. The line layout is the program's
// own: a caller-given separator goes between output lines, so the code
// conversion command can keep each encoded document line on one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulo::kanji {

// Base64 of data in one line, padded with =.
std::string EncodeBase64(std::string_view data);
// The same characters written at out, which has room for
// base64Length(data.size()) of them: for callers that encode many short
// texts into one buffer.
constexpr std::size_t base64Length(std::size_t bytes) { return (bytes + 2) / 3 * 4; }
void encodeBase64To(std::string_view data, char* out);
// Base64 with separator after every 76 characters of full groups; the padded
// last group, if any, follows the last separator.
std::string EncodeBase64R(std::string_view data, std::string_view separator);
// uuencoded body lines (length character, groups, separator), ending with
// the zero-length line "`" and the separator. No begin or end line.
std::string EncodeUU(std::string_view data, std::string_view separator);
// ":" + the data in the BinHex alphabet (no header, run-length coding or
// checksum) + ":", with separator after every 64th character counting the
// opening colon.
std::string EncodeBinHex(std::string_view data, std::string_view separator);

// The decoders invert their encoders. CR and LF are skipped wherever they
// stand; malformed input gives unspecified bytes but is never read beyond.
// Base64 decoding stops at the first = and skips other characters outside
// the alphabet.
std::string DecodeBase64(std::string_view text);
// DecodeBase64 over a text that arrives in pieces cut anywhere: a group cut
// by a piece's end is completed by the next piece, so the bytes are those of
// the whole text decoded at once.
class Base64Decoder {
public:
    // Appends what the next piece completes to out.
    void decode(std::string_view text, std::string& out);
    // Ends the text (appending what an incomplete last group gives); the
    // decoder then starts a new one.
    void finish(std::string& out);

private:
    unsigned m_acc = 0;
    int m_count = 0;      // six-bit values in m_acc
    bool m_ended = false;  // an = was read: the rest is ignored
};
// Stops at the zero-length line or the end of the text.
std::string DecodeUU(std::string_view text);
// Stops at the first character outside the alphabet (the closing colon).
std::string DecodeBinHex(std::string_view text);

// The encoders and decoders over data that arrives in pieces cut anywhere:
// encode or decode appends what the next piece completes, finish ends the
// data (appending its end) and starts anew. The bytes are those of the
// whole data at once; what waits between pieces is less than an output line.
class Base64Encoder {
public:
    void encode(std::string_view data, std::string& out);
    void finish(std::string& out);

private:
    unsigned char m_held[2] = {};
    std::size_t m_count = 0;
};

class UUEncoder {
public:
    static constexpr std::size_t kLineBytes = 45;  // 60 characters after the length
    explicit UUEncoder(std::string_view separator) : m_separator(separator) {}
    void encode(std::string_view data, std::string& out);
    void finish(std::string& out);

private:
    void line(const unsigned char* bytes, std::size_t count, std::string& out);

    std::string m_separator;
    unsigned char m_held[kLineBytes] = {};
    std::size_t m_count = 0;
    bool m_lastFull = false;  // the last line written held kLineBytes
};

class BinHexEncoder {
public:
    static constexpr std::size_t kLineChars = 64;  // counting the opening colon
    explicit BinHexEncoder(std::string_view separator) : m_separator(separator) {}
    void encode(std::string_view data, std::string& out);
    void finish(std::string& out);

private:
    void put(const char* chars, std::size_t count, std::string& out);

    std::string m_separator;
    unsigned char m_held[2] = {};
    std::size_t m_count = 0;
    std::size_t m_column = 0;  // characters on the output line, the opening colon included
    bool m_opened = false;     // the opening colon is written
};

class UUDecoder {
public:
    void decode(std::string_view text, std::string& out);
    void finish(std::string& out);

private:
    void endLine(std::string& out);

    unsigned m_length = 0;     // the data bytes the current line declares; 0 between lines
    std::size_t m_chars = 0;   // its characters taken so far
    unsigned char m_bytes[63] = {};  // a line declares at most 63 bytes
    unsigned m_acc = 0;
    bool m_ended = false;      // the zero-length line was read
};

class BinHexDecoder {
public:
    void decode(std::string_view text, std::string& out);
    void finish(std::string& out);

private:
    unsigned m_acc = 0;
    int m_count = 0;
    bool m_started = false;  // a character other than a line break was read
    bool m_ended = false;    // a character outside the alphabet was read
};

}  // namespace tabulo::kanji
