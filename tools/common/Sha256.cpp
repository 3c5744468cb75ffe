/*
 * Turns raw bytes, such as a digest, into text.
 */
#include "Sha256.h"

std::string HexText(const unsigned char* bytes, size_t count)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < count; ++i) {
        // High four bits first, so 0xe3 reads "e3".
        hex += Digits[bytes[i] >> 4];
        hex += Digits[bytes[i] & 0x0f];
    }
    return hex;
}
