// The program as main.cpp builds it (the main window, made the main form, and
// its lists dialog) after the first show, started in a fresh start folder that
// holds the given catalogue and settings file, with scripted boxes; plus the
// catalogue, the score grid's geometry and the input helpers the window tests share.
#pragma once

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "lists/lists_dialog.h"
#include "sheet/main_form.h"
#include "test_support.h"

// One catalogue entry; the D.D. fields are given in height-index order and are
// written into their 3-character columns (1m 19-21, 3m 23-25, 10m 28-30, 5m 32-34,
// 7.5m 36-38), padded with blanks.
struct Entry {
    const char* code;
    const char* m10 = "";
    const char* m7_5 = "";
    const char* m5 = "";
    const char* m3 = "";
    const char* m1 = "";
};

inline QByteArray catalogueLine(const Entry& e) {
    QByteArray line(38, ' ');
    const auto put = [&line](int position, const char* text) {
        const QByteArray t(text);
        line.replace(position - 1, t.size(), t);
    };
    put(10, e.code);
    put(19, e.m1);
    put(23, e.m3);
    put(28, e.m10);
    put(32, e.m5);
    put(36, e.m7_5);
    return line;
}

inline QByteArray catalogueFile(std::initializer_list<Entry> entries) {
    QByteArray file = "Test catalogue\r\n         Code     1m  3m   10m 5m  7.5\r\n";
    for (const Entry& e : entries) file += catalogueLine(e) + "\r\n";
    return file;
}

// The catalogue the sheet tests share. Each code the tests look up has its own
// D.D., so a shown D.D. tells which entry was found.
inline QByteArray sharedCatalogue() {
    return catalogueFile({
        {"5253C", "3.0", "2.7", "2.5", "2.3", "2.1"},
        {"5253", "2.8", "2.6", "2.4", "2.2", "2.0"},
        {"5253B", "3.2", "3.0", "2.8", "2.6", "2.4"},
        {"105A", "2.1"},
        {"107B", "2.7", "", "", "3.1"},
        {"6243D", "2.9"},
        {"5A3/", "1.3"},
        {"5A3A", "1.4"},
        {"1C1-", "1.5"},
        {"525A", "1.6"},
        {"5253A", "1.7"},
        {"5C253", "1.8"},
        {"401b", "3.3"},
        {"5253CX", "3.4"},
        {"DUP1", "2.0", "", "", "2.2"},
        {"DUP1", "", "", "", "1.0"},
        {"DUP2", "2.0"},
        {"DUP2", "3.1"},
        {"DD20", "2.0"},
        {"DD35", ".35"},
        {"DD3P", "3. "},
        {"DD3B", " 3 "},
        {"DDBL", "   "},
        {"DD2B", " 25"},
        {"DDTA", "\t25"},
        {"DDTB", "25\t"},
        {"DDAB", "ABC"},
        {"DDBB", "ABC"},
        {"DC20", "2,0"},
        {"DC41", "4,1"},
        {"DC40", "4,0"},
        {"DP41", "4.1"},
        {"DP40", "4.0"},
        {"ERRC", "2.0", "2.0", "2.0", "ABC", "2.0"},
    });
}

// The score grid's cells as the sheet lays them out: columns 40, 50, 39 and
// 18 × 33 pixels wide, rows 21 high, a 1-pixel line after every cell.
inline int colWidthOf(int col) { return col == 0 ? 40 : col == 1 ? 50 : col == 2 ? 39 : 33; }
inline QRect cellBox(int col, int row) {
    int left = 0;
    for (int c = 0; c < col; ++c) left += colWidthOf(c) + 1;
    return QRect(left, row * 22, colWidthOf(col), 21);
}

using Cell = std::pair<int, int>;  // column, row

// The settings file of two lists, the second current, the window at (212, 96).
inline QByteArray workedExample() {
    return "[Form]\r\nLeft=212\r\nTop=96\r\n[DiveLists]\r\nCount=2\r\nLast=2\r\n"
           "Name1=Practice 10m\r\nHeight1=000000\r\nDive1-1=5253C\r\nDive1-2=\r\nDive1-3=\r\n"
           "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\n"
           "Name2=Platform final\r\nHeight2=001122\r\nDive2-1=5253C\r\nDive2-2=5253B\r\nDive2-3=\r\n"
           "Dive2-4=\r\nDive2-5=\r\nDive2-6=\r\n";
}

// What the start folder holds when the program starts.
struct StartFolder {
    std::optional<QByteArray> catalogue = sharedCatalogue();  // DD.YVT, none when nullopt
    std::optional<QByteArray> settings;                       // Tarnholt.Ini, none when nullopt
    // DD.YVT is there but cannot be read (a link to a process's own memory, which
    // fails to read at offset 0 whoever runs the test): the first show stops early.
    bool unreadableCatalogue = false;
    // The folder the start folder is made in; the system's temporary folder when empty.
    QString parentFolder;
    // Runs on the start folder after the files above are written, before the program starts.
    std::function<void(const ScopedStartDir& dir)> prepare;
};

