/*
 * Defines the printed movement, its labels, the container listing, the movement journal and the
 * inventory. The two movement prints share one group of data sets, attached in the constructor and
 * reloaded for each record on its first copy. The three listings register their sources and
 * columns in the constructor and add their joins in DoSetupQuery; the journal and the inventory
 * also restrict the query to dated movements there. The journal keeps running balances in memory
 * while it prints, whereas the inventory has the database compute its balances by grouping.
 * Drilling down leads from the listing and the journal to the container, and from the inventory to
 * a statement with preset filters.
 */
#include "customs/GdaReports.h"

#include "customs/CustomsReportParts.h"
#include "customs/GdaMovementRules.h"
#include "customs/dmGDA.h"
#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "hr/dmPersonal.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/QueryReportColumns.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/kvCA625.h"

namespace talvo::customs {

namespace {

const QString kGdaContenedores = QStringLiteral("GDAContenedores");
const QString kGdaMovimientos = QStringLiteral("GDAMovimientos");
const QString kGdaProductos = QStringLiteral("MFSProductos");
const QString kGdaClientes = QStringLiteral("Clientes");
const QString kGdaPartidas = QStringLiteral("GDAPartidasArencelarias");
const QString kGdaCodigo = QStringLiteral("Codigo");
const QString kGdaNumero = QStringLiteral("Numero");
const QString kGdaBarCode = QStringLiteral("CodigoBarras");
// The journal selects these columns and the inventory tests their balances in its HAVING clause,
// so a change here affects both.
const char *const kGdaBalanceFields[] = {"Bultos", "Unidades", "Cantidad"};

// The entry-minus-exit sum of a movement column.
QString gdaBalanceSum(const char *field)
{
    // The column is qualified with its table because the queries join several. Both %1 marks are
    // replaced by the one arg call. Entries of 10 and 4 and an exit of 3 give 14 - 3 = 11.
    const QString column = QStringLiteral("GDAMovimientos.") + QLatin1String(field);
    return QStringLiteral("SUM(CASE Tipo WHEN 0 THEN %1 ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN %1 ELSE 0 END)")
        .arg(column);
}

// Dated movements only, in the filter language.
void gdaDatedMovementsOnly(TfwQueryMaker &maker)
{
    // Without this filter, pending movements would change the balances of the journal and the
    // inventory.
    maker.Filters().Add(kGdaMovimientos, QStringLiteral("Fecha"))->Expression = QStringLiteral("<>NULO");
}

void gdaJoinMovements(TfwQueryMaker &maker)
{
    // The inner join drops containers without movements, while the left joins keep movements whose
    // customer or product isn't found. The product is the movement's own, not the container's.
    maker.Joins().Add(kGdaContenedores, kGdaNumero, kGdaMovimientos, kGdaNumero, jtInner);
    maker.Joins().Add(kGdaContenedores, QStringLiteral("Cliente"), kGdaClientes, kGdaCodigo, jtLeft);
    maker.Joins().Add(kGdaMovimientos, QStringLiteral("Producto"), kGdaProductos, kGdaCodigo, jtLeft);
}

void gdaOpenContainer(const QVariant &key)
{
    // The key may arrive wrapped, so it is reduced to a single value first; a blank one opens
    // nothing.
    const QVariant numero = documents::SingleKey(key);
    if (!numero.toString().trimmed().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvGD031"), numero);
}

} // namespace

// ---- the data sets of a movement print

void TGdaMovementPrintSets::Attach(
    reports::TfwQueryPageReport &report, const TfwContext &context, bool withMovementSets)
{
    // Every data set of the print is created on this one connection, with the report as its owner,
    // so it is opened before any of them is made.
    auto *connection = new TfwConnection(&report);
    connection->Open();
    auto *source
        = TfwDataComponent::Create<TdcGDAMovimientos>(&report, QStringLiteral("GDAMovimientosQR"), connection, context);
    report.GetSources().Add(source);
    report.GetKeyCols().AssignKeyFields(source);
    // The component type is deduced from the member pointer passed in, so each call creates the
    // class the member is declared with, stores it there and registers its data set with the
    // report.
    const auto make = [&]<class Dc>(Dc *&member, const char *name) {
        member = TfwDataComponent::Create<Dc>(&report, QLatin1String(name), connection, context);
        report.DataSets().Add(member->DataSet());
    };
    make(Movement, "dcGDAMovimientos");
    make(Container, "dcGDAContenedores");
    // Load tests these two pointers before using them, which is what lets a print do without them.
    if (withMovementSets) {
        make(DepositEntries, "dcGDAMovimientoEntradaDeposito");
        make(RpaExit, "dcGDAMovimientoRPASalida");
    }
    make(Customer, "dcClientes");
    make(Operator, "dcRHEmpleados");
    make(Carrier, "dcTransportistas");
    make(Product, "dcMFSProductos");
}

// The movement comes first because every other selection takes its key from the movement's fields,
// or from the container found through them. When the movement is skipped, the other sets keep
// whatever rows they held before.
void TGdaMovementPrintSets::Load(const QVariant &keys, bool &skip)
{
    skip = false;
    if (!documents::SelectItemOrSkip(*Movement, keys, skip))
        return;
    Container->SelectByPK(Movement->Numero->Value());
    // Field names, values and operators are matched by position, so the three lists must stay the
    // same length and in the same order. The result is the container's entries with origin
    // kGDAPropietario, in `Linea` order.
    if (DepositEntries)
        DepositEntries->SelectWhere(QStringList {kGdaNumero, QStringLiteral("Tipo"), QStringLiteral("OrigenDestino")},
            0, QStringLiteral("Linea"), QVariantList {Movement->Numero->Value(), kGDAEntrada, kGDAPropietario},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
    // The exit is identified by the container number together with the line the movement stores in
    // `RPALineaSalida`.
    if (RpaExit)
        RpaExit->SelectByPK(QVariantList {Movement->Numero->Value(), Movement->RPALineaSalida->AsInteger()});
    // With no container row there is no customer to read, so key 0 is looked up instead of a field
    // of an empty set.
    Customer->SelectByPK(Container->IsEmpty() ? QVariant(0) : Container->Cliente->Value());
    Operator->SelectByPK(Movement->OperarioControl->AsInteger());
    Carrier->SelectByPK(Movement->Transportista->Value());
    Product->SelectByPK(Movement->Producto->Value());
}

namespace kvGD031IBase {

TqrReport::TqrReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Movimiento GDA");
    SetAllowDesign(true);
    // Asks for the deposit entries and the RPA exit as well, which the labels do without.
    m_sets.Attach(*this, context, true);
    documents::AddLabelCopiesOption(Options());
}

void TqrReport::DoReadOptions()
{
    const int copies = documents::LabelCopiesOption(Options());
    // The value obtained is written back to the option, so the option and the number of copies
    // really printed agree.
    Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
    SetCopies(quint8(copies));
}

void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Further copies print from the rows loaded for the first one, so nothing may move these data
    // sets between copies.
    if (currentCopy == 1)
        m_sets.Load(keys, skip);
}

} // namespace kvGD031IBase

namespace kvGD031IE {

TqrEntradasSalidasEtiquetas::TqrEntradasSalidasEtiquetas(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLabelPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiquetas GDA");
    SetAllowDesign(true);
    m_sets.Attach(*this, context, false);
    SetPrintCollected(true);
}

void TqrEntradasSalidasEtiquetas::DoDefineVariables(dataset::MemTable &vars)
{
    // The bar code is no field of the movement. It is declared here as a report variable under the
    // name that PrepareRecord looks up and fills.
    vars.addFieldDef(kGdaBarCode, dataset::FieldType::String, 255);
}

// Turns the collected movements into label counts before printing: each record gets its product
// name as description and as many copies as its units call for. This uses the same Movement data
// set as the printing, which is left on the last record, so PrepareRecord has to select its own
// movement again.
void TqrEntradasSalidasEtiquetas::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        // A movement that can't be read any more is deselected rather than left with an outdated
        // count.
        if (!m_sets.Movement->SelectByPK(record->Keys) || m_sets.Movement->IsEmpty()) {
            record->SetSelected(false);
            continue;
        }
        record->Description = m_sets.Movement->ProductoNombre->AsString();
        // The count follows the units, not the packages: 12.5 units give 12 labels and 13.5 give
        // 14, since halves go to the even number.
        record->SetCopies(GdaLabelCount(m_sets.Movement->Unidades->AsFloat()));
    }
}

void TqrEntradasSalidasEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // All copies of a label carry the same bar code, so the variable set for the first copy serves
    // the rest.
    if (currentCopy != 1)
        return;
    m_sets.Load(keys, skip);
    if (skip)
        return;
    // The variables' row stays in edit while the report runs.
    if (dataset::MemTable *vars = VarsDataSet(); vars && vars->FindField(kGdaBarCode)) {
        if (vars->State() == dataset::DataSetState::Browse)
            vars->Edit();
        // Reads the movement that Load has just selected, so it must stay after that call and
        // after the skip test.
        vars->FieldByName(kGdaBarCode)
            ->setValue(GdaLabelBarCode(m_sets.Movement->Numero->AsInteger(), m_sets.Movement->Producto->AsString()));
    }
}

} // namespace kvGD031IE

// ---- the container listing

TqrGDAReport::TqrGDAReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Listado de Contenedores");
    TReportSources sources {*this, context};
    // The names given to the sources are the ones the joins, key columns and design columns refer
    // to, so they have to match exactly.
    sources.add<TdcGDAContenedores>(kGdaContenedores);
    sources.add<TdcClientes>(kGdaClientes);
    sources.add<goodsstorage::TdcMFSProductos>(kGdaProductos);
    GetKeyCols().Add(kGdaContenedores, kGdaNumero);
    // The drill-down column is the container number, the value DoDrillDown passes on to open the
    // container.
    DrillDownColumns()->Add(kGdaContenedores, kGdaNumero);
    for (const char *f : {"Numero", "Matricula", "Estado", "Cliente", "ClienteNombre", "Producto", "ProductoNombre"})
        DesignColumns()->Add(QLatin1String(f), kGdaContenedores);
    AddTotalsOnlyOption(*this);
}

void TqrGDAReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Left joins, so that a container without a known customer or product is still listed.
    maker->Joins().Add(kGdaContenedores, QStringLiteral("Cliente"), kGdaClientes, kGdaCodigo, jtLeft);
    maker->Joins().Add(kGdaContenedores, QStringLiteral("Producto"), kGdaProductos, kGdaCodigo, jtLeft);
}

void TqrGDAReport::DoBeforeGenerate(reports::TLineReport *)
{
    // Applied at each run, so the option added in the constructor takes effect with its current
    // value.
    ApplyTotalsOnly(*this);
}

void TqrGDAReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Only a call without a band opens the container; one that names a band is ignored here.
    if (!band)
        gdaOpenContainer(key);
}

// ---- the movement journal

namespace kvGD037 {

TqrConsultaMovimientos::TqrConsultaMovimientos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Diario de Movimientos GDA");
    TReportSources sources {*this, context};
    sources.add<TdcGDAContenedores>(kGdaContenedores);
    sources.add<TdcGDAMovimientos>(kGdaMovimientos);
    sources.add<goodsstorage::TdcMFSProductos>(kGdaProductos);
    sources.add<TdcClientes>(kGdaClientes);
    TfwConnection *connection = sources.Connection();
    GetKeyCols().Add(kGdaContenedores, kGdaNumero);
    DrillDownColumns()->Add(kGdaContenedores, kGdaNumero);
    // What the computed columns read, whatever the view shows.
    SelectColumns()->Add(kGdaMovimientos, QStringLiteral("Tipo"));
    for (const char *f : kGdaBalanceFields)
        SelectColumns()->Add(kGdaMovimientos, QLatin1String(f));
    AddTotalsOnlyOption(*this);

