// A till's sales invoiced one after another on the one invoicing connection
// the till keeps: each invoice committed where other sessions see it, the
// connection left with no transaction, no transaction settings and no rows
// in its work tables after a sale invoiced and after one whose invoicing
// failed, what another session changed between two sales taken by the next,
// and a connection the server ended between two sales opened again for the
// next one.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwServices.h"
#include "pos/CounterSale.h"
#include "pos/PosServices.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/SalesServices.h"
#include "sales/kvAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CounterSaleBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/Unowned.h"

namespace talvo::pos {
namespace {

using sales::TpcEdicionAlbaranesVentas;

const QString kDesk = QStringLiteral("C1");

// The user's settings name the till's desk; the ticket printer keeps the
// invoices it printed.
class TicketPrinter final : public sales::ISalesPointOfSale {
public:
    sales::TPointOfSaleSettings LoadSettings() override { return {.Caja = kDesk}; }
    void PrintSimplifiedInvoice(const QString &numFactura) override { tickets << numFactura; }
    QStringList tickets;
};

int backendOf(TfwConnection &connection)
{
    QSqlQuery q(connection.Database());
    return q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toInt() : 0;
}

// What a connection still holds of the work done on it: an open transaction
// (as the program or the server sees it), a transaction's own settings, or
// rows in any of its temporary tables; empty when nothing.
QStringList leftOn(TfwConnection &connection)
{
    QStringList left;
    if (connection.InTransaction())
        left << QStringLiteral("a transaction level");
    QSqlQuery q(connection.Database());
    if (!q.exec(QStringLiteral("SELECT txid_current_if_assigned() IS NOT NULL,"
                               " coalesce(current_setting('talvo.sales_clientes_diferidos', true), ''),"
                               " coalesce(current_setting('talvo.ldg_saldos_diferidos', true), '')"))
        || !q.next())
        return {QStringLiteral("no answer")};
    if (q.value(0).toBool())
        left << QStringLiteral("a transaction that wrote");
    for (int i : {1, 2})
        if (q.value(i).toString() == u"on")
            left << QStringLiteral("deferred summaries");
    const QStringList tables = testsupport::QueryRows(connection.Database(),
        QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = pg_my_temp_schema() AND relkind = 'r'"));
    for (const QString &table : tables) {
        QSqlQuery rows(connection.Database());
        if (!rows.exec(QStringLiteral("SELECT count(*) FROM pg_temp.\"%1\"").arg(table)) || !rows.next()
            || rows.value(0).toInt() != 0)
            left << QStringLiteral("rows in ") + table;
    }
    return left;
}

class TillInvoicingTest : public test::DataConnectionTest<TillInvoicingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("pos_till_invoicing")); }

