/*
 * Prints documents of one class with their lines, related master records and a VAT breakdown, and
 * records the printing on the header. For each document PrepareRecord selects the header and
 * lines, positions the master data, stamps the header and fills the report variables through
 * CalculateOrderTotals. A scroll hook on the lines keeps the product or operation records in step
 * with the current line. The shared flag m_busy mutes that hook while the code itself selects or
 * walks the lines.
 */
#include "workorders/kvOT002I.h"

#include <QDateTime>
#include <QScopeGuard>

#include "documents/DocumentReports.h"
#include "documents/TotalesFra.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwException.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/DocumentOutputSources.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {

namespace {

// One string names the header component, the query source, the table of the key columns and the
// table DoSetupQuery looks for in the filters, so these uses must stay identical.
const QString kPrintHeaders = QStringLiteral("OTOrdenCab");
const QString kPrintCopies = QStringLiteral("Copias");
const QString kPrintProducts = QStringLiteral("ImprimirProductos");

// The amounts the report sums, shown in the company's money format.
const char *const kPrintMoneyVars[] = {"SumaOperaciones", "SumaProductos", "SumaImportes", "Total"};

} // namespace

// Out-of-range values fall back to one, not to the nearest bound: 0 and 101 both give 1, while 100
// stays 100. The upper limit also keeps the result within the quint8 that DoReadOptions casts it
// to.
int WorkOrderPrintCopies(int copias)
{
    return copias < 1 || copias > 100 ? 1 : copias;
}

QString MixedVatPercentText(const QString &tipoIVA, const QString &numero, const QString &descripcion)
{
    return tipoIVA + QStringLiteral(": Los Porcentajes de IVA o RE no coinciden con las demas líneas en")
        + QStringLiteral(" el Albarán: ") + numero + QStringLiteral(" Producto: ") + descripcion;
}

namespace kvOT002I {

TqrReport::TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir OT");
    SetAllowDesign(true);
    Cabecera = TfwDataComponent::Create<TdcOTOrdenCab>(this, kPrintHeaders, connection, context);
    Lineas = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLin"), connection, context);
    Expedientes
        = TfwDataComponent::Create<TdcOTExpedientes>(this, QStringLiteral("OTExpedientes"), connection, context);
    Asesores = TfwDataComponent::Create<TdcOTAsesores>(this, QStringLiteral("OTAsesores"), connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    Operaciones
        = TfwDataComponent::Create<TdcOTOperaciones>(this, QStringLiteral("OTOperaciones"), connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    Stocks = TfwDataComponent::Create<TdcProductosStocks>(this, QStringLiteral("ProductosStocks"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), connection, context);
    GetSources().Add(Cabecera, kPrintHeaders);
    // Clase and Numero identify a document; PrepareRecord passes the keys it receives straight to
    // SelectByPK.
    for (const char *f : {"Clase", "Numero"})
        GetKeyCols().Add(kPrintHeaders, QLatin1String(f));
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
             Cabecera, Lineas, Expedientes, Asesores, Clientes, Operaciones, Productos, Stocks, FormasPago, Proyectos})
        DataSets().Add(dc->DataSet());
    // Takes the connection from the header component, since the parameter may be none.
    m_totals = std::make_unique<TTotalesFra>(Cabecera->Connection(), context.Company);

    Options().Add(QStringLiteral("Imprimir Productos"), kPrintProducts, TfwInputField::vtBoolean)->SetValue(true);
    Options().Add(kPrintCopies, kPrintCopies, TfwInputField::vtInteger)->SetValue(1);

    dataset::DataSet *lines = Lineas->DataSet();
    // Setting the event replaces its handler, so the present one is kept and called first;
    // otherwise whatever it does on scroll would be lost.
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        if (!m_busy)
            LoadLineMasterData();
    });
}

// Defined here because TTotalesFra is only forward declared in the header, and unique_ptr needs
// the complete type to delete it.
TqrReport::~TqrReport() = default;

void TqrReport::SetOrderClass(int clase)
{
    Cabecera->SetClass(clase);
}

int TqrReport::OrderClass() const
{
    return Cabecera->ActiveClass;
}

