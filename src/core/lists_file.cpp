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
constexpr int kKeysAList = DiveLists::kTexts;  // numbered as the table numbers a list's texts
constexpr int kNameKey = 0;
constexpr int kHeightKey = 1;  // then the codes

struct ListKey {
    int list = 0;  // 0: no list key
    int key = 0;   // kNameKey, kHeightKey, or kHeightKey + k for Dive<n>-k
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

// The list key a folded key name is, if any: the list's number as key names
// spell it (decimal without leading zeros, up to most), then nothing, or for a
// code "-" and the dive's number.
ListKey listKey(QStringView name, int most) {
    int key;
    qsizetype at;
    if (startsAs(name, "name")) {
        key = kNameKey;
        at = 4;
    } else if (startsAs(name, "height")) {
        key = kHeightKey;
        at = 6;
    } else if (startsAs(name, "dive")) {
        key = -1;
        at = 4;
    } else {
        return {};
    }
    const char16_t* p = name.utf16();
    const qsizetype n = name.size();
    if (at >= n || p[at] < u'1' || p[at] > u'9') return {};
    qint64 list = 0;
    for (; at < n && p[at] >= u'0' && p[at] <= u'9'; ++at) {
        list = list * 10 + (p[at] - u'0');
        if (list > most) return {};
    }
    if (key >= 0) return at == n ? ListKey{int(list), key} : ListKey{};
    if (at + 2 != n || p[at] != u'-' || p[at + 1] < u'1' || p[at + 1] > u'0' + DiveLists::kDives) return {};
    return {int(list), kHeightKey + (p[at + 1] - u'0')};
}

// Appends the decimal digits of n to the characters at out; gives their end.
char* putNumber(char* out, qint64 n) {
    char digits[24];
    int length = 0;
    do {
        digits[length++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (length > 0) *out++ = digits[--length];
    return out;
}

// The keys a close writes, as the settings file's writer asks for them.
class ListsKeys : public platform::ini::KeyWrites {
public:
    explicit ListsKeys(const DiveLists& lists) : lists_(lists), count_(QString::number(lists.count())) {}

    qsizetype size() const override { return kFirstListKey + qsizetype(lists_.count()) * kKeysAList; }

    void key(qsizetype i, QString& out) const override {
        if (i == kCountKey || i == kLastKey) {
            out = i == kCountKey ? QStringLiteral("Count") : QStringLiteral("Last");
            return;
        }
        const int list = int((i - kFirstListKey) / kKeysAList + 1);
        const int key = int((i - kFirstListKey) % kKeysAList);
        if (list != numberedList_) {
            numberEnd_ = putNumber(number_, list);
            numberedList_ = list;
        }
        char name[48];
        const char* prefix = key == kNameKey ? "Name" : key == kHeightKey ? "Height" : "Dive";
        char* end = name;
        while (*prefix) *end++ = *prefix++;
        for (const char* c = number_; c < numberEnd_; ++c) *end++ = *c;
        if (key > kHeightKey) {
            *end++ = '-';
            *end++ = char('0' + key - kHeightKey);
        }
        out.resize(end - name);
        char16_t* o = reinterpret_cast<char16_t*>(out.data());
        for (const char* c = name; c < end; ++c) *o++ = char16_t(*c);
    }

    QStringView value(qsizetype i, QString&) const override {
        if (i == kCountKey) return count_;
        if (i == kLastKey) return lists_.current();
        const int list = int((i - kFirstListKey) / kKeysAList + 1);
        const int key = int((i - kFirstListKey) % kKeysAList);
        // A list's keys are mostly asked for one after another: its texts are
        // taken out together, numbered as its keys are.
        if (list != cachedList_) {
            lists_.texts(list, cached_, cachedBuffer_);
            cachedList_ = list;
        }
        return cached_[size_t(key)];
    }

    qsizetype indexOf(QStringView folded) const override {
        if (is(folded, "count")) return kCountKey;
        if (is(folded, "last")) return kLastKey;
        // The table may hold more lists than a file can give.
        const ListKey key = listKey(folded, lists_.count());
        if (key.list == 0) return -1;
        return kFirstListKey + qsizetype(key.list - 1) * kKeysAList + key.key;
    }

private:
    const DiveLists& lists_;
    const QString count_;
    mutable int numberedList_ = 0;  // the list whose number is spelt in number_
    mutable char number_[24] = {};
    mutable char* numberEnd_ = number_;
    mutable int cachedList_ = 0;
    mutable DiveLists::Texts cached_;
    mutable QString cachedBuffer_;
};

}  // namespace

// One pass over the section, its keys in whatever order they stand.
DiveLists readDiveLists(platform::IniFile& ini) {
    std::optional<qint32> count;
    std::optional<QString> last;
    DiveLists::Builder lists;
    ini.readSection(kSection, [&](QStringView name, QStringView value) {
        if (is(name, "count")) {
            if (!count) count = platform::numbers::tryStrToInt(value.toString()).value_or(0);
        } else if (is(name, "last")) {
            if (!last) last = value.toString();
        } else if (const ListKey key = listKey(name, kMaxStoredLists); key.list != 0) {
            lists.set(key.list, key.key, value);  // the first of a name counts
        }
    });
    DiveLists::Texts missing = {u"???", u"0"};
    DiveLists read = std::move(lists).finish(qMin(count.value_or(0), kMaxStoredLists), missing);
    read.setCurrent(last.value_or(QStringLiteral("0")));
    return read;
}

void writeDiveLists(platform::IniFile& ini, const DiveLists& lists) {
    ini.writeSection(kSection, ListsKeys(lists));
}
