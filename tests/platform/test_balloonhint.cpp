/*
 * Checks where a balloon hint is placed, how it wraps and paints its text, and which events show
 * or hide it. The placement tests pass plain rectangles to a static function and need no window.
 * The tests of wrapping and looks show a real balloon and measure its window, grabbed pixels and
 * mask. The event tests send tool tip, mouse, key and leave events to ordinary widgets and watch
 * how the hint reacts. Whatever asks for the primary screen needs a running QApplication.
 */
#include "platform/balloonhint.h"
#include "test_support.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <string>

using namespace platform;
using Placement = BalloonHint::Placement;

namespace {

const QRgb kShadow = qRgb(128, 128, 128), kFill = qRgb(255, 255, 225), kBlack = qRgb(0, 0, 0);

// RGB32 pixels read back with full alpha, as qRgb() values have, so the two can be compared with
// ==.
QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A pointer in the middle of the screen, where the first choice fits.
QPoint middle() { return screenArea().center(); }

// Counts exact matches, so blended pixels at the edges of smoothed text are left out.
int count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// Delivers the event at once, without the hover delay. sendEvent() returns after handling, so the
// event may live on the stack.
void sendToolTip(QWidget* widget, QPoint local) {
    QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
}

}  // namespace

// The order matters where several places fit. At (400, 5) the 40 rows above are missing, and below
// left wins although below right would fit too. At (15, 20) above fails again and 120 columns to
// the left are missing, which leaves below right.
TEST(BalloonHint, PlacementTriesAboveRightBelowLeftBelowRightAboveLeft) {
    const QRect screen(0, 0, 800, 600);
    const QSize balloon(120, 40);
    const struct {
        const char* name;
        QPoint pointer;
        Placement expected;
    } cases[] = {
        {"middle", {400, 300}, Placement::AboveRight},
        {"near the bottom left", {15, 590}, Placement::AboveRight},
        {"near the right edge", {770, 300}, Placement::BelowLeft},
        {"near the top", {400, 5}, Placement::BelowLeft},
        {"near the top right", {770, 5}, Placement::BelowLeft},
        {"near the top left", {15, 5}, Placement::BelowRight},
        {"near the bottom right", {770, 590}, Placement::AboveLeft},
        {"near the left edge, high up", {15, 20}, Placement::BelowRight},
    };
    for (const auto& c : cases) {
        QRect where;
        EXPECT_EQ(BalloonHint::choosePlacement(screen, c.pointer, balloon, &where), c.expected) << c.name;
        EXPECT_EQ(where.size(), balloon) << c.name;
        EXPECT_TRUE(screen.contains(where)) << c.name;
        const bool above = c.expected == Placement::AboveRight || c.expected == Placement::AboveLeft;
        const bool right = c.expected == Placement::AboveRight || c.expected == Placement::BelowRight;
        EXPECT_EQ(where.center().y() < c.pointer.y(), above) << c.name;
        EXPECT_EQ(where.center().x() > c.pointer.x(), right) << c.name;
        // The rectangle starts one row off the pointer: its last row is just above it, or its
        // first row just below.
        EXPECT_TRUE(where.contains(c.pointer + QPoint(0, above ? -1 : 1)))
            << c.name << ": the nose reaches the pointer";
    }
}

// A balloon larger than the screen keeps its full size and runs over the edge rather than being
// shrunk.
TEST(BalloonHint, WhenNothingFitsTheLastTriedIsTaken) {
    QRect where;
    const QRect screen(0, 0, 100, 100);
    EXPECT_EQ(BalloonHint::choosePlacement(screen, {50, 50}, {300, 300}, &where), Placement::AboveLeft);
    EXPECT_EQ(where.size(), QSize(300, 300));
    EXPECT_LT(where.center().x(), 50);
    EXPECT_LT(where.center().y(), 50);
}

