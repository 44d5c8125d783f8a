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
    for (const char *table : {"ALMovimientos", "ALTarifasLin", "ALProductos", "ALTarifasCab", "ALTarifasCategorias",
             "ALServicios", "ALContadores", "ALProductosTablaCaracteristicas", "ALProductosTablaAccesorios",
             "RHCalendarioFiestas"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    db.exec(QStringLiteral("DELETE FROM Contadores WHERE Codigo IN (36, 37)"));
}

void writeRentalTariff(TestDatabase &db, const QString &code, const QString &description,
    const QList<FxRentalPrice> &prices, int company)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO ALTarifasCab (Empresa, Codigo, Descripcion, Categoria, TipoIVA, Fianza, Estatus,"
                       " GrupoContable, FechaAlta) VALUES (?, ?, ?, 'GEN', 'G', 0, 0, 'GEN', now())"),
        {company, code, description});
    for (const FxRentalPrice &p : prices)
        rentalRowsWith(db,
            QStringLiteral("INSERT INTO ALTarifasLin (Empresa, Codigo, Periodo, Precio, Minimo, MinimoPeriodo,"
                           " FechaAlta) VALUES (?, ?, ?, CAST(? AS numeric), ?, ?, now())"),
            {company, code, p.periodo, p.precio, p.minimo, p.minimoPeriodo});
}

void writeRentalProduct(
    TestDatabase &db, const QString &code, const QString &description, const QString &tariff, int company)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO ALProductos (Empresa, Codigo, Descripcion, Tarifa, Estatus, Bloqueado, Tipo,"
                       " FechaAlta, Actualizado, Operador) VALUES (?, ?, ?, ?, 0, 0, 0, now(), now(), 1)"),
        {company, code, description, tariff});
}

void writeRentalService(TestDatabase &db, const QString &code, const QString &description, int estatus, int company)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO ALServicios (Empresa, Codigo, Descripcion, TipoIVA, Estatus, Bloqueado, Precio,"
                       " Coste, GrupoContable, FechaAlta, Actualizado, Operador)"
                       " VALUES (?, ?, ?, 'G', ?, 0, 0, 0, 'GEN', now(), now(), 1)"),
        {company, code, description, estatus});
}

void writeRentalMeterType(TestDatabase &db, const QString &code, const QString &description, int tipo)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO ALContadores (Empresa, Codigo, Descripcion, Tipo) VALUES (1, ?, ?, ?)"),
        {code, description, tipo});
}

void writeRentalCounter(TestDatabase &db, int code, const QString &lastUsed)
{
    rentalRowsWith(db,
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (1, ?, 0, CAST('2000-01-01' AS timestamp), ?, 1, 1)"),
        {code, lastUsed.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(lastUsed)});
}

QString rentalCounterLast(TestDatabase &db, int code)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT coalesce(UltimoUsado, '-') FROM Contadores WHERE Empresa = 1 AND Codigo = ?"
                       " ORDER BY FechaInicio DESC"),
        {code})
        .value(0);
}

QStringList rentalMeterTypeRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, Descripcion, Tipo FROM ALContadores WHERE Empresa = 1 ORDER BY Codigo"));
}

QStringList rentalTariffRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, coalesce(GrupoContable, '') FROM ALTarifasCab WHERE Empresa = 1"
                       " ORDER BY Codigo"));
}

QStringList rentalServiceRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, coalesce(GrupoContable, '') FROM ALServicios WHERE Empresa = 1"
                       " ORDER BY Codigo"));
}

QStringList rentalProductRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Codigo, Descripcion, coalesce(Tarifa, '') FROM ALProductos WHERE Empresa = 1"
                       " ORDER BY Codigo"));
}

QStringList rentalMovementRows(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Producto, Origen, Tipo, CAST(Cantidad AS numeric(19,2)), CAST(PrecioNeto AS"
                       " numeric(19,2)), CAST(Importe AS numeric(19,2)) FROM ALMovimientos WHERE Empresa = 1"
                       " ORDER BY Numero"));
}

} // namespace talvo::test
