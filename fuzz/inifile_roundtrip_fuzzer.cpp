// Reads a file, writes a few keys, reads the result back: a save may change
// only what it was asked to, what it writes must read back equal, a save of
// what was read gives the same bytes, and a second identical save changes
// nothing. A section read or written in one pass must give exactly what key by
// key gives, and so must the remembered lists read and written through a
// settings file. Built and run by scripts/fuzz (libFuzzer); not part of the tests.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/lists_file.h"
#include "lists_key_by_key.h"
#include "platform/ini_document.h"
#include "platform/ini_encoding.h"
#include "platform/ini_syntax.h"
#include "platform/inifile.h"

using platform::ini::Document;

namespace {

// The texts involved, shown when a check fails.
QByteArray g_read;
QByteArray g_saved;
QByteArray g_again;

QByteArray shown(const QByteArray& text) {
    QByteArray out;
    for (const char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += c;
        } else {
            out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            if (c == '\n') out += '\n';
        }
    }
    return out;
}

[[noreturn]] void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "round trip broken: %s %s\nread:\n%s\nsaved:\n%s\nsaved again:\n%s\n", what,
                 qPrintable(detail), shown(g_read).constData(), shown(g_saved).constData(),
                 shown(g_again).constData());
    std::abort();
}

void expect(bool holds, const char* what, const QString& detail = QString()) {
    if (!holds) fail(what, detail);
}

// What a written value reads back as, told apart from the writer's own rules:
// line breaks become blanks, lone surrogates U+FFFD outside UTF-16.
QString stored(const QString& value, bool utf16) {
    QString s = value;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
        } else if ((u < 0x20 && u != u'\t') || u == 0x85 || u == 0x2028 || u == 0x2029) {
            s[i] = u' ';
        } else if (QChar::isSurrogate(u) && !utf16) {
            s[i] = QChar(0xFFFD);
        }
    }
    return s;
}

std::optional<QString> lookUp(const std::vector<Document::Item>& items, const QString& section,
                              const QString& key) {
    for (const auto& item : items) {
        if (Document::sameName(item.section, section) && Document::sameName(item.key, key)) return item.value;
    }
    return std::nullopt;
}

void expectSameItems(const std::vector<Document::Item>& a, const std::vector<Document::Item>& b,
                     const char* what) {
    expect(a.size() == b.size(), what, QStringLiteral("%1 items against %2").arg(a.size()).arg(b.size()));
    for (size_t i = 0; i < a.size(); ++i) {
        expect(a[i].section == b[i].section && a[i].key == b[i].key && a[i].value == b[i].value, what,
               QStringLiteral("[%1] %2=%3 against [%4] %5=%6")
                   .arg(a[i].section, a[i].key, a[i].value, b[i].section, b[i].key, b[i].value));
    }
}

// A name from the input: text, raw UTF-16 units (lone surrogates too), or one of
// the file's names in other letter case.
QString name(FuzzedDataProvider& in, const std::vector<Document::Item>& items, bool section) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return QString::fromUtf8(in.ConsumeRandomLengthString(24));
        case 1: {
            const std::string bytes = in.ConsumeRandomLengthString(24);
            return QString(reinterpret_cast<const QChar*>(bytes.data()), qsizetype(bytes.size() / 2));
        }
        default:
            if (items.empty()) return QStringLiteral("K");
            const auto& item = items[in.ConsumeIntegralInRange<size_t>(0, items.size() - 1)];
            const QString& n = section ? item.section : item.key;
            return in.ConsumeBool() ? n.toUpper() : n;
    }
}

struct Write {
    QString section;
    QString key;
    QString value;
};

QString foldedName(const QString& name) { return platform::ini::NameView::ofText(name).folded(); }

// Each name once, with its last value, in the order first written.
std::vector<Write> lastOfEach(const std::vector<Write>& writes) {
    std::vector<Write> last;
    for (const auto& w : writes) {
        auto same = std::find_if(last.begin(), last.end(), [&](const Write& l) {
            return Document::sameName(l.section, w.section) && Document::sameName(l.key, w.key);
        });
        if (same == last.end()) {
            last.push_back(w);
        } else {
            same->value = w.value;
        }
    }
    return last;
}

