/*
 * Drives an edit box as a user and as a program would, and checks its text, caret, selection and
 * events. Most tests are tables: a row prepares the middle one of three boxes, runs a stored
 * action on it and compares the outcome. User input is held to five characters and upper case,
 * while text set by the program is taken as it is; both fire the change event when the text
 * changes. Later tests cover handlers that rewrite the text from inside that event, entry by
 * keyboard or mouse, clicks, and key releases.
 */
#include "platform/editbox.h"
#include "platform/errors.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using platform::EditBox;

namespace {

// A shown, active window holding three boxes in tab order: first, box, last.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // Parenting the boxes in this order also puts them in the window's focus chain in this
        // order, which the Tab and Backtab rows rely on.
        for (EditBox* b : {&first, &box, &last}) {
            b->setParent(&window);
            b->setMaxLength(5);
            b->setUpperCase(true);
            layout->addWidget(b);
        }
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Counts the change events from here on.
    void countChanges() {
        // Call it after the starting text is set, since setText() fires the event too and would be
        // counted.
        changes = 0;
        box.onChange = [this](QObject* sender) {
            EXPECT_EQ(sender, &box);
            ++changes;
        };
    }

public:  // the rows' lambdas reach the boxes through the fixture
    // Declared before the boxes so that it is destroyed last; otherwise it would delete its
    // children, which are members of this fixture.
    QWidget window;
    EditBox first, box, last;
    int changes = 0;
};

using Action = std::function<void(EditBox&)>;

// Sends one key after another, so each accepted character is a change of its own: "5253cx9" in an
// empty box fires five times and then meets the limit.
Action type(const QString& keys) {
    return [keys](EditBox& b) { QTest::keyClicks(&b, keys); };
}
Action key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [k, mods](EditBox& b) { QTest::keyClick(&b, k, mods); };
}
// An empty string stands for a clipboard with nothing on it, which is not the same as one holding
// an empty text.
void setClipboard(const QString& text) {
    if (text.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
}
Action paste(const QString& clip) {
    return [clip](EditBox& b) {
        setClipboard(clip);
        QTest::keyClick(&b, Qt::Key_V, Qt::ControlModifier);
    };
}
Action pasteByShiftInsert(const QString& clip) {
    return [clip](EditBox& b) {
        setClipboard(clip);
        QTest::keyClick(&b, Qt::Key_Insert, Qt::ShiftModifier);
    };
}
Action pasteByMenu(const QString& clip) {
    return [clip](EditBox& b) {
        setClipboard(clip);
        // The unique_ptr owns the menu and deletes it once the action has run. The menu is never
        // shown; its Paste entry is triggered directly.
        std::unique_ptr<QMenu> menu(b.createContextMenu());
        const QList<QAction*> items = menu->actions();
        // Compared by its beginning, so that anything after the name, such as a shortcut hint,
        // does not matter.
        const auto action = std::find_if(items.begin(), items.end(),
                                         [](QAction* a) { return a->text().startsWith("&Paste"); });
        // Leaves only this lambda when it fails, which keeps the end iterator from being
        // dereferenced; the row's own checks still run afterwards.
        ASSERT_NE(action, items.end());
        (*action)->trigger();
    };
}
// Delivers text the way an input method does, as one committed string without key events, so the
// limit and the upper-casing cannot rest on key handling alone.
Action commit(const QString& text) {
    return [text](EditBox& b) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&b, &event);
    };
}
// Joins several steps into one action, so their changes add up. In the undo row typing, undo and
// redo fire once each, which makes 3.
Action sequence(std::vector<Action> steps) {
    return [steps](EditBox& b) {
        for (const auto& step : steps) step(b);
    };
}

// One row of the typing table. The text before is put in by setText(), which does not apply the
// limit, so a row can start with more than five characters.
struct EditCase {
    const char* name;
    QString before;
    int selFrom, selLength;  // the selection before the action; length 0: the caret
    Action action;
    QString after;
    int changes;
};

}  // namespace

