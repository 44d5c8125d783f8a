// The issued-book twin of a received intra-community invoice on PostgreSQL:
// its copy and link, a second run refreshing the same twin, a twin deleted
// by hand coming back under its number, and failures in its own and in the
// caller's transaction.
#include <gtest/gtest.h>

#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwTransaction.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGClonarIntracomunitario.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"

namespace talvo {
namespace {

// The text of what `step` raises, whatever it raises; empty when nothing.
QString raisedAnything(const std::function<void()> &step)
{
    // An empty result also covers an exception without text. A failed ASSERT inside `step` raises
    // nothing and gives an empty text too, so callers should check for the text they expect.
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// Each test writes received invoice 3, lets `clone` make its twin, and reads both back as text
// through `source` and `twin`.
class IntraCommunityTwinTest : public test::LedgerTest<IntraCommunityTwinTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_twin")); }

    void SetUp() override
    {
        test::LedgerTest<IntraCommunityTwinTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVACaja; DELETE FROM LDGFacturasIVA; "
                                  "DELETE FROM LDGFacturasCab; DELETE FROM LDGEjercicios"));
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2026});
        // The next issued number is therefore 41, which several tests rely on when they look for
        // the twin or block its number.
        s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorFrasVenta = 40 WHERE Ejercicio = 2026"));
        ReloadCompanySettings(m_conn.get());
        // Created after the settings are loaded. `clone` positions the header and the year on the
        // source before handing them over.
        m_header = create<TdcLDGFacturasCab>();
        m_lines = create<TdcLDGFacturasIVA>();
        m_years = create<TdcLDGEjercicios>();
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<IntraCommunityTwinTest>::TearDown();
    }

    // Received invoice 3 of 2026, kind `kind`, issued 20 February, registered 1 March.
    void writeSource(int kind, int linked = 0, std::vector<test::FxVatLine> lines = {test::FxVatLine {}})
    {
        // May be called twice in a test to change the invoice. The link is written again each
        // time, so a second call has to pass the number of the twin or the link is lost.
        test::FxVatInvoice source;
        source.number = 3;
        source.kind = kind;
        source.issued = QDate(2026, 2, 20);
        source.linked = linked;
        source.lines = std::move(lines);
        test::writeVatInvoice(*s_db, source);
    }
    void clone()
    {
        // The key is year, book and number, with book 0 for received invoices. The year record is
        // selected as well because the cloner takes it along with the invoice.
        ASSERT_TRUE(m_header->SelectByPK(QVariantList {2026, 0, 3}));
        ASSERT_TRUE(m_years->SelectByPK(2026));
        TkvLDGClonarIntracomunitario cloner(nullptr, m_conn.get());
        cloner.Clone(*m_header, *m_lines, *m_years);
    }
    QString twin(int number) { return test::vatInvoiceHeader(*s_db, 1, 2026, 1, number); }
    QString source() { return test::vatInvoiceHeader(*s_db, 1, 2026, 0, 3); }
    int salesCounter()
    {
        // Read from the database and not from `m_years`, so it shows what was really stored.
        return value(QStringLiteral("SELECT ContadorFrasVenta FROM LDGEjercicios WHERE Ejercicio = 2026")).toInt();
    }

    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasIVA *m_lines = nullptr;
    TdcLDGEjercicios *m_years = nullptr;
};

// Sources of kind 2 and 9 both give a twin of kind 2, while kind 6 keeps its own.
TEST_F(IntraCommunityTwinTest, TwinKindsAndTheCopiedRecord)
{
    const struct {
        int sourceKind, twinKind;
    } cases[] = {{2, 2}, {9, 2}, {6, 6}};
    for (const auto &c : cases) {
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab"));
        writeSource(c.sourceKind);
        // Only the invoices are deleted between cases; the counter goes on from 41 to 43, so the
        // expected number is worked out before each run.
        const int number = salesCounter() + 1;
        clone();
        // The twin takes 1 March, the registration date, for both of its dates, while the source
        // keeps 20 February as its issue date. Each names the other by number.
        EXPECT_EQ(twin(number), QStringLiteral("%1|3|4|2026-03-01|2026-03-01|F-1|121.00").arg(c.twinKind));
        EXPECT_EQ(source(), QStringLiteral("%1|%2|0|2026-03-01|2026-02-20|F-1|121.00").arg(c.sourceKind).arg(number));
        EXPECT_EQ(test::vatInvoiceLines(*s_db, 1, 2026, 1, number), test::vatInvoiceLines(*s_db, 1, 2026, 0, 3));
    }
}

