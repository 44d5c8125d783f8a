/*
 * Prints delivery notes and stores whether a note shows its amounts. The constructor creates one
 * pair of components for picking the notes and others for the note being printed, and offers data
 * sets by name to the formats. For each copy PrepareRecord reads the header, the lines, the open
 * lines of the source order and the header variables; LineScrolled then fills the line variables
 * for the current line. The first copy also settles the number of copies and the mail address, and
 * moves Estado from 0 to 1.
 */
#include "sales/kvVE330.h"

#include <QClipboard>
#include <QGuiApplication>

#include "framework/data/fwSession.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/DocumentOutputSources.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::sales {

namespace {

using dataset::FieldType;

// The fields are found by name at run time, NombreUsuario in PrepareRecord for one, so a name
// changed here shows up only when a note is printed.
documents::TReportVarFields noteHeaderVarFields()
{
    documents::TReportVarFields fields {
        {"Pagina", FieldType::Integer},
        {"Copia", FieldType::Integer},
        {"NombreUsuario", FieldType::String, 50},
        {"FechaImpresion", FieldType::DateTime},
        {"DireccionPostal", FieldType::String, 255},
        {"DireccionFiscal", FieldType::String, 255},
        {"DireccionEnvio", FieldType::String, 255},
        {"SumaImportes", FieldType::BCD, 4, true},
        {"Total", FieldType::BCD, 4, true},
    };
    fields += documents::VatRowFields();
    fields += documents::TReportVarFields {{"Clave1Descripcion", FieldType::String, 40},
        {"Clave2Descripcion", FieldType::String, 40}, {"SumaSuplidos", FieldType::BCD, 4}};
    return fields;
}

documents::TReportVarFields noteLineVarFields()
{
    return {{"TarifaProducto", FieldType::BCD, 4}, {"Clave1Descripcion", FieldType::String, 40},
        {"Clave2Descripcion", FieldType::String, 40}, {"FechaProduccion", FieldType::Date},
        {"DescripcionConTraduccion", FieldType::String, 4000}};
}

} // namespace

TqrAlbaranesVentasBase::TqrAlbaranesVentasBase(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqrSalesDocumentReport(owner, connection, context, noteHeaderVarFields(), noteLineVarFields())
{
    ReportCaption = QStringLiteral("Albaranes Ventas");
    // This component and the next serve the query that picks the notes; the header attached below
    // is a separate one, read again for each printed copy.
    auto *source = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("AlbaranesVentasCabQR"), connection, context);
    auto *sourceCustomers
        = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("ClientesQR"), connection, context);
    GetSources().Add(source);
    GetSources().Add(sourceCustomers);
    GetKeyCols().AssignKeyFields(source);
    AttachDocument(TfwDataComponent::Create<TdcAlbaranesVentasCab>(
                       this, QStringLiteral("dcAlbaranesVentasCab"), connection, context),
        TfwDataComponent::Create<TdcAlbaranesVentasLin>(
            this, QStringLiteral("dcAlbaranesVentasLin"), connection, context));
    m_shipTo = TfwDataComponent::Create<TdcClientesDirEnvio>(
        this, QStringLiteral("dcClientesDirEnvio"), connection, context);
    m_users = TfwDataComponent::Create<TdcUsuarios>(this, QStringLiteral("dcUsuarios"), connection, context);
    m_orders = TfwDataComponent::Create<TdcDocumentosVentasCab>(
        this, QStringLiteral("dcDocumentosVentasCab"), connection, context);
    // The same type that selectPendingOrderLines asks for in its conditions.
    m_orders->SetTipoDoc(2);
    m_pendingLines = TfwDataComponent::Create<TdcDocumentosVentasLin>(
        this, QStringLiteral("dcLineasPendienteServir"), connection, context);
    m_prices = new TkvVentasBuscarPrecios(this, connection, Maker().CompanyNumber);
    // The names have to match those given to the components. dcUsuarios and dcDocumentosVentasCab
    // are left out, as they only serve the code here.
    documents::OfferDataSets(*this,
        {"dcAlbaranesVentasCab", "dcAlbaranesVentasLin", "dcClientes", "dcProductos", "CabeceraVars", "LineasVars",
            "dcFormasPago", "dcClientesCtaPago", "dcClientesDirEnvio", "dcTransportistas", "dcPortes", "dcVendedores",
            "dcProyectos", "dcProductosTraducciones", "dcPaises", "dcLineasPendienteServir"});
}

TqrAlbaranesVentasBase::~TqrAlbaranesVentasBase() = default;

// Drops the filters set before, so that DocumentNumber alone decides; the caller has to fill it in
// first.
void TqrAlbaranesVentasBase::PrintDocument()
{
    Filters().Clear();
    Filters().Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Numero"))->Expression = DocumentNumber;
    Execute();
}

// The left join keeps a note whose customer is missing among those picked; PrepareRecord then
// raises on that customer.
void TqrAlbaranesVentasBase::DoSetupQuery(TfwQueryMaker &maker)
{
    maker.Joins().Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("VenCliente"), QStringLiteral("Clientes"),
        QStringLiteral("Codigo"), jtLeft);
}

