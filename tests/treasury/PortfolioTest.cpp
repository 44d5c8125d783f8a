// The portfolio components: new bills by side and company, the settlement
// date kept in step with Cancelado, the state text, numbers given by the
// server, navigation within one side, the defaulted-bill stop and the
// remittance headers' proposed dates and stamps.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"

namespace talvo {
namespace {

class EfectosTest : public test::DataConnectionTest<EfectosTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_efectos")); }

    void SetUp() override
    {
        test::DataConnectionTest<EfectosTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM RemesasCobros; DELETE FROM RemesasPagos"));
        useCompany({});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<EfectosTest>::TearDown();
    }

    void useCompany(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // A bill of `side` with what the component requires.
    void bill(int number, int side, int cancelado = 0, int situacion = 0, int defaultEntry = 0)
    {
        test::FxBill row;
        row.number = number;
        row.side = side;
        row.document = QStringLiteral("F%1").arg(number);
        row.amount = QStringLiteral("10");
        row.cancelled = cancelado;
        row.situation = situacion;
        row.defaultEntry = defaultEntry;
        test::writeBill(*s_db, row);
    }

    TdcEfectos *bills(int side)
    {
        auto *dc = create<TdcEfectos>();
        dc->SetCartera(side);
        return dc;
    }

    // Fills what a new bill needs to be posted.
    static void fillRequired(TdcEfectos &dc)
    {
        dc.Documento->setAsString(QStringLiteral("F-1"));
        dc.Cuenta->setAsString(QStringLiteral("43000001"));
        dc.ImportePdte->setAsCurrency(Currency::fromRaw(1250 * Currency::Scale / 100));
        dc.FechaFra->setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime()));
        dc.FechaVto->setAsDateTime(QDateTime(QDate(2026, 4, 1), QTime()));
    }
};

TEST_F(EfectosTest, NewBillTakesTheSideAndTheCompanysCreditorSuffix)
{
    const struct {
        const char *name;
        int side;
        QStringList parameters;
        QString suffix;
    } cases[] = {
        {"receivable, no suffix set", 0, {}, QStringLiteral("000")},
        {"payable, no suffix set", 1, {}, QStringLiteral("000")},
        {"blank suffix", 1, {QStringLiteral("SEPA_Sufijo=")}, QStringLiteral("000")},
        {"company's own suffix", 0, {QStringLiteral("SEPA_Sufijo=002")}, QStringLiteral("002")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useCompany(c.parameters);
        TdcEfectos *dc = bills(c.side);
        dc->SelectAll();
        dc->Append();
        EXPECT_EQ(dc->Cartera->AsInteger(), c.side);
        EXPECT_EQ(dc->SEPA_Sufijo->AsString(), c.suffix);
        EXPECT_EQ(dc->SEPA_TipoAdeudo->AsString(), QStringLiteral("RCUR"));
        EXPECT_EQ(dc->Conforme->AsInteger(), 1);
        EXPECT_EQ(dc->Cotizacion->AsFloat(), 1.0);
        EXPECT_EQ(dc->SEPA_TipoMandato->AsInteger(), 0);
        EXPECT_EQ(dc->SEPA_TipoPago->AsInteger(), 0);
        EXPECT_FALSE(dc->FechaCreado->IsNull());
        dc->Cancel();
    }
}

TEST_F(EfectosTest, SideChangesLabelsLookupAndDocumentWindow)
{
    TdcEfectos *dc = bills(1);
    EXPECT_EQ(dc->ClienteProveedor->DisplayLabel(), QStringLiteral("Código Proveedor"));
    EXPECT_EQ(dc->VendedorComprador->DisplayLabel(), QStringLiteral("Comprador"));
    EXPECT_TRUE(dc->VendedorComprador->GetAnnex()->LookupListClassName.isEmpty());
    EXPECT_EQ(dc->Documento->GetAnnex()->EditModule, QStringLiteral("TkvPV401"));
    dc->SetCartera(0);
    EXPECT_EQ(dc->ClienteProveedor->DisplayLabel(), QStringLiteral("Código Cliente"));
    EXPECT_EQ(dc->VendedorComprador->DisplayLabel(), QStringLiteral("Vendedor"));
    EXPECT_EQ(dc->VendedorComprador->GetAnnex()->LookupListClassName, QStringLiteral("TluVendedores"));
    EXPECT_EQ(dc->Documento->GetAnnex()->EditModule, QStringLiteral("TkvVE401"));
}

TEST_F(EfectosTest, ServerNumbersEachNewBillAndTheComponentReadsItBack)
{
    CurrentUserId = 4;
    TdcEfectos *dc = bills(0);
    dc->SelectAll();
    QList<int> numbers;
    for (int i = 0; i < 2; ++i) {
        dc->Append();
        fillRequired(*dc);
        dc->Post();
        numbers << dc->Numero->AsInteger();
    }
    EXPECT_GT(numbers[0], 0);
    EXPECT_NE(numbers[0], numbers[1]);
    for (int n : numbers) {
        SCOPED_TRACE(n);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Documento FROM Efectos WHERE Numero = %1").arg(n)).toString(),
            QStringLiteral("F-1"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Operador FROM Efectos WHERE Numero = %1").arg(n)).toInt(), 4);
    }
}

TEST_F(EfectosTest, RowsWrittenWithoutStateColumnsStartPendingAndNormal)
{
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Cuenta) VALUES (1, '43000001')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Estado + Situacion + Cancelado FROM Efectos")).toInt(), 0);
    EXPECT_GT(scalar(QStringLiteral("SELECT Numero FROM Efectos")).toInt(), 0);
}

TEST_F(EfectosTest, SettlementDateFollowsCancelado)
{
    const QDateTime given(QDate(2026, 2, 3), QTime(10, 0));
    const struct {
        const char *name;
        int cancelado;
        QDateTime date;
        bool expectDate;
        bool expectGiven;
    } cases[] = {
        {"settled without a date gets now", 1, QDateTime(), true, false},
        {"settled keeps its date", 1, given, true, true},
        {"pending loses its date", 0, given, false, false},
        {"pending without a date stays so", 0, QDateTime(), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM Efectos"));
        bill(1, 0);
        TdcEfectos *dc = bills(0);
        ASSERT_TRUE(dc->SelectByPK(1));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        dc->Edit();
        dc->Cancelado->setAsInteger(c.cancelado);
        if (c.date.isValid())
            dc->FechaCancel->setAsDateTime(c.date);
        else
            dc->FechaCancel->Clear();
        dc->Post();
        const QVariant stored = scalar(QStringLiteral("SELECT FechaCancel FROM Efectos WHERE Numero = 1"));
        EXPECT_EQ(!stored.isNull(), c.expectDate);
        if (c.expectGiven) {
            EXPECT_EQ(stored.toDateTime(), given);
        } else if (c.expectDate) {
            EXPECT_GE(stored.toDateTime(), before);
        }
    }
}

TEST_F(EfectosTest, StateTextPutsSettledFirst)
{
    const struct {
        int cancelado;
        int situacion;
        QString text;
    } cases[] = {
        {0, 0, QStringLiteral("Pendiente")},
        {0, 1, QStringLiteral("IMPAGADO Pendiente")},
        {0, 2, QStringLiteral("ABONO Pendiente")},
        {0, 3, QStringLiteral("A CUENTA")},
        {1, 0, QStringLiteral("Cancelado")},
        {1, 1, QStringLiteral("Cancelado")},
        {1, 2, QStringLiteral("Cancelado")},
    };
    int number = 0;
    for (const auto &c : cases)
        bill(++number, 0, c.cancelado, c.situacion);
    TdcEfectos *dc = bills(0);
    number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cancelado << "/" << c.situacion);
        ASSERT_TRUE(dc->SelectByPK(++number));
        EXPECT_EQ(dc->CALEstado->AsString(), c.text);
    }
}

