#include "stock/StockViews.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo {

namespace {

void runWithoutTimeout(TfwConnection &connection, const QString &sql)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(sql);
    command.Execute();
}

} // namespace

void RegenerateStockSummary(TfwConnection &connection)
{
    ShowRegenerationStatus(QStringLiteral("Regenerar VistaProductosStocks"));
    connection.BeginTrans();
    try {
        runWithoutTimeout(connection, QStringLiteral("DELETE FROM VistaProductosStocks"));
        runWithoutTimeout(connection,
            QStringLiteral("INSERT INTO VistaProductosStocks SELECT Empresa, Almacen, Producto, Atributo1, Atributo2,"
                           " Atributo3, UnidadMedida, NumeroSerie, FechaCaducidad, Tipo, SUM(Unidades) AS Unidades,"
                           " SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi FROM Movimientos GROUP BY Empresa,"
                           " Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida, NumeroSerie,"
                           " FechaCaducidad, Tipo"));
        connection.CommitTrans();
    } catch (...) {
        connection.RollbackTrans();
        ShowRegenerationStatus(QString());
        throw;
    }
    ShowRegenerationStatus(QString());
}

void RegisterStockViewRegenerations()
{
    RegisterViewRegeneration(TViewRegeneration::RegenerateStockView, &RegenerateStockSummary);
}

} // namespace talvo
