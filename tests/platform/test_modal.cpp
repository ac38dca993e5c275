// The modal showing of a form: results, the window system's close, the end of
// the application, dialog keys, focus, position, and the blocked main window.
#include "platform/application.h"
#include "platform/bitbutton.h"
#include "platform/editbox.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/stringgrid.h"

#include "modal_steps.h"
#include "test_support.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>

using namespace platform;

namespace {

// Every test gets a main window already on screen and a dialog that is built but not yet shown,
// since showModal() throws on a visible form. The dialog's position, focus and result are
// therefore still untouched when a test body starts, which the first-showing tests rely on.
class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<Form>();
        Application::instance().setMainForm(main.get());
        // Without a frame, the window's geometry and its outer rectangle are the same, so the
        // centring numbers in FirstPlace can be worked out from 765 x 220 alone.
        main->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main->setGeometry(300, 200, 765, 220);
        mainButton = new BitButton(main.get());
        mainButton->setGeometry(10, 10, 75, 25);
        mainButton->onClick = [this](QObject*) { ++mainClicks; };
        main->showForm();

        dialog = std::make_unique<Form>();
        dialog->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog->setPosition(FormPosition::MainFormCenter);
        dialog->setOuterSize(478, 290);
        grid = new StringGrid(dialog.get());
        grid->setObjectName(QStringLiteral("grid"));
        grid->setGeometry(0, 0, 470, 200);
        grid->setColCount(2);
        grid->setRowCount(3);
        grid->setFixedCols(0);
        grid->setRowSelect(true);
        grid->setFocusPolicy(Qt::StrongFocus);
        // The result passed here decides what a bare click does: Open ends the showing with mrOk
        // and needs no handler, while the mrNone buttons leave it running unless their handler
        // ends it.
        open = button("Open", 24, mrOk);
        rename = button("Rename", 136, mrNone);
        rename->onClick = [this](QObject*) { ++renames; };
        del = button("Delete", 248, mrNone);
        // Esc clicks the button marked this way, wherever the focus is; the Esc cases of DialogKey
        // expect "Delete" from all six controls.
        del->setCancel(true);
        del->onClick = [this](QObject*) {
            ++deletes;
            if (deleteEnds) dialog->setModalResult(mrNo);
        };
        // The ampersand makes C the accelerator. It also becomes part of the object name, because
        // button() uses the caption for both, so lookups and expected lists must spell it
        // "&Close".
        close = button("&Close", 360, mrNone);
        // Closing without a result set makes the showing return mrCancel, which is why tests that
        // end through this button expect that value.
        close->onClick = [this](QObject*) { dialog->closeForm(); };
        edit = new EditBox(dialog.get());
        edit->setObjectName(QStringLiteral("edit"));
        edit->setGeometry(24, 240, 100, 20);
        // Each call links one pair, so the calls must form an unbroken chain. The grid is created
        // first but comes fifth here, which lets the focus tests tell tab order from creation
        // order.
        QWidget::setTabOrder(open, rename);
        QWidget::setTabOrder(rename, del);
        QWidget::setTabOrder(del, close);
        QWidget::setTabOrder(close, grid);
        QWidget::setTabOrder(grid, edit);
    }

    // Adds a button to the dialog, which owns it as its parent. All buttons share one row and
    // size, so only the left edge varies.
    BitButton* button(const char* caption, int left, int result) {
        auto* b = new BitButton(dialog.get());
        b->setObjectName(QLatin1String(caption));
        b->setText(QLatin1String(caption));
        b->setGeometry(left, 208, 75, 25);
        b->setModalResultValue(result);
        // Qt's auto-default can let Enter press a button that lacks the focus; the cases for Enter
        // in the grid and in the edit box expect no click at all.
        b->setAutoDefault(false);
        return b;
    }

    // Searches by object name and gives null for an unknown one, so the names in a KeyCase must
    // match those set in SetUp() and button() exactly.
    QWidget* control(const char* name) const { return dialog->findChild<QWidget*>(QLatin1String(name)); }

    ScopedDialogs boxes;
    // Members are destroyed in reverse order, so the dialog goes before the main window. The raw
    // pointers to controls are not owning: each control belongs to the form it was constructed
    // with.
    std::unique_ptr<Form> main;
    BitButton* mainButton = nullptr;
    int mainClicks = 0;
    std::unique_ptr<Form> dialog;
    StringGrid* grid = nullptr;
    BitButton *open = nullptr, *rename = nullptr, *del = nullptr, *close = nullptr;
    EditBox* edit = nullptr;
    int renames = 0, deletes = 0;
    // While true, Delete ends the showing with mrNo. DialogKey turns it off so that an Esc click
    // can be recorded without ending anything.
    bool deleteEnds = true;
};

