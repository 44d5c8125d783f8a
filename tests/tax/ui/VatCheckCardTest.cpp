// The check cards offscreen: "Cuadre y Liquidación IVA" with its four
// embedded summaries follows the period and Refresh, asks for a period that
// is no declaration period, and its summaries' drill-downs refuse rows
// without a key; "Cuadre y Resumen IRPF" does not open when the draft
// check is declined.
#include <QApplication>

#include "accounting/dmLDGTemporal.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "platform/dataset/core/Field.h"
#include "tax/ui/kvLDG564.h"
#include "tax/ui/kvLDG568.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

// The data are chosen so that each summary has a known content in March 2026: one issued and one
// received invoice, and a journal entry that touches the output VAT account but not the input one.
class VatCheckCardTest : public test::TaxWindowTest<VatCheckCardTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_vat_check_card")); }

    void SetUp() override
    {
        test::TaxWindowTest<VatCheckCardTest>::SetUp();
        // The tests leave a period behind on the card, and the first one expects to find none
        // remembered, so what is stored per user is emptied before each test.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        writeIssued(1, QDate(2026, 3, 1), "1000", "210");
        // Book, number and date come from the builder's defaults. The March test relies on that
        // date falling within the month, since it expects the 400 there.
        test::FxVatInvoice received;
        received.lines
            = {{.base = QStringLiteral("400"), .vat = QStringLiteral("84"), .deductible = QStringLiteral("84")}};
        test::writeVatInvoice(*s_db, received);
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("47200001"), .title = QStringLiteral("IVA Soportado")},
                {.code = QStringLiteral("47700001"), .title = QStringLiteral("IVA Repercutido")}});
        // The entry balances: 1210 on the debit side against 210 + 1000 on the credit side. Its
        // March date is what leaves January without any movement for the drill-down test.
        test::writeJournalEntry(*s_db,
            {.year = 2026,
                .number = 5,
                .date = QDate(2026, 3, 1),
                .month = 3,
                .lines = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = "1210"},
                    {.account = QStringLiteral("47700001"), .sign = QStringLiteral("H"), .amount = "210"},
                    {.account = QStringLiteral("40000001"), .sign = QStringLiteral("H"), .amount = "1000"}}});
    }
    // The rate isn't passed on, so invoices written here share the builder's rate and add up in
    // one row of the summary, even when the VAT amount given doesn't match it.
    void writeIssued(int number, const QDate &date, const char *base, const char *vat)
    {
        test::FxVatInvoice issued;
        issued.book = 1;
        issued.number = number;
        issued.date = date;
        issued.issued = date;
        issued.account = QStringLiteral("43000001");
        issued.lines = {{.base = QLatin1String(base), .vat = QLatin1String(vat)}};
        test::writeVatInvoice(*s_db, issued);
    }
    // Gives null unless exactly one window of that class is embedded, so a missing and a doubled
    // summary both fail the caller's check. The cast isn't verified at run time: the name must be
    // that of a totals grid.
    static tax::TkvLDGTotalsGrid *summary(tax::TkvLDG568 *card, const char *className)
    {
        const QList<TfwModuleForm *> found = card->Embedded(QLatin1String(className));
        return found.size() == 1 ? static_cast<tax::TkvLDGTotalsGrid *>(found.front()) : nullptr;
    }
    // Walks the live table and leaves it past its last row. A test that needs a current row
    // afterwards has to move to it first.
    static QStringList names(TfwMemoryDataSet *table, const char *field)
    {
        QStringList out;
        for (table->First(); !table->Eof(); table->Next())
            out << table->FieldByName(QLatin1String(field))->AsString();
        return out;
    }
};

const QString kCardMarch = QStringLiteral("01-03-2026..31-03-2026");

TEST_F(VatCheckCardTest, TheFourSummariesFollowThePeriodAndRefresh)
{
    auto *card = open<tax::TkvLDG568>(QStringLiteral("TkvLDG568"));
    // Checked up front because the lines below dereference the summaries without asking again.
    for (const char *name : {"TkvLDG568SF", "TkvLDG568RF", "TkvLDG568SC", "TkvLDG568RC"})
        ASSERT_NE(summary(card, name), nullptr) << name;
    // No period remembered: no date condition, the whole book.
    EXPECT_EQ(names(summary(card, "TkvLDG568RF")->Table(), "Base"), QStringList({"1000", "", "1000"}));

    // The data all lie in March, so the figures stay those of the whole book; this shows that the
    // period keeps them, while the January period further down shows that it can exclude.
    card->SetPeriod(kCardMarch);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Cuadre y Liquidación IVA - ") + kCardMarch);
    EXPECT_EQ(names(summary(card, "TkvLDG568RF")->Table(), "Base"), QStringList({"1000", "", "1000"}));
    EXPECT_EQ(names(summary(card, "TkvLDG568SF")->Table(), "Base"), QStringList({"400", "", "400"}));
    EXPECT_EQ(names(summary(card, "TkvLDG568RC")->Table(), "Cuenta"), QStringList({"47700001"}));
    // Account 47200001 exists but has no journal line, and an account without movement gets no
    // row, nor does a total row appear for it.
    EXPECT_TRUE(summary(card, "TkvLDG568SC")->Table()->IsEmpty());

    // Written behind the open card's back: the summary can show 1000 + 100 = 1100 only by reading
    // the book again, and the command must leave the period as it was.
    writeIssued(2, QDate(2026, 3, 2), "100", "10");
    card->ExecuteCommand(4);
    EXPECT_EQ(names(summary(card, "TkvLDG568RF")->Table(), "Base"), QStringList({"1100", "", "1100"}));
    EXPECT_EQ(card->Period(), kCardMarch);
    card->CloseModule();
}