// Edges must be compared in desktop coordinates. From x = 1930 the balloon ends near 2050, inside
// this screen's 1920 to 3199, though beyond its width of 1280. From 3170 it would pass 3199.
TEST(BalloonHint, PlacementRespectsAScreenNotAtTheOrigin) {
    const QRect screen(1920, 0, 1280, 1024);
    EXPECT_EQ(BalloonHint::choosePlacement(screen, {1930, 500}, {120, 40}), Placement::AboveRight);
    EXPECT_EQ(BalloonHint::choosePlacement(screen, {3170, 500}, {120, 40}), Placement::BelowLeft);
}

TEST(BalloonHint, TextWrapsAtAQuarterOfTheScreenWidth) {
    EXPECT_EQ(BalloonHint::wrapWidth(QRect(0, 0, 1024, 768)), 256);
    // 1366 / 4 is 341.5, and the fraction is dropped.
    EXPECT_EQ(BalloonHint::wrapWidth(QRect(0, 0, 1366, 768)), 341);

    BalloonHint hint;
    // The full screen width counts here, not the available area that the pointer position is taken
    // from.
    const int quarter = QGuiApplication::primaryScreen()->geometry().width() / 4;
    QString text;
    for (int i = 0; i < 40; ++i) text += QStringLiteral("word ");
    hint.showHint(text.trimmed(), middle());
    QWidget* window = hint.window();
    ASSERT_NE(window, nullptr);
    // The window is wider than the balloon by the shadow strip at its right.
    const int bodyWidth = window->width() - BalloonHint::kShadowDepth;
    EXPECT_LE(bodyWidth, quarter + 2 * 8) << "no wider than the wrap and its margins";
    // Lines break between words, so the widest may fall short of the limit. With a 1024 pixel
    // screen the body may measure 192 to 272.
    EXPECT_GE(bodyWidth, quarter * 3 / 4) << "wrapped near a quarter, not narrower";
    const int line = QFontMetrics(window->font()).height();
    EXPECT_GE(window->height(), 4 * line) << "the text takes several lines";

    // Showing again without hiding first must replace the text and shrink the window to fit.
    hint.showHint(QStringLiteral("Short"), middle());
    EXPECT_LT(hint.window()->width(), quarter / 2) << "a short hint stays small";
}

TEST(BalloonHint, BalloonShowsTheTextOnInfoColourWithBorderAndSolidShadow) {
    BalloonHint hint;
    hint.showHint(QStringLiteral("Select a board height"), middle());
    QWidget* window = hint.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(hint.text(), QStringLiteral("Select a board height"));
    // The balloon must not take the keyboard focus from the control it describes, neither by Tab
    // nor by being shown.
    EXPECT_FALSE(window->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));

    // Above right of the pointer: the nose's tip, at the bottom left, is on it.
    QRect where;
    // Recomputes the place from the window's actual size, which includes the nose and the shadow.
    EXPECT_EQ(BalloonHint::choosePlacement(screenArea(), middle(), window->size(), &where),
              Placement::AboveRight);
    EXPECT_EQ(window->geometry(), where);

    const QImage image = grabbed(window);
    const int w = image.width(), h = image.height();
    EXPECT_GT(count(image, kFill), 100);
    EXPECT_GT(count(image, kBlack), 40) << "border and text";
    // The shadow: a band right of the balloon and one below it, 6 pixels deep.
    for (int y = h / 3; y < h / 2; ++y)
        for (int x = w - BalloonHint::kShadowDepth; x < w; ++x)
            EXPECT_EQ(image.pixel(x, y), kShadow) << x << "," << y;
    EXPECT_EQ(image.pixel(w / 2, 2), kFill) << "above the text";
    const QRegion mask = window->mask();
    EXPECT_TRUE(mask.contains(QPoint(w - 3, h / 3))) << "the mask covers the shadow";
    EXPECT_TRUE(mask.contains(QPoint(w / 2, h / 3)));
    // The shadow is shifted down as well as right, so the window's top right corner belongs to
    // neither balloon nor shadow.
    EXPECT_FALSE(mask.contains(QPoint(w - 1, 0))) << "nothing above the shadow's corner";
    EXPECT_FALSE(mask.contains(QPoint(0, h - 1))) << "nothing left of the nose";
    // Turns the screen position one row above the pointer into window coordinates, which the mask
    // and the image use.
    const QPoint tip = middle() - QPoint(0, 1) - where.topLeft();
    EXPECT_TRUE(mask.contains(tip));
    EXPECT_EQ(image.pixel(tip), kBlack) << "the nose's tip is drawn";
    EXPECT_FALSE(mask.contains(tip + QPoint(0, 1))) << "the pointer itself stays uncovered";

    hint.hideHint();
    // The window must outlive hideHint(), since it is still read here through the pointer fetched
    // earlier.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(hint.text().isEmpty());
}

