// The project explorer's figures on a seeded project against aggregates
// the test computes itself, a project without records, the rows without a
// line, how a line is drawn and which window opens behind it.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProjectBuilders.h"
#include "tests/support/QueryRows.h"
#include "workorders/ProjectExplorer.h"

namespace talvo::workorders {
namespace {

using customers::TCustomerExplorerFieldFilter;
using customers::TCustomerExplorerLook;

// Each detail line's records (count and latest date) and amount, computed
// from the tables on their own; "P" stands for the project's condition.
struct LineAggregate {
    // Key of the line in the exploration, handed to e.Row() to find the row that these two queries
    // must reproduce.
    int codigo;
    // Yields one row with two columns in this order, count and then latest date; aggregate() names
    // them n and d by position. Without GROUP BY there is a row even when nothing matches, with
    // count 0 and a null date.
    const char *countAndDate; // SELECT COUNT(*), MAX(date) ...
    const char *amount; // SELECT SUM(...) ...
};

const LineAggregate kAggregates[] = {
    {41, "SELECT COUNT(*), MAX(Fecha) FROM AlbaranesVentasCab c WHERE P AND Estado <= 1",
        "SELECT SUM(l.Importe) FROM AlbaranesVentasCab c JOIN AlbaranesVentasLin l ON l.Empresa = c.Empresa"
        " AND l.Numero = c.Numero WHERE P AND c.Estado <= 1"},
    {11, "SELECT COUNT(*), MAX(Fecha) FROM AlbaranesVentasCab c WHERE P AND Estado > 1",
        "SELECT SUM(l.Importe) FROM AlbaranesVentasCab c JOIN AlbaranesVentasLin l ON l.Empresa = c.Empresa"
        " AND l.Numero = c.Numero WHERE P AND c.Estado > 1"},
    {21, "SELECT COUNT(*), MAX(Fecha) FROM DocumentosVentasCab c WHERE P AND TipoDoc = 1 AND Estado = 0",
        "SELECT SUM(l.Importe) FROM DocumentosVentasCab c JOIN DocumentosVentasLin l ON l.Empresa = c.Empresa"
        " AND l.Numero = c.Numero AND l.TipoDoc = c.TipoDoc WHERE P AND c.TipoDoc = 1 AND c.Estado = 0"},
    {22, "SELECT COUNT(*), MAX(Fecha) FROM DocumentosVentasCab c WHERE P AND TipoDoc = 1 AND Estado <> 0",
        "SELECT SUM(l.Importe) FROM DocumentosVentasCab c JOIN DocumentosVentasLin l ON l.Empresa = c.Empresa"
        " AND l.Numero = c.Numero AND l.TipoDoc = c.TipoDoc WHERE P AND c.TipoDoc = 1 AND c.Estado <> 0"},
    {31, "SELECT COUNT(*), MAX(Fecha) FROM DocumentosVentasCab c WHERE P AND TipoDoc = 2 AND Estado = 0",
        "SELECT SUM(l.Importe) FROM DocumentosVentasCab c JOIN DocumentosVentasLin l ON l.Empresa = c.Empresa"
        " AND l.Numero = c.Numero AND l.TipoDoc = c.TipoDoc WHERE P AND c.TipoDoc = 2 AND c.Estado = 0"},
    {32, "SELECT COUNT(*), MAX(Fecha) FROM DocumentosVentasCab c WHERE P AND TipoDoc = 2 AND Estado <> 0",
        "SELECT SUM(l.Importe) FROM DocumentosVentasCab c JOIN DocumentosVentasLin l ON l.Empresa = c.Empresa"
        " AND l.Numero = c.Numero AND l.TipoDoc = c.TipoDoc WHERE P AND c.TipoDoc = 2 AND c.Estado <> 0"},
    {52, "SELECT COUNT(*), MAX(Fecha) FROM FacturasVentas c WHERE P",
        "SELECT SUM(TotalFactura) FROM FacturasVentas c WHERE P"},
    {61,
        "SELECT COUNT(*), MAX(h.Fecha) FROM LDGAsientosLin c JOIN LDGAsientosCab h ON h.Empresa = c.Empresa"
        " AND h.Ejercicio = c.Ejercicio AND h.Numero = c.Numero WHERE P AND h.Estado = 1",
        "SELECT SUM(c.Debe) FROM LDGAsientosLin c JOIN LDGAsientosCab h ON h.Empresa = c.Empresa"
        " AND h.Ejercicio = c.Ejercicio AND h.Numero = c.Numero WHERE P AND h.Estado = 1"},
    {62,
        "SELECT COUNT(*), MAX(h.Fecha) FROM LDGAsientosLin c JOIN LDGAsientosCab h ON h.Empresa = c.Empresa"
        " AND h.Ejercicio = c.Ejercicio AND h.Numero = c.Numero WHERE P AND h.Estado = 1",
        "SELECT SUM(c.Haber) FROM LDGAsientosLin c JOIN LDGAsientosCab h ON h.Empresa = c.Empresa"
        " AND h.Ejercicio = c.Ejercicio AND h.Numero = c.Numero WHERE P AND h.Estado = 1"},
    {63,
        "SELECT COUNT(*), MAX(h.Fecha) FROM LDGAsientosLin c JOIN LDGAsientosCab h ON h.Empresa = c.Empresa"
        " AND h.Ejercicio = c.Ejercicio AND h.Numero = c.Numero WHERE P AND h.Estado = 1",
        "SELECT SUM(c.Debe - c.Haber) FROM LDGAsientosLin c JOIN LDGAsientosCab h ON h.Empresa = c.Empresa"
        " AND h.Ejercicio = c.Ejercicio AND h.Numero = c.Numero WHERE P AND h.Estado = 1"},
    {71,
        "SELECT COUNT(*), MAX(FechaFra) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0"
        " AND COALESCE(Situacion, 0) NOT IN (1, 2, 3)",
        "SELECT SUM(ImportePdte) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0"
        " AND COALESCE(Situacion, 0) NOT IN (1, 2, 3)"},
    {72, "SELECT COUNT(*), MAX(FechaFra) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0 AND Situacion = 1",
        "SELECT SUM(ImportePdte) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0 AND Situacion = 1"},
    {73, "SELECT COUNT(*), MAX(FechaFra) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0 AND Situacion = 2",
        "SELECT SUM(ImportePdte) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0 AND Situacion = 2"},
    {74, "SELECT COUNT(*), MAX(FechaFra) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0 AND Situacion = 3",
        "SELECT SUM(ImportePdte) FROM Efectos c WHERE P AND Cartera = 0 AND Cancelado = 0 AND Situacion = 3"},
    {202, "SELECT COUNT(*), MAX(Fecha) FROM Movimientos c WHERE P AND Origen = 2",
        "SELECT SUM(Importe) FROM Movimientos c WHERE P AND Origen = 2"},
    {203, "SELECT COUNT(*), MAX(Fecha) FROM Movimientos c WHERE P AND Origen = 3",
        "SELECT SUM(Importe) FROM Movimientos c WHERE P AND Origen = 3"},
    {204, "SELECT COUNT(*), MAX(Fecha) FROM Movimientos c WHERE P AND Origen = 4",
        "SELECT SUM(Importe) FROM Movimientos c WHERE P AND Origen = 4"},
    {205, "SELECT COUNT(*), MAX(Fecha) FROM Movimientos c WHERE P AND Origen = 5",
        "SELECT SUM(Importe) FROM Movimientos c WHERE P AND Origen = 5"},
    {208, "SELECT COUNT(*), MAX(Fecha) FROM Movimientos c WHERE P AND Origen = 8",
        "SELECT SUM(Importe) FROM Movimientos c WHERE P AND Origen = 8"},
    {91, "SELECT COUNT(*), MAX(Fecha) FROM OTOrdenCab c WHERE P AND Clase = 0 AND Estado = 0",
        "SELECT SUM(l.Importe) FROM OTOrdenCab c JOIN OTOrdenLin l ON l.Empresa = c.Empresa AND l.Clase = c.Clase"
        " AND l.Numero = c.Numero WHERE P AND c.Clase = 0 AND c.Estado = 0"},
    {92, "SELECT COUNT(*), MAX(Fecha) FROM OTOrdenCab c WHERE P AND Clase = 1 AND Estado = 0",
        "SELECT SUM(l.Importe) FROM OTOrdenCab c JOIN OTOrdenLin l ON l.Empresa = c.Empresa AND l.Clase = c.Clase"
        " AND l.Numero = c.Numero WHERE P AND c.Clase = 1 AND c.Estado = 0"},
    {93, "SELECT COUNT(*), MAX(Fecha) FROM OTOrdenCab c WHERE P AND Clase = 2 AND Estado = 0",
        "SELECT SUM(l.Importe) FROM OTOrdenCab c JOIN OTOrdenLin l ON l.Empresa = c.Empresa AND l.Clase = c.Clase"
        " AND l.Numero = c.Numero WHERE P AND c.Clase = 2 AND c.Estado = 0"},
    {94, "SELECT COUNT(*), MAX(Fecha) FROM OTOrdenCab c WHERE P AND Clase = 2 AND Estado <> 0",
        "SELECT SUM(l.Importe) FROM OTOrdenCab c JOIN OTOrdenLin l ON l.Empresa = c.Empresa AND l.Clase = c.Clase"
        " AND l.Numero = c.Numero WHERE P AND c.Clase = 2 AND c.Estado <> 0"},
    {81, "SELECT COUNT(*), MAX(FechaInicio) FROM CRMActividades c WHERE P AND Estado = 0", "SELECT 0"},
    {82, "SELECT COUNT(*), MAX(FechaInicio) FROM CRMActividades c WHERE P AND Estado <> 0", "SELECT 0"},
    {102, "SELECT COUNT(*), MAX(Fecha) FROM ALContratosCab c WHERE P AND Estado <= 1",
        "SELECT SUM(l.Precio * l.CantAFacturar * c.Cotizacion) FROM ALContratosCab c JOIN ALContratosLin l"
        " ON l.Empresa = c.Empresa AND l.Numero = c.Numero WHERE P AND c.Estado <= 1"},
    {103, "SELECT COUNT(*), MAX(Fecha) FROM ALContratosCab c WHERE P AND Estado > 1",
        "SELECT SUM(l.Precio * l.CantAFacturar * c.Cotizacion) FROM ALContratosCab c JOIN ALContratosLin l"
        " ON l.Empresa = c.Empresa AND l.Numero = c.Numero WHERE P AND c.Estado > 1"},
    {101, "SELECT COUNT(*), MAX(Fecha) FROM ALPresupuestosCab c WHERE P AND Estado = 0",
        "SELECT SUM(l.Precio * l.CantAFacturar * c.Cotizacion) FROM ALPresupuestosCab c JOIN ALPresupuestosLin l"
        " ON l.Empresa = c.Empresa AND l.Numero = c.Numero WHERE P AND c.Estado = 0"},
};

// Shares one seeded database among its tests, so a test that writes more records has to remove
// them again. The figures under test come from Explore, the expected ones from queries sent
// straight to that same database.
class ProjectExplorerTest : public test::DataConnectionTest<ProjectExplorerTest> {
protected:
    // Runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite()
    {
        // The database has to be open first, because the fixture is written through s_db.
        OpenDatabase(QStringLiteral("workorders_project_explorer"));
        test::writeProjectExplorerFixture(*s_db);
    }
    // Returns the whole exploration, with its rows, warnings and stop message, so that each test
    // can look at the part it needs.
    TCustomerExploration explore(const QString &project)
    {
        // A new explorer for each call keeps the state of one exploration out of the next. The
        // company is fixed at 1, the same one that aggregate() puts in its condition.
        TProjectExplorer explorer(m_owner.get(), m_conn.get());
        return explorer.Explore(1, project);
    }
    // "count|amount|date" of the aggregate.
    QString aggregate(const LineAggregate &a, const QString &project)
    {
        // The columns carry the alias c because some queries join tables that have an Empresa too,
        // where the bare name would be ambiguous. The project goes in unescaped between quotes, so
        // the tests pass plain codes such as OBRA1.
        const QString p = QStringLiteral("c.Empresa = 1 AND c.Proyecto = '%1'").arg(project);
        // Turns "WHERE P AND Estado > 1" into "WHERE c.Empresa = 1 AND c.Proyecto = 'OBRA1' AND
        // Estado > 1". AND is part of the searched text so that a single P inside a name such as
        // Proyecto stays as it is.
        QString sql = QString::fromLatin1(a.countAndDate).replace(QStringLiteral("P AND"), p + QStringLiteral(" AND"));
        if (sql.endsWith(QStringLiteral(" P")))
            sql = sql.chopped(1) + p;
        // The same two replacements for the amount; SELECT 0 has no P and passes through
        // unchanged.
        QString amount = QString::fromLatin1(a.amount).replace(QStringLiteral("P AND"), p + QStringLiteral(" AND"));
        if (amount.endsWith(QStringLiteral(" P")))
            amount = amount.chopped(1) + p;
        // Brings the result into the form of lineText(): COALESCE makes 0 of the null that SUM
        // gives without rows, the numeric(19,2) cast fixes two decimals, so 140 reads 140.00, and
        // the date cast drops the time. The amount is a scalar subquery beside the one row of x.
        // Both texts go into one arg() call, so that neither is searched for the placeholder of
        // the other.
        const QString row = testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT x.n, CAST(CAST(COALESCE((%1), 0) AS numeric(19,2)) AS varchar), CAST(x.d AS date)"
                           " FROM (%2) AS x(n, d)")
                .arg(amount, sql))
                                .value(0);
        return row;
    }
};

