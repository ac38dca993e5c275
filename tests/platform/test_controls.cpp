/*
 * Tests the platform controls by what they paint and how they answer input, from fonts and panels
 * to glyph buttons and shaped forms. Paint tests set up a control, grab it into an opaque image
 * and probe exact colours, often with unusual palette colours so that each role can be told apart.
 * Input tests send events straight to a widget, except the form dragging tests, which go through
 * the window so that Qt itself finds the widget under the pointer. Many controls live on the
 * stack, so a parent has to be declared before its children.
 */
#include "platform/bitbutton.h"
#include "platform/dropdownlist.h"
#include "platform/editbox.h"
#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/formshape.h"
#include "platform/linklabel.h"
#include "platform/panel.h"
#include "platform/picture.h"
#include "test_support.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

using namespace platform;

namespace {

// grab() paints a widget even if it was never shown, which is why many tests here do without
// show().
QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Sets full alpha, so that the value equals a pixel read from an RGB32 image.
QRgb rgb(const QColor& c) { return c.rgb() | 0xff000000u; }

// The pixels of an image with exactly this colour.
QList<QPoint> pixelsOf(const QImage& image, QRgb colour) {
    // Filled row by row, so two images with the same matching pixels give equal lists and can be
    // compared with ==.
    QList<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) out.append(QPoint(x, y));
    return out;
}

// The bounding box of the pixels that differ from the background.
QRect inkBox(const QImage& image, const std::function<bool(QRgb)>& ink) {
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. If nothing
    // matches, the result stays null and isValid() is false.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

QImage solid(QSize size, QRgb colour) {
    // A new QImage holds undefined pixels until it is filled.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(Fonts, ProgramFontIsTheEmbeddedLiberationSansAtTenPixels) {
    EXPECT_EQ(programFontFamily(), QStringLiteral("Liberation Sans"));
    for (bool bold : {false, true}) {
        // QFontInfo describes the font really used, not the one asked for, so a silent
        // substitution would show up here.
        const QFontInfo info(programFont(bold));
        EXPECT_EQ(info.family(), programFontFamily()) << bold;
        EXPECT_EQ(info.pixelSize(), 10) << bold;
        EXPECT_EQ(info.bold(), bold);
        EXPECT_FALSE(info.italic());
    }
}

TEST(Panel, FillsWithItsColour) {
    Panel panel;
    panel.resize(30, 12);
    panel.setColor(QColor(12, 34, 56));
    const QImage image = grabbed(&panel);
    // On a 30 x 12 panel (29, 11) is the last pixel, so the probes reach the very edges.
    for (QPoint p : {QPoint(0, 0), QPoint(29, 11), QPoint(15, 6), QPoint(0, 11)})
        EXPECT_EQ(image.pixel(p), qRgb(12, 34, 56)) << p.x() << "," << p.y();
}

// From the outside in come one black ring, one bevel ring and then the fill, so on a 40 x 20 panel
// the fill starts at (2, 2).
TEST(Panel, LoweredBorderIsBlackThenShadowTopLeftAndHighlightBottomRight) {
    Panel panel;
    panel.resize(40, 20);
    panel.setColor(Qt::white);
    // Distinct colours for the two roles, so the probes tell them apart.
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Dark, QColor(200, 0, 0));
    palette.setColor(QPalette::Light, QColor(0, 200, 0));
    panel.setPalette(palette);
    panel.setLoweredBorder(Qt::black, 1);
    const QImage image = grabbed(&panel);
    const QRgb black = qRgb(0, 0, 0), shadow = qRgb(200, 0, 0), light = qRgb(0, 200, 0),
               fill = qRgb(255, 255, 255);
    // The bevel's two shared corners, (38, 1) and (1, 18), belong to the highlight; the shadow
    // keeps just the top left one.
    const std::pair<QPoint, QRgb> probes[] = {
        {{0, 0}, black},   {{39, 0}, black},  {{0, 19}, black},  {{39, 19}, black}, {{20, 0}, black},
        {{0, 10}, black},  {{20, 19}, black}, {{39, 10}, black}, {{1, 1}, shadow},  {{20, 1}, shadow},
        {{1, 10}, shadow}, {{38, 10}, light}, {{20, 18}, light}, {{38, 18}, light}, {{38, 1}, light},
        {{1, 18}, light},  {{2, 2}, fill},    {{37, 17}, fill},  {{20, 10}, fill},
    };
    for (const auto& [p, colour] : probes) EXPECT_EQ(image.pixel(p), colour) << p.x() << "," << p.y();
}

