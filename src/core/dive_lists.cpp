#include "core/dive_lists.h"

#include "platform/errors.h"
#include "platform/numbers.h"

using platform::numbers::strToInt;

QChar DiveLists::digitFor(int heightIndex) {
    return heightIndex >= 0 && heightIndex <= 4 ? QChar(u'0' + heightIndex) : QChar(u'9');
}

void DiveLists::append(const List& list) {
    Stored stored;
    stored.texts = list.name;
    stored.ends[0] = static_cast<qint32>(stored.texts.size());
    for (int k = 1; k <= kDives; ++k) {
        stored.texts += list.codes[k - 1];
        stored.ends[k] = static_cast<qint32>(stored.texts.size());
    }
    stored.texts.squeeze();
    const qsizetype digits = qMin<qsizetype>(list.heightDigits.size(), kDives);
    stored.digits.fill(0);
    for (qsizetype k = 0; k < digits; ++k) stored.digits[k] = list.heightDigits[k].unicode();
    stored.digitCount = static_cast<quint8>(digits);
    lists_.push_back(std::move(stored));
}

const DiveLists::Stored* DiveLists::find(int number) const {
    if (number < 0) throw platform::EListError(number);
    return number >= 1 && number <= count() ? &lists_[static_cast<size_t>(number - 1)] : nullptr;
}

QString DiveLists::text(const Stored& list, int index) {
    const qint32 from = index == 0 ? 0 : list.ends[index - 1];
    return list.texts.mid(from, list.ends[index] - from);
}

DiveLists::List DiveLists::list(int number) const {
    List out;
    out.name = name(number);
    out.heightDigits = heightDigits(number);
    for (int k = 1; k <= kDives; ++k) out.codes[k - 1] = code(number, k);
    return out;
}

QString DiveLists::name(int number) const {
    const Stored* list = find(number);
    return list ? text(*list, 0) : QString();
}

QString DiveLists::heightDigits(int number) const {
    const Stored* list = find(number);
    return list ? QString(reinterpret_cast<const QChar*>(list->digits.data()), list->digitCount) : QString();
}

QString DiveLists::code(int number, int dive) const {
    const Stored* list = find(number);
    return list ? text(*list, dive) : QString();
}

qint32 DiveLists::height(int number, int dive) const {
    const Stored* list = find(number);
    const bool stored = list && dive <= list->digitCount;
    return strToInt(stored ? QString(QChar(list->digits[dive - 1])) : QString());
}

qint32 DiveLists::currentNumber() const { return strToInt(current_); }

DiveLists DiveLists::afterBrokenStart(const DiveLists& stored, const DiveLists& thisRun) {
    DiveLists merged = stored;
    merged.lists_.insert(merged.lists_.end(), thisRun.lists_.begin(), thisRun.lists_.end());
    const QString& last = thisRun.current_;
    const auto current = platform::numbers::tryStrToInt(last);
    if (last.isEmpty())
        merged.current_ = stored.current_;
    else if (current && *current > 0)
        merged.current_ = QString::number(*current + stored.count());
    else
        merged.current_ = last;
    return merged;
}
