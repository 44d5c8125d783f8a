/*
 * Interprets typed pallet times, checks and totals pallets, and builds the Spanish texts for the
 * pallet screens. The functions keep no state and take the current time as an argument, so the
 * result follows from the input. A typed time goes through ParseManufacturingTime first, and
 * CheckPalletTimes then judges the parsed pair and may fill in the start.
 */
#include "manufacturing/kvPR553.h"

#include <cmath>

#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"

namespace talvo::manufacturing {

QString OverPalletisedQuestion()
{
    return QStringLiteral(
        "Ya se han paletizado todas las unidades producidas ¿Seguro que desea añadir un nuevo palet?");
}

QString ReprintLabelQuestion()
{
    return QStringLiteral(
        "ATENCIÓN: La etiqueta de este Palet ya ha sido impresa. ¿Seguro que desea volverla a reimprimir? ");
}

QString MissingBatchMessage()
{
    return QStringLiteral("Falta el número de Lote para esta Producción");
}

QString LabelsNotPrintedQuestion()
{
    return QStringLiteral("No se han impreso todas las etiquetas ¿Desea Continuar?");
}

QString TransferAlreadyMadeMessage(const QString &numeroTraspaso)
{
    return QStringLiteral("Ya se ha Generado el Traspaso Nº: ") + numeroTraspaso;
}

QDateTime ParseManufacturingTime(const QString &text, const QDateTime &now)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    if (t.size() > 5 && t.contains(QLatin1Char(':')))
        return StrToDateTime(t);
    QString hhmm;
    if (t.size() <= 2)
        hhmm = t.left(2) + QStringLiteral(":00");
    else if (t.size() <= 4)
        hhmm = t.left(2) + QLatin1Char(':') + t.mid(2, 2);
    else
        hhmm = t;
    const QDate today = now.date();
    const QDateTime typed = StrToDateTime(DateToStr(today) + QLatin1Char(' ') + hhmm);
    const int typedMinutes = typed.time().hour() * 60 + typed.time().minute();
    const int nowMinutes = now.time().hour() * 60 + now.time().minute();
    // Minutes since midnight are compared so that a shift crossing midnight lands on the right
    // day. At 00:20 (20), typing "2350" gives 1430, and 1410 is over 1000, so the result is
    // yesterday at 23:50. At 08:00, typing "22" gives a gap of 840 and stays today.
    if (typedMinutes - nowMinutes > 1000)
        return QDateTime(today.addDays(-1), typed.time());
    return typed;
}

QString ManufacturingTimeText(const QDateTime &value, const QDate &today)
{
    if (value.isNull())
        return QString();
    if (value.date() == today)
        return value.time().toString(QStringLiteral("hh:mm"));
    return DateTimeToStr(value);
}

QString CheckPalletTimes(QDateTime &start, const QDateTime &end, const QDateTime &now)
{
    if (end.isValid() && end > now)
        return QStringLiteral("La Hora del Fin de Fabricación no puede ser superior a la fecha del Sistema");
    // This runs before the comparison below, so an end typed alone passes as a pallet with equal
    // times. With both times empty neither refusal applies.
    if (!start.isValid() && end.isValid())
        start = end;
    if (start.isValid() && (!end.isValid() || start > end))
        return QStringLiteral(
            "La Hora Fin de Fabricación no puede ser superior a la hora del Inicio de Fabricación. Por favor "
            "revise que la fecha y la hora son correctas en caso contrario por favor introduzca la fecha y la "
            "hora con el siguiente formato dd-mm-aa hh:mm");
    return QString();
}

double PalletisedUnits(const QList<TPalletContent> &pallets)
{
    double total = 0;
    // Rounding at each step stops binary drift from spoiling the comparison with the needed
    // quantity. Ten pallets of 1 x 0.1 would otherwise add up to 0.9999999999999999 and fall short
    // of 1.
    for (const TPalletContent &p : pallets)
        total = std::round((total + p.CantPorPalet * p.UnidadesPorUnidadMedida) * 10000.0) / 10000.0;
    return total;
}

bool NewPalletNeedsConfirmation(const QList<TPalletContent> &pallets, double cantidadNecesaria)
{
    return cantidadNecesaria > 0 && PalletisedUnits(pallets) >= cantidadNecesaria;
}

int FirstPalletWithoutLabel(const QList<int> &estados)
{
    // The result is a zero-based position in the list, not a pallet number.
    for (int i = 0; i < estados.size(); ++i) {
        if (estados.at(i) == 0)
            return i;
    }
    return -1;
}

} // namespace talvo::manufacturing
