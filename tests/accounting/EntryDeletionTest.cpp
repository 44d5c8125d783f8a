// Deleting an entry and changing the fiscal data of its VAT record, on
// another company's entries, on PostgreSQL.
#include <functional>

#include "accounting/AccountingServices.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Records the links it is asked to remove.
class RecordedBankLinks final : public IJournalBankLinks {
public:
    // The company leads the key. With the session in company 1 and the entries in company 2, a
    // removal made for the session's company would be recorded as 1/2024/5/1 and fail the
    // comparison.
    int RemoveLineLinks(TfwConnection &, int company, int ejercicio, int numero, int linea) override
    {
        removed << QStringLiteral("%1/%2/%3/%4").arg(company).arg(ejercicio).arg(numero).arg(linea);
        return 1;
    }
    QStringList removed;
};

// The entries live in company 2; the session stays in company 1.
constexpr int kCompany = 2;

// Both operations under test receive the company as an argument and work on company 2 while the
// session stays in company 1. Code that used the session's company by mistake would miss the
// entry, and code that switched company without switching back is caught by the CurrentCompany
// checks.
class EntryDeletionTest : public test::LedgerTest<EntryDeletionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_entry_deletion")); }
    void SetUp() override
    {
        test::LedgerTest<EntryDeletionTest>::SetUp();
        resetRows();
        // Registers a pointer to a fixture member; it stays valid until TearDown takes it out
        // again.
        AccountingServices::Replace(&TAccountingServices::journalBankLinks, &m_links, "test");
    }
    void TearDown() override
    {
        AccountingServices::Replace(&TAccountingServices::journalBankLinks, nullptr, "test");
        test::LedgerTest<EntryDeletionTest>::TearDown();
    }
    // Runs before each test and again before each table case. Company 1 is written without chart
    // or year of its own, since no entry is written there. VAT records are deleted and not written
    // again, so a case that needs one has to create it. The recorder is emptied too, so one case's
    // links do not count for the next.
    void resetRows()
    {
        s_db->exec(
            QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasCab"));
        test::writeCompany(*s_db, {});
        test::writeCompany(*s_db, {.id = kCompany, .decimals = 2, .parameters = {}});
        test::writeSmallChart(*s_db, kCompany);
        test::writeFiscalYear(*s_db, {.company = kCompany});
        m_links.removed.clear();
    }
    // Entry 5 of company 2: a journal entry (or a draft) whose first line
    // names issued-book record 1.
    static void writeEntry(int state)
    {
        // One header and two lines, the three rows that storedRows counts. Both lines carry 121,
        // so the entry is balanced and a refusal comes from the arranged condition.
        test::writeJournalEntry(*s_db,
            {.company = kCompany,
                .number = 5,
                .state = state,
                .lines = {{"43000001", "D", "121"}, {"57200001", "H", "121"}}});
        // Stores the reference to the VAT record but not the record itself. Cases that arrange
        // nothing therefore delete an entry whose record does not exist, and that is allowed.
        test::setLineDetail(*s_db, {.company = kCompany, .number = 5, .line = 1, .invoiceBook = 2, .invoiceNumber = 1});
        test::setEntryOriginDocument(*s_db, kCompany, 2024, 5, QStringLiteral("FV-1"));
    }
    // Counts headers and lines of all companies together. Entry 5 gives 3 when untouched and 0
    // when deleted; a result of 1 or 2 would reveal a deletion that stopped halfway.
    int storedRows()
    {
        return value(
            QStringLiteral("SELECT (SELECT count(*) FROM LDGAsientosCab) + (SELECT count(*) FROM LDGAsientosLin)"))
            .toInt();
    }

    RecordedBankLinks m_links;
};

