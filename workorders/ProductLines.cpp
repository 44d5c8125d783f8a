/*
 * Keeps the rules of a document's product lines: defaults, typed codes and barcodes, product data,
 * prices, checks before saving, and loading from stock. The handlers put on the lines' events and
 * fields do most of the work: a new code is validated, ApplyProduct fills the line from the
 * product and PriceLine looks for its price. The loaded totals of the header's document are kept
 * in m_totals, and calcFields, the refusals and the loading depend on them being current.
 * m_inLineEvent, m_enteringCode and m_applyingProduct stop these handlers from setting each other
 * off again. The rules run either on their own or under a card's document, which then calls the
 * check, the defaults and the calculation itself.
 */
#include "workorders/ProductLines.h"

#include <QPointer>
#include <QScopeGuard>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockQueries.h"
#include "stock/kvStock.h"
#include "workorders/WorkshopFields.h"
#include "workorders/kvOT002Base.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// These names must match the :PARAM_ marks in the SQL texts below, because the values are set by
// name.
const QString kEmpresa = QStringLiteral("PARAM_EMPRESA");
const QString kOT = QStringLiteral("PARAM_OT");
const QString kLinea = QStringLiteral("PARAM_LINEA");
const QString kEmpty = QStringLiteral("No puede quedarse sin rellenar.");

// The condition shared by the totals query and the touch command. The two enum values are written
// into the text as numbers, so the statements need no parameters for them.
QString classAndKind()
{
    return QStringLiteral("\tClase = ") + QString::number(otcOrden) + QStringLiteral(" AND TipoLinea = ")
        + QString::number(otlProducto);
}

bool isEditing(const TfwDataComponent *dc)
{
    const DataSetState s = dc->State();
    return s == DataSetState::Edit || s == DataSetState::Insert;
}

// For fields reached by name instead of through a member of TdcProductos. ApplyProduct tests the
// result for null before it copies one of the Libre fields.
const dataset::Field *productField(const TdcProductos *p, const char *name)
{
    return p->DataSet()->FindField(QLatin1String(name));
}

} // namespace

// While the lines are gone through or changed elsewhere: the grid's
// controls off; afterwards the totals and the lines read again, back on the
// line the user was on.
class TOTProductLines::TLinesReadAgain {
public:
    // The key is taken before the caller moves through the lines, since afterwards the user's line
    // could no longer be told. A null key means there is no line to go back to.
    explicit TLinesReadAgain(TOTProductLines &rules)
        : m_rules(rules)
        , m_current(rules.m_lines->GetPKValues())
    {
        rules.m_lines->DisableControls();
    }
    ~TLinesReadAgain()
    {
        // The totals come before the lines, because calcFields reads them while the lines are
        // refreshed. Nothing may escape from here: an exception leaving a destructor ends the
        // program. EnableControls stands after the catch so that the controls come back even when
        // the reading fails.
        TdcOTOrdenLin &l = *m_rules.m_lines;
        try {
            m_rules.RefreshTotals();
            l.Refresh();
            if (!m_current.isNull())
                l.LocateByPK(m_current);
        } catch (...) {
            // The failure that ended the work is the one the user sees.
        }
        l.EnableControls();
    }
    TLinesReadAgain(const TLinesReadAgain &) = delete;
    TLinesReadAgain &operator=(const TLinesReadAgain &) = delete;

private:
    TOTProductLines &m_rules;
    QVariant m_current;
};

// ---- TkvTotalProductosCargados

TkvTotalProductosCargados::TkvTotalProductosCargados(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT Linea, Unidades=Sum(Unidades), Cantidad=Sum(Cantidad), Lineas=Count(*)"),
            QStringLiteral("FROM OTOrdenLinProductos"), QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND"),
            QStringLiteral("\t   ") + classAndKind() + QStringLiteral(" AND Numero = :PARAM_OT "),
            QStringLiteral("GROUP BY Linea")})
{
}

// Reads the sums of every line of the document in one query, and FindLine then looks lines up in
// it without asking the database again. The trimmed number is kept so that ensureTotals can tell
// whose totals these are. A blank number closes the query, which is how RefreshTotals leaves a
// document of another class without totals.
void TkvTotalProductosCargados::Open(int empresa, const QString &numero)
{
    m_numero = numero.trimmed();
    if (m_numero.isEmpty()) {
        Query()->Close();
        return;
    }
    SetParam(kEmpresa, empresa);
    SetParam(kOT, numero);
    Run();
}

bool TkvTotalProductosCargados::FindLine(int linea)
{
    // The results are cleared first, so a line that is not found reads as nothing loaded.
    // hasLoadedRows relies on this and ignores the return value.
    UnidadesCargadas = Currency();
    CantidadCargada = Currency();
    Lineas = 0;
    TfwQuery *q = Query();
    if (!q->Active() || !q->Locate(QStringLiteral("Linea"), linea, 0))
        return false;
    UnidadesCargadas = Currency::fromDouble(q->FieldByName(QStringLiteral("Unidades"))->AsFloat());
    CantidadCargada = Currency::fromDouble(q->FieldByName(QStringLiteral("Cantidad"))->AsFloat());
    Lineas = q->FieldByName(QStringLiteral("Lineas"))->AsInteger();
    return true;
}

// ---- TkvActualizarProductosCargados

TkvActualizarProductosCargados::TkvActualizarProductosCargados(QObject *owner, TfwConnection &connection)
    : QObject(owner)
    , m_command(new TfwQuery(this))
{
    m_command->SetDBConnection(&connection);
    // Comentario is set to itself, so the statement changes no value; it only makes the database
    // write the loaded rows of one line again. The statement is prepared once here and Execute
    // changes just the parameters.
    m_command->SetSQLText(QStringList {QStringLiteral("UPDATE OTOrdenLinProductos"),
        QStringLiteral("       SET Comentario = Comentario"), QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND"),
        QStringLiteral("\t   ") + classAndKind() + QStringLiteral(" AND Numero = :PARAM_OT AND Linea = :PARAM_LINEA")}
                              .join(u'\n'));
    m_command->Prepare();
}

void TkvActualizarProductosCargados::Execute(int empresa, const QString &numero, int linea)
{
    if (numero.trimmed().isEmpty())
        return;
    m_command->ParamByName(kEmpresa)->setValue(empresa);
    m_command->ParamByName(kOT)->setValue(numero);
    m_command->ParamByName(kLinea)->setValue(linea);
    m_command->ExecSQL();
}

// ---- TOTProductLines

const QString TOTProductLines::LoadedDeleteText
    = QStringLiteral("Esta línea tiene productos cargados. Descarge los productos para poderla borrar.");
// validateCode raises this text for an emptied code as well as for a different one.
const QString TOTProductLines::LoadedCodeText
    = QStringLiteral("No es posible modificar el código de esta línea porque tiene productos cargados. Pulsar ESC "
                     "para cancelar los cambios.");