// Joins count, amount and day in the order that aggregate() uses, so that one string comparison
// checks all three and a failure shows them together. An invalid date gives an empty last part.
QString lineText(const TCustomerExplorerRow &r)
{
    return QStringLiteral("%1|%2|%3").arg(r.Registros).arg(r.Importe.toString(2), r.Fecha.date().toString(Qt::ISODate));
}

// Compares each line with a query of its own instead of with fixed numbers, so the fixture can
// grow without new expectations here. Two further checks keep that from passing too easily: the
// lines must have records, and a few figures are given outright.
TEST_F(ProjectExplorerTest, EveryLineEqualsItsOwnAggregate)
{
    // The blanks around the code are deliberate: the aggregates ask for the bare OBRA1, so the
    // figures only agree if the explorer ignores them.
    const TCustomerExploration e = explore(QStringLiteral(" OBRA1 "));
    // An exploration that stopped has no figures worth comparing, so the test ends here in that
    // case.
    ASSERT_EQ(e.Stop, QString());
    // A warning would mean that the seeded project has movements whose origin has no line.
    EXPECT_EQ(e.Warnings, QStringList());
    for (const LineAggregate &a : kAggregates) {
        // Puts the line's code into each failure message of this round, which otherwise would not
        // tell which line differs.
        SCOPED_TRACE(a.codigo);
        const TCustomerExplorerRow *row = e.Row(a.codigo);
        // Has to be an ASSERT, since the next statement dereferences the row.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(lineText(*row), aggregate(a, QStringLiteral("OBRA1")));
    }
    // The seeding reaches every kind of line: none of them is trivially 0.
    for (int codigo : {41, 11, 21, 22, 31, 32, 52, 61, 62, 71, 72, 73, 74, 202, 203, 204, 205, 208, 91, 92, 93, 94, 81,
             82, 101, 102, 103})
        EXPECT_GT(e.Row(codigo)->Registros, 0) << codigo;
    // Hand-checked figures where the aggregates could share a mistake.
    EXPECT_EQ(lineText(*e.Row(202)), QStringLiteral("2|140.00|2026-03-06")) << "entries and exits add alike";
    // One bill with Situacion 1, so this line must not take in the pending bills of 71, 73 or 74.
    EXPECT_EQ(lineText(*e.Row(72)), QStringLiteral("1|60.50|2026-03-25"));
    // The entries' state lies in the header, not in the line that carries the project; a sum over
    // the lines alone would take the draft in.
    EXPECT_EQ(lineText(*e.Row(61)), QStringLiteral("2|171.00|2026-03-28")) << "the draft entry is left out";
    EXPECT_EQ(e.Row(74)->Tipo, QStringLiteral("     a Cuenta"));
}

