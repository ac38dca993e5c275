/*
 * Checks how errors become texts and where they are caught. The first tests compare plain
 * messages; the others throw inside dispatch() or Application::guarded() and read what reached the
 * scripted dialogs. An error in dispatch() is shown and reported by the return value, while one
 * that gets as far as guarded() ends in a fatal box and an exit code.
 */
#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/errors.h"
#include "test_support.h"

using namespace platform;

TEST(Errors, InOutMessagesByCode) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
    };
    for (const auto& [code, text] : cases) {
        EInOutError error(code);
        EXPECT_EQ(error.message(), QString::fromLatin1(text)) << code;
        EXPECT_EQ(error.code(), code);
    }
}

// The last character decides. "e" sorts above the full stop and gets one; ")" sorts below it, and
// a stop is not above itself, so both stay. An empty text stays empty.
TEST(Errors, DefaultDisplayAddsFullStopAfterCharactersAboveIt) {
    EXPECT_EQ(errorDisplayText("Grid index out of range"), "Grid index out of range.");
    EXPECT_EQ(errorDisplayText("List index out of bounds (3)"), "List index out of bounds (3)");
    EXPECT_EQ(errorDisplayText("Ends in a stop."), "Ends in a stop.");
    EXPECT_EQ(errorDisplayText("'' is not a valid integer value"), "'' is not a valid integer value.");
    EXPECT_EQ(errorDisplayText(""), "");
}

TEST(Errors, DispatchShowsWhatEscapesAHandlerAndGoesOn) {
    ScopedDialogs dialogs;
    bool after = false;
    const bool ok = dispatch([] { throw EConvertError::notFloat(" 2.0"); });
    after = true;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(after);
    EXPECT_EQ(dialogs->errors(), QStringList{"' 2.0' is not a valid floating point value."});
}

TEST(Errors, NestedErrorIsShownAtItsOwnLevel) {
    ScopedDialogs dialogs;
    int steps = 0;
    const bool outer = dispatch([&] {
        ++steps;
        dispatch([] { throw EInvalidGridOperation(); });
        ++steps;  // the code that raised the inner event goes on
    });
    // The inner dispatch() has already dealt with the error, so the outer one counts as a success.
    EXPECT_TRUE(outer);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(dialogs->errors(), QStringList{"Grid index out of range."});
}

TEST(Errors, LastResortBoxAndExitCode) {
    ScopedDialogs dialogs;
    // The return type is written out because a lambda that only throws would be deduced as void.
    const int code = Application::guarded([]() -> int { throw EListError(-1); });
    EXPECT_EQ(code, 1);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, ScriptedDialogs::Shown::Fatal);
    EXPECT_EQ(dialogs->shown[0].caption, "Application Error");
    // Only the two ends are compared, which leaves the module name between them open. Here the
    // message takes a stop even after ")".
    EXPECT_TRUE(dialogs->shown[0].text.startsWith("Exception EStringListError in module "));
    EXPECT_TRUE(dialogs->shown[0].text.endsWith(".\nList index out of bounds (-1)."));
}
