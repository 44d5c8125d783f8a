#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "tests/support/WarehouseBuilders.h"
#include "warehouse/dmMecaluxConexion.h"

namespace talvo::test {

// The warehouse reporting an error kind of a batch and its descriptions
// (text, exception).
inline void AddWarehouseError(warehouse::TmxConexion &conexion, WmsDatabase &wms, const QString &batch,
    const QString &msgType, const QList<QPair<QString, QString>> &descriptions)
{
    conexion.Execute(QStringLiteral("INSERT INTO ERR01 (Batch, MsgType, Site) VALUES (?, ?, ?)"),
        {batch, msgType, QStringLiteral("S1")});
    const int parent = wms.lastId(QStringLiteral("ERR01"));
    for (const auto &[desc, exception] : descriptions) {
        conexion.Execute(
            QStringLiteral("INSERT INTO ERR01DESCRIPTION (ErrDesc, ErrException, IdParent) VALUES (?, ?, ?)"),
            {desc, exception, parent});
    }
}

// "batch=<null>" or "batch=set" for the ProcessedDate of each queue row.
inline QStringList ProcessedStates(WmsDatabase &wms)
{
    QStringList out;
    for (const QStringList &row :
        wms.rows(QStringLiteral("OUTPUTQUEUE"), {QStringLiteral("Batch"), QStringLiteral("ProcessedDate")}))
        out << row[0] + QLatin1Char('=') + (row[1] == QStringLiteral("<null>") ? row[1] : QStringLiteral("set"));
    return out;
}

} // namespace talvo::test
