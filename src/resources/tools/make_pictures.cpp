// Writes the program's decoration pictures, button glyphs and icon into a folder
// (src/resources/pictures/). The bitmaps are written by hand so that their colour
// depths are the ones the windows were designed with; the JPEG goes through
// libjpeg as a baseline 4:2:0 file with the standard Huffman tables.
// Usage: make_pictures <folder>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <vector>

#include <jpeglib.h>

namespace {

// The old 16-colour standard palette, in its usual order.
const QList<QRgb> kStandard16{
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// One letter per standard colour for the pixel art below.
const std::map<char, QRgb> kLetters{
    {'k', kStandard16[0]},  {'m', kStandard16[1]},  {'g', kStandard16[2]},  {'o', kStandard16[3]},
    {'n', kStandard16[4]},  {'p', kStandard16[5]},  {'t', kStandard16[6]},  {'s', kStandard16[7]},
    {'d', kStandard16[8]},  {'r', kStandard16[9]},  {'l', kStandard16[10]}, {'y', kStandard16[11]},
    {'b', kStandard16[12]}, {'f', kStandard16[13]}, {'a', kStandard16[14]}, {'w', kStandard16[15]},
};

// Ends the run with exit status 1 and never returns, so the code after a failed test may rely on
// the tested condition having held.
[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "make_pictures: %s\n", qPrintable(what));
    std::exit(1);
}

// Pixel art: one string a row, '.' for the background colour.
QImage fromArt(const std::vector<const char*>& rows, QRgb background,
               const std::map<char, QRgb>& letters = kLetters) {
    // The first row sets the width for the whole picture, so the list of rows must not be empty.
    const int width = static_cast<int>(std::strlen(rows.front()));
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Checked before any letter of the row is read: a row shorter than the first would
        // otherwise be read past its terminating zero.
        if (static_cast<int>(std::strlen(rows[y])) != width) fail(QStringLiteral("ragged art row %1").arg(y));
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            // Tested before the letter map is asked, because the point stands for a colour that
            // each picture chooses itself and has no entry in the map.
            if (c == '.') {
                image.setPixel(x, y, background);
                continue;
            }
            const auto it = letters.find(c);
            if (it == letters.end()) fail(QStringLiteral("unknown art letter '%1'").arg(QChar(c)));
            image.setPixel(x, y, it->second);
        }
    }
    return image;
}

// Low byte first, as bitmap files store their numbers: 0x1234 becomes 34 12.
void put16(QByteArray& out, quint16 v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}
// The low half goes first, so 3780 (0x0EC4) becomes C4 0E 00 00.
void put32(QByteArray& out, quint32 v) {
    put16(out, static_cast<quint16>(v & 0xffff));
    put16(out, static_cast<quint16>(v >> 16));
}

