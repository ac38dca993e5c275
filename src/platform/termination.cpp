#include "termination.h"

#include "application.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace platform {

namespace {

// The signal handler may only write to a pipe; the loop reads it on its own thread.
int g_pipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

TerminationWatch::TerminationWatch(std::function<void()> saveAtSessionEnd)
    : save_(std::move(saveAtSessionEnd)) {
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
    }
    if (g_pipe[1] >= 0) {
        notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatch::onSignal);
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (save_) save_();
        });
    }
}

TerminationWatch::~TerminationWatch() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

void TerminationWatch::onSignal() {
    char byte;
    [[maybe_unused]] const auto got = ::read(g_pipe[1], &byte, 1);
    signalled_ = true;
    // Ends a modal showing too, so that what it holds is taken back before saving.
    Application::instance().terminate();
}

}  // namespace platform
