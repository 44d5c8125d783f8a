#include "purchases/ui/PurchasePrintOptions.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "masterdata/qmProveedores.h"
#include "purchases/kvPV230.h"

namespace talvo::purchases {

TkvPurchasePrintOptions::TkvPurchasePrintOptions(QWidget *owner, bool embedded, QObject *master, int kind)
    : TfwDocumentPrintOptions(owner, embedded, master)
    , m_kind(kind)
{
}

TkvPurchasePrintOptions::~TkvPurchasePrintOptions() = default;

void TkvPurchasePrintOptions::PrepareDocument(int serie, int proveedor, const QString &numero)
{
    qmProveedores::TkvGetFormatoDocumento query(nullptr, SessionConnection, CurrentCompany);
    const bool found = query.Execute(serie, proveedor);
    SetFormat(query.FormatoDocumentos);
    EmailAddress = found ? documents::DocumentMailAddress(MailChoice(), query.Email1, query.Email2) : QString();
    DocumentLanguage = found ? query.Idioma : QString();
    EmailLookupClass = QStringLiteral("TluEmailProveedoresContactos");
    EmailLookupFilter = proveedor;
    DocumentNumber = numero;
}

void TkvPurchasePrintOptions::BeforeShowModule()
{
    reports::TfwDocumentPrintOptions::BeforeShowModule();
    const QVariantList key = Link()->KeyValue.toList();
    if (key.size() == 3)
        PrepareDocument(key.at(0).toInt(), key.at(1).toInt(), key.at(2).toString());
}

void TkvPurchasePrintOptions::BeforeOutput()
{
    reports::TfwDocumentPrintOptions::BeforeOutput();
    Link()->ResultValue = true;
}

reports::TfwQueryPageReport &TkvPurchasePrintOptions::PrepareReport()
{
    if (!m_report)
        m_report = reports::TfwQueryPageReport::Create<TqrPedidosCompras>(nullptr, SessionConnection, SessionContext());
    m_report->SetFormat(Format());
    m_report->DocumentNumber = DocumentNumber;
    m_report->SetPrinterName(QString());
    m_report->SetKind(m_kind);
    m_report->DocumentCopies = 1;
    return *m_report;
}

void TkvPurchasePrintOptions::PrintDocument()
{
    m_report->PrintDocument();
}

void TkvPurchasePrintOptions::SetPrintCopies(int copies)
{
    m_report->SetCopies(quint8(copies));
}

} // namespace talvo::purchases