TEST(Panel, AlignedChildrenFollowItsSize) {
    Panel panel;
    panel.resize(100, 50);
    // Declared after the parent and therefore destroyed first. Were the parent to go first, it
    // would delete these stack objects as its children.
    Panel top(&panel), rest(&panel);
    top.setAlign(Align::Top);
    top.setHeight(10);
    rest.setAlign(Align::Client);
    panel.show();
    // Resized after the first layout, so the children have to follow a change. The top one keeps
    // its height of 10, and the other gets the remaining 80 - 10 = 70 rows.
    panel.resize(200, 80);
    EXPECT_EQ(top.geometry(), QRect(0, 0, 200, 10));
    EXPECT_EQ(rest.geometry(), QRect(0, 10, 200, 70));
}

// The boxes are square as the old ones were: laid over a coloured cell, no
// pixel of it shows, not even at their corners.
TEST(Boxes, CoverWhatLiesUnderThemToTheirCorners) {
    const QRgb aqua = qRgb(0, 255, 255);
    Panel cell;
    cell.setColor(QColor(aqua));
    cell.resize(120, 60);
    auto* edit = new EditBox(&cell);
    edit->setBounds(10, 10, 40, 21);
    edit->setText(QStringLiteral("5253C"));
    auto* list = new DropDownList(&cell);
    list->setBounds(60, 10, 50, 21);
    list->setItems({QStringLiteral("10m"), QStringLiteral("7.5m")});
    list->setItemIndex(1);
    cell.show();
    // The boxes are grabbed as part of a cell that is really on screen, with the focus frame if
    // one has it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cell));
    const QImage image = grabbed(&cell);
    // Any trace of the cell's colour: green and blue alike, red well below them
    // (the focus frame's blue is no aqua).
    const auto tinted = [](QRgb c) { return qAbs(qGreen(c) - qBlue(c)) <= 8 && qGreen(c) - qRed(c) > 40; };
    for (QWidget* box : {static_cast<QWidget*>(edit), static_cast<QWidget*>(list)}) {
        // The boxes are direct children of the grabbed cell, so their geometry serves as image
        // coordinates.
        const QRect r = box->geometry();
        // Blends count too: half aqua on white is (128, 255, 255), with green 127 above red, while
        // a grey has no such gap.
        int shown = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) shown += tinted(image.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(shown, 0) << box->metaObject()->className() << ": pixels of the cell show through";
    }
}

TEST(LinkLabel, SunkenCaptionHasAHighlightCopyOnePixelRightAndDown) {
    // Both labels are built the same way apart from the sunken flag, so any difference in the
    // images comes from it.
    const auto make = [](bool sunken) {
        auto label = std::make_unique<LinkLabel>();
        label->resize(49, 19);
        label->setFont(programFont(true));
        label->setFill(QColor(255, 255, 0));
        label->setFontColor(Qt::black);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Light, QColor(0, 0, 255));  // a highlight the probes can find
        label->setPalette(palette);
        label->setCaption(QStringLiteral("0.00"));
        label->setSunken(sunken);
        return grabbed(label.get());
    };
    const QImage flat = make(false), sunken = make(true);
    const QRgb black = qRgb(0, 0, 0), highlight = qRgb(0, 0, 255), fill = qRgb(255, 255, 0);
    // These are the parts of the copy that the caption, painted over it, leaves visible.
    const QList<QPoint> copy = pixelsOf(sunken, highlight);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(pixelsOf(flat, highlight).isEmpty());
    // Moving a copy pixel back by (1, 1) must land on ink of the flat caption, whether solid or
    // blended, hence the test against the fill.
    for (QPoint p : copy)
        EXPECT_NE(flat.pixel(p - QPoint(1, 1)), fill) << "no caption ink above-left of " << p.x();
    // The caption itself lies on top, where it lies without the copy.
    EXPECT_EQ(pixelsOf(sunken, black), pixelsOf(flat, black));
    EXPECT_EQ(sunken.pixel(0, 0), fill);
}