// Every refusal leaves the entry whole and its links in place; the session's
// company comes back after every call.
TEST_F(EntryDeletionTest, DeletionChecksBeforeRemovingAnything)
{
    struct Case {
        const char *name;
        int state;
        std::function<void()> arrange;
        QString origin;
        QString error; // empty: deleted
        QStringList links;
    };
    const auto none = [] {};
    const QString linked
        = QStringLiteral("No es posible borrar el asiento: 5 porque no esta vinculado con el documento ");
    const QStringList entryLinks {"2/2024/5/1", "2/2024/5/2"};
    // Links are removed for a journal entry and not for a draft. An origin of blanks skips the
    // document check, while fv-1 differs from FV-1 by case and is refused. A CSV or an SII state
    // is each enough to block the deletion. A closed year stops a journal entry but lets a draft
    // go.
    const std::vector<Case> cases {
        {"draft", 0, none, {}, {}, {}},
        {"journal entry", 1, none, "FV-1", {}, entryLinks},
        {"blank origin checks nothing", 1, none, "  ", {}, entryLinks},
        {"other document", 1, none, "FV-2", linked + "FV-2", {}},
        {"origin compared exactly", 0, none, "fv-1", linked + "fv-1", {}},
        {"record with a CSV", 0, [] { test::writeVatRecord(*s_db, {.company = kCompany, .csv = "CSV1"}); }, {},
            "No es posible continuar porque la factura F-1 ya esta presentada al Sistema SII", {}},
        {"record with an SII state", 1, [] { test::writeVatRecord(*s_db, {.company = kCompany, .siiState = 1}); }, {},
            "No es posible continuar porque la factura F-1 ya esta presentada al Sistema SII", {}},
        {"record not sent", 1, [] { test::writeVatRecord(*s_db, {.company = kCompany}); }, {}, {}, entryLinks},
        {"journal entry in a closed year", 1, [] { test::writeFiscalYear(*s_db, {.company = kCompany, .state = 1}); },
            {}, "Ejercicio cerrado:  2024", {}},
        {"draft in a closed year", 0, [] { test::writeFiscalYear(*s_db, {.company = kCompany, .state = 1}); }, {}, {},
            {}},
    };
    for (const Case &c : cases) {
        resetRows();
        writeEntry(c.state);
        // Comes after writeEntry and before Execute, so that the condition holds when the checks
        // read the ledger.
        c.arrange();
        TkvBorrarAsiento deleter(m_owner.get(), m_conn.get());
        bool result = false;
        // result keeps false when Execute raises, so the comparison below covers both outcomes:
        // true with an empty text, or false with the text of the refusal.
        const QString error = test::RaisedText([&] { result = deleter.Execute(kCompany, 2024, 5, c.origin); });
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(result, c.error.isEmpty()) << c.name;
        EXPECT_EQ(storedRows(), c.error.isEmpty() ? 0 : 3) << c.name;
        EXPECT_EQ(m_links.removed, c.links) << c.name;
        // Checked after refusals as well: the session's company has to come back when Execute
        // leaves by an exception.
        EXPECT_EQ(int(CurrentCompany()), 1) << c.name;
    }
}

// Without a recorder the links of the bank-statement tables go, those of
// other entries and companies stay; a refused deletion keeps them all.
TEST_F(EntryDeletionTest, DeletingAJournalEntryRemovesItsBankStatementLinks)
{
    // Takes the recorder out so that the service's own removal works on the bank tables and its
    // result can be read back from them.
    AccountingServices::Replace(&TAccountingServices::journalBankLinks, nullptr, "test");
    s_db->exec(QStringLiteral("DELETE FROM BancosMovimientosConciliacion"));
    writeEntry(1);
    test::writeJournalEntry(*s_db, {.company = kCompany, .number = 6, .lines = {{"57200001", "D", "1"}}});
    test::writeBankLink(*s_db, kCompany, 1, 2024, 5, 2);
    test::writeBankLink(*s_db, kCompany, 2, 2024, 6, 1);
    test::writeBankLink(*s_db, 1, 3, 2024, 5, 2);
    // Closing the year makes the first attempt fail; both links of company 2 must still be there
    // afterwards.
    test::writeFiscalYear(*s_db, {.company = kCompany, .state = 1});
    TkvBorrarAsiento refused(m_owner.get(), m_conn.get());
    EXPECT_EQ(test::RaisedText([&] { refused.Execute(kCompany, 2024, 5, QString()); }),
        QStringLiteral("Ejercicio cerrado:  2024"));
    EXPECT_EQ(test::bankLinks(*s_db, kCompany), QStringList({"1:2024/5/2", "2:2024/6/1"}));

    // Opens the year again, so the same call now goes through. Link 1 goes with entry 5, while 2
    // and the one in company 1 stay.
    test::writeFiscalYear(*s_db, {.company = kCompany});
    TkvBorrarAsiento deleter(m_owner.get(), m_conn.get());
    EXPECT_TRUE(deleter.Execute(kCompany, 2024, 5, QString()));
    EXPECT_EQ(test::bankLinks(*s_db, kCompany), QStringList({"2:2024/6/1"}));
    EXPECT_EQ(test::bankLinks(*s_db, 1), QStringList({"3:2024/5/2"}));
}

TEST_F(EntryDeletionTest, MissingEntryIsNotDeleted)
{
    writeEntry(0);
    TkvBorrarAsiento deleter(m_owner.get(), m_conn.get());
    // A missing entry is reported by a plain false and not by an exception, unlike the refusals
    // above. The second call uses an existing number in the wrong company; entry 5 of company 2
    // must survive it, as the three rows show.
    EXPECT_FALSE(deleter.Execute(kCompany, 2024, 6, QString()));
    EXPECT_FALSE(deleter.Execute(1, 2024, 5, QString())) << "company 1 has no entry 5";
    EXPECT_EQ(storedRows(), 3);
    EXPECT_EQ(int(CurrentCompany()), 1);
}

