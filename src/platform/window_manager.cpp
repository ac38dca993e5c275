/*
 * Asks the X server and the window manager about a top-level window: where its client area lies,
 * how wide its frame is, and which font its title uses. The queries go over Qt's own xcb
 * connection and wait for their replies, and the public geometry functions return an empty
 * optional when there is no X11 connection or no usable answer. Window types are written from an
 * event filter that lives as long as its window. The caption measurement reads openbox's
 * configuration when openbox is running and otherwise falls back to Qt's title font.
 */
#include "window_manager.h"

#include <xcb/xcb.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// xcb hands out replies allocated with malloc, so they must be released with free and not with
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Null before the application object exists and on a platform other than X11; callers test for
// that before making any request.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Takes the root of the first screen in the connection's setup.
xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    return setup ? xcb_setup_roots_iterator(setup).data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The 0 asks the server to create the name if it is unknown, so XCB_ATOM_NONE means the request
// failed, not that nobody uses the atom. Each call is a round trip to the server.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window manager lists the atom in the root's _NET_SUPPORTED.
bool supportedByWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four, so 40 bytes make 10 atoms.
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == wanted) return true;
    return false;
}

std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Four 32-bit values make exactly 16 bytes. A property that is absent, shorter or in another
    // format counts as no answer, which lets frameBeforeMapping go on polling.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return {};
    // left, right, top, bottom
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins wants left, top, right, bottom, so the middle two change places: 1, 2, 20, 3 from
    // the property becomes QMargins(1, 20, 2, 3).
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

// A property's value as bytes, empty when the window has none of that type.
QByteArray propertyOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
    if (!reply || reply->type != type) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Window managers take the first window type they know. Marked as a toolbar
// first, openbox, which leaves aside what the Motif hints say of minimising and
// maximising, offers neither; Qt's own type for the window follows.
void putToolbarTypeFirst(QWidget& window) {
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle()) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t typeProperty = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolbar = atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    const xcb_atom_t normal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    if (typeProperty == XCB_ATOM_NONE || toolbar == XCB_ATOM_NONE) return;
    const QByteArray old = propertyOf(c, id, typeProperty, XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> types{toolbar};
    // The old types keep their order behind the toolbar type. Leaving out a toolbar entry already
    // there makes repeated calls harmless: toolbar, normal comes out as toolbar, normal again.
    // memcpy avoids reading an atom through a char pointer.
    for (qsizetype i = 0; i + 4 <= old.size(); i += 4) {
        xcb_atom_t type;
        std::memcpy(&type, old.constData() + i, sizeof type);
        if (type != toolbar) types.push_back(type);
    }
    if (types.size() == 1) types.push_back(normal);  // Qt writes no type for a plain window
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, typeProperty, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    // No reply is waited for here, so without the flush the change could stay in the output buffer
    // while the window is mapped.
    xcb_flush(c);
}

// Writes the hint again before every showing: the manager reads it when it maps the window.
class NoMinimiseOrMaximise : public QObject {
public:
    // The window is the parent and deletes this filter, so the reference is not used beyond the
    // window's life.
    explicit NoMinimiseOrMaximise(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        // internalWinId only looks, whereas winId would create the native window here.
        if (window.internalWinId()) putToolbarTypeFirst(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Also as soon as the window exists, so that a frame asked for before it
        // is mapped is the frame of a toolbar.
        if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange))
            putToolbarTypeFirst(window_);
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    QWidget& window_;
};

// The configuration file openbox reads: the one it was started with (which it
// puts on the root window), else the first rc.xml of the configuration folders.
QString openboxConfigFile(xcb_connection_t* c, xcb_window_t root) {
    const QByteArray given = propertyOf(c, root, atom(c, "_OB_CONFIG_FILE"), atom(c, "UTF8_STRING"));
    if (!given.isEmpty()) return QString::fromUtf8(given);
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.config");
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
    // The user's folder comes first, then the system folders in their listed order; empty entries
    // are skipped, so "/a::/b" gives /a and /b.
    for (const QString& dir : QStringList{home} + dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString file = dir + QStringLiteral("/openbox/rc.xml");
        if (QFileInfo(file).isFile()) return file;
    }
    return {};
}

