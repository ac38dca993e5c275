#include "dispatch.h"

#include "application.h"
#include "errors.h"

namespace platform {

void showException(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString message = own ? own->message() : QString::fromUtf8(error.what());
    Application::instance().dialogs().showError(errorDisplayText(message));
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
