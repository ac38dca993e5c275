/*
 * Checks the pictures and the window outline built into the program, both as raw bytes and after
 * loading. Bitmap headers and JPEG segments are read by hand, because a loaded QImage no longer
 * shows how the file was stored; colours and shapes are checked on the decoded pixels. The
 * outline's region data is turned into rectangles, and one test lays the rod ends over them.
 * Broken data fails in two ways: a JPEG by an exception, region data by yielding fewer rectangles.
 */
#include "platform/errors.h"
#include "platform/formshape.h"
#include "platform/picture.h"
#include "resources/outline.h"
#include "resources/pictures.h"
#include "test_support.h"

#include <QFile>
#include <QRegion>
#include <QtEndian>
#include <cstring>
#include <functional>

using namespace platform;

namespace {

struct BuiltIn {
    const char* name;
    std::function<QImage()> load;
    const char* file;
    QSize size;
    int depth;         // bits per pixel in the file; 0 for the PNG icon
    // 0 means no check; it cannot be mistaken for black, since qRgb sets the alpha and qRgb(0, 0,
    // 0) is 0xff000000.
    QRgb transparent;  // the lower-left pixel's colour
};

const BuiltIn kBuiltIns[] = {
    {"rod-left", resources::rodLeftEnd, "rod-left.bmp", {20, 20}, 24, qRgb(0, 0, 255)},
    {"rod-right", resources::rodRightEnd, "rod-right.bmp", {20, 20}, 24, qRgb(0, 0, 255)},
    {"rod-body", resources::rodBody, "rod-body.bmp", {126, 10}, 24, 0},
    {"glyph-open", resources::glyphOpen, "glyph-open.bmp", {16, 16}, 16, qRgb(255, 0, 255)},
    {"glyph-rename", resources::glyphRename, "glyph-rename.bmp", {16, 16}, 4, qRgb(255, 0, 255)},
    {"glyph-delete", resources::glyphDelete, "glyph-delete.bmp", {36, 18}, 4, qRgb(128, 128, 0)},
    {"glyph-close", resources::glyphClose, "glyph-close.bmp", {36, 18}, 4, qRgb(128, 128, 0)},
    {"icon", resources::programIcon, "icon.png", {32, 32}, 0, 0},
};

QByteArray rawFile(const char* name) {
    resources::rodLeftEnd();  // registers the pictures' resource file
    QFile file(QStringLiteral(":/pictures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Mean grey of one row, rounded down. The image must not be empty, since its width is the divisor.
int luminance(const QImage& image, int row) {
    int sum = 0;
    for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, row));
    return sum / image.width();
}

}  // namespace

TEST(Pictures, EveryBuiltInPictureLoadsWithItsSizeAndDepth) {
    for (const BuiltIn& b : kBuiltIns) {
        SCOPED_TRACE(b.name);
        const QImage image = b.load();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), b.size);
        const QByteArray raw = rawFile(b.file);
        if (b.depth == 0) continue;
        // Headers of 14 and 40 bytes come before a bitmap's pixels; with less data the reads at
        // offsets 28 and 30 could run past the end.
        ASSERT_GE(raw.size(), 54);
        EXPECT_EQ(raw.left(2), QByteArray("BM"));
        EXPECT_EQ(qFromLittleEndian<quint16>(raw.constData() + 28), b.depth);
        EXPECT_EQ(qFromLittleEndian<quint32>(raw.constData() + 30), 0u) << "uncompressed";
        if (b.transparent) {
            // Within a 5-bit channel's step: Qt reads 16-bit colour without widening it.
            const QRgb c = image.pixel(0, image.height() - 1);
            // Full intensity is 31 in a 5-bit channel; moved to eight bits without widening it is
            // 248, and 255 - 248 = 7.
            EXPECT_LE(qAbs(qRed(c) - qRed(b.transparent)), 7);
            EXPECT_LE(qAbs(qGreen(c) - qGreen(b.transparent)), 7);
            EXPECT_LE(qAbs(qBlue(c) - qBlue(b.transparent)), 7);
        }
    }
}

