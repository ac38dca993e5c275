// Finding a file whose name may differ in letter case, as files copied from
// Windows often do (TARNHOLT.INI, dd.yvt).
#pragma once

#include <QString>

namespace platform {

// The name to use for a file in the folder: the name itself when a file (or a
// link to one) of that name is there or none matches it but for letter case;
// otherwise the first such match in byte order.
QString nameIgnoringCase(const QString& folder, const QString& name);

}  // namespace platform
