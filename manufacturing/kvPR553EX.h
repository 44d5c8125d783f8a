#pragma once

#include <QList>
#include <QString>

#include "manufacturing/kvExcelPackingList.h"

// The packing-list run of an output line's pallets: the rows of the order,
// the line and its pallets, written to "Palets_OP_<number>.xlsx" in the
// chosen folder in either layout. The database is not changed.
namespace talvo {
class TfwConnection;
}

namespace talvo::manufacturing {

// The caption of the folder parameter, in the refusal of an empty folder.
QString PackingListFolderCaption();
// The installation setting `PaletsExcelSegundoFormato` (off unless set to a
// number other than 0): the pallets window offers the second layout.
bool PaletsExcelSegundoFormato();

// The rows of the line's pallets in pallet order: the order header's
// `Descripcion`, `Fecha` and `LibreClave2`, the line's warehouse, product,
// batch, expiry and description, each pallet's boxes, units, start time,
// SSCC and `EAN14`. A missing order raises the framework's not-found
// error.
QList<TPackingListRow> PackingListRows(TfwConnection *connection, int company, const QString &numero, int linea);
// Writes the packing list and answers the file written. An empty folder
// raises "Carpeta Destino Archivo: No puede quedarse sin rellenar."; a file
// that cannot be written raises MessageError.
QString WritePackingList(
    TfwConnection *connection, int company, const QString &numero, int linea, const QString &folder, bool second);

} // namespace talvo::manufacturing
