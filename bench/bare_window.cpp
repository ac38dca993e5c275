// The reference for the program's start-up: a bare Qt window of the main
// window's size and kind (frameless, masked) with a few labels and a line edit,
// so that it pays what every Qt program pays (platform plugin, fontconfig, the
// first painting) and nothing of the program's own.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(765, 220);
    window.setMask(QRegion(0, 0, 765, 220, QRegion::Ellipse).united(QRegion(20, 20, 725, 180)));
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i + 1), &window);
        label->setGeometry(20, 30 + 22 * i, 120, 20);
    }
    auto* edit = new QLineEdit(QStringLiteral("5253C"), &window);
    edit->setGeometry(150, 30, 60, 20);
    window.show();
    return app.exec();
}
