/*
 * Builds one work order rich enough to exercise a close, then reads back what closing it leaves in
 * the database. writeCloseOrder comes first, since it empties the workshop and the delivery notes
 * before writing. A test can then take closeFootprint before and after a step and compare the two
 * lists, or look at the notes and lines in detail. The remaining functions alter or remove notes
 * directly in the tables, without going through the program.
 */
#include "tests/support/WorkOrderCloseBuilders.h"

#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"

namespace talvo::test {

// The lines are chosen so that mix-ups show. Task 1 holds products for customers 1 and 10, so
// grouping by task differs from grouping by customer. The manual operation has no code and carries
// cost 99 beside manual cost 15, so the figure used can be recognised. OP2 has quantity 2 at price
// 25, giving 50 before any other terms, which separates price from amount.
void writeCloseOrder(TestDatabase &db)
{
    // Clearing has to precede the writers below, or it would remove the rows they have just
    // stored.
    clearWorkshop(db);
    clearCloseNotes(db);
    // This is the counter that closeFootprint reports as "counter9" when asked for series 1.
    writeWorkshopCounter(db, 9, 1, QStringLiteral("0"));
    for (const auto &[code, name] :
        {std::pair {1, "Cliente Uno"}, std::pair {9, "Cliente Nueve"}, std::pair {10, "Cliente Diez"}})
        writeCustomer(db, {.code = code, .name = QLatin1String(name)});
    writeWorkshopFile(db, {.id = QStringLiteral("F-1"), .customer = 1});
    // The file must exist before its columns are set. Its Km of 4000 is lower than the 5000 given
    // to the order below, so a change of mileage is visible in the footprint.
    setWorkshopFileColumns(db, QStringLiteral("F-1"),
        {{QStringLiteral("Km"), 4000}, {QStringLiteral("GrupoContable"), QStringLiteral("G")}});
    // The order's customer 1; customers 10 and 9 on lines. Task 1: an
    // operation of 1 with a product of 1 (loaded at two costs) and one of
    // 10; task 2: an operation of 10; task 3: a manual operation of 9; a
    // product of 9 without a task.
    writeWorkOrder(db,
        {.number = QStringLiteral("OT-1"),
            .customer = 1,
            .file = QStringLiteral("F-1"),
            .description = QStringLiteral("Revision"),
            .lines = {{.kind = 0,
                          .line = 10000,
                          .code = QStringLiteral("OP1"),
                          .description = QStringLiteral("Cambio aceite"),
                          .price = QStringLiteral("30"),
                          .cost = QStringLiteral("12"),
                          .task = 1,
                          .invoiceTo = 1},
                {.kind = 0,
                    .line = 20000,
                    .code = QStringLiteral("OP2"),
                    .description = QStringLiteral("Frenos"),
                    .quantity = QStringLiteral("2"),
                    .price = QStringLiteral("25"),
                    .cost = QStringLiteral("9"),
                    .task = 2,
                    .invoiceTo = 10},
                {.kind = 0,
                    .line = 30000,
                    .description = QStringLiteral("Mano de obra"),
                    .price = QStringLiteral("40"),
                    .cost = QStringLiteral("99"),
                    .manualCost = QStringLiteral("15"),
                    .task = 3,
                    .invoiceTo = 9},
                {.kind = 1,
                    .line = 10000,
                    .code = QStringLiteral("P1"),
                    .description = QStringLiteral("Filtro"),
                    .quantity = QStringLiteral("2"),
                    .price = QStringLiteral("8"),
                    .task = 1,
                    .invoiceTo = 1},
                {.kind = 1,
                    .line = 20000,
                    .code = QStringLiteral("P2"),
                    .description = QStringLiteral("Pastillas"),
                    .price = QStringLiteral("20"),
                    .task = 1,
                    .invoiceTo = 10},
                {.kind = 1,
                    .line = 30000,
                    .code = QStringLiteral("P3"),
                    .description = QStringLiteral("Liquido"),
                    .price = QStringLiteral("5"),
                    .invoiceTo = 9}}});
    // These columns are set after writeWorkOrder because they address the stored order by class 2
    // and number.
    setWorkOrderColumns(db, 2, QStringLiteral("OT-1"),
        {{QStringLiteral("Serie"), 1}, {QStringLiteral("Conforme"), 1}, {QStringLiteral("KM"), 5000},
            {QStringLiteral("Matricula"), QStringLiteral("1234ABC")}, {QStringLiteral("Marca"), QStringLiteral("SEAT")},
            {QStringLiteral("Modelo"), QStringLiteral("Ibiza")},
            {QStringLiteral("VenNombre"), QStringLiteral("Taller: Cliente Uno")},
            {QStringLiteral("TraNombre"), QStringLiteral("Obra Norte")},
            {QStringLiteral("TraDirec1"), QStringLiteral("Calle 1")}, {QStringLiteral("Centro"), QStringLiteral("C")}});
    setWorkOrderLineColumns(db, 2, QStringLiteral("OT-1"), 0, 10000,
        {{QStringLiteral("FechaInicioOperacion"), QStringLiteral("2026-03-02 08:00:00")},
            {QStringLiteral("FechaFinOperacion"), QStringLiteral("2026-03-02 10:30:00")}});
    for (const auto &l :
        {FxLoading {.line = 10000, .at = QStringLiteral("2026-03-03 09:00:00"), .cost = QStringLiteral("5")},
            FxLoading {.line = 10000, .at = QStringLiteral("2026-03-03 10:00:00"), .cost = QStringLiteral("6")},
            FxLoading {.line = 20000, .cost = QStringLiteral("10")},
            FxLoading {.line = 30000, .cost = QStringLiteral("2")}})
        writeLoading(db, l);
}

QStringList readCloseNotes(TestDatabase &db, int company)
{
    // The date is cut to the day, so the time of day at which a note was written does not affect a
    // comparison.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, VenCliente, FraCliente, VenNombre, EnvNombre, EnvDirec1, Centro, Almacen,"
                       " FormaPago, VinculoOrigen, VinculoDocumento, Estado, to_char(Fecha, 'YYYY-MM-DD')"
                       " FROM AlbaranesVentasCab WHERE Empresa = ? ORDER BY Numero"),
        {company});
}

