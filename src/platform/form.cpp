#include "form.h"

#include "application.h"
#include "bitbutton.h"
#include "dispatch.h"
#include "errors.h"
#include "window_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

namespace platform {

namespace {

// The character that "&" marks in a caption ("&&" stands for "&" itself), upper-cased.
QChar markedCharacter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

QChar keyCharacter(const QKeyEvent* key) {
    const int k = key->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return QChar(k);
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace()) return {};
    return text[0].toUpper();
}

// Edit boxes and drop-down boxes take characters; buttons and grids do not.
bool takesCharacters(const QWidget* widget) {
    return widget &&
           (widget->testAttribute(Qt::WA_InputMethodEnabled) || qobject_cast<const QComboBox*>(widget));
}

// Keys that a writable line edit takes as editing: it accepts their shortcut
// override itself, after matching them against every standard key sequence.
bool editsLine(const QObject* watched, const QKeyEvent* key) {
    const auto* edit = qobject_cast<const QLineEdit*>(watched);
    if (!edit || edit->isReadOnly()) return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::KeypadModifier)
        return false;
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return key->key() < Qt::Key_Escape;
    }
}

bool startsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

}  // namespace

Form::Form(QWidget* parent) : Control<QWidget>(parent, Qt::Window) {
    // Dialog keys are seen before the focused control gets them, as the old forms did.
    if (qApp) qApp->installEventFilter(this);
}

QMargins Form::frame() const {
    if (const std::optional<QMargins> told = frameOf(this)) return *told;
    // No window manager has framed it (yet): Qt's margins are those of the platform.
    if (clientPosition(this)) return {};
    return windowHandle() ? windowHandle()->frameMargins() : QMargins();
}

QPoint Form::screenPosition() const {
    const std::optional<QPoint> client = clientPosition(this);
    if (!client) return frameGeometry().topLeft();
    const QMargins margins = frame();
    return *client - QPoint(margins.left(), margins.top());
}

Form::~Form() {
    auto& app = Application::instance();
    if (app.mainForm() == this) app.setMainForm(nullptr);
}

void Form::setOuterSize(int width, int height) {
    outerSize_ = QSize(width, height);
    outerFitted_ = false;
    resize(outerSize_);
    fitToOuterSize();
}

void Form::fitToOuterSize() {
    if (outerSize_.isEmpty() || outerFitted_ || !windowHandle()) return;
    const QMargins margins = frame();
    if (margins.isNull()) return;
    resize(outerSize_.shrunkBy(margins));
    outerFitted_ = true;
    if (placeWhenFitted_) {
        placeWhenFitted_ = false;
        placeForFirstShowing();
    }
}

void Form::showForm() {
    winId();  // the native windows exist before OnShow, as the old platform had them
    fire(onShow, this);
    show();
}

bool Form::runClose() {
    CloseAction action = Application::instance().mainForm() == this ? CloseAction::Free : CloseAction::Hide;
    return fire(onClose, this, action);
}

void Form::closeForm() {
    // A modal form closes when its showing ends; OnClose runs then.
    if (inModal_) {
        setModalResult(mrCancel);
        return;
    }
    if (closing_) return;
    closing_ = true;
    const bool ok = runClose();
    closing_ = false;
    if (!ok) return;
    auto& app = Application::instance();
    if (app.mainForm() == this) {
        app.terminate();
    } else {
        hide();
    }
}

bool Form::event(QEvent* event) {
    const bool handled = Control<QWidget>::event(event);
    // A window manager tells the frame's size only once the window is on the screen.
    if (event->type() == QEvent::Move || event->type() == QEvent::Show || event->type() == QEvent::Paint)
        fitToOuterSize();
    return handled;
}

void Form::closeEvent(QCloseEvent* event) {
    // The window system's close request takes the same road as the program's close.
    event->ignore();
    closeForm();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    realignChildren(this);
}

void Form::prepareFirstShowing() {
    winId();
    const std::optional<QMargins> frame = outerSize_.isEmpty() ? std::nullopt : frameBeforeMapping(this);
    if (!frame) {
        // The frame is known only once the window is on the screen: size and place
        // are given again then.
        placeWhenFitted_ = true;
        fitToOuterSize();
        placeForFirstShowing();
        return;
    }
    // Client size and place set before mapping, so the window appears where it
    // stays; Qt's frame-inclusive move would still count a frame of nothing here.
    const QPoint outer = firstShowingPlace().value_or(pos());
    setGeometry(QRect(outer + QPoint(frame->left(), frame->top()), outerSize_.shrunkBy(*frame)));
    outerFitted_ = true;
}

