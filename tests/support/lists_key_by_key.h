// The remembered lists' keys read and written one by one through IniFile's
// single reads and writes: what reading and writing the section in one pass
// must give, on any file. For the tests and the settings file's fuzz target.
#pragma once

#include <QString>

#include "core/dive_lists.h"
#include "core/lists_file.h"
#include "platform/inifile.h"

inline DiveLists readKeyByKey(platform::IniFile& ini) {
    const QString section = QStringLiteral("DiveLists");
    DiveLists lists;
    const qint32 count = qMin(ini.readInteger(section, QStringLiteral("Count"), 0), kMaxStoredLists);
    for (int n = 1; n <= count; ++n) {
        DiveLists::List list;
        list.name = ini.readString(section, QStringLiteral("Name%1").arg(n), QStringLiteral("???"));
        list.heightDigits = ini.readString(section, QStringLiteral("Height%1").arg(n), QStringLiteral("0"));
        for (int k = 1; k <= DiveLists::kDives; ++k)
            list.codes[k - 1] = ini.readString(section, QStringLiteral("Dive%1-%2").arg(n).arg(k), QString());
        lists.append(list);
    }
    lists.setCurrent(ini.readString(section, QStringLiteral("Last"), QStringLiteral("0")));
    return lists;
}

inline void writeKeyByKey(platform::IniFile& ini, const DiveLists& lists) {
    const QString section = QStringLiteral("DiveLists");
    ini.writeInteger(section, QStringLiteral("Count"), lists.count());
    ini.writeString(section, QStringLiteral("Last"), lists.current());
    for (int n = 1; n <= lists.count(); ++n) {
        ini.writeString(section, QStringLiteral("Name%1").arg(n), lists.name(n));
        ini.writeString(section, QStringLiteral("Height%1").arg(n), lists.heightDigits(n));
        for (int k = 1; k <= DiveLists::kDives; ++k)
            ini.writeString(section, QStringLiteral("Dive%1-%2").arg(n).arg(k), lists.code(n, k));
    }
}

// What tells two tables apart first, or an empty text when they hold the same.
inline QString listsDifference(const DiveLists& got, const DiveLists& expected) {
    if (got.count() != expected.count())
        return QStringLiteral("%1 lists against %2").arg(got.count()).arg(expected.count());
    if (got.current() != expected.current())
        return QStringLiteral("current list %1 against %2").arg(got.current(), expected.current());
    for (int n = 1; n <= expected.count(); ++n) {
        const DiveLists::List a = got.list(n);
        const DiveLists::List b = expected.list(n);
        if (a.name != b.name || a.heightDigits != b.heightDigits || a.codes != b.codes)
            return QStringLiteral("list %1: %2 against %3").arg(n).arg(a.name, b.name);
    }
    return QString();
}