const QString TOTProductLines::LoadedHeaderDeleteText
    = QStringLiteral("No es posible borrar esta OP porque tiene productos Cargados. Para poderla borrar primero "
                     "debera descargar estos productos.");
// CheckPendingToLoad adds the code and description in quotes and then the line number, hence the
// colon and space at the end.
const QString TOTProductLines::OverLoadedText
    = QStringLiteral("Se ha cargado más Cantidad de la prevista del Producto: ");
const QString TOTProductLines::PendingQuestionText
    = QStringLiteral("Hay Productos Pendientes de Cargar.\r\nPara cerrar esta OT es necesario cargar los productos "
                     "pendientes. ¿Desea hacerlo ahora?");
const QString TOTProductLines::NoBarcodeText = QStringLiteral("No existe ningun Producto con el Código de Barras: %s");
const QString TOTProductLines::VariantMissingText
    = QStringLiteral("%s es un producto con variantes. Debe rellenar algún atributo o haga clic en el botón del campo "
                     "cantidad ");
// The first mark takes the code and the second the attributes, so CheckLine fills them one at a
// time.
const QString TOTProductLines::VariantUnknownText = QStringLiteral(
    "%s no existe con la variante: %s. Asegurese que ha rellenado todos los atributos de este producto");
const QString TOTProductLines::NoPurchaseText
    = QStringLiteral("No es posible crear un Pedido de Compra si la cantidad Pendiente es negativa o zero");
// The open bracket is closed by ShowLoadedProducts, after the name of the class.
const QString TOTProductLines::LoadClassText = QStringLiteral("No es posible cargar Productos en esta clase de OT (");
const QString TOTProductLines::TaskMissingText
    = QStringLiteral("El Nº de Tarea %1 no existe. Puede crear nuevas Tareas en la pestaña de Operaciones");

TOTProductSettings TOTProductSettings::Of(const TkvRegistroEmpresa &company)
{
    return TOTProductSettings {.TipoIVA = company.TipoIVA, .Barcodes = TBarcodeReading::Of(company)};
}

// Used without a card document: the lines' own events then number the new line, give it its
// defaults, save the header and run the check. If the caller has joined the lines to a master
// already, that join and its selection are left alone.
TOTProductLines::TOTProductLines(QObject *owner, TdcOTOrdenCab *header, TdcOTOrdenLin *lines, TfwConnection &connection,
    const TfwContext &context, const TOTProductSettings &settings)
    : QObject(owner)
    , m_header(header)
    , m_lines(lines)
    , m_connection(connection)
    , m_context(context)
    , m_settings(settings)
{
    build();
    // The lines follow the header unless the caller joined them already.
    if (!m_lines->MasterDataSet()) {
        m_lines->SetMasterDataSet(m_header->DataSet());
        m_lines->OnMasterChange = [this](TfwDataComponent &) { SelectLines(); };
    }
    install();
}

TOTProductLines::TOTProductLines(QObject *owner, TpcOT002Base &card, const TOTProductSettings &settings)
    : QObject(owner)
    , m_header(card.Header())
    , m_lines(card.Products())
    , m_connection(*card.Connection())
    , m_context(card.Context())
    , m_settings(settings)
    , m_inDocument(true)
{
    // The document re-posts the header itself, so the lines must not do it a second time.
    // m_inDocument likewise makes beforeInsert, beforePost and the new-record handler leave
    // numbering, checks and defaults to the card.
    RepostsHeader = false;
    build();
    install();
    // The card calls these three in place of the lines' events. They capture this object, so they
    // may be called only while it exists.
    card.ProductRules = {.Check = [this] { return CheckLine(); },
        .Defaults = [this] { newLine(); },
        .Calculate = [this] { m_lines->CalculateAmounts(m_header); }};
    // The document can put other lines on show without passing through SelectLines, so the totals
    // are compared with the header here.
    connect(card.Document(), &TfwDocument::LinesChanged, this, [this](int set) {
        if (set == TWorkOrderDocument::ProductsSet)
            ensureTotals();
    });
}

void TOTProductLines::build()
{
    TfwConnection &connection = m_connection;
    const TfwContext &context = m_context;
    // A separate set of lines for looking up tasks, so that validateTask does not move the lines
    // the user is working on.
    m_taskLines
        = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("ProductLinesTasks"), &connection, context);
    m_products
        = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("ProductLinesProducts"), &connection, context);
    m_vatTypes = TfwDataComponent::Create<TdcTiposIVA>(this, QStringLiteral("ProductLinesVat"), &connection, context);
    m_customers
        = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("ProductLinesCustomers"), &connection, context);
    m_loadings = TfwDataComponent::Create<TdcOTOrdenLinProductos>(
        this, QStringLiteral("ProductLinesLoadings"), &connection, context);
    const TCompanySettings company = CompanySettings(connection, context);
    m_prices = new TkvVentasBuscarPrecioYDtos(this, &connection, context.Company, CompanySalesLookupSettings(*company));
    m_stock = new TkvStock(this, &connection, context.Company);
    m_totals = new TkvTotalProductosCargados(this, &connection, context);
    m_touch = new TkvActualizarProductosCargados(this, connection);
}

TOTProductLines::~TOTProductLines() = default;

bool TOTProductLines::IsWorkOrder() const
{
    return m_header->Clase->AsInteger() == otcOrden;
}

// Decides what becomes of a set of notes. A refusal is raised at once; with no notes the answer is
// true; otherwise the Resolver answers. Without a Resolver, warnings pass and a question counts as
// not confirmed, so work that needs a Yes does not go on unattended.
bool TOTProductLines::resolve(const TfwRuleNotes &notes) const
{
    if (notes.Refused())
        RaiseStop(notes.RefusalText());
    if (notes.IsEmpty())
        return true;
    if (Resolver)
        return Resolver(notes);
    return !notes.Has(TfwRuleKind::Question);
}

// Created at the first use, so a document without variants does not pay for the lookup. barcodes()
// works the same way.
TkvExisteVariante *TOTProductLines::variants()
{
    if (!m_variants)
        m_variants = new TkvExisteVariante(this, &m_connection, m_context.Company);
    return m_variants;
}

TkvBuscarPorEAN *TOTProductLines::barcodes()
{
    if (!m_barcodes)
        m_barcodes = new TkvBuscarPorEAN(this, &m_connection, m_context.Company);
    return m_barcodes;
}