// A missing option counts as yes. The const_cast is there only to reach Options() from a const
// method; nothing is changed.
bool TqrReport::printProducts() const
{
    const TfwInputField *option = const_cast<TqrReport *>(this)->Options().FindField(kPrintProducts);
    return !option || option->GetValue().toBool();
}

// Overwrites the expression of an existing Clase filter on the headers and adds a filter only when
// none is found. Either way the query is held to the report's class: for class 2 the expression is
// "2".
void TqrReport::DoSetupQuery(TfwQueryMaker &maker)
{
    const QString clase = QString::number(OrderClass());
    for (int i = 0; i < maker.Filters().Count(); ++i) {
        TfwQueryFilter *f = maker.Filters().GetItem(i);
        if (f->TableName == kPrintHeaders && f->FieldName == QLatin1String("Clase")) {
            f->Expression = clase;
            return;
        }
    }
    maker.Filters().Add(kPrintHeaders, QStringLiteral("Clase"))->Expression = clase;
}

void TqrReport::DoReadOptions()
{
    TfwInputField *option = Options().FindField(kPrintCopies);
    const int copies = WorkOrderPrintCopies(option ? option->GetValue().toInt() : 1);
    // The corrected count goes back into the option, so an entry of 500 reads 1 afterwards and
    // matches what is printed.
    if (option)
        option->SetValue(copies);
    SetCopies(quint8(copies));
}

void TqrReport::DoDefineVariables(dataset::MemTable &vars)
{
    // The BCD type is also what CalculateOrderTotals goes by when it picks the variables to zero.
    for (const char *name : kPrintMoneyVars)
        vars.addFieldDef(QLatin1String(name), dataset::FieldType::BCD, 4);
    for (const documents::TReportVarField &f : documents::VatRowFields())
        vars.addFieldDef(QLatin1String(f.name), f.type, f.size);
    vars.addFieldDef(QStringLiteral("Clave1Descripcion"), dataset::FieldType::String, 40);
    vars.addFieldDef(QStringLiteral("Clave2Descripcion"), dataset::FieldType::String, 40);
}

void TqrReport::BeforeExecute()
{
    const QString money = CompanySettings(*Cabecera)->FmtMoneda;
    for (const char *name : kPrintMoneyVars)
        if (dataset::Field *f = VarsDataSet()->FindField(QLatin1String(name)))
            f->setDisplayFormat(money);
}

