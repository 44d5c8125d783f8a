// The container deposit's tables and queries: the container stock and the
// stock per product (pending movements, the moment, the container's state),
// the rule a stock group must keep, the storage billing line's period, blank
// codes stored as NULL, the creation stamp kept, the zone's price and the
// location list of one zone.
#include <QDateTime>

#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PostRefusal.h"

namespace talvo::customs {
namespace {

// Checks the container tables and stock queries on rows written to the database and on records
// posted through the components. The stock tests share writeMovements, whose dated lines leave 3
// packages, 6 units and 12 kg, and vary the moment, the state or the groups around that figure.
// The record tests fill a component and post it through postRefusal, where an empty text means the
// row was stored. The tables are emptied before each test, so container 1 and its line numbers can
// be used again.
class ContainerTablesTest : public test::DataConnectionTest<ContainerTablesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_container_tables"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        // The user expected in the creation stamp. It is a global that one test changes to 9, so
        // it is set again for each test.
        CurrentUserId = 7;
        test::clearContainers(*s_db);
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // Container 1 in deposit: an entry of 5 packages, 10 units and 20 kg at
    // 10:00, an exit of 2, 4 and 8 at 12:00 and a pending exit of 1, 1, 1.
    void writeMovements(int state = kGDAEnDeposito)
    {
        test::writeContainer(*s_db, {.state = state});
        test::writeContainerMovement(
            *s_db, {.line = 1, .date = QStringLiteral("2026-03-02 10:00"), .packages = 5, .units = 10, .quantity = 20});
        test::writeContainerMovement(*s_db,
            {.line = 2,
                .date = QStringLiteral("2026-03-02 12:00"),
                .kind = kGDASalida,
                .packages = 2,
                .units = 4,
                .quantity = 8});
        // A movement without a date is a pending one; if it counted, the stock would be 2, 5 and
        // 11 instead of 3, 6 and 12.
        test::writeContainerMovement(
            *s_db, {.line = 3, .date = QString(), .kind = kGDASalida, .packages = 1, .units = 1, .quantity = 1});
    }

    // Builds one comparable text from the current row: product, warehouse, package type, packages,
    // units and quantity. QString::number drops trailing zeros, so 3.0 is written as "3".
    static QString stockRow(const TqpStockContenedorPorProducto &stock)
    {
        using C = TqpStockContenedorPorProducto;
        return QStringList {stock.Field(C::Producto)->AsString(), stock.Field(C::Almacen)->AsString(),
            stock.Field(C::Envase)->AsString(), QString::number(stock.Field(C::Bultos)->AsFloat()),
            QString::number(stock.Field(C::Unidades)->AsFloat()), QString::number(stock.Field(C::Cantidad)->AsFloat())}
            .join(QLatin1Char('|'));
    }