void TOTProductLines::install()
{
    TdcOTOrdenLin &l = *m_lines;
    DataSet *ds = l.DataSet();
    WorkshopChainEvent(ds, DataSetEvent::BeforeInsert, [this](DataSet &) { beforeInsert(); });
    WorkshopChainEvent(ds, DataSetEvent::BeforeEdit, [this](DataSet &) {
        // The flag is already set while SyncCustomerToInvoice edits line after line, and the
        // header is then not posted again for each. Otherwise it is set during the re-post so that
        // a master change coming from it does not make SelectLines read the lines anew under the
        // edit.
        if (m_inLineEvent)
            return;
        const QScopedValueRollback guard(m_inLineEvent, true);
        repostHeader();
    });
    WorkshopChainEvent(ds, DataSetEvent::BeforePost, [this](DataSet &) { beforePost(); });
    WorkshopChainEvent(ds, DataSetEvent::AfterPost, [this](DataSet &) { afterPost(); });
    WorkshopChainEvent(ds, DataSetEvent::AfterInsert, [this](DataSet &) { afterInsert(); });
    WorkshopChainEvent(ds, DataSetEvent::BeforeDelete, [this](DataSet &) { beforeDelete(); });
    WorkshopChainEvent(ds, DataSetEvent::OnCalcFields, [this](DataSet &) { calcFields(); });
    // In a document the card calls newLine through ProductRules.Defaults, and chaining it here too
    // would set the defaults twice. An earlier handler runs first, so the defaults given here win.
    if (!m_inDocument) {
        auto previousNew = l.OnNewRecord;
        l.OnNewRecord = [this, previousNew](TfwDataComponent &c) {
            if (previousNew)
                previousNew(c);
            newLine();
        };
    }

    // Text the user types goes through EnterCode, which may find a barcode or a weight in it.
    // While m_enteringCode is set the text is one of our own codes and is stored as it stands,
    // which keeps EnterCode from being entered again.
    l.Codigo->OnSetText = [this](dataset::Field &field, const QString &text) {
        if (m_enteringCode)
            field.setAsString(text);
        else
            EnterCode(text);
    };
    l.Codigo->OnValidate = [this](dataset::Field &) { validateCode(); };
    l.Codigo->OnChange = [this](dataset::Field &) { ApplyProduct(); };
    // The attributes choose the variant, so a change looks up the product and the price again.
    // ApplyProduct writes these fields itself, hence the test of m_applyingProduct. In a product
    // without variants they do not affect the line's data.
    for (dataset::Field *f : {static_cast<dataset::Field *>(l.Atributo1), static_cast<dataset::Field *>(l.Atributo2),
             static_cast<dataset::Field *>(l.Atributo3)})
        f->OnChange = [this](dataset::Field &) {
            if (m_lines->DimVariantes->AsInteger() > 0 && !m_applyingProduct)
                ApplyProduct();
        };
    l.Cantidad->OnChange = [this](dataset::Field &) { quantityChanged(); };
    for (dataset::Field *f : {static_cast<dataset::Field *>(l.CantAFacturar),
             static_cast<dataset::Field *>(l.PrecioVenta), static_cast<dataset::Field *>(l.DtoLinea1),
             static_cast<dataset::Field *>(l.DtoLinea2), static_cast<dataset::Field *>(l.DtoCliente)})
        f->OnChange = [this](dataset::Field &) { m_lines->CalculateAmounts(m_header); };
    // Validation comes before the change event, so m_vatTypes stands on the new type when
    // vatTypeChanged takes the rates from it. A blank type is allowed here; CheckLine decides
    // whether the line needs one.
    l.TipoIVA->OnValidate = [this](dataset::Field &f) {
        const QString type = f.AsString().trimmed();
        if (!type.isEmpty())
            m_vatTypes->SelectByPKOrRaise(type);
    };
    l.TipoIVA->OnChange = [this](dataset::Field &) { vatTypeChanged(); };
    // Another invoiced customer may have another tariff. A line without code has no product to
    // price, so a price typed on it stays.
    l.ClienteAFacturar->OnChange = [this](dataset::Field &) {
        if (!WorkshopBlank(m_lines->Codigo))
            PriceLine();
    };
    FieldAnnexOf(l.Codigo)->OnButtonClick = [this](TfwFieldAnnex &) { FindProduct(); };
    FieldAnnexOf(l.PedidoCompra)->OnButtonClick = [this](TfwFieldAnnex &) { OpenPurchaseOrder(); };
    // The calculated fields may have no annex, and then there is no button to connect.
    for (dataset::Field *f : {l.CALUnidadesCargadas, l.CALCantCargada})
        if (TfwFieldAnnex *annex = FieldAnnexOf(f))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { ShowLoadedProducts(); };
    l.Tarea->OnValidate = [this](dataset::Field &) { validateTask(); };
    l.Tarea->OnChange = [this](dataset::Field &) { taskChanged(); };
}

void TOTProductLines::repostHeader()
{
    if (RepostsHeader)
        m_lines->RepostMaster();
}

// Skipped during our own header re-posts, when reading the lines again would lose the line being
// inserted, edited or deleted. The totals are read first because calcFields needs them for every
// line selected.
void TOTProductLines::SelectLines()
{
    if (m_inLineEvent)
        return;
    RefreshTotals();
    m_lines->SelectWhere(m_context.Company,
        QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea")}, 0,
        QStringLiteral("Linea"), QVariantList {m_header->Clase->Value(), m_header->Numero->Value(), int(otlProducto)},
        WorkshopEquals(3));
}

// Loadings are counted for work orders only. For the other classes the empty number closes the
// query, so every line reads as having nothing loaded.
void TOTProductLines::RefreshTotals()
{
    if (IsWorkOrder())
        m_totals->Open(m_context.Company, m_header->Numero->AsString());
    else
        m_totals->Open(m_context.Company, QString());
}

// Decided by the sums and not by the number of rows: loadings of 5 and -5 in both units and
// quantity add up to 0 and count as none. afterPost, in contrast, looks at the row count.
bool TOTProductLines::hasLoadedRows()
{
    if (!IsWorkOrder())
        return false;
    m_totals->FindLine(m_lines->Linea->AsInteger());
    return m_totals->UnidadesCargadas.raw() != 0 || m_totals->CantidadCargada.raw() != 0;
}

// ---- events

void TOTProductLines::beforeInsert()
{
    if (m_inDocument)
        return;
    // The number is worked out while the lines still stand where the user inserts, before the
    // header is posted. newLine then writes it to the record.
    m_nextLine = NextLineNumber(m_lines->Linea);
    const QScopedValueRollback guard(m_inLineEvent, true);
    repostHeader();
}