TEST(LinkLabel, ClicksOnLeftReleaseAfterAPressOnIt) {
    struct Case {
        const char* name;
        std::function<void(LinkLabel&)> act;
        int clicks;
    };
    // The labels below are 60 wide, so x = 80 is outside. The release still goes to the label
    // itself, which has to judge by the position.
    const QPoint in(10, 7), out(80, 7);
    const Case cases[] = {
        {"press and release inside", [&](LinkLabel& l) { QTest::mouseClick(&l, Qt::LeftButton, {}, in); }, 1},
        {"press only", [&](LinkLabel& l) { QTest::mousePress(&l, Qt::LeftButton, {}, in); }, 0},
        {"release only", [&](LinkLabel& l) { QTest::mouseRelease(&l, Qt::LeftButton, {}, in); }, 0},
        {"released outside",
         [&](LinkLabel& l) {
             QTest::mousePress(&l, Qt::LeftButton, {}, in);
             QTest::mouseRelease(&l, Qt::LeftButton, {}, out);
         },
         0},
        {"right button", [&](LinkLabel& l) { QTest::mouseClick(&l, Qt::RightButton, {}, in); }, 0},
        {"two clicks",
         [&](LinkLabel& l) {
             QTest::mouseClick(&l, Qt::LeftButton, {}, in);
             QTest::mouseClick(&l, Qt::LeftButton, {}, in);
         },
         2},
        {"disabled",
         [&](LinkLabel& l) {
             l.setEnabled(false);
             QTest::mouseClick(&l, Qt::LeftButton, {}, in);
         },
         0},
    };
    for (const Case& c : cases) {
        // A new label for each case, so neither a button left down nor the disabled state carries
        // over.
        LinkLabel label;
        label.setBounds(0, 0, 60, 15);
        label.setCaption(QStringLiteral("[ Exit ]"));
        label.setLink(true);
        int clicks = 0;
        // The handler gets the label itself as sender, so one handler can serve several labels.
        label.onClick = [&](QObject* sender) {
            EXPECT_EQ(sender, &label);
            ++clicks;
        };
        c.act(label);
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(LinkLabel, LinkShowsTheHandPointerAndPressingChangesNothingVisible) {
    LinkLabel label;
    label.setBounds(0, 0, 60, 15);
    label.setFontColor(QColor(0, 0, 255));
    label.setCaption(QStringLiteral("[ Exit ]"));
    label.setLink(true);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    const QImage before = grabbed(&label);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 7));
    // Compared while the button is still down; equal images mean equal pixels throughout.
    EXPECT_EQ(grabbed(&label), before);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 7));
}

// Qt reports isEnabled() as false for both labels, so the label must tell being disabled itself
// from sitting on a disabled parent.
TEST(LinkLabel, DisabledLinkIsGreyedButALabelOnADisabledPanelKeepsItsColour) {
    Panel strip, disabledPanel;
    for (Panel* panel : {&strip, &disabledPanel}) {
        panel->resize(120, 20);
        panel->setColor(Qt::white);
    }
    LinkLabel own(&strip), onDisabledPanel(&disabledPanel);
    const QRgb blue = qRgb(0, 0, 255);
    for (LinkLabel* label : {&own, &onDisabledPanel}) {
        label->setBounds(0, 0, 120, 20);
        QFont font = programFont(true);
        font.setUnderline(true);
        label->setFont(font);
        label->setFontColor(QColor(0, 0, 255));
        label->setCaption(QStringLiteral("[ My Dive Lists ]"));
    }
    // Makes sure that there is blue to lose; otherwise the check for its absence below would prove
    // nothing.
    ASSERT_FALSE(pixelsOf(grabbed(&strip), blue).isEmpty());
    own.setEnabled(false);
    disabledPanel.setEnabled(false);

    const QImage greyed = grabbed(&strip);
    EXPECT_TRUE(pixelsOf(greyed, blue).isEmpty());
    // The grey is the Dark role of the palette's Disabled group, not a fixed colour.
    EXPECT_FALSE(pixelsOf(greyed, rgb(own.palette().color(QPalette::Disabled, QPalette::Dark))).isEmpty());
    EXPECT_FALSE(pixelsOf(grabbed(&disabledPanel), blue).isEmpty());
}

