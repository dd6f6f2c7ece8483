// Icons as PNG files (see rcwindow.h), for the desktop entries of the program's menu items.
// The image data goes in stored deflate blocks: the files are small and need no compressor.
#include "tools/rcwindow.h"

#include <algorithm>
#include <fstream>
#include <iostream>

namespace {
uint32_t Crc32(const std::string& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

void Put32(std::string* s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) *s += char((v >> shift) & 0xFF);
}

void Chunk(std::string* png, const char* type, const std::string& data)
{
    Put32(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    *png += body;
    Put32(png, Crc32(body));
}

// The zlib stream of `raw` in stored blocks.
std::string Stored(const std::string& raw)
{
    std::string z = "\x78\x01";
    size_t at = 0;
    do {
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        z += char(at + n == raw.size() ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(&z, b << 16 | a);
    return z;
}

// An 8-bit RGBA PNG of the picture; clear pixels are transparent.
std::string Png(const TRcPicture& p)
{
    std::string header;
    Put32(&header, uint32_t(p.w));
    Put32(&header, uint32_t(p.h));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string raw;
    for (long y = 0; y < p.h; ++y) {
        raw += '\0';   // no filter
        for (long x = 0; x < p.w; ++x) {
            uint32_t px = p.pixels[size_t(y * p.w + x)];
            raw += char((px >> 16) & 0xFF);
            raw += char((px >> 8) & 0xFF);
            raw += char(px & 0xFF);
            raw += char(px >> 24);
        }
    }
    std::string png = "\x89PNG\r\n\x1A\n";
    Chunk(&png, "IHDR", header);
    Chunk(&png, "IDAT", Stored(raw));
    Chunk(&png, "IEND", "");
    return png;
}
} // namespace

int RcPng(const char* prefix, int argc, char** argv)
{
    TRcPictures pictures;
    if (int failed = RcReadPictures(argc, argv, &pictures)) return failed;
    int index = 0;
    for (const auto& [key, picture] : pictures) {
        if (picture.kind != 2) continue;
        std::string name = std::string(prefix) + "-" + std::to_string(index++) + ".png";
        std::ofstream out(name, std::ios::binary);
        out << Png(picture);
        if (!out) {
            std::cerr << name << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
