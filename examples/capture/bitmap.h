// Writing a grey picture as a BMP file.
#ifndef BITMAP_H
#define BITMAP_H

#include <stdbool.h>
#include <stdint.h>

/// The pixels run row by row from the top.
bool SaveBitmap(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height);

/// The same for pixels of more than 8 bits, whose darkest becomes black and brightest white.
bool SaveWideBitmap(const char* path, const uint16_t* pixels, uint32_t width, uint32_t height);

#endif
