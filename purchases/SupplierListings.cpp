/*
 * Builds four supplier reports: a supplier list, address labels, a quick label and the purchase
 * lines of phytosanitary products. Each constructor creates its data components, registers them as
 * sources and names the key columns; the key values later come back to DoDrillDown in the two line
 * reports and to PrepareRecord in the two label reports. The line reports complete their query in
 * DoSetupQuery, which ties the registered sources together by name. The label reports print from
 * the supplier's own dataset plus a memory table filled per record.
 */
#include "purchases/SupplierListings.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmBancos.h"
#include "masterdata/PartyAddressLabels.h"
#include "masterdata/PartyQuickLabel.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "purchases/SupplierCompanions.h"
#include "purchases/dmAlbaranesCompras.h"
#include "reports/QueryReportColumns.h"

namespace talvo::purchases {

namespace {

// The same text names the data component and refers to it in key columns, filters and joins, so
// one constant keeps these uses from drifting apart.
const QString kProveedores = QStringLiteral("Proveedores");
// Serves as name and caption of the option, and as the name DoReadOptions looks it up by.
const QString kCopies = QStringLiteral("Copias");

// The derived table is joined once, however often the query is set up.
bool hasJoin(TfwQueryMaker &maker, const QString &sql)
{
    // The comparison is on the whole SQL text, so a join that differs by a single blank counts as
    // another join. The caller must therefore test with the same text that it adds.
    for (int i = 0; i < maker.Joins().Count(); ++i)
        if (maker.Joins().GetItem(i)->SQLDirect == sql)
            return true;
    return false;
}

} // namespace

// ---- listing

TqrProveedores::TqrProveedores(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, kProveedores, connection, context);
    ProveedoresCategorias = TfwDataComponent::Create<TdcProveedoresCategorias>(
        this, QStringLiteral("ProveedoresCategorias"), connection, context);
    Actividades = TfwDataComponent::Create<TdcActividades>(this, QStringLiteral("Actividades"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    Bancos = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), connection, context);
    ProveedoresCtaPago = TfwDataComponent::Create<TdcProveedoresCtaPago>(
        this, QStringLiteral("ProveedoresCtaPago"), connection, context);
    // The list type is spelled out because the pointers have different classes and the compiler
    // could not deduce a common one from the braces. Converting them to the base class also needs
    // their full definitions, hence the includes of classes that the header only declares.
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {
             Proveedores, ProveedoresCategorias, Actividades, FormasPago, Bancos, ProveedoresCtaPago})
        GetSources().Add(source);
    GetKeyCols().Add(kProveedores, QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Listado de Proveedores");
    for (const char *f : {"Codigo", "Nombre", "NIF", "Poblacion", "Telefono1"})
        DesignColumns()->Add(QLatin1String(f), kProveedores);
    for (const char *f : {"Codigo", "Nombre", "Categoria", "Poblacion"})
        Filters()->Add(kProveedores, QLatin1String(f));
}

void TqrProveedores::DoSetupQuery(TfwQueryMaker *maker)
{
    // Fields on both sides pair up by position. In the last row the supplier's Codigo meets the
    // account's Proveedor and CtaPago meets the account's Codigo: supplier 7 with CtaPago 2 finds
    // the account row 7;2. Joining on CtaPago alone would match accounts of other suppliers that
    // carry the same code.
    const struct {
        const char *fields;
        const char *table;
        const char *tableFields;
    } joins[] = {
        {"Categoria", "ProveedoresCategorias", "Codigo"},
        {"Actividad", "Actividades", "Codigo"},
        {"FormaPago", "FormasPago", "Codigo"},
        {"Banco", "Bancos", "Codigo"},
        {"Codigo;CtaPago", "ProveedoresCtaPago", "Proveedor;Codigo"},
    };
    // Left joins keep a supplier in the list when it has no category, activity, payment method,
    // bank or account; inner joins would drop it.
    for (const auto &j : joins)
        maker->Joins().Add(
            kProveedores, QLatin1String(j.fields), QLatin1String(j.table), QLatin1String(j.tableFields), jtLeft);
    // The order by code is only a fallback: an order already present in the maker is left as it
    // is.
    if (maker->Order().Count() == 0)
        maker->Order().Add(kProveedores, QStringLiteral("Codigo"));
}

void TqrProveedores::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // Without a key there is no supplier card to open, so an invalid or null key does nothing.
    if (key.isValid() && !key.isNull())
        OpenModuleWindow(QStringLiteral("TkvPV002"), key);
}

// ---- labels

TqrProveedoresEtiquetas::TqrProveedoresEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas Proveedores");
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, kProveedores, connection, context);
    GetSources().Add(Proveedores);
    GetKeyCols().Add(kProveedores, QStringLiteral("Codigo"));
    Direcciones = CreatePartyAddressTable(this);
    // The report reads two datasets: the supplier row that PrepareRecord selects and the address
    // blocks that it derives from that row.
    DataSets().Add(Proveedores->DataSet());
    DataSets().Add(Direcciones);
    Options().Add(kCopies, kCopies, TfwInputField::vtInteger)->SetValue(1);
}

