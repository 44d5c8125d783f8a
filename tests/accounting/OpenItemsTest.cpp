// "Documentos Vivos" over a statement's loaded lines: which documents are
// open, the empty document as a group of its own, and the display copy.
#include <gtest/gtest.h>

#include "accounting/OpenItems.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo {
namespace {

using dataset::FieldType;
using testsupport::C;

// Checks which lines of an account statement count as open items, and how the display settings of
// one field are copied to another. Short literal lines are turned into a table by fill(), passed
// through LoadOpenItemsSource and BuildOpenItems by shownRows(), and come back as texts that are
// easy to compare. A document is open when the debits less the credits of all its lines are not
// zero, and then each of its lines is shown. No database is used; the tables live in memory.
struct Line {
    const char *documento;
    const char *debe;
    const char *haber;
    int day;
};

// A lines table shaped as the statement's (the fields the window needs).
void fill(dataset::MemTable &t, const std::vector<Line> &lines)
{
    // The field definitions must all be in place before CreateTable, which builds the table from
    // them.
    t.addFieldDef(QStringLiteral("Numero"), FieldType::Integer);
    t.addFieldDef(QStringLiteral("Linea"), FieldType::Integer);
    t.addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
    t.addFieldDef(QStringLiteral("Concepto"), FieldType::String, 120);
    t.addFieldDef(QStringLiteral("Documento"), FieldType::String, 100);
    t.addFieldDef(QStringLiteral("Debe"), FieldType::BCD);
    t.addFieldDef(QStringLiteral("Haber"), FieldType::BCD);
    t.CreateTable();
    int n = 0;
    for (const Line &l : lines) {
        t.Append();
        // Numero counts up from 1 in the order given and Linea is always 1, so each line stands as
        // an entry of its own.
        t.FieldByName(QStringLiteral("Numero"))->setAsInteger(++n);
        t.FieldByName(QStringLiteral("Linea"))->setAsInteger(1);
        // Days fall in January 2024. An invalid QTime with a valid date makes Qt use midnight.
        t.FieldByName(QStringLiteral("Fecha"))->setAsDateTime(QDateTime(QDate(2024, 1, l.day), QTime()));
        t.FieldByName(QStringLiteral("Documento"))->setAsString(QString::fromUtf8(l.documento));
        t.FieldByName(QStringLiteral("Debe"))->setAsCurrency(C(l.debe));
        t.FieldByName(QStringLiteral("Haber"))->setAsCurrency(C(l.haber));
        t.Post();
    }
}

// "document:debe-haber" of the shown rows, in their order.
QStringList shownRows(const std::vector<Line> &lines, bool openOnly)
{
    dataset::MemTable lineTable;
    fill(lineTable, lines);
    dataset::MemTable source;
    dataset::MemTable shown;
    // The source has to be loaded before the rows to show are built from it; openOnly chooses
    // between the open documents and all of them.
    LoadOpenItemsSource(source, &lineTable);
    BuildOpenItems(source, shown, openOnly);
    QStringList out;
    // Debit less credit puts each row in one signed number, so a payment of 100 on F1 reads
    // "F1:-100".
    for (shown.First(); !shown.Eof(); shown.Next())
        out << shown.FieldByName(QStringLiteral("Documento"))->AsString() + u':'
                + (shown.FieldByName(QStringLiteral("Debe"))->AsCurrency()
                    - shown.FieldByName(QStringLiteral("Haber"))->AsCurrency())
                      .toString(0);
    return out;
}

TEST(OpenItemsTest, OpenDocumentsAreThoseWhoseLinesDoNotNetToZero)
{
    // In "part paid", 121 less 100 leaves 21, so both lines appear with their own amounts and not
    // the remaining 21. Lines without a document net together as one group: 10 less 4 leaves 6, so
    // both are open while F1 is settled. F1 and f1, or F1 with and without a trailing blank, are
    // different documents, so 10 and -10 do not cancel. B nets to zero and drops out without
    // affecting A and C on either side.
    const struct {
        const char *name;
        std::vector<Line> lines;
        QStringList open;
    } cases[] = {
        {"settled invoice", {{"F1", "121", "0", 1}, {"F1", "0", "121", 2}}, {}},
        {"part paid", {{"F1", "121", "0", 1}, {"F1", "0", "100", 2}}, {"F1:121", "F1:-100"}},
        {"single line", {{"F2", "50", "0", 3}}, {"F2:50"}},
        {"single zero line", {{"F3", "0", "0", 3}}, {}},
        {"empty document", {{"", "10", "0", 1}, {"", "0", "4", 2}, {"F1", "5", "0", 3}, {"F1", "0", "5", 4}},
            {":10", ":-4"}},
        // Documents are compared as stored.
        {"case counts", {{"F1", "10", "0", 1}, {"f1", "0", "10", 2}}, {"F1:10", "f1:-10"}},
        {"blanks count", {{"F1", "10", "0", 1}, {"F1 ", "0", "10", 2}}, {"F1:10", "F1 :-10"}},
        {"between others",
            {{"A", "1", "0", 1}, {"B", "7", "0", 1}, {"B", "0", "7", 2}, {"C", "0", "2", 1}, {"C", "0", "1", 2}},
            {"A:1", "C:-2", "C:-1"}},
    };
    for (const auto &c : cases) {
        QStringList open = shownRows(c.lines, true);
        QStringList expected = c.open;
        // Within a document the order is the date's; compare as sets there.
        open.sort();
        expected.sort();
        // These are still lists after sorting, so a row shown twice or left out fails the
        // comparison.
        EXPECT_EQ(open, expected) << c.name;
    }
}

TEST(OpenItemsTest, AllShowsEveryLineByDocumentAndDate)
{
    // The input is out of order by both document and date, so the expected order can only come
    // from sorting. F1 nets to zero and is shown all the same, because openOnly is false.
    const std::vector<Line> lines {{"F2", "5", "0", 3}, {"F1", "0", "121", 2}, {"F1", "121", "0", 1}};
    EXPECT_EQ(shownRows(lines, false), (QStringList {"F1:121", "F1:-121", "F2:5"}));
    // The open ones come by document and date too.
    const std::vector<Line> partly {{"F1", "0", "100", 2}, {"F1", "121", "0", 1}};
    // The payment comes first in the input but is dated a day later, so it must follow the
    // invoice.
    EXPECT_EQ(shownRows(partly, true), (QStringList {"F1:121", "F1:-100"}));
}

TEST(OpenItemsTest, DisplayIsCopiedFieldByField)
{
    dataset::MemTable a;
    a.addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
    a.addFieldDef(QStringLiteral("Debe"), FieldType::BCD);
    a.addFieldDef(QStringLiteral("Concepto"), FieldType::String, 20);
    a.CreateTable();
    dataset::MemTable b;
    // The structure of b is taken before any display setting is made on a, so whatever b shows
    // later was brought by CopyFieldDisplay.
    b.LoadFromDataSet(&a, true);
    a.FieldByName(QStringLiteral("Fecha"))->setDisplayFormat(QStringLiteral("dd/mm/yy"));
    a.FieldByName(QStringLiteral("Debe"))->setDisplayFormat(QStringLiteral("#,##0.00"));
    a.FieldByName(QStringLiteral("Debe"))->setDisplayLabel(QStringLiteral("Cargo"));
    // The text field is given a format on purpose: an empty one on b then means that it was left
    // out, not that there was nothing to copy.
    a.FieldByName(QStringLiteral("Concepto"))->setDisplayFormat(QStringLiteral("no"));
    a.FieldByName(QStringLiteral("Concepto"))->setVisible(false);
    a.FieldByName(QStringLiteral("Concepto"))->setDisplayWidth(7);
    for (const char *name : {"Fecha", "Debe", "Concepto"})
        CopyFieldDisplay(a.FieldByName(QLatin1String(name)), b.FieldByName(QLatin1String(name)));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Fecha"))->DisplayFormat(), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Debe"))->DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(b.FieldByName(QStringLiteral("Debe"))->DisplayLabel(), QStringLiteral("Cargo"));
    // A text field's format is not copied; its width and visibility are.
    EXPECT_TRUE(b.FieldByName(QStringLiteral("Concepto"))->DisplayFormat().isEmpty());
    EXPECT_FALSE(b.FieldByName(QStringLiteral("Concepto"))->Visible());
    EXPECT_EQ(b.FieldByName(QStringLiteral("Concepto"))->DisplayWidth(), 7);
    // Missing or the same field: nothing happens.
    CopyFieldDisplay(nullptr, b.FieldByName(QStringLiteral("Debe")));
    CopyFieldDisplay(a.FieldByName(QStringLiteral("Debe")), a.FieldByName(QStringLiteral("Debe")));
    // The label copied earlier is still there, so a null source does not reset the target.
    EXPECT_EQ(b.FieldByName(QStringLiteral("Debe"))->DisplayLabel(), QStringLiteral("Cargo"));
}

} // namespace
} // namespace talvo