// Pins the full list of rows, titles and separators included, on a project for which nothing was
// recorded. A line without records still has to appear in its place.
TEST_F(ProjectExplorerTest, TheLinesComeInTheirOrderWithTheirTexts)
{
    const TCustomerExploration e = explore(QStringLiteral("VACIO"));
    // Each row becomes "code:text". The blanks after the colon belong to the text: one before a
    // title, five before a detail line.
    QStringList lines;
    for (const TCustomerExplorerRow &r : e.Rows)
        lines << QString::number(r.Codigo) + u':' + r.Tipo;
    EXPECT_EQ(lines,
        (QStringList {"10: VENTAS", "21:     Presupuestos Pdtes.", QStringLiteral("22:     Presupuestos Histórico"),
            "31:     Pedidos Pdtes.", QStringLiteral("32:     Pedidos Histórico"), "41:     Albaranes Pdtes. Facturar",
            QStringLiteral("11:     Albaranes Histórico"), "52:     Facturas Total (con Impuestos)",
            "-1: ", "60: CONTABILIDAD", "61:     Debe", "62:     Haber", "63:     Saldo", "-1: ", "70: CARTERA COBROS",
            "71:     Efectos Pdtes.", "72:     Impagados Pdtes.", "73:     Abonos Pdtes.",
            "74:", QStringLiteral("199: MOVIMIENTOS ALMACÉN"), "204:     Compras", "205:     Ventas", "208:     Taller",
            QStringLiteral("203:     Producción"), "202:     Traspasos", "-1: ", "90: TALLER", "91:     Citas Pdtes.",
            "92:     Presupuestos Pdtes.", "93:     O.T. Abiertas", "94:     O.T. Cerradas", "-1: ", "100: ALQUILERES",
            "101:     Presupuestos Pdtes.", "102:     Contratos Vigentes",
            QStringLiteral("103:     Contratos Históricos"), "-1: ", "80: CRM", "81:     Actividades Pdtes.",
            "82:     Actividades Finalizadas"}));
    // Without records every detail line is empty and drawn grey.
    for (const TCustomerExplorerRow &r : e.Rows) {
        // Holds for titles and separators too, so the loop needs no exception for them.
        EXPECT_EQ(r.Registros, 0) << r.Codigo;
        EXPECT_EQ(r.Importe, Currency()) << r.Codigo;
        // The date is fixed and passed in, so the result does not depend on the day the test runs;
        // 58 is the age limit in days.
        const TCustomerExplorerLook look = ProjectExplorerLook(r, QDate(2026, 12, 29), 58);
        EXPECT_EQ(look,
            r.Tipo.startsWith(QLatin1String("  ")) ? TCustomerExplorerLook::Empty : TCustomerExplorerLook::Heading)
            << r.Codigo;
    }
}

