// Whole-program figures on the X server that DISPLAY names: start-up to a
// visible window, close from the Exit click to the end of the process, and
// resident memory, each against its reference in the same run. The programs
// run in turn, round after round, so that a drift of the machine's speed hits
// both sides of a ratio alike; a ratio is taken pair by pair.
//
// program_timing PROGRAM BARE_WINDOW CATALOGUE [--runs N] [--lists N]
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Bounds each wait by itself: for the window, for idleness and for the exit. Running out is fatal
// for the first and the last; waitIdle just returns.
constexpr auto kDeadline = 60s;
// The middle of "[ Exit ]" in the main window: the link strip at (9, 175), the link at (20, 2, 40, 15).
constexpr QPoint kExitLink(9 + 20 + 20, 175 + 2 + 7);

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "program_timing: %s\n", message.c_str());
    std::exit(1);
}

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The X server, as far as the timing needs it: top-level windows being mapped,
// their owner and place, and a pointer click through the XTEST extension.
class Display {
public:
    Display() {
        connection_ = xcb_connect(nullptr, nullptr);
        // xcb_connect reports failure through the connection's error state and not through a null
        // pointer.
        if (xcb_connection_has_error(connection_)) die("no X server (is DISPLAY set?)");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Asks for the structure events of the root's children, MapNotify among them. It is
        // selected here, before a program is started, so that no mapping is missed.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        pidAtom_ = atom("_NET_WM_PID");
        if (!xcb_get_extension_data(connection_, &xcb_test_id)->present) die("the X server has no XTEST");
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    // Throws away events left from earlier runs, so that waitForMap starts with an empty queue.
    // xcb hands over each event as malloc memory that the caller frees.
    void drain() {
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
    }

    // Waits for a top-level window of the process to be mapped, and tells when it was.
    std::optional<xcb_window_t> waitForMap(pid_t pid, Clock::time_point& mappedAt) {
        const Clock::time_point end = Clock::now() + kDeadline;
        for (;;) {
            // Empties xcb's own queue before polling the socket. Waiting for the reply in ownerOf
            // can move events from the socket into that queue, where poll would not see them.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                // Taken before ownerOf makes its round trip to the server, so that the query does
                // not count as start-up time.
                const Clock::time_point at = Clock::now();
                std::optional<xcb_window_t> mapped;
                // The top bit marks events sent by another client; masking it leaves the event's
                // type.
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                    mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                std::free(event);
                // Windows of other processes are passed over, and so are those without the process
                // id property, for which ownerOf gives 0.
                if (mapped && ownerOf(*mapped) == pid) {
                    mappedAt = at;
                    return mapped;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left <= 0ms) return std::nullopt;
            // Sleeps until the server sends something, for 100 ms at most, then looks at the queue
            // and the deadline again.
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
            // A broken connection gives no more events, so waiting on to the deadline would be
            // pointless.
            if (xcb_connection_has_error(connection_)) die("the X server went away");
        }
    }

    QPoint origin(xcb_window_t window) {
        // Translates the window's corner (0, 0) to root coordinates, which also holds when a
        // window manager has put the window inside a frame.
        xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
        if (!reply) die("cannot find the window's place");
        const QPoint at(reply->dst_x, reply->dst_y);
        std::free(reply);
        return at;
    }

    // Moves the pointer to an absolute place on the root window. The flush matters here and in
    // click, as xcb otherwise keeps the requests in its buffer.
    void moveTo(QPoint at) {
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                            static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
        xcb_flush(connection_);
    }

    // Presses and releases button 1 wherever the pointer is, so moveTo has to come first.
    void click() {
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) {
        // The 0 for only_if_exists makes the server create an unknown atom, so a missing reply
        // means that the request failed.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        if (!reply) die(std::string("no atom ") + name);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    pid_t ownerOf(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        pid_t pid = 0;
        // The property is one 32-bit number, hence the 4 bytes. The reply can be null, for
        // instance when the window is already gone; pid then stays 0 and free accepts the null.
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t pidAtom_ = XCB_NONE;
};

// A program started in a folder of its own, its output thrown away.
class Process {
public:
    Process(const QString& program, const QString& folder) {
        // Both paths are encoded before the fork, so the child finds the bytes ready.
        const QByteArray path = QFile::encodeName(program);
        const QByteArray dir = QFile::encodeName(folder);
        pid_ = ::fork();
        if (pid_ < 0) die("cannot fork");
        if (pid_ == 0) {
            // The child drops QT_QPA_PLATFORM as well, so that an inherited setting such as
            // offscreen does not keep its window off the X server.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::unsetenv("QT_QPA_PLATFORM");
            // _exit ends the child without running the exit handlers or flushing the stdio buffers
            // it copied from the parent. The parent notices a failed start by the window that does
            // not come.
            if (::chdir(dir.constData()) != 0) ::_exit(126);
            char* argv[] = {const_cast<char*>(path.constData()), nullptr};
            ::execv(path.constData(), argv);
            ::_exit(127);
        }
    }
    ~Process() {
        // This is how the bare window ends. Once waitExit has reaped the child its pid may belong
        // to another process, so it must not be signalled again.
        if (!reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }

    // Waits until every thread has slept through a few looks in a row: the
    // process has handled what it was given.
    void waitIdle() const {
        int quiet = 0;
        const Clock::time_point end = Clock::now() + kDeadline;
        while (quiet < 5 && Clock::now() < end) {
            // One busy look sets the count back to 0, so five quiet looks in a row, 20 ms apart,
            // are needed.
            quiet = sleeping() ? quiet + 1 : 0;
            std::this_thread::sleep_for(20ms);
        }
    }

    // Resident memory now and at its peak, in kB.
    std::pair<long, long> memory() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid_));
        if (!status.open(QIODevice::ReadOnly)) die("cannot read the process's memory");
        long resident = 0, peak = 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            // From "VmRSS:   51234 kB" mid(6) drops the label, trimmed the blanks, and the first
            // word gives 51234.
            if (line.startsWith("VmRSS:")) resident = line.mid(6).trimmed().split(' ').value(0).toLong();
            if (line.startsWith("VmHWM:")) peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
        return {resident, peak};
    }