struct ClickCase {
    const char* name;
    int buttonResult;
    // Empty means the handler leaves the result alone, which differs from mrNone: that one clears
    // what the button has just set.
    std::optional<int> handlerSets;
    bool ends;     // whether the click ends the showing
    int expected;  // the showing's result (after a final Close when it goes on)
};

class ModalClick : public ModalTest, public ::testing::WithParamInterface<ClickCase> {};

// The second step runs only if the click did not end the showing. With HandlerClearsResult, the
// button sets mrOk, the handler resets it to mrNone, the form stays, and Close then gives mrCancel
// with no steps left. With ButtonResultEnds, the Close step is never reached and one step is left.
TEST_P(ModalClick, ResultIsSetBeforeTheHandlerRuns) {
    const ClickCase& c = GetParam();
    auto* b = button("Probe", 100, c.buttonResult);
    // Starts at a value no case uses as a button result, so a handler that never ran fails the
    // comparison below.
    int seen = -1;
    b->onClick = [&](QObject*) {
        seen = dialog->modalResult();
        if (c.handlerSets) dialog->setModalResult(*c.handlerSets);
    };
    bool stillShowing = false;
    const ModalShowing s = showModalWith(*dialog, {[&] { QTest::mouseClick(b, Qt::LeftButton); },
                                                   [&] {
                                                       stillShowing = dialog->isVisible();
                                                       close->click();
                                                   }});
    EXPECT_EQ(seen, c.buttonResult);
    EXPECT_EQ(s.result, c.expected);
    EXPECT_EQ(stillShowing, !c.ends);
    EXPECT_EQ(s.stepsLeft, c.ends ? 1u : 0u);
}

// The name field becomes part of the test's name, so it must be unique within the suite and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ModalClick,
                         ::testing::Values(ClickCase{"ButtonResultEnds", mrOk, std::nullopt, true, mrOk},
                                           ClickCase{"HandlerReplacesResult", mrOk, mrNo, true, mrNo},
                                           ClickCase{"HandlerClearsResult", mrOk, mrNone, false, mrCancel},
                                           ClickCase{"ZeroResultGoesOn", mrNone, std::nullopt, false,
                                                     mrCancel},
                                           ClickCase{"HandlerSetsResult", mrNone, mrNo, true, mrNo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalTest, TheFormIsHiddenNotDestroyedAndKeepsItsResult) {
    // A QPointer turns null when its object is deleted, so it would notice a destroyed form where
    // a plain pointer would not.
    QPointer<Form> alive(dialog.get());
    const ModalShowing s = showModalWith(*dialog, {[&] { open->click(); }});
    EXPECT_EQ(s.result, mrOk);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->modalResult(), mrOk);
}

TEST_F(ModalTest, WindowSystemCloseGivesCancel) {
    // This is Qt's own close(), which sends a close event, not the closeForm() that the Close
    // button calls.
    const ModalShowing s = showModalWith(*dialog, {[&] { dialog->close(); }});
    EXPECT_EQ(s.result, mrCancel);
    EXPECT_FALSE(dialog->isVisible());
}

// Open asks to end with mrOk, but the first onClose answers None and the form stays. Close then
// ends it on the second call, and the result is mrCancel: the refused mrOk does not survive.
TEST_F(ModalTest, OnCloseRunsAtTheEndAndMayKeepTheFormOpen) {
    int closes = 0;
    dialog->onClose = [&](QObject*, CloseAction& action) {
        if (++closes == 1) action = CloseAction::None;
    };
    const ModalShowing s = showModalWith(*dialog, {[&] { open->click(); }, [&] { close->click(); }});
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(s.result, mrCancel);
    EXPECT_EQ(s.stepsLeft, 0u);
}

// The Application instance is shared by all tests in the process, so the ended state must be
// cleared and the main form put back before another test shows a form.
TEST_F(ModalTest, ApplicationEndingGivesCancel) {
    const ModalShowing s = showModalWith(*dialog, {[&] { Application::instance().terminate(); }});
    EXPECT_EQ(s.result, mrCancel);
    EXPECT_FALSE(dialog->isVisible());
    // run() clears the ended state; with no main form it returns at once.
    Form* mainForm = Application::instance().mainForm();
    Application::instance().setMainForm(nullptr);
    Application::instance().run();
    Application::instance().setMainForm(mainForm);
}

