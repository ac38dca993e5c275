#include "core/lists_file.h"

#include <optional>

#include "platform/ini_document.h"
#include "platform/inifile.h"
#include "platform/numbers.h"

namespace {

const QString kSection = QStringLiteral("DiveLists");

// Count, Last, then a list's eight keys in the order written: Name<n>, Height<n>,
// Dive<n>-1 to Dive<n>-6.
constexpr qsizetype kCountKey = 0;
constexpr qsizetype kLastKey = 1;
constexpr qsizetype kFirstListKey = 2;
constexpr int kKeysAList = 2 + DiveLists::kDives;
constexpr int kNameKey = 0;
constexpr int kHeightKey = 1;  // then the codes

struct ListKey {
    int list = 0;
    int key = 0;  // kNameKey, kHeightKey, or kHeightKey + k for Dive<n>-k
};

// Whether a name is this ASCII text; names are compared by the many thousands.
bool spelt(QStringView name, qsizetype from, const char* text, qsizetype length) {
    if (name.size() - from < length) return false;
    const QChar* p = name.data() + from;
    for (qsizetype i = 0; i < length; ++i)
        if (p[i].unicode() != char16_t(text[i])) return false;
    return true;
}

template <qsizetype N>
bool startsAs(QStringView name, const char (&text)[N]) {
    return spelt(name, 0, text, N - 1);
}

template <qsizetype N>
bool is(QStringView name, const char (&text)[N]) {
    return name.size() == N - 1 && startsAs(name, text);
}

// A list number as key names spell it: decimal without leading zeros, at most
// the number of lists a file can give; the digits end where the number ends.
std::optional<int> listNumber(QStringView digits, qsizetype& at) {
    if (at >= digits.size() || digits[at] < u'1' || digits[at] > u'9') return std::nullopt;
    qint64 n = 0;
    while (at < digits.size() && digits[at] >= u'0' && digits[at] <= u'9') {
        n = n * 10 + (digits[at++].unicode() - u'0');
        if (n > kMaxStoredLists) return std::nullopt;
    }
    return int(n);
}

// The list key a folded key name is, if any.
std::optional<ListKey> listKey(QStringView name) {
    const auto keyOf = [&](qsizetype at, int key) -> std::optional<ListKey> {
        const auto n = listNumber(name, at);
        if (!n || at != name.size()) return std::nullopt;
        return ListKey{*n, key};
    };
    if (startsAs(name, "name")) return keyOf(4, kNameKey);
    if (startsAs(name, "height")) return keyOf(6, kHeightKey);
    if (!startsAs(name, "dive")) return std::nullopt;
    qsizetype at = 4;
    const auto n = listNumber(name, at);
    if (!n || at + 2 != name.size() || name[at] != u'-') return std::nullopt;
    const char16_t dive = name[at + 1].unicode();
    if (dive < u'1' || dive > u'0' + DiveLists::kDives) return std::nullopt;
    return ListKey{*n, kHeightKey + (dive - u'0')};
}

void appendNumber(QString& out, qint64 n) {
    char digits[24];
    int length = 0;
    do {
        digits[length++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (length > 0) out += QLatin1Char(digits[--length]);
}

// The keys a close writes, as the settings file's writer asks for them.
class ListsKeys : public platform::ini::KeyWrites {
public:
    explicit ListsKeys(const DiveLists& lists) : lists_(lists), count_(QString::number(lists.count())) {}

    qsizetype size() const override { return kFirstListKey + qsizetype(lists_.count()) * kKeysAList; }

    void key(qsizetype i, QString& out) const override {
        out.clear();
        if (i == kCountKey) {
            out += QLatin1String("Count");
            return;
        }
        if (i == kLastKey) {
            out += QLatin1String("Last");
            return;
        }
        const qsizetype list = (i - kFirstListKey) / kKeysAList + 1;
        const int key = int((i - kFirstListKey) % kKeysAList);
        out += QLatin1String(key == kNameKey ? "Name" : key == kHeightKey ? "Height" : "Dive");
        appendNumber(out, list);
        if (key > kHeightKey) {
            out += QLatin1Char('-');
            appendNumber(out, key - kHeightKey);
        }
    }

    QStringView value(qsizetype i, QString& buffer) const override {
        if (i == kCountKey) return count_;
        if (i == kLastKey) return lists_.current();
        const int list = int((i - kFirstListKey) / kKeysAList + 1);
        const int key = int((i - kFirstListKey) % kKeysAList);
        // The table keeps the height digits first, then the name.
        return lists_.text(list, key == kNameKey ? 1 : key == kHeightKey ? 0 : key, buffer);
    }

    qsizetype indexOf(QStringView folded) const override {
        if (is(folded, "count")) return kCountKey;
        if (is(folded, "last")) return kLastKey;
        const auto key = listKey(folded);
        if (!key || key->list > lists_.count()) return -1;
        return kFirstListKey + qsizetype(key->list - 1) * kKeysAList + key->key;
    }

private:
    const DiveLists& lists_;
    const QString count_;
};

}  // namespace

// One pass over the section, its keys in whatever order they stand; each list's
// texts wait in one buffer until the count is known.
DiveLists readDiveLists(platform::IniFile& ini) {
    std::optional<qint32> count;
    std::optional<QString> last;
    QString found;                                   // each value: its length, then its characters
    std::vector<std::array<qint32, kKeysAList>> at;  // 1 + where list n's values are in found; 0: none
    ini.readSection(kSection, [&](QStringView name, QStringView value) {
        if (is(name, "count")) {
            if (!count) count = platform::numbers::tryStrToInt(value.toString()).value_or(0);
            return;
        }
        if (is(name, "last")) {
            if (!last) last = value.toString();
            return;
        }
        const auto key = listKey(name);
        if (!key) return;
        if (size_t(key->list) > at.size()) at.resize(size_t(key->list));
        qint32& slot = at[size_t(key->list - 1)][size_t(key->key)];
        if (slot != 0) return;  // the first of a name counts
        slot = qint32(found.size()) + 1;
        found += QChar(char16_t(value.size()));  // values are cut far below 65536 characters
        found += value;
    });
    const auto stored = [&](int list, int key, QStringView missing) {
        if (size_t(list) > at.size()) return missing;
        const qint32 slot = at[size_t(list - 1)][size_t(key)];
        return slot == 0 ? missing : QStringView(found).sliced(slot, found[slot - 1].unicode());
    };
    DiveLists lists;
    const qint32 n = qMin(count.value_or(0), kMaxStoredLists);
    if (n > 0) lists.reserve(n, found.size());
    for (int list = 1; list <= n; ++list) {
        std::array<QStringView, DiveLists::kDives> codes;
        for (int k = 1; k <= DiveLists::kDives; ++k) codes[size_t(k - 1)] = stored(list, kHeightKey + k, {});
        lists.append(stored(list, kNameKey, u"???"), stored(list, kHeightKey, u"0"), codes);
    }
    lists.setCurrent(last.value_or(QStringLiteral("0")));
    return lists;
}

void writeDiveLists(platform::IniFile& ini, const DiveLists& lists) {
    ini.writeSection(kSection, ListsKeys(lists));
}
