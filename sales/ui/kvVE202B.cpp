/*
 * Fills in the shared print dialog for orders: the texts, the order report and the copies preset
 * in the active company's record.
 */
#include "sales/ui/kvVE202B.h"

#include "sales/kvVE230.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

TkvVE202B::TkvVE202B(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesPrintOptions(owner, embedded, master)
{
}

// Kept out of the header because deleting the report needs its complete type, which is included
// here.
TkvVE202B::~TkvVE202B() = default;

void TkvVE202B::mfOnCreate()
{
    TkvSalesPrintOptions::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Pedido"));
}

TkvVE202B::TPrintTexts TkvVE202B::Texts() const
{
    return {QStringLiteral("PedidoV"), QStringLiteral("Pedido "), QStringLiteral("Pedido")};
}

reports::TfwQueryPageReport &TkvVE202B::PrepareReport()
{
    return Prepared(m_report);
}

void TkvVE202B::PrintDocument()
{
    m_report->PrintDocument();
}

int TkvVE202B::PresetCopies() const
{
    return kvRegistroEmpresaActiva().CopiasPedidosVentas;
}

// Needs a prepared report. Only the low eight bits of the count are kept, so 255 is the largest
// usable value.
void TkvVE202B::SetPrintCopies(int copies)
{
    m_report->SetCopies(quint8(copies));
}

} // namespace talvo::sales
