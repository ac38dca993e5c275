// The text of an INI file as the old private-profile functions read it: "[name]"
// headers and "key=value" lines under them, names matched without regard to case,
// the first section and the first key of a name counting, lines before the first
// header in no section. An edit rewrites only the line it changes; new keys go
// after their section's last key line, new sections at the end. Every byte that
// no edit touched renders back as it was read. Knows nothing about files.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "ini_encoding.h"

namespace platform::ini {

struct NameView;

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
        qint32 insertAt = -1;  // where added keys go in text_; -1 for an added section
        qint32 firstAdded = -1;
        qint32 lastAdded = -1;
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

    void parse();
    void parseLine(qsizetype start, qsizetype end, qsizetype next, Coding coding, qint32& current);
    void linkBatch();
    NameView nameOf(const Entry& e, QString& buffer) const;
    QByteArrayView store(const Entry& e) const {
        return e.inArena ? QByteArrayView(arena_) : QByteArrayView(text_);
    }
    QByteArrayView valueBytes(const Entry& e) const;
    QString valueOf(const Entry& e) const;
    bool valueIs(const Entry& e, QStringView value) const;
    qint32 find(quint64 hash, const NameView& name, bool header, qint32 section) const;
    // Adds the entry under the hash unless one of the same name is there; gives that one.
    qint32 findOrLink(quint64 hash, qint32 entry);
    qint32 findSection(QStringView name) const;
    qint32 findKey(qint32 section, const NameView& name) const;
    Entry addedLine(qint32 section, bool header, QStringView name, std::initializer_list<QStringView> parts);
    qint32 addSection(QStringView name);
    void addKey(qint32 section, QStringView key, QStringView value, quint64 hash);
    void rewrite(Entry& e, QStringView value);
    Coding codingFor(Coding lineCoding) const;
    // Appends a line's parts in the coding, or in UTF-8 where they do not fit;
    // gives the coding used and each part's start.
    Coding appendLine(Coding preferred, std::initializer_list<QStringView> parts, qint32* starts);

    QByteArray text_;
    QByteArray arena_;  // lines written, each once
    bool generalised_ = false;
    bool sawUtf8_ = false;        // a line of non-ASCII UTF-8
    bool saw1252_ = false;        // a line read as Windows-1252
    QByteArray lineEnd_;          // the file's first line end, for added lines
    std::vector<Entry> entries_;  // those read in file order, then those added
    qint32 readEntries_ = 0;
    std::vector<Section> sections_;  // those read in file order, then those added
    qint32 readSections_ = 0;
    HashIndex index_;
    Pending batch_[kBatch];
    int batchSize_ = 0;
    // The program reads and writes keys in the file's order: the entry after the
    // last one found is tried before any hashing.
    mutable qint32 lastSection_ = -1;
    mutable QString lastSectionName_;  // as asked for
    mutable qint32 lastKey_ = -1;
};

}  // namespace platform::ini
