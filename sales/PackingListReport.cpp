/*
 * Sets up the data of a packing list print and positions it note by note. The constructor creates
 * the components, the package query and the "Copias" option; BeforeExecute opens the query once
 * without a note. PrepareRecord then selects the note, does the once-per-note work on the first
 * copy, selects the lines, fills the header variables and reopens the query, in that order. While
 * the layout moves through the packages, pickingRowScrolled keeps the note's lines on the matching
 * line, and m_opening silences it while the query is being reopened.
 */
#include "sales/PackingListReport.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/DocumentOutputSources.h"
#include "sales/dmAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::sales {

namespace {

using dataset::FieldType;

documents::TReportVarFields packingHeaderVarFields()
{
    return {{"Pagina", FieldType::Integer}, {"Copia", FieldType::Integer}, {"NombreUsuario", FieldType::String, 50},
        {"FechaImpresion", FieldType::DateTime}, {"DireccionPostal", FieldType::String, 255},
        {"DireccionFiscal", FieldType::String, 255}, {"DireccionEnvio", FieldType::String, 255},
        {"Clave1Descripcion", FieldType::String, 40}, {"Clave2Descripcion", FieldType::String, 40}};
}

documents::TReportVarFields packingLineVarFields()
{
    return {{"Clave1Descripcion", FieldType::String, 40}, {"Clave2Descripcion", FieldType::String, 40},
        {"FechaProduccion", FieldType::Date}};
}

// The packages' contents of one note, by SSCC then line; the note number is
// bound, never written into the text.
QStringList pickingListSelect()
{
    // The joins are inner, so a package without contents gives no row, nor does a content row
    // whose note line does not exist. A line split over two packages comes out once for each.
    // Empresa and Numero are repeated in every join because Pos and Linea only tell rows apart
    // within one note.
    return {QStringLiteral("SELECT AlbaranesVentasEmbalajes.EAN, AlbaranesVentasEmbalajes.TipoCodigoEAN,"
                           " AlbaranesVentasEmbalajes.TipoEmbalaje, AlbaranesVentasEmbalajesContenido.Linea,"
                           " AlbaranesVentasEmbalajesContenido.Pos, AlbaranesVentasEmbalajesContenido.Cantidad"),
        QStringLiteral("FROM AlbaranesVentasEmbalajes"),
        QStringLiteral("INNER JOIN AlbaranesVentasEmbalajesContenido"
                       " ON AlbaranesVentasEmbalajesContenido.Empresa = AlbaranesVentasEmbalajes.Empresa"
                       " AND AlbaranesVentasEmbalajesContenido.Numero = AlbaranesVentasEmbalajes.Numero"
                       " AND AlbaranesVentasEmbalajesContenido.Pos = AlbaranesVentasEmbalajes.Pos"),
        QStringLiteral("INNER JOIN AlbaranesVentasLin ON AlbaranesVentasLin.Empresa = AlbaranesVentasEmbalajes.Empresa"
                       " AND AlbaranesVentasLin.Numero = AlbaranesVentasEmbalajes.Numero"
                       " AND AlbaranesVentasLin.Linea = AlbaranesVentasEmbalajesContenido.Linea"),
        QStringLiteral("INNER JOIN AlbaranesVentasCab ON AlbaranesVentasCab.Empresa = AlbaranesVentasEmbalajes.Empresa"
                       " AND AlbaranesVentasCab.Numero = AlbaranesVentasEmbalajes.Numero"),
        QStringLiteral("WHERE AlbaranesVentasEmbalajes.Empresa = :PARAM_EMPRESA"
                       " AND AlbaranesVentasEmbalajes.Numero = :PARAM_NUMERO"),
        QStringLiteral("ORDER BY AlbaranesVentasEmbalajes.EAN, AlbaranesVentasEmbalajesContenido.Linea")};
}

} // namespace

TqrPackingListBase::TqrPackingListBase(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqrSalesDocumentReport(owner, connection, context, packingHeaderVarFields(), packingLineVarFields(), false)
{
    ReportCaption = QStringLiteral("Impresión Packing List");
    SetAllowDesign(true);
    auto *source = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("AlbaranesVentasCabQR"), connection, context);
    // Two header components are in use: this one supplies the notes to print and their key
    // columns, the one attached below is the document that PrepareRecord selects and edits.
    // Editing the second does not move the first.
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    AttachDocument(TfwDataComponent::Create<TdcAlbaranesVentasCab>(
                       this, QStringLiteral("dcAlbaranesVentasCab"), connection, context),
        TfwDataComponent::Create<TdcAlbaranesVentasLin>(
            this, QStringLiteral("dcAlbaranesVentasLin"), connection, context));
    m_shipTo = TfwDataComponent::Create<TdcClientesDirEnvio>(
        this, QStringLiteral("dcClientesDirEnvio"), connection, context);
    m_users = TfwDataComponent::Create<TdcUsuarios>(this, QStringLiteral("dcUsuarios"), connection, context);
    m_pickingList = new TfwQuery(this);
    m_pickingList->setObjectName(QStringLiteral("dcPickingList"));
    m_pickingList->SetDBConnection(connection);
    for (const QString &line : pickingListSelect())
        m_pickingList->SQL() << line;
    // Joins two cursors the query itself does not join: the package row has only the line number,
    // the rest of the line is read from the note's lines.
    m_pickingList->setEvent(dataset::DataSetEvent::AfterScroll, [this](dataset::DataSet &) { pickingRowScrolled(); });
    documents::OfferDataSets(*this,
        {"dcPickingList", "dcAlbaranesVentasCab", "dcAlbaranesVentasLin", "dcClientes", "dcProductos", "CabeceraVars",
            "LineasVars", "dcClientesDirEnvio", "dcTransportistas", "dcPortes", "dcVendedores", "dcProyectos",
            "dcProductosTraducciones", "dcPaises"});
    if (TfwInputField *copies
        = Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger))
        copies->SetValue(1);
}