    void SetUp() override
    {
        test::DataConnectionTest<TillInvoicingTest>::SetUp();
        test::writeCounterSaleMasters(
            *s_db, {.desk = kDesk, .parameters = {QStringLiteral("AutoContabilizarFacturasVentas=0")}});
        test::clearCounterSales(*s_db);
        ReloadCompanySettings(m_conn.get());
        m_previousIncidences = ReplaceService(
            &TfwServices::incidencesWindow,
            [this](const TfwIncidenceCollection &incidences, const QString &) {
                for (int i = 0; i < incidences.Count(); ++i)
                    if (!incidences.Items(i)->Text.isEmpty())
                        m_told << incidences.Items(i)->Text;
            },
            "test");
        m_desk = std::make_unique<TPosCashDesk>(TPosSession {.Connection = [this] { return m_conn.get(); },
                                                    .Context = [] { return SessionContext(); },
                                                    .CompanyName = [] { return QStringLiteral("Empresa de Pruebas"); }},
            [](const QString &, TPaymentSplit &) { return true; });
        // The area's own invoicing: no owner puts another in its place.
        m_previous = sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes,
            {.Display = nullptr,
                .PointOfSale = test::Unowned<sales::ISalesPointOfSale>(&m_printer),
                .CashDesk = test::Unowned<sales::ISalesCashDeskOwner>(m_desk.get()),
                .Invoicing = nullptr,
                .OpenDrawer = {}},
            "deliveryNotes");
        m_till = new TpcEdicionAlbaranesVentas(m_owner.get(), m_conn.get(),
            sales::TSalesDocumentEnvironment::OfSession(1, kvRegistroEmpresaActiva()),
            sales::TDeliveryNoteSettings::Of(kvRegistroEmpresaActiva()));
        m_till->SetPOSMode(true);
        m_till->SetAsk([this](const TfwRuleNote &note) {
            m_told << note.Text;
            return AskNote({}, note);
        });
        m_till->NewSale();
    }

    void TearDown() override
    {
        sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, m_previous, "deliveryNotes");
        ReplaceService(&TfwServices::incidencesWindow, m_previousIncidences, "test");
        s_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS fx_caja_cerrada ON CajasMovimientos"));
        ClearCompanySettings();
        test::DataConnectionTest<TillInvoicingTest>::TearDown();
    }

    // A sale of `units` of the product from its tile, through "CAJA".
    void sell(int units)
    {
        AddProductFromTile(*m_till, QStringLiteral("P001"), Currency::fromInt(units));
        PassThroughCash(*m_till);
    }
    TfwConnection &invoicing()
    {
        TfwConnection *connection = m_till->TillInvoicingConnection();
        if (!connection)
            throw std::runtime_error("the till keeps no invoicing connection");
        return *connection;
    }
    QStringList invoices() const { return test::counterSaleInvoices(*s_db); }
    QStringList bills() const
    {
        return testsupport::QueryRows(
            s_db->connection(), QStringLiteral("SELECT Factura, TipoEfecto FROM Efectos ORDER BY Factura"));
    }

    TicketPrinter m_printer;
    std::unique_ptr<TPosCashDesk> m_desk;
    TpcEdicionAlbaranesVentas *m_till = nullptr;
    QStringList m_told;

private:
    sales::TDeliveryNoteServices m_previous;
    std::function<void(const TfwIncidenceCollection &, const QString &)> m_previousIncidences;
};

TEST_F(TillInvoicingTest, SalesShareOneCleanConnectionThatSeesOtherSessions)
{
    EXPECT_EQ(m_till->TillInvoicingConnection(), nullptr) << "made with the first sale";
    sell(1);
    ASSERT_EQ(m_printer.tickets.size(), 1) << m_told.join(u'\n').toStdString();
    EXPECT_EQ(invoices().size(), 1) << "committed where another session reads it";
    EXPECT_EQ(leftOn(invoicing()), QStringList());
    const int backend = backendOf(invoicing());
    ASSERT_NE(backend, 0);
    EXPECT_NE(backend, backendOf(*m_conn)) << "not the note's own connection";

    // Another session changes the payment method between two sales: the
    // next sale's bill is of the new kind.
    s_db->exec(QStringLiteral("UPDATE FormasPago SET TipoEfecto = 'PAGARE' WHERE Empresa = 1 AND Codigo = 'CONTADO'"));
    sell(2);
    ASSERT_EQ(m_printer.tickets.size(), 2) << m_told.join(u'\n').toStdString();
    EXPECT_EQ(backendOf(invoicing()), backend) << "the second sale on the same connection";
    EXPECT_EQ(invoices().size(), 2);
    EXPECT_EQ(bills(),
        QStringList({m_printer.tickets.at(0) + QStringLiteral("|RECIBO"),
            m_printer.tickets.at(1) + QStringLiteral("|PAGARE")}));
    EXPECT_EQ(leftOn(invoicing()), QStringList());
    EXPECT_EQ(m_told, QStringList());
}