TEST_F(VatCheckCardTest, OnlyPeriodsThatAreNoDeclarationPeriodAsk)
{
    auto *card = open<tax::TkvLDG568>(QStringLiteral("TkvLDG568"));
    // A quarter passes without a question. No answer has been prepared here, and the empty list of
    // texts confirms that no box came up.
    card->SetPeriod(QStringLiteral("Trimestre 1"));
    EXPECT_EQ(test::RaisedBy([&] { card->CheckPeriod(); }), QString());
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A whole year is a valid filter but not a declaration period. The answer is queued before the
    // call because the box opens inside it; declining leaves CheckPeriod through the silent abort,
    // which RaisedBy turns into its marker text.
    card->SetPeriod(QStringLiteral("Año pasado"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_EQ(test::RaisedBy([&] { card->CheckPeriod(); }), QStringLiteral("<abort>"));
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().front(),
        QStringLiteral("El rango de fechas: Año pasado no corresponde con un periodo valido para la declaración. "
                       "¿Confirma la declaración?"));
    // Confirming the same period lets the check return normally, so the question is a warning and
    // not a ban.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_EQ(test::RaisedBy([&] { card->CheckPeriod(); }), QString());
    card->CloseModule();
}

TEST_F(VatCheckCardTest, ThePeriodFieldOffersTheCalendarNames)
{
    auto *card = open<tax::TkvLDG568>(QStringLiteral("TkvLDG568"));
    // The edit is recognised by the scratch field it is bound to, as the card may hold other edits
    // of the same class. Without a match the pointer stays null and the test stops below.
    TfwDBEdit *period = nullptr;
    for (TfwDBEdit *edit : card->findChildren<TfwDBEdit *>())
        if (edit->BoundField() == card->Scratch()->Texto[0])
            period = edit;
    ASSERT_NE(period, nullptr);
    QStringList calendar;
    ListCalendarPeriodNames(calendar);
    // The count is pinned separately: comparing the items with the list would still succeed if a
    // name were lost from both.
    EXPECT_EQ(calendar.size(), 22);
    EXPECT_EQ(period->Items(), calendar);
    EXPECT_TRUE(period->Items().contains(QStringLiteral("Trimestre 1")));
    EXPECT_TRUE(period->Items().contains(QStringLiteral("Año pasado")));
    // Its button is still the calendar.
    EXPECT_TRUE(static_cast<bool>(period->OnButtonClick));
    card->CloseModule();
}

TEST_F(VatCheckCardTest, DrillDownOnRowsWithoutKeyOnlyInforms)
{
    auto *card = open<tax::TkvLDG568>(QStringLiteral("TkvLDG568"));
    card->SetPeriod(kCardMarch);
    tax::TkvLDGTotalsGrid *invoices = summary(card, "TkvLDG568RF");
    invoices->Table()->Last(); // "T O T A L E S"
    boxes.answer(TfwScriptedMessages::enter());
    invoices->DrillDown();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().front(), QStringLiteral("Haga Doble clic sobre una línea con Tipo de IVA"));

    // No entry is dated in January, so the account summary is empty and the drill-down runs
    // without any current row, unlike the total row used above.
    card->SetPeriod(QStringLiteral("01-01-2026..31-01-2026"));
    boxes.answer(TfwScriptedMessages::enter());
    summary(card, "TkvLDG568RC")->DrillDown();
    // The texts pile up over the test, so this box is the second and is read from the back.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts().back(), QStringLiteral("Haga Doble clic sobre una línea con número de cuenta"));
    card->CloseModule();
}

