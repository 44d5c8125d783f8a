// The SII cancellation of an invoice whose entry line is deleted, on
// PostgreSQL: the refusals, the user's choice, the cancellation itself in one
// transaction, and the entry editor asking for it through its seam.
#include <gtest/gtest.h>

#include "accounting/AccountingServices.h"
#include "accounting/EntryEditing.h"
#include "accounting/LedgerInvoiceCard.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGSII.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"

namespace talvo {
namespace {

// Each test starts from company 1 with fiscal year 2026, draft entry 7 and invoice 5 of book 1,
// then goes through run() or the entry editor. The entry line and the invoice number their books
// differently: a line with FacturaLibro 2 or 3 belongs to an invoice of book 1, and a line with 1
// to an invoice of book 0.
class SIICancelTest : public test::LedgerTest<SIICancelTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_sii_cancel")); }
    void SetUp() override
    {
        test::LedgerTest<SIICancelTest>::SetUp();
        // The database is opened once for the suite, so rows left by the previous test have to go
        // before the fixed keys below are written again.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM LDGEjercicios; "
                                  "DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab"));
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        // The settings are reloaded after the company row is written, so that they reflect this
        // row and not what an earlier test left loaded.
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2026});
        writeEntry(0);
        writeInvoice(1, 3);
    }
    void TearDown() override
    {
        // The failure test creates this trigger in the shared database. Left in place it would
        // reject the UPDATE in writeEntry and so break the SetUp of the next test. IF EXISTS
        // covers the tests that do not create it.
        s_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS sii_cancel_fails ON LDGAsientosLin"));
        ClearCompanySettings();
        test::LedgerTest<SIICancelTest>::TearDown();
    }

public:
    // Entry 7 of 2026 with line 1 linked to issued invoice 5.
    void writeEntry(int state, int invoiceBook = 2)
    {
        // State 0 is a draft and 1 an entry already in the journal, which the cancellation
        // refuses. Tests call this again for the same key to put the entry and its link back.
        test::FxJournalEntry entry;
        entry.year = 2026;
        entry.number = 7;
        entry.date = QDate(2026, 3, 1);
        entry.month = 3;
        entry.state = state;
        entry.lines
            = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = QStringLiteral("121")},
                {.account = QStringLiteral("70000000"), .sign = QStringLiteral("H"), .amount = QStringLiteral("121")}};
        test::writeJournalEntry(*s_db, entry);
        s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET FacturaLibro = %1, FacturaNumero = 5 "
                                  "WHERE Ejercicio = 2026 AND Numero = 7 AND Linea = 1")
                       .arg(invoiceBook));
    }
    void writeInvoice(int book, int siiState, const QString &csv = QStringLiteral("CSV-1"))
    {
        // The defaults describe an invoice the agency has registered. State 0 with a null CSV
        // gives one it does not have, as the last refusal case needs.
        test::FxVatInvoice i;
        i.book = book;
        i.number = 5;
        i.siiState = siiState;
        i.csv = csv;
        i.entry = 7;
        i.document = QStringLiteral("E-5");
        i.comment = QStringLiteral("Servicios marzo");
        // Two VAT lines, so that their removal shows in invoice() as a count falling from 2 to 0.
        i.lines = {test::FxVatLine {}, test::FxVatLine {.line = 10001}};
        test::writeVatInvoice(*s_db, i);
    }
    // The invoice as "SII_Estado|SII_Anulado|Asiento|ImporteFactura|Comentario|VAT lines".
    QString invoice(int book = 1)
    {
        // A null operand would make the whole concatenation null, hence the COALESCE: an invoice
        // detached from its entry reads -1 in the third place. Before a cancellation that place
        // holds 7.
        return value(QStringLiteral("SELECT SII_Estado || '|' || SII_Anulado || '|' || COALESCE(Asiento, -1) || '|' || "
                                    "to_char(ImporteFactura, 'FM9990.00') || '|' || Comentario || '|' || "
                                    "(SELECT COUNT(*) FROM LDGFacturasIVA l WHERE l.Libro = c.Libro AND l.Numero = "
                                    "c.Numero) FROM LDGFacturasCab c WHERE Libro = %1 AND Numero = 5")
                         .arg(book))
            .toString();
    }
    QString lineLink()
    {
        // Gives "2|5" for the default link and "-1|-1" once both columns are null. The year is not
        // in the condition because SetUp leaves entry 7 of 2026 as the sole entry.
        return value(QStringLiteral("SELECT COALESCE(FacturaLibro, -1) || '|' || COALESCE(FacturaNumero, -1) FROM "
                                    "LDGAsientosLin WHERE Numero = 7 AND Linea = 1"))
            .toString();
    }
    bool run()
    {
        TkvLDG_SII_AnularRegistro cancel(nullptr, m_conn.get(), SessionContext());
        cancel.Ask = WindowAsk();
        return cancel.Execute(2026, 7, 1);
    }
    // Holds the answers queued with answer() and records the option dialogs requested. The answer
    // has to be queued before run(), since the dialog is asked for inside that call.
    TfwScriptedMessages m_messages;
};

