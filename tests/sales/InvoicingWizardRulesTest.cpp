// The batch invoicing window's rules: the question about a date other than
// today, the grouping key (customers 7 and 70 apart, the project only by the
// company setting, the ship-to code only for its grouping) and the walk over
// the sorted keys that gives the notes of each invoice.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "sales/InvoicingWizardRules.h"

namespace talvo::sales {
namespace {

TEST(InvoicingWizardRulesTest, DateQuestionsCountWholeDays)
{
    // A fixed day keeps the counts exact. Forty days on is 19 April, so the difference has to run
    // across the end of a month.
    const QDate today(2026, 3, 10);
    struct Case {
        QDate fecha;
        const char *question;
    };
    // An empty question means that there is nothing to confirm, which is the case for today's
    // date.
    const Case cases[] = {
        {today, ""},
        {today.addDays(-1), "¿Confirma que la fecha de la factura sea pasada (1 dias) ?"},
        {today.addDays(40), "¿Confirma que la fecha de la factura sea futura (40 dias) ?"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.fecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(InvoiceDateQuestion(k.fecha, today), QString::fromUtf8(k.question));
    }
}

TEST(InvoicingWizardRulesTest, ConfirmingAPastDateAsksAndNoStopsSilently)
{
    // Takes the place of the real message boxes: answers are queued before a call, and the texts
    // shown are recorded.
    TfwScriptedMessages boxes;
    EXPECT_NO_THROW(ConfirmInvoiceDate(QDate::currentDate(), WindowAsk()));
    EXPECT_TRUE(boxes.texts().isEmpty());
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // Answering No raises EAbort, so a caller has to let it pass for the invoicing to stop.
    EXPECT_THROW(ConfirmInvoiceDate(QDate::currentDate().addDays(-1), WindowAsk()), EAbort);
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_NO_THROW(ConfirmInvoiceDate(QDate::currentDate().addDays(-1), WindowAsk()));
    // One text for each of the two past dates; the call with today's date added none.
    EXPECT_EQ(boxes.texts().size(), 2);
}

// Series and payment method are the same in every row, so only the customer, grouping, project or
// ship-to code passed in can separate two notes.
TInvoicingRow row(const char *numero, int cliente, int agrupa = 0, const char *proyecto = "", const char *envio = "")
{
    TInvoicingRow r;
    r.Numero = QString::fromLatin1(numero);
    r.Serie = 1;
    r.FraCliente = cliente;
    r.FormaPago = QStringLiteral("CONTADO");
    r.AgrupaAlbaranes = agrupa;
    r.Proyecto = QString::fromLatin1(proyecto);
    r.EnvCodigo = QString::fromLatin1(envio);
    return r;
}

// Collects the groups until NextGroup returns false, and checks that the walk then reports itself
// done. The same list is handed in each time and copied out after every successful call.
QList<QStringList> groups(const QList<TInvoicingRow> &rows, bool byProject)
{
    TInvoicingGroups walk(rows, byProject);
    QList<QStringList> out;
    QStringList notes;
    while (walk.NextGroup(notes))
        out << notes;
    EXPECT_TRUE(walk.Done());
    return out;
}

TEST(InvoicingWizardRulesTest, GroupsOfTheNotes)
{
    struct Case {
        const char *name;
        QList<TInvoicingRow> rows;
        bool byProject;
        QList<QStringList> groups;
    };
    // The value of AgrupaAlbaranes decides the split: 0 joins a customer's notes, 1 gives each
    // note its own invoice, 2 also separates by ship-to code. Groups come out in key order, not in
    // the order given: customer 7, listed second, comes before 70, and N1 and N3 meet although N2
    // stood between them.
    const Case cases[] = {
        {"grouping on: one invoice", {row("N1", 1), row("N2", 1)}, false, {{"N1", "N2"}}},
        {"grouping off: one each", {row("N1", 1, 1), row("N2", 1, 1)}, false, {{"N1"}, {"N2"}}},
        {"customers 7 and 70 apart", {row("N1", 70), row("N2", 7), row("N3", 70)}, false, {{"N2"}, {"N1", "N3"}}},
        {"projects apart by the setting", {row("N1", 1, 0, "OBRA1"), row("N2", 1, 0, "OBRA2")}, true, {{"N1"}, {"N2"}}},
        {"projects together without it", {row("N1", 1, 0, "OBRA1"), row("N2", 1, 0, "OBRA2")}, false, {{"N1", "N2"}}},
        {"ship-to apart under its grouping",
            {row("N1", 1, 2, "", "E1"), row("N2", 1, 2, "", "E2"), row("N3", 1, 2, "", "E1")}, false,
            {{"N1", "N3"}, {"N2"}}},
        {"ship-to ignored otherwise", {row("N1", 1, 0, "", "E1"), row("N2", 1, 0, "", "E2")}, false, {{"N1", "N2"}}},
        {"nothing selected", {}, false, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(groups(k.rows, k.byProject), k.groups);
    }
}

// The three keys tie when case is ignored, so they keep the order a, b, c. The walk then closes a
// group at each change of the exact key: "nego", "NEGO", "nego" give three groups, although the
// first and the last are equal.
TEST(InvoicingWizardRulesTest, KeysSortIgnoringCaseButGroupOnlyWhenEqual)
{
    TInvoicingRow a = row("N1", 1);
    a.GrupoContable = QStringLiteral("nego");
    TInvoicingRow b = row("N2", 1);
    b.GrupoContable = QStringLiteral("NEGO");
    TInvoicingRow c = row("N3", 1);
    c.GrupoContable = QStringLiteral("nego");
    // Side by side after the sort, yet "nego" and "NEGO" are different keys.
    const QList<QStringList> made = groups({a, b, c}, false);
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made.value(0), QStringList {QStringLiteral("N1")});
}

} // namespace
} // namespace talvo::sales