TEST_F(ModalTest, MainWindowTakesNoInputWhileTheFormShows) {
    QWindow* mainWindow = main->windowHandle();
    // The button's geometry is relative to its parent, the main form, so its centre (47, 22) also
    // serves as a position in the window.
    const QPoint onButton = mainButton->geometry().center();
    QWidget* modal = nullptr;
    const ModalShowing s =
        showModalWith(*dialog, {[&] {
                                    // Has to be read inside the step, because the form is the
                                    // active modal widget only while it is being shown.
                                    modal = QApplication::activeModalWidget();
                                    // Sent to the QWindow and not to the button: an event given
                                    // straight to a widget could skip the modal blocking under
                                    // test.
                                    QTest::mouseClick(mainWindow, Qt::LeftButton, {}, onButton);
                                },
                                [&] { close->click(); }});
    EXPECT_EQ(s.result, mrCancel);
    EXPECT_EQ(modal, dialog.get());
    EXPECT_EQ(mainClicks, 0);
    // Proves that the position does hit the button, so the zero count above comes from the
    // blocking and not from a missed click.
    QTest::mouseClick(mainWindow, Qt::LeftButton, {}, onButton);
    EXPECT_EQ(mainClicks, 1);  // the same click reaches it once the showing has ended
}

// All three inputs come from one step, so the later two arrive before the modal loop has had a
// chance to finish. The first Esc clicks Delete, which sets mrNo; the second must not raise
// deletes to 2, and the mouse click must not reach Rename.
TEST_F(ModalTest, InputAfterTheEndingMessageDoesNotReachTheForm) {
    const ModalShowing s = showModalWith(*dialog, {[&] {
        QTest::keyClick(focusedControl(), Qt::Key_Escape);
        QTest::keyClick(focusedControl(), Qt::Key_Escape);
        QTest::mouseClick(rename, Qt::LeftButton);
    }});
    EXPECT_EQ(s.result, mrNo);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(renames, 0);
}

struct KeyCase {
    const char* name;
    const char* focus;  // object name of the focused control
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* clicks;  // the button the key clicks, or nullptr
};

class DialogKey : public ModalTest, public ::testing::WithParamInterface<KeyCase> {};

// Records which buttons a key clicks. Comparing whole lists also catches a second click or a click
// on the wrong button, not just a missing one.
TEST_P(DialogKey, ClicksTheButtonItStandsFor) {
    const KeyCase& c = GetParam();
    deleteEnds = false;
    QStringList clicked;
    for (BitButton* b : {open, rename, del, close}) {
        // The old handler is copied before it is replaced and then called from the new one, so
        // Close still closes the dialog and Delete still counts.
        auto previous = b->onClick;
        b->onClick = [&clicked, previous](QObject* sender) {
            clicked << sender->objectName();
            if (previous) previous(sender);
        };
    }
    QWidget* target = control(c.focus);
    QWidget* hadFocus = nullptr;
    const ModalShowing s = showModalWith(*dialog, {[&] {
                                                       // Focus is set once the form is up, because showing
                                                       // it gives the focus to a control of its own
                                                       // choosing.
                                                       target->setFocus(Qt::OtherFocusReason);
                                                       hadFocus = focusedControl();
                                                       QTest::keyClick(focusedControl(), c.key, c.modifiers);
                                                   },
                                                   [&] {
                                                       // No button gives 99, so getting it back shows that
                                                       // the key did not end the showing. The visibility
                                                       // check leaves the result alone when the key has
                                                       // already ended it, as with Open or Close.
                                                       if (dialog->isVisible()) dialog->setModalResult(99);
                                                   }});
    EXPECT_EQ(hadFocus, target);
    if (c.clicks) {
        EXPECT_EQ(clicked, QStringList{QLatin1String(c.clicks)});
    } else {
        EXPECT_EQ(clicked, QStringList{});
        EXPECT_EQ(s.result, 99);
    }
}