// An uncompressed bottom-up bitmap of 4 (standard palette), 16 (5-5-5) or 24 bits.
QByteArray bmp(const QImage& image, int depth) {
    const int w = image.width(), h = image.height();
    // Bytes in a stored row, rounded up to a multiple of four as the format demands. A 36-pixel
    // row at 4 bits is 144 bits: (144 + 31) / 32 = 5, times 4 gives 20 bytes, of which 18 hold
    // pixels.
    const int stride = ((w * depth + 31) / 32) * 4;
    const int paletteBytes = depth == 4 ? 16 * 4 : 0;
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette if
    // there is one: at 118 for 4 bits, at 54 for 16 and 24.
    const quint32 offset = 14 + 40 + paletteBytes;
    QByteArray out;
    out.append("BM");
    put32(out, offset + stride * h);
    // Two reserved 16-bit fields, written as one zero.
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, w);
    // A positive height tells readers that the bottom row is stored first, so the sign must agree
    // with the direction of the row loop below.
    put32(out, h);
    // The number of planes, which the format fixes at 1.
    put16(out, 1);
    put16(out, depth);
    put32(out, 0);  // BI_RGB
    put32(out, stride * h);
    put32(out, 3780);  // 96 pixels per inch
    put32(out, 3780);
    put32(out, depth == 4 ? 16 : 0);
    put32(out, 0);
    if (depth == 4) {
        // Palette entries are stored blue, green, red and a zero byte. Their order must stay that
        // of kStandard16, because the pixels are written as indexes into that list.
        for (QRgb c : kStandard16) {
            out.append(static_cast<char>(qBlue(c)));
            out.append(static_cast<char>(qGreen(c)));
            out.append(static_cast<char>(qRed(c)));
            out.append('\0');
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            if (depth == 24) {
                row.append(static_cast<char>(qBlue(c)));
                row.append(static_cast<char>(qGreen(c)));
                row.append(static_cast<char>(qRed(c)));
            } else if (depth == 16) {
                // Each channel keeps its upper five bits and the top bit of the word stays zero.
                // (248, 216, 88) becomes 31, 27 and 11, together 0x7F6B.
                put16(row, static_cast<quint16>(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) |
                                                (qBlue(c) >> 3)));
            } else {
                // Rebuilding the colour with qRgb makes it opaque like the palette entries, since
                // the comparison includes the alpha byte.
                const int index = kStandard16.indexOf(qRgb(qRed(c), qGreen(c), qBlue(c)));
                // No nearest colour is looked for: a picture meant for 4 bits must use the sixteen
                // standard colours exactly, or the run ends here.
                if (index < 0) fail(QStringLiteral("colour %1 is not a standard colour").arg(c, 0, 16));
                // Two pixels share a byte, the left one in the high half. An even column starts a
                // new byte and the odd column after it fills the low half: index 9 followed by 0
                // gives 0x90.
                if (x % 2 == 0)
                    row.append(static_cast<char>(index << 4));
                else
                    row[row.size() - 1] = static_cast<char>(row.at(row.size() - 1) | index);
            }
        }
        // Fills the row up to the stride computed above. Without it the next row would start too
        // early and the picture would shear.
        row.resize(stride, '\0');
        out.append(row);
    }
    return out;
}

// Compresses the picture in memory and returns a copy of the bytes. The libjpeg calls depend on
// their order: error handler, create, destination, image description, defaults, own settings,
// start, rows, finish, destroy.
QByteArray jpeg(const QImage& image) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // Has to be set before jpeg_create_compress, which already reports its errors through it.
    cinfo.err = jpeg_std_error(&jerr);  // a failure here ends the tool, which is fine
    jpeg_create_compress(&cinfo);
    // A null pointer and a zero size make jpeg_mem_dest allocate the buffer itself and enlarge it
    // as needed. Both variables hold the final values only after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Picks its defaults from in_color_space, so that is set first. It also overwrites the
    // compression settings, so the changes below must come after it.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantization values to 8 bits, which baseline files require.
    jpeg_set_quality(&cinfo, 92, TRUE);
    // Spelled out although they are the defaults: the picture's format depends on them.
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.optimize_coding = FALSE;
    // Brightness is sampled twice as densely as the two colour components in both directions. For
    // the 250 x 15 strip each colour component is thus 125 x 8 samples.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    // Three bytes a pixel in the order red, green, blue, matching input_components and JCS_RGB
    // above. The drawn pictures are Format_RGB32, with four bytes a pixel.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // jpeg_write_scanlines advances next_scanline itself, so the loop needs no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copies the bytes, so the buffer can be freed right after. jpeg_destroy_compress does not
    // release it; that is left to the caller.
    QByteArray out(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return out;
}

QImage mirrored(const QImage& image) { return image.mirrored(true, false); }

