// Every text of the main window fits where it stands: drawn where it stands, it
// shows all the ink it shows when its control is given room to spare.
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <functional>
#include <optional>

#include "test_program.h"

namespace {

struct Ink {
    int left, right;
    int width() const { return right - left + 1; }
};

// The leftmost and rightmost columns of a rectangle holding dark ink.
std::optional<Ink> inkIn(QWidget* control, const QRect& rect) {
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::optional<Ink> ink;
    for (int x = rect.left(); x <= std::min(rect.right(), image.width() - 1); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) >= 128) continue;
            if (!ink) ink = Ink{x, x};
            ink->right = x;
            break;
        }
    return ink;
}

constexpr int kRoom = 400;  // an even number keeps a centred text on the same pixel phase

// The ink of a text in its place, `place()`, of the control as laid out, then
// again after `makeRoom`, which widens the control and what holds the text by
// kRoom: a text that fits shows as much ink both times.
void expectWhole(QWidget* control, const std::function<QRect()>& place, const std::function<void()>& makeRoom,
                 const QString& what) {
    ASSERT_NE(control, nullptr) << what.toStdString();
    const auto shown = inkIn(control, place());
    ASSERT_TRUE(shown) << what.toStdString() << " shows no ink";
    const QSize size = control->size();
    control->resize(size.width() + kRoom, size.height());
    makeRoom();
    const auto whole = inkIn(control, place());
    control->resize(size);
    ASSERT_TRUE(whole) << what.toStdString();
    EXPECT_EQ(shown->width(), whole->width()) << what.toStdString() << " does not show whole";
}

const auto nothingMore = [] {};

// The widest score there is: D.D. 4.8 at the award 10.0.
QByteArray catalogueWithTheWidestScore() { return catalogueFile({{"5357B", "4.8"}, {"5253C", "3.0"}}); }

}  // namespace

TEST(TextsFit, EveryCellOfTheScoreGridShowsItsTextWhole) {
    StartFolder folder;
    folder.catalogue = catalogueWithTheWidestScore();
    TestProgram sheet(folder);
    ASSERT_TRUE(sheet.activeWindowReached);
    sheet.setRows({0, 0, 0, 0, 0, 0}, {"5357B", "5253C"});
    ASSERT_EQ(sheet.cell(20, 1), "144.00");
    platform::StringGrid* grid = sheet.grid();
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 20; ++c) {
            if (c == 1 || c == 2 || sheet.cell(c, r).isEmpty()) continue;  // boxes lie over 1 and 2
            const int width = grid->colWidth(c);
            expectWhole(
                grid,
                [&] {
                    return QRect(cellBox(c, r).topLeft(), QSize(grid->colWidth(c), cellBox(c, r).height()));
                },
                [&] { grid->setColWidth(c, width + kRoom); },
                QStringLiteral("cell %1,%2 \"%3\"").arg(c).arg(r).arg(sheet.cell(c, r)));
            grid->setColWidth(c, width);
        }
    // Drawn 2 pixels in from the cell's left edge, the widest score ends inside its cell.
    const QRect widest = cellBox(20, 1);
    const auto ink = inkIn(grid, widest);
    ASSERT_TRUE(ink);
    EXPECT_LT(ink->right, widest.right());
}

TEST(TextsFit, EveryHeightShowsWholeInItsBox) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    platform::DropDownList* box = sheet.heightBox(1);
    // The text's place, the arrow left out.
    const auto field = [box] {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.currentText = box->currentText();
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    };
    for (int i = 0; i < box->count(); ++i) {
        box->setItemIndex(i);
        expectWhole(box, field, nothingMore, QStringLiteral("height box \"%1\"").arg(box->currentText()));
    }
}

TEST(TextsFit, CodesTitleLinksAndTotalShowWhole) {
    TestProgram sheet;
    ASSERT_TRUE(sheet.activeWindowReached);
    platform::EditBox* box = sheet.codeBox(1);
    // The text's place, the frame left out.
    const auto contents = [box] {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    };
    for (const char* code : {"5253B", "6243D", "5357C"}) {
        box->setText(QLatin1String(code));
        box->setSelStart(0);
        expectWhole(box, contents, nothingMore, QStringLiteral("code box \"%1\"").arg(code));
    }
    const struct {
        const char* name;
        QSize size;  // where it stands
    } labels[] = {{"ButtonExit", {40, 15}},    {"ButtonClear", {96, 15}},   {"ButtonSave", {130, 15}},
                  {"ButtonMyLists", {95, 15}}, {"ButtonCredits", {58, 15}}, {"TotPoints", {49, 19}},
                  {"AppLabel", {745, 20}}};
    auto* total = sheet.form->findChild<platform::LinkLabel*>(QStringLiteral("TotPoints"));
    ASSERT_NE(total, nullptr);
    total->setCaption(QStringLiteral("864.00"));  // six times the widest score
    for (const auto& l : labels) {
        auto* label = sheet.form->findChild<platform::LinkLabel*>(QLatin1String(l.name));
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->size(), l.size) << l.name;
        label->setEnabled(true);  // a greyed caption is too light to measure; its size is the same
        expectWhole(
            label, [label] { return label->rect(); }, nothingMore, QLatin1String(l.name));
    }
}
