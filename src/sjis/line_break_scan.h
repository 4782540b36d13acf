// The scan for the next line break that every reader of Shift-JIS text
// uses: the grep engine, the document splitter of the line commands and the
// window's file loader. CR and LF are never part of a double-byte
// character, so a plain byte scan finds them; the loader also stops at 0x1A,
// the byte that ends a text in the window's files.
#pragma once

#include <cstddef>

namespace tabulo::sjis {

// Index of the first CR or LF in [p, p + n), or n.
std::size_t findLineBreak(const char* p, std::size_t n);

inline std::size_t findLineBreak(const unsigned char* p, std::size_t n) {
    return findLineBreak(reinterpret_cast<const char*>(p), n);
}

// Index of the first CR, LF or 0x1A in [p, p + n), or n.
std::size_t findLineBreakOrEof(const char* p, std::size_t n);

}  // namespace tabulo::sjis
