// The prints and analyses of storage production orders on PostgreSQL: the
// productivity of a group divides its sums, the category comparison leaves
// out short codes and categories without orders, result labels follow the
// units and the description, the order print marks an order printed; and
// the two wizards' queries: the pending storage periods and the lots with
// stock a new order can consume.
#include <QDateTime>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwPageReports.h"
#include "goodsstorage/MFSOrderCreation.h"
#include "goodsstorage/MFSOrderReports.h"
#include "goodsstorage/MFSStorageBilling.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/QueryRows.h"

namespace talvo::goodsstorage {
namespace {

// A filter text the parser refuses adds no condition; the others are
// ANDed in the order process, customer, date, comment.
TEST(StorageCategoryTotals, FilterTextsOfTheCategoryQuery)
{
    const QString plain = kvMF058::TAcumulados::Sql(1, {}, {}, {}, {});
    EXPECT_TRUE(plain.endsWith(QStringLiteral("(Len(Productos.Categoria) > 1) GROUP BY Productos.Categoria"
                                              " ORDER BY Productos.Categoria")))
        << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("(MFSOrdenesProduccionCab.Estado >= 2)")));
    EXPECT_EQ(kvMF058::TAcumulados::Sql(1, {}, QStringLiteral("no es fecha"), QStringLiteral("siete"), {}), plain);
    const QString filtered = kvMF058::TAcumulados::Sql(1, QStringLiteral("LAV"), {}, QStringLiteral("7"), {});
    const qsizetype proceso = filtered.indexOf(QStringLiteral("MFSOrdenesProduccionCab.Proceso"));
    const qsizetype cliente = filtered.indexOf(QStringLiteral("MFSOrdenesProduccionCab.Cliente"));
    EXPECT_GT(proceso, 0) << filtered.toStdString();
    EXPECT_GT(cliente, proceso) << filtered.toStdString();
}

class OrderReportsTest : public test::DataConnectionTest<OrderReportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("goods_order_reports")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearGoodsStorage(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM ProductosCategorias; DELETE FROM Productos;"
                                  " DELETE FROM ProductosAtributos2"));
    }
    // A closed order of `cliente` with its net weight and person-hours.
    static void order(const char *numero, int cliente, const char *peso, const char *horas, const char *proceso,
        const char *fecha = "2026-03-05", int estado = 2)
    {
        test::FxStorageOrder o;
        o.number = QLatin1String(numero);
        o.customer = cliente;
        o.process = QLatin1String(proceso);
        o.date = QLatin1String(fecha);
        o.state = estado;
        test::writeStorageOrder(*s_db, o);
        test::setStorageOrderColumns(*s_db, o.number,
            {{QStringLiteral("PesoNeto"), QLatin1String(peso)}, {QStringLiteral("Horas"), QLatin1String(horas)}});
    }
    static void process(const char *codigo, const char *categoria)
    {
        s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, Categoria) VALUES"
                                  " (1, '%1', '%1', NULLIF('%2', ''))")
                       .arg(QLatin1String(codigo), QLatin1String(categoria)));
    }
    static void category(const char *codigo)
    {
        s_db->exec(QStringLiteral("INSERT INTO ProductosCategorias (Empresa, Codigo, Descripcion) VALUES"
                                  " (1, '%1', 'Categoria %1')")
                       .arg(QLatin1String(codigo)));
    }
    static QStringList screen(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
    QStringList rows(const QString &sql) const { return testsupport::QueryRows(s_db->connection(), sql); }
};

// Each order's productivity is its own net weight over its person-hours (0
// without hours); the report total divides the sums (1500 / 50 = 30), not
// the sum or average of 100 and 12.5. Orders still open are left out.
TEST_F(OrderReportsTest, ProductivityTotalsDivideTheSums)
{
    order("OP1", 7, "1000", "10", "LAVADO");
    order("OP2", 7, "500", "40", "LAVADO");
    order("OP3", 8, "300", "0", "LAVADO");
    order("OP4", 7, "900", "3", "LAVADO", "2026-03-05", 1);
    test::FxStorageOrder op1;
    test::writeStorageHours(*s_db, op1, {.hours = QStringLiteral("4"), .workers = QStringLiteral("2")});

    kvMF056::TqrMFSOrdenesProduccion report(SessionContext());
    report.GroupBy()->Add(QStringLiteral("MFSOrdenesProduccionCab"), QStringLiteral("Cliente"));
    EXPECT_EQ(screen(report,
                  {QStringLiteral("MFSOrdenesProduccionCab.Numero"), QStringLiteral("_Productividad+"),
                      QStringLiteral("_ProductividadMaquina+"), QStringLiteral("TotalHoras+")}),
        (QStringList {QStringLiteral("B:||||"), QStringLiteral("OP1|100|250|4"), QStringLiteral("OP2|12,5|0|0"),
            QStringLiteral("B:(2)  ..................................................||30|375|4"),
            QStringLiteral("B:||||"), QStringLiteral("OP3|0|0|0"),
            QStringLiteral("B:(1)  ..................................................||0|0|0"),
            QStringLiteral("B:TOTALES (3)||36|450|4")}));
}