// Starts the line as a copy of the header's data. ClienteAFacturar is set while Codigo is still
// blank, so its change event looks for no price. Facturacion starts at 0 and may be replaced later
// from the task.
void TOTProductLines::newLine()
{
    TdcOTOrdenLin &l = *m_lines;
    const TdcOTOrdenCab &h = *m_header;
    l.Clase->setValue(h.Clase->Value());
    l.Numero->setValue(h.Numero->Value());
    l.TipoLinea->setAsInteger(otlProducto);
    if (!m_inDocument && m_nextLine > 0)
        l.Linea->setAsInteger(m_nextLine);
    l.GrupoContable->setValue(h.GrupoContableExpediente->Value());
    // Under regime 2 the VAT type stays blank, which CheckLine accepts. An empty setting also
    // leaves it blank.
    if (h.RegimenIVA->AsInteger() != 2 && !m_settings.TipoIVA.isEmpty())
        l.TipoIVA->setAsString(m_settings.TipoIVA);
    l.Almacen->setValue(h.Almacen->Value());
    l.DtoCliente->setValue(h.DtoCliente->Value());
    l.ClienteAFacturar->setValue(h.FraCliente->Value());
    l.Facturacion->setAsInteger(0);
}

// Collects the refusals without raising them, so that the card can show them its own way and
// beforePost can throw them. The basic conditions form one chain and yield the first refusal
// alone; the variant is looked up only when they all pass.
TfwRuleNotes TOTProductLines::CheckLine()
{
    TfwRuleNotes notes;
    const TdcOTOrdenLin &l = *m_lines;
    const QString linea = QStringLiteral("Linea");
    const bool priced = l.PrecioVenta->AsCurrency().raw() != 0;
    const int regime = m_header->RegimenIVA->AsInteger();
    // A price is what makes most fields compulsory. With price 12 and quantity 0 the quantity is
    // refused; with price 0 and quantity 3 only the missing customer is; with both at 0 the line
    // passes as plain text. Regimes 2, 4 and 5 need no VAT type.
    if (priced && l.Cantidad->AsCurrency().raw() == 0)
        notes.Refuse(FieldErrorText(l.Cantidad, QStringLiteral("No puede ser 0"), l.Linea))
            .About(QStringLiteral("Cantidad"), linea);
    else if (priced && regime != 2 && regime != 4 && regime != 5 && WorkshopBlank(l.TipoIVA))
        notes.Refuse(FieldErrorText(l.TipoIVA, kEmpty, l.Linea)).About(QStringLiteral("TipoIVA"), linea);
    else if (priced && WorkshopBlank(l.GrupoContable))
        notes.Refuse(FieldErrorText(l.GrupoContable, kEmpty, l.Linea)).About(QStringLiteral("GrupoContable"), linea);
    else if (l.Cantidad->AsCurrency().raw() != 0 && l.ClienteAFacturar->AsInteger() == 0)
        notes.Refuse(FieldErrorText(l.ClienteAFacturar, kEmpty, l.Linea))
            .About(QStringLiteral("ClienteAFacturar"), linea);
    if (notes.Refused())
        return notes;
    const QString code = l.Codigo->AsString().trimmed();
    const int dims = l.DimVariantes->AsInteger();
    // DimVariantes above 0 marks a product with variants. All attributes blank means that nothing
    // was chosen yet, which gets a different message from a combination that does not exist.
    if (!code.isEmpty() && dims > 0) {
        const QString a1 = l.Atributo1->AsString(), a2 = l.Atributo2->AsString(), a3 = l.Atributo3->AsString();
        if (QString(a1 + a2 + a3).trimmed().isEmpty())
            notes.Refuse(FieldErrorText(l.Codigo, QString(VariantMissingText).replace(QStringLiteral("%s"), code)))
                .About(QStringLiteral("Codigo"));
        else if (!variants()->Exists(code, a1, a2, a3, dims)) {
            QString text = VariantUnknownText;
            // Only the first mark is replaced each time. Replacing every %s at once would put the
            // code in the place of the attributes too.
            text.replace(text.indexOf(QStringLiteral("%s")), 2, code);
            text.replace(text.indexOf(QStringLiteral("%s")), 2, QString(a1 + u' ' + a2 + u' ' + a3).trimmed());
            notes.Refuse(FieldErrorText(l.Codigo, text)).About(QStringLiteral("Codigo"));
        }
    }
    return notes;
}

void TOTProductLines::beforePost()
{
    if (!m_inDocument) {
        // The header must be saved before its line. When the line is posted from within the
        // header's own re-post, posting the header again would start the same round once more.
        if (isEditing(m_header) && !m_header->Reposting())
            m_header->Post();
        const TfwRuleNotes notes = CheckLine();
        if (notes.Refused())
            throw EfwDCError(notes.RefusalText());
    }
    TdcOTOrdenLin &l = *m_lines;
    // Remembers, while the line is still in Insert state, the product linked to it through
    // EnlazarCon, with the line's units and task. The offer itself is made by afterInsert when the
    // next line is begun. An edit of an existing line drops the offer.
    if (l.State() == DataSetState::Insert && !WorkshopBlank(l.Codigo)) {
        if (m_products->SelectByPK(l.Codigo->AsString()))
            m_associated = m_products->EnlazarCon->AsString().trimmed();
        else
            m_associated.clear();
        m_associatedUnits = l.Unidades->AsCurrency();
        m_associatedTask = l.Tarea->AsInteger();
    } else if (l.State() != DataSetState::Insert) {
        m_associated.clear();
    }
}

// The totals are read again because posting may have changed what is loaded. The loaded rows are
// then written once more, and only if the line has some.
void TOTProductLines::afterPost()
{
    if (!IsWorkOrder())
        return;
    RefreshTotals();
    if (m_totals->FindLine(m_lines->Linea->AsInteger()) && m_totals->Lineas > 0)
        m_touch->Execute(m_context.Company, m_header->Numero->AsString(), m_lines->Linea->AsInteger());
}

// Offers the product linked to the line saved before. If that line had 3 units, answer 0 enters
// the linked product with quantity 3 and answer 1 with quantity 1; any other answer leaves the new
// line empty.
void TOTProductLines::afterInsert()
{
    if (m_associated.isEmpty() || !AskAssociated)
        return;
    const int answer = AskAssociated(m_associated);
    if (answer != 0 && answer != 1)
        return;
    const QString product = m_associated;
    // Cleared before the code is set, so that a code refused by its validation is not offered
    // again on the next insert.
    m_associated.clear();
    TdcOTOrdenLin &l = *m_lines;
    l.Codigo->setAsString(product);
    l.Cantidad->setAsCurrency(answer == 0 ? m_associatedUnits : Currency::fromInt(1));
    if (m_associatedTask != 0)
        l.Tarea->setAsInteger(m_associatedTask);
    // Post runs beforePost, which looks for a product linked to this one, and Append comes back to
    // afterInsert. A chain of linked products is therefore offered one after another, until one
    // has no link or the user declines.
    l.Post();
    l.Append();
}

void TOTProductLines::beforeDelete()
{
    {
        // The block ends the flag before the test below. While it is set, the header's re-post
        // cannot select the lines again and move away from the line to be deleted.
        const QScopedValueRollback guard(m_inLineEvent, true);
        repostHeader();
    }
    if (hasLoadedRows())
        RaiseStop(LoadedDeleteText);
}