// Covers both ways in which an exploration reports trouble: a stop, when there is no project to
// look for, and warnings, when some movements fit no line but the rest can still be shown.
TEST_F(ProjectExplorerTest, StopsAndRowsWithoutALine)
{
    // A code made of blanks counts as not filled in.
    EXPECT_EQ(explore(QStringLiteral("   ")).Stop, QStringLiteral("Debe rellenar al menos uno de los Filtros"));
    // Origins 0 and 1 would belong to the codes 200 and 201, which are not among the explorer's
    // lines.
    test::writeProjectMovement(*s_db, {.origin = 0, .type = 0, .amount = QStringLiteral("3")});
    test::writeProjectMovement(*s_db, {.origin = 1, .type = 1, .amount = QStringLiteral("4")});
    const TCustomerExploration e = explore(QStringLiteral("OBRA1"));
    // Comes before the checks because the database is shared: left in place, these rows would
    // bring warnings into EveryLineEqualsItsOwnAggregate, which expects none.
    s_db->exec(QStringLiteral("DELETE FROM Movimientos WHERE Origen IN (0, 1)"));
    // The message names 200 plus the origin, so origin 0 is reported as 200 and origin 1 as 201,
    // one warning for each.
    EXPECT_EQ(e.Warnings,
        (QStringList {
            QStringLiteral("No se ha definido el Origen: 200"), QStringLiteral("No se ha definido el Origen: 201")}));
    EXPECT_EQ(e.Row(205)->Registros, 2) << "the exploration goes on";
}