// The fiscal-data change: what CanModify refuses, and what Execute writes.
TEST_F(EntryDeletionTest, FiscalDataChecks)
{
    struct Case {
        const char *name;
        int state;
        std::function<void()> arrange;
        QString origin;
        QString error; // empty: may be changed
    };
    // An unsent record of company 2, the state in which a change is permitted. Cases that use it
    // test something other than the record's submission.
    const auto issued = [] { test::writeVatRecord(*s_db, {.company = kCompany}); };
    // Here the entry's first line must lead to a VAT record, which deletion does not require. The
    // case without one calls setLineDetail with no invoice fields, which takes away the reference
    // that writeEntry had stored.
    const std::vector<Case> cases {
        {"draft", 0, issued, {}, {}},
        {"journal entry", 1, issued, "FV-1", {}},
        {"other document", 0, issued, "FV-9",
            "No es posible modificar el asiento: 5 porque no esta vinculado con el documento FV-9"},
        {"no VAT record on the first line", 0,
            [] { test::setLineDetail(*s_db, {.company = kCompany, .number = 5, .line = 1}); }, {},
            "No tiene registro IVA Asociado"},
        {"record with a CSV", 0, [] { test::writeVatRecord(*s_db, {.company = kCompany, .csv = "CSV1"}); }, {},
            "No es posible continuar porque la factura F-1 ya esta presentada al Sistema SII"},
        {"declared VAT period", 0,
            [] {
                // The record exists and has not been sent, so the declared period is the one
                // reason left for refusing. The limit comes from a company parameter and applies
                // to a draft in an open year too.
                test::writeVatRecord(*s_db, {.company = kCompany});
                test::writeCompany(
                    *s_db, {.id = kCompany, .decimals = 2, .parameters = {"LiquidacionIVAHastaFecha=31-03-2024"}});
            },
            {},
            "PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible introducir, modificar o borrar "
            "facturas con fecha anterior al 31-03-2024 porque este periodo ya ha sido declarado."},
        {"journal entry in a closed year", 1,
            [] {
                // Again a valid, unsent record, so that the closed year decides. The entry is in
                // the journal; the message is the one its deletion gives in a closed year.
                test::writeVatRecord(*s_db, {.company = kCompany});
                test::writeFiscalYear(*s_db, {.company = kCompany, .state = 1});
            },
            {}, "Ejercicio cerrado:  2024"},
    };
    for (const Case &c : cases) {
        resetRows();
        writeEntry(c.state);
        c.arrange();
        TkvModificarDatosFiscalesAsiento change(m_owner.get(), m_conn.get());
        bool result = false;
        // As with deletion, a refusal arrives as an exception and permission as true.
        const QString error = test::RaisedText([&] { result = change.CanModify(kCompany, 2024, 5, c.origin); });
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(result, c.error.isEmpty()) << c.name;
        // The difference from deletion: a journal entry that passes keeps its bank links, because
        // asking for permission must not change anything.
        EXPECT_TRUE(m_links.removed.isEmpty()) << c.name << ": checking keeps the bank links";
        EXPECT_EQ(int(CurrentCompany()), 1) << c.name;
    }
}

TEST_F(EntryDeletionTest, FiscalDataChangeWritesTheRecord)
{
    writeEntry(1);
    test::writeVatRecord(*s_db, {.company = kCompany, .name = "Antiguo"});
    TkvModificarDatosFiscalesAsiento change(m_owner.get(), m_conn.get());
    EXPECT_TRUE(change.Execute(
        kCompany, 2024, 5, QString(), {.Nombre = "Nuevo Nombre SL", .Pais = "PT", .NIF = "PT500000000", .TipoNIF = 2}));
    // In PostgreSQL, joining with || yields NULL if one part is NULL, so this single comparison
    // also proves that none of the four columns was left empty.
    EXPECT_EQ(value(QStringLiteral("SELECT Nombre || '|' || Pais || '|' || NIF || '|' || TipoNIF FROM LDGFacturasCab "
                                   "WHERE Empresa = 2"))
                  .toString(),
        QStringLiteral("Nuevo Nombre SL|PT|PT500000000|2"));
    EXPECT_EQ(int(CurrentCompany()), 1);

    // A record with a submission time is known to SII although it has no
    // state or CSV: only the change itself refuses it.
    test::writeVatRecord(*s_db, {.company = kCompany, .name = "Antiguo", .submittedOn = QDate(2024, 1, 20)});
    TkvModificarDatosFiscalesAsiento again(m_owner.get(), m_conn.get());
    // CanModify looks at the state and the CSV, not at the submission time, so its yes does not
    // guarantee that Execute will go through; a caller has to expect the exception below.
    EXPECT_TRUE(again.CanModify(kCompany, 2024, 5, QString()));
    EXPECT_EQ(test::RaisedText([&] { again.Execute(kCompany, 2024, 5, QString(), {.Nombre = "Otro"}); }),
        QStringLiteral("FACTURA REGISTRADA AL SISTEMA SII \r\n\r\nNo es posible borrar esta factura porque ya se ha "
                       "registrado en el sistema SII"));
    // The record was written again with the old name before the attempt, so finding it unchanged
    // shows that the refused Execute stored nothing.
    EXPECT_EQ(value(QStringLiteral("SELECT Nombre FROM LDGFacturasCab WHERE Empresa = 2")).toString(),
        QStringLiteral("Antiguo"));
    EXPECT_EQ(int(CurrentCompany()), 1);
}

} // namespace
} // namespace talvo
