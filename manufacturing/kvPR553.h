#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The rules of an output line's pallets that need no screen: the hours
// typed in short, the checks before a pallet is saved, whether the line is
// already palletised, the label check before lists and transfers, and the
// texts of the pallets window.
namespace talvo::manufacturing {

// "Ya se han paletizado todas las unidades producidas ¿Seguro que desea
// añadir un nuevo palet?"
QString OverPalletisedQuestion();
// "ATENCIÓN: La etiqueta de este Palet ya ha sido impresa. ¿Seguro que desea
// volverla a reimprimir? "
QString ReprintLabelQuestion();
// "Falta el número de Lote para esta Producción"
QString MissingBatchMessage();
// "No se han impreso todas las etiquetas ¿Desea Continuar?"
QString LabelsNotPrintedQuestion();
// "Ya se ha Generado el Traspaso Nº: " + the number.
QString TransferAlreadyMadeMessage(const QString &numeroTraspaso);

// A manufacturing time as typed in the pallets grid, read at `now`: empty
// clears the field (a null result); more than 5 characters with a ":" is a
// full date and time; otherwise a time of day: 1-2 characters an hour
// ("7" is 7:00), 3-4 hour and minutes ("0630" is 06:30), 5 as typed
// ("06:30"). The day is today, or yesterday when the time lies more than
// 1000 minutes after now's time of day. Text that makes no time raises the
// platform's ConvertError ("730" reads as "73:0").
QDateTime ParseManufacturingTime(const QString &text, const QDateTime &now);
// The grid's text of a time: "hh:nn" on `today`, the plain date and time
// otherwise.
QString ManufacturingTimeText(const QDateTime &value, const QDate &today);

// The checks before a pallet is saved, in order: an end after `now` is
// refused, an empty start takes the end, a start after the end (an empty end
// is the earliest time) is refused. Returns the refusal, empty when the
// times may be saved; `start` may have taken the end.
QString CheckPalletTimes(QDateTime &start, const QDateTime &end, const QDateTime &now);

// What one pallet holds.
struct TPalletContent {
    int CantPorPalet = 0;
    double UnidadesPorUnidadMedida = 0;
};
// The units on the pallets, the running total rounded to 4 decimals after
// each one.
double PalletisedUnits(const QList<TPalletContent> &pallets);
// A new pallet asks first: the line needs something and its pallets already
// hold at least that.
bool NewPalletNeedsConfirmation(const QList<TPalletContent> &pallets, double cantidadNecesaria);

// The first pallet (in pallet order) whose label was not printed (`Estado`
// 0), or -1.
int FirstPalletWithoutLabel(const QList<int> &estados);

} // namespace talvo::manufacturing
