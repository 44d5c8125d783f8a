/*
 * Fills in the hooks of the shared sales print dialog for an invoice: captions, copies, the print
 * itself and the Factura-e export. PrepareReport hands the base class the report held in m_report.
 * PrintDocument and SetPrintCopies dereference that same pointer without a check, so the report
 * has to exist before either of them runs.
 */
#include "sales/ui/kvVE402C.h"

#include <QPushButton>

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "sales/FacturaeExport.h"
#include "sales/kvVE410.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

TkvVE402C::TkvVE402C(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesPrintOptions(owner, embedded, master)
{
}

TkvVE402C::~TkvVE402C() = default;

void TkvVE402C::mfOnCreate()
{
    TkvSalesPrintOptions::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Factura"));
    btnXML()->show();
}

TkvVE402C::TPrintTexts TkvVE402C::Texts() const
{
    return {QStringLiteral("FacturaV"), QStringLiteral("Factura "), QStringLiteral("Factura")};
}

reports::TfwQueryPageReport &TkvVE402C::PrepareReport()
{
    TqrFacturasVentas &report = Prepared(m_report);
    report.Ask = WindowAsk();
    return report;
}

void TkvVE402C::PrintDocument()
{
    m_report->PrintDocument();
}

int TkvVE402C::PresetCopies() const
{
    // The company's setting and the customer's own copies are added, not chosen between: 2 and 1
    // preset 3.
    return kvRegistroEmpresaActiva().CopiasFacturasVentas + CustomerInvoiceCopies();
}

void TkvVE402C::SetPrintCopies(int copies)
{
    m_report->SetCopiesOverride(copies);
}

bool TkvVE402C::ExportXML()
{
    return RunFacturaeExport(DocumentNumber);
}

} // namespace talvo::sales
