/*
 * Defines the header records of collection and payment remittances on one shared field table. The
 * base class sets up the component from the description GetShape returns, which each subclass
 * fills with its own table, caption, second date and kinds, while SecondDateDays gives the offset
 * used for new records. GetParams and DefineFields each ask for the description again, so GetShape
 * has to return the same values on every call.
 */
#include "treasury/dmRemesas.h"

#include <QDate>
#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/Routines.h"

namespace talvo {

void TdcRemesas::GetParams(TfwDCParams &params)
{
    const Shape shape = GetShape();
    Caption = QString::fromUtf8(shape.caption);
    AuditFields = QStringLiteral("Banco");
    // Table names are plain ASCII, so Latin-1 is enough here; labels such as "Fecha Presentación"
    // carry accents and need fromUtf8.
    params.TableName = QString::fromLatin1(shape.table);
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizada"), .By = QStringLiteral("Operador")};
}

void TdcRemesas::DefineFields()
{
    // The second date is the one column whose name varies, along with its label and required flag.
    // Fecha differs just in its label and Tipo in its texts.
    const Shape shape = GetShape();
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true},
        {.field = &Serie,
            .name = "Serie",
            .label = "Serie",
            .required = true,
            .enumText = SeriesEnumText(),
            .left = true},
        {.field = &Banco, .name = "Banco", .label = "Banco / Gestor", .required = true, .lookup = "TluBancos"},
        {.field = &Fecha, .name = "Fecha", .label = QString::fromUtf8(shape.dateLabel), .required = true},
        {.field = &SecondDate,
            .name = shape.secondDate,
            .label = QString::fromUtf8(shape.secondLabel),
            .required = shape.secondRequired},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .required = true, .items = shape.kinds, .left = true},
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .width = 12,
            .items = {QStringLiteral("Borrador"), QStringLiteral("Procesada"), QStringLiteral("Contabilizada")},
            .left = true},
        {.field = &Sufijo, .name = "Sufijo", .label = "Sufijo"},
        {.field = &AsientoEjercicio, .name = "AsientoEjercicio", .label = "Asiento Ejercicio"},
        {.field = &AsientoNumero, .name = "AsientoNumero", .label = "Asiento Numero"},
        {.field = &FechaCreada, .name = "FechaCreada", .label = "Fecha Creada"},
        {.field = &FechaActualizada, .name = "FechaActualizada", .label = "Fecha Actualizada"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &Operador, .name = "Operador", .label = "Operador", .lookup = "TluUsuarios"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numerico"},
    });
}

void TdcRemesas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    const QDate today = QDate::currentDate();
    const QDateTime now = QDateTime::currentDateTime();
    Tipo->setAsInteger(0);
    Fecha->setAsDateTime(today.startOfDay());
    // Both dates are set to the start of their day. On 10 March a collection proposes 13 March and
    // a payment 10 March itself; these are calendar days, so weekends count.
    SecondDate->setAsDateTime(today.addDays(SecondDateDays()).startOfDay());
    // One reading of the clock serves both stamps, so they start out equal.
    FechaCreada->setAsDateTime(now);
    FechaActualizada->setAsDateTime(now);
}

bool TdcRemesas::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

TdcRemesas::Shape TdcRemesasCobros::GetShape() const
{
    // The values go into Shape by position and its first five members are plain strings: swapping
    // two of them still compiles, but could put a label where a column name belongs.
    return {"RemesasCobros", "Remesas Cobros", "Fecha Presentación", "FechaDescuento", "Fecha Descuento", false,
        {QStringLiteral("SEPA CORE - XML (Norma 19.14)"), QStringLiteral("SEPA B2B - XML (Norma 19.44)"),
            QStringLiteral("SEPA COR1 - XML (Norma 19.15)"), QStringLiteral("Papel"),
            QStringLiteral("OBSOLETA - SEPA CORE - TXT (Norma 19.14)"),
            QStringLiteral("OBSOLETA - SEPA B2B - TXT (Norma 19.44)"),
            QStringLiteral("OBSOLETA - SEPA COR1 - TXT (Norma 19.15)"), QStringLiteral("OBSOLETA - Norma 19"),
            QStringLiteral("OBSOLETA - Norma 58 (al descuento)")}};
}

TdcRemesas::Shape TdcRemesasPagos::GetShape() const
{
    // The true makes FechaPago required, whereas the discount date of a collection may stay empty.
    return {"RemesasPagos", "Remesas Pagos", "Fecha", "FechaPago", "Fecha Pago", true,
        {QStringLiteral("Cheques/Pagares"), QStringLiteral("Transferencias SEPA (Norma 34.14)")}};
}

} // namespace talvo