class Writes : public platform::ini::KeyWrites {
public:
    explicit Writes(const std::vector<Write>& writes) : writes_(writes) {}
    qsizetype size() const override { return qsizetype(writes_.size()); }
    void key(qsizetype i, QString& out) const override { out = writes_[size_t(i)].key; }
    QStringView value(qsizetype i, QString&) const override { return writes_[size_t(i)].value; }
    qsizetype indexOf(QStringView folded) const override {
        for (size_t i = 0; i < writes_.size(); ++i)
            if (foldedName(writes_[i].key) == folded) return qsizetype(i);
        return -1;
    }

private:
    const std::vector<Write>& writes_;
};

// The keys of a section as a pass over it shows them, the first of each name kept.
std::vector<std::pair<QString, QString>> visited(const Document& doc, const QString& section) {
    std::vector<std::pair<QString, QString>> out;
    doc.forEachKey(section, [&](QStringView name, QStringView value) {
        for (const auto& seen : out)
            if (seen.first == name) return;
        out.emplace_back(name.toString(), value.toString());
    });
    return out;
}

void expectVisitedAsItems(const Document& doc, const QString& section) {
    std::vector<std::pair<QString, QString>> expected;
    for (const auto& item : doc.items())
        if (Document::sameName(item.section, section))
            expected.emplace_back(foldedName(item.key), item.value);
    const auto got = visited(doc, section);
    expect(got == expected, "a pass over a section shows other keys", section);
}

// One section written in one pass against the same keys written one by one,
// with writes to other sections before and after.
void expectOnePassAsKeyByKey(const QByteArray& text, bool utf16, const std::vector<Write>& before,
                             const QString& section, const std::vector<Write>& keys,
                             const std::vector<Write>& after) {
    Document byKey(text, utf16);
    Document onePass(text, utf16);
    for (const auto& w : before) {
        byKey.setValue(w.section, w.key, w.value);
        onePass.setValue(w.section, w.key, w.value);
    }
    for (const auto& w : keys) byKey.setValue(section, w.key, w.value);
    onePass.setValues(section, Writes(keys));
    g_saved = byKey.render();
    g_again = onePass.render();
    expect(g_again == g_saved, "a section written in one pass differs", section);
    for (const auto& w : after) {
        try {
            onePass.setValue(w.section, w.key, w.value);
        } catch (const std::logic_error&) {
            continue;  // the keys of a section added in one pass
        }
        byKey.setValue(w.section, w.key, w.value);
    }
    g_saved = byKey.render();
    g_again = onePass.render();
    expect(g_again == g_saved, "writes after a one-pass section differ", section);
    expectSameItems(byKey.items(), onePass.items(), "a section written in one pass reads back otherwise");
}

// One settings file for each fuzzing process, in memory where it can be: a save syncs it.
QString settingsFile() {
    static const QDir folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QDir(QStringLiteral("/dev/shm")) : QDir::temp();
    static const QString name = folder.filePath(QStringLiteral("inifile_fuzz_%1.ini").arg(getpid()));
    return name;
}

void putFile(const QByteArray& bytes) {
    QFile file(settingsFile());
    expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
           "the settings file cannot be written");
}

QByteArray fileBytes() {
    QFile file(settingsFile());
    expect(file.open(QIODevice::ReadOnly), "the settings file cannot be read");
    return file.readAll();
}