// The title font of openbox's configuration, openbox's own default where it
// names none; nothing when openbox is not the window manager.
std::optional<QFont> openboxTitleFont() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_window_t root = rootOf(c);
    if (propertyOf(c, root, atom(c, "_OB_VERSION"), atom(c, "UTF8_STRING")).isEmpty()) return std::nullopt;
    QString family = QStringLiteral("sans"), weight = QStringLiteral("bold"), slant;
    double points = 8;
    // With no configuration file the name is empty and opening fails, which leaves the defaults
    // above in force.
    QFile file(openboxConfigFile(c, root));
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        bool inTitleFont = false;
        // A font element for another place clears the flag, so its children are passed over.
        // readElementText consumes a child up to its end tag, so the end tag that stops the loop
        // is the font's own. Malformed XML also ends the loop, keeping what was read so far.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("font"))
                inTitleFont = xml.attributes().value(QLatin1String("place")) == QLatin1String("ActiveWindow");
            else if (xml.isEndElement() && xml.name() == QLatin1String("font") && inTitleFont)
                break;
            else if (xml.isStartElement() && inTitleFont) {
                const QString name = xml.name().toString();
                const QString text = xml.readElementText().trimmed();
                if (name == QLatin1String("name")) family = text;
                // Text that is not a number converts to 0, so it keeps the 8 points just as a zero
                // or negative size does.
                if (name == QLatin1String("size")) points = text.toDouble() > 0 ? text.toDouble() : points;
                if (name == QLatin1String("weight")) weight = text;
                if (name == QLatin1String("slant")) slant = text;
            }
        }
    }
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(weight.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0);
    font.setItalic(!slant.isEmpty() && slant.compare(QLatin1String("normal"), Qt::CaseInsensitive) != 0);
    return font;
}

}  // namespace

// Translates the window's own corner (0, 0) to root coordinates. The result is in X server pixels,
// without Qt's scaling.
std::optional<QPoint> clientPosition(const QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->isVisible() || !window->windowHandle()) return {};
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, static_cast<xcb_window_t>(window->winId()), rootOf(c), 0, 0),
        nullptr));
    if (!reply) return {};
    return QPoint(reply->dst_x, reply->dst_y);
}

std::optional<QMargins> frameOf(const QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window || !window->windowHandle()) return {};
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE) return {};
    return frameExtents(c, static_cast<xcb_window_t>(window->winId()), extents);
}

std::optional<QMargins> frameBeforeMapping(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return {};
    const xcb_window_t root = rootOf(c);
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    // A manager that does not list the request would not be expected to answer, and the loop below
    // would then block for its full second.
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !supportedByWindowManager(c, root, request))
        return {};
    // winId creates the native window if needed; that raises WinIdChange, so a
    // NoMinimiseOrMaximise filter sets the toolbar type before the frame is asked for.
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (auto known = frameExtents(c, id, extents)) return known;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // Qt reads the X events on a thread of its own, so the answer is polled for.
    const QDeadlineTimer deadline(1000);
    for (;;) {
        // The property is read before the deadline is tested, so an answer that arrives during the
        // last sleep still counts.
        if (auto answered = frameExtents(c, id, extents)) return answered;
        if (deadline.hasExpired()) return {};
        QThread::msleep(2);
    }
}

void offerNoMinimiseOrMaximise(QWidget& window) {
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    // setWindowFlags hides the window, so it is called only when one of the two flags is set; a
    // window that was visible must be shown again.
    if (window.windowFlags() & buttons) window.setWindowFlags(window.windowFlags() & ~buttons);
    new NoMinimiseOrMaximise(window);
}

QFont captionFont() {
    if (std::optional<QFont> font = openboxTitleFont()) return *font;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

// For a font 15 pixels high, a title bar of 20 gives max(20, 15 + 8) = 23, so a caption 100 pixels
// wide needs 100 + 4 * 23 = 192. A height of 0 is allowed, since the font then decides.
int widthForCaption(const QString& caption, int titleBarHeight) {
    const QFontMetrics metrics(captionFont());
    const int bar = std::max(titleBarHeight, metrics.height() + 8);
    return metrics.horizontalAdvance(caption) + 4 * bar;
}

}  // namespace platform
