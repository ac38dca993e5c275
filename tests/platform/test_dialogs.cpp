#include "platform/dialogs.h"
#include "test_support.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace platform;

namespace {

// Once a modal box shows (waiting by messages, not by time), looks at it and
// closes it with Esc.
void whenBoxShows(std::function<void(QWidget*)> look, int tries = 1000) {
    QTimer::singleShot(0, qApp, [look = std::move(look), tries]() mutable {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) {
            if (tries > 0)
                whenBoxShows(std::move(look), tries - 1);
            else
                ADD_FAILURE() << "no box showed";
            return;
        }
        look(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
}

// The least a window manager's title bar needs for the caption: the caption in
// the platform's title font, bold as window titles mostly are, and a close box.
int captionNeeds(const QString& caption) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 2 * metrics.height();
}

void expectWideEnoughAndCentred(QWidget* box, const QString& caption) {
    EXPECT_EQ(box->windowTitle(), caption);
    EXPECT_GE(box->width(), captionNeeds(caption)) << box->metaObject()->className();
    const QPoint centre = box->frameGeometry().center();
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((centre - screen).manhattanLength(), 2) << box->metaObject()->className();
}

const QString kLongCaption = QStringLiteral("A caption far longer than the short message below it");

}  // namespace

TEST(Boxes, MessageBoxIsAsWideAsItsCaptionNeedsAndCentred) {
    QtDialogs dialogs;
    whenBoxShows([](QWidget* box) { expectWideEnoughAndCentred(box, kLongCaption); });
    dialogs.showFatal(kLongCaption, QStringLiteral("Short."));
}

TEST(Boxes, InputBoxIsAsWideAsItsCaptionNeedsAndCentred) {
    QtDialogs dialogs;
    whenBoxShows([](QWidget* box) { expectWideEnoughAndCentred(box, kLongCaption); });
    dialogs.inputBox(kLongCaption, QStringLiteral("Name?"), QString());
}