// Two images side by side: the normal one, then the disabled one.
QImage sideBySide(const QImage& normal, const QImage& disabled) {
    // The height comes from the normal image alone, so the disabled one must be at least as tall.
    // With two 18-pixel halves, column 20 is read from column 2 of the disabled image.
    QImage out(normal.width() + disabled.width(), normal.height(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y,
                         x < normal.width() ? normal.pixel(x, y) : disabled.pixel(x - normal.width(), y));
    return out;
}

// The disabled look of a glyph: its dark parts in grey over a white copy one
// pixel right and down, its light parts in white.
QImage disabledLook(const QImage& normal, QRgb background) {
    QImage out(normal.size(), QImage::Format_RGB32);
    out.fill(background);
    const QRgb white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
    // The background needs its own test, because olive has a grey value of 108 and would count as
    // dark. Of the glyph colours, maroon (44), red (87), green (127) and mid grey (128) are dark,
    // while silver (192) and white are light.
    const auto dark = [&](int x, int y) {
        const QRgb c = normal.pixel(x, y);
        return c != background && qGray(c) < 140;
    };
    // The white copy is drawn first and stops one short of the last row and column, so that x + 1
    // and y + 1 stay inside the image.
    for (int y = 0; y + 1 < normal.height(); ++y)
        for (int x = 0; x + 1 < normal.width(); ++x)
            if (dark(x, y)) out.setPixel(x + 1, y + 1, white);
    // Must follow the white pass: the glyph's own pixels cover the copy, which stays visible only
    // on background pixels. The result holds just grey, white and the background, so with an olive
    // background it still fits the standard palette.
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if (normal.pixel(x, y) != background) out.setPixel(x, y, dark(x, y) ? grey : white);
    return out;
}

// The rod's ten body rows, top to bottom: mid bronze, light in rows 2 and 3,
// dark brown at the bottom.
const QRgb kRodRows[10] = {
    qRgb(184, 128, 64), qRgb(210, 158, 92), qRgb(240, 200, 136), qRgb(248, 220, 160), qRgb(220, 170, 104),
    qRgb(196, 142, 78), qRgb(172, 120, 60), qRgb(146, 98, 46),   qRgb(118, 76, 36),   qRgb(76, 46, 20),
};

// The knob's eight columns, left to right, lit from the left.
const QRgb kKnobColumns[8] = {
    qRgb(140, 94, 44),   qRgb(206, 152, 86), qRgb(244, 208, 148), qRgb(250, 226, 170),
    qRgb(226, 176, 108), qRgb(192, 138, 74), qRgb(154, 104, 50),  qRgb(106, 68, 30),
};

QRgb darker(QRgb c, int percent) {
    // Whole-number division rounds down: (140, 94, 44) at 72 percent becomes (100, 67, 31). A
    // percentage above 100 could push a channel past 255.
    return qRgb(qRed(c) * percent / 100, qGreen(c) * percent / 100, qBlue(c) * percent / 100);
}

// A rod's end with its knob whole: eight columns over the full height.
QImage rodEnd() {
    const QRgb white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255);
    QImage image(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            QRgb c;
            if (x < 8) {
                c = kKnobColumns[x];
                if (y == 0 || y == 19)
                    c = darker(c, 72);  // the knob's rounded ends
                else if (y == 1 || y == 18)
                    c = darker(c, 88);
            } else if (y < 5) {
                c = white;
            } else if (y < 15) {
                // Rows 5 to 14 take the ten body colours in order, the same ones rodBody() uses,
                // so the strip continues the rod without a step if it is placed five rows down.
                c = kRodRows[y - 5];
            } else {
                // The same blue that rodLeftEnd() puts into the cut corners.
                c = blue;
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// The knob's corners are cut where the outline cuts them at both left ends; the
// lower-left one, blue, names the transparent colour.
QImage rodLeftEnd() {
    QImage image = rodEnd();
    // Row 0 of the outline keeps columns 1 to 6 here (rectangle {1, 0, 7, 1}), so columns 0 and 7
    // are cut. Row 19 starts at column 1 and runs on, so only column 0 is cut there.
    for (QPoint p : {QPoint(0, 0), QPoint(7, 0), QPoint(0, 19)}) image.setPixel(p, qRgb(0, 0, 255));
    return image;
}

// The mirror image with its knob whole: at the right ends the outline keeps the
// outermost column in the first and last rows, and no corner is cut at both.
QImage rodRightEnd() { return mirrored(rodEnd()); }

// Each row has a single colour, so copies can be laid side by side without a visible seam.
QImage rodBody() {
    QImage image(126, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 126; ++x) image.setPixel(x, y, kRodRows[y]);
    return image;
}

// Fifteen rows of one colour each, brightest in the third, with a sharp drop after the seventh
// that reads as an edge.
QImage bottomStrip() {
    QImage image(250, 15, QImage::Format_RGB32);
    const QRgb rows[15] = {
        qRgb(226, 178, 108), qRgb(240, 200, 136), qRgb(246, 214, 154), qRgb(242, 206, 144),
        qRgb(234, 190, 124), qRgb(226, 178, 110), qRgb(216, 166, 98),  qRgb(160, 110, 54),
        qRgb(150, 102, 48),  qRgb(140, 94, 44),   qRgb(130, 86, 40),   qRgb(120, 78, 36),
        qRgb(108, 70, 32),   qRgb(96, 62, 28),    qRgb(82, 52, 22),
    };
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 250; ++x) image.setPixel(x, y, rows[y]);
    return image;
}

// Figures for the icon's keys, 3 x 5 for the digits and the point, 5 x 5 for
// the signs of the tall keys.
const std::map<char, std::vector<const char*>> kFigures{
    {'0', {"kkk", "k.k", "k.k", "k.k", "kkk"}},
    {'1', {".k.", "kk.", ".k.", ".k.", "kkk"}},
    {'2', {"kkk", "..k", "kkk", "k..", "kkk"}},
    {'3', {"kkk", "..k", ".kk", "..k", "kkk"}},
    {'4', {"k.k", "k.k", "kkk", "..k", "..k"}},
    {'5', {"kkk", "k..", "kkk", "..k", "kkk"}},
    {'6', {"kkk", "k..", "kkk", "k.k", "kkk"}},
    {'7', {"kkk", "..k", ".k.", ".k.", ".k."}},
    {'8', {"kkk", "k.k", "kkk", "k.k", "kkk"}},
    {'9', {"kkk", "k.k", "kkk", "..k", "kkk"}},
    {'.', {"...", "...", "...", "...", ".k."}},
    {'+', {"..k..", "..k..", "kkkkk", "..k..", "..k.."}},
    {'=', {".....", "kkkkk", ".....", "kkkkk", "....."}},
};

// The icon: a keypad of teal keys on black, 4 x 4 cells of 8 pixels; index
// kTransparentIndex marks the pixels outside the keypad's rounded corners.
constexpr int kTransparentIndex = 16;

QImage programIcon() {
    QImage image(32, 32, QImage::Format_Indexed8);
    // A copy: appending to it leaves kStandard16 at sixteen entries, which bmp() relies on for its
    // palette size.
    QList<QRgb> table = kStandard16;
    // Lands at index 16, directly after the standard colours, and so must agree with
    // kTransparentIndex.
    table.append(qRgba(0, 0, 0, 0));
    image.setColorTable(table);
    // Only for colours in the standard list; any other would give -1, which turns into a huge
    // unsigned index.
    const auto index = [](QRgb c) { return static_cast<uint>(kStandard16.indexOf(c)); };
    const uint black = index(qRgb(0, 0, 0)), teal = index(qRgb(0, 128, 128)), aqua = index(qRgb(0, 255, 255)),
               navy = index(qRgb(0, 0, 128));
    // On an indexed image this fills with the index, not a colour. The black shows through later
    // as the gaps between the keys.
    image.fill(black);
    // A key spans cells [col, col + w) x [row, row + h); the figure sits in its middle.
    const auto key = [&](int col, int row, int w, int h, char figure) {
        // Both ends are inclusive and the first pixel line of each cell stays black. The key in
        // column 0 covers 1 to 7, the next 9 to 15, and a key two cells wide from column 0 covers
        // 1 to 15.
        const int x0 = col * 8 + 1, y0 = row * 8 + 1, x1 = (col + w) * 8 - 1, y1 = (row + h) * 8 - 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint c = teal;
                // Tested before the shaded edge, so the upper-right and lower-left corners of a
                // key come out lit.
                if (y == y0 || x == x0)
                    c = aqua;  // lit edge
                else if (y == y1 || x == x1)
                    c = navy;  // shaded edge
                image.setPixel(x, y, c);
            }
        const auto& rows = kFigures.at(figure);
        const int fw = static_cast<int>(std::strlen(rows[0]));
        // For the key at cell (0, 0) a digit starts at column 8 / 2 - 1 = 3 and row 4 - 2 = 2,
        // filling columns 3 to 5 and rows 2 to 6. A sign five pixels wide just fits between the
        // edges of its key.
        const int fx = (x0 + x1) / 2 - fw / 2, fy = (y0 + y1) / 2 - 2;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < fw; ++x)
                if (rows[y][x] == 'k') image.setPixel(fx + x, fy + y, black);
    };
    const char digits[3][3] = {{'7', '8', '9'}, {'4', '5', '6'}, {'1', '2', '3'}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) key(col, row, 1, 1, digits[row][col]);
    // With the nine digits these four keys cover the 4 x 4 cells exactly, without overlap.
    key(0, 3, 2, 1, '0');
    key(2, 3, 1, 1, '.');
    key(3, 0, 1, 2, '+');
    key(3, 2, 1, 2, '=');
    // Done after the keys, because those at the right and bottom reach pixel 31 and would paint
    // over the corners.
    for (QPoint p :
         {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(31, 0), QPoint(30, 0), QPoint(31, 1),
          QPoint(0, 31), QPoint(1, 31), QPoint(0, 30), QPoint(31, 31), QPoint(30, 31), QPoint(31, 30)})
        image.setPixel(p, kTransparentIndex);
    return image;
}