// The remembered lists of the file read in one pass and key by key, then
// written back both ways: the table as read or changed, read first as after a
// broken start or not, another section's keys written before or after.
void expectListsAsKeyByKey(const QByteArray& file, FuzzedDataProvider& ops,
                           const std::vector<Document::Item>& items) {
    putFile(file);
    DiveLists read;
    {
        platform::IniFile ini(settingsFile());
        read = readDiveLists(ini);
        const QString difference = listsDifference(read, readKeyByKey(ini));
        expect(difference.isEmpty(), "the lists read in one pass differ", difference);
    }
    DiveLists table = read;
    if (ops.ConsumeBool()) {
        table.clear();
        for (int n = 2; n <= read.count(); ++n) table.append(read.list(n));
        DiveLists::List list{name(ops, items, false), name(ops, items, false), {}};
        for (QString& code : list.codes) code = ops.ConsumeBool() ? name(ops, items, false) : QString();
        if (ops.ConsumeBool()) list.name += QString(2100, u'n');
        table.append(list);
        table.setCurrent(name(ops, items, false));
    }
    const bool readFirst = ops.ConsumeBool();
    const bool otherAfter = ops.ConsumeBool();
    // A single write to the lists' section after its pass is refused by design.
    QString other = name(ops, items, true);
    if (Document::sameName(other, QStringLiteral("DiveLists"))) other = QStringLiteral("Form");
    const auto save = [&](auto readLists, auto writeLists) {
        putFile(file);
        platform::IniFile ini(settingsFile());
        if (readFirst) readLists(ini);
        if (!otherAfter) ini.writeInteger(other, QStringLiteral("Left"), 7);
        writeLists(ini, table);
        if (otherAfter) ini.writeInteger(other, QStringLiteral("Top"), -7);
        ini.updateFile();
        return fileBytes();
    };
    g_read = file;
    g_saved = save(readKeyByKey, writeKeyByKey);
    g_again = save(readDiveLists, writeDiveLists);
    expect(g_again == g_saved, "the lists written in one pass differ", other);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int writeCount = in.ConsumeIntegralInRange(1, 4);
    const std::string script = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 200));
    const QByteArray file = QByteArray::fromStdString(in.ConsumeRemainingBytesAsString());

    const platform::ini::TextBytes layout = platform::ini::fromFileBytes(file);
    const bool utf16 =
        layout.form == platform::ini::FileForm::Utf16LE || layout.form == platform::ini::FileForm::Utf16BE;
    expect(platform::ini::toFileBytes(layout, layout.text) == file, "file bytes do not convert back");

    g_read = layout.text;
    g_saved.clear();
    g_again.clear();
    Document doc(layout.text, utf16);
    const auto read = doc.items();
    expect(doc.render() == layout.text, "reading alone changes the text");
    {
        Document same(layout.text, utf16);
        for (const auto& item : read) same.setValue(item.section, item.key, item.value);
        expect(same.render() == layout.text, "writing what was read changes the text");
    }

    FuzzedDataProvider ops(reinterpret_cast<const uint8_t*>(script.data()), script.size());
    std::vector<Write> writes;
    for (int i = 0; i < writeCount; ++i) {
        Write w;
        w.section = name(ops, read, true);
        w.key = name(ops, read, false);
        w.value =
            ops.ConsumeBool() ? QString::fromUtf8(ops.ConsumeRandomLengthString(32)) : name(ops, read, false);
        const std::optional<QString> before = doc.value(w.section, w.key);
        doc.setValue(w.section, w.key, w.value);
        const QString expected = before && *before == w.value ? w.value : stored(w.value, utf16);
        expect(doc.value(w.section, w.key) == expected, "a write does not read back", w.key + '=' + w.value);
        writes.push_back(w);
    }

    const QByteArray saved = doc.render();
    g_saved = saved;
    const QByteArray savedFile = platform::ini::toFileBytes(layout, saved);
    const platform::ini::TextBytes again = platform::ini::fromFileBytes(savedFile);
    expect(again.text == saved && again.form == layout.form, "the saved file reads as other text");
    Document reread(saved, utf16);
    expectSameItems(doc.items(), reread.items(), "the saved file reads back otherwise");
    for (const auto& item : read) {
        bool written = false;
        for (const auto& w : writes)
            written |= Document::sameName(w.section, item.section) && Document::sameName(w.key, item.key);
        if (!written) {
            expect(lookUp(reread.items(), item.section, item.key) == item.value, "a key not written changed",
                   item.key);
        }
    }
    // A later close writes each key once, with its last value.
    const std::vector<Write> last = lastOfEach(writes);
    Document twice(saved, utf16);
    for (const auto& w : last) twice.setValue(w.section, w.key, w.value);
    g_again = twice.render();
    expect(g_again == saved, "a second identical save changes the text");

    // The same writes with those of one section in one pass; the section's keys
    // shown by a pass over it, before and after.
    const QString section = writes.front().section;
    std::vector<Write> before;
    std::vector<Write> inSection;
    for (const auto& w : last) {
        if (Document::sameName(w.section, section)) {
            inSection.push_back(w);
        } else {
            before.push_back(w);
        }
    }
    g_saved.clear();
    g_again.clear();
    expectVisitedAsItems(Document(layout.text, utf16), section);
    for (const auto& item : read) expectVisitedAsItems(Document(layout.text, utf16), item.section);
    expectVisitedAsItems(doc, section);
    expectOnePassAsKeyByKey(layout.text, utf16, before, section, inSection, writes);
    std::vector<Write> keysOfFile;
    for (const auto& item : read) {
        if (Document::sameName(item.section, read.front().section))
            keysOfFile.push_back({item.section, item.key, keysOfFile.size() % 2 ? item.key : item.value});
    }
    if (!read.empty())
        expectOnePassAsKeyByKey(layout.text, utf16, {}, read.front().section, lastOfEach(keysOfFile), writes);
    expectListsAsKeyByKey(file, ops, read);
    return 0;
}