    // Waits for the end of the process; the moment it ended, or nothing past the deadline.
    std::optional<Clock::time_point> waitExit() {
        // A pidfd becomes readable when the process ends, so poll wakes at once. Where the call
        // fails, fd is negative and the loop looks every millisecond instead.
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
        const Clock::time_point end = Clock::now() + kDeadline;
        for (;;) {
            if (fd >= 0) {
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, 100);
            } else {
                std::this_thread::sleep_for(1ms);
            }
            int status = 0;
            // With WNOHANG waitpid gives 0 while the child still runs. When it gives the pid it
            // has also reaped the child, which reaped_ must record for the destructor.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                const Clock::time_point at = Clock::now();
                reaped_ = true;
                if (fd >= 0) ::close(fd);
                return at;
            }
            if (Clock::now() > end) {
                if (fd >= 0) ::close(fd);
                return std::nullopt;
            }
        }
    }

private:
    bool sleeping() const {
        QDir tasks(QStringLiteral("/proc/%1/task").arg(pid_));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
            // A thread may end between the listing and this open; it then has no say in the
            // result.
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = stat.readAll();
            // The thread's name stands in parentheses and may itself hold blanks or a ')', so the
            // last one counts. In "123 (a b) S 1" it is at 8 and the state at 10.
            const qsizetype close = text.lastIndexOf(')');
            if (close < 0 || close + 2 >= text.size()) continue;
            const char state = text[close + 2];
            if (state != 'S' && state != 'I') return false;
        }
        return true;
    }

    pid_t pid_ = -1;
    bool reaped_ = false;
};

// One figure over the rounds: min, median, max.
struct Figure {
    // Kept in the order of the rounds, as ratios pairs two figures by index; at and median sort
    // copies.
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double at(double fraction) const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // Rounds to the nearest rank: of 9 values, 0 gives index 0 and 1 gives index 8. There must
        // be at least one value, which main ensures by running one round or more.
        return sorted[static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5)];
    }
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        // An even count takes the mean of the middle two: of 4 values, those at 1 and 2.
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

