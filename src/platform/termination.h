// Notices that the program is being ended from outside — SIGTERM or SIGHUP, or
// the desktop session ending — and runs a callback on the user-interface thread
// first, so that nothing the user holds is lost.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform {

class TerminationWatch : public QObject {
    Q_OBJECT
public:
    // save runs once per request; after a signal the message loop then ends.
    explicit TerminationWatch(std::function<void()> save);
    ~TerminationWatch() override;

private:
    void onSignal();

    std::function<void()> save_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace platform