// The bounds are set before the font and caption, so the label has to grow later, when it learns
// what it must hold.
TEST(LinkLabel, NeverClipsItsCaptionAndGrowsAroundItsCentre) {
    struct Case {
        const char* name;
        QRect bounds;
        QString caption;
    };
    const Case cases[] = {
        {"fits", QRect(100, 2, 130, 15), QStringLiteral("[ Remember This List ]")},
        {"too narrow", QRect(100, 2, 40, 15), QStringLiteral("[ Remember This List ]")},
        {"too narrow and low", QRect(50, 10, 10, 6), QStringLiteral("[ Credits ]")},
    };
    for (const Case& c : cases) {
        Panel parent;
        parent.resize(400, 40);
        LinkLabel label(&parent);
        label.setBounds(c.bounds.x(), c.bounds.y(), c.bounds.width(), c.bounds.height());
        label.setFont(programFont(true));
        label.setCaption(c.caption);
        const QFontMetrics metrics(label.font());
        EXPECT_GE(label.width(), metrics.horizontalAdvance(c.caption)) << c.name;
        EXPECT_GE(label.height(), metrics.height()) << c.name;
        // One pixel of slack, because an odd difference in size cannot be split evenly. Bounds of
        // 10 x 6 at (50, 10) have their centre at (54, 12) after rounding down.
        EXPECT_LE(qAbs(label.geometry().center().x() - c.bounds.center().x()), 1) << c.name;
        EXPECT_LE(qAbs(label.geometry().center().y() - c.bounds.center().y()), 1) << c.name;
        // Font metrics decide whether the caption fits, so the exact check applies just where
        // there is room in both directions.
        if (metrics.horizontalAdvance(c.caption) < c.bounds.width() && metrics.height() < c.bounds.height()) {
            EXPECT_EQ(label.geometry(), c.bounds) << c.name << ": a caption that fits keeps the bounds";
        }
    }
}

TEST(Picture, TransparentLeavesOutTheLowerLeftColourAndOpaqueKeepsIt) {
    const QRgb key = qRgb(0, 0, 255), red = qRgb(255, 0, 0), parentColour = qRgb(0, 160, 0);
    QImage image = solid({4, 4}, red);
    // The pixel at the lower left, (0, 3) in a 4 x 4 image, decides which colour is left out.
    image.setPixel(0, 3, key);
    image.setPixel(2, 1, key);  // the colour counts wherever it is
    for (bool transparent : {true, false}) {
        Panel parent;
        parent.resize(10, 10);
        parent.setColor(QColor(parentColour));
        Picture picture(&parent);
        // The picture has been given no size of its own and must take the image's 4 x 4.
        picture.setAutoSize(true);
        picture.setTransparent(transparent);
        picture.setImage(image);
        EXPECT_EQ(picture.size(), QSize(4, 4));
        // Grabs the parent, since a left out pixel can be recognised by the parent's colour behind
        // it.
        const QImage shown = grabbed(&parent);
        const QRgb expectedKey = transparent ? parentColour : key;
        EXPECT_EQ(shown.pixel(0, 3), expectedKey) << transparent;
        EXPECT_EQ(shown.pixel(2, 1), expectedKey) << transparent;
        EXPECT_EQ(shown.pixel(1, 1), red) << transparent;
        EXPECT_EQ(shown.pixel(3, 0), red) << transparent;
        EXPECT_EQ(shown.pixel(6, 6), parentColour) << "outside the picture";
    }
}

