// The text of an INI file as the old private-profile functions read it: "[name]"
// headers and "key=value" lines under them, names matched without regard to case,
// the first section and the first key of a name counting, lines before the first
// header in no section. An edit rewrites only the line it changes; new keys go
// after their section's last key line, new sections at the end. Every byte that
// no edit touched renders back as it was read. Knows nothing about files.
//
// Reading finds only the headers; a section's key lines are looked at when a key
// of it is first asked for. A whole section can be read and written in one pass
// over its text (forEachKey, setValues), with no key-by-key model of it.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ini_encoding.h"

namespace platform::ini {

struct NameView;

// Keys written in one go, each name once, in the order they are written.
class KeyWrites {
public:
    virtual ~KeyWrites() = default;
    virtual qsizetype size() const = 0;
    // The i-th key's name, into out.
    virtual void key(qsizetype i, QString& out) const = 0;
    // The i-th key's value, a view of buffer or of text that outlives the call.
    virtual QStringView value(qsizetype i, QString& buffer) const = 0;
    // The i whose name has this folded form (NameView::folded), or -1.
    virtual qsizetype indexOf(QStringView folded) const = 0;
};

class Document {
public:
    // The text as TextBytes holds it; generalisedUtf8 for a UTF-16 file's.
    explicit Document(QByteArray text = QByteArray(), bool generalisedUtf8 = false);

    // The value without its surrounding blanks and one pair of matching quotes,
    // single or double, and not cut; nullopt when the section or key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;
    // Line breaks in names and values become blanks, and lone surrogates U+FFFD
    // unless the text is UTF-16; names lose their surrounding blanks. Writing the
    // value a key already has leaves its line as it is.
    void setValue(QStringView section, QStringView key, QStringView value);
    QByteArray render() const;

    // Every key line of the section in file order, its name folded and its value
    // as value() gives it; a name met again after its first line may be shown
    // again, though only the first counts. Keys written in this pass show as written,
    // apart from those added to a new section by setValues, which are not shown.
    void forEachKey(QStringView section, const std::function<void(QStringView, QStringView)>& visit) const;
    // The same as setValue for each key in order, in one pass over the section's
    // lines. The section takes no more writes in this pass, and when setValues
    // added it, no single reads either (std::logic_error).
    void setValues(QStringView section, const KeyWrites& keys);

    // Every key that a read finds, section by section: for tests.
    struct Item {
        QString section;
        QString key;
        QString value;
    };
    std::vector<Item> items() const;
    // Whether two names find the same section or key.
    static bool sameName(QStringView a, QStringView b);

private:
    // A header or a key line that counts.
    struct Entry {
        qint32 readFrom = -1;  // the line as read, without its end; -1 for an added line
        qint32 readTo = -1;
        qint32 from = 0;  // the line now: in text_, or in arena_ once written
        qint32 to = 0;
        qint32 nameAt = 0;  // the name as spelt, with its quotes when quoted
        qint32 nameLength = 0;
        qint32 valueAt = 0;  // key lines: the value runs from here to the line's end
        qint32 section = 0;
        qint32 sameHash = -1;   // the next entry whose names hash alike
        qint32 nextAdded = -1;  // added keys of a section, in the order written
        Coding coding = Coding::Utf8;
        bool inArena = false;
        bool quoted = false;
        bool header = false;
    };
    struct Section {
        qint32 header = 0;
        qint32 bodyFrom = -1;  // its lines in text_, after the header up to the next one
        qint32 bodyTo = -1;
        qint32 insertAt = -1;  // where added keys go in text_, once parsed
        qint32 firstKey = -1;  // its key lines in entries_, once parsed
        qint32 keyCount = 0;
        qint32 firstAdded = -1;
        qint32 lastAdded = -1;
        qint32 bulkFrom = -1;  // an added section's keys from setValues, in arena_
        qint32 bulkTo = -1;
        bool parsed = false;
        bool onePass = false;  // written by setValues
    };

    // Names' hashes to 1 + the latest entry of that hash. Open addressing over
    // small slots: a lookup costs one cache line, which QHash's spans do not.
    class HashIndex {
    public:
        qint32 value(quint64 hash) const;  // 0 when none
        qint32& operator[](quint64 hash);  // 0 for a hash not there yet
        void prefetch(quint64 hash) const;

