/*
 * Matches the agency's answers to rows of the two collection and payment exchange tables, and
 * builds the texts that identify a row to the user. The searches pass over rows whose
 * RecepcionConfirmada is already set. The caller therefore has to mark the row it found before
 * looking up the next answer, or a second answer for the same counterpart or invoice lands on the
 * same row again.
 */
#include "taxlib/exchange/dmCobrosSII.h"

#include "taxlib/exchange/SIIUtils.h"

namespace talvo {

using dataset::FieldType;

namespace {

const SIIColumn pagosCobrosColumns[] = {
    {"NumFra", FieldType::String, 60, "Nº Fra.", 10},
    {"FechaExpedicion", FieldType::Date, 0, "F. Expedición", 10},
    {"Fecha", FieldType::Date, 0, "Fecha", 10},
    {"TipoMedio", FieldType::String, 2, "Tipo Medio", 2},
    {"CuentaOMedio", FieldType::String, 34, "Cuenta / Medio", 10},
};

} // namespace

TdmCobrosSII::TdmCobrosSII(QObject *owner, const QString &name)
    : TdmSII(owner, name)
{
}

TdmCobrosSII::~TdmCobrosSII() = default;

QString TdmCobrosSII::GetDisplayID() const
{
    QString id;
    if (!IsEmptyText("ContraParteNIF"))
        id = Display("ContraParteNIF") + QStringLiteral(" - ") + Display("ContraParteNombre");
    else
        id = Display("ContraPartePais") + QStringLiteral(" - ") + Display("ContraParteOtroID");
    return id + QStringLiteral(" (") + Display("ContraParteNombre") + QStringLiteral(")");
}

bool TdmCobrosSII::pending() const
{
    // A null flag counts as not confirmed, the same as 0, so a row that has had no answer yet can
    // still be found.
    const dataset::Field *confirmada = FieldByName(QStringLiteral("RecepcionConfirmada"));
    return confirmada->IsNull() || confirmada->AsInteger() == 0;
}

bool TdmCobrosSII::LocatePendienteByNIF(const QString &nif)
{
    return LocateFirst([&] { return pending() && SameText("ContraParteNIF", nif); });
}

bool TdmCobrosSII::LocatePendienteByOtroID(const QString &pais, const QString &otroID, const QString &tipoID)
{
    // Country, identifier type and identifier must all agree, because the same number can exist in
    // two countries or under two types.
    return LocateFirst([&] {
        return pending() && SameText("ContraPartePais", pais) && SameText("ContraParteTipoID", tipoID)
            && SameText("ContraParteOtroID", otroID);
    });
}

TdmPagosCobrosSII::TdmPagosCobrosSII(QObject *owner, const QString &name)
    : TdmSII(owner, name)
{
}

TdmPagosCobrosSII::~TdmPagosCobrosSII() = default;

void TdmPagosCobrosSII::CreateFields()
{
    // The common columns must be created first: the searches below need RecepcionConfirmada and
    // the ContraParte fields, which are not in this table's own list.
    TdmSII::CreateFields();
    AddColumns(pagosCobrosColumns);
}

bool TdmPagosCobrosSII::pendingRowOf(const QString &numFra, const QDate &fecha) const
{
    const dataset::Field *confirmada = FieldByName(QStringLiteral("RecepcionConfirmada"));
    if (!confirmada->IsNull() && confirmada->AsInteger() != 0)
        return false;
    const dataset::Field *expedicion = FieldByName(QStringLiteral("FechaExpedicion"));
    // A row without a date matches only an answer without one, since SIIToDate turns an empty text
    // into an invalid QDate. Testing for null first keeps a missing date apart from a real one.
    const bool sameDate = expedicion->IsNull() ? !fecha.isValid() : expedicion->Value().toDate() == fecha;
    return sameDate && SameText("NumFra", numFra);
}

bool TdmPagosCobrosSII::LocateByFra(const QString &numFra, const QString &fechaSII)
{
    // Converted once, before the search starts, so a malformed date raises before any row is
    // visited.
    const QDate fecha = SIIToDate(fechaSII);
    return LocateFirst([&] { return pendingRowOf(numFra, fecha); });
}

bool TdmPagosCobrosSII::LocateByNIFFra(const QString &nif, const QString &numFra, const QString &fechaSII)
{
    const QDate fecha = SIIToDate(fechaSII);
    return LocateFirst([&] { return pendingRowOf(numFra, fecha) && SameText("ContraParteNIF", nif); });
}

bool TdmPagosCobrosSII::LocateByOtroIDFra(
    const QString &pais, const QString &otroID, const QString &tipoID, const QString &fechaSII, const QString &numFra)
{
    const QDate fecha = SIIToDate(fechaSII);
    return LocateFirst([&] {
        return pendingRowOf(numFra, fecha) && SameText("ContraPartePais", pais) && SameText("ContraParteTipoID", tipoID)
            && SameText("ContraParteOtroID", otroID);
    });
}

QString TdmPagosCobrosSII::GetCurrentFraID() const
{
    // Trimming drops the joining blank when there is no foreign identifier, so the text starts
    // with one blank either way.
    const QString id = QString(Display("ContraParteOtroID") + QStringLiteral(" ") + Display("NumFra")).trimmed();
    return QStringLiteral(" ") + id + QStringLiteral(" (") + Display("FechaExpedicion") + QStringLiteral(")")
        + QStringLiteral(" {Clave:") + Display("ClaveOrigen") + QStringLiteral("}");
}

} // namespace talvo
