/*
 * Makes text fit for one line of output by writing control bytes as \x and two hex digits; quoted
 * adds single quotes around that.
 */
#include "forms/platform/printable.h"

namespace platform {

std::string printable(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Were char signed, bytes from 0x80 up would test below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char k_hex[] = "0123456789abcdef";
            line += "\\x";
            line += k_hex[byte >> 4];
            line += k_hex[byte & 0xF];
        } else {
            line += c;
        }
    }
    return line;
}

std::string quoted(std::string_view text) {
    std::string line = "'";
    line += printable(text);
    line += '\'';
    return line;
}

}  // namespace platform