// Compares the trimmed numbers, as Open keeps the trimmed one, and so costs no query while the
// header stays the same.
void TOTProductLines::ensureTotals()
{
    // The totals read are those of the header shown.
    if (IsWorkOrder() && m_totals->Numero() != m_header->Numero->AsString().trimmed())
        RefreshTotals();
}

void TOTProductLines::calcFields()
{
    TdcOTOrdenLin &l = *m_lines;
    ensureTotals();
    Currency units, quantity;
    if (IsWorkOrder() && m_totals->FindLine(l.Linea->AsInteger())) {
        units = m_totals->UnidadesCargadas;
        quantity = m_totals->CantidadCargada;
    }
    // Pending is planned less loaded and is not cut off at 0: with 5 planned and 7 loaded it is
    // -2. CheckPendingToLoad recognises a line with too much loaded by that negative value.
    l.CALUnidadesCargadas->setAsCurrency(units);
    l.CALCantCargada->setAsCurrency(quantity);
    l.CALUnidadesPendientes->setAsCurrency(l.Unidades->AsCurrency() - units);
    l.CALCantPendiente->setAsCurrency(l.Cantidad->AsCurrency() - quantity);
}

// The quantity to invoice follows each change, so a different one has to be entered after the
// quantity. What is left to load is worked out again too: with 4 already loaded, a quantity of 10
// leaves 6.
void TOTProductLines::quantityChanged()
{
    TdcOTOrdenLin &l = *m_lines;
    l.CantAFacturar->setValue(l.Cantidad->Value());
    l.Unidades->setAsCurrency(l.StockQuantity());
    l.CantidadACargar->setAsCurrency(l.Cantidad->AsCurrency() - l.CALCantCargada->AsCurrency());
    l.UnidadesACargar->setAsCurrency(l.Unidades->AsCurrency() - l.CALUnidadesCargadas->AsCurrency());
    l.CalculateAmounts(m_header);
}

void TOTProductLines::vatTypeChanged()
{
    m_lines->SetVatRates(m_header, m_vatTypes);
}

// ---- the product

void TOTProductLines::EnterCode(const QString &text)
{
    const TTypedCode typed = ReadTypedCode(m_settings.Barcodes, text);
    switch (typed.Kind) {
    case TTypedCodeKind::Reader:
        if (!barcodes()->Execute(typed.Code))
            RaiseStopFmt(NoBarcodeText, QVariantList {typed.Code});
        applyBarcode(m_barcodes->Producto, m_barcodes->UnidadMedida, m_barcodes->Atributo1, m_barcodes->Atributo2,
            m_barcodes->Atributo3);
        return;
    case TTypedCodeKind::Weight:
        applyWeight(typed);
        return;
    case TTypedCodeKind::EAN:
        if (barcodes()->Execute(typed.Code)) {
            applyBarcode(m_barcodes->Producto, m_barcodes->UnidadMedida, m_barcodes->Atributo1, m_barcodes->Atributo2,
                m_barcodes->Atributo3);
            return;
        }
        break;
    case TTypedCodeKind::Plain:
        break;
    }
    const QScopedValueRollback guard(m_enteringCode, true);
    m_lines->Codigo->setAsString(text);
}

void TOTProductLines::applyBarcode(
    const QString &product, const QString &unit, const QString &a1, const QString &a2, const QString &a3)
{
    {
        const QScopedValueRollback guard(m_enteringCode, true);
        TdcOTOrdenLin &l = *m_lines;
        // The code goes first, because its change runs ApplyProduct, which sets DimVariantes or
        // copies the product's own attributes. The attributes of the barcode are written over them
        // afterwards, and for a product with variants each change prices the line again.
        l.Codigo->setAsString(product);
        if (!unit.isEmpty())
            l.UnidadMedida->setAsString(unit);
        l.Atributo1->setAsString(a1);
        l.Atributo2->setAsString(a2);
        l.Atributo3->setAsString(a3);
        // A line without quantity gets 1; a quantity already entered is kept.
        if (l.Cantidad->AsCurrency().raw() == 0)
            l.Cantidad->setAsCurrency(Currency::fromInt(1));
    }
    // The cursor is moved outside the block, once m_enteringCode is back to its former value, so
    // that what the user types next is read as a code again.
    if (FocusQuantity)
        FocusQuantity();
    // The typed text itself goes nowhere.
    Abort();
}

// A label with a weight makes a whole line by itself: the line is saved and a new one begun, ready
// for the next reading. A weight that could not be read stops before the line is touched.
void TOTProductLines::applyWeight(const TTypedCode &typed)
{
    if (!typed.WeightRead)
        RaiseStopFmt(NoBarcodeText, QVariantList {typed.Code});
    {
        const QScopedValueRollback guard(m_enteringCode, true);
        TdcOTOrdenLin &l = *m_lines;
        l.Codigo->setAsString(typed.Product);
        l.Cantidad->setAsCurrency(typed.Weight);
        // Set after Cantidad, whose change event puts StockQuantity into Unidades. A weight of
        // 1.25 thus gives quantity 1.25 and 1 unit; in the opposite order the 1 would be lost.
        l.Unidades->setAsCurrency(Currency::fromInt(1));
        l.Post();
        l.Append();
    }
    if (FirstColumn)
        FirstColumn();
    Abort();
}

void TOTProductLines::validateCode()
{
    TdcOTOrdenLin &l = *m_lines;
    // Tested before the blank code is let through, so that a line with loaded products cannot lose
    // its code either.
    if (hasLoadedRows())
        RaiseStop(LoadedCodeText);
    const QString code = l.Codigo->AsString().trimmed();
    if (code.isEmpty())
        return;
    m_products->SelectByPKOrRaise(code);
    m_products->CheckUseInDocument();
}