// Only categories with more than six characters are listed, and only those
// with orders in one of the periods; the differences are A - B; a total
// without B's hours shows no B productivity while the difference takes B as 0.
TEST_F(OrderReportsTest, CategoriesCompareTwoPeriods)
{
    for (const char *c : {"LAVADOS", "CORTOS", "SECADOS"})
        category(c);
    process("LAVADO", "LAVADOS");
    process("CORTE", "CORTOS");
    process("SECADO", "SECADOS");
    order("OP1", 7, "1000", "10", "LAVADO", "2026-03-05");
    order("OP2", 7, "600", "20", "LAVADO", "2026-02-10");
    order("OP3", 7, "900", "9", "CORTE", "2026-03-05");

    kvMF058::TqrMFSOrdenesProduccion report(SessionContext());
    report.Options()->FindField(QStringLiteral("PeriodoA"))->SetValue(QStringLiteral("01/03/2026..31/03/2026"));
    report.Options()->FindField(QStringLiteral("PeriodoB"))->SetValue(QStringLiteral("01/01/2027..31/01/2027"));
    EXPECT_EQ(screen(report,
                  {QStringLiteral("ProductosCategorias.Codigo"), QStringLiteral("_PesoNetoA"),
                      QStringLiteral("_HorasPersonaB"), QStringLiteral("_ProductividadA+"),
                      QStringLiteral("_ProductividadB+"), QStringLiteral("_ProductividadC+")}),
        (QStringList {QStringLiteral("LAVADOS|1000|0|100|0|100"), QStringLiteral("B:TOTALES (1)||||100||100")}));

    report.Options()->FindField(QStringLiteral("PeriodoB"))->SetValue(QStringLiteral("01/02/2026..28/02/2026"));
    EXPECT_EQ(screen(report,
                  {QStringLiteral("ProductosCategorias.Codigo"), QStringLiteral("_PesoNetoC"),
                      QStringLiteral("_HorasPersonaC"), QStringLiteral("_ProductividadC")}),
        (QStringList {QStringLiteral("LAVADOS|400|-10|70")}));
}

// The labels' collection: as many as the units, half to even; none for a
// line without description.
class LabelsProbe : public TqrOrdenesProduccionEtiquetas {
public:
    using TqrOrdenesProduccionEtiquetas::DoAfterCollectRecords;
    using TqrOrdenesProduccionEtiquetas::PrepareRecord;
    using TqrOrdenesProduccionEtiquetas::TqrOrdenesProduccionEtiquetas;
};

TEST_F(OrderReportsTest, ResultLabelsFollowUnitsAndDescription)
{
    test::FxStorageOrder o;
    o.customer = 42;
    o.resultLot = QStringLiteral("A1234567");
    test::writeStorageOrder(*s_db, o);
    const struct {
        int line;
        const char *units;
        bool described;
        int copies;
        bool selected;
    } cases[] = {{1, "2.5", true, 2, true}, {2, "3.5", true, 4, true}, {3, "5", false, 0, false}};
    for (const auto &c : cases) {
        test::FxStorageLine l;
        l.line = c.line;
        l.units = QLatin1String(c.units);
        test::writeStorageOrderResult(*s_db, o, l);
        if (c.described)
            s_db->exec(QStringLiteral("UPDATE MFSOrdenesProduccionResultado SET Descripcion = 'Aceituna lavada'"
                                      " WHERE Linea = %1")
                           .arg(c.line));
    }

    auto labels = reports::TfwQueryPageReport::Create<LabelsProbe>(SessionContext(), nullptr);
    for (const auto &c : cases)
        labels->RecordsToPrint().Add()->Keys = QVariantList {QStringLiteral("OP1"), c.line};
    labels->DoAfterCollectRecords();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels->RecordsToPrint().GetItem(i)->Copies(), cases[i].copies);
        EXPECT_EQ(labels->RecordsToPrint().GetItem(i)->Selected(), cases[i].selected);
    }
    quint16 copies = 1;
    bool skip = true;
    labels->PrepareRecord(QVariantList {QStringLiteral("OP1"), 1}, 1, copies, skip);
    EXPECT_FALSE(skip);
    EXPECT_EQ(labels->VarsDataSet()->FieldByName(QStringLiteral("CodigoBarras"))->AsString(),
        QStringLiteral("00042AB   A1234"));
    labels->PrepareRecord(QVariantList {QStringLiteral("OP1"), 9}, 1, copies, skip);
    EXPECT_TRUE(skip);
}