std::optional<QPoint> Form::firstShowingPlace() const {
    if (position_ != FormPosition::MainFormCenter) return {};
    Form* main = Application::instance().mainForm();
    if (!main || main == this) return {};
    const QRect m(main->screenPosition(), main->size().grownBy(main->frame()));
    // Before the window is on the screen its frame may be unknown: the outer size asked for counts.
    const QSize own = outerSize_.isEmpty() ? size().grownBy(frame()) : outerSize_;
    const int l = m.x() + (m.width() - own.width()) / 2;
    const int t = m.y() + (m.height() - own.height()) / 2;
    return QPoint(l < 0 ? 0 : l, t < 0 ? 0 : t);
}

void Form::placeForFirstShowing() {
    if (const std::optional<QPoint> place = firstShowingPlace()) move(*place);
}

QWidget* Form::firstInTabOrder() const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) &&
            w->isEnabled())
            return w;
    }
    return nullptr;
}

QWidget* Form::focusedControl() const {
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused->window() == this) return focused;
    return focusWidget();  // gets the focus when the window is activated
}

BitButton* Form::acceleratorButton(QChar character) const {
    for (BitButton* button : findChildren<BitButton*>()) {
        if (button->window() == this && button->isVisibleTo(this) && button->isEnabled() &&
            markedCharacter(button->text()) == character)
            return button;
    }
    return nullptr;
}

BitButton* Form::dialogKeyButton(const QKeyEvent* key) const {
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // No button is the default button: Enter clicks only a focused one.
            return modifiers == Qt::NoModifier ? qobject_cast<BitButton*>(focusedControl()) : nullptr;
        case Qt::Key_Escape:
            if (modifiers != Qt::NoModifier) return nullptr;
            for (BitButton* button : findChildren<BitButton*>()) {
                if (button->cancel() && button->window() == this && button->isVisibleTo(this) &&
                    button->isEnabled())
                    return button;
            }
            return nullptr;
        default:
            break;
    }
    if (modifiers & ~(Qt::ShiftModifier | Qt::AltModifier)) return nullptr;
    if (takesCharacters(focusedControl())) return nullptr;
    const QChar character = keyCharacter(key);
    return character.isNull() ? nullptr : acceleratorButton(character);
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!startsInput(type) || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != this) return false;
    // The showing ends with the message that set the result: nothing after it reaches the form.
    if (inModal_ && modalResult_ != mrNone) return true;
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;

    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride && editsLine(watched, key) && watched == focusedControl()) {
        // Accepted either way, by a marked button below or by the line edit: no
        // need to ask either.
        event->accept();
        return true;
    }
    BitButton* button = dialogKeyButton(key);
    if (type == QEvent::ShortcutOverride) {
        // Qt's own mnemonics would click later, by a timer, and also where the
        // focused control takes characters: the key goes on as a key press instead.
        const QChar character = keyCharacter(key);
        if (button || (!character.isNull() && acceleratorButton(character))) {
            event->accept();
            return true;
        }
        return false;
    }
    if (!button) return false;
    button->click();
    return true;
}

int Form::showModal() {
    if (isVisible() || inModal_) throw Exception(QStringLiteral("Cannot make a visible window modal"));
    auto& app = Application::instance();
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    if (!wasActive) wasActive = app.mainForm();
    setWindowModality(Qt::ApplicationModal);
    if (!shownModalBefore_) prepareFirstShowing();
    modalResult_ = mrNone;
    inModal_ = true;
    showForm();
    activateWindow();
    QWidget* focus = firstInTabOrder();
    if (shownModalBefore_ && lastFocus_ && lastFocus_->isVisibleTo(this) && lastFocus_->isEnabled())
        focus = lastFocus_;
    if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
    shownModalBefore_ = true;

    for (;;) {
        if (app.terminated()) {
            modalResult_ = mrCancel;
            break;
        }
        if (modalResult_ != mrNone) {
            // OnClose may keep the form open (action None), as may its failure.
            CloseAction action = CloseAction::Hide;
            if (fire(onClose, this, action) && action != CloseAction::None) break;
            modalResult_ = mrNone;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    inModal_ = false;
    outerFitted_ = true;  // from now on the size is the user's
    lastFocus_ = focusedControl();
    hide();
    // The window that was active before gets the activation back, as the old dialogs gave it.
    if (wasActive && wasActive != this && wasActive->isVisible()) wasActive->activateWindow();
    return modalResult_;
}

}  // namespace platform