TEST(Pictures, RodEndsAreMirrorsWithBlueBelowAndWhiteAboveTheBody) {
    const QImage left = resources::rodLeftEnd().convertToFormat(QImage::Format_RGB32);
    const QImage right = resources::rodRightEnd().convertToFormat(QImage::Format_RGB32);
    const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    // The right end mirrors the left one, but keeps its knob whole.
    const QImage mirror = left.mirrored(true, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Columns 12 to 19 are the right end's knob, the mirror of the left end's columns 0 to
            // 7. Where the mirror shows a cut corner, the right end must not: the left picture's
            // (0, 0) is blue, so the right one's (19, 0) has to be another colour.
            if (x >= 12 && mirror.pixel(x, y) == blue) {
                EXPECT_NE(right.pixel(x, y), blue) << x << "," << y;
                continue;
            }
            EXPECT_EQ(right.pixel(x, y), mirror.pixel(x, y)) << x << "," << y;
        }
    for (int x = 8; x < 20; ++x) {
        // Beside the knob, the rod's ten rows, 5 to 14, lie between five white rows above and five
        // blue ones below.
        for (int y = 0; y < 5; ++y) EXPECT_EQ(left.pixel(x, y), white) << x << "," << y;
        for (int y = 5; y < 15; ++y) EXPECT_NE(left.pixel(x, y), blue) << x << "," << y;
        for (int y = 15; y < 20; ++y) EXPECT_EQ(left.pixel(x, y), blue) << x << "," << y;
    }
    // The knob covers the full height apart from its cut corners.
    for (int y = 1; y < 19; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_NE(left.pixel(x, y), blue) << x << "," << y;
    EXPECT_EQ(left.pixel(0, 0), blue);
}

// The outline is not the same at both ends of a rod; wherever it reaches a
// knob, at either end, the knob is drawn there and no panel shows through.
TEST(Pictures, KnobsCoverTheOutlineAtBothEndsOfBothRods) {
    QRegion outline;
    for (const QRect& r : FormShape::rectanglesFromRegionData(resources::mainWindowRegionData()))
        outline += r;
    const QImage left = resources::rodLeftEnd().convertToFormat(QImage::Format_RGB32);
    const QImage right = resources::rodRightEnd().convertToFormat(QImage::Format_RGB32);
    const QRgb blue = qRgb(0, 0, 255);
    struct Place {
        const char* name;
        const QImage& picture;
        QPoint at;  // in window pixels
        int firstKnobColumn;
    };
    // The pictures are 20 pixels square, so 738 + 20 = 758 and 194 + 20 = 214 put them into the
    // corners of the 758 x 214 outline. The knob starts at column 0 in the left picture and at 12
    // in the right one.
    const Place places[] = {
        {"Image1", left, {0, 0}, 0},
        {"TR", right, {738, 0}, 12},
        {"BL", left, {0, 194}, 0},
        {"BR", right, {738, 194}, 12},
    };
    for (const Place& p : places) {
        for (int y = 0; y < 20; ++y)
            for (int x = p.firstKnobColumn; x < p.firstKnobColumn + 8; ++x) {
                // Only pixels inside the outline count. Window pixel (0, 0) lies outside, so the
                // left knob's blue corner is allowed there; (757, 0) lies inside, so the right
                // knob has to cover it.
                if (!outline.contains(p.at + QPoint(x, y))) continue;
                EXPECT_NE(p.picture.pixel(x, y), blue) << p.name << " leaves window pixel " << p.at.x() + x
                                                       << "," << p.at.y() + y << " uncovered";
            }
    }
}

TEST(Pictures, RodBodyRowsAreEvenAndOnlyTheBottomRowIsLeftOut) {
    const QImage body = resources::rodBody().convertToFormat(QImage::Format_RGB32);
    // Row 9's colour must not occur in the rows above: with that colour left out, only the bottom
    // row goes.
    const QRgb bottom = body.pixel(0, 9);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < body.width(); ++x) {
            ASSERT_EQ(body.pixel(x, y), body.pixel(0, y)) << x << "," << y;
            if (y < 9) {
                ASSERT_NE(body.pixel(x, y), bottom);
            }
        }
    EXPECT_GT(qGray(body.pixel(0, 2)), qGray(body.pixel(0, 0)));
    EXPECT_GT(qGray(body.pixel(0, 0)), qGray(bottom));
}

TEST(Pictures, IconUsesTheStandardColoursAndHasTransparentPixels) {
    const QImage icon = resources::programIcon().convertToFormat(QImage::Format_ARGB32);
    const QList<QRgb> standard{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    int transparent = 0, teal = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = icon.pixel(x, y);
            if (qAlpha(c) == 0) {
                ++transparent;
                continue;
            }
            ASSERT_EQ(qAlpha(c), 255);
            ASSERT_TRUE(standard.contains(c)) << x << "," << y;
            if (c == qRgb(0, 128, 128)) ++teal;
        }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(teal, 32 * 32 / 4) << "mostly teal keys";
}

