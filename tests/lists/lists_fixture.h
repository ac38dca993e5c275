// A main window started in a temporary start folder holding the given catalogue
// and settings file, with scripted boxes; for the tests of the remembered lists.
#pragma once

#include "sheet/main_form.h"
#include "test_support.h"

#include <QFile>
#include <memory>

// 5253B: 10m 3.2, 7.5m 3.0, 5m 2.8, 3m 2.6, 1m 2.4 (fixed columns, CR LF).
inline QByteArray smallCatalogue() {
    auto line = [](const char* code, const char* dd1, const char* dd3, const char* dd10, const char* dd5,
                   const char* dd75) {
        QByteArray l(38, ' ');
        auto put = [&](int pos, const char* s) { l.replace(pos - 1, int(qstrlen(s)), s); };
        put(10, code);
        put(19, dd1);
        put(23, dd3);
        put(28, dd10);
        put(32, dd5);
        put(36, dd75);
        return l + "\r\n";
    };
    return QByteArray("Test catalogue\r\ncolumns\r\n") + line("5253B", "2.4", "2.6", "3.2", "2.8", "3.0") +
           line("5253C", "2.2", "2.4", "3.0", "2.6", "2.8") + line("107B", "3.3", "3.1", "3.0", "3.3", "3.1");
}

class ListsSheet {
public:
    // The start folder is made in parentFolder when one is given.
    explicit ListsSheet(const QByteArray& settings = QByteArray(), bool withSettings = true,
                        const QByteArray& catalogue = smallCatalogue(), const QString& parentFolder = QString())
        : dir(parentFolder) {
        if (!catalogue.isNull()) write("DD.YVT", catalogue);
        if (withSettings && !settings.isNull()) write("Tarnholt.Ini", settings);
    }

    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray settings() const { return read(QStringLiteral("Tarnholt.Ini")); }

    TMainForm& start() {
        form = std::make_unique<TMainForm>();
        form->showForm();
        return *form;
    }

    // Heights of the six rows, as item indexes.
    std::vector<int> heights() const {
        std::vector<int> out;
        for (int k = 1; k <= 6; ++k) out.push_back(form->DiveRows[k].Platform->itemIndex());
        return out;
    }
    QStringList codes() const {
        QStringList out;
        for (int k = 1; k <= 6; ++k) out << form->DiveRows[k].Dive->text();
        return out;
    }
    // Row n of the table of remembered lists, all 13 columns.
    QStringList list(int n) const {
        QStringList out;
        for (int c = 0; c < 13; ++c) out << form->DiveLists->cell(c, n);
        return out;
    }
    int listCount() const { return form->DiveLists->rowCount() - 1; }

    ScopedStartDir dir;
    ScopedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

// The settings file of two lists, the second current, the window at (212, 96).
inline QByteArray workedExample() {
    return "[Form]\r\nLeft=212\r\nTop=96\r\n[DiveLists]\r\nCount=2\r\nLast=2\r\n"
           "Name1=Practice 10m\r\nHeight1=000000\r\nDive1-1=5253C\r\nDive1-2=\r\nDive1-3=\r\n"
           "Dive1-4=\r\nDive1-5=\r\nDive1-6=\r\n"
           "Name2=Platform final\r\nHeight2=001122\r\nDive2-1=5253C\r\nDive2-2=5253B\r\nDive2-3=\r\n"
           "Dive2-4=\r\nDive2-5=\r\nDive2-6=\r\n";
}