    private:
        struct Slot {
            quint32 check = 0;
            qint32 value = 0;
        };
        void grow();
        std::vector<Slot> slots_;
        size_t used_ = 0;
    };

    // Key lines wait here while their slots in the index are fetched.
    struct Pending {
        Entry entry;
        quint64 hash;
    };
    static constexpr int kBatch = 16;

    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;  // without its line end
        qsizetype next = 0;
        Coding coding = Coding::Utf8;
        bool high = false;  // a byte over 0x7F
    };
    // Walks the lines of store from from to to.
    class Lines {
    public:
        Lines(QByteArrayView store, qsizetype from, qsizetype to, bool generalised)
            : d_(store.data()), pos_(from), to_(to), generalised_(generalised) {}
        bool next(Line& line);

    private:
        const char* d_;
        qsizetype pos_;
        qsizetype to_;
        bool generalised_;
    };

    void parse();
    // Whether the line is a header (or, with header false, a key line) and its entry.
    static bool parseEntry(const char* d, const Line& line, bool header, Entry& e);
    void parseKeys(qint32 section) const;  // its key lines into entries_, once
    void linkBatch() const;
    // Parses its keys; refuses what a section written in one pass cannot take.
    qint32 sectionFor(qint32 headerEntry, bool writing) const;
    // The name as lookups compare it: a view of out.
    QStringView folded(const Entry& e, QString& nameBuffer, QString& out) const;
    void setValuesInText(qint32 section, const KeyWrites& keys);
    void shiftAfter(qsizetype at, qint32 delta);  // positions in text_ from at on
    QByteArray lineEnd() const;                   // for added lines
    NameView nameOf(const Entry& e, QString& buffer) const;
    QByteArrayView store(const Entry& e) const {
        return e.inArena ? QByteArrayView(arena_) : QByteArrayView(text_);
    }
    QByteArrayView valueBytes(const Entry& e) const;
    QString valueOf(const Entry& e) const;
    bool valueIs(const Entry& e, QStringView value) const;
    qint32 find(quint64 hash, const NameView& name, bool header, qint32 section) const;
    // Adds the entry under the hash unless one of the same name is there; gives that one.
    qint32 findOrLink(quint64 hash, qint32 entry) const;
    qint32 findSection(QStringView name) const;
    qint32 findKey(qint32 section, const NameView& name) const;
    Entry addedLine(qint32 section, bool header, QStringView name, std::initializer_list<QStringView> parts);
    qint32 addSection(QStringView name);
    void addKey(qint32 section, QStringView key, QStringView value, quint64 hash);
    // Appends a new key line to out, without its line end.
    void appendKeyLine(QStringView key, QStringView value, QByteArray& out) const;
    void rewrite(Entry& e, QStringView value);
    // Appends the line of e with this value to out; gives its coding and the
    // parts' starts (lead, name, what follows the name, value).
    Coding rewrittenLine(const Entry& e, QStringView value, QByteArray& out, qint32* starts,
                         bool& quoted) const;
    Coding codingFor(Coding lineCoding) const;
    // Appends a line's parts to out in the coding, or in UTF-8 where they do not
    // fit; gives the coding used and each part's start.
    static Coding appendLine(QByteArray& out, Coding preferred, std::initializer_list<QStringView> parts,
                             qint32* starts);

    QByteArray text_;
    QByteArray arena_;  // lines written, each once
    bool generalised_ = false;
    bool sawUtf8_ = false;  // a line of non-ASCII UTF-8
    bool saw1252_ = false;  // a line read as Windows-1252
    bool edited_ = false;   // something renders otherwise than it was read
    QByteArray lineEnd_;    // the file's first line end, for added lines
    // Headers as read, key lines as their sections are parsed, then those added.
    mutable std::vector<Entry> entries_;
    mutable std::vector<Section> sections_;  // those read in file order, then those added
    qint32 readSections_ = 0;
    mutable HashIndex index_;
    mutable Pending batch_[kBatch];
    mutable int batchSize_ = 0;
    // The program reads and writes keys in the file's order: the entry after the
    // last one found is tried before any hashing.
    mutable qint32 lastSection_ = -1;
    mutable QString lastSectionName_;  // as asked for
    mutable qint32 lastKey_ = -1;
};

}  // namespace platform::ini