void TqrAlbaranesVentasBase::SelectDocumentLines()
{
    DocumentLines()->SelectWhere(
        QStringLiteral("Numero"), 0, LineOrder(), Header()->Numero->AsString(), QStringLiteral("="));
}

// Lines are pending only while the order is in Estado 0. Of order lines with CantAEnviar 0, 5 and
// -2, the last two are read.
void TqrAlbaranesVentasBase::selectPendingOrderLines()
{
    const QString order = static_cast<TdcAlbaranesVentasCab *>(Header())->NumPedido->AsString();
    const bool open = !order.isEmpty()
        && m_orders->SelectWhere(
            QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Estado")}, 0, QString(),
            QVariantList {2, order, 0}, QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")})
        && !m_orders->IsEmpty();
    // The other branch asks for TipoDoc -1, so that the lines of the previous note's order do not
    // stay in the data set.
    if (open)
        m_pendingLines->SelectWhere(
            QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("CantAEnviar")}, 0,
            QStringLiteral("Linea"), QVariantList {2, order, 0},
            QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("<>")});
    else
        m_pendingLines->SelectWhere(QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("Numero")}, 0, QString(),
            QVariantList {-1, QString()}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

// Runs for each copy. The block for copy 1 is done once for a note; the reads after it are
// repeated, so that each copy gets its lines and its own copy number.
void TqrAlbaranesVentasBase::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    // The cast holds because the constructor attached a TdcAlbaranesVentasCab as the header.
    auto *header = static_cast<TdcAlbaranesVentasCab *>(Header());
    if (!documents::SelectItemOrSkip(*header, documents::SingleKey(keys), skip))
        return;
    if (currentCopy == 1) {
        m_customers->SelectByPKOrRaise(header->VenCliente->Value());
        // With CopiasALb 1 and GetCopies() 1 the printer gives 2 copies; an override of 3 gives 3
        // whatever those say.
        if (Output() == proPrinter)
            copies
                = quint16(m_copiesOverride >= 1 ? m_copiesOverride : m_customers->CopiasALb->AsInteger() + GetCopies());
        else
            copies = 1;
        const QString mail = m_customers->EMail1->AsString();
        // The clipboard belongs to a GUI application, so a process without one skips it.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::clipboard()->setText(mail);
        EmailAddress = mail;
        UseOutlook = reports::MailThroughAccount();
        // Done for whatever output was chosen. Other states are left alone, so a reprint does not
        // set a note back.
        if (header->Estado->AsInteger() == 0) {
            header->Edit();
            header->Estado->setAsInteger(1);
            header->Post();
        }
    }
    SelectDocumentLines();
    selectPendingOrderLines();
    // ValorarAlbaran is the switch that SetDeliveryNoteValued stores.
    FillHeaderVars(currentCopy,
        {.valued = header->ValorarAlbaran->AsInteger() == 1,
            .addGross = true,
            .finalCountry = header->EnvPais->AsString()});
    HeaderVars()
        ->FieldByName(QStringLiteral("NombreUsuario"))
        ->setAsString(m_users->GetUserName(header->Operador->AsInteger()));
    m_shipTo->SelectByPK(QVariantList {header->VenCliente->Value(), header->EnvCodigo->Value()});
}

void TqrAlbaranesVentasBase::LineScrolled(dataset::DataSet &)
{
    TdcSalesLine *line = DocumentLines();
    dataset::MemTable &vars = *LineVars();
    const QString product = line->Producto->AsString();
    // A line without a product keeps this default, so the tariff of the line before does not carry
    // over.
    Currency tariff;
    auto *header = static_cast<TdcAlbaranesVentasCab *>(Header());
    // Asked for with the note's own tariff, currency and date, so a reprint uses the day of the
    // note and not today.
    if (!product.isEmpty())
        tariff = m_prices->Execute({.Producto = product,
            .Atributo1 = line->Atributo1->AsString(),
            .Atributo2 = line->Atributo2->AsString(),
            .Atributo3 = line->Atributo3->AsString(),
            .UnidadMedida = line->UnidadMedida->AsString(),
            .CantPorUnidadMedida = line->CantPorUnidadMedida->AsCurrency(),
            .Tarifa = header->Tarifa->AsString(),
            .Moneda = header->Moneda->AsString(),
            .Fecha = header->Fecha->Value().toDateTime().date()});
    vars.FieldByName(QStringLiteral("TarifaProducto"))->setValue(QVariant::fromValue(tariff));
    FillLineProductionDate();
}

void SetDeliveryNoteValued(TfwConnection *connection, const TfwContext &context, const QString &numero, bool valued)
{
    // Owns the component for this call only and frees it on return as well as when an error is
    // thrown.
    QObject owner;
    auto *notes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        &owner, QStringLiteral("AlbaranesVentasCab"), connection, context);
    notes->SelectByPKOrRaise(numero);
    notes->Edit();
    notes->ValorarAlbaran->setAsInteger(valued ? 1 : 0);
    notes->Post();
    notes->Close();
}

// The one step this class adds to its base: the format is loaded before the run starts.
void TqrAlbaranesVentas::BeforeExecute()
{
    LoadFormatOfType(2);
}

} // namespace talvo::sales
