/*
 * Collects the pallets of one output line as flat rows and writes them to a workbook.
 * WritePackingList checks the folder, gets the rows from PackingListRows and feeds them one by one
 * to the list class of the chosen layout. The rows are read before a list object exists, so a
 * missing order raises before any workbook is started.
 */
#include "manufacturing/kvPR553EX.h"

#include <QObject>
#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRegist.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccion.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/ProgramStart.h"

namespace talvo::manufacturing {

QString PackingListFolderCaption()
{
    return QStringLiteral("Carpeta Destino Archivo");
}

bool PaletsExcelSegundoFormato()
{
    return TfwApplicationRegistry(InstallationKey()).ReadInteger(QStringLiteral("PaletsExcelSegundoFormato"), 0) != 0;
}

QList<TPackingListRow> PackingListRows(TfwConnection *connection, int company, const QString &numero, int linea)
{
    QObject owner;
    auto *header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        &owner, QString(), connection, TfwContext {.Company = company});
    header->SelectByPKInCompanyOrRaise(company, numero);
    // Holds the values that belong to the whole order. Each pallet row starts as a copy of it and
    // then adds its line and pallet columns, so a new header value is set here once.
    TPackingListRow base;
    base.NumParte = header->Numero->AsString();
    base.Cliente = header->Descripcion->AsString();
    base.Fecha = header->Fecha->IsNull() ? QDateTime() : header->Fecha->AsDateTime();
    base.LibreClave2 = header->LibreClave2->AsString();

    TfwQuery q;
    q.SetDBConnection(connection);
    // The inner join repeats the line's columns on every pallet row, and a line without pallets
    // gives no rows at all. `Descripcion` here is the line's text; the header's own `Descripcion`
    // has already gone into Cliente.
    q.SetSQLText(QStringLiteral(
        "SELECT OrdenesProduccionEnt.Almacen, OrdenesProduccionEnt.Producto, OrdenesProduccionEnt.Descripcion,"
        " OrdenesProduccionEnt.NumeroSerie, OrdenesProduccionEnt.FechaCaducidad, OrdenesProduccionPalets.CantPorPalet,"
        " OrdenesProduccionPalets.UnidadesPorUnidadMedida, OrdenesProduccionPalets.FechaInicioFabricacion,"
        " OrdenesProduccionPalets.SSCC, OrdenesProduccionPalets.EAN14"
        " FROM OrdenesProduccionPalets INNER JOIN OrdenesProduccionEnt"
        " ON OrdenesProduccionEnt.Empresa = OrdenesProduccionPalets.Empresa"
        " AND OrdenesProduccionEnt.Numero = OrdenesProduccionPalets.Numero"
        " AND OrdenesProduccionEnt.Linea = OrdenesProduccionPalets.Linea"
        " WHERE OrdenesProduccionPalets.Empresa = :PARAM_EMPRESA AND OrdenesProduccionPalets.Numero = :PARAM_NUMERO"
        " AND OrdenesProduccionPalets.Linea = :PARAM_LINEA ORDER BY OrdenesProduccionPalets.NumeroOrden"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    q.ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(linea);
    q.Open();
    const auto text = [&q](const char *name) { return q.FieldByName(QString::fromLatin1(name))->AsString(); };
    // Both helpers read whatever row the query stands on, so they are usable only while it is
    // open. A null date becomes an invalid QDateTime instead of a made-up day.
    const auto dateTime = [&q](const char *name) {
        auto *f = q.FieldByName(QString::fromLatin1(name));
        return f->IsNull() ? QDateTime() : f->AsDateTime();
    };
    QList<TPackingListRow> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        TPackingListRow row = base;
        row.Almacen = text("Almacen");
        row.Articulo = text("Producto");
        row.DescArt = text("Descripcion");
        row.Lote = text("NumeroSerie");
        row.FechaCad = dateTime("FechaCaducidad");
        row.Cajas = q.FieldByName(QStringLiteral("CantPorPalet"))->AsInteger();
        // Units are boxes times units per box, rounded to 4 decimals: 3 boxes of 0.1 give 0.3 and
        // not 0.30000000000000004.
        row.Unid = std::round(row.Cajas * q.FieldByName(QStringLiteral("UnidadesPorUnidadMedida"))->AsFloat() * 10000.0)
            / 10000.0;
        row.Hora = dateTime("FechaInicioFabricacion");
        row.SSCC = text("SSCC");
        row.CodBarras = text("EAN14");
        rows << row;
    }
    q.Close();
    return rows;
}

QString WritePackingList(
    TfwConnection *connection, int company, const QString &numero, int linea, const QString &folder, bool second)
{
    // A folder of blanks counts as empty, and the refusal comes before the database is read.
    if (folder.trimmed().isEmpty())
        throw MessageError(PackingListFolderCaption() + QStringLiteral(": No puede quedarse sin rellenar."));
    // The number is trimmed for the file name only; the row query below gets it as passed.
    const QString fileName = PackingListFileName(folder, numero.trimmed());
    const QList<TPackingListRow> rows = PackingListRows(connection, company, numero, linea);
    // The two list classes are used through the same sequence: heading, rows, save. A change to
    // the sequence in one branch normally belongs in the other too. With no pallets the file is
    // still saved, holding just what WriteHeader puts in it.
    if (second) {
        TkvExcelPackingListC list(fileName);
        list.WriteHeader();
        for (const TPackingListRow &row : rows)
            list.AddRow(row);
        list.SaveToFile();
    } else {
        TkvExcelPackingList list(fileName);
        list.WriteHeader();
        for (const TPackingListRow &row : rows)
            list.AddRow(row);
        list.SaveToFile();
    }
    return fileName;
}

} // namespace talvo::manufacturing