// Each case breaks one precondition of the cancellation and expects its own text, with the invoice
// untouched.
TEST_F(SIICancelTest, TheRefusals)
{
    const struct {
        const char *title;
        std::function<void(SIICancelTest &)> arrange;
        const char *text;
    } cases[] = {
        {"entry in the journal", [](SIICancelTest &t) { t.writeEntry(1); }, "El Asiento no esta en el borrador"},
        {"line without invoice",
            [](SIICancelTest &) {
                // The invoice itself stays as it was; a FacturaNumero of 0 alone is enough for the
                // line to count as not linked.
                s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET FacturaNumero = 0 WHERE Linea = 1"));
            },
            "La línea no esta vinculada a ningúna factura"},
        {"invoice not in SII", [](SIICancelTest &t) { t.writeInvoice(1, 0, QString()); },
            "La Factura no esta registrada en el sistema SII"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Entry and invoice are restored first, because the previous case changed them: without
        // this the journal entry of the first case would still be there in the second.
        writeEntry(0);
        writeInvoice(1, 3);
        c.arrange(*this);
        // Read after arrange, since a case may itself rewrite the invoice. The comparison is then
        // about what run() did and not about the preparation.
        const QString before = invoice();
        EXPECT_EQ(test::RaisedText([&] { run(); }), QString::fromUtf8(c.text));
        EXPECT_EQ(invoice(), before);
        // The preconditions are checked before the user is asked, so a refused cancellation must
        // not have opened a dialog.
        EXPECT_TRUE(m_messages.optionRequests.isEmpty());
    }
}

TEST_F(SIICancelTest, CancelChangesNothing)
{
    m_messages.answer(TfwScriptedMessages::enter()); // OK on the preselected "Cancelar"
    const QString before = invoice();
    EXPECT_FALSE(run());
    // An ASSERT, because first() on an empty list is undefined and the test has to stop here when
    // no dialog was requested.
    ASSERT_EQ(m_messages.optionRequests.size(), 1);
    const TfwOptionsRequest &dialog = m_messages.optionRequests.first();
    EXPECT_EQ(dialog.caption, QStringLiteral("FACTURA REGISTRADA EN EL SISTEMA SII"));
    EXPECT_EQ(dialog.message,
        QStringLiteral("FACTURA REGISTRADA EN EL SISTEMA SII\r\n¿Confirma que desea \"Anular\" "
                       "esta factura en el registro del Sistema SII?"));
    EXPECT_EQ(dialog.options,
        (QStringList {QStringLiteral("Marcar como ANULADA en el Sistema SII"), QStringLiteral("Cancelar")}));
    // The warning quotes the invoice's own document, the "E-5" given in writeInvoice, and writes
    // the date as day, month and year.
    EXPECT_EQ(dialog.descriptions.value(0),
        QStringLiteral("ATENCIÓN: Una vez anulada, el sistema SII no permitira volver a presentar otra factura    \r\n"
                       "con el Nº: \"E-5\" y con fecha: \"01-03-2026\""));
    // Index 1 is "Cancelar", so pressing Enter without choosing leaves the registered invoice
    // alone.
    EXPECT_EQ(dialog.optionIndex, 1);
    EXPECT_EQ(invoice(), before);
    EXPECT_EQ(lineLink(), QStringLiteral("2|5"));
}

TEST_F(SIICancelTest, ConfirmedTheInvoiceBecomesAPendingCancellation)
{
    // "Recibida (IVA Pago)" points into the issued book too.
    for (int lineBook : {2, 3}) {
        SCOPED_TRACE(lineBook);
        // The first pass leaves the invoice cancelled and the line unlinked, so both are rewritten
        // for the second.
        writeEntry(0, lineBook);
        writeInvoice(1, 3);
        m_messages.answer(TfwScriptedMessages::option(0));
        EXPECT_TRUE(run());
        // State goes from 3 to 2, the cancelled flag to 1, the entry to null and the total to
        // 0.00. The marker is put directly before the old comment "Servicios marzo" with no
        // separator, and both VAT lines are gone.
        EXPECT_EQ(invoice(), QStringLiteral("2|1|-1|0.00|ANULADA EN EL SISTEMA SIIServicios marzo|0"));
        EXPECT_EQ(lineLink(), QStringLiteral("-1|-1"));
    }
    // A received invoice from a line of book 1.
    writeEntry(0, 1);
    // State 1 is accepted as registered too, not just the 3 of the passes above.
    writeInvoice(0, 1);
    m_messages.answer(TfwScriptedMessages::option(0));
    EXPECT_TRUE(run());
    EXPECT_EQ(invoice(0), QStringLiteral("2|1|-1|0.00|ANULADA EN EL SISTEMA SIIServicios marzo|0"));
}

TEST_F(SIICancelTest, AFailureAtTheLineUnlinkUndoesEverything)
{
    // The trigger makes the unlinking of the line fail. It is created here and not in SetUp
    // because writeEntry updates the same table and would be stopped as well.
    s_db->exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION sii_cancel_fails() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'sin permiso'; "
        "END $$ LANGUAGE plpgsql; CREATE TRIGGER sii_cancel_fails BEFORE UPDATE ON LDGAsientosLin FOR EACH ROW "
        "EXECUTE FUNCTION sii_cancel_fails()"));
    const QString before = invoice();
    m_messages.answer(TfwScriptedMessages::option(0));
    // Compared with contains, as the raised text may hold more than the message of the trigger.
    EXPECT_TRUE(test::RaisedText([&] { run(); }).contains(QLatin1String("sin permiso")));
    // Invoice and line must both read as before. An invoice already marked as cancelled with its
    // line still linked would mean that the two changes were not undone together.
    EXPECT_EQ(invoice(), before);
    EXPECT_EQ(lineLink(), QStringLiteral("2|5"));
}

