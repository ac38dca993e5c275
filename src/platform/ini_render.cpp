#include "ini_document.h"
#include "ini_syntax.h"

namespace platform::ini {

bool Document::sameName(QStringView a, QStringView b) { return NameView::ofText(a) == NameView::ofText(b); }

QByteArray Document::render() const {
    const QByteArray eol = lineEnd_.isEmpty() ? QByteArray("\r\n") : lineEnd_;
    QByteArray out;
    out.reserve(text_.size() + arena_.size() + (qsizetype(entries_.size()) - readEntries_ + 1) * eol.size());
    const auto putLine = [&](const Entry& e) { out.append(store(e).sliced(e.from, e.to - e.from)); };
    const auto endLine = [&] {
        if (!out.isEmpty() && !isLineEnd(out.back())) out.append(eol);
    };
    qsizetype cursor = 0;
    const auto putAdded = [&](const Section& s) {
        if (s.firstAdded < 0) return;
        out.append(QByteArrayView(text_).sliced(cursor, s.insertAt - cursor));
        cursor = s.insertAt;
        endLine();
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded) {
            putLine(entries_[size_t(i)]);
            out.append(eol);
        }
    };
    for (qint32 i = 0; i < readEntries_; ++i) {
        const Entry& e = entries_[size_t(i)];
        if (e.header && e.section > 0) putAdded(sections_[size_t(e.section - 1)]);
        out.append(QByteArrayView(text_).sliced(cursor, e.readFrom - cursor));
        putLine(e);
        cursor = e.readTo;
    }
    if (readSections_ > 0) putAdded(sections_[size_t(readSections_ - 1)]);
    out.append(QByteArrayView(text_).sliced(cursor));
    for (size_t s = size_t(readSections_); s < sections_.size(); ++s) {
        endLine();
        putLine(entries_[size_t(sections_[s].header)]);
        out.append(eol);
        for (qint32 i = sections_[s].firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded) {
            putLine(entries_[size_t(i)]);
            out.append(eol);
        }
    }
    return out;
}

std::vector<Document::Item> Document::items() const {
    std::vector<Item> out;
    QString buffer;
    const auto item = [&](const QString& section, const Entry& e) {
        out.push_back({section, nameOf(e, buffer).toString(), valueOf(e)});
    };
    for (const Section& s : sections_) {
        const QString section = nameOf(entries_[size_t(s.header)], buffer).toString();
        for (qint32 i = s.header + 1; i < readEntries_ && !entries_[size_t(i)].header; ++i)
            item(section, entries_[size_t(i)]);
        for (qint32 i = s.firstAdded; i >= 0; i = entries_[size_t(i)].nextAdded)
            item(section, entries_[size_t(i)]);
    }
    return out;
}

}  // namespace platform::ini