TEST_F(IntraCommunityTwinTest, ASecondRunRefreshesTheSameTwin)
{
    writeSource(2);
    clone();
    // The source now has two smaller lines and keeps its link to 41, the twin of the first run.
    writeSource(2, 41,
        {{.line = 10000, .base = QStringLiteral("50"), .vat = QStringLiteral("10.5")},
            {.line = 20000, .base = QStringLiteral("30"), .vat = QStringLiteral("6.3")}});
    clone();
    // The counter moved only in the first run, and there is still one issued invoice. Its single
    // line of 100 has been replaced by the two new ones.
    EXPECT_EQ(salesCounter(), 41);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab WHERE Libro = 1")).toInt(), 1);
    EXPECT_EQ(test::vatInvoiceLines(*s_db, 1, 2026, 1, 41),
        QStringList(
            {QStringLiteral("10000|50.00|21.00|10.50|0.00|0.00"), QStringLiteral("20000|30.00|21.00|6.30|0.00|0.00")}));
}

// The source points to twin 17, which is not there. It is made again under 17, and the counter
// stays at 40 because no new number is needed.
TEST_F(IntraCommunityTwinTest, ATwinDeletedByHandReturnsUnderItsNumber)
{
    writeSource(2, 17);
    clone();
    EXPECT_EQ(twin(17), QStringLiteral("2|3|4|2026-03-01|2026-03-01|F-1|121.00"));
    EXPECT_EQ(salesCounter(), 40);
}

TEST_F(IntraCommunityTwinTest, AnIssuedSourceIsRefused)
{
    test::FxVatInvoice issued;
    issued.book = 1;
    issued.number = 3;
    test::writeVatInvoice(*s_db, issued);
    // Selects from book 1 directly, as `clone` always takes the source from book 0.
    ASSERT_TRUE(m_header->SelectByPK(QVariantList {2026, 1, 3}));
    TkvLDGClonarIntracomunitario cloner(nullptr, m_conn.get());
    EXPECT_EQ(raisedAnything([&] { cloner.Clone(*m_header, *m_lines, *m_years); }),
        QStringLiteral("Solo se permite clonar registros desde el libro de compras"));
}

TEST_F(IntraCommunityTwinTest, AFailureInItsOwnTransactionLeavesNothing)
{
    // A twin number already taken by another issued invoice makes the post fail.
    writeSource(2);
    // Takes number 41, the one the counter would give next. The document OTRA makes it possible to
    // check later that this invoice was not overwritten.
    test::FxVatInvoice taken;
    taken.book = 1;
    taken.number = 41;
    taken.document = QStringLiteral("OTRA");
    test::writeVatInvoice(*s_db, taken);
    const QString raised = raisedAnything([&] { clone(); });
    EXPECT_TRUE(raised.startsWith(QStringLiteral("Error Grave al vincular Factura Intracomunitaria. Detalles Error: ")))
        << raised.toStdString();
    // The fixed start of the message is 66 characters long, so anything beyond that is the detail
    // of the underlying error.
    EXPECT_GT(raised.size(), 66);
    // The number, the link and the twin are undone together: the counter is back at 40 and the
    // source shows 0 as its linked invoice.
    EXPECT_EQ(salesCounter(), 40);
    EXPECT_EQ(twin(41), QStringLiteral("0|0|0|2026-03-01|2026-03-01|OTRA|121.00"));
    EXPECT_EQ(source(), QStringLiteral("2|0|0|2026-03-01|2026-02-20|F-1|121.00"));
}

// The same clash as before, but with a transaction already open. The cloner then leaves the error
// as it is, without the text it adds when the transaction is its own.
TEST_F(IntraCommunityTwinTest, InsideTheCallersTransactionTheErrorPassesOnUnchanged)
{
    writeSource(2);
    test::FxVatInvoice taken;
    taken.book = 1;
    taken.number = 41;
    test::writeVatInvoice(*s_db, taken);
    QString raised;
    {
        // The block ends the transaction before the checks, and nothing in it commits.
        TfwTransaction transaction(*m_conn);
        raised = raisedAnything([&] { clone(); });
    }
    EXPECT_FALSE(raised.isEmpty());
    EXPECT_FALSE(raised.startsWith(QStringLiteral("Error Grave"))) << raised.toStdString();
}

} // namespace
} // namespace talvo