    // The company's stock format is used for the quantity columns only; packages and units are
    // added with an empty format.
    const QString format = CompanySettings(*connection, context)->FmtStocks;
    // Returns the new column so that its calculation can be assigned in the same statement.
    const auto add = [this](const char *name, const char *title, const QString &columnFormat) {
        reports::TfwQueryReportCol *c = CalculatedColumns()->Add(QLatin1String(name));
        c->Title()->SetCaption(QString::fromUtf8(title));
        c->ContentsType = reports::TLineContentsType::ctCurrency;
        c->Alignment = reports::TTextAlignment::taRightJustify;
        c->Format = columnFormat;
        return c;
    };
    // Entries and exits on detail lines only; balances on every line.
    const auto movement = [this](int tipo, const char *field) {
        // The handler runs long after the constructor has ended, so kind and field name are
        // captured by value. QLatin1String doesn't copy its text, which is fine for the string
        // literals passed below but would not be for a temporary.
        return [this, tipo, field = QLatin1String(field)](
                   reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            if (level == reports::TLineSummaryLevel::slNone && movementKind() == tipo)
                column.SetValueAsCurrency(movementValue(field));
        };
    };
    const auto balance = [](const reports::TLevelBalances &b) {
        // Captures the balance by reference, so that it reads the current figure at the time of
        // printing. That requires a balance that lives as long as the column, such as the report's
        // own members; a local one would be left dangling.
        return [&b](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
            column.SetValueAsCurrency(b.Value(level));
        };
    };
    // A detail line of `Tipo` 1 with 3 packages sets 3 under exits and leaves the entries column
    // without a value. The 0 and 1 given to `movement` are the values of `Tipo`.
    add("_BultosEntrados", "Bultos Entrados", {})->OnCalcValue = movement(0, "Bultos");
    add("_BultosSalidos", "Bultos Salidos", {})->OnCalcValue = movement(1, "Bultos");
    add("_BultosAcumulados", "Saldo Bultos", {})->OnCalcValue = balance(m_bultos);
    add("_UnidadesEntradas", "Unidades Entradas", {})->OnCalcValue = movement(0, "Unidades");
    add("_UnidadesSalidas", "Unidades Salidas", {})->OnCalcValue = movement(1, "Unidades");
    add("_UnidadesAcumuladas", "Saldo Unidades", {})->OnCalcValue = balance(m_unidades);
    add("_CantidadEntradas", "Cantidad Entrada", format)->OnCalcValue = movement(0, "Cantidad");
    add("_CantidadSalidas", "Cantidad Salida", format)->OnCalcValue = movement(1, "Cantidad");
    add("_CantidadAcumuladas", "Saldo Cantidad", format)->OnCalcValue = balance(m_cantidades);

    for (const char *f : {"Numero", "Matricula"})
        DesignColumns()->Add(QLatin1String(f), kGdaContenedores);
    for (const char *f : {"Linea", "Fecha", "Producto"})
        DesignColumns()->Add(QLatin1String(f), kGdaMovimientos);
    // The three quantity columns are calculated too but are not added to the design here.
    for (const char *f : {"_BultosEntrados", "_BultosSalidos", "_BultosAcumulados", "_UnidadesEntradas",
             "_UnidadesSalidas", "_UnidadesAcumuladas"})
        DesignColumns()->Add(QLatin1String(f));
}

Currency TqrConsultaMovimientos::movementValue(const QString &field) const
{
    // A column missing from the query and a null value both count as zero, so the totals need no
    // checks of their own.
    const TfwQueryCol *c = Maker()->Cols().Find(kGdaMovimientos, field);
    const dataset::Field *f = c ? c->Field() : nullptr;
    return f && !f->IsNull() ? Currency::fromDouble(f->AsFloat()) : Currency();
}