// Each source pixel becomes a block of 10 x 5. The probes sit at block edges, such as (9, 4) and
// (10, 0), where smooth scaling would mix neighbouring colours.
TEST(Picture, StretchScalesToTheControlAndKeepsTheColours) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 0));
    Picture picture;
    picture.resize(20, 10);
    picture.setStretch(true);
    picture.setImage(image);
    EXPECT_EQ(picture.size(), QSize(20, 10)) << "no autoSize";
    const QImage shown = grabbed(&picture);
    const std::pair<QPoint, QRgb> probes[] = {
        {{0, 0}, qRgb(255, 0, 0)},    {{9, 4}, qRgb(255, 0, 0)},    {{10, 0}, qRgb(0, 255, 0)},
        {{19, 4}, qRgb(0, 255, 0)},   {{0, 5}, qRgb(0, 0, 255)},    {{9, 9}, qRgb(0, 0, 255)},
        {{10, 5}, qRgb(255, 255, 0)}, {{19, 9}, qRgb(255, 255, 0)},
    };
    for (const auto& [p, colour] : probes) EXPECT_EQ(shown.pixel(p), colour) << p.x() << "," << p.y();

    picture.setStretch(false);
    const QImage unstretched = grabbed(&picture);
    // Without stretching the image is drawn at its own size from the top left, so its last pixel
    // is back at (1, 1).
    EXPECT_EQ(unstretched.pixel(1, 1), qRgb(255, 255, 0));
}

TEST(FormShape, FixedSizeFramelessAndShapedBeforeTheFirstShow) {
    QWidget form;
    // Starts at a size other than the shape's, so the shape has to resize the form itself.
    form.resize(763, 199);
    const std::vector<QRect> rects{QRect(1, 0, 6, 1), QRect(0, 1, 758, 213)};
    FormShape shape(&form, QSize(765, 220), rects);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(765, 220));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    // The mask is the union of the rectangles, which need not fill the form.
    EXPECT_EQ(form.mask(), QRegion(rects[0]) + QRegion(rects[1]));
    EXPECT_EQ(shape.outline(), form.mask());
    // Narrower, lower and larger requests must all bounce back to the fixed size.
    for (QSize asked : {QSize(757, 220), QSize(765, 100), QSize(1000, 1000)}) {
        form.resize(asked);
        EXPECT_EQ(form.size(), QSize(765, 220)) << asked.width() << "x" << asked.height();
    }
    form.show();
    // Asked again once the window exists, as the size must hold there too.
    form.resize(757, 220);
    EXPECT_EQ(form.size(), QSize(765, 220));
}

