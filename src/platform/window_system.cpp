/*
 * Puts a few questions about one window to the X server over Qt's own xcb connection and waits for
 * each reply. Each public function takes the connection first and returns an empty optional when
 * there is none. An atom is looked up by name, the property behind it is read from the window, and
 * frameExtents turns the four numbers into margins. frameBeforeMapping goes further: it sends the
 * window manager a request and then polls the same property that frameOf reads.
 */
#include "window_system.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace platform::window_system {

namespace {

// xcb hands each reply over as malloc'ed memory that the caller must release with free, not
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Null when there is no application object yet or when Qt runs on another platform than X11, so
// callers test it before any xcb call.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root of the first screen in the setup data, or no window when the connection has no setup.
xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    return setup ? xcb_setup_roots_iterator(setup).data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The 0 (only_if_exists) makes the server create a name it does not know. XCB_ATOM_NONE therefore
// means that the request failed, not that the window manager lacks the feature.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the window manager lists the atom in the root's _NET_SUPPORTED.
bool supportedByWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length comes in bytes and an atom takes four, so 240 bytes are 60 atoms.
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == wanted) return true;
    return false;
}

std::optional<QMargins> frameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // A missing property comes back with format 0. Exactly four 32-bit values, 16 bytes, are
    // accepted, so the reads of v[0] to v[3] stay inside the reply.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return {};
    // left, right, top, bottom
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the crossed indices: 1, 2, 20, 5 from the
    // server becomes left 1, top 20, right 2, bottom 5.
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

}  // namespace

std::optional<QPoint> clientPosition(const QWidget* window) {
    xcb_connection_t* c = connection();
    // The test for windowHandle() comes before winId(), which would otherwise create a native
    // window just to answer the question.
    if (!c || !window || !window->isVisible() || !window->windowHandle()) return {};
    // Translates the window's own point 0,0 into root coordinates, which counts in whatever frame
    // window lies between.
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
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !supportedByWindowManager(c, root, request))
        return {};
    // winId() creates the native window if there is none yet; the request needs an id to name,
    // even though nothing is mapped.
    const auto id = static_cast<xcb_window_t>(window->winId());
    // An answer already on the window saves the request and the wait.
    if (auto known = frameExtents(c, id, extents)) return known;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Sent to the root with the substructure masks, the way a client message reaches the window
    // manager.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // Qt reads the X events on a thread of its own, so the answer is polled for.
    const QDeadlineTimer deadline(1000);
    for (;;) {
        // The property is read before the deadline is tested, so an answer that came during the
        // last sleep still counts. The calling thread is blocked meanwhile, for about a second at
        // worst.
        if (auto answered = frameExtents(c, id, extents)) return answered;
        if (deadline.hasExpired()) return {};
        QThread::msleep(2);
    }
}

}  // namespace platform::window_system