// Fills the line from the product of its code and prices it. The flag is needed because the
// attributes set here have change events that lead back to this method. A code that is not found
// leaves the product data alone, but the VAT type and the price are still looked for.
void TOTProductLines::ApplyProduct()
{
    if (m_applyingProduct)
        return;
    TdcOTOrdenLin &l = *m_lines;
    const QString code = l.Codigo->AsString().trimmed();
    if (code.isEmpty())
        return;
    const QScopedValueRollback guard(m_applyingProduct, true);
    const bool found = m_products->SelectByPK(code);
    if (found) {
        const TdcProductos &p = *m_products;
        l.Descripcion->setValue(p.Nombre->Value());
        const int dims = productField(&p, "DimVariantes")->AsInteger();
        // Without variants the attributes are data of the product and are copied. With variants
        // they are the user's choice, so only the number of dimensions is noted, and CheckLine
        // demands the attributes later.
        if (dims < 1) {
            l.Atributo1->setValue(p.Atributo1->Value());
            l.Atributo2->setValue(p.Atributo2->Value());
            l.Atributo3->setValue(p.Atributo3->Value());
            l.Atributo4->setValue(p.Atributo4->Value());
        } else {
            l.DimVariantes->setAsInteger(dims);
        }
        // Only values the product has are copied, so an empty field of the product does not wipe
        // out what the line holds.
        for (const char *name :
            {"LibreClave1", "LibreClave2", "LibreTexto1", "LibreFecha1", "LibreEntero1", "LibreNumerico1"}) {
            const dataset::Field *from = productField(&p, name);
            if (from && !from->IsNull())
                l.DataSet()->FieldByName(QLatin1String(name))->setValue(from->Value());
        }
        const QString saleUnit = p.UnidadMedidaVenta->AsString();
        // The sale unit is preferred and the base unit stands in when there is none.
        l.UnidadMedida->setAsString(saleUnit.isEmpty() ? p.UnidadMedidaBase->AsString() : saleUnit);
        l.CantPorEnvase->setValue(productField(&p, "CantPorEnvase")->Value());
        const QString group = productField(&p, "GrupoContable")->AsString();
        // A product without accounting group leaves the one the line received from the header in
        // newLine.
        if (!group.trimmed().isEmpty())
            l.GrupoContable->setAsString(group);
        l.IPV->setValue(productField(&p, "IPV")->Value());
        l.PrecioCosteDL->setAsCurrency(p.LastOrNetCost());
    }
    // The VAT type by the header's regime.
    const int regime = m_header->RegimenIVA->AsInteger();
    QString type;
    // Regimes 0 and 1 take the product's ordinary type, or the default of the settings if the
    // product is not found. Regime 3 takes the special type and, when that is blank, the ordinary
    // one. In the remaining cases the type ends up blank.
    if (regime == 0 || regime == 1)
        type = found ? productField(m_products, "TipoIVA")->AsString() : m_settings.TipoIVA;
    else if (regime == 3 && found) {
        type = m_products->TipoIVAEspecial->AsString();
        if (type.trimmed().isEmpty())
            type = productField(m_products, "TipoIVA")->AsString();
    }
    l.TipoIVA->setAsString(type);
    // Comes last because the price request carries the unit, the attributes and the VAT rate
    // settled above.
    PriceLine();
}

// Asks for the price and both line discounts with the data the line has at this moment. It runs
// when the product is applied and when the invoiced customer of a line with code changes.
void TOTProductLines::PriceLine()
{
    TdcOTOrdenLin &l = *m_lines;
    const TdcOTOrdenCab &h = *m_header;
    int customer = h.VenCliente->AsInteger();
    QString tariff = h.Tarifa->AsString();
    const int invoiced = l.ClienteAFacturar->AsInteger();
    // The header's customer and tariff hold unless the line is invoiced to somebody else; 0 means
    // nobody else. With customer 10 on the header and 25 on the line, the request goes out for 25
    // with the tariff of 25.
    if (invoiced != 0 && invoiced != customer) {
        customer = invoiced;
        tariff.clear();
        if (m_customers->SelectByPK(invoiced))
            tariff = m_customers->Tarifa->AsString();
        else {
            // A missing customer is just a warning: the answer is not looked at, and the price is
            // sought for that customer with an empty tariff.
            TfwRuleNotes missing;
            missing.Warn(EfwDCRecordNotFound::forKey({invoiced}, m_customers->GetCaption()).message());
            resolve(missing);
        }
    }
    TkvVentasBuscarPrecioYDtos::Request r;
    r.Cliente = customer;
    r.Producto = l.Codigo->AsString();
    r.DimVariantes = l.DimVariantes->AsInteger();
    r.Cantidad = l.Cantidad->AsFloat();
    r.IVA = l.IVA->AsCurrency();
    r.Moneda = h.Moneda->AsString();
    r.CantPorUnidadMedida = l.CantPorUnidadMedida->AsCurrency();
    r.UnidadMedida = l.UnidadMedida->AsString();
    r.Fecha = h.Fecha->AsDate();
    r.Tarifa = tariff;
    r.Atributo1 = l.Atributo1->AsString();
    r.Atributo2 = l.Atributo2->AsString();
    r.Atributo3 = l.Atributo3->AsString();
    TkvPrecioYDtos found;
    m_prices->Execute(r, found);
    // When no price is found, the price and discounts already on the line stay as they are.
    if (!found.Encontrado)
        return;
    l.PrecioVenta->setAsCurrency(found.Precio);
    l.DtoLinea1->setAsCurrency(found.Dto1);
    l.DtoLinea2->setAsCurrency(found.Dto2);
    l.CalculateAmounts(m_header);
}

// ---- tasks