class TestProgram {
public:
    explicit TestProgram(const StartFolder& folder = {}) : dir(folder.parentFolder) {
        if (folder.unreadableCatalogue) {
            if (!QFile::link(QStringLiteral("/proc/self/mem"), dir.file(QStringLiteral("DD.YVT"))))
                ADD_FAILURE() << "cannot link DD.YVT";
        } else if (folder.catalogue) {
            writeFile(QStringLiteral("DD.YVT"), *folder.catalogue);
        }
        if (folder.settings) writeFile(QStringLiteral("Tarnholt.Ini"), *folder.settings);
        if (folder.prepare) folder.prepare(dir);
        form = std::make_unique<MainForm>();
        platform::Application::instance().setMainForm(form.get());
        listsDialog = std::make_unique<ListsDialog>();
        form->setListsDialog(*listsDialog);
        form->showForm();
        form->activateWindow();
        activeWindowReached = QTest::qWaitForWindowActive(form.get());
    }

    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.file(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << name.toStdString();
    }
    QByteArray readFile(const QString& name) const {
        QFile file(dir.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray settings() const { return readFile(QStringLiteral("Tarnholt.Ini")); }

    platform::EditBox* codeBox(int row) const { return form->diveRows[row].codeBox; }
    platform::DropDownList* heightBox(int row) const { return form->diveRows[row].heightBox; }
    platform::StringGrid* grid() const { return form->diveGrid; }
    QString cell(int col, int row) const { return form->diveGrid->cell(col, row); }
    QString dd(int row) const { return cell(3, row); }
    QString total() const { return form->totPoints->caption(); }

    // Award cells 4 to 20 of a row, joined by "|".
    QString awards(int row) const {
        QStringList out;
        for (int c = 4; c <= 20; ++c) out << cell(c, row);
        return out.join(QLatin1Char('|'));
    }
    static QString noAwards() { return QStringList(17, QString()).join(QLatin1Char('|')); }

    // The heights of rows 1 to 6 without firing anything, then the code of each
    // row that has one (which refreshes that row as a user's change would).
    void setRows(std::initializer_list<int> heights, std::initializer_list<const char*> codes = {}) {
        int r = 1;
        for (int h : heights) heightBox(r++)->setItemIndex(h);
        r = 1;
        for (const char* c : codes) codeBox(r++)->setText(QString::fromLatin1(c));
    }

    std::set<Cell> picks() const {
        std::set<Cell> out;
        for (int c = 4; c <= 20; ++c)
            for (int r = 1; r <= 6; ++r)
                if (form->sheet().isPicked(c, r)) out.insert({c, r});
        return out;
    }
    Cell current() const { return {grid()->col(), grid()->row()}; }

    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(grid(), button, {}, cellBox(col, row).center());
    }
    // As the window system delivers a double-click: press, release, double-click, release.
    void doubleClick(int col, int row) const {
        const QPoint p = cellBox(col, row).center();
        QTest::mouseClick(grid(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, p);
    }
    // Left press on the first cell, a move over each further one, release on the last.
    void drag(const std::vector<Cell>& path) const {
        QTest::mousePress(grid(), Qt::LeftButton, {},
                          cellBox(path.front().first, path.front().second).center());
        for (size_t i = 1; i < path.size(); ++i)
            QTest::mouseMove(grid(), cellBox(path[i].first, path[i].second).center());
        QTest::mouseRelease(grid(), Qt::LeftButton, {},
                            cellBox(path.back().first, path.back().second).center());
    }
    // One notch; down when steps is negative, as the wheel reports it.
    void wheel(int steps) const {
        const QPoint p = cellBox(10, 3).center();
        QWheelEvent event(p, grid()->mapToGlobal(p), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid(), &event);
    }

    // The grid as it paints now.
    QImage gridImage() const { return grid()->grab().toImage(); }

    // The height indexes and the codes of rows 1 to 6.
    std::vector<int> heights() const {
        std::vector<int> out;
        for (int r = 1; r <= 6; ++r) out.push_back(heightBox(r)->itemIndex());
        return out;
    }
    QStringList codes() const {
        QStringList out;
        for (int r = 1; r <= 6; ++r) out << codeBox(r)->text();
        return out;
    }

    // Remembered list n: its name, its six height digits and its six codes.
    QStringList list(int n) const {
        const DiveLists& lists = form->lists();
        QStringList out{lists.name(n)};
        const QString digits = lists.heightDigits(n);
        for (int k = 1; k <= 6; ++k) out << digits.mid(k - 1, 1);
        for (int k = 1; k <= 6; ++k) out << lists.code(n, k);
        return out;
    }
    int listCount() const { return form->lists().count(); }

    ScopedStartDir dir;
    ScopedDialogs dialogs;
    std::unique_ptr<MainForm> form;
    std::unique_ptr<ListsDialog> listsDialog;
    bool activeWindowReached = false;
};