// A form laid out like the main window: a disabled strip (with a label on it) on
// top, an enabled body with a link below it, and a bare corner of the form.
class FormShapeDrag : public ::testing::Test {
protected:
    void SetUp() override {
        form.setGeometry(100, 100, 300, 100);
        strip = new Panel(&form);
        // The strip ends at x = 180 and the body starts at y = 20, which leaves the form bare at
        // the top right.
        strip->setBounds(0, 0, 180, 20);
        title = new LinkLabel(strip);
        title->setBounds(20, 0, 100, 20);
        // Disabling the strip disables the title on it as well, since Qt passes the state down to
        // children.
        strip->setEnabled(false);
        body = new Panel(&form);
        body->setBounds(0, 20, 300, 80);
        link = new LinkLabel(body);
        link->setBounds(10, 10, 50, 15);
        // A single rectangle covers the whole form, so the mask cuts off none of the points
        // pressed below.
        shape =
            std::make_unique<FormShape>(&form, QSize(300, 100), std::vector<QRect>{QRect(0, 0, 300, 100)});
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Presses at p (form coordinates) through the window system, moves by
    // (30, 20) and releases; returns how far the form moved.
    QPoint dragFrom(QPoint p) {
        // Exists because SetUp() has shown the form.
        QWindow* window = form.windowHandle();
        const QPoint before = form.pos();
        QTest::mousePress(window, Qt::LeftButton, {}, p);
        QTest::mouseMove(window, p + QPoint(30, 20));
        const QPoint moved = form.pos() - before;
        // Positions are relative to the window, which may have moved under the pointer. From (5,
        // 5) the release is at (5, 5) after a drag, and at (35, 25) if the form stayed put.
        QTest::mouseRelease(window, Qt::LeftButton, {}, p + QPoint(30, 20) - moved);
        return moved;
    }

    QWidget form;
    Panel* strip = nullptr;
    LinkLabel* title = nullptr;
    Panel* body = nullptr;
    LinkLabel* link = nullptr;
    // Declared after the form, so it is destroyed while the form still exists.
    std::unique_ptr<FormShape> shape;
};

TEST_F(FormShapeDrag, PressWhereNoEnabledControlLiesDragsTheForm) {
    const std::pair<const char*, QPoint> cases[] = {
        {"the disabled strip", {5, 5}},
        {"the label on the disabled strip", {50, 10}},
        {"the bare form", {190, 10}},
    };
    for (const auto& [name, p] : cases) {
        // The form stays where each drag leaves it. This does no harm, as the points are relative
        // to the form and the distance is measured per drag.
        EXPECT_EQ(dragFrom(p), QPoint(30, 20)) << name;
        EXPECT_FALSE(shape->movingByHand()) << name << ": the release ends the move";
    }
}

TEST_F(FormShapeDrag, AClickAloneStartsNoMove) {
    QWindow* window = form.windowHandle();
    const QPoint before = form.pos();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    // A press merely prepares the drag; the first pointer movement starts it.
    EXPECT_FALSE(shape->movingByHand()) << "no move before the pointer moves";
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
    // Goes as far as dragFrom() does, but after the release, so a press that was not forgotten
    // would move the form.
    QTest::mouseMove(window, QPoint(35, 25));
    EXPECT_EQ(form.pos(), before);
    EXPECT_FALSE(shape->movingByHand());
}

TEST_F(FormShapeDrag, PressOnAnEnabledControlDoesNotDrag) {
    int clicks = 0;
    link->onClick = [&](QObject*) { ++clicks; };
    const std::pair<const char*, QPoint> cases[] = {
        {"the body panel", {150, 60}},
        {"the link on the body", {20, 35}},
    };
    for (const auto& [name, p] : cases) EXPECT_EQ(dragFrom(p), QPoint(0, 0)) << name;
    // The link covers y = 30 to 44 of the form, and the release comes at (50, 55), below it.
    EXPECT_EQ(clicks, 0) << "the link's release came after a move outside it";
}

// The strip is dragged like a title bar, but it must not maximise the form on a double click as
// many title bars do.
TEST_F(FormShapeDrag, DoubleClickOnTheStripDoesNothing) {
    const QPoint before = form.pos();
    QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form.pos(), before);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_FALSE(shape->movingByHand());
}

// A handler can read the form's result, or change it, because the button has stored its own value
// first.
TEST(BitButton, ClickGivesTheFormItsModalResultBeforeOnClick) {
    const std::pair<const char*, std::function<void(BitButton&)>> cases[] = {
        {"mouse", [](BitButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }},
        {"program", [](BitButton& b) { b.click(); }},
        {"space key", [](BitButton& b) { QTest::keyClick(&b, Qt::Key_Space); }},
    };
    for (const auto& [name, act] : cases) {
        // A new form for each case, so a result from the previous one cannot pass for this one's.
        Form form;
        // Being the parent is the form's one link to the button, which has to find it that way.
        BitButton button(&form);
        button.setBounds(0, 0, 75, 25);
        button.setModalResultValue(mrNo);
        // Stays at -1 if the handler does not run.
        int seen = -1;
        button.onClick = [&](QObject*) { seen = form.modalResult(); };
        act(button);
        EXPECT_EQ(seen, mrNo) << name;
        EXPECT_EQ(form.modalResult(), mrNo) << name;
    }
}

class BitButtonGlyph : public ::testing::Test {
protected:
    // Three clearly different colours, so a grabbed button shows which image was used and whether
    // the key colour was left out.
    static constexpr QRgb kKey = qRgb(255, 0, 255), kNormal = qRgb(255, 0, 0), kDisabled = qRgb(0, 200, 0);

