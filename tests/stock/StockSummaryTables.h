#pragma once

#include <QString>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

// The pending and production summaries the stock row reads, as plain tables
// with their columns where the schema does not make them yet; rows are then
// written straight into them.
inline void ensurePendingSummaryTables(TestDatabase &db)
{
    for (const char *name : {"VistaProductosPdtServir", "VistaProductosPdtRecibir"})
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Empresa smallint, Almacen varchar(20) COLLATE es_ci,"
                               " Producto varchar(30) COLLATE es_ci, Atributo1 varchar(20) COLLATE es_ci,"
                               " Atributo2 varchar(20) COLLATE es_ci, Atributo3 varchar(20) COLLATE es_ci,"
                               " Unidades numeric, Lineas bigint)")
                    .arg(QLatin1String(name)));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS VistaProductosOPLanzadasEntrada (Empresa smallint,"
                           " Producto varchar(30) COLLATE es_ci, Almacen varchar(20) COLLATE es_ci,"
                           " CantNecesaria numeric, CantProducida numeric, CantRechazo numeric, NumMovi bigint)"));
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS VistaProductosOPLanzadasConsumo (Empresa smallint,"
                           " Producto varchar(30) COLLATE es_ci, Almacen varchar(20) COLLATE es_ci,"
                           " CantNecesaria numeric, CantConsumida numeric, NumMovi bigint)"));
}

} // namespace talvo::test
