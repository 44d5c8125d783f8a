#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "pos/PosImportFiles.h"

// The reception of the handheld sales system: its desktop program unloads
// each device's files into F/NNNin (001 to 099); the documents become sales
// delivery notes, quotes and orders, and the collections settle their
// receivables, all in one transaction; then every file goes to its folder's
// Ok subfolder, or, when the run failed, to Error.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

// The full paths of the ".csv" files of F/001in to F/099in, device by device.
QStringList HandheldDeviceFiles(const QString &folder);
// What "Siguiente >" does: deletes F/INCIDENCIAS.TXT, runs the handheld
// program and waits for it (a failed start is told through `ask` and the run
// goes on), then lists the device files.
QStringList FetchHandheldDeviceFiles(const QString &folder, const TfwAsk &ask);
// The device number of a file: the three characters before "in/" in its
// path ("001").
QString HandheldDeviceOf(const QString &path);
// The origin of a device's document: device + "-" + its number with six
// digits ("001-000123").
QString HandheldOrigin(const QString &device, int numDoc);

class THandheldReceive final {
public:
    THandheldReceive(TfwConnection &connection, const TfwContext &context);
    ~THandheldReceive();
    THandheldReceive(const THandheldReceive &) = delete;
    THandheldReceive &operator=(const THandheldReceive &) = delete;

    QString Folder; // F, the folder of the device folders
    int SerieVentas = 1; // 1..12: notes of kind "A", quotes and orders
    int SerieFacturas = 1; // 1..12: notes of kind "F"
    QString Banco; // the bank of the collections
    QString ProductoManual; // the device's code of lines without product
    QString Centro; // the user's work centre

    // The task and status texts. May be empty.
    std::function<void(const QString &text)> OnStatus;
    // A file that could not be moved. May be empty.
    std::function<void(const QString &warning)> OnWarning;

    // Imports the files in one transaction and moves them all to Ok; on any
    // error undoes the run, moves them all to Error and passes the error on.
    // No file: EStop "No hay Datos Pendientes de Recibir". A CABECERAS.CSV
    // or COBROS.CSV taken before (same path and content) is not taken again,
    // and a bill already settled is not settled again: both incidences.
    void Execute(const QStringList &files);

    QList<TPosImportedDocument> Resultado;
    QStringList Incidences;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace talvo::pos
