/*
 * Prints purchase invoices, one record per invoice and one pass per copy. The constructor creates
 * the data components and a separate query for the delivery-note lines, and offers some of them to
 * the layout by name. PrepareRecord decides whether an invoice prints, loads its notes, lines, VAT
 * rows and supplier on the first copy, and has fillCalculated write the worked-out values into a
 * memory table. Later copies reuse what the first one loaded, so copy 1 has to come first.
 * StartPage counts pages in that same table.
 */
#include "purchases/kvPV410.h"

#include <QDateTime>

#include "documents/DocumentReports.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "reports/DocumentOutputSources.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/dmEfectos.h"

namespace talvo::purchases {

namespace {
using namespace talvo::documents;
const QString kPurchaseCab = QStringLiteral("AlbaranesComprasCab");
const QString kPurchaseLin = QStringLiteral("AlbaranesComprasLin");
} // namespace

TqrFacturasCompras::TqrFacturasCompras(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TfwQueryPageReport(owner)
    , m_connection(connection)
{
    ReportCaption = QStringLiteral("Facturas Compras");
    SetAllowDesign(true);
    auto *source
        = TfwDataComponent::Create<TdcFacturasCompras>(this, QStringLiteral("FacturasComprasQR"), connection, context);
    auto *sourceSuppliers
        = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("ProveedoresQR"), connection, context);
    GetSources().Add(source);
    GetSources().Add(sourceSuppliers);
    // The records are identified by the invoice's own key fields; PrepareRecord gets that key back
    // and looks the invoice up with it.
    GetKeyCols().AssignKeyFields(source);
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("dcProveedores"), connection, context);
    m_invoices
        = TfwDataComponent::Create<TdcFacturasCompras>(this, QStringLiteral("dcFacturasCompras"), connection, context);
    m_invoiceNotes = TfwDataComponent::Create<TdcFacturasComprasAlba>(
        this, QStringLiteral("dcFacturasComprasAlba"), connection, context);
    m_vatRows = TfwDataComponent::Create<TdcFacturasComprasIVA>(
        this, QStringLiteral("dcFacturasComprasIVA"), connection, context);
    m_noteHeaders = TfwDataComponent::Create<TdcAlbaranesComprasCab>(
        this, QStringLiteral("dcAlbaranesComprasCab"), connection, context);
    m_noteLines = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
        this, QStringLiteral("dcAlbaranesComprasLin"), connection, context);
    m_products = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_paymentMethods
        = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("dcFormasPago"), connection, context);
    m_accounts = TfwDataComponent::Create<TdcProveedoresCtaPago>(
        this, QStringLiteral("dcProveedoresCtaPago"), connection, context);
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("dcEfectos"), connection, context);
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("dcBancos"), connection, context);
    m_translations = TfwDataComponent::Create<TdcProductosTraducciones>(
        this, QStringLiteral("dcProductosTraducciones"), connection, context);
    m_countries = TfwDataComponent::Create<TdcPaises>(this, QStringLiteral("dcPaises"), connection, context);
    m_lines = new TfwQuery(this);
    m_lines->setObjectName(QStringLiteral("dcFacturasAlbaranes"));
    m_lines->SetDBConnection(connection);
    // Keeps m_products on the product of the current line, so product fields printed beside a line
    // belong to it. If the query has no Producto field, an empty value is looked up instead of
    // following a null pointer.
    m_lines->setEvent(dataset::DataSetEvent::AfterScroll, [this](dataset::DataSet &ds) {
        const dataset::Field *product = ds.FindField(QStringLiteral("Producto"));
        m_products->SelectByPK(product ? product->Value() : QVariant());
    });
    // The amount format comes from the company settings, reached here through m_banks, so that
    // component must be created before this call.
    m_calculated = NewReportVars(
        this, QStringLiteral("dcCalculados"), InvoiceCalculatedFields(false), CompanySettings(*m_banks)->FmtMoneda);
    // These names repeat the ones given to the components above; a component renamed there must be
    // renamed here too.
    OfferDataSets(*this,
        {"dcFacturasCompras", "dcFacturasAlbaranes", "dcProveedores", "dcCalculados", "dcProductos", "dcFormasPago",
            "dcBancos", "dcProveedoresCtaPago", "dcProductosTraducciones", "dcPaises"});
    // Stays last: openLines needs m_lines with its connection, and scrolling the opened query runs
    // the handler that uses m_products.
    openLines({});
}