TEST_F(EfectosTest, NavigationStaysOnTheComponentsSide)
{
    bill(1, 0);
    bill(2, 1);
    bill(3, 0);
    bill(4, 1);
    bill(5, 1);
    const struct {
        const char *name;
        int side;
        int from; // 0: no current bill
        int direction;
        int expected; // 0: nothing found
    } cases[] = {
        {"first receivable", 0, 0, 0, 1},
        {"first payable", 1, 0, 0, 2},
        {"last receivable", 0, 0, 3, 3},
        {"last payable", 1, 0, 3, 5},
        {"next receivable skips payables", 0, 1, 2, 3},
        {"next from the last receivable", 0, 3, 2, 0},
        {"prior payable", 1, 4, 1, 2},
        {"prior from the first payable", 1, 2, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TdcEfectos *dc = bills(c.side);
        if (c.from) {
            ASSERT_TRUE(dc->SelectByPK(c.from));
        }
        const bool found = dc->Navigate(c.direction);
        EXPECT_EQ(found, c.expected != 0);
        if (c.expected) {
            EXPECT_EQ(dc->Numero->AsInteger(), c.expected);
        }
    }
}

TEST_F(EfectosTest, DefaultedBillStopsAnUndoOfItsCollection)
{
    bill(1, 0, 1, 1, 45);
    bill(2, 0, 1, 0, 0);
    TdcEfectos *dc = bills(0);
    ASSERT_TRUE(dc->SelectByPK(1));
    try {
        dc->CheckNotDefaulted();
        ADD_FAILURE() << "a defaulted bill passed";
    } catch (const EStop &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("Error: Apunte con efecto relacionado con un Impagado en el Asiento: 45"));
    }
    ASSERT_TRUE(dc->SelectByPK(2));
    EXPECT_NO_THROW(dc->CheckNotDefaulted());
}

TEST_F(EfectosTest, NewRemittancesProposeTheirDates)
{
    const QDate today = QDate::currentDate();
    auto *collections = create<TdcRemesasCobros>();
    collections->SelectAll();
    collections->Append();
    EXPECT_EQ(collections->Tipo->AsInteger(), 0);
    EXPECT_EQ(collections->Fecha->AsDateTime().date(), today);
    EXPECT_EQ(collections->FechaDescuento()->AsDateTime().date(), today.addDays(3));
    collections->Cancel();

    auto *payments = create<TdcRemesasPagos>();
    payments->SelectAll();
    payments->Append();
    EXPECT_EQ(payments->Fecha->AsDateTime().date(), today);
    EXPECT_EQ(payments->FechaPago()->AsDateTime().date(), today);
    payments->Cancel();
}

TEST_F(EfectosTest, RemittancePostStampsUserAndLeavesStateToTheCards)
{
    CurrentUserId = 6;
    auto *dc = create<TdcRemesasPagos>();
    dc->SelectAll();
    dc->Append();
    dc->Numero->setAsString(QStringLiteral("P-1"));
    dc->Serie->setAsInteger(1);
    dc->Banco->setAsString(QStringLiteral("BBVA"));
    dc->Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Operador FROM RemesasPagos WHERE Numero = 'P-1'")).toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Estado FROM RemesasPagos WHERE Numero = 'P-1'")).toInt(), 0);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT FechaActualizada FROM RemesasPagos WHERE Numero = 'P-1'")).isNull());
}

} // namespace
} // namespace talvo
