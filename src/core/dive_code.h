// Dive-code text rules that need no window: trimming and the shorthand signs.
#pragma once

#include <QString>

// Removes the characters with codes 0 to 32 at both ends.
QString trimControls(const QString& text);

// Replaces the first "/" and the first "\" by "A", the first "*" by "B", the
// first "-" by "C" and the first "+" by "D", in that order.
QString replaceFirstSigns(QString code);
