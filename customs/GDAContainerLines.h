#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The rules of a container's inspections, irregularities and billing lines
// as their grids apply them: who may change an inspection, what may be
// deleted, the defaults of a billing line typed by hand, its amount under
// "Otros" and which lines are still to go into a delivery note.
namespace talvo {
class TfwConnection;
class TdcProductos;
namespace sales {
class TdcAlbaranesVentasCab;
}
} // namespace talvo

namespace talvo::customs {

class TdcGDAFacturacion;
class TdcGDAInspecciones;

// Changing or deleting an inspection needs the restricted-area right; an
// invoiced one may then be changed but never deleted.
void GDACheckInspectionChange(bool holdsRight);
void GDACheckInspectionDelete(bool holdsRight, bool facturado);
// An irregularity is never deleted.
[[noreturn]] void GDARefuseIrregularityDelete();
// Under "Otros" the days and packages stay 0: `label` names the field.
void GDACheckOtrosField(const QString &label, double value, int calculo);
// Cantidad x Precio in the company's amount decimals.
Currency GDAOtrosImporte(double cantidad, double precio, int decimales);

class TpcGDALineasContenedor : public QObject {
    Q_OBJECT
public:
    TpcGDALineasContenedor(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // The highest Linea of the container's billing lines (0 without any).
    int HighestLinea(int numero);
    // A line typed by hand: today, after `highest`, "Otros" for both kinds.
    static void NewHandLine(TdcGDAFacturacion &line, int numero, int highest, const QString &tarifa);
    // The product of a line comes from the general catalogue: a code typed
    // must exist, and gives the line its name and sales tariff price.
    void InstallProductRule(TdcGDAFacturacion &line);
    // Whether a delivery note of that number still exists.
    bool NoteExists(const QString &albaran);
    // The refusals before a line is changed and before it is deleted.
    void CheckLineChange(const TdcGDAFacturacion &line);
    void CheckLineDelete(const TdcGDAFacturacion &line);
    // The date of the container's last line still to bill (no note and an
    // amount); none when nothing is pending.
    std::optional<QDate> PendingNoteDate(int numero);

private:
    TdcGDAFacturacion *m_lines = nullptr;
    sales::TdcAlbaranesVentasCab *m_notes = nullptr;
    TdcProductos *m_products = nullptr;
};

} // namespace talvo::customs
