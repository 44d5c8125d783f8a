/*
 * Holds the rules for a container's inspections, irregularities and billing lines. The free
 * functions decide from plain values, while the class looks up stored lines, delivery notes and
 * products through components of its own. A refusal is raised as a stop, so a caller runs the
 * check before making the change. Searches move the class's own line component and leave alone the
 * line that a caller passes in.
 */
#include "customs/GDAContainerLines.h"

#include <QDateTime>
#include <QVariantList>

#include "customs/GDAContainer.h"
#include "customs/dmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo::customs {

void GDACheckInspectionChange(bool holdsRight)
{
    if (!holdsRight)
        RaiseStop(GDANoRightText());
}

void GDACheckInspectionDelete(bool holdsRight, bool facturado)
{
    // The right is tested first, so a user without it gets that refusal even for an invoiced
    // inspection.
    GDACheckInspectionChange(holdsRight);
    if (facturado)
        RaiseStop(QStringLiteral("No es posible borrar una inspección facturada"));
}

void GDARefuseIrregularityDelete()
{
    RaiseStop(QStringLiteral("No es posible borrar una irregularidad"));
}

void GDACheckOtrosField(const QString &label, double value, int calculo)
{
    // Zero is accepted, so a field left at 0 does not block the line; a value of 5 is refused with
    // the field's label in front.
    if (calculo == kGDACalculoOtros && value != 0)
        RaiseStop(label + QStringLiteral(": Este campo no se puede rellenar si el tipo de calculo es \"")
            + GDACalculoTexts().at(kGDACalculoOtros) + QLatin1Char('"'));
}

Currency GDAOtrosImporte(double cantidad, double precio, int decimales)
{
    // Multiplied as double and rounded at the end: 3 x 1.111 with 2 decimals gives 3.33.
    return RoundCurrency(decimales, Currency::fromDouble(cantidad * precio));
}

TpcGDALineasContenedor::TpcGDALineasContenedor(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
{
    m_lines = TfwDataComponent::Create<TdcGDAFacturacion>(this, QString(), connection, context);
    m_notes = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, QString(), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QString(), connection, context);
}

// The handlers keep references to both this object and the line, so both have to outlive any
// change to the product field.
void TpcGDALineasContenedor::InstallProductRule(TdcGDAFacturacion &line)
{
    line.Producto->OnValidate = [this](dataset::Field &field) {
        if (!field.IsNull() && !field.AsString().trimmed().isEmpty())
            m_products->SelectByPKOrRaise(field.AsString());
    };
    line.Producto->OnChange = [this, &line](dataset::Field &field) {
        if (field.IsNull() || field.AsString().trimmed().isEmpty())
            return;
        // Validation has left the product component on the chosen record. A blank product returns
        // earlier and keeps the present description and price.
        line.Descripcion->setAsString(m_products->Nombre->AsString());
        line.Precio->setAsFloat(m_products->TVTarifaVenta->AsCurrency().toDouble());
    };
}

int TpcGDALineasContenedor::HighestLinea(int numero)
{
    int highest = 0;
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        highest = std::max(highest, m_lines->Linea->AsInteger());
    return highest;
}

// Only fills in the fields; posting is left to the caller, who also supplies the highest number in
// use.
void TpcGDALineasContenedor::NewHandLine(TdcGDAFacturacion &line, int numero, int highest, const QString &tarifa)
{
    line.Numero->setAsInteger(numero);
    line.Fecha->setAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    line.Linea->setAsInteger(highest + 1);
    // 0 marks a line made by hand. CheckLineDelete refuses any other value, because such a line
    // belongs to a movement.
    line.LineaMovimiento->setAsInteger(0);
    line.Calculo->setAsInteger(kGDACalculoOtros);
    line.Motivo->setAsInteger(kGDAMotivoOtros);
    line.Zona->setAsInteger(kGDANormal);
    line.Tarifa->setAsString(tarifa);
}

// Looks for the note itself, so a line that still carries the number of a deleted note can be
// changed again.
bool TpcGDALineasContenedor::NoteExists(const QString &albaran)
{
    if (albaran.trimmed().isEmpty())
        return false;
    m_notes->SelectWhere(QStringLiteral("Numero"), 1, QString(), albaran, QStringLiteral("="));
    m_notes->First();
    return !m_notes->Eof();
}

void TpcGDALineasContenedor::CheckLineChange(const TdcGDAFacturacion &line)
{
    if (NoteExists(line.Albaran->AsString()))
        RaiseStop(QStringLiteral("No es posible borrar una línea de facturación una vez se ha creado el albarán. Para "
                                 "modificar/borrar esta línea deberá borrar el albarán"));
}

void TpcGDALineasContenedor::CheckLineDelete(const TdcGDAFacturacion &line)
{
    CheckLineChange(line);
    if (HighestLinea(line.Numero->AsInteger()) > line.Linea->AsInteger())
        RaiseStop(QStringLiteral("No es posible borrar esta línea de facturación porque hay líneas de facturación "
                                 "posteriores. Borre primero las líneas posteriores para poder borrar esta línea "));
    if (line.LineaMovimiento->AsInteger() != 0)
        RaiseStop(QStringLiteral("No es posible borrar una línea de facturación creada desde un movimiento. "
                                 "Retroceder la facturación desde el formulario del Movimiento"));
}

std::optional<QDate> TpcGDALineasContenedor::PendingNoteDate(int numero)
{
    std::optional<QDate> date;
    m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    // Each match replaces the one before, so the result is the date of the last pending line
    // visited, not necessarily the latest date. Lines with a zero amount do not count, and without
    // a match the result is empty.
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        if (m_lines->Albaran->AsString().trimmed().isEmpty() && m_lines->Importe->AsCurrency() != Currency())
            date = m_lines->Fecha->AsDate();
    return date;
}

} // namespace talvo::customs