TqrFacturasCompras::~TqrFacturasCompras() = default;

void TqrFacturasCompras::openLines(const QStringList &notes)
{
    // The query is closed before its text is replaced, then opened again. Sorting by note number
    // and then line number keeps the lines of one note together and in their own order.
    m_lines->Close();
    m_lines->SetSQLText(InvoiceNotesSelect(m_connection, Maker().CompanyNumber, kPurchaseCab, kPurchaseLin, notes,
        SqlName(kPurchaseCab) + QStringLiteral(".[Numero], ") + SqlName(kPurchaseLin) + QStringLiteral(".[Linea]")));
    m_lines->Open();
}

void TqrFacturasCompras::DoSetupQuery(TfwQueryMaker &maker)
{
    // The condition on Estado agrees with PrepareRecord, which refuses an invoice whose Estado is
    // 0.
    SetupDocumentQuery(maker, QStringLiteral("FacturasCompras"), QStringLiteral("Proveedor"),
        QStringLiteral("Proveedores"), QStringLiteral("Estado"), QStringLiteral(">0"));
}

// Starts each run with an empty list of notes, so the query no longer holds the lines of the last
// invoice of an earlier run.
void TqrFacturasCompras::BeforeExecute()
{
    // The layout is the window's active view's, handed over as the format text.
    openLines({});
}

void TqrFacturasCompras::StartPage()
{
    // Pagina can only be written while the row is being inserted or edited; in any other state the
    // page goes uncounted. fillCalculated sets it to 0, so the first page after it becomes 1, the
    // next 2, and numbering starts again with each copy.
    if (m_calculated->State() == dataset::DataSetState::Insert
        || m_calculated->State() == dataset::DataSetState::Edit) {
        dataset::Field *page = m_calculated->FieldByName(QStringLiteral("Pagina"));
        page->setAsInteger(page->AsInteger() + 1);
    }
}

// Runs for each copy of each record. The checks on the invoice come before the work of the first
// copy, and every early return sets skip, so fillCalculated only sees an invoice that was found,
// has a non-zero Estado and, on copy 1, has delivery notes.
void TqrFacturasCompras::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    skip = false;
    const QVariant key = SingleKey(keys);
    if (!m_invoices->SelectByPK(key) || m_invoices->IsEmpty()) {
        skip = true;
        return;
    }
    const QString numero = m_invoices->Numero->AsString();
    if (m_invoices->Estado->AsInteger() == 0) {
        Tell(Ask, numero + QStringLiteral(" :Factura Retrocedida."));
        skip = true;
        return;
    }
    // Printing a copy can leave the query on its last line; going back to the first lets the next
    // copy print the lines again.
    if (m_lines->Active())
        m_lines->First();
    // Notes, lines, VAT rows, supplier, copy count and mail address are the same for all copies,
    // so they are read once. Copy 2 and later depend on these datasets still holding this invoice.
    if (currentCopy == 1) {
        m_invoiceNotes->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("NumAlbaran"), key, QStringLiteral("="));
        if (m_invoiceNotes->IsEmpty()) {
            Tell(Ask, numero + QStringLiteral(" :Factura sin albaranes."));
            skip = true;
            return;
        }
        QStringList notes;
        for (m_invoiceNotes->First(); !m_invoiceNotes->Eof(); m_invoiceNotes->Next())
            notes << m_invoiceNotes->NumAlbaran->AsString();
        openLines(notes);
        m_vatRows->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Tipo"), key, QStringLiteral("="));
        m_suppliers->SelectByPKOrRaise(m_invoices->Proveedor->Value());
        // A copy count of 0 means none was chosen and prints one copy.
        copies = GetCopies() == 0 ? 1 : GetCopies();
        EmailAddress = DocumentMailAddress(
            TDocumentMailChoice::SecondElseFirst, m_suppliers->EMail1->AsString(), m_suppliers->EMail2->AsString());
        UseOutlook = reports::MailThroughAccount();
    }
    fillCalculated(currentCopy);
}

