/*
 * Supplies the quote's part of the shared print dialog: its texts, its report and the number of
 * copies preset in the active company's record.
 */
#include "sales/ui/kvVE102B.h"

#include "sales/kvVE130.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

TkvVE102B::TkvVE102B(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesPrintOptions(owner, embedded, master)
{
}

// Defined here, where the report's full type is known, because unique_ptr needs it to delete the
// report.
TkvVE102B::~TkvVE102B() = default;

void TkvVE102B::mfOnCreate()
{
    TkvSalesPrintOptions::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Presupuesto"));
}

TkvVE102B::TPrintTexts TkvVE102B::Texts() const
{
    return {QStringLiteral("PresupuestoV"), QStringLiteral("Presupuesto "), QStringLiteral("Presupuesto")};
}

reports::TfwQueryPageReport &TkvVE102B::PrepareReport()
{
    return Prepared(m_report);
}

void TkvVE102B::PrintDocument()
{
    m_report->PrintDocument();
}

int TkvVE102B::PresetCopies() const
{
    return kvRegistroEmpresaActiva().CopiasPresupuestosVentas;
}

void TkvVE102B::SetPrintCopies(int copies)
{
    // The report must exist by now. The count is narrowed to eight bits, so it has to stay within
    // 0 to 255.
    m_report->SetCopies(quint8(copies));
}

} // namespace talvo::sales