    // Two 12 x 12 images: red with a key-coloured frame, then the same in green.
    static QImage twoImages() {
        QImage glyph = solid({24, 12}, kKey);
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < 11; ++x) {
                // Loops over 1 to 10, which leaves a frame one pixel wide in the key colour; the
                // second image is offset by 12 columns.
                glyph.setPixel(x, y, kNormal);
                glyph.setPixel(12 + x, y, kDisabled);
            }
        return glyph;
    }

    // Finds caption ink. The red of the glyph has a grey value of 87 and would count as dark, so
    // the glyph colours are excluded by name.
    static bool dark(QRgb c) { return qGray(c) < 100 && c != kNormal && c != kDisabled; }
};

TEST_F(BitButtonGlyph, GlyphLeftOfCaptionFourPixelsApartAndCentred) {
    BitButton button;
    button.setBounds(0, 0, 120, 25);
    button.setText(QStringLiteral("Delete"));
    button.setGlyph(twoImages(), 2);
    const QImage shown = grabbed(&button);
    EXPECT_TRUE(pixelsOf(shown, kKey).isEmpty()) << "the key colour is transparent";
    EXPECT_TRUE(pixelsOf(shown, kDisabled).isEmpty()) << "the second image is the disabled one";
    // The transparent frame does not count as ink, so the 12 x 12 image shows as 10 x 10.
    const QRect glyph = inkBox(shown, [](QRgb c) { return c == kNormal; });
    ASSERT_EQ(glyph.size(), QSize(10, 10));
    // The caption's ink, within the glyph's rows and right of it.
    QImage right = shown.copy(glyph.right() + 1, 0, shown.width() - glyph.right() - 1, shown.height());
    // Column 0 of the cut out part is column glyph.right() + 1 of the button, so the box is moved
    // back into button coordinates.
    const QRect text = inkBox(right, dark).translated(glyph.right() + 1, 0);
    ASSERT_TRUE(text.isValid());
    const int textLeft = glyph.right() + 2 + BitButton::kSpacing;  // glyph image is 12 wide, its frame 1
    // The ink of a letter starts at its left bearing, not at the text's origin, so this is added
    // before comparing.
    const int bearing = QFontMetrics(button.font()).leftBearing(QLatin1Char('D'));
    EXPECT_LE(qAbs(text.left() - (textLeft + bearing)), 1);
    // The pair is measured with the glyph's invisible frame and the caption's full advance, not
    // from ink to ink.
    const int pairLeft = glyph.left() - 1;
    const int pairRight = textLeft + QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Delete"));
    EXPECT_LE(qAbs((pairLeft + pairRight) / 2 - button.width() / 2), 2) << "the pair is centred";
    EXPECT_LE(qAbs(glyph.center().y() - button.height() / 2), 1);
}

TEST_F(BitButtonGlyph, DisabledButtonShowsTheSecondImage) {
    BitButton button;
    button.setBounds(0, 0, 120, 25);
    button.setText(QStringLiteral("Delete"));
    button.setGlyph(twoImages(), 2);
    button.setEnabled(false);
    const QImage shown = grabbed(&button);
    EXPECT_TRUE(pixelsOf(shown, kNormal).isEmpty());
    // The full 10 x 10 in green shows that the second image is used as a whole and cut at the
    // right column.
    EXPECT_EQ(inkBox(shown, [](QRgb c) { return c == kDisabled; }).size(), QSize(10, 10));
}

TEST_F(BitButtonGlyph, AcceleratorIsUnderlinedAndNotShownAsAmpersand) {
    const auto shown = [](const char* caption) {
        BitButton button;
        button.setBounds(0, 0, 75, 25);
        button.setText(QLatin1String(caption));
        return grabbed(&button);
    };
    const QImage marked = shown("&Close"), plain = shown("Close");
    const QRect markedInk = inkBox(marked, dark), plainInk = inkBox(plain, dark);
    // A drawn ampersand would widen the ink by a whole character, well beyond the two pixels
    // allowed.
    EXPECT_LE(qAbs(markedInk.width() - plainInk.width()), 2) << "no ampersand drawn";
    // No letter of this caption reaches below the baseline, so the underline must be what lowers
    // the ink.
    EXPECT_GT(markedInk.bottom(), plainInk.bottom()) << "an underline below the caption";
    BitButton button;
    button.setText(QStringLiteral("&Close"));
    // The marked letter also becomes the shortcut, here Alt+C.
    EXPECT_EQ(button.shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
}