// Checks the choice of look on rows built by hand, without the database, so that each case differs
// in just the property it is about.
TEST_F(ProjectExplorerTest, HowALineIsDrawn)
{
    // Builds a row from plain values. An empty QDate gives an invalid Fecha, as suits a row
    // without records.
    const auto row = [](int codigo, const char *tipo, qint64 registros, const char *importe, QDate fecha) {
        TCustomerExplorerRow r;
        r.Codigo = codigo;
        r.Tipo = QString::fromUtf8(tipo);
        r.Registros = registros;
        r.Importe = Currency::parse(QString::fromLatin1(importe));
        r.Fecha = QDateTime(fecha, QTime(0, 0));
        return r;
    };
    using L = TCustomerExplorerLook;
    // Each case sets its today from this day: 58 days on is 28 April 2026, 59 days on is 29 April.
    const QDate invoiced(2026, 3, 1);
    // The limit is inclusive: at 58 days pending bills are still normal, at 59 they alert. Unpaid
    // bills alert on the very day of the invoice. The title has neither records nor amount and is
    // still a heading, not an empty line; the last case has no records but an amount of 5, which
    // is enough to be drawn normally.
    const struct {
        const char *name;
        TCustomerExplorerRow row;
        QDate today;
        L look;
    } cases[] = {
        {"a title", row(10, " VENTAS", 0, "0", {}), invoiced, L::Heading},
        {"pending bills 58 days old", row(71, "     Efectos Pdtes.", 1, "10", invoiced), invoiced.addDays(58),
            L::Normal},
        {"pending bills 59 days old", row(71, "     Efectos Pdtes.", 1, "10", invoiced), invoiced.addDays(59),
            L::Alert},
        {"unpaid bills, however recent", row(72, "     Impagados Pdtes.", 1, "10", invoiced), invoiced, L::Alert},
        {"an amount without records is not empty", row(205, "     Ventas", 0, "5", {}), invoiced, L::Normal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectExplorerLook(c.row, c.today, 58), c.look);
    }
}