// Esc goes to the cancel button even when another button has the focus, but any of the three
// modifiers tested makes it do nothing.
INSTANTIATE_TEST_SUITE_P(
    Esc, DialogKey,
    ::testing::Values(KeyCase{"FromOpen", "Open", Qt::Key_Escape, {}, "Delete"},
                      KeyCase{"FromRename", "Rename", Qt::Key_Escape, {}, "Delete"},
                      KeyCase{"FromDelete", "Delete", Qt::Key_Escape, {}, "Delete"},
                      KeyCase{"FromClose", "&Close", Qt::Key_Escape, {}, "Delete"},
                      KeyCase{"FromTable", "grid", Qt::Key_Escape, {}, "Delete"},
                      KeyCase{"FromEditBox", "edit", Qt::Key_Escape, {}, "Delete"},
                      KeyCase{"ShiftEscNothing", "grid", Qt::Key_Escape, Qt::ShiftModifier, nullptr},
                      KeyCase{"CtrlEscNothing", "grid", Qt::Key_Escape, Qt::ControlModifier, nullptr},
                      KeyCase{"AltEscNothing", "grid", Qt::Key_Escape, Qt::AltModifier, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain C works as the accelerator where the focused control takes no text; in the edit box
// neither C nor Alt+C clicks. O does nothing because the caption "Open" marks no letter.
INSTANTIATE_TEST_SUITE_P(
    Accelerator, DialogKey,
    ::testing::Values(KeyCase{"CInTable", "grid", Qt::Key_C, {}, "&Close"},
                      KeyCase{"AltCInTable", "grid", Qt::Key_C, Qt::AltModifier, "&Close"},
                      KeyCase{"COnAButton", "Rename", Qt::Key_C, {}, "&Close"},
                      KeyCase{"AltCOnAButton", "Open", Qt::Key_C, Qt::AltModifier, "&Close"},
                      KeyCase{"CInEditBoxTypes", "edit", Qt::Key_C, {}, nullptr},
                      KeyCase{"AltCInEditBoxNothing", "edit", Qt::Key_C, Qt::AltModifier, nullptr},
                      KeyCase{"CtrlCNothing", "grid", Qt::Key_C, Qt::ControlModifier, nullptr},
                      KeyCase{"UnmarkedCharacterNothing", "grid", Qt::Key_O, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter and Space act on the focused button only. Rename has no result of its own, so its case
// shows that Enter makes a real click and does not merely end the form.
INSTANTIATE_TEST_SUITE_P(
    EnterAndSpace, DialogKey,
    ::testing::Values(KeyCase{"EnterOnOpen", "Open", Qt::Key_Return, {}, "Open"},
                      KeyCase{"KeypadEnterOnOpen", "Open", Qt::Key_Enter, Qt::KeypadModifier, "Open"},
                      KeyCase{"EnterOnRename", "Rename", Qt::Key_Return, {}, "Rename"},
                      KeyCase{"SpaceOnOpen", "Open", Qt::Key_Space, {}, "Open"},
                      KeyCase{"SpaceOnClose", "&Close", Qt::Key_Space, {}, "&Close"},
                      KeyCase{"EnterInTableNothing", "grid", Qt::Key_Return, {}, nullptr},
                      KeyCase{"EnterInEditBoxNothing", "edit", Qt::Key_Return, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets no focus itself: it depends on the first showing putting the focus on Open, the first
// control in tab order.
TEST_F(ModalTest, EnterOnTheOpenButtonEndsWithItsResult) {
    const ModalShowing s =
        showModalWith(*dialog, {[&] { QTest::keyClick(focusedControl(), Qt::Key_Return); }});
    EXPECT_EQ(s.result, mrOk);
}

TEST_F(ModalTest, CInAnEditBoxIsTyped) {
    const ModalShowing s = showModalWith(*dialog, {[&] {
                                                       edit->setFocus(Qt::OtherFocusReason);
                                                       QTest::keyClick(focusedControl(), Qt::Key_C);
                                                   },
                                                   [&] { dialog->setModalResult(mrCancel); }});
    // With no steps left, the second step must have run, so typing C did not end the showing
    // through Close's accelerator.
    EXPECT_EQ(s.stepsLeft, 0u);
    EXPECT_EQ(edit->text(), "c");
}

TEST_F(ModalTest, FirstShowingFocusesTheFirstControlInTabOrder) {
    QWidget* first = nullptr;
    showModalWith(*dialog, {[&] {
        first = focusedControl();
        open->click();
    }});
    EXPECT_EQ(first, open);
}

// Starting from Open, six Tabs over six controls visit the other five and wrap round to Open, so
// the list begins with Rename and ends with Open.
TEST_F(ModalTest, TabWalksTheTabOrder) {
    QStringList walk;
    showModalWith(*dialog, {[&] {
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(focusedControl(), Qt::Key_Tab);
            walk << focusedControl()->objectName();
        }
        dialog->setModalResult(mrCancel);
    }});
    EXPECT_EQ(walk, (QStringList{"Rename", "Delete", "&Close", "grid", "edit", "Open"}));
}

// Two Tabs move from Open to Delete, which the next showing must focus again. The second half
// repeats this with focus gained by a mouse click, which the grid accepts because of its
// StrongFocus policy.
TEST_F(ModalTest, LaterShowingRestoresTheFocusedControl) {
    QWidget* second = nullptr;
    showModalWith(*dialog, {[&] {
        QTest::keyClick(focusedControl(), Qt::Key_Tab);
        QTest::keyClick(focusedControl(), Qt::Key_Tab);
        dialog->setModalResult(mrCancel);
    }});
    showModalWith(*dialog, {[&] {
        second = focusedControl();
        dialog->setModalResult(mrCancel);
    }});
    EXPECT_EQ(second, del);
    QWidget* third = nullptr;
    showModalWith(*dialog, {[&] { QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(5, 30)); },
                            [&] { dialog->setModalResult(mrCancel); }});
    showModalWith(*dialog, {[&] {
        third = focusedControl();
        dialog->setModalResult(mrCancel);
    }});
    EXPECT_EQ(third, grid);
}

// Both points are top-left corners: where the main window is put, and where the dialog's outer
// frame must then appear.
struct PlaceCase {
    const char* name;
    QPoint main;
    QPoint expected;
};

class FirstPlace : public ModalTest, public ::testing::WithParamInterface<PlaceCase> {};

// Half of 765 - 478 = 287 rounds down to 143, and half of 220 - 290 is -35. From (300, 200) that
// gives (443, 165). From (1, 1) it gives (144, -34), and the negative coordinate becomes 0.
TEST_P(FirstPlace, CentredOnTheMainWindowNeverNegative) {
    // The move must come before the showing, since the position is worked out from where the main
    // window is at that moment.
    main->move(GetParam().main);
    QRect frame;
    showModalWith(*dialog, {[&] {
        frame = dialog->frameGeometry();
        dialog->setModalResult(mrCancel);
    }});
    EXPECT_EQ(frame.topLeft(), GetParam().expected);
    EXPECT_EQ(frame.size(), QSize(478, 290));
}

// 765 x 220 and 478 x 290: 143 right of the main window's left, 35 above its top.
INSTANTIATE_TEST_SUITE_P(Cases, FirstPlace,
                         ::testing::Values(PlaceCase{"Centred", {300, 200}, {443, 165}},
                                           PlaceCase{"TopMadeZero", {300, 20}, {443, 0}},
                                           PlaceCase{"TopExactlyZero", {300, 35}, {443, 0}},
                                           PlaceCase{"LeftMadeZero", {-200, 100}, {0, 65}},
                                           PlaceCase{"BothMadeZero", {-600, -300}, {0, 0}},
                                           PlaceCase{"OddDifferenceRoundsDown", {1, 1}, {144, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalTest, LaterShowingsStayWhereTheUserLeftTheForm) {
    showModalWith(*dialog, {[&] {
        dialog->move(40, 50);
        dialog->resize(520, 330);
        dialog->setModalResult(mrCancel);
    }});
    // Centring again would now put the form at (843, 465), far from (40, 50), so a repeated
    // placement could not go unnoticed.
    main->move(700, 500);
    QRect second;
    showModalWith(*dialog, {[&] {
        // The client size is compared here because resize() sets it without the frame, whereas
        // move() and pos() both refer to the frame's corner.
        second = dialog->geometry();
        dialog->setModalResult(mrCancel);
    }});
    EXPECT_EQ(dialog->pos(), QPoint(40, 50));
    EXPECT_EQ(second.size(), QSize(520, 330));
}

TEST_F(ModalTest, AVisibleFormCannotBeShownModally) {
    dialog->show();
    // The exception comes instead of a modal loop, so no steps are needed to end a showing.
    EXPECT_THROW(dialog->showModal(), Exception);
    dialog->hide();
}

}  // namespace