// Starts a new row for each copy, because Copia, Pagina and the print time differ between copies.
// It reads the invoice, VAT rows and supplier that PrepareRecord has selected, so it must run
// after them.
void TqrFacturasCompras::fillCalculated(int copy)
{
    dataset::MemTable &calc = *m_calculated;
    NewReportVarsRow(calc);
    calc.FieldByName(QStringLiteral("SumaImportes"))->setValue(m_invoices->ImporteNeto->Value());
    calc.FieldByName(QStringLiteral("Total"))
        ->setValue(QVariant::fromValue(CalcInvoiceTotal(m_invoices->ImporteNeto->AsCurrency(),
            m_invoices->ImporteIVA->AsCurrency(), m_invoices->ImporteIRPF->AsCurrency(),
            m_invoices->ImporteFinan->AsCurrency(), m_invoices->ImporteSuplidos->AsCurrency())));
    // The layout has room for three VAT rows, numbered 1 to 3. With two rates only rows 1 and 2
    // are written here; the loop ends at the third even if more rows follow.
    int row = 0;
    for (m_vatRows->First(); !m_vatRows->Eof() && row < 3; m_vatRows->Next()) {
        ++row;
        SetVatRow(calc, row, m_vatRows->Base->AsCurrency(), m_vatRows->PorcIVA->AsCurrency(),
            m_vatRows->CuotaIVA->AsCurrency(), m_vatRows->PorcRE->AsCurrency(), m_vatRows->CuotaRE->AsCurrency());
    }
    int singleBill = 0;
    FillInvoiceDueDates(calc, *m_bills, 1, m_invoices->Numero->AsString(), singleBill);
    calc.FieldByName(QStringLiteral("Pagina"))->setAsInteger(0);
    calc.FieldByName(QStringLiteral("Copia"))->setAsInteger(copy);
    calc.FieldByName(QStringLiteral("FechaImpresion"))->setValue(QDateTime::currentDateTime());
    m_paymentMethods->SelectByPK(m_invoices->FormaPago->Value());
    // The payment account has a two-part key: the supplier and the account code stored on the
    // invoice.
    m_accounts->SelectByPK(QVariantList {m_invoices->Proveedor->Value(), m_invoices->CtaPago->Value()});
    // Name and address come from the invoice itself, not from the supplier's card, so a reprint
    // shows the address the invoice holds even if the card has changed since. Of the supplier's
    // card only DireccionPostal is used, for the postal block.
    const TAddressParts parts {.name = m_invoices->Nombre->AsString(),
        .fiscalName = m_invoices->NombreFiscal->AsString(),
        .address1 = m_invoices->Direc1->AsString(),
        .address2 = m_invoices->Direc2->AsString(),
        .postalCode = m_invoices->CPostal->AsString(),
        .town = m_invoices->Poblacion->AsString(),
        .province = m_invoices->ProveedorEstado->AsString(),
        .country = CountryText(*m_countries, m_invoices->Pais->AsString())};
    calc.FieldByName(QStringLiteral("DireccionPostal"))
        ->setAsString(PostalAddressText(parts, m_suppliers->DireccionPostal->AsString()));
    calc.FieldByName(QStringLiteral("DireccionFiscal"))->setAsString(FiscalAddressText(parts));
}

} // namespace talvo::purchases
