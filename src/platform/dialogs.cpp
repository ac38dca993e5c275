#include "dialogs.h"

#include "application.h"
#include "window_manager.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace platform {

QString errorDisplayText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
    return message;
}

namespace {

// A lone carriage return is the old line break; Qt wants a line feed.
QString withLineBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Makes a box at least as wide as its caption needs in the window manager's
// title bar, as the old boxes grew to fit their caption: its row of buttons,
// which spans the box, gets that as its least width, so that the box's own
// sizing (a message box sizes itself as it shows) respects it whenever it runs.
// True when the box is to grow.
bool keepCaptionWhole(QWidget& box, const QMargins& frame) {
    auto* buttons = box.findChild<QDialogButtonBox*>();
    QLayout* layout = box.layout();
    if (!buttons || !layout) return false;
    const QMargins margins = layout->contentsMargins();
    const int width = widthForCaption(box.windowTitle(), frame.top()) - frame.left() - frame.right() -
                      margins.left() - margins.right();
    if (buttons->minimumWidth() >= width) return false;
    buttons->setMinimumWidth(width);
    layout->activate();  // the box's size follows now, not after it is on the screen
    return box.width() < width + margins.left() + margins.right();
}

// Keeps a box wide enough for its caption and centred on the screen, its frame
// included. The frame is asked of the window manager as the box is about to go
// on the screen, so that it shows where it stays; where the manager tells it
// only later, both are done again then. The box is centred again whenever its
// size changes before it is on the screen, or because it grew for its caption,
// but not after the user moved it.
class BoxFitting : public QObject {
public:
    explicit BoxFitting(QWidget& box) : QObject(&box), box_(box) {
        offerNoMinimiseOrMaximise(box);
        keepCaptionWhole(box, frame_);
        box.adjustSize();
        centre();
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QWindow* window = box_.windowHandle();
        switch (event->type()) {
            case QEvent::Paint:
                // The frame a window manager tells before mapping can differ from the one
                // it draws (openbox gives a box of fixed size no resize handle): the first
                // painting on the screen sees the real one.
                if (!painted_ && window && window->isExposed()) {
                    painted_ = true;
                    refit();
                }
                break;
            case QEvent::Resize:
                if (!(window && window->isExposed()) || growing_) {
                    growing_ = false;
                    centre();
                }
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Show:
                // Show comes before the window is mapped.
                if (event->type() == QEvent::Show && window && !window->isExposed())
                    frameBeforeMapping(&box_);
                refit();
                break;
            default:
                break;
        }
        return false;
    }

private:
    // Fits and centres the box again when its frame is not the one it was fitted to.
    void refit() {
        const QMargins frame = frameOf(&box_).value_or(QMargins());
        if (frame == frame_) return;
        frame_ = frame;
        growing_ = keepCaptionWhole(box_, frame_);
        centre();
    }

    void centre() {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        const QSize outer = box_.size().grownBy(frame_);
        const QPoint topLeft = screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        // Placed by its client area: Qt's own idea of the frame can lag behind.
        box_.setGeometry(QRect(topLeft + QPoint(frame_.left(), frame_.top()), box_.size()));
    }

    QWidget& box_;
    QMargins frame_;
    bool growing_ = false;
    bool painted_ = false;
};

// Also asks the window manager for no minimise or maximise: a minimised modal
// box would leave the program blocked with nothing on the screen.
void fitAndCentre(QWidget& box) { new BoxFitting(box); }

void runBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
            Qt::WindowModality modality) {
    QMessageBox box(icon, caption, withLineBreaks(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // a message quotes file contents as they stand
    box.setWindowModality(modality);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    fitAndCentre(box);
    box.exec();
}

}  // namespace

void QtDialogs::showMessage(const QString& text) {
    runBox(QMessageBox::NoIcon, Application::instance().title(), text, Qt::ApplicationModal);
}

void QtDialogs::showError(const QString& text) {
    runBox(QMessageBox::Critical, Application::instance().title(), text, Qt::ApplicationModal);
}

void QtDialogs::showFatal(const QString& caption, const QString& text) {
    runBox(QMessageBox::Critical, caption, text, Qt::ApplicationModal);
}

QString QtDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(caption);
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(prompt, &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("InputEdit"));
    // Typing and pasting stop at 255 characters; a longer default is shown whole.
    edit->setMaxLength(qMax(255, static_cast<int>(defaultText.size())));
    edit->setText(defaultText);
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    fitAndCentre(dialog);
    return dialog.exec() == QDialog::Accepted ? edit->text() : defaultText;
}

void ScriptedDialogs::showMessage(const QString& text) { shown.push_back({Shown::Message, {}, text, {}}); }

void ScriptedDialogs::showError(const QString& text) { shown.push_back({Shown::Error, {}, text, {}}); }

void ScriptedDialogs::showFatal(const QString& caption, const QString& text) {
    shown.push_back({Shown::Fatal, caption, text, {}});
}

QString ScriptedDialogs::inputBox(const QString& caption, const QString& prompt, const QString& defaultText) {
    shown.push_back({Shown::Input, caption, prompt, defaultText});
    if (answers_.empty()) return defaultText;
    std::optional<QString> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer ? *answer : defaultText;
}

QStringList ScriptedDialogs::errors() const {
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == Shown::Error) out << s.text;
    return out;
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const auto& s : shown)
        if (s.kind == Shown::Message) out << s.text;
    return out;
}

}  // namespace platform
