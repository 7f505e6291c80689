#include "bitmap.h"

#include <stdio.h>
#include <stdlib.h>

enum
{
    kFileHeaderSize = 14,
    kInfoHeaderSize = 40,
    kGreys = 256,
    kPixelsOffset = kFileHeaderSize + kInfoHeaderSize + 4 * kGreys,
    kOnePlaneOfEightBits = 1 | 8 << 16
};

static void WriteWord(FILE* file, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        fputc((uint8_t)(word >> shift), file);
}

bool SaveBitmap(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height)
{
    FILE* const file = fopen(path, "wb");
    if (file == NULL)
        return false;

    const uint32_t padding = (4 - width % 4) % 4;
    const uint32_t size = (width + padding) * height;
    const uint32_t header[] = {kPixelsOffset + size,
                               0,
                               kPixelsOffset,
                               kInfoHeaderSize,
                               width,
                               height,
                               kOnePlaneOfEightBits,
                               0,
                               size,
                               0,
                               0,
                               kGreys,
                               0};
    fputs("BM", file);
    for (size_t index = 0; index < sizeof header / sizeof *header; ++index)
        WriteWord(file, header[index]);
    for (uint32_t grey = 0; grey < kGreys; ++grey)
        WriteWord(file, grey * 0x010101);

    // The file holds the bottom row first.
    for (size_t row = height; row-- > 0;)
    {
        fwrite(pixels + row * width, 1, width, file);
        fwrite("\0\0", 1, padding, file);
    }
    const bool written = !ferror(file);
    return fclose(file) == 0 && written;
}

bool SaveWideBitmap(const char* path, const uint16_t* pixels, uint32_t width, uint32_t height)
{
    const size_t count = (size_t)width * height;
    uint8_t* const narrow = malloc(count > 0 ? count : 1);
    if (narrow == NULL)
        return false;

    uint16_t darkest = UINT16_MAX;
    uint16_t brightest = 0;
    for (size_t index = 0; index < count; ++index)
    {
        darkest = pixels[index] < darkest ? pixels[index] : darkest;
        brightest = pixels[index] > brightest ? pixels[index] : brightest;
    }
    const uint32_t range = brightest > darkest ? (uint32_t)(brightest - darkest) : 1;
    for (size_t index = 0; index < count; ++index)
        narrow[index] = (uint8_t)((uint32_t)(pixels[index] - darkest) * (kGreys - 1) / range);

    const bool saved = SaveBitmap(path, narrow, width, height);
    free(narrow);
    return saved;
}