QStringList readCloseNoteLines(TestDatabase &db, int company)
{
    // Linea sorts the rows but is not part of the text, so a renumbering that keeps the order goes
    // unnoticed. The casts round to two decimals: 2.005 becomes 2.01.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, Descripcion, LibreTexto1, CAST(CantAFacturar AS NUMERIC(18, 2)),"
                       " CAST(PrecioVenta AS NUMERIC(18, 2)), CAST(Importe AS NUMERIC(18, 2)), VinculoOrigen,"
                       " CAST(PrecioCosteManualDL AS NUMERIC(18, 2)) FROM AlbaranesVentasLin WHERE Empresa = ?"
                       " ORDER BY Numero, Linea"),
        {company});
}

// The facts come in a fixed order, so two footprints can be compared as whole lists. For the fresh
// order in series 1 they include "notes=0", "lines=0" and "counter9=0".
QStringList closeFootprint(TestDatabase &db, const QString &order, int serie, int company)
{
    QStringList facts;
    // Several rows are joined by commas, and a query without rows leaves nothing after the sign,
    // as in "links=".
    const auto one = [&](const QString &name, const QString &sql, const QVariantList &values) {
        facts << name + u'='
                + testsupport::QueryRowsWith(db.connection(), sql, values, QStringLiteral("null")).join(u',');
    };
    one(QStringLiteral("notes"), QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasCab WHERE Empresa = ?"),
        {company});
    one(QStringLiteral("lines"), QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasLin WHERE Empresa = ?"),
        {company});
    one(QStringLiteral("links"),
        QStringLiteral("SELECT Albaran FROM OTOrdenAlbaranes WHERE Empresa = ? AND Numero = ? ORDER BY Albaran"),
        {company, order});
    one(QStringLiteral("estado"),
        QStringLiteral("SELECT Estado FROM OTOrdenCab WHERE Empresa = ? AND Clase = 2 AND Numero = ?"),
        {company, order});
    // There is no sort here, so the text is only predictable with a single counter row per series,
    // which writeWorkshopCounter ensures.
    one(QStringLiteral("counter9"),
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = 9 AND Serie = ?"),
        {company, serie});
    // Joining text with NULL would give NULL and lose the ID, hence the COALESCE; a missing Km
    // therefore reads like 0, as in "F-1:0". Every file of the company is listed, so a change to
    // an unrelated one shows too.
    one(QStringLiteral("km"),
        QStringLiteral("SELECT ID || ':' || COALESCE(Km, 0) FROM OTExpedientes WHERE Empresa = ?"
                       " ORDER BY ID"),
        {company});
    return facts;
}

// Only the note's header changes. An unknown number matches no row and alters nothing.
void setCloseNoteState(TestDatabase &db, const QString &note, int state, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = ? WHERE Empresa = ? AND Numero = ?"),
        {state, company, note});
}

// Lines go before their header, so no line is left without one in between. No statement here
// touches OTOrdenAlbaranes, where closeFootprint reads the links.
void deleteCloseNote(TestDatabase &db, const QString &note, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("DELETE FROM AlbaranesVentasLin WHERE Empresa = ? AND Numero = ?"), {company, note});
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("DELETE FROM AlbaranesVentasCab WHERE Empresa = ? AND Numero = ?"), {company, note});
}

// Unlike the functions above, this has no company filter: the notes of all companies go, lines
// first.
void clearCloseNotes(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab"));
}

} // namespace talvo::test
