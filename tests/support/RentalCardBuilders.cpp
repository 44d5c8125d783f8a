/*
 * Prepares and reads the master rows and document counters that rental card tests start from. The
 * counter writer only inserts, so clear the old counters before writing one again, and the reader
 * then shows the last number used after the code under test has run.
 */
#include "tests/support/RentalCardBuilders.h"

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void rentalRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

void clearRentalMasters(TestDatabase &db)
{
    // The DELETEs run in list order: movements go before products, and tariff prices before their
    // headers.
    for (const char *table :
        {"ALMovimientos", "ALTarifasLin", "ALProductos", "ALTarifasCab", "ALTarifasCategorias", "ALServicios",
            "ALContadores", "ALProductosTablaCaracteristicas", "ALProductosTablaAccesorios", "RHCalendarioFiestas"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    db.exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo IN (36, 37)"));
}

void writeRentalService(TestDatabase &db, const QString &code, const QString &description, int estatus, int company)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO ALServicios (Empresa, Codigo, Descripcion, TipoIVA, Estatus, Bloqueado, Precio,"
                       " Coste, GrupoContable, FechaAlta, Actualizado, Operador)"
                       " VALUES (?, ?, ?, 'G', ?, 0, 0, 0, 'GEN', now(), now(), 1)"),
        {company, code, description, estatus});
}

// An empty lastUsed is bound as a typed null, which the reader later reports as "-".
void writeRentalCounter(TestDatabase &db, int code, const QString &lastUsed)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (1, ?, 0, CAST('2000-01-01' AS timestamp), ?, 1, 1)"),
        {code, lastUsed.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(lastUsed)});
}

// The newest start date wins when a code has several rows; value(0) turns an empty result into an
// empty string instead of failing.
QString rentalCounterLast(TestDatabase &db, int code)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT coalesce(UltimoUsado, '-') FROM Contadores WHERE Empresa = 1 AND Codigo = ?"
                       " ORDER BY FechaInicio DESC"),
        {code})
        .value(0);
}

} // namespace talvo::test
