/*
 * Finds a production pallet by its typed SSCC and lets the user correct its box count before the
 * label is reprinted. PalletToReprint works in fixed steps: clean the code, look the pallet up,
 * ask for the boxes, and write them back when they differ. The lookup also fetches the key columns
 * that the later update needs. An empty optional means that no pallet was found or that the user
 * cancelled, so the caller has nothing to print.
 */
#include "manufacturing/kvPR338.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/core/Convert.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

QString ReprintSSCCCaption()
{
    return QStringLiteral("Nº SSCC");
}

std::optional<TFoundPallet> PalletToReprint(
    TfwConnection *connection, int company, const QString &typed, const TfwAsk &ask, const TfwAskText &askText)
{
    QString sscc = typed;
    sscc.remove(QLatin1Char(' '));
    // The blanks are gone by now, so an input mask left unfilled, holding nothing but spaces,
    // counts as empty too.
    if (sscc.isEmpty())
        throw MessageError(ReprintSSCCCaption() + QStringLiteral(": No puede quedarse sin rellenar."));
    TfwQuery q;
    q.SetDBConnection(connection);
    // The left joins keep a pallet whose production entry or product is missing. The columns of
    // those tables then come back null instead of hiding the pallet.
    q.SetSQLText(QStringLiteral(
        "SELECT OrdenesProduccionPalets.Numero, OrdenesProduccionPalets.Linea, OrdenesProduccionPalets.NumeroOrden,"
        " OrdenesProduccionEnt.Producto, OrdenesProduccionPalets.CantPorPalet, Productos.CodFabricante"
        " FROM OrdenesProduccionPalets LEFT JOIN OrdenesProduccionEnt"
        " ON OrdenesProduccionEnt.Empresa = OrdenesProduccionPalets.Empresa"
        " AND OrdenesProduccionEnt.Numero = OrdenesProduccionPalets.Numero"
        " AND OrdenesProduccionEnt.Linea = OrdenesProduccionPalets.Linea"
        " LEFT JOIN Productos ON Productos.Empresa = OrdenesProduccionEnt.Empresa"
        " AND Productos.Codigo = OrdenesProduccionEnt.Producto"
        " WHERE OrdenesProduccionPalets.Empresa = :PARAM_EMPRESA AND OrdenesProduccionPalets.SSCC = :PARAM_SSCC"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    q.ParamByName(QStringLiteral("PARAM_SSCC"))->setValue(sscc);
    q.Open();
    if (q.Eof()) {
        Tell(ask, sscc + QStringLiteral(": No encontrado"));
        return std::nullopt;
    }
    TFoundPallet found;
    found.Numero = q.FieldByName(QStringLiteral("Numero"))->AsString();
    found.Linea = q.FieldByName(QStringLiteral("Linea"))->AsInteger();
    found.NumeroOrden = q.FieldByName(QStringLiteral("NumeroOrden"))->AsInteger();
    found.Producto = q.FieldByName(QStringLiteral("Producto"))->AsString();
    found.CantPorPalet = q.FieldByName(QStringLiteral("CantPorPalet"))->AsInteger();
    found.LabelView = q.FieldByName(QStringLiteral("CodFabricante"))->AsString().trimmed();
    // The values are already copied into found, so the query need not stay open while the user
    // answers.
    q.Close();
    const std::optional<QString> boxes = AskText(askText,
        {.Caption = QStringLiteral("Palet"),
            .Prompt = QStringLiteral("Cantidad de Cajas en Palet"),
            .Value = QString::number(found.CantPorPalet)});
    if (!boxes)
        return std::nullopt;
    bool ok = false;
    // Outer blanks are tolerated: " 48 " gives 48, while "48,5" or an empty answer fails.
    const int value = boxes->trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(*boxes));
    // An unchanged count writes nothing. Otherwise the row is addressed by the company and the
    // three key values read above, and found takes the new count so that the caller sees what was
    // stored.
    if (value != found.CantPorPalet) {
        TfwQuery update;
        update.SetDBConnection(connection);
        update.SetSQLText(QStringLiteral(
            "UPDATE OrdenesProduccionPalets SET CantPorPalet = :PARAM_CAJAS WHERE Empresa = :PARAM_EMPRESA"
            " AND Numero = :PARAM_NUMERO AND Linea = :PARAM_LINEA AND NumeroOrden = :PARAM_ORDEN"));
        update.ParamByName(QStringLiteral("PARAM_CAJAS"))->setValue(value);
        update.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
        update.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(found.Numero);
        update.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(found.Linea);
        update.ParamByName(QStringLiteral("PARAM_ORDEN"))->setValue(found.NumeroOrden);
        update.ExecSQL();
        found.CantPorPalet = value;
    }
    return found;
}

} // namespace talvo::manufacturing