int TqrConsultaMovimientos::movementKind() const
{
    const TfwQueryCol *c = Maker()->Cols().Find(kGdaMovimientos, QStringLiteral("Tipo"));
    const dataset::Field *f = c ? c->Field() : nullptr;
    // A missing or null kind gives -1, which matches neither entries nor exits. Falling back to 0
    // would make such a line an entry.
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

void TqrConsultaMovimientos::DoSetupQuery(TfwQueryMaker *maker)
{
    gdaJoinMovements(*maker);
    gdaDatedMovementsOnly(*maker);
}

void TqrConsultaMovimientos::DoBeforeGenerate(reports::TLineReport *)
{
    ApplyTotalsOnly(*this);
    // The balances are members and outlive a run. Without clearing all levels, a second run of the
    // same report would start from the final figures of the first.
    for (reports::TLevelBalances *b : {&m_bultos, &m_unidades, &m_cantidades})
        b->ResetAll();
}

void TqrConsultaMovimientos::AccumulateTotals()
{
    // The kind is read once and goes with all three amounts, so packages, units and quantity are
    // booked on the same side.
    const int tipo = movementKind();
    m_bultos.Add(tipo, movementValue(QStringLiteral("Bultos")));
    m_unidades.Add(tipo, movementValue(QStringLiteral("Unidades")));
    m_cantidades.Add(tipo, movementValue(QStringLiteral("Cantidad")));
}

void TqrConsultaMovimientos::ResetTotals(reports::TLineSummaryLevel level)
{
    // The detail level runs from the start of the report.
    if (level == reports::TLineSummaryLevel::slNone)
        return;
    // Only the given summary level starts again. The detail level returned above keeps
    // accumulating across groups, and DoBeforeGenerate is what clears it.
    for (reports::TLevelBalances *b : {&m_bultos, &m_unidades, &m_cantidades})
        b->Reset(level);
}

void TqrConsultaMovimientos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (!band)
        gdaOpenContainer(key);
}

} // namespace kvGD037

// ---- the inventory

QVariant GdaStatementKey(const QVariant &values)
{
    // Translates the inventory's drill-down values into preset filters for the statement. A value
    // that is no list, or has fewer than three entries, gives a null key, which the caller takes
    // as nothing to open.
    if (values.typeId() != QMetaType::QVariantList)
        return {};
    const QVariantList v = values.toList();
    if (v.size() < 3)
        return {};
    // The positions are those of the inventory's drill-down columns: product, customer,
    // `Matricula`, `Envase`. So the list P1, 7, M2, E3 filters customer 7 and product P1, with
    // index 1 used before index 0. A missing fourth value is passed as an empty text.
    return treasury::PresetFiltersKey({
        {kGdaContenedores, QStringLiteral("Cliente"), v.at(1).toString()},
        {kGdaMovimientos, QStringLiteral("Producto"), v.at(0).toString()},
        {kGdaContenedores, QStringLiteral("Matricula"), v.at(2).toString()},
        {kGdaMovimientos, QStringLiteral("Envase"), v.size() > 3 ? v.at(3).toString() : QString()},
    });
}

