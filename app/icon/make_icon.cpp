// SPDX-License-Identifier: MIT
// Draws the program's icon, a yellow coil spring on a green rounded square, and writes it
// into the folder given: springrate-<size>.png for each size below, and springrate.ico
// with the sizes Windows shows. The files are committed beside this source; a test makes
// them again and compares them byte for byte.
//
// The drawing is done in integers alone, so that every CPU gives the same bytes: each pixel
// is sampled at kSamples by kSamples points, and a point is in a shape when its squared
// distance to the shape's spine is within the squared half width.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace springrate::icon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The sizes made: Windows' (16, 24, 32, 48, 256), which the .ico holds, and the web
// manifest's (192, 512).
const int kWindowsSizes[] = {16, 24, 32, 48, 256};
const int kPngSizes[] = {16, 24, 32, 48, 192, 256, 512};
constexpr int kSamples = 8;

// The colours of the dialogue, as the 16-colour text palette gives them: 2 (green) and
// 14 (yellow).
struct Rgb {
    int r, g, b;
};
constexpr Rgb kGreen = {0x00, 0xAA, 0x00};
constexpr Rgb kYellow = {0xFF, 0xFF, 0x55};

// The shapes, in thousandths of the icon's side from its top-left corner.
constexpr int kSquareInset = 20;
constexpr int kSquareCorner = 170;
// The spring seen from the side: an end plate at the top and at the bottom, and the coil
// between them, three turns drawn as the zigzag of their near sides.
struct Point {
    std::int64_t x, y;
};
const Point kPlates[][2] = {
    {{250, 190}, {750, 190}},
    {{250, 810}, {750, 810}}
};
const Point kCoil[] = {
    {300, 190},
    {700, 293},
    {300, 397},
    {700, 500},
    {300, 603},
    {700, 707},
    {300, 810}
};
constexpr int kStrokeHalfWidth = 45;

// Coordinates of one size: the side is `unit` long, and a pixel's samples lie at its odd
// multiples of half a sample step.
struct Scale {
    std::int64_t unit;
    std::int64_t of(std::int64_t thousandths) const { return thousandths * unit / 1000; }
    Point of(Point p) const { return {of(p.x), of(p.y)}; }
};

// Whether p lies within `half_width` of the segment from a to b.
bool near_segment(Point p, Point a, Point b, std::int64_t half_width) {
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    const std::int64_t px = p.x - a.x, py = p.y - a.y;
    const std::int64_t along = px * dx + py * dy;
    const std::int64_t length2 = dx * dx + dy * dy;
    const std::int64_t limit = half_width * half_width;
    if (along <= 0) return px * px + py * py <= limit;
    if (along >= length2) {
        const std::int64_t qx = p.x - b.x, qy = p.y - b.y;
        return qx * qx + qy * qy <= limit;
    }
    const std::int64_t across = px * dy - py * dx;
    return across * across <= limit * length2;
}

bool in_square(Point p, const Scale& s) {
    const std::int64_t low = s.of(kSquareInset + kSquareCorner);
    const std::int64_t high = s.of(1000 - kSquareInset - kSquareCorner);
    const std::int64_t nx = p.x < low ? low : p.x > high ? high : p.x;
    const std::int64_t ny = p.y < low ? low : p.y > high ? high : p.y;
    const std::int64_t radius = s.of(kSquareCorner);
    return (p.x - nx) * (p.x - nx) + (p.y - ny) * (p.y - ny) <= radius * radius;
}

bool in_spring(Point p, const Scale& s) {
    const std::int64_t half_width = s.of(kStrokeHalfWidth);
    for (const auto& plate : kPlates)
        if (near_segment(p, s.of(plate[0]), s.of(plate[1]), half_width)) return true;
    for (std::size_t i = 1; i < sizeof kCoil / sizeof kCoil[0]; ++i)
        if (near_segment(p, s.of(kCoil[i - 1]), s.of(kCoil[i]), half_width)) return true;
    return false;
}

std::uint8_t blend(int background, int glyph, int green, int yellow) {
    return static_cast<std::uint8_t>(
        (green * (background - glyph) + yellow * glyph + background / 2) / background);
}

