#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace talvo {

// The platform's field type codes, as the parser and the query maker's
// columns keep them. The numbering is the platform's, not the data set's own
// FieldType: FilterTypeCode (fwQuery) maps one to the other. A code outside
// this list (0: none) is kept as it is and refused by the parser.
enum class FilterFieldType : quint8 {
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    BCD = 8,
    Date = 9,
    Time = 10,
    DateTime = 11,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
    LargeInt = 25,
};

// What the parser needs to know of a field; typed fields and query columns
// describe themselves with it.
struct TfwFilterField {
    QString sqlName; // the expression written into the condition
    FilterFieldType dataType = FilterFieldType::String;
    QString enumText; // "|No|Si": the item at position n stands for the value n
    bool matchWords = false;
    bool matchAnywhere = false; // a plain text matches anywhere in the value
};

constexpr int PeriodCount = 44;
// The named relative periods, in table order ("Hoy", "Ayer", ...).
const QStringList &PeriodNames();
// Index of a period name (only A to Z fold case), or -1.
int PeriodIndex(const QString &name);

// Turns the filter text a user types for one field ("A*", "10..20",
// "Mes pasado", "NULO", "1|3") into an SQL Server condition. Every value
// the user types reaches the SQL as a literal: texts quoted with their
// apostrophes doubled, numbers and dates rewritten by the program.
class TfwFieldFilterParser final {
public:
    TfwFieldFilterParser() = default;

    bool Parse(const QString &text, const QString &fieldName, FilterFieldType fieldType,
        const QString &enumList = QString(), bool matchWords = false, bool matchAnywhere = false);
    // The same, with the field's own description (its SQL name is written as it is).
    bool Parse(const QString &text, const TfwFilterField &field);

    quint8 ErrorCode() const { return m_errorCode; }
    QString ErrorText() const { return m_errorText; }
    QString SQLText() const { return m_sqlText; }
    bool UseFieldNameAsIs() const { return m_useFieldNameAsIs; }
    void SetUseFieldNameAsIs(bool value) { m_useFieldNameAsIs = value; }
    QString FieldName() const { return m_fieldName; }
    FilterFieldType FieldType() const { return m_fieldType; }
    QStringList EnumItems() const { return m_enumItems; }
    bool MatchWords() const { return m_matchWords; }

    // The day named periods are counted from; a null date (the default)
    // means the current date.
    void SetToday(const QDate &today) { m_today = today; }
    QDate Today() const;

private:
    enum class TokenKind { End, Word, NotEqual, GreaterEqual, LessEqual, Greater, Less };
    struct Failure {
        quint8 code;
        QString text;
    };

    [[noreturn]] static void fail(quint8 code, const QString &text);
    void nextToken();
    bool isWordChar(QChar c) const;
    void openInterval();
    void writeLowerBound();
    void closeInterval();

    QString orList();
    QString andList();
    QString comparison();
    QString term();
    QString rangeTail(QString condition);
    QString emptyValueCondition() const;
    QString valueCondition(const QString &value);
    QString writeComparison(const QString &literal, bool like);
    QString fieldExpr() const;

    quint8 m_errorCode = 0;
    QString m_errorText;
    QString m_sqlText;
    bool m_useFieldNameAsIs = false;
    QString m_fieldName;
    FilterFieldType m_fieldType {};
    QStringList m_enumItems;
    bool m_matchWords = false;
    bool m_matchAnywhere = false;
    QDate m_today;

    QString m_text;
    qsizetype m_pos = 0;
    int m_interval = 0;
    TokenKind m_tokenKind = TokenKind::End;
    QString m_token;
    QString m_operator;
    bool m_noOperator = true;
};

// The dates of a named period (0..43) counted from `today` (null: the
// current date); an open end is a null date. An index out of range changes
// nothing.
void PeriodToDateRange(int index, QDate &fromDate, QDate &toDate, const QDate &today = QDate());
void ListPeriodNames(QStringList &list);
void ListCalendarPeriodNames(QStringList &list);
void ListTaxPeriodCodes(QStringList &list);
// A period name becomes its dates as text ("01-05-2026..31-05-2026",
// "..17-12-2026"); any other text comes back unchanged.
QString ResolvePeriodName(const QString &text, const QDate &today = QDate());
// FromDate starts null (day 0) and ToDate as 31 December 9999. Throws the
// date reader's error on an unreadable date.
void ParseDateRangeText(const QString &text, QDate &fromDate, QDate &toDate);
QString DateRangeToText(const QDate &fromDate, const QDate &toDate);
// One-off parses for "table.field"; empty when the text is blank or refused.
QString DateFilterToSQL(const QString &filterText, const QString &tableName, const QString &fieldName);
QString FilterToSQL(
    const QString &filterText, const QString &tableName, const QString &fieldName, FilterFieldType fieldType);

} // namespace talvo