// The open folder with a page standing out of it, in 16-bit colour.
QImage glyphOpen() {
    const QRgb magenta = qRgb(255, 0, 255);
    // Replaces the standard letters, so 'k', 'o', 'y' and others mean different shades here. Case
    // matters: 'Y' is a lighter yellow than 'y'.
    const std::map<char, QRgb> colours{
        {'k', qRgb(64, 48, 0)},     {'y', qRgb(248, 216, 88)},  {'Y', qRgb(255, 240, 152)},
        {'o', qRgb(200, 152, 32)},  {'w', qRgb(255, 255, 255)}, {'d', qRgb(120, 120, 136)},
        {'s', qRgb(200, 200, 208)},
    };
    return fromArt(
        {
            "................",
            "......kkkkkkk...",
            "......kwwwwwsk..",
            "......kwddddwsk.",
            ".kkkk.kwwwwwwwk.",
            "kYYYYkkwddddddk.",
            "kYyyyykwwwwwwwk.",
            "kYyykkkkkkkkkkkk",
            "kYyokYYYYYYYYYYk",
            "kYykYyyyyyyyyyok",
            "kYokyyyyyyyyyyk.",
            "kykYyyyyyyyyyok.",
            "kkYyyyyyyyyyyk..",
            "kkoooooooooook..",
            ".kkkkkkkkkkkkk..",
            "................",
        },
        magenta, colours);
}