TEST(Pictures, BottomStripIsABaseline420JfifWithOneScan) {
    const QByteArray jpeg = resources::bottomStripJpeg();
    ASSERT_GT(jpeg.size(), 20);
    // Bytes are compared as unsigned: where char is signed, 0xff would read as -1 and match
    // nothing.
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    ASSERT_EQ(p[0], 0xff);
    ASSERT_EQ(p[1], 0xd8);
    int scans = 0, frames = 0;
    bool jfif = false;
    for (qsizetype i = 2; i + 4 <= jpeg.size();) {
        ASSERT_EQ(p[i], 0xff) << "marker expected at " << i;
        const uchar marker = p[i + 1];
        if (marker == 0xd9) break;
        const int length = (p[i + 2] << 8) | p[i + 3];
        const uchar* seg = p + i + 4;
        if (marker == 0xe0 && std::memcmp(seg, "JFIF\0", 5) == 0) {
            jfif = true;
            EXPECT_EQ(seg[5], 1);
            EXPECT_EQ(seg[6], 1);
        }
        EXPECT_NE(marker, 0xc2) << "progressive";
        if (marker == 0xc0) {
            ++frames;
            // After the precision byte come height and width, high byte first, then the number of
            // components and three bytes for each, the second being its sampling: hence offsets 7,
            // 10 and 13. The ASSERT on three components comes before those reads.
            EXPECT_EQ(seg[0], 8);
            EXPECT_EQ((seg[1] << 8) | seg[2], 15);
            EXPECT_EQ((seg[3] << 8) | seg[4], 250);
            ASSERT_EQ(seg[5], 3);
            EXPECT_EQ(seg[7], 0x22) << "luminance sampled 2 x 2";
            EXPECT_EQ(seg[10], 0x11);
            EXPECT_EQ(seg[13], 0x11);
        }
        if (marker == 0xda) {
            ++scans;
            break;  // entropy-coded data follows
        }
        // The length counts its own two bytes but not the marker's: a segment of length 16 at 2
        // puts the next marker at 2 + 2 + 16 = 20.
        i += 2 + length;
    }
    EXPECT_TRUE(jfif);
    EXPECT_EQ(frames, 1) << "baseline frame";
    EXPECT_EQ(scans, 1);
}

TEST(Pictures, BottomStripDecodesThroughLibjpegToRgb888) {
    const QImage strip = decodeJpeg(resources::bottomStripJpeg());
    ASSERT_EQ(strip.size(), QSize(250, 15));
    EXPECT_EQ(strip.format(), QImage::Format_RGB888);
    EXPECT_GT(luminance(strip, 3), luminance(strip, 11) + 40) << "light upper half, darker lower half";
    for (int y = 0; y < 15; ++y) {
        const QRgb a = strip.pixel(5, y), b = strip.pixel(245, y);
        EXPECT_LE(qAbs(qGray(a) - qGray(b)), 3) << "the same along its length, row " << y;
    }
}

TEST(Pictures, BrokenJpegThrows) {
    const QByteArray good = resources::bottomStripJpeg();
    QByteArray badFrame = good;
    const qsizetype sof = good.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    // Two bytes of marker, two of length, one of precision and four of height and width come
    // first, which puts the component count at 9. Writing to badFrame leaves good alone, because
    // QByteArray copies on the first write.
    badFrame[sof + 9] = 0;  // no components
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", QByteArray("BM this is a bitmap, not a JPEG")},
        {"cut short", good.left(good.size() / 2)},
        {"only the start marker", good.left(2)},
        {"bad frame header", badFrame},
    };
    for (const auto& [name, data] : cases) EXPECT_THROW(decodeJpeg(data), Exception) << name;
    // The intact picture must still decode after five failures, so a failed call may leave nothing
    // behind that disturbs the next.
    EXPECT_NO_THROW(decodeJpeg(good));
}

TEST(Outline, RegionDataYieldsTheFifteenRectanglesWithExclusiveEdges) {
    const auto rects = FormShape::rectanglesFromRegionData(resources::mainWindowRegionData());
    ASSERT_EQ(rects.size(), 15u);
    EXPECT_EQ(rects.front(), QRect(1, 0, 6, 1));
    // The far edges are exclusive: 8 + 743 = 751 and 20 + 174 = 194, so the last pixel of this
    // rectangle is (750, 193), while (751, 100) lies outside.
    EXPECT_EQ(rects[6], QRect(8, 20, 743, 174));
    EXPECT_EQ(rects.back(), QRect(752, 213, 6, 1));
    QRegion region;
    for (const QRect& r : rects) region += r;
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 758, 214));

    // The stored rectangles decide, corner by corner: the right posts keep their
    // outermost column in the first row.
    const QPoint outside[] = {{0, 0},   {7, 0},   {751, 0}, {758, 100}, {100, 214}, {0, 19},  {0, 194},
                              {7, 194}, {0, 213}, {100, 3}, {757, 214}, {764, 219}, {0, 100}, {751, 100}};
    const QPoint inside[] = {{1, 0},     {0, 1},     {8, 20},  {757, 5},   {757, 0},
                             {750, 193}, {100, 194}, {7, 213}, {757, 213}, {0, 200}};
    for (QPoint p : outside) EXPECT_FALSE(region.contains(p)) << p.x() << "," << p.y();
    for (QPoint p : inside) EXPECT_TRUE(region.contains(p)) << p.x() << "," << p.y();
}

// The block has a 32-byte header and 16 bytes for each rectangle. 31 bytes cannot hold the header;
// 32 + 48 + 8 = 88 bytes hold three whole rectangles and half of a fourth, which is dropped.
TEST(Outline, ShortOrEmptyRegionDataGivesNoRectangles) {
    EXPECT_TRUE(FormShape::rectanglesFromRegionData(QByteArray()).empty());
    EXPECT_TRUE(FormShape::rectanglesFromRegionData(resources::mainWindowRegionData().left(31)).empty());
    // A block cut inside the rectangles keeps the whole ones before the cut.
    EXPECT_EQ(
        FormShape::rectanglesFromRegionData(resources::mainWindowRegionData().left(32 + 16 * 3 + 8)).size(),
        3u);
}