// Printing an order being edited makes it printed; a closed one keeps its
// state; "Copias" outside 1 to 100 prints one.
class PrintProbe : public kvMF050I::TqrReport {
public:
    using kvMF050I::TqrReport::DoReadOptions;
    using kvMF050I::TqrReport::PrepareRecord;
    using kvMF050I::TqrReport::TqrReport;
    quint8 copies() const { return Copies; }
};

TEST_F(OrderReportsTest, PrintingMarksAnOrderPrinted)
{
    order("OP1", 7, "1000", "10", "LAVADO", "2026-03-05", 0);
    order("OP2", 7, "1000", "10", "LAVADO", "2026-03-05", 2);
    auto print = reports::TfwQueryPageReport::Create<PrintProbe>(SessionContext(), nullptr);
    for (const char *numero : {"OP1", "OP1", "OP2"}) {
        quint16 copies = 1;
        bool skip = true;
        print->PrepareRecord(QVariantList {QLatin1String(numero)}, 1, copies, skip);
        EXPECT_FALSE(skip);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado FROM MFSOrdenesProduccionCab ORDER BY Numero")),
        (QStringList {QStringLiteral("OP1|1"), QStringLiteral("OP2|2")}));
    for (const auto &[given, printed] : {std::pair {0, 1}, {-3, 1}, {150, 1}, {100, 100}, {7, 7}}) {
        print->Options().FindField(QStringLiteral("Copias"))->SetValue(given);
        print->DoReadOptions();
        EXPECT_EQ(print->copies(), printed) << given;
    }
}

// ---- the wizards' queries

class WizardQueriesTest : public OrderReportsTest {
protected:
    void SetUp() override
    {
        OrderReportsTest::SetUp();
        m_periods = TfwDataComponent::Create<TdcMFSHistoricoPermanencia>(
            m_owner.get(), QStringLiteral("MFSHistoricoPermanencia"), m_conn.get(), SessionContext());
    }
    // The customer and lot of every row the pending-period query offers.
    QStringList pendingOffered()
    {
        TfwQueryMaker design(1, m_owner.get());
        design.SetConnection(m_conn.get());
        design.Sources().Add(m_periods, QStringLiteral("MFSHistoricoPermanencia"));
        design.Cols().Add(QStringLiteral("MFSHistoricoPermanencia"), QStringLiteral("Partida"));
        TfwQueryMaker run(1, m_owner.get());
        run.SetConnection(m_conn.get());
        MFSBuildPendingPeriodsQuery(design, run);
        QStringList offered;
        TfwQuery *q = run.GetQuery();
        for (q->First(); !q->Eof(); q->Next())
            offered << q->FieldByName(QStringLiteral("Cliente"))->AsString() + QLatin1Char(' ')
                    + q->FieldByName(QStringLiteral("Partida"))->AsString() + QLatin1Char(' ')
                    + q->FieldByName(QStringLiteral("Dias"))->AsString();
        offered.sort();
        return offered;
    }
    TdcMFSHistoricoPermanencia *m_periods = nullptr;
};

// Only periods without a note are offered: an empty note text is not
// pending; "Días" counts the days between the dates.
TEST_F(WizardQueriesTest, OnlyPendingPeriodsAreOffered)
{
    test::FxStoragePeriod pending;
    test::writeStoragePeriod(*s_db, pending);
    test::FxStoragePeriod blank = pending;
    blank.lot = QStringLiteral("L2");
    blank.emptyNote = true;
    test::writeStoragePeriod(*s_db, blank);
    test::FxStoragePeriod billed = pending;
    billed.lot = QStringLiteral("L3");
    billed.deliveryNote = QStringLiteral("A000001");
    test::writeStoragePeriod(*s_db, billed);
    EXPECT_EQ(pendingOffered(), QStringList {QStringLiteral("7 L1 4")});
}