// Checks the mapping from a line's code to a window and its filters, and that rows which are no
// detail lines lead nowhere.
TEST_F(ProjectExplorerTest, EachLineOpensItsWindowWithItsFilters)
{
    const struct {
        int codigo;
        const char *className;
        QStringList filters; // "Table.Field=value"
        // Module named by the detail as required, empty for the lines that need none; among these
        // cases only 62 has one.
        const char *required;
    } cases[] = {
        {11, "TkvVE301", {"AlbaranesVentasCab.Proyecto=OB 1", "AlbaranesVentasCab.Estado=>Impreso"}, ""},
        {41, "TkvVE301", {"AlbaranesVentasCab.Proyecto=OB 1", "AlbaranesVentasCab.Estado=<Facturado"}, ""},
        {21, "TkvVE101", {"DocumentosVentasCab.Proyecto=OB 1", QStringLiteral("DocumentosVentasCab.Estado=Edición")},
            ""},
        {22, "TkvVE101", {"DocumentosVentasCab.Proyecto=OB 1", QStringLiteral("DocumentosVentasCab.Estado=Histórico")},
            ""},
        {31, "TkvVE201", {"DocumentosVentasCab.Proyecto=OB 1", QStringLiteral("DocumentosVentasCab.Estado=Edición")},
            ""},
        {32, "TkvVE201", {"DocumentosVentasCab.Proyecto=OB 1", QStringLiteral("DocumentosVentasCab.Estado=Histórico")},
            ""},
        {52, "TkvVE401", {"FacturasVentas.Proyecto=OB 1"}, ""},
        {62, "TkvLDG541DCuenta", {"LDGAsientosLin.Proyecto=OB 1"}, "LDG531"},
        {71, "TkvCA602", {"Efectos.Proyecto=OB 1", "Efectos.Cancelado=No", "Efectos.Situacion= "}, ""},
        {74, "TkvCA602", {"Efectos.Proyecto=OB 1", "Efectos.Cancelado=No", "Efectos.Situacion=A Cuenta"}, ""},
        {81, "TkvCRM004", {"CRMActividades.Proyecto=OB 1", "CRMActividades.Estado=Pendiente"}, ""},
        {91, "TkvOT006", {"OTOrdenCab.Proyecto=OB 1", "OTOrdenCab.Estado=Pendiente"}, ""},
        {92, "TkvOT016", {"OTOrdenCab.Proyecto=OB 1", QStringLiteral("OTOrdenCab.Estado=Edición")}, ""},
        {94, "TkvOT001", {"OTOrdenCab.Proyecto=OB 1", "OTOrdenCab.Estado=>=Cerrada"}, ""},
        {101, "TkvAL202", {"ALPresupuestosCab.Proyecto=OB 1", QStringLiteral("ALPresupuestosCab.Estado=Edición")}, ""},
        {102, "TkvAL302", {"ALContratosCab.Proyecto=OB 1", "ALContratosCab.Estado=<=Vigente"}, ""},
        {103, "TkvAL302", {"ALContratosCab.Proyecto=OB 1", "ALContratosCab.Estado=Finalizado"}, ""},
        {203, "TkvPR002H", {"Movimientos.Proyecto=OB 1", QStringLiteral("Movimientos.Origen=Producción")}, ""},
        {208, "TkvPR002H", {"Movimientos.Proyecto=OB 1", "Movimientos.Origen=OT"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codigo);
        // Only the code is set, so the window and its filters must follow from the code and the
        // project, without the row's text or figures.
        TCustomerExplorerRow row;
        row.Codigo = c.codigo;
        // The outer blanks are to be dropped and the inner one kept: the filters expect "OB 1".
        const std::optional<TCustomerExplorerDetail> d = ProjectExplorerDetail(row, QStringLiteral(" OB 1 "));
        // Stops before the optional is dereferenced below.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ClassName, QString::fromLatin1(c.className));
        QStringList filters;
        for (const TCustomerExplorerFieldFilter &f : d->Filters)
            filters << f.Table + u'.' + f.Field + u'=' + f.Value;
        // Compares whole lists, so an extra, missing or reordered filter fails as well.
        EXPECT_EQ(filters, c.filters);
        EXPECT_EQ(d->RequiredModule, QString::fromLatin1(c.required));
        EXPECT_FALSE(d->Modal);
    }
    // Titles and the separator code -1 have nothing behind them and must give no detail, even with
    // a valid project.
    for (int codigo : {10, -1, 60, 70, 199, 90, 100, 80}) {
        TCustomerExplorerRow row;
        row.Codigo = codigo;
        EXPECT_FALSE(ProjectExplorerDetail(row, QStringLiteral("OB 1")).has_value()) << codigo;
    }
}

} // namespace
} // namespace talvo::workorders