void report(const char* what, const Figure& f, const char* unit, int decimals) {
    std::printf("  %-62s %10.*f %10.*f %10.*f  %s\n", what, decimals, f.at(0), decimals, f.median(), decimals,
                f.at(1), unit);
}

Figure ratios(const Figure& a, const Figure& b) {
    Figure r;
    // Divides round by round, so the median reported is that of the ratios and not the ratio of
    // two medians.
    for (size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) r.add(a.values[i] / b.values[i]);
    return r;
}

// A settings file of `lists` remembered lists, as the program writes one.
QByteArray settingsOf(int lists) {
    static const char* const kCodes[] = {"5253B", "107C", "305C", "405B", "6243D", "109C"};
    QByteArray text = "[Form]\r\nLeft=212\r\nTop=96\r\n[DiveLists]\r\nCount=" + QByteArray::number(lists) +
                      "\r\nLast=1\r\n";
    // With five-digit numbers a list takes 159 bytes, so the text grows with hardly any
    // reallocation.
    text.reserve(lists * 160);
    for (int n = 1; n <= lists; ++n) {
        const QByteArray number = QByteArray::number(n);
        text += "Name" + number + "=List number " + number + "\r\n";
        text += "Height" + number + "=";
        // The digits run through 0 to 4, shifted by one from list to list: list 1 gets "234012".
        for (int k = 1; k <= 6; ++k) text += char('0' + (n + k) % 5);
        text += "\r\n";
        for (int k = 1; k <= 6; ++k)
            text += "Dive" + number + "-" + QByteArray::number(k) + "=" + kCodes[(n + k) % 6] + "\r\n";
    }
    return text;
}

void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    // WriteOnly empties an existing file first, so nothing of a longer former text remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        die("cannot write " + name.toStdString());
}

// What one start of the program gave.
struct Run {
    double startup = 0;  // ms to the window on the screen
    double close = 0;    // ms from the Exit click to the process's end
    long resident = 0, peak = 0;
};