// A lot with stock in one warehouse and movements in two is offered once
// per movement warehouse, both times with the stock; a lot whose stock nets
// to 0 is not offered; a lot without package matches its stock.
TEST_F(WizardQueriesTest, LotsWithStockAndTheirNextProcess)
{
    test::FxStorageDocument entry;
    entry.process = QStringLiteral("LAVADO");
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {});
    test::FxStorageLine empty;
    empty.line = 2;
    empty.lot = QStringLiteral("L2");
    test::writeStorageLine(*s_db, entry, empty);
    test::FxStorageLine loose;
    loose.line = 3;
    loose.lot = QStringLiteral("L3");
    loose.package = QString();
    test::writeStorageLine(*s_db, entry, loose);
    test::FxStorageDocument exit;
    exit.kind = 1;
    exit.number = QStringLiteral("S1");
    test::writeStorageDocument(*s_db, exit);
    test::writeStorageLine(*s_db, exit, empty);
    // A movement of L1 in a second warehouse that moves nothing.
    test::FxStorageLine other;
    other.line = 3;
    other.warehouse = QStringLiteral("A2");
    other.units = QStringLiteral("0");
    other.quantity = QStringLiteral("0");
    test::writeStorageLine(*s_db, exit, other);

    auto *movements = TfwDataComponent::Create<TdcMFSMovimientos>(
        m_owner.get(), QStringLiteral("MFSMovimientos"), m_conn.get(), SessionContext());
    TfwQueryMaker design(1, m_owner.get());
    design.SetConnection(m_conn.get());
    design.Sources().Add(movements, QStringLiteral("MFSMovimientos"));
    design.Sources().Add(TfwDataComponent::Create<TdcMFSProductos>(
        m_owner.get(), QStringLiteral("MFSProductos"), m_conn.get(), SessionContext()));
    design.Sources().Add(TfwDataComponent::Create<TdcClientes>(
        m_owner.get(), QStringLiteral("Clientes"), m_conn.get(), SessionContext()));
    TfwQueryMaker run(1, m_owner.get());
    run.SetConnection(m_conn.get());
    MFSBuildOrderStockQuery(design, run);
    QStringList offered;
    TfwQuery *q = run.GetQuery();
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList parts;
        for (const char *f : {"Cliente", "Producto", "Almacen", "Partida", "Envase", "ProcesoSiguiente"})
            parts << q->FieldByName(QLatin1String(f))->AsString();
        parts << q->FieldByName(kMFSStockUnitsColumn)->AsString()
              << q->FieldByName(kMFSStockQuantityColumn)->AsString();
        offered << parts.join(u'|');
    }
    offered.sort();
    EXPECT_EQ(offered,
        (QStringList {QStringLiteral("7|AB|A1|L1|CAJA|LAVADO|10|100"), QStringLiteral("7|AB|A1|L3||LAVADO|10|100"),
            QStringLiteral("7|AB|A2|L1|CAJA||10|100")}));
}

// The new order refuses a missing process and rows of two customers before
// anything changes; rows of one customer become one input line each, the
// header taking the customer, the process and its recorded description.
TEST_F(WizardQueriesTest, NewOrderFromTheChosenLots)
{
    auto *header = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(
        m_owner.get(), QString(), m_conn.get(), SessionContext());
    auto *lines = TfwDataComponent::Create<TdcMFSOrdenesProduccionLin>(
        m_owner.get(), QString(), m_conn.get(), SessionContext());
    const auto row = [](int cliente, const char *almacen, const char *proceso) {
        return TMFSStockRow {cliente, QLatin1String(proceso), QStringLiteral("Lavado fino"), QStringLiteral("AB"),
            QLatin1String(almacen), QStringLiteral("L1"), QStringLiteral("CAJA"), Currency::fromInt(10),
            Currency::fromInt(100)};
    };
    header->OpenAndAppend();
    header->Numero->setAsString(QStringLiteral("OP9"));
    header->Centro->setAsString(QStringLiteral("C1"));
    EXPECT_THROW(MFSFillNewOrder(*header, *lines, {row(7, "A1", "LAVADO")}, QString(), QDate(2026, 4, 1)), EStop);
    EXPECT_THROW(MFSFillNewOrder(*header, *lines, {row(7, "A1", "LAVADO"), row(8, "A1", "LAVADO")},
                     QStringLiteral("LAVADO"), QDate(2026, 4, 1)),
        EStop);
    EXPECT_TRUE(header->Cliente->IsNull());

    MFSFillNewOrder(
        *header, *lines, {row(7, "A1", ""), row(7, "A2", "LAVADO")}, QStringLiteral("LAVADO"), QDate(2026, 4, 1));
    header->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Cliente, Proceso, ProcesoDescripcion, to_char(Fecha, 'YYYY-MM-DD')"
                                  " FROM MFSOrdenesProduccionCab")),
        QStringList {QStringLiteral("OP9|7|LAVADO|Lavado fino|2026-04-01")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Almacen, Partida, Envase, Unidades, Cantidad"
                                  " FROM MFSOrdenesProduccionLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|AB|A1|L1|CAJA|10|100"), QStringLiteral("20000|AB|A2|L1|CAJA|10|100")}));
}

} // namespace
} // namespace talvo::goodsstorage