// The new line left waiting for the next product is not stored with the
// sale; given a price, it is a line of the sale.
TEST_F(TillInvoicingTest, ASaleKeepsOnlyTheLinesOfItsProducts)
{
    sell(2);
    ASSERT_EQ(m_printer.tickets.size(), 1) << m_told.join(u'\n').toStdString();
    const QString lines = QStringLiteral("SELECT COUNT(*), string_agg(COALESCE(Producto, '-'), ',' ORDER BY Linea)"
                                         " FROM AlbaranesVentasLin");
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(), lines), QStringList {QStringLiteral("1|P001")});

    AddProductFromTile(*m_till, QStringLiteral("P001"), Currency::fromInt(1));
    m_till->Lin->TipoIVA->setAsString(QStringLiteral("GENERAL"));
    m_till->Lin->GrupoContable->setAsString(QStringLiteral("MERC"));
    m_till->Lin->Unidades->setAsCurrency(Currency::fromInt(1));
    m_till->Lin->PrecioVenta->setAsCurrency(Currency::fromInt(5));
    PassThroughCash(*m_till);
    ASSERT_EQ(m_printer.tickets.size(), 2) << m_told.join(u'\n').toStdString();
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(), lines), QStringList {QStringLiteral("3|P001,P001,-")});
    EXPECT_EQ(m_told, QStringList());
}

// The invoicing fails after it wrote the invoice (the desk's movement is
// refused): nothing of it stays, the connection is as clean as after a sale
// invoiced, and the same note invoices on it once the desk takes movements.
TEST_F(TillInvoicingTest, AFailedInvoicingLeavesNothingAndTheConnectionClean)
{
    sell(1);
    ASSERT_EQ(m_printer.tickets.size(), 1) << m_told.join(u'\n').toStdString();
    const int backend = backendOf(invoicing());
    s_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx_caja_cerrada() RETURNS trigger LANGUAGE plpgsql AS"
                              " $$ BEGIN RAISE EXCEPTION 'caja cerrada'; END $$;"
                              " CREATE TRIGGER fx_caja_cerrada BEFORE INSERT ON CajasMovimientos FOR EACH ROW"
                              " EXECUTE FUNCTION fx_caja_cerrada()"));
    const QStringList before = invoices();
    const QStringList notesBefore = test::counterSaleNotes(*s_db);
    sell(3);
    EXPECT_EQ(m_printer.tickets.size(), 1) << "no ticket for a sale not invoiced";
    EXPECT_FALSE(m_told.isEmpty()) << "the failure is told";
    EXPECT_EQ(invoices(), before);
    EXPECT_EQ(bills().size(), 1);
    const QStringList notes = test::counterSaleNotes(*s_db);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.first(), notesBefore.first());
    EXPECT_EQ(notes.last().section(u'|', 2, 2), QString()) << "not invoiced: " << notes.last().toStdString();
    EXPECT_EQ(leftOn(invoicing()), QStringList());
    EXPECT_EQ(backendOf(invoicing()), backend);

    s_db->exec(QStringLiteral("DROP TRIGGER fx_caja_cerrada ON CajasMovimientos"));
    m_told.clear();
    PassThroughCash(*m_till);
    ASSERT_EQ(m_printer.tickets.size(), 2) << m_told.join(u'\n').toStdString();
    EXPECT_EQ(invoices().size(), 2);
    EXPECT_EQ(leftOn(invoicing()), QStringList());
}

// The server ends the till's invoicing session between two sales (as a
// restart does to every session): the next sale invoices on a new one.
TEST_F(TillInvoicingTest, AConnectionTheServerEndedIsOpenedAgainForTheNextSale)
{
    sell(1);
    ASSERT_EQ(m_printer.tickets.size(), 1) << m_told.join(u'\n').toStdString();
    const int backend = backendOf(invoicing());
    s_db->exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(backend));
    sell(1);
    ASSERT_EQ(m_printer.tickets.size(), 2) << m_told.join(u'\n').toStdString();
    EXPECT_EQ(invoices().size(), 2);
    EXPECT_NE(backendOf(invoicing()), backend);
    EXPECT_EQ(m_told, QStringList());
}

} // namespace
} // namespace talvo::pos