// A parent with a tool tip, one child with its own and one without. The hint is not told about
// these widgets; its existence alone must be enough for it to catch their events.
class BalloonHintEvents : public ::testing::Test {
protected:
    void SetUp() override {
        parent.setGeometry(300, 300, 200, 100);
        parent.setToolTip(QStringLiteral("Manage my dive lists"));
        box = new QWidget(&parent);
        box->setGeometry(10, 10, 50, 20);
        box->setToolTip(QStringLiteral("Select a board height"));
        plain = new QWidget(&parent);
        plain->setGeometry(100, 10, 50, 20);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // There may be no window before the first hint, so the pointer is tested first.
    bool shown() const { return hint.window() && hint.window()->isVisible(); }

    BalloonHint hint;
    QWidget parent;
    // Both children belong to the parent, which deletes them.
    QWidget* box = nullptr;
    QWidget* plain = nullptr;
};

TEST_F(BalloonHintEvents, ToolTipShowsTheBalloonInsteadOfQtsToolTip) {
    sendToolTip(box, QPoint(5, 5));
    ASSERT_TRUE(shown());
    EXPECT_EQ(hint.text(), QStringLiteral("Select a board height"));
    EXPECT_FALSE(QToolTip::isVisible());

    // A control without a hint lets its parent's hint show, as Qt does.
    sendToolTip(plain, QPoint(5, 5));
    // The text changes while the balloon is still up from the first control.
    EXPECT_EQ(hint.text(), QStringLiteral("Manage my dive lists"));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(BalloonHintEvents, BalloonHidesLikeAToolTip) {
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        bool hides;
    } cases[] = {
        {"press", [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5)); }, true},
        {"key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }, true},
        {"leave",
         [](QWidget* w) {
             // The two leave cases send the same event and differ in where the real cursor stands,
             // so the hint has to look at the cursor and not trust the event alone.
             QCursor::setPos(w->mapToGlobal(QPoint(-20, -20)));
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(w, &leave);
         },
         true},
        {"leave with the pointer still over the control",
         [](QWidget* w) {
             QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
             QEvent leave(QEvent::Leave);
             QApplication::sendEvent(w, &leave);
         },
         false},
        {"move out of the control",
         [](QWidget* w) {
             // The box is 50 wide, so x = 70 lies outside it, while x = 20 in the next case lies
             // inside.
             QMouseEvent move(QEvent::MouseMove, QPointF(70, 5), QPointF(w->mapToGlobal(QPoint(70, 5))),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(w, &move);
         },
         true},
        {"move within the control",
         [](QWidget* w) {
             QMouseEvent move(QEvent::MouseMove, QPointF(20, 8), QPointF(w->mapToGlobal(QPoint(20, 8))),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(w, &move);
         },
         false},
    };
    for (const auto& c : cases) {
        sendToolTip(box, QPoint(5, 5));
        ASSERT_TRUE(shown()) << c.name;
        c.act(box);
        EXPECT_EQ(!shown(), c.hides) << c.name;
        // Balances the press, so that the next case does not start with the button held.
        if (c.name == std::string("press")) QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
        // Takes down the balloon in the cases that leave it up, so each case starts hidden.
        hint.hideHint();
    }
}
