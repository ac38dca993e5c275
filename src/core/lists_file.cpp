#include "core/lists_file.h"

#include "platform/inifile.h"

namespace {

const QString kSection = QStringLiteral("DiveLists");

QString key(const char* name, int list) { return QLatin1String(name) + QString::number(list); }
QString diveKey(int list, int dive) { return QStringLiteral("Dive%1-%2").arg(list).arg(dive); }

}  // namespace

DiveLists readDiveLists(platform::IniFile& ini) {
    DiveLists lists;
    const qint32 count = qMin(ini.readInteger(kSection, QStringLiteral("Count"), 0), kMaxStoredLists);
    for (int n = 1; n <= count; ++n) {
        DiveLists::List list;
        list.name = ini.readString(kSection, key("Name", n), QStringLiteral("???"));
        list.heightDigits = ini.readString(kSection, key("Height", n), QStringLiteral("0"));
        for (int k = 1; k <= DiveLists::kDives; ++k)
            list.codes[k - 1] = ini.readString(kSection, diveKey(n, k), QString());
        lists.append(list);
    }
    lists.setCurrent(ini.readString(kSection, QStringLiteral("Last"), QStringLiteral("0")));
    return lists;
}

void writeDiveLists(platform::IniFile& ini, const DiveLists& lists) {
    ini.writeInteger(kSection, QStringLiteral("Count"), lists.count());
    ini.writeString(kSection, QStringLiteral("Last"), lists.current());
    for (int n = 1; n <= lists.count(); ++n) {
        ini.writeString(kSection, key("Name", n), lists.name(n));
        ini.writeString(kSection, key("Height", n), lists.heightDigits(n));
        for (int k = 1; k <= DiveLists::kDives; ++k)
            ini.writeString(kSection, diveKey(n, k), lists.code(n, k));
    }
}
