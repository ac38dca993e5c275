/*
 * Stateless text helpers for dive codes: one cuts characters off both ends, the other swaps signs
 * for letters.
 */
#include "core/dive_code.h"

QString trimControls(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 32) ++begin;
    while (end > begin && text[end - 1].unicode() <= 32) --end;
    return text.mid(begin, end - begin);
}

QString replaceFirstSigns(QString code) {
    static const struct {
        QChar sign, letter;
    } kSigns[] = {{u'/', u'A'}, {u'\\', u'A'}, {u'*', u'B'}, {u'-', u'C'}, {u'+', u'D'}};
    for (const auto& s : kSigns) {
        // A repeated sign keeps its later copies: "5*-*" becomes "5BC*".
        const qsizetype at = code.indexOf(s.sign);
        if (at >= 0) code[at] = s.letter;
    }
    return code;
}