// No fixture is needed: the filters are built from the arguments alone, without a window or test
// data.
TEST(InvoiceSummaryFiltersTest, RectifyingKindsAndEmptyRates)
{
    const auto text = [](const QList<tax::TPresetFilter> &filters) {
        QStringList out;
        for (const auto &f : filters)
            out << f.table + u'.' + f.field + u'=' + f.text;
        return out;
    };
    // With type 0 and third argument 0 the list asks for nature 0 and a base of zero or more. The
    // rate 21 is taken as given, while the empty surcharge rate becomes NULO instead of being left
    // out, so rows with a surcharge don't slip in.
    EXPECT_EQ(text(tax::InvoiceSummaryFilters(QStringLiteral("Mes actual"), 0, 0, QStringLiteral("21"), QString())),
        QStringList({"LDGFacturasCab.Fecha=Mes actual", "LDGFacturasCab.Tipo=0", "LDGFacturasIVA.Base=>=0",
            "LDGFacturasCab.Naturaleza=0", "LDGFacturasIVA.PorcIVA=21", "LDGFacturasIVA.PorcRE=NULO"}));
    // Type 7 brings no condition on the base, and the third argument 1 goes into the nature. An
    // empty period still gives a date filter, with empty text.
    EXPECT_EQ(text(tax::InvoiceSummaryFilters(QString(), 7, 1, QString(), QString())),
        QStringList({"LDGFacturasCab.Fecha=", "LDGFacturasCab.Tipo=7", "LDGFacturasCab.Naturaleza=1",
            "LDGFacturasIVA.PorcIVA=NULO", "LDGFacturasIVA.PorcRE=NULO"}));
    // Third argument 2 stands for negative amounts on invoices of nature 0: the sign of the base
    // separates them, not the nature. The cut takes the third and fourth filters, where the two
    // conditions sit.
    EXPECT_EQ(text(tax::InvoiceSummaryFilters(QString(), 0, 2, QStringLiteral("10"), QStringLiteral("1,4"))).mid(2, 2),
        QStringList({"LDGFacturasIVA.Base=<0", "LDGFacturasCab.Naturaleza=0"}));
}

TEST_F(VatCheckCardTest, TheIRPFCardClosesWhenTheDraftCheckIsDeclined)
{
    // An entry with state 0 that is linked to an invoice makes the card ask about draft entries as
    // it opens.
    test::writeJournalEntry(*s_db,
        {.year = 2026,
            .number = 9,
            .date = QDate(2026, 3, 1),
            .state = 0,
            .month = 3,
            .lines = {{.account = QStringLiteral("40000001"),
                .sign = QStringLiteral("H"),
                .amount = "10",
                .invoiceBook = 1,
                .invoiceNumber = 1}}});
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_EQ(test::RaisedBy([&] { open<tax::TkvLDG564>(QStringLiteral("TkvLDG564")); }), QStringLiteral("<abort>"));
    test::settle();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().startsWith(QStringLiteral("¿Pasar asientos del borrador al diario?")));
    // The abort leaves open before it can return a pointer, so the card is looked for among all
    // widgets. One that still exists but is hidden is accepted.
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_TRUE(qobject_cast<tax::TkvLDG564 *>(w) == nullptr || !w->isVisible());
}

TEST_F(VatCheckCardTest, TheIRPFCardShowsBothTotalsOfThePeriod)
{
    // The number 2 keeps it apart from the received invoice of SetUp. The amount is 15 % of the
    // base: 60 of 400.
    test::FxVatInvoice withheld;
    withheld.number = 2;
    withheld.irpfBase = QStringLiteral("400");
    withheld.irpfAmount = QStringLiteral("60");
    test::writeVatInvoice(*s_db, withheld);
    // The kind decides the group the supplier is totalled in, here the one whose row reads TOTAL
    // Profesionales.
    test::setAccountWithholdingKind(*s_db, 1, QStringLiteral("40000001"), 1);
    auto *card = open<tax::TkvLDG564>(QStringLiteral("TkvLDG564"));
    card->SetPeriod(QStringLiteral("Trimestre 1"));
    // The name resolves against the current year, so the expected title is computed with the same
    // function and holds in whatever year the test runs.
    EXPECT_EQ(card->windowTitle(),
        QStringLiteral("Cuadre y Resumen IRPF - ") + ResolvePeriodName(QStringLiteral("Trimestre 1")));
    const QList<TfwModuleForm *> invoices = card->Embedded(QStringLiteral("TkvLDG564F"));
    ASSERT_EQ(invoices.size(), 1);
    auto *grid = static_cast<tax::TkvLDGTotalsGrid *>(invoices.front());
    // Trimestre 1 of the current year: the invoice of 2026 counts only in 2026.
    if (ResolvePeriodName(QStringLiteral("Trimestre 1")).endsWith(QStringLiteral("2026"))) {
        EXPECT_EQ(names(grid->Table(), "Nombre").first(), QStringLiteral("Proveedor Uno SL"));
    }
    // Explicit dates make the rows independent of the current year: the supplier, a row without a
    // name, the group's total and a last row without a name. That last row has no account, so the
    // detail below can only inform.
    card->SetPeriod(kCardMarch);
    EXPECT_EQ(names(grid->Table(), "Nombre"), QStringList({"Proveedor Uno SL", "", "TOTAL Profesionales", ""}));
    boxes.answer(TfwScriptedMessages::enter());
    grid->Table()->Last();
    card->InvoiceDetail();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().front(), QStringLiteral("Haga Doble clic sobre una línea con número de cuenta"));
    card->CloseModule();
}

} // namespace
} // namespace talvo