TqrPackingListBase::~TqrPackingListBase() = default;

void TqrPackingListBase::DoReadOptions()
{
    // 0 asks for the customer's copies (PrepareRecord).
    const TfwInputField *copies = Options().FindField(QStringLiteral("Copias"));
    // Clamped before narrowing to quint8, since a plain cast would wrap: 300 becomes 255 and not
    // 44, and -2 becomes 0. Without the option field one copy is printed.
    Copies = quint8(qBound(0, copies ? copies->GetValue().toInt() : 1, 255));
}

void TqrPackingListBase::BeforeExecute()
{
    // The layout sees the columns before any note is read.
    openPickingList(QString());
}

void TqrPackingListBase::openPickingList(const QString &numero)
{
    // Opening the query lands on its first row and can fire AfterScroll before the caller is ready
    // for the lines to move. Reset clears the flag on every way out, so an Open that raises does
    // not leave the scrolling switched off.
    m_opening = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {m_opening};
    // The query is closed first so that the new parameter values take effect when it is opened
    // again.
    m_pickingList->Close();
    m_pickingList->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Maker().CompanyNumber);
    m_pickingList->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    m_pickingList->Open();
}

void TqrPackingListBase::pickingRowScrolled()
{
    // The lines are not touched while the query opens, before they have been opened themselves, or
    // for a note without packages, where there is no row to take a line number from.
    if (m_opening || !DocumentLines()->Active() || m_pickingList->IsEmpty())
        return;
    DocumentLines()->DataSet()->Locate(
        QStringLiteral("Linea"), m_pickingList->FieldByName(QStringLiteral("Linea"))->Value());
}

void TqrPackingListBase::SelectDocumentLines()
{
    // Reads the number from the header, so the note has to be selected there first.
    DocumentLines()->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), Header()->Numero->AsString(), QStringLiteral("="));
}

void TqrPackingListBase::LineScrolled(dataset::DataSet &)
{
    FillLineProductionDate();
}

void TqrPackingListBase::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    auto *header = static_cast<TdcAlbaranesVentasCab *>(Header());
    // On false nothing further happens to the note: it is not marked, no copies are worked out and
    // the previous data stays in place.
    if (!documents::SelectItemOrSkip(*header, documents::SingleKey(keys), skip))
        return;
    // Done once per note. Later copies go on using the customer selected here, the copy count and
    // the mail address.
    if (currentCopy == 1) {
        m_customers->SelectByPKOrRaise(header->VenCliente->Value());
        // The count goes back to the caller through the reference: a customer with 2 copies and a
        // company setting of 1 give 3, and a negative sum gives 0.
        if (copies == 0)
            copies = quint16(
                qMax(0, m_customers->CopiasALb->AsInteger() + CompanySettings(Maker())->CopiasAlbaranesVentas));
        EmailAddress = m_customers->EMail1->AsString();
        UseOutlook = reports::MailThroughAccount();
        // Written only when the mark is not yet set, so printing the note again does not post the
        // header a second time.
        if (header->ImpresoPackingList->AsInteger() != 1) {
            header->Edit();
            header->ImpresoPackingList->setAsInteger(1);
            header->Post();
        }
    }
    SelectDocumentLines();
    // The header variables walk the lines: the picking list positions them after.
    FillHeaderVars(currentCopy, {.valued = false, .addGross = false, .finalCountry = header->EnvPais->AsString()});
    // The name is that of the operator stored in the note, which need not be the user who prints
    // it. It is set after FillHeaderVars, on the record that call prepares.
    HeaderVars()
        ->FieldByName(QStringLiteral("NombreUsuario"))
        ->setAsString(m_users->GetUserName(header->Operador->AsInteger()));
    // Run again for every copy, so each one starts from the first package.
    openPickingList(header->Numero->AsString());
    m_pickingList->First();
    // Called by hand because the scroll raised while opening was ignored, and First() on a query
    // already at its first row need not raise another.
    pickingRowScrolled();
}

} // namespace talvo::sales
