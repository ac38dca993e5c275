/*
 * Influences and predicts how the window manager dresses a window's title bar. One path rewrites
 * the window type property: an event filter, owned by the window, does it at each Show event. The
 * other path finds the caption font: if the root window carries openbox's version, its
 * configuration file is located and parsed, otherwise Qt's title font is taken. The width for a
 * caption is then measured in that font. Both paths go through the same small helpers for the
 * connection, atoms and properties, and the font is looked up afresh on each call.
 */
#include "windowmanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Null without an application object or off X11; both users of the connection stop there.
xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Creates the atom if the server does not know the name yet, so XCB_ATOM_NONE stands for a failed
// request.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// A property's value as bytes, empty when the window has none of that type.
QByteArray propertyOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                      xcb_atom_t type) {
    // The length is counted in units of four bytes, so at most 16384 bytes are read and a longer
    // value is cut there.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr);
    if (!reply) return {};
    QByteArray value;
    // When the property has another type, the server names that type and sends no value; this
    // check turns the case into an empty result.
    if (reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// Window managers take the first window type they know. Marked as a toolbar
// first, openbox, which leaves aside what the Motif hints say of minimising and
// maximising, offers neither; Qt's own type for the window follows.
void putToolbarTypeFirst(QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.windowHandle()) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t typeProperty = atomNamed(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolbar = atomNamed(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    const xcb_atom_t normal = atomNamed(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    if (typeProperty == XCB_ATOM_NONE || toolbar == XCB_ATOM_NONE) return;
    // The old types are read before the property is replaced, since they have to follow the
    // toolbar type in the new list.
    const QByteArray old = propertyOf(connection, id, typeProperty, XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> types{toolbar};
    // Format 32 data is packed four bytes to an atom. memcpy avoids reading an atom through a byte
    // pointer, and the bound leaves out an incomplete tail.
    for (qsizetype i = 0; i + 4 <= old.size(); i += 4) {
        xcb_atom_t type;
        std::memcpy(&type, old.constData() + i, sizeof type);
        // Leaving out a toolbar entry already there keeps the list from growing at each showing:
        // toolbar, normal is written again as toolbar, normal, not toolbar, toolbar, normal.
        if (type != toolbar) types.push_back(type);
    }
    if (types.size() == 1) types.push_back(normal);  // Qt writes no type for a plain window
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, typeProperty, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    // No reply is awaited after the change, so without the flush it could linger in the
    // connection's buffer.
    xcb_flush(connection);
}

// Writes the hint again before every showing: the manager reads it when it maps the window.
class NoMinimiseOrMaximise : public QObject {
public:
    // With the window as its parent, the filter is deleted along with it, so window_ stays valid
    // for as long as the filter is called.
    explicit NoMinimiseOrMaximise(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt delivers Show to a widget before it maps the native window, so the type is in place
        // in time. Returning false lets the window handle the event as usual.
        if (watched == &window_ && event->type() == QEvent::Show) putToolbarTypeFirst(window_);
        return false;
    }

private:
    QWidget& window_;
};

// The configuration file openbox reads: the one it was started with (which it
// puts on the root window), else the first rc.xml of the configuration folders.
QString openboxConfigFile(xcb_connection_t* connection, xcb_window_t root) {
    const QByteArray given = propertyOf(connection, root, atomNamed(connection, "_OB_CONFIG_FILE"),
                                        atomNamed(connection, "UTF8_STRING"));
    if (!given.isEmpty()) return QString::fromUtf8(given);
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.config");
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
    // The user's folder comes first, then the system folders in their listed order: with /a:/b the
    // search runs through the home folder, /a and /b, and the first regular file wins.
    for (const QString& dir : QStringList{home} + dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString file = dir + QStringLiteral("/openbox/rc.xml");
        if (QFileInfo(file).isFile()) return file;
    }
    // An empty name makes the open in openboxTitleFont fail, which leaves the default font values
    // standing.
    return {};
}

// The title font of openbox's configuration, openbox's own default where it
// names none; nothing when openbox is not the window manager.
std::optional<QFont> openboxTitleFont() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (!setup) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    // A non-empty _OB_VERSION on the root window is taken as the sign that openbox is running.
    if (propertyOf(connection, root, atomNamed(connection, "_OB_VERSION"),
                   atomNamed(connection, "UTF8_STRING"))
            .isEmpty())
        return std::nullopt;
    // These values hold for whatever the file does not set, and for all of them when it cannot be
    // opened.
    QString family = QStringLiteral("sans"), weight = QStringLiteral("bold"), slant;
    double points = 8;
    QFile file(openboxConfigFile(connection, root));
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader xml(&file);
        bool inTitleFont = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("font"))
                inTitleFont = xml.attributes().value(QLatin1String("place")) == QLatin1String("ActiveWindow");
            else if (xml.isEndElement() && xml.name() == QLatin1String("font") && inTitleFont)
                break;
            else if (xml.isStartElement() && inTitleFont) {
                // The name is copied first because readElementText moves the reader on to the
                // child's end tag. The only end tag that can then break the loop is that of the
                // font element itself. Malformed XML ends the loop through atEnd(), keeping what
                // was read so far.
                const QString name = xml.name().toString();
                const QString text = xml.readElementText().trimmed();
                if (name == QLatin1String("name")) family = text;
                // Text that is no number converts to 0, so it leaves the size as it was, just like
                // zero or a negative value.
                if (name == QLatin1String("size")) points = text.toDouble() > 0 ? text.toDouble() : points;
                if (name == QLatin1String("weight")) weight = text;
                if (name == QLatin1String("slant")) slant = text;
            }
        }
    }
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(weight.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0);
    // Any slant other than normal counts as italic, oblique included; no slant at all means
    // upright.
    font.setItalic(!slant.isEmpty() && slant.compare(QLatin1String("normal"), Qt::CaseInsensitive) != 0);
    return font;
}

}  // namespace

void offerNoMinimiseOrMaximise(QWidget& window) {
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    // setWindowFlags hides a window that is showing, so it is called only when one of the two
    // flags is really set.
    if (window.windowFlags() & buttons) window.setWindowFlags(window.windowFlags() & ~buttons);
    // No pointer is kept, as the constructor hands the object to the window.
    new NoMinimiseOrMaximise(window);
}

QFont captionFont() {
    if (std::optional<QFont> font = openboxTitleFont()) return *font;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return font;
}

// The icon and the three buttons are each reckoned as a square as high as the bar. With a caption
// 100 pixels wide, a font height of 17 and no known bar, the bar is max(0, 25) = 25 and the result
// 100 + 4 * 25 = 200; a known bar of 30 gives 220.
int widthForCaption(const QString& caption, int titleBarHeight) {
    const QFontMetrics metrics(captionFont());
    const int bar = std::max(titleBarHeight, metrics.height() + 8);
    return metrics.horizontalAdvance(caption) + 4 * bar;
}

}  // namespace platform
