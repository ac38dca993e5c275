/*
 * Checks a drop-down list in a live window, mainly which actions change the choice and which of
 * them fire the change event. The fixture hooks the list's two callbacks to the vectors chosen and
 * keysUp, so a test acts by key, click or wheel and then compares the recorded sequence. Choices
 * set by the program must leave chosen empty, while user input adds an entry for a real change.
 * Tests that loop over rows share one window and one list, so rows that expect records clear them
 * first.
 */
#include "platform/dropdownlist.h"
#include "platform/editbox.h"
#include "test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <vector>

using platform::DropDownList;
using platform::EditBox;

namespace {

const QStringList heights{"10m", "7.5m", "5m", "3m", "1m"};

// A shown, active window: a code box, the drop-down list (no tab stop), another code box.
class DropDownListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        before.setParent(&window);
        list.setParent(&window);
        after.setParent(&window);
        layout->addWidget(&before);
        layout->addWidget(&list);
        layout->addWidget(&after);
        list.setItems(heights);
        // Takes the list out of the tab order while clicks and setFocus() can still give it the
        // focus; TabPassesTheListBy depends on it.
        list.setFocusPolicy(Qt::ClickFocus);
        window.show();
        window.activateWindow();
        // Keys sent to the window need it active. A failure here is fatal, so the test body does
        // not run at all.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The index is read inside the handler, so a recorded value also proves that the new
        // choice was in place before the event fired.
        list.onChange = [this](QObject* sender) {
            EXPECT_EQ(sender, &list);
            chosen.push_back(list.itemIndex());
        };
        list.onKeyUp = [this](QObject* sender, quint16& key, Qt::KeyboardModifiers) {
            EXPECT_EQ(sender, &list);
            keysUp.push_back(key);
        };
    }
    void TearDown() override {
        // A test may end with the list still open, as KeyUpForEveryReleaseWhileFocused does; an
        // open popup would go on taking input.
        list.hidePopup();
        QApplication::processEvents();
    }

public:  // the rows' lambdas reach the fixture's parts
    QWindow* windowHandle() { return window.windowHandle(); }
    QAbstractItemView* openList() {
        list.setFocus(Qt::MouseFocusReason);
        list.showPopup();
        EXPECT_TRUE(list.view()->isVisible());
        return list.view();
    }
    // Needs the list open. visualRect() answers in viewport coordinates, so the click goes to the
    // viewport and not to the view around it.
    void clickItem(int row) {
        QAbstractItemView* view = list.view();
        const QRect r = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Declared before the boxes so that it is destroyed after them. The boxes are members but also
    // children of the window, and a QWidget deletes the children it still has; by then they have
    // already left it.
    QWidget window;
    EditBox before;
    DropDownList list;
    EditBox after;
    std::vector<int> chosen;  // the index seen by each change event
    std::vector<quint16> keysUp;
};

}  // namespace

// New items drop the old choice: index 2 becomes -1, not the first item.
TEST_F(DropDownListTest, ItemsLeaveNoChoiceAndFireNothing) {
    list.setItemIndex(2);
    list.setItems({"a", "b"});
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DropDownListTest, IndexSetByTheProgramFiresNothing) {
    // With five items the valid indexes are 0 to 4. An index outside them is not clamped but
    // clears the choice: 5 and -3 both end at -1.
    struct {
        const char* name;
        int from, to, expected;
    } const cases[] = {
        {"NoChoiceToFirst", -1, 0, 0}, {"ToAnother", 0, 3, 3},       {"ToTheSame", 2, 2, 2},
        {"ToLast", 0, 4, 4},           {"BeyondTheItems", 1, 5, -1}, {"Negative", 1, -3, -1},
        {"ToNoChoice", 3, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.setItemIndex(c.from);
        list.setItemIndex(c.to);
        EXPECT_EQ(list.itemIndex(), c.expected);
    }
    // Nothing clears chosen between the rows, so this one check covers both setItemIndex() calls
    // of every row.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DropDownListTest, KeysOnTheClosedBoxFireOncePerStep) {
    list.setItemIndex(0);
    list.setFocus(Qt::MouseFocusReason);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,  // the last stays
                      Qt::Key_Up, Qt::Key_Up, Qt::Key_Home, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(&list, k);
    // Ten keys give eight events. From 0 the Downs reach 1, 2, 3, 4 and the fifth finds the end;
    // the Ups give 3 and 2, the first Home 0, the second nothing, and End 4.
    EXPECT_EQ(chosen, std::vector<int>({1, 2, 3, 4, 3, 2, 0, 4}));
    EXPECT_EQ(list.itemIndex(), 4);
}

TEST_F(DropDownListTest, ChangeHandlerMovingOtherBoxesFiresNoMore) {
    // A local child of the window: it goes at the end of the test, before the fixture's window
    // would delete it.
    DropDownList other(&window);
    other.setItems(heights);
    int otherChanges = 0;
    other.onChange = [&](QObject*) { ++otherChanges; };
    list.onChange = [&](QObject*) {
        other.setItemIndex(list.itemIndex());
        // Setting the list's own index from its handler must not fire again, or the handler would
        // call itself without end.
        list.setItemIndex(list.itemIndex());
        chosen.push_back(list.itemIndex());
    };
    list.setItemIndex(0);
    list.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(other.itemIndex(), 1);
    EXPECT_EQ(otherChanges, 0);
}

TEST_F(DropDownListTest, ChoosingInTheOpenListFiresOnlyForAnotherItem) {
    struct {
        const char* name;
        int from, click;
        std::vector<int> chosen;
    } const cases[] = {
        {"AnotherItem", 0, 3, {3}},
        {"TheItemAlreadyChosen", 2, 2, {}},
        {"FromNoChoice", -1, 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's vector, filled by its handler across rows; c.chosen is the row's expected
        // content.
        chosen.clear();
        list.setItemIndex(c.from);
        openList();
        clickItem(c.click);
        EXPECT_FALSE(list.view()->isVisible());
        EXPECT_EQ(list.itemIndex(), c.click);
        EXPECT_EQ(chosen, c.chosen);
    }
}

// Each step of a key in the open list is a change of the choice, as in the old list.
TEST_F(DropDownListTest, KeysInTheOpenListChooseAtEveryStep) {
    list.setItemIndex(0);
    openList();
    // Sent to the window and not to the list, so that Qt's own routing of keys to an open popup is
    // part of the test.
    QTest::keyClick(windowHandle(), Qt::Key_Down);
    QTest::keyClick(windowHandle(), Qt::Key_Down);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
    EXPECT_EQ(list.itemIndex(), 2);
    QTest::keyClick(windowHandle(), Qt::Key_Up);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));
    QTest::keyClick(windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(list.view()->isVisible());
    EXPECT_EQ(list.itemIndex(), 1);
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));  // Enter takes what is chosen already
}