namespace kvGD038 {

TqrIventario::TqrIventario(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Inventario");
    TReportSources sources {*this, context};
    // A long inventory runs to its end.
    sources.Connection()->SetCommandTimeout(0);
    sources.add<TdcGDAContenedores>(kGdaContenedores);
    auto *movements = sources.add<TdcGDAMovimientos>(kGdaMovimientos);
    sources.add<goodsstorage::TdcMFSProductos>(kGdaProductos);
    sources.add<TdcGDAPartidasArencelarias>(kGdaPartidas);
    sources.add<TdcClientes>(kGdaClientes);
    movements->Unidades->setVisible(false);
    movements->Cantidad->setVisible(false);
    // One table feeds both the expression columns and the design, so the names can't drift apart.
    const struct {
        const char *name;
        const char *field;
        const char *title;
    } totals[] = {
        {"TotalBultos", "Bultos", "Bultos"},
        {"TotalUnidades", "Unidades", "Unidades"},
        {"TotalCantidad", "Cantidad", "Cantidad"},
    };
    // The Aggregate mark keeps these sums out of the grouping that DoSetupQuery builds.
    for (const auto &t : totals)
        ExpressionColumns()
            ->AddExpression(
                QLatin1String(t.name), gdaBalanceSum(t.field), QLatin1String(t.title), FilterFieldType::Float)
            ->Aggregate
            = true;
    GetKeyCols().Add(kGdaProductos, kGdaCodigo);
    // The order of these four is a contract with GdaStatementKey, which reads the values by
    // position; reordering them would put values into the wrong filters.
    DrillDownColumns()->Add(kGdaMovimientos, QStringLiteral("Producto"));
    DrillDownColumns()->Add(kGdaContenedores, QStringLiteral("Cliente"));
    DrillDownColumns()->Add(kGdaContenedores, QStringLiteral("Matricula"));
    DrillDownColumns()->Add(kGdaMovimientos, QStringLiteral("Envase"));
    AddTotalsOnlyOption(*this);

    DesignColumns()->Add(QStringLiteral("Cliente"), kGdaContenedores);
    DesignColumns()->Add(QStringLiteral("Matricula"), kGdaContenedores);
    for (const char *f : {"Producto", "Envase"})
        DesignColumns()->Add(QLatin1String(f), kGdaMovimientos);
    for (const auto &t : totals)
        DesignColumns()->Add(QLatin1String(t.name));
}

void TqrIventario::DoSetupQuery(TfwQueryMaker *maker)
{
    gdaJoinMovements(*maker);
    // The left join keeps movements whose tariff heading isn't found, so their stock still counts.
    maker->Joins().Add(kGdaMovimientos, QStringLiteral("PartidaArencelaria"), kGdaPartidas, kGdaCodigo, jtLeft);
    gdaDatedMovementsOnly(*maker);
    // One row per group of the view's columns; the sums are not grouped.
    maker->Group().Clear();
    // A column can be in the view and also be a key or drill-down column, hence the test before
    // adding. As the drill-down columns are always grouped, a product held in two containers with
    // different `Matricula` gets two rows even if the view hides that column.
    const auto group = [maker](const QString &table, const QString &field) {
        if (!maker->Group().Find(table, field))
            maker->Group().Add(table, field);
    };
    for (const auto &c : maker->Cols()) {
        // SQL doesn't allow an aggregate inside GROUP BY. The text test also catches a column that
        // contains a sum but isn't marked as Aggregate.
        if (c->Aggregate || c->Expression().contains(QStringLiteral("SUM("), Qt::CaseInsensitive))
            continue;
        // A calculated column without a sum has no table field to group by, so its whole
        // expression is grouped.
        if (c->ColType() == qcExpression)
            maker->Group().AddExpression(c->FieldName, c->Expression());
        else
            group(c->TableName, c->FieldName);
    }
    // The key and the drill-down values are read from every row too.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const auto &c : *cols)
            group(c->TableName, c->FieldName);
    // A row stays while any of the three balances differs from zero. With 10 packages in and 10
    // out but 100 units in and 98 out, the row is kept for its 2 units; it disappears once all
    // three are zero. The sums are repeated in full because SQL Server doesn't accept column
    // aliases in HAVING, and WHERE can't test sums.
    QStringList having;
    for (const char *f : kGdaBalanceFields)
        having << u'(' + gdaBalanceSum(f) + QStringLiteral(") <> 0");
    maker->Having = having.join(QStringLiteral(" OR "));
}

void TqrIventario::DoBeforeGenerate(reports::TLineReport *)
{
    ApplyTotalsOnly(*this);
}

void TqrIventario::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    const QVariant statement = GdaStatementKey(key);
    // Without usable values no window is opened, instead of a statement lacking its filters.
    if (statement.isNull())
        return;
    // A local object, so the wait cursor lasts until the function is left, the opening of the
    // window included.
    TfwHourglass hourglass;
    OpenModuleWindow(QStringLiteral("TkvGD037S"), statement, true);
}

} // namespace kvGD038

} // namespace talvo::customs