// Starts the program, waits for its window, reads its memory once it is idle,
// then clicks Exit and waits for the end (or, for a reference that has no Exit,
// ends it).
Run runOnce(Display& display, const QString& program, const QString& folder, bool clickExit) {
    display.drain();
    Run run;
    // The clock starts before the fork, so creating the process and loading the program count as
    // start-up.
    const Clock::time_point started = Clock::now();
    Process process(program, folder);
    Clock::time_point mapped;
    const std::optional<xcb_window_t> window = display.waitForMap(process.pid(), mapped);
    if (!window) die("no window from " + program.toStdString());
    run.startup = milliseconds(mapped - started);
    // Lets the start-up work settle, so that the memory figures are steady and the click meets a
    // program ready for it.
    process.waitIdle();
    std::tie(run.resident, run.peak) = process.memory();
    // Leaving here destroys process, which kills the program; close stays 0.
    if (!clickExit) return run;
    // The pointer is in place before the clock starts. For a window at (100, 50) the click falls
    // on (149, 234).
    display.moveTo(display.origin(*window) + kExitLink);
    const Clock::time_point clicked = Clock::now();
    display.click();
    const std::optional<Clock::time_point> ended = process.waitExit();
    if (!ended) die("the program did not end after the Exit click");
    run.close = milliseconds(*ended - clicked);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 9, lists = 100000;
    // An option needs a value after it. Removing the pair leaves i on the argument that follows;
    // an option without a value stays in args and is counted among the three expected there.
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--runs")) {
            // toInt gives 0 for text that is no number, so such a value becomes 1. The same floor
            // on lists keeps the divisions by it valid.
            runs = std::max(1, args[i + 1].toInt());
        } else if (args[i] == QLatin1String("--lists")) {
            lists = std::max(1, args[i + 1].toInt());
        } else {
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    if (args.size() != 3) die("usage: program_timing PROGRAM BARE_WINDOW CATALOGUE [--runs N] [--lists N]");
    // Made absolute because the child changes its folder before execv, where a relative path would
    // lead elsewhere.
    const QString program = QDir(args[0]).absolutePath(), bare = QDir(args[1]).absolutePath();
    QFile catalogue(args[2]);
    if (!catalogue.open(QIODevice::ReadOnly)) die("cannot read the catalogue");
    const QByteArray catalogueBytes = catalogue.readAll();

    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain")), many = dir.filePath(QStringLiteral("lists"));
    const QString bareFolder = dir.filePath(QStringLiteral("bare"));
    for (const QString& folder : {plain, many, bareFolder}) QDir().mkpath(folder);
    writeFile(plain + QStringLiteral("/DD.YVT"), catalogueBytes);
    writeFile(many + QStringLiteral("/DD.YVT"), catalogueBytes);
    const QByteArray settings = settingsOf(lists);

    Display display;
    // Every run starts from the same files: no settings, or the lists as written above.
    const auto runPlain = [&] {
        QFile::remove(plain + QStringLiteral("/Tarnholt.Ini"));
        return runOnce(display, program, plain, true);
    };
    const auto runMany = [&] {
        writeFile(many + QStringLiteral("/Tarnholt.Ini"), settings);
        return runOnce(display, program, many, true);
    };
    const auto runBare = [&] { return runOnce(display, bare, bareFolder, false); };

    runPlain();  // warm-up: the files and libraries in the page cache
    runMany();
    runBare();
    Figure plainStart, bareStart, manyStart, plainClose, manyClose, plainResident, manyResident, manyPeak;
    for (int i = 0; i < runs; ++i) {
        // The three run in the order written. Each figure gets one value a round, so index i means
        // the same round in all of them.
        const Run p = runPlain(), b = runBare(), m = runMany();
        plainStart.add(p.startup);
        bareStart.add(b.startup);
        manyStart.add(m.startup);
        plainClose.add(p.close);
        manyClose.add(m.close);
        plainResident.add(static_cast<double>(p.resident) / 1024);
        manyResident.add(static_cast<double>(m.resident) / 1024);
        manyPeak.add(static_cast<double>(m.peak) / 1024);
    }
    Figure perList;
    for (int i = 0; i < runs; ++i)
        perList.add((manyResident.values[i] - plainResident.values[i]) * 1024 * 1024 / lists);

    const QByteArray n = QByteArray::number(lists);
    std::printf("Whole program, %d rounds in turn, the sample catalogue\n", runs);
    std::printf("  %-62s %10s %10s %10s\n", "", "min", "median", "max");
    report("start-up to a visible window, no settings", plainStart, "ms", 1);
    report("start-up of a bare Qt window of labels and a line edit", bareStart, "ms", 1);
    report("  ratio: program / bare window", ratios(plainStart, bareStart), "x", 2);
    // The joined text is a temporary that lives until the call ends, long enough for report to
    // print it.
    report(("start-up to a visible window, " + n + " lists").constData(), manyStart, "ms", 1);
    report("  ratio: to the start without settings", ratios(manyStart, plainStart), "x", 1);
    report(
        "  per list",
        [&] {
            Figure f;
            // The factor turns ms into us: 250 ms more over 100000 lists is 2.5 us a list.
            for (int i = 0; i < runs; ++i) f.add((manyStart.values[i] - plainStart.values[i]) * 1000 / lists);
            return f;
        }(),
        "us", 2);
    report("close (Exit click to process end), no lists", plainClose, "ms", 1);
    report(("close (Exit click to process end), " + n + " lists").constData(), manyClose, "ms", 1);
    report("  ratio: to the close without lists", ratios(manyClose, plainClose), "x", 1);
    report("resident memory after start-up, no settings", plainResident, "MB", 1);
    report(("resident memory after start-up, " + n + " lists").constData(), manyResident, "MB", 1);
    report(("peak resident memory, " + n + " lists").constData(), manyPeak, "MB", 1);
    report("  memory per list (the two starts' difference)", perList, "bytes", 0);
    return 0;
}
