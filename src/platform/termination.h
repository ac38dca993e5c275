// Notices that the program is being ended from outside — SIGTERM or SIGHUP, or
// the desktop session ending — so that nothing the user holds is lost: the
// session's end runs the callback at once; a signal ends the message loop (and
// any modal showing) and leaves the saving to the caller, once the loops are done.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(std::function<void()> saveAtSessionEnd);
    ~TerminationWatch() override;

    // True once a termination signal has ended the message loop.
    bool signalled() const { return signalled_; }

private:
    void onSignal();

    std::function<void()> save_;
    QSocketNotifier* notifier_ = nullptr;
    bool signalled_ = false;
};

}  // namespace platform