void TOTProductLines::validateTask()
{
    const int task = m_lines->Tarea->AsInteger();
    if (m_lines->Tarea->IsNull() || task == 0)
        return;
    const bool found = m_taskLines->SelectWhere(m_context.Company,
        QVariantList {
            QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea"), QStringLiteral("Tarea")},
        1, QStringLiteral("Tarea"),
        QVariantList {m_header->Clase->Value(), m_header->Numero->Value(), int(otlOperacion), task}, WorkshopEquals(4));
    if (!found)
        RaiseStop(TaskMissingText.arg(task));
}

void TOTProductLines::taskChanged()
{
    // With the task emptied or set to 0, m_taskLines may still hold the line of an earlier one.
    // The numbers are compared so that its data are not copied to the wrong task.
    if (m_lines->Tarea->IsNull() || m_taskLines->IsEmpty()
        || m_taskLines->Tarea->AsInteger() != m_lines->Tarea->AsInteger())
        return;
    // Written only when different, because a change of ClienteAFacturar prices the line again and
    // would replace a price typed by hand.
    if (m_lines->ClienteAFacturar->Value() != m_taskLines->ClienteAFacturar->Value())
        m_lines->ClienteAFacturar->setValue(m_taskLines->ClienteAFacturar->Value());
    if (m_lines->Facturacion->Value() != m_taskLines->Facturacion->Value())
        m_lines->Facturacion->setValue(m_taskLines->Facturacion->Value());
}

// ---- loading from stock

Currency TOTProductLines::toLoad(TWorkOrderLoadMode mode) const
{
    if (mode == TWorkOrderLoadMode::QuantityToLoad)
        return m_lines->CantidadACargar->AsCurrency();
    const Currency pending = m_lines->CALCantPendiente->AsCurrency();
    return pending.raw() > 0 ? pending : Currency();
}

// Adds one loading row for the current line and sets its amounts to load back to 0. Both belong to
// one transaction, since a row kept without the reset could be loaded a second time. The quantity
// is taken before anything is changed.
bool TOTProductLines::loadLine(TWorkOrderLoadMode mode)
{
    TdcOTOrdenLin &l = *m_lines;
    TdcOTOrdenLinProductos &p = *m_loadings;
    const Currency quantity = toLoad(mode);
    TfwTransaction work(m_connection);
    try {
        if (isEditing(&p))
            p.Cancel();
        p.SelectWhere(m_context.Company,
            QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea"),
                QStringLiteral("Linea")},
            0, QStringLiteral("Fecha"),
            QVariantList {l.Clase->Value(), l.Numero->Value(), int(otlProducto), l.Linea->Value()}, WorkshopEquals(4));
        // The new row repeats the key of its line, which is what the totals are grouped by.
        p.Append();
        p.Clase->setValue(l.Clase->Value());
        p.Numero->setValue(l.Numero->Value());
        p.TipoLinea->setAsInteger(otlProducto);
        p.Linea->setValue(l.Linea->Value());
        p.Unidades->setAsFloat(l.StockQuantity().toDouble());
        p.Cantidad->setAsFloat(quantity.toDouble());
        p.Almacen->setValue(l.Almacen->Value());
        p.CantPorEnvase->setValue(l.CantPorEnvase->Value());
        const QString code = l.Codigo->AsString().trimmed();
        if (!code.isEmpty()) {
            // The units are worked out again from the quantity being loaded, which may be only
            // part of the line. Packages, cost and the stock check depend on that result, so they
            // follow it.
            const Currency units = CalcUnidadesFromCantidad(l.UnidadMedida->AsString(),
                Currency::fromDouble(p.Unidades->AsFloat()), quantity, l.CantPorUnidadMedida->AsCurrency(), 1.0);
            p.Unidades->setAsFloat(units.toDouble());
            p.Envases->setAsFloat(CalcEnvasesFromUnidades(units, p.Envases->AsFloat(), p.CantPorEnvase->AsFloat()));
            p.PrecioCosteDL->setAsCurrency(
                m_stock->GetCost(code, p.Almacen->AsString(), p.NumeroSerie->AsString(), p.FechaCaducidad->AsDate()));
            // A loading of 0 units takes nothing from stock and is not checked. A refusal here
            // ends in the catch below, before the row is posted.
            if (units.raw() != 0)
                m_stock->Check(code, p.Almacen->AsString(), p.NumeroSerie->AsString(), l.Atributo1->AsString(),
                    l.Atributo2->AsString(), l.Atributo3->AsString(), p.FechaCaducidad->AsDate(), units,
                    p.Fecha->AsDate(), l.DimVariantes->AsInteger(), true, true);
        } else {
            // Without a code there is no product whose cost could be looked up, so the cost typed
            // on the line is used.
            p.PrecioCosteManualDL->setValue(l.PrecioCosteManualDL->Value());
        }
        p.Post();
        l.Edit();
        // The line is posted through the usual events, so its checks run here as well, and a
        // refusal undoes the loading row with it.
        l.CantidadACargar->setAsCurrency(Currency());
        l.UnidadesACargar->setAsCurrency(Currency());
        l.Post();
        work.Commit();
    } catch (...) {
        // The line stays as it was: nothing of it was kept.
        if (isEditing(&p))
            p.Cancel();
        if (isEditing(&l))
            l.Cancel();
        throw;
    }
    return true;
}

// Each line is loaded in its own transaction, so if one fails, the lines loaded before it stay
// loaded. An edit in progress is saved first, as the amounts are read from the lines.
void TOTProductLines::LoadPending(TWorkOrderLoadMode mode)
{
    TdcOTOrdenLin &l = *m_lines;
    if (isEditing(&l))
        l.Post();
    // Must be created before the walk: it brings back the totals, the controls and the user's line
    // on leaving, also when a loading raises.
    const TLinesReadAgain again(*this);
    l.First();
    while (!l.Eof()) {
        if (l.TipoLinea->AsInteger() == otlProducto && toLoad(mode).raw() != 0)
            loadLine(mode);
        l.Next();
    }
}

// Lets the caller go on only when no line has anything pending or too much loaded. Pending
// products lead to a question: without a Yes the work is aborted, otherwise they are loaded and
// the lines tested again.
void TOTProductLines::CheckPendingToLoad()
{
    TdcOTOrdenLin &l = *m_lines;
    bool pending = false;
    {
        const QVariant current = l.GetPKValues();
        l.DisableControls();
        // Runs on every way out of the block, the stop for an overloaded line included. The block
        // closes before the question is asked, so the user sees the grid back on the former line.
        const auto restore = qScopeGuard([&l, current] {
            if (!current.isNull())
                l.LocateByPK(current);
            l.EnableControls();
        });
        for (l.First(); !l.Eof(); l.Next()) {
            if (l.TipoLinea->AsInteger() != otlProducto)
                continue;
            const Currency left = l.CALCantPendiente->AsCurrency();
            // The first pending line is enough to ask. Overloaded lines after it are not seen in
            // this pass, but the second call below finds them.
            if (left.raw() > 0) {
                pending = true;
                break;
            }
            if (left.raw() < 0)
                RaiseStop(OverLoadedText + u'"' + l.Codigo->AsString() + QStringLiteral(" - ")
                    + l.Descripcion->AsString() + QStringLiteral("\". Revise la línea: ") + l.Linea->AsString());
        }
    }
    if (!pending)
        return;
    TfwRuleNotes question;
    question.Confirm(PendingQuestionText, 2).Shown(TfwRuleLook::Caution);
    if (!resolve(question))
        Abort();
    LoadPending(TWorkOrderLoadMode::Pending);
    // The test is repeated after loading. With 3 of 4 loaded, the first pass finds 1 pending and
    // loads it, and the second finds 0 and returns. If something were still pending, the question
    // would come again.
    CheckPendingToLoad();
}

// For the deletion of the header: a single line with loaded products refuses it. The controls come
// back through the guard, also when the stop is raised.
void TOTProductLines::CheckNoLoadedProducts()
{
    if (!IsWorkOrder())
        return;
    TdcOTOrdenLin &l = *m_lines;
    l.DisableControls();
    const auto restore = qScopeGuard([&l] { l.EnableControls(); });
    for (l.First(); !l.Eof(); l.Next())
        if (hasLoadedRows())
            RaiseStop(LoadedHeaderDeleteText);
}

// Brings every line to the header's FraCliente. Setting the field prices a line with a code again,
// so lines that already have that customer are skipped and keep their price.
void TOTProductLines::SyncCustomerToInvoice()
{
    TdcOTOrdenLin &l = *m_lines;
    // Keeps the edits below from re-posting the header each time, and SelectLines from reading the
    // lines again in the middle of the walk.
    const QScopedValueRollback guard(m_inLineEvent, true);
    l.DisableControls();
    const auto restore = qScopeGuard([&l] {
        l.First();
        l.EnableControls();
    });
    const QVariant customer = m_header->FraCliente->Value();
    for (l.First(); !l.Eof(); l.Next()) {
        if (l.ClienteAFacturar->Value() == customer)
            continue;
        l.Edit();
        l.ClienteAFacturar->setValue(customer);
        l.Post();
    }
}

