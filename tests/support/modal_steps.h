// Drives a real modal showing from a test: the steps run one message apart once
// the form is the active window, each queued by the one before, so that nothing
// waits for time. A showing that outlives its steps is ended as a failure.
#pragma once

#include "platform/form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

using ModalStep = std::function<void()>;

struct ModalShowing {
    int result = -1;
    size_t stepsLeft = 0;  // steps that never ran because the showing had ended
};

namespace modal_steps_detail {

struct Script {
    std::deque<ModalStep> steps;
    int waits = 0;
    bool over = false;
};

inline void runNext(const std::shared_ptr<Script>& script) {
    QTimer::singleShot(0, qApp, [script] {
        if (script->over || script->steps.empty()) return;
        ModalStep step = std::move(script->steps.front());
        script->steps.pop_front();
        step();
        runNext(script);
    });
}

// Waits, by messages and not by time, until the form is the active window.
inline void startWhenActive(platform::Form& form, const std::shared_ptr<Script>& script) {
    QTimer::singleShot(0, qApp, [&form, script] {
        if (script->over) return;
        if (QApplication::activeWindow() != &form && ++script->waits < 100) {
            startWhenActive(form, script);
            return;
        }
        runNext(script);
    });
}

}  // namespace modal_steps_detail

// Runs the steps while start() shows the form modally, directly or through a
// command; start gives the showing's result.
inline ModalShowing driveModal(platform::Form& form, std::vector<ModalStep> steps,
                               const std::function<int()>& start) {
    auto script = std::make_shared<modal_steps_detail::Script>();
    script->steps.assign(steps.begin(), steps.end());
    modal_steps_detail::startWhenActive(form, script);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &form, [&form] {
        ADD_FAILURE() << "the showing did not end";
        form.setModalResult(-1);
    });
    watchdog.start(10000);
    ModalShowing out;
    out.result = start();
    out.stepsLeft = script->steps.size();
    script->over = true;
    return out;
}

inline ModalShowing showModalWith(platform::Form& form, std::vector<ModalStep> steps) {
    return driveModal(form, std::move(steps), [&form] { return form.showModal(); });
}

// The control that has the keyboard focus.
inline QWidget* focusedControl() { return QApplication::focusWidget(); }