// Uses the standard letters, and its magenta background is a standard colour too, as the 4-bit
// file requires.
QImage glyphRename() {
    return fromArt(
        {
            "......rr........",
            ".....krrkkkkkkk.",
            "....kyykwwwwwwk.",
            "...kyyk.wnnnnwk.",
            "..kyyk.wwwwwwwk.",
            ".kyyk.kwnnnnnwk.",
            ".kwk.kwwwwwwwwk.",
            ".kk.kkwwnnnnnwk.",
            ".kkkk.wwwwwwwwk.",
            "kyyyykkkkkwnnwk.",
            "kyyyyyyyyykwwwk.",
            "kyyyyyyyyykwwwk.",
            "kyyyyyyyyykkkkk.",
            "kyyyyyyyyyk.....",
            "kkkkkkkkkkk.....",
            "................",
        },
        qRgb(255, 0, 255));
}

// Must not use the letter 'o': it is the same olive as the background, and disabledLook() would
// take such pixels for background. Both reds count as dark, so the disabled cross is grey with a
// white shadow.
QImage crossNormal() {
    return fromArt(
        {
            "..................",
            "..................",
            "...mm........mm...",
            "..mrrm......mrrm..",
            "..mrrrm....mrrrm..",
            "...mrrrm..mrrrm...",
            "....mrrrmmrrrm....",
            ".....mrrrrrrm.....",
            "......mrrrrm......",
            "......mrrrrm......",
            ".....mrrrrrrm.....",
            "....mrrrmmrrrm....",
            "...mrrrm..mrrrm...",
            "..mrrrm....mrrrm..",
            "..mrrm......mrrm..",
            "...mm........mm...",
            "..................",
            "..................",
        },
        qRgb(128, 128, 0));
}

// In the disabled copy the black, mid grey and green parts turn grey, while the silver and white
// ones turn white.
QImage doorNormal() {
    return fromArt(
        {
            "..................",
            ".......kkkk.......",
            "......kllllk......",
            ".......kkkk.......",
            "...kkkkkkkkkkkk...",
            "...kdddddddddsk...",
            "...kdkkkkkkkksk...",
            "...kdkwskkkkksk...",
            "...kdkwwskkkksk...",
            "...kdkwwwskkksk...",
            "...kdkwwwwskksk...",
            "...kdkwwkwskksk...",
            "...kdkwwwwskksk...",
            "...kdkwwwwskksk...",
            "...kdkwwwwskksk...",
            "...kdkswwwskksk...",
            "..kkkkkkkkkkkkkk..",
            "..................",
        },
        qRgb(128, 128, 0));
}