// Does its work on the first copy only. Later copies return at once with skip false and reuse the
// records and variables already in place, so three copies select and stamp the document once.
void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    if (!Cabecera->SelectByPK(keys) || Cabecera->IsEmpty()) {
        skip = true;
        return;
    }
    const TdcOTOrdenCab &h = *Cabecera;
    // Held over the select so that scrolling caused by it does not query master data;
    // LoadLineMasterData runs once afterwards. The catch must clear the flag too, or the hook
    // would stay mute for the following documents.
    m_busy = true;
    try {
        // The selection also decides the totals, which are summed from these lines. With
        // operations of 100 and products of 40, SumaImportes is 140 with products and 100 without
        // them.
        if (printProducts())
            Lineas->SelectWhere(QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero")}, 0,
                QStringLiteral("Tarea,TipoLinea,Linea"), QVariantList {h.Clase->AsInteger(), h.Numero->AsString()},
                QVariantList {QStringLiteral("="), QStringLiteral("=")});
        else
            Lineas->SelectWhere(
                QVariantList {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("TipoLinea")}, 0,
                QStringLiteral("Linea"), QVariantList {h.Clase->AsInteger(), h.Numero->AsString(), int(otlOperacion)},
                QVariantList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
    LoadLineMasterData();
    Clientes->SelectByPK(h.VenCliente->AsInteger());
    Expedientes->SelectByPK(h.Expediente->AsString());
    Asesores->SelectByPK(h.Asesor->AsInteger());
    FormasPago->SelectByPK(h.FormaPago->AsString());
    Proyectos->SelectByPK(h.Proyecto->AsString());
    EmailAddress = h.EMail->AsString();
    UseOutlook = reports::MailThroughAccount();
    stampDocument();
    CalculateOrderTotals();
}

// Edits the header only when the stamp would change something, so a reprint writes nothing.
void TqrReport::stampDocument()
{
    TdcOTOrdenCab &h = *Cabecera;
    if (PrintMode == pmOrden) {
        // A date already set is kept, which makes the field the date of the first printing.
        if (!h.FechaImpresion->IsNull())
            return;
        h.Edit();
        h.FechaImpresion->setValue(QDateTime::currentDateTime());
        h.Post();
        return;
    }
    // Phases are compared by order: a document at or past otfEntregado is left alone, so printing
    // never moves it back.
    if (h.Entregado->AsInteger() >= otfEntregado)
        return;
    h.Edit();
    h.Entregado->setValue(int(otfEntregado));
    h.Post();
}

// Any line that is not an operation is looked up as a product, the same split CalculateOrderTotals
// uses for its sums. Stock is found by product and warehouse together.
void TqrReport::LoadLineMasterData()
{
    const TdcOTOrdenLin &l = *Lineas;
    if (!Lineas->Active() || Lineas->IsEmpty())
        return;
    if (l.TipoLinea->AsInteger() != otlOperacion) {
        Productos->SelectByPK(l.Codigo->AsString());
        Stocks->SelectByPK(QVariantList {l.Codigo->AsString(), l.Almacen->AsString()});
    } else {
        Operaciones->SelectByPK(l.Codigo->AsString());
    }
}

void TqrReport::CalculateOrderTotals()
{
    dataset::MemTable &vars = *VarsDataSet();
    const TdcOTOrdenCab &h = *Cabecera;
    const TdcOTOrdenLin &l = *Lineas;
    m_busy = true;
    // Clears the flag on every way out, including the exception thrown for mixed VAT percentages.
    const auto done = qScopeGuard([this] { m_busy = false; });
    for (dataset::Field *f : vars.Fields())
        if (f->DataType() == dataset::FieldType::BCD)
            f->setValue(QVariant::fromValue(Currency()));
    // The totals object is reused from document to document, so the previous bases must go before
    // this document's decimals, exchange rate and lines come in.
    m_totals->Clear();
    m_totals->SetDecimals(h.MonedaDecimales->AsInteger());
    m_totals->ExchangeRate = h.Cotizacion->AsFloat();
    Currency operations;
    Currency products;
    Currency amounts;
    for (Lineas->DataSet()->First(); !Lineas->Eof(); Lineas->DataSet()->Next()) {
        const Currency importe = l.Importe->AsCurrency();
        if (l.TipoLinea->AsInteger() != otlOperacion)
            products += importe;
        else
            operations += importe;
        amounts += importe;
        const QString tipo = l.TipoIVA->AsString().trimmed();
        // A line without a VAT type still counts in the sums and in NetAmount, but enters no VAT
        // base.
        if (tipo.isEmpty())
            continue;
        // Each VAT type may carry only one pair of IVA and RE percentages; a refused base stops
        // the document with the type, number and line description in the message.
        if (!m_totals->Bases.AddBase(tipo, true, importe, l.IVA->AsCurrency(), l.RE->AsCurrency(), Currency()))
            throw EfwException(MixedVatPercentText(tipo, h.Numero->AsString(), l.Descripcion->AsString()));
    }
    // Puts the cursor back on the first line after the walk. The hook is still muted, so this move
    // loads no master data.
    Lineas->DataSet()->First();
    m_totals->NetAmount = amounts;
    // Works from the bases and the net amount, so both must be complete; the VAT rows and the
    // total are read only after it.
    m_totals->CalculateGroups();
    vars.FieldByName(QStringLiteral("SumaOperaciones"))->setValue(QVariant::fromValue(operations));
    vars.FieldByName(QStringLiteral("SumaProductos"))->setValue(QVariant::fromValue(products));
    vars.FieldByName(QStringLiteral("SumaImportes"))->setValue(QVariant::fromValue(amounts));
    documents::SetVatRows(vars, *m_totals);
    vars.FieldByName(QStringLiteral("Total"))->setValue(QVariant::fromValue(m_totals->GetTotal()));
}

} // namespace kvOT002I
} // namespace talvo::workorders