// The image as PNG scanlines: each row a filter byte (0, none) and its pixels in RGBA,
// with straight alpha.
Bytes scanlines(int size) {
    const Scale s{std::int64_t{size} * kSamples * 2};
    constexpr int kAll = kSamples * kSamples;
    Bytes rows;
    rows.reserve(static_cast<std::size_t>(size) * (4 * static_cast<std::size_t>(size) + 1));
    for (int y = 0; y < size; ++y) {
        rows.push_back(0);
        for (int x = 0; x < size; ++x) {
            int background = 0, glyph = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{(std::int64_t{x} * kSamples + sx) * 2 + 1,
                                  (std::int64_t{y} * kSamples + sy) * 2 + 1};
                    if (!in_square(p, s)) continue;
                    ++background;
                    if (in_spring(p, s)) ++glyph;
                }
            if (background == 0) {
                rows.insert(rows.end(), 4, 0);
                continue;
            }
            rows.push_back(blend(background, glyph, kGreen.r, kYellow.r));
            rows.push_back(blend(background, glyph, kGreen.g, kYellow.g));
            rows.push_back(blend(background, glyph, kGreen.b, kYellow.b));
            rows.push_back(static_cast<std::uint8_t>((background * 255 + kAll / 2) / kAll));
        }
    }
    return rows;
}

// Writes bits into bytes from the lowest bit up, as deflate packs them.
struct BitWriter {
    Bytes bytes;
    std::uint32_t pending = 0;
    int count = 0;
    void bits(std::uint32_t value, int n) {
        pending |= value << count;
        count += n;
        while (count >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(pending & 0xFF));
            pending >>= 8;
            count -= 8;
        }
    }
    // A Huffman code, which deflate packs from its highest bit.
    void code(std::uint32_t value, int n) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < n; ++i) reversed |= ((value >> i) & 1U) << (n - 1 - i);
        bits(reversed, n);
    }
    void flush() {
        if (count > 0) bits(0, 8 - count);
    }
};

// A symbol of deflate's fixed literal/length code.
void fixed_symbol(BitWriter& out, int symbol) {
    const auto v = static_cast<std::uint32_t>(symbol);
    if (symbol < 144) out.code(0x30 + v, 8);
    else if (symbol < 256) out.code(0x190 + v - 144, 9);
    else if (symbol < 280) out.code(v - 256, 7);
    else out.code(0xC0 + v - 280, 8);
}

// A zlib stream of one deflate block with the fixed code. The only matches are repeats of
// the pixel before (distance 4), which is what an icon of flat colours is made of.
Bytes zlib_compress(const Bytes& data) {
    static const int kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    constexpr std::size_t kDistance = 4;
    BitWriter out;
    out.bytes = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    out.bits(1, 1);            // the last block
    out.bits(1, 2);            // the fixed code
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t run = 0;
        if (i >= kDistance)
            while (run < 258 && i + run < data.size() && data[i + run] == data[i + run - kDistance])
                ++run;
        if (run < 3) {
            fixed_symbol(out, data[i]);
            ++i;
            continue;
        }
        int code = 28;
        while (kLengthBase[code] > static_cast<int>(run)) --code;
        fixed_symbol(out, 257 + code);
        out.bits(static_cast<std::uint32_t>(static_cast<int>(run) - kLengthBase[code]),
                 kLengthExtra[code]);
        out.code(3, 5);  // distance 4
        i += run;
    }
    fixed_symbol(out, 256);  // end of block
    out.flush();
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.bytes.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out.bytes;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

void put_be32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_le(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
    put_be32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put_be32(png, crc32(png.data() + start, png.size() - start));
}

Bytes png(int size) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put_be32(header, static_cast<std::uint32_t>(size));
    put_be32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", zlib_compress(scanlines(size)));
    chunk(out, "IEND", {});
    return out;
}

// An icon file of PNG images, one entry for each of Windows' sizes (a side of 256 is
// written as 0).
Bytes ico(const std::vector<Bytes>& images) {
    const auto count = static_cast<std::uint32_t>(images.size());
    Bytes out;
    put_le(out, 0, 2);
    put_le(out, 1, 2);  // an icon
    put_le(out, count, 2);
    std::uint32_t offset = 6 + 16 * count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto side = static_cast<std::uint32_t>(kWindowsSizes[i] % 256);
        const auto size = static_cast<std::uint32_t>(images[i].size());
        out.insert(out.end(),
                   {static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(side), 0, 0});
        put_le(out, 1, 2);   // planes
        put_le(out, 32, 2);  // bits per pixel
        put_le(out, size, 4);
        put_le(out, offset, 4);
        offset += size;
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool write_file(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace
}  // namespace springrate::icon

int main(int argc, char** argv) {
    using namespace springrate::icon;
    if (argc != 2) {
        std::fputs("usage: make_icon FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    for (int size : kPngSizes)
        if (!write_file(folder + "/springrate-" + std::to_string(size) + ".png", png(size)))
            return 1;
    std::vector<Bytes> images;
    for (int size : kWindowsSizes) images.push_back(png(size));
    return write_file(folder + "/springrate.ico", ico(images)) ? 0 : 1;
}
