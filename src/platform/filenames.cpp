/*
 * Looks for the exact name first, then scans the folder's files, hidden ones too, for names that
 * differ in letter case.
 */
#include "filenames.h"

#include <QDir>
#include <algorithm>

#include "textfile.h"

namespace platform {

QString nameIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (fileExists(dir.filePath(name))) return name;
    QStringList matches;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && fileExists(dir.filePath(entry)))
            matches << entry;
    }
    if (matches.isEmpty()) return name;
    // The least encoded name wins, so the listing's order does not affect the choice.
    return *std::min_element(matches.begin(), matches.end(), [](const QString& a, const QString& b) {
        return QFile::encodeName(a) < QFile::encodeName(b);
    });
}

}  // namespace platform