TEST_F(SIICancelTest, TheEntryEditorAsksBeforeDeletingTheLine)
{
    // Plugs the cancellation into the accounting services, which is how the editor reaches it
    // without a call to the tax code in this test.
    InstallSIIRecordCanceller(WindowAsk());
    TpcEdicionAsientos editor(nullptr, m_conn.get(), TfwContext {.Company = 1});
    editor.OpenEntry(2026, 7);
    ASSERT_TRUE(editor.Lin->LocateByPK(QVariantList {2026, 7, 1}));
    m_messages.answer(TfwScriptedMessages::enter()); // "Cancelar"
    EXPECT_EQ(test::RaisedText([&] {
        // Backing out of the dialog ends in dataset::Abort. It is turned into a MessageError with
        // a fixed text so that RaisedText has something to compare.
        try {
            editor.CheckLineDelete();
        } catch (const dataset::Abort &) {
            throw MessageError(QStringLiteral("<abort>"));
        }
    }),
        QStringLiteral("<abort>"));
    m_messages.answer(TfwScriptedMessages::option(0));
    // An empty text means that nothing was raised and the deletion may go on. By then the invoice
    // has already been cancelled.
    EXPECT_EQ(test::RaisedText([&] { editor.CheckLineDelete(); }), QString());
    EXPECT_EQ(invoice(), QStringLiteral("2|1|-1|0.00|ANULADA EN EL SISTEMA SIIServicios marzo|0"));
    // The canceller is registered outside the fixture, so it would otherwise outlive this test and
    // stay installed for the next one.
    AccountingServices::Replace(&TAccountingServices::siiRecordCanceller, nullptr, "test");
}

} // namespace
} // namespace talvo