TEST_F(DropDownListTest, EscapeInTheOpenListKeepsTheChoiceMadeInIt) {
    list.setItemIndex(1);
    openList();
    QTest::keyClick(windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(list.view()->isVisible());
    EXPECT_TRUE(chosen.empty());
    // The first round closed the list without a step, so nothing fired. In this one Down moves
    // from 1 to 2 before Escape, and Escape does not take that step back.
    openList();
    QTest::keyClick(windowHandle(), Qt::Key_Down);
    QTest::keyClick(windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(chosen, std::vector<int>{2});
}

// Qt's open list takes the press of Enter; its release must still reach the box,
// wherever the window system delivers it.
TEST_F(DropDownListTest, EnterInTheOpenListClosesItAndTheReleaseIsTheBoxs) {
    struct {
        const char* name;
        int from;
        std::function<void(DropDownListTest&)> release;
    } const cases[] = {
        {"ReleaseToTheWindow", 0,
         [](DropDownListTest& t) { QTest::keyRelease(t.windowHandle(), Qt::Key_Return); }},
        {"ReleaseToTheClosedList", 0,
         [](DropDownListTest& t) { QTest::keyRelease(t.list.view(), Qt::Key_Return); }},
        {"ReleaseToTheListFrame", 0,
         [](DropDownListTest& t) { QTest::keyRelease(t.list.view()->parentWidget(), Qt::Key_Return); }},
        {"NoChoice", -1, [](DropDownListTest& t) { QTest::keyRelease(t.windowHandle(), Qt::Key_Return); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keysUp.clear();
        // The NoChoice row starts at -1 and must end there: Enter in the open list does not pick
        // an item by itself.
        list.setItemIndex(c.from);
        openList();
        QTest::keyPress(windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(list.view()->isVisible());
        EXPECT_EQ(window.focusWidget(), &list);  // the box keeps its window's focus
        // The press alone reports nothing. The single 13 must come from the release, whichever of
        // the window, the view or its frame receives it.
        EXPECT_TRUE(keysUp.empty());
        c.release(*this);
        EXPECT_EQ(keysUp, std::vector<quint16>{13});
        EXPECT_EQ(list.itemIndex(), c.from);
    }
}

TEST_F(DropDownListTest, KeyUpForEveryReleaseWhileFocused) {
    list.setItemIndex(0);
    list.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(windowHandle(), Qt::Key_Return);
    QTest::keyClick(windowHandle(), Qt::Key_Down);
    QTest::keyPress(windowHandle(), Qt::Key_Return);
    // A held key sends releases marked as auto-repeat. The two marked ones are dropped and only
    // the last, real one counts, so this hold adds a single 13.
    for (bool autoRepeat : {true, true, false}) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&list, &release);
    }
    openList();
    QTest::keyClick(windowHandle(), Qt::Key_Down);  // the open list's keys are the box's too
    EXPECT_EQ(keysUp, std::vector<quint16>({13, 40, 13, 40}));
}

TEST_F(DropDownListTest, WheelFiresOncePerChangedStep) {
    list.setItemIndex(2);
    list.setFocus(Qt::MouseFocusReason);
    const QPointF at(list.width() / 2.0, list.height() / 2.0);
    for (int delta : {-120, -120, -120, 120}) {  // the third step finds the end
        QWheelEvent event(at, list.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&list, &event);
    }
    // From 2 the first two steps give 3 and 4, the third cannot go further and fires nothing, and
    // the step back gives 3.
    EXPECT_EQ(chosen, std::vector<int>({3, 4, 3}));
}

// The wheel belongs to the focused control: over a list without the focus it changes nothing.
TEST_F(DropDownListTest, WheelWithoutTheFocusChangesNothing) {
    list.setItemIndex(2);
    before.setFocus();
    ASSERT_FALSE(list.hasFocus());
    const QPointF at(list.width() / 2.0, list.height() / 2.0);
    QWheelEvent event(at, list.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent straight to the list, so it is the list itself that has to leave the event without
    // effect.
    QApplication::sendEvent(&list, &event);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DropDownListTest, TabPassesTheListBy) {
    before.setFocus();
    QTest::keyClick(&before, Qt::Key_Tab);
    EXPECT_TRUE(after.hasFocus());
    QTest::keyClick(&after, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before.hasFocus());
}