// ---- the card's commands

void TOTProductLines::SavePendingEdits()
{
    if (isEditing(m_lines))
        m_lines->Post();
}

// An empty std::function must not be called, so without one the answer is no focus.
bool TOTProductLines::HasGridFocus() const
{
    return GridFocused && GridFocused();
}

// Needs a current line, as the number is worked out from it. A negative number ends the command
// with the lines as they are.
void TOTProductLines::InsertLine()
{
    TdcOTOrdenLin &l = *m_lines;
    if (!l.Active() || l.IsEmpty())
        return;
    const int number = InsertLineNumber(l.Linea, true);
    if (number < 0)
        return;
    // In a document the selection belongs to the card, so the lines are only refreshed; otherwise
    // they are selected again from the header.
    if (m_inDocument)
        l.Refresh();
    else
        SelectLines();
    for (l.First(); !l.Eof(); l.Next())
        if (l.Linea->AsInteger() >= number)
            return;
}

void TOTProductLines::OpenProductCard()
{
    const QString code = m_lines->Codigo->AsString().trimmed();
    if (!code.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR002"), code);
}

void TOTProductLines::OpenProductExplorer()
{
    OpenModuleWindow(
        QStringLiteral("TkvPR011"), QVariantList {m_lines->Codigo->AsString(), m_lines->Almacen->AsString()});
}

void TOTProductLines::OpenProductExtract()
{
    OpenModuleWindow(
        QStringLiteral("TkvPR030"), QVariantList {m_lines->Codigo->AsString(), m_lines->Almacen->AsString()}, true);
}

void TOTProductLines::OpenProductStocks()
{
    OpenModuleWindow(QStringLiteral("TkvPR032"), m_lines->Codigo->AsString(), true);
}

void TOTProductLines::OpenProductHistory()
{
    OpenModuleWindow(QStringLiteral("TkvPR002H"), m_lines->Codigo->AsString());
}

void TOTProductLines::MultiReferenceSearch()
{
    const QString chosen = FirstKeyValue(OpenModuleWindow(QStringLiteral("TkvPR012"), QVariant(), true)).toString();
    // A blank answer means that nothing was chosen, and the line is not even put into edit.
    if (chosen.trimmed().isEmpty())
        return;
    if (!isEditing(m_lines))
        m_lines->Edit();
    // Setting the code sets off its validation and ApplyProduct, just as for a typed one.
    m_lines->Codigo->setAsString(chosen);
}

void TOTProductLines::FindProduct()
{
    const QVariantMap key {{QStringLiteral("KeyKind"), QStringLiteral("DOCUMENT")},
        {QStringLiteral("Key"),
            m_lines->Codigo->AsString().trimmed().isEmpty() ? QVariant() : m_lines->Codigo->Value()}};
    const QVariant answer = OpenModuleWindow(QStringLiteral("TkvPR010"), key, true);
    if (!answer.isValid() || answer.isNull())
        return;
    // The window may answer with a map that names the kind of result, or with a bare key, which is
    // taken as the product's own. The kind is put in capitals because ApplyFoundProduct compares
    // it exactly.
    if (answer.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = answer.toMap();
        ApplyFoundProduct(
            map.value(QStringLiteral("ResultKind")).toString().toUpper(), map.value(QStringLiteral("Value")));
    } else {
        ApplyFoundProduct(QStringLiteral("PK"), answer);
    }
    if (NextColumn)
        NextColumn();
}

void TOTProductLines::ShowLoadedProducts()
{
    SavePendingEdits();
    if (!IsWorkOrder())
        RaiseStop(LoadClassText + OTClaseTexts().value(m_header->Clase->AsInteger()) + u')');
    // The line is saved before this, so reading the lines again loses no edit. They are read when
    // LoadedProductsWindow returns, so that function has to come back only after the user has
    // finished.
    const TLinesReadAgain again(*this);
    if (LoadedProductsWindow)
        LoadedProductsWindow();
}

void TOTProductLines::ApplyFoundProduct(const QString &keyKind, const QVariant &key)
{
    TdcOTOrdenLin &l = *m_lines;
    // Every kind but TARBASE carries a product key. The code is simply set, and the field's events
    // do the rest.
    if (keyKind != QStringLiteral("TARBASE")) {
        const QString code = FirstKeyValue(key).toString();
        if (code.trimmed().isEmpty())
            return;
        if (!isEditing(&l))
            l.Edit();
        l.Codigo->setAsString(code);
        return;
    }
    // An article of the supplier base tariffs: a line without code.
    const QVariantList article = key.toList();
    // The fields are taken by position up to index 6, so a shorter list is ignored before the line
    // is touched.
    if (article.size() < 7)
        return;
    if (!isEditing(&l))
        l.Edit();
    l.Codigo->Clear();
    l.LibreTexto1->setValue(article.at(0));
    l.Descripcion->setValue(article.at(1));
    l.PrecioVenta->setAsCurrency(Currency::fromDouble(article.at(2).toDouble()));
    l.TipoIVA->setValue(article.at(3));
    // The cost comes from the amount at position 4 with the discounts at 5 and 6 applied. It goes
    // to the manual cost, which loadLine uses for lines without code.
    l.PrecioCosteManualDL->setAsCurrency(ApplyDiscountChain(
        {Currency::fromDouble(article.at(5).toDouble()), Currency::fromDouble(article.at(6).toDouble())},
        Currency::fromDouble(article.at(4).toDouble())));
}

// Opens the purchase order of the line, or has one created first. A new one needs a header with
// Estado below 1 and units still pending; an order already noted on the line opens whatever these
// are.
void TOTProductLines::OpenPurchaseOrder()
{
    const std::function<QString()> &createOrder = PurchaseOrderDialog;
    if (!IsWorkOrder())
        return;
    SavePendingEdits();
    TdcOTOrdenLin &l = *m_lines;
    QString number = l.PedidoCompra->AsString().trimmed();
    if (number.isEmpty()) {
        if (m_header->Estado->AsInteger() >= 1)
            return;
        if (l.CALUnidadesPendientes->AsCurrency().raw() <= 0)
            RaiseStop(NoPurchaseText);
        // No dialog and a cancelled one both give an empty number, and nothing is changed then.
        number = createOrder ? createOrder().trimmed() : QString();
        if (number.isEmpty())
            return;
        l.Edit();
        l.PedidoCompra->setAsString(number);
        // The number is saved before the window opens, so the link to the order does not depend on
        // what happens there.
        l.Post();
    }
    OpenModuleWindow(QStringLiteral("TkvPV202"), QVariantList {2, number});
}

} // namespace talvo::workorders
