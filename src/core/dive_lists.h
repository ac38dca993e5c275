// The remembered lists, numbered from 1 in the order they were remembered: each
// has a name, a height digit for each of its six dives and six dive codes; and the
// current list's number, as text. Texts are kept as they came, even those that
// make no sense, and converted only where they are used, so a bad one fails there.
// The settings file's keys are lists_file's; showing the lists is the dialog's.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

class DiveLists {
public:
    static constexpr int kDives = 6;  // numbered 1 to 6

    // A list as it is handed in and out.
    struct List {
        QString name;  // as entered, not trimmed
        // The height indexes of dives 1 to 6, one character each ("001122"): read
        // from a file, it may be shorter or hold other characters.
        QString heightDigits;
        std::array<QString, kDives> codes;  // as the code boxes showed them
    };

    // The digit a height index is kept as: "0" to "4", and "9" for a box without a
    // choice, one character so that the later dives' digits stay in place, which
    // loads back as no choice.
    static QChar digitFor(int heightIndex);

    // A list's texts by index: 0 its name, 1 its height digits, 1 + k the code of dive k.
    static constexpr int kTexts = 2 + kDives;
    using Texts = std::array<QStringView, kTexts>;

    int count() const { return static_cast<int>(starts_.size()); }
    // Adds a list after the last; height digits after the sixth are dropped.
    void append(const List& list);
    void append(const Texts& texts);
    // Removes every list; the current list's text stays.
    void clear();

    // Makes a table from lists' texts given in any order, each once.
    class Builder {
    public:
        // Keeps the text as the list's text of that index unless it has one already.
        void set(int number, int index, QStringView text);
        // Lists 1 to count, with the missing texts taken from missing.
        DiveLists finish(int count, const Texts& missing) &&;

    private:
        void leaveOrder();

        QByteArray texts_;  // as a table keeps them
        // While the texts come list by list in index order from list 1, as a file
        // the program wrote holds them, only where each list starts is kept.
        bool ordered_ = true;
        std::vector<qsizetype> starts_;
        int nextIndex_ = 0;                           // of the list after the last started one
        std::vector<std::array<qint32, kTexts>> at_;  // otherwise 1 + where each text is; 0: none
    };

    // The texts of the list with this number. There is no list 0, and a list above
    // the last one reads as empty texts, as nothing is stored there; a negative
    // number raises EListError ("List index out of bounds (-1)").
    List list(int number) const;
    QString name(int number) const;
    QString heightDigits(int number) const;
    QString code(int number, int dive) const;
    // The dive's height digit converted to a whole number; a digit that is no
    // number, or none, raises EConvertError ("'a' is not a valid integer value").
    qint32 height(int number, int dive) const;
    // A list's texts without a string of their own, as views of buffer; number
    // from 1 to count().
    void texts(int number, Texts& out, QString& buffer) const;

    // The current list's number as text: "0" for none, empty until first set.
    const QString& current() const { return current_; }
    void setCurrent(const QString& text) { current_ = text; }
    // The current list's number; raises EConvertError when the text is no number.
    qint32 currentNumber() const;

    // The table a close writes when the stored lists were never read (a first show
    // that stopped before the settings): the stored lists, then those remembered
    // in this run. A list made current in this run stays current under its new
    // number; with none made current the stored current list stays.
    static DiveLists afterBrokenStart(const DiveLists& stored, const DiveLists& thisRun);

private:
    // A hundred thousand lists must fit in little room: a list's eight texts lie
    // one after another in texts_, in the order of their indexes (which is the
    // settings file's), each as its length and kind, then its characters, one
    // byte each where all are Latin-1 and two where not.
    const char* find(int number) const;
    static const char* skip(const char* text);
    static QString decode(const char* text);
    static void appendText(QByteArray& to, QStringView text);

    QByteArray texts_;
    std::vector<qsizetype> starts_;  // where each list's texts begin
    QString current_;
};