void TqrProveedoresEtiquetas::DoReadOptions()
{
    // A missing option counts as one copy. Otherwise SupplierLabelCopies brings the entered number
    // into range before the cast, an order that matters because quint8 would wrap: 257 cast
    // directly would become 1, and 256 would become 0.
    const TfwInputField *option = Options().FindField(kCopies);
    Copies = quint8(SupplierLabelCopies(option ? option->GetValue().toInt() : 1));
}

void TqrProveedoresEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    // The flag is passed by reference, so it is cleared first and does not depend on the value the
    // caller left in it.
    skip = false;
    // Further copies of a label reuse the supplier selection and the address row made for copy 1,
    // which spares a new read of the same supplier.
    if (currentCopy != 1)
        return;
    // A failed selection and an empty result are treated alike. Leaving here also keeps
    // FillPartyAddressTable from working without a supplier row.
    if (!Proveedores->SelectByPK(keys) || Proveedores->IsEmpty()) {
        skip = true;
        return;
    }
    FillPartyAddressTable(*Direcciones, *Proveedores);
}

// ---- quick label

TqrProveedorEtiquetaRapida::TqrProveedorEtiquetaRapida(
    TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiqueta Rápida Proveedor");
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, kProveedores, connection, context);
    GetSources().Add(Proveedores);
    GetKeyCols().Add(kProveedores, QStringLiteral("Codigo"));
    Calculados = CreateLabelTextTable(this);
    DataSets().Add(Proveedores->DataSet());
    DataSets().Add(Calculados);
}

void TqrProveedorEtiquetaRapida::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // As with the address labels, only the first copy prepares the data; the label text row stays
    // in place for the others.
    if (currentCopy != 1)
        return;
    Proveedores->SelectByPK(keys);
    const TfwRecordToPrintCollection &records = RecordsToPrint();
    // The text is the Description of the first record to print, whatever key is being prepared,
    // and does not come from the supplier row. With no records the label gets an empty text, so
    // item 0 is not read from an empty collection.
    SetLabelTextRow(*Calculados, records.Count() > 0 ? records.GetItem(0)->Description.toString() : QString());
}

// ---- phytosanitary products

TqrComprasFitosanitarios::TqrComprasFitosanitarios(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    const QString headers = QStringLiteral("AlbaranesComprasCab");
    const QString lines = QStringLiteral("AlbaranesComprasLin");
    Cabecera = TfwDataComponent::Create<TdcAlbaranesComprasCab>(this, headers, connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, kProveedores, connection, context);
    Lineas = TfwDataComponent::Create<TdcAlbaranesComprasLin>(this, lines, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Proveedores, Lineas, Productos})
        GetSources().Add(source);
    // A delivery-note line is identified by note number and line number. Numero must be added
    // first, because DoDrillDown takes the first key value as the note to open.
    GetKeyCols().Add(lines, QStringLiteral("Numero"));
    GetKeyCols().Add(lines, QStringLiteral("Linea"));
    DesignTitle << QStringLiteral("Histórico Compras Productos Fitosanitarios");
    // This column is an expression on CF, which is not one of the sources registered above, so it
    // depends on the join that DoSetupQuery adds as direct SQL. The design column added further
    // down refers to it by the same name.
    reports::AddServerColumn(*this, QStringLiteral("ClasificacionFitosanitario"),
        QStringLiteral("#CF.ClasificacionFitosanitario"), QStringLiteral("Clasificación Fitosanitario"),
        FilterFieldType::String);
    for (const char *f : {"Fecha", "Numero", "ComProveedor", "ComNombre"})
        DesignColumns()->Add(QLatin1String(f), headers);
    for (const char *f : {"Producto", "Descripcion", "Cantidad"})
        DesignColumns()->Add(QLatin1String(f), lines);
    reports::AddDesignColumn(
        *this, QStringLiteral("ClasificacionFitosanitario"), QStringLiteral("Clasificación Fitosanitario"));
    for (const char *f : {"ComProveedor", "Fecha"})
        Filters()->Add(headers, QLatin1String(f));
    Filters()->Add(lines, QStringLiteral("Producto"));
}

void TqrComprasFitosanitarios::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString headers = QStringLiteral("AlbaranesComprasCab");
    const QString lines = QStringLiteral("AlbaranesComprasLin");
    // The joins run as a chain from the note header: to its supplier, to its lines, and from each
    // line to its product.
    maker->Joins().Add(headers, QStringLiteral("ComProveedor"), kProveedores, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(headers, QStringLiteral("Numero"), lines, QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(
        lines, QStringLiteral("Producto"), QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
    // A direct SQL join comes without field lists, so the table it hangs on is set by hand. That
    // table is Productos, which the join just above brings into the query.
    if (!hasJoin(*maker, PhytosanitaryClassificationJoin()))
        maker->Joins().AddSQLDirect(PhytosanitaryClassificationJoin())->LeftTable = QStringLiteral("Productos");
    // Used only when no order was chosen: by date, then by note and line, so that lines of notes
    // with the same date stay grouped by note.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(headers, QStringLiteral("Fecha"));
        maker->Order().Add(lines, QStringLiteral("Numero"));
        maker->Order().Add(lines, QStringLiteral("Linea"));
    }
}

void TqrComprasFitosanitarios::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    if (key.isValid() && !key.isNull())
        OpenModuleWindow(QStringLiteral("TkvPV302"), FirstKeyValue(key));
}

} // namespace talvo::purchases