void write(const QDir& folder, const QString& name, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write does not leave a half-written picture under the real name.
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(file.fileName()));
}

// Reads a written picture back and compares it with what was meant, within the
// rounding of its colour depth.
void check(const QDir& folder, const QString& name, const QImage& meant, int tolerance) {
    QImage back(folder.filePath(name));
    if (back.isNull()) fail(QStringLiteral("%1 does not read back").arg(name));
    // Has to precede the pixel loop, which uses the meant size to address both images.
    if (back.size() != meant.size()) fail(QStringLiteral("%1 reads back at another size").arg(name));
    for (int y = 0; y < meant.height(); ++y)
        for (int x = 0; x < meant.width(); ++x) {
            // pixel() resolves palette indexes to colours, so a 4-bit file can be compared with an
            // image drawn in 32 bits.
            const QRgb a = back.pixel(x, y), b = meant.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > tolerance || qAbs(qGreen(a) - qGreen(b)) > tolerance ||
                qAbs(qBlue(a) - qBlue(b)) > tolerance || qAlpha(a) != qAlpha(b))
                fail(QStringLiteral("%1 reads back with another colour at %2, %3").arg(name).arg(x).arg(y));
        }
}

}  // namespace

// Draws the bitmaps and the icon in memory, writes the files, then reads back those stored without
// loss. A failure ends the run at once, and files already written stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) fail(QStringLiteral("usage: make_pictures <folder>"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The folder is not created; it has to exist beforehand.
    if (!folder.exists()) fail(QStringLiteral("no folder %1").arg(folder.path()));

    const QImage left = rodLeftEnd();
    const QImage right = rodRightEnd();
    const QImage body = rodBody();
    const QImage open = glyphOpen();
    const QImage rename = glyphRename();
    // Must equal the background that crossNormal() and doorNormal() are drawn on, or
    // disabledLook() would treat the background as part of the glyph.
    const QRgb olive = qRgb(128, 128, 0);
    const QImage cross = crossNormal(), door = doorNormal();
    const QImage deleteGlyph = sideBySide(cross, disabledLook(cross, olive));
    const QImage closeGlyph = sideBySide(door, disabledLook(door, olive));
    const QImage icon = programIcon();

    write(folder, QStringLiteral("rod-left.bmp"), bmp(left, 24));
    write(folder, QStringLiteral("rod-right.bmp"), bmp(right, 24));
    write(folder, QStringLiteral("rod-body.bmp"), bmp(body, 24));
    // Not among the files checked below, since JPEG compression changes the colours slightly.
    write(folder, QStringLiteral("bottom-strip.jpg"), jpeg(bottomStrip()));
    write(folder, QStringLiteral("glyph-open.bmp"), bmp(open, 16));
    write(folder, QStringLiteral("glyph-rename.bmp"), bmp(rename, 4));
    write(folder, QStringLiteral("glyph-delete.bmp"), bmp(deleteGlyph, 4));
    write(folder, QStringLiteral("glyph-close.bmp"), bmp(closeGlyph, 4));
    if (!icon.save(folder.filePath(QStringLiteral("icon.png")), "PNG"))
        fail(QStringLiteral("cannot write icon.png"));

    check(folder, QStringLiteral("rod-left.bmp"), left, 0);
    check(folder, QStringLiteral("rod-right.bmp"), right, 0);
    check(folder, QStringLiteral("rod-body.bmp"), body, 0);
    // Cutting a channel to five bits can lose up to 7: 255 becomes 31, and 31 times 8 is 248. An
    // exact comparison could therefore fail on a good file.
    check(folder, QStringLiteral("glyph-open.bmp"), open, 8);
    check(folder, QStringLiteral("glyph-rename.bmp"), rename, 0);
    check(folder, QStringLiteral("glyph-delete.bmp"), deleteGlyph, 0);
    check(folder, QStringLiteral("glyph-close.bmp"), closeGlyph, 0);
    // Alpha is compared exactly, so the twelve corner pixels must come back fully transparent.
    check(folder, QStringLiteral("icon.png"), icon.convertToFormat(QImage::Format_ARGB32), 0);
    return 0;
}
