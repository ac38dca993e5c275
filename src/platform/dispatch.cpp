/*
 * Runs a handler and turns an escaping std::exception into an error box, so the caller just gets
 * false and goes on.
 */
#include "dispatch.h"

#include "application.h"
#include "errors.h"

namespace platform {

void showException(const std::exception& error) {
    Application::instance().dialogs().showError(errorDisplayText(messageOf(error)));
}

bool dispatch(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        showException(error);
        return false;
    }
}

}  // namespace platform