    // Moves the query's own cursor and leaves it at the end; the rows come in the order of the
    // query.
    static QStringList stockRows(const TqpStockContenedorPorProducto &stock)
    {
        QStringList rows;
        for (stock.Query()->First(); !stock.Query()->Eof(); stock.Query()->Next())
            rows << stockRow(stock);
        return rows;
    }
};

// Pending movements never count; a moment counts only what came strictly
// before it.
TEST_F(ContainerTablesTest, StockCountsDatedMovementsBeforeTheMoment)
{
    writeMovements();
    TqpStockContenedor total(nullptr, m_conn.get());
    total.Open(1);
    // Entry less dated exit: 5 - 2 = 3 packages, 10 - 4 = 6 units and 20 - 8 = 12 kg.
    EXPECT_DOUBLE_EQ(total.Bultos()->AsFloat(), 3);
    EXPECT_DOUBLE_EQ(total.Query()->FieldByName(QStringLiteral("Unidades"))->AsFloat(), 6);
    EXPECT_DOUBLE_EQ(total.Cantidad()->AsFloat(), 12);

    TqpStockContenedorPorProducto perProduct(nullptr, m_conn.get());
    struct Case {
        const char *moment; // empty: the current stock
        QStringList rows;
    };
    // The exit is at 12:00. Asked for that very minute it is not yet deducted (5, 10, 20); one
    // minute later it is (3, 6, 12). At 10:00 even the entry is left out, so there is no group and
    // no row, not a row of zeros.
    const Case cases[] = {
        {"", {QStringLiteral("P1|A1|CAJA|3|6|12")}},
        {"2026-03-02 12:00", {QStringLiteral("P1|A1|CAJA|5|10|20")}},
        {"2026-03-02 12:01", {QStringLiteral("P1|A1|CAJA|3|6|12")}},
        {"2026-03-02 10:00", {}},
    };
    for (const Case &c : cases) {
        const QString moment = QString::fromLatin1(c.moment);
        if (moment.isEmpty())
            perProduct.Open(1);
        else
            perProduct.OpenBefore(1, QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm")));
        EXPECT_EQ(stockRows(perProduct), c.rows) << c.moment;
    }
    EXPECT_EQ(
        perProduct.Field(TqpStockContenedorPorProducto::Producto)->DisplayLabel(), QStringLiteral("Cód. Producto"));
    EXPECT_EQ(perProduct.Field(TqpStockContenedorPorProducto::PartidaArencelariaNombre)->DisplayLabel(),
        QStringLiteral("Nombre Partida"));

    // The pending exit, once dated, counts; a group that comes to 0 in all
    // three is not returned.
    test::writeContainerMovement(*s_db,
        {.line = 4,
            .date = QStringLiteral("2026-03-03 08:00"),
            .kind = kGDASalida,
            .packages = 3,
            .units = 6,
            .quantity = 12});
    perProduct.Open(1);
    EXPECT_EQ(stockRows(perProduct), QStringList());
}

// Only a container in deposit has a per-product stock; the container total
// does not look at the state.
TEST_F(ContainerTablesTest, OnlyContainersInDepositHaveStockPerProduct)
{
    for (const int state : {int(kGDAReserva), int(kGDAFinalizado)}) {
        test::clearContainers(*s_db);
        writeMovements(state);
        TqpStockContenedorPorProducto perProduct(nullptr, m_conn.get());
        perProduct.Open(1);
        EXPECT_TRUE(perProduct.Query()->IsEmpty()) << state;
        TqpStockContenedor total(nullptr, m_conn.get());
        total.Open(1);
        EXPECT_DOUBLE_EQ(total.Bultos()->AsFloat(), 3) << state;
    }
}

// A group is accepted when its packages, units and quantity are all 0 or all above 0. A negative
// value fails even beside positive ones, as in -1, 2, 3. Zero is judged with a tolerance: 0.1 +
// 0.2 - 0.3 gives about 5.6e-17 in doubles, which an exact comparison with 0 would take for a
// stock of packages without units.
TEST_F(ContainerTablesTest, StockGroupsMustBeAllZeroOrAllSet)
{
    struct Case {
        double bultos, unidades, cantidad;
        bool cuadra;
    };
    const Case cases[] = {
        {0, 0, 2, false},
        {0, 2, 2, false},
        {0, 0, 0, true},
        {1, 2, 3, true},
        {-1, 2, 3, false},
        {-1, 0, 0, false},
        {0.1 + 0.2 - 0.3, 0, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GDAStockCuadra(c.bultos, c.unidades, c.cantidad), c.cuadra)
            << c.bultos << " " << c.unidades << " " << c.cantidad;

    // Over a container's groups: a second warehouse left with packages but no
    // quantity spoils the whole stock.
    writeMovements();
    TqpStockContenedorPorProducto perProduct(nullptr, m_conn.get());
    perProduct.Open(1);
    EXPECT_TRUE(perProduct.StockCuadra());
    // The warehouse is part of the group, so this entry does not join the 3, 6 and 12 of A1 but
    // makes a group of its own, and one bad group is enough to fail the container.
    test::writeContainerMovement(*s_db,
        {.line = 5, .date = QStringLiteral("2026-03-02 11:00"), .packages = 1, .warehouse = QStringLiteral("B2")});
    perProduct.Open(1);
    EXPECT_FALSE(perProduct.StockCuadra());
}

// A storage line needs both ends of its period, the start first; other
// reasons store without them.
TEST_F(ContainerTablesTest, StorageBillingLineNeedsItsPeriod)
{
    // With both ends missing only the start is named, so it is checked before the end. For another
    // reason even a lone end date is stored without complaint.
    struct Case {
        int motivo;
        bool desde, hasta;
        const char *refusal;
    };
    const Case cases[] = {
        {kGDAMotivoDeposito, false, false, "Desde Fecha Deposito: No puede quedarse sin rellenar. (Nº Expediente: 4)"},
        {kGDAMotivoDeposito, true, false, "Hasta Fecha Deposito: No puede quedarse sin rellenar. (Nº Expediente: 4)"},
        {kGDAMotivoDeposito, true, true, ""},
        {kGDAMotivoEntrada, false, false, ""},
        {kGDAMotivoOtros, false, true, ""},
    };
    auto *lines = create<TdcGDAFacturacion>();
    int linea = 0;
    for (const Case &c : cases) {
        lines->OpenAndAppend();
        // A new line starts with 0, the value of a line not made by a movement; any other origin
        // has to be set by the code that creates the line.
        EXPECT_EQ(lines->LineaMovimiento->AsInteger(), 0);
        lines->Numero->setAsInteger(4);
        // The number goes up for refused cases too, so a stored line never meets a key already
        // used.
        lines->Linea->setAsInteger(++linea);
        lines->Descripcion->setAsString(QStringLiteral("Almacenaje"));
        lines->Fecha->setAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        lines->Calculo->setAsInteger(kGDAPorBultoYDia);
        lines->Motivo->setAsInteger(c.motivo);
        lines->Precio->setAsFloat(1);
        lines->Importe->setAsCurrency(Currency());
        if (c.desde)
            lines->DesdeFechaDeposito->setAsDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        if (c.hasta)
            lines->HastaFechaDeposito->setAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        EXPECT_EQ(test::postRefusal(*lines), QString::fromUtf8(c.refusal)) << c.motivo << c.desde << c.hasta;
    }
    // Five lines were tried and two refused, so three rows must be in the table.
    EXPECT_EQ(test::containerBillingRows(*s_db, 4).size(), 3);
}

// Blank codes are stored as NULL; the creating user and time stay when
// another user changes the row, the changing user is stamped.
TEST_F(ContainerTablesTest, BlankCodesAreNullAndCreationIsKept)
{
    test::writeContainer(*s_db, {});
    auto *movements = create<TdcGDAMovimientos>();
    movements->OpenAndAppend();
    EXPECT_EQ(movements->Facturado->AsInteger(), 0);
    movements->Numero->setAsInteger(1);
    movements->Linea->setAsInteger(1);
    movements->Tipo->setAsInteger(kGDAEntrada);
    movements->OrigenDestino->setAsInteger(kGDAPropietario);
    movements->Producto->setAsString(QStringLiteral("P1"));
    movements->ProductoNombre->setAsString(QStringLiteral("Producto 1"));
    movements->Bultos->setAsFloat(1);
    movements->Unidades->setAsFloat(1);
    movements->Cantidad->setAsFloat(1);
    movements->Envase->setAsString(QStringLiteral("CAJA"));
    movements->Almacen->setAsString(QStringLiteral("A1"));
    movements->Ubicacion->setAsString(QStringLiteral("U1"));
    // Three kinds of blank are tried: two spaces here, an empty text and a single space below.
    // They must end up alike, so the column is checked in the table and not through the field.
    movements->Transportista->setAsString(QStringLiteral("  "));
    movements->DestinatarioPais->setAsString(QString());
    movements->AlmacenOrigenDestino->setAsString(QStringLiteral(" "));
    ASSERT_EQ(test::postRefusal(*movements), QString());
    for (const char *column : {"Transportista", "DestinatarioPais", "AlmacenOrigenDestino"})
        EXPECT_TRUE(test::containerColumnIsNull(*s_db, QStringLiteral("GDAMovimientos"), QString::fromLatin1(column),
            QStringLiteral("Numero = 1 AND Linea = 1")))
            << column;
    EXPECT_EQ(movements->OperadorCreado->AsInteger(), 7);
    const QDateTime created = movements->FechaCreado->AsDateTime();

    // From here on another user is at work: the edit must stamp 9 as the changing user and leave 7
    // and the first time stamp alone.
    CurrentUserId = 9;
    movements->Edit();
    movements->Comentario->setAsString(QStringLiteral("revisado"));
    ASSERT_EQ(test::postRefusal(*movements), QString());
    EXPECT_EQ(movements->OperadorCreado->AsInteger(), 7);
    EXPECT_EQ(movements->OperadorModificado->AsInteger(), 9);
    EXPECT_EQ(movements->FechaCreado->AsDateTime(), created);
}

// A new container starts as a reservation, pending review, without
// documents and numbered 0 (the counter gives the number later); navigation
// runs in number order.
TEST_F(ContainerTablesTest, NewContainerDefaultsAndNavigation)
{
    auto *containers = create<TdcGDAContenedores>();
    containers->OpenAndAppend();
    EXPECT_EQ(containers->Numero->AsInteger(), 0);
    EXPECT_EQ(containers->Estado->AsInteger(), kGDAReserva);
    EXPECT_EQ(containers->Situacion->AsInteger(), kGDAPdteRevisar);
    EXPECT_EQ(containers->EstadoDocumentacion->AsInteger(), 0);
    // The new record is dropped unsaved; stored, its number 0 would come first in the navigation
    // below, where 3 is expected.
    containers->Cancel();

    // Written out of order, so that the steps can only come out right if they follow the number
    // and not the order of insertion.
    for (const int n : {3, 10, 7})
        test::writeContainer(*s_db, {.number = n});
    ASSERT_TRUE(containers->SelectByPK(7));
    struct Step {
        int direction;
        int expected;
    };
    // Directions are 0 first, 1 previous, 2 next and 3 last. From 7 the first step goes to 10, and
    // a second "next" stays there because nothing follows; then back to 7 and 3, on to the last,
    // 10, and to the first, 3.
    const Step steps[] = {{2, 10}, {2, 10}, {1, 7}, {1, 3}, {3, 10}, {0, 3}};
    for (const Step &s : steps) {
        containers->Navigate(s.direction);
        EXPECT_EQ(containers->Numero->AsInteger(), s.expected) << s.direction;
    }
}

// The price is taken from the current record, which is never posted here. The three prices differ,
// so a mixed-up zone would show; a zone that is none of the three, such as -1, gets the normal
// price.
TEST_F(ContainerTablesTest, TariffLinePriceByZone)
{
    auto *lines = create<TdcGDATarifasLin>();
    lines->OpenAndAppend();
    lines->PrecioNormal->setAsFloat(1.5);
    lines->PrecioRefrigerado->setAsFloat(2.5);
    lines->PrecioTempControlada->setAsFloat(3.5);
    EXPECT_DOUBLE_EQ(lines->PrecioZona(kGDANormal), 1.5);
    EXPECT_DOUBLE_EQ(lines->PrecioZona(kGDARefrigerado), 2.5);
    EXPECT_DOUBLE_EQ(lines->PrecioZona(kGDATempControlada), 3.5);
    EXPECT_DOUBLE_EQ(lines->PrecioZona(-1), 1.5);
}

// A location code may repeat in several zones; the list of a zone shows
// only its own, without a zone every location.
TEST_F(ContainerTablesTest, LocationListOfOneZone)
{
    // U2 is written before U1 although the list is expected to show U1 first, so the order has to
    // come from the list itself.
    test::writeContainerLocation(*s_db, kGDANormal, QStringLiteral("U2"), QStringLiteral("Pasillo 2"));
    test::writeContainerLocation(*s_db, kGDANormal, QStringLiteral("U1"), QStringLiteral("Pasillo 1"));
    test::writeContainerLocation(*s_db, kGDARefrigerado, QStringLiteral("U1"), QStringLiteral("Camara 1"));
    // Each call builds a new list, so the zone of one call cannot carry over into the next.
    // Company and zone are set before the list is prepared and opened, and the rows are copied out
    // before the list is destroyed.
    const auto listed = [this](const QVariant &zone) {
        TluGDAUbicaciones list(m_owner.get());
        list.SetCompany(1);
        list.SetFilterValue(zone);
        list.PrepareList();
        list.OpenList();
        const QStringList codes = test::ColumnValues(list.Component()->DataSet(), QStringLiteral("Codigo"));
        const QStringList names = test::ColumnValues(list.Component()->DataSet(), QStringLiteral("Nombre"));
        QStringList rows;
        // Codes and names are read as two separate columns and paired by position; a missing name
        // would give an empty text, not an access out of range.
        for (qsizetype i = 0; i < codes.size(); ++i)
            rows << codes[i] + QLatin1Char('|') + names.value(i);
        return rows;
    };
    EXPECT_EQ(listed(int(kGDARefrigerado)), QStringList {QStringLiteral("U1|Camara 1")});
    EXPECT_EQ(listed(int(kGDANormal)), (QStringList {QStringLiteral("U1|Pasillo 1"), QStringLiteral("U2|Pasillo 2")}));
    // A null zone means no filter: the two normal locations and the refrigerated one, with U1
    // appearing twice.
    EXPECT_EQ(listed(QVariant()).size(), 3);
}

} // namespace
} // namespace talvo::customs