// The limit counts what remains once the selection is gone. Typing into a full box is refused
// whole and fires nothing, while pasted or composed text is cut to the room left.
TEST_F(EditBoxTest, TypingAndPastingKeepTheLimitAndUpperCase) {
    // "5253CX" with two characters selected keeps four, so "1" fits and gives "153CX". "5253CXY"
    // with one selected keeps six, so "1" is refused, yet the selection is still deleted and that
    // counts as one change. Pasting "53c/x" after "52" has room for three characters and gives
    // "5253C". A paste over a selection is one change, not a deletion and an insertion.
    const EditCase cases[] = {
        {"TypedLetterIsUpperCased", "525", 3, 0, type("c"), "525C", 1},
        {"FifthCharacterGoesIn", "5253", 4, 0, type("b"), "5253B", 1},
        {"SixthCharacterAtEndRefused", "5253C", 5, 0, type("1"), "5253C", 0},
        {"SixthCharacterInsideRefused", "5253C", 2, 0, type("1"), "5253C", 0},
        {"TypedOverSelectionReplacesIt", "5253C", 4, 1, type("d"), "5253D", 1},
        {"TypedOverWholeTextReplacesIt", "5253C", 0, 5, type("1"), "1", 1},
        {"TypingStopsAtTheLimit", "", 0, 0, type("5253cx9"), "5253C", 5},
        {"OverLongTextRefusesTyping", "5253CX", 6, 0, type("1"), "5253CX", 0},
        {"OverLongTextSelectionMakingRoom", "5253CX", 0, 2, type("1"), "153CX", 1},
        {"OverLongTextSelectionWithoutRoomIsDeleted", "5253CXY", 0, 1, type("1"), "253CXY", 1},
        {"BackspaceDeletes", "5253C", 5, 0, key(Qt::Key_Backspace), "5253", 1},
        {"OverLongTextCanBeShortened", "5253CXY", 7, 0, key(Qt::Key_Backspace), "5253CX", 1},
        {"CutFires", "5253C", 0, 2, key(Qt::Key_X, Qt::ControlModifier), "53C", 1},
        {"UndoAndRedoFireEach", "52", 2, 0,
         sequence({type("5"), key(Qt::Key_Z, Qt::ControlModifier),
                   key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}),
         "525", 3},
        {"PasteCutToRoom", "52", 2, 0, paste("53c/x"), "5253C", 1},
        {"PasteIntoFullBoxRefused", "5253C", 5, 0, paste("1"), "5253C", 0},
        {"PasteOverSelectionCutToRoom", "5253C", 2, 3, paste("abcdef"), "52ABC", 1},
        {"PasteTakesTheFirstLine", "", 0, 0, paste("1a\r\n2b"), "1A", 1},
        {"PasteOfEmptyClipboardKeepsSelection", "5253C", 0, 5, paste(""), "5253C", 0},
        {"ShiftInsertPastesUnderTheLimit", "5", 1, 0, pasteByShiftInsert("253cx"), "5253C", 1},
        {"MenuPasteUnderTheLimit", "525", 3, 0, pasteByMenu("3cxx"), "5253C", 1},
        {"ComposedTextUpperCasedAndCut", "525", 3, 0, commit("3c/"), "5253C", 1},
        {"ComposedTextIntoFullBoxRefused", "5253C", 5, 0, commit("x"), "5253C", 0},
        // A character without a one-character capital stays as it is.
        {"TypedSharpSStaysOneCharacter", "5253", 4, 0, type(QStringLiteral("\u00df")),
         QStringLiteral("5253\u00df"), 1},
        {"PastedSharpSStaysOneCharacter", "", 0, 0, paste(QStringLiteral("a\u00dfc\ufb01")),
         QStringLiteral("A\u00dfC\ufb01"), 1},
        {"ComposedSharpSStaysOneCharacter", "525", 3, 0, commit(QStringLiteral("\u00df3")),
         QStringLiteral("525\u00df3"), 1},
        {"ComposedAccentedLetterIsUpperCased", "", 0, 0, commit(QStringLiteral("\u00e9")),
         QStringLiteral("\u00c9"), 1},
        {"PastedLetterBeyondTheBasicPlaneIsUpperCased", "52", 2, 0, paste(QStringLiteral("\U00010428")),
         QStringLiteral("52\U00010400"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the handler of the row before, so that preparing this row is not counted. The
        // selection has to follow the text, because setText() moves the caret.
        box.onChange = nullptr;
        box.setText(c.before);
        box.setSelection(c.selFrom, c.selLength);
        countChanges();
        c.action(box);
        EXPECT_EQ(box.text(), c.after);
        EXPECT_EQ(changes, c.changes);
    }
}

// Text from the program passes neither the limit nor the upper-casing: "5253CXY" and "5253c" stay
// whole. The event depends on a case-sensitive comparison with the old text, so "abc" to "ABC"
// fires and an equal text does not.
TEST_F(EditBoxTest, TextSetByTheProgram) {
    struct {
        const char* name;
        QString before, set;
        int changes;
    } const cases[] = {
        {"EqualTextFiresNothing", "5253C", "5253C", 0},
        {"EqualEmptyTextFiresNothing", "", "", 0},
        {"CaseCounts", "abc", "ABC", 1},
        {"LongerTextStaysWhole", "", "5253CXY", 1},
        {"LowerCaseFromCodeStays", "", "5253c", 1},
        {"EmptyingFires", "5253C", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler of the row before holds references to that row's seen and changes, which no
        // longer exist. It has to go before setText() can fire it.
        box.onChange = nullptr;
        box.setText(c.before);
        QString seen;
        int changes = 0;
        box.onChange = [&](QObject*) {
            ++changes;
            seen = box.text();  // the new text is in place when the event comes
        };
        box.setText(c.set);
        EXPECT_EQ(box.text(), c.set);
        EXPECT_EQ(changes, c.changes);
        // Without an event seen was never filled, so there is nothing to compare.
        if (c.changes) {
            EXPECT_EQ(seen, c.set);
        }
    }
}

// Setting an equal text must be no operation at all, not just a silent one: the selection "25"
// from position 1 survives.
TEST_F(EditBoxTest, EqualTextLeavesCaretAndSelection) {
    box.setText("5253C");
    box.setSelection(1, 2);
    box.setText("5253C");
    EXPECT_EQ(box.selectedText(), "25");
    EXPECT_EQ(box.selStart(), 1);
}

// The handler of a code box: replace the first sign, set the text, put the caret back.
TEST_F(EditBoxTest, NestedRewritesRunInsideTheSetterAndTheOuterCaretStays) {
    box.setText("5//3");
    box.setCursorPosition(1);
    QStringList seen;
    int depth = 0, deepest = 0;
    // Each setText() in here fires the handler again before it returns. Typing "/" after the 5
    // makes "5///3"; every level replaces one slash, and the fourth finds none and ends the chain.
    box.onChange = [&](QObject* sender) {
        auto* b = static_cast<EditBox*>(sender);
        deepest = std::max(deepest, ++depth);
        // Read before setText(), which moves the caret to the end. The outermost level holds 2,
        // the place after the typed sign, and restores it last, so the values the inner levels set
        // do not matter.
        const int p = b->selStart();
        seen << b->text();
        QString t = b->text();
        const auto slash = t.indexOf('/');
        if (slash >= 0) {
            t[slash] = 'A';
            b->setText(t);
            b->setSelStart(p);
        }
        --depth;
    };
    QTest::keyClicks(&box, "/");
    EXPECT_EQ(seen, QStringList({"5///3", "5A//3", "5AA/3", "5AAA3"}));
    EXPECT_EQ(deepest, 4);
    EXPECT_EQ(box.text(), "5AAA3");
    EXPECT_EQ(box.selStart(), 2);
    EXPECT_FALSE(box.hasSelectedText());

    seen.clear();
    // Here the caret already stands at the end when the first event comes, so the position put
    // back is 4.
    box.setText("5/3/");
    EXPECT_EQ(seen, QStringList({"5/3/", "5A3/", "5A3A"}));
    EXPECT_EQ(box.text(), "5A3A");
    EXPECT_EQ(box.selStart(), 4);
}

TEST_F(EditBoxTest, ErrorInNestedChangeIsShownThereAndTheOuterHandlerGoesOn) {
    ScopedDialogs dialogs;
    box.setText("52");
    box.setCursorPosition(1);
    bool outerFinished = false;
    // Typing "/" between 5 and 2 starts the outer call with the caret at 2. Its setText("5X")
    // fires the nested call, which throws. The error has to be caught and shown within that nested
    // event, for if it came out of setText() the caret would not be restored and outerFinished
    // would stay false.
    box.onChange = [&](QObject*) {
        if (box.text() == "5X") throw platform::EConvertError::notFloat("5X");
        const int p = box.selStart();
        box.setText("5X");
        box.setSelStart(p);
        outerFinished = true;
    };
    QTest::keyClicks(&box, "/");
    EXPECT_TRUE(outerFinished);
    EXPECT_EQ(box.text(), "5X");
    EXPECT_EQ(box.selStart(), 2);
    EXPECT_EQ(dialogs->errors(), QStringList{"'5X' is not a valid floating point value."});
}

// selStart() gives the lower end of a selection, not the caret: selecting 1 to 4 forward or
// backward both reads 1. Setting it clamps to the text and drops the selection, so 9 becomes 5 and
// -1 becomes 0.
TEST_F(EditBoxTest, CaretReadAndSet) {
    struct {
        const char* name;
        std::function<void(EditBox&)> act;
        int selStart;
        QString selected;
    } const cases[] = {
        {"SetInside", [](EditBox& b) { b.setSelStart(2); }, 2, ""},
        {"SetAtEnd", [](EditBox& b) { b.setSelStart(5); }, 5, ""},
        {"SetBeyondEndGoesToEnd", [](EditBox& b) { b.setSelStart(9); }, 5, ""},
        {"SetNegativeGoesToStart", [](EditBox& b) { b.setSelStart(-1); }, 0, ""},
        {"SetCollapsesSelection",
         [](EditBox& b) {
             b.selectAll();
             b.setSelStart(1);
         },
         1, ""},
        {"SetAtSelectionEndCollapses",
         [](EditBox& b) {
             b.setSelection(1, 2);
             // The selection runs from 1 to 3, so the caret already stands at 3. The selection
             // must still be dropped although the caret does not move.
             b.setSelStart(3);
         },
         3, ""},
        {"ForwardSelectionStart", [](EditBox& b) { b.setSelection(1, 3); }, 1, "253"},
        {"BackwardSelectionStart", [](EditBox& b) { b.setSelection(4, -3); }, 1, "253"},
        {"SelectAllFromTheStart", [](EditBox& b) { b.selectAll(); }, 0, "5253C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box.setText("5253C");
        // None of the rows expects 4, so an action that did nothing would be noticed.
        box.setCursorPosition(4);
        c.act(box);
        EXPECT_EQ(box.selStart(), c.selStart);
        EXPECT_EQ(box.selectedText(), c.selected);
    }
}

// The result tells what the entry did to the prepared selection: "5253C" means that all was
// selected, "2" that it was left alone, and an empty string that the mouse press replaced it with
// a caret.
TEST_F(EditBoxTest, KeyboardEntrySelectsAllMousePressDoesNot) {
    struct {
        const char* name;
        bool autoSelect;
        std::function<void(EditBoxTest&)> enter;
        QString selected;
    } const cases[] = {
        {"Tab", true, [](EditBoxTest& t) { QTest::keyClick(&t.first, Qt::Key_Tab); }, "5253C"},
        {"Backtab", true,
         [](EditBoxTest& t) {
             t.last.setFocus();
             QTest::keyClick(&t.last, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         "5253C"},
        {"FocusMoveAsTheEnterWalk", true, [](EditBoxTest& t) { t.box.setFocus(Qt::TabFocusReason); },
         "5253C"},
        {"PlainFocusMove", true, [](EditBoxTest& t) { t.box.setFocus(); }, "5253C"},
        {"MousePressPlacesTheCaret", true,
         [](EditBoxTest& t) {
             QTest::mousePress(&t.box, Qt::LeftButton, {}, QPoint(3, t.box.height() / 2));
             QTest::mouseRelease(&t.box, Qt::LeftButton, {}, QPoint(3, t.box.height() / 2));
         },
         ""},
        {"WindowActivatedAgain", true,
         [](EditBoxTest& t) {
             // Gives the box the focus without selecting all. The focus event after it plays the
             // window becoming active again, which must not select all either.
             t.box.setFocus(Qt::MouseFocusReason);
             QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(&t.box, &in);
         },
         "2"},
        {"TabWithoutAutoSelect", false, [](EditBoxTest& t) { QTest::keyClick(&t.first, Qt::Key_Tab); }, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the focus out of the box, where the row before left it; without this the box would
        // not be entered anew, and the Tab rows start from here.
        first.setFocus();
        box.setAutoSelect(c.autoSelect);
        box.setText("5253C");
        box.setSelection(1, 1);  // Qt alone would keep a selection it finds on Tab
        c.enter(*this);
        EXPECT_TRUE(box.hasFocus());
        EXPECT_EQ(box.selectedText(), c.selected);
    }
}

TEST_F(EditBoxTest, ClickOnReleaseOverTheBoxOncePerDoubleClick) {
    const QPoint inside(box.width() / 2, box.height() / 2);
    // Left of the box and below it, so the release in that row falls outside in both directions.
    const QPoint outside(-5, box.height() + 5);
    struct {
        const char* name;
        std::function<void(EditBox&)> mouse;
        int clicks;
    } const cases[] = {
        {"PressAndReleaseOverTheBox", [&](EditBox& b) { QTest::mouseClick(&b, Qt::LeftButton, {}, inside); },
         1},
        {"TwoClicks",
         [&](EditBox& b) {
             QTest::mouseClick(&b, Qt::LeftButton, {}, inside);
             QTest::mouseClick(&b, Qt::LeftButton, {}, inside);
         },
         2},
        {"ReleaseAfterLeavingTheBox",
         [&](EditBox& b) {
             QTest::mousePress(&b, Qt::LeftButton, {}, inside);
             // The press began over the box, but the release decides: outside it there is no
             // click.
             QTest::mouseMove(&b, outside);
             QTest::mouseRelease(&b, Qt::LeftButton, {}, outside);
         },
         0},
        {"ReleaseWithoutPress", [&](EditBox& b) { QTest::mouseRelease(&b, Qt::LeftButton, {}, inside); }, 0},
        {"RightButton", [&](EditBox& b) { QTest::mouseClick(&b, Qt::RightButton, {}, inside); }, 0},
        {"DoubleClickGivesOne",
         [&](EditBox& b) {
             QTest::mouseClick(&b, Qt::LeftButton, {}, inside);
             QTest::mouseDClick(&b, Qt::LeftButton, {}, inside);
             // The click before the double click has already counted. This release belongs to the
             // double click and must not add a second one.
             QTest::mouseRelease(&b, Qt::LeftButton, {}, inside);
         },
         1},
        {"DoubleClickAfterASecondPressGivesOne",
         [&](EditBox& b) {
             QTest::mouseClick(&b, Qt::LeftButton, {}, inside);
             // The same with an ordinary press arriving ahead of the double click; the total must
             // still be 1.
             QTest::mousePress(&b, Qt::LeftButton, {}, inside);
             QTest::mouseDClick(&b, Qt::LeftButton, {}, inside);
             QTest::mouseRelease(&b, Qt::LeftButton, {}, inside);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        first.setFocus();
        box.setText("5253C");
        int clicks = 0;
        box.onClick = [&](QObject* sender) {
            EXPECT_EQ(sender, &box);
            ++clicks;
            // Changes the selection during the release, so the check below would notice if the box
            // went on to alter it after calling the handler.
            box.selectAll();
        };
        c.mouse(box);
        EXPECT_EQ(clicks, c.clicks);
        // What the click handler selected stays selected after the release.
        if (c.clicks) {
            EXPECT_EQ(box.selectedText(), "5253C");
        }
    }
}

TEST_F(EditBoxTest, KeyUpWithVirtualKeyCodes) {
    // Builds the release by hand because QTest's key functions cannot mark an event as
    // auto-repeat.
    auto release = [](QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods, bool autoRepeat) {
        QKeyEvent event(QEvent::KeyRelease, k, mods, QString(), autoRepeat);
        QApplication::sendEvent(w, &event);
    };
    struct {
        const char* name;
        std::function<void(EditBox&)> keys;
        // The expected codes and modifiers in order. Shift with Enter gives two entries, since
        // QTest also presses and releases Shift itself: 13 while Shift is held, then 16 with no
        // modifier left.
        std::vector<std::pair<quint16, Qt::KeyboardModifiers>> ups;
    } const cases[] = {
        {"Return", [](EditBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, {{13, Qt::NoModifier}}},
        {"KeypadEnter",
         [](EditBox& b) { QTest::keyClick(&b, Qt::Key_Enter, Qt::KeypadModifier); },
         {{13, Qt::KeypadModifier}}},
        {"ShiftEnter",
         [](EditBox& b) { QTest::keyClick(&b, Qt::Key_Return, Qt::ShiftModifier); },
         {{13, Qt::ShiftModifier}, {16, Qt::NoModifier}}},
        {"Letter", [](EditBox& b) { QTest::keyClick(&b, Qt::Key_A); }, {{65, Qt::NoModifier}}},
        {"RefusedKeyStillReleases",
         [](EditBox& b) {
             // Fills the box so that the next key is refused. The text stays, but the release is
             // still reported as 49.
             b.setText("5253C");
             QTest::keyClick(&b, Qt::Key_1);
         },
         {{49, Qt::NoModifier}}},
        {"HeldEnterReleasesOnce",
         [&](EditBox& b) {
             QTest::keyPress(&b, Qt::Key_Return);
             release(&b, Qt::Key_Return, Qt::NoModifier, true);
             release(&b, Qt::Key_Return, Qt::NoModifier, true);
             release(&b, Qt::Key_Return, Qt::NoModifier, false);
         },
         {{13, Qt::NoModifier}}},
    };
    box.setFocus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left, such as the letter typed or the full text.
        box.setText("");
        std::vector<std::pair<quint16, Qt::KeyboardModifiers>> ups;
        box.onKeyUp = [&](QObject* sender, quint16& k, Qt::KeyboardModifiers mods) {
            EXPECT_EQ(sender, &box);
            ups.emplace_back(k, mods);
        };
        c.keys(box);
        EXPECT_EQ(ups, c.ups);
    }
}
