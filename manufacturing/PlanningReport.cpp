/*
 * Gives the planning reports their shared behaviour: SQL conditions made from the report's
 * options, red columns, a command menu and the windows that open behind a figure. ExpandWarehouse
 * fills CurrentWarehouse, which WarehouseCondition and OpenDetail read afterwards; DoDrillDown and
 * RunCommand set CurrentProduct, which OpenDetail turns into a filter or a key. No window is
 * created here: a TPlanningWindow describes its class name, filters and values and goes to the one
 * opener kept for the whole process. ProductKind runs on the connection that OpenReportConnection
 * or SetReportConnection has stored, so one of them must come first.
 */
#include "manufacturing/PlanningReport.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmAlmacenes.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"

namespace talvo::manufacturing {

namespace {

TPlanningWindowOpener &planningOpener()
{
    // Built on first use, so an installer that runs during static initialisation in another source
    // file still finds it constructed. It starts out empty.
    static TPlanningWindowOpener opener;
    return opener;
}

const QString kPlanCab = QStringLiteral("OrdenesProduccionCab");

} // namespace

QVariant TPlanningWindow::Setting(const QString &name) const
{
    // The first entry of that name wins and case counts. An invalid QVariant means either no such
    // entry or an entry that was stored without a value.
    for (const auto &s : Settings)
        if (s.first == name)
            return s.second;
    return {};
}

QVariant TPlanningWindow::NewRowValue(const QString &field) const
{
    for (const auto &s : NewRow)
        if (s.first == field)
            return s.second;
    return {};
}

bool TPlanningWindow::HasFilter(const QString &table, const QString &field) const
{
    // value() gives an empty string past the end of a list, so an entry with fewer than three
    // parts is compared without an index error.
    for (const QStringList &f : FieldFilters)
        if (f.value(0) == table && f.value(1) == field)
            return true;
    return false;
}

QString TPlanningWindow::FilterText(const QString &table, const QString &field) const
{
    // With two filters on the same field, the text of the first one added is returned.
    for (const QStringList &f : FieldFilters)
        if (f.value(0) == table && f.value(1) == field)
            return f.value(2);
    return {};
}

TPlanningWindowOpener SetPlanningWindowOpener(TPlanningWindowOpener opener)
{
    // The old opener is moved out before the new one takes its place, so the caller can pass the
    // result back in later to restore it.
    TPlanningWindowOpener before = std::move(planningOpener());
    planningOpener() = std::move(opener);
    return before;
}

bool OpenPlanningWindow(const TPlanningWindow &window)
{
    const TPlanningWindowOpener &opener = planningOpener();
    return opener ? opener(window) : false;
}

QString PlanningDateFilterText(const QDate &date)
{
    // An invalid date becomes an empty text, which the filter helper in OpenDetail then leaves
    // out.
    if (!date.isValid())
        return {};
    return QStringLiteral("<=") + DateToStr(date);
}

// ---- TqrPlanningReport

TqrPlanningReport::TqrPlanningReport(QObject *owner)
    : reports::TfwQueryLineReport(owner)
    , m_parser(std::make_unique<TfwFieldFilterParser>())
{
    // The sub-queries name their columns qualified, as they are written.
    m_parser->SetUseFieldNameAsIs(true);
}

TqrPlanningReport::~TqrPlanningReport() = default;

void TqrPlanningReport::AddFigures(std::initializer_list<TPlanningFigure> figures)
{
    // Captions are read as UTF-8 because they may carry accents; names and SQL are read as
    // Latin-1, so they should stay plain ASCII.
    for (const TPlanningFigure &f : figures)
        ExpressionColumns()->AddExpression(
            QLatin1String(f.Name), QLatin1String(f.Expression), QString::fromUtf8(f.Caption), FilterFieldType::BCD);
}

void TqrPlanningReport::AddShownFigure(const QString &name)
{
    // The caption comes from the expression columns first, then from the calculated ones. The
    // figure must therefore be registered before this call; a name found in neither place keeps
    // the caption the column was created with.
    reports::TfwQueryReportCol *c = DesignColumns()->Add(name);
    if (const TfwQueryCol *e = ExpressionColumns()->Find(QString(), name))
        c->Title()->SetCaption(e->DisplayLabel());
    else if (const reports::TfwQueryReportCol *calc = CalculatedColumns()->FindCalculated(name))
        c->Title()->SetCaption(calc->Title()->GetCaption());
    c->Alignment = reports::TTextAlignment::taRightJustify;
}

QString TqrPlanningReport::OptionText(const QString &optionName) const
{
    // A missing option and an option left empty both come back as an empty text.
    const TfwInputField *f = Options()->FindField(optionName);
    return f ? f->GetValue().toString() : QString();
}

QDate TqrPlanningReport::OptionDate(const QString &optionName) const
{
    const TfwInputField *f = Options()->FindField(optionName);
    if (!f)
        return {};
    // The option may hold a date-time, a date or text. Text is tried day first, so "05/03" plus a
    // year is the 5th of March, and then in the ISO forms. Text that fits none of them gives an
    // invalid date, which DateCondition treats as no condition.
    const QVariant v = f->GetValue();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(text, Qt::ISODate).date();
    return d;
}

bool TqrPlanningReport::OptionOn(const QString &optionName) const
{
    const TfwInputField *f = Options()->FindField(optionName);
    if (!f)
        return false;
    // Besides a real boolean, the texts "1", "true" and "Si" count as on, the last two in any
    // case. Every other value, an empty one included, is off.
    const QVariant v = f->GetValue();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed();
    return text == QStringLiteral("1") || text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
        || text.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0;
}

void TqrPlanningReport::ExpandWarehouse(const QString &optionName)
{
    // Has to run before WarehouseCondition and OpenDetail, which read CurrentWarehouse and not the
    // option itself.
    CurrentWarehouse = ExpandWarehouseChoice(Company(), OptionText(optionName));
}

QString TqrPlanningReport::ParseCondition(const QString &text, const QString &column, FilterFieldType type)
{
    // All conditions share one parser, and SQLText belongs to its latest Parse, so the result is
    // taken right here before another call replaces it.
    if (!m_parser->Parse(text, column, type))
        throw EStop(m_parser->ErrorText());
    return m_parser->SQLText();
}

QString TqrPlanningReport::WarehouseCondition(const QString &column)
{
    if (CurrentWarehouse.trimmed().isEmpty())
        return {};
    // The parentheses keep the whole condition under the AND. Were the parser to answer a choice
    // such as "01|02" with an OR, the second warehouse would otherwise escape the conditions
    // written before it.
    return QStringLiteral(" AND (") + ParseCondition(CurrentWarehouse, column, FilterFieldType::String)
        + QStringLiteral(")");
}

QString TqrPlanningReport::DateCondition(const QString &optionName, const QString &column)
{
    const QDate date = OptionDate(optionName);
    if (!date.isValid())
        return {};
    // Before the next day: a row stamped later on the day itself counts too.
    return QStringLiteral(" AND ")
        + ParseCondition(QStringLiteral("<") + DateToStr(date.addDays(1)), column, FilterFieldType::DateTime);
}

QString TqrPlanningReport::ColumnFieldName(const reports::TLineReportCol &column) const
{
    // The engine has its own column names. One that belongs to a design column is turned back into
    // its field name; a name without a design column is returned unchanged.
    if (const reports::TfwQueryReportCol *d = FindDesignColumnByEngineName(column.Name))
        return d->FieldName;
    return column.Name;
}

void TqrPlanningReport::SetRed(reports::TLineReport *report, const QString &fieldName, quint8 mode) const
{
    if (!report)
        return;
    // The loop does not stop at the first hit, so a field shown in two columns is marked in both.
    for (int i = 0; i < report->ColumnsCount(); ++i) {
        reports::TLineReportCol &c = report->Columns(i);
        if (ColumnFieldName(c).compare(fieldName, Qt::CaseInsensitive) == 0)
            c.RedStyle = mode;
    }
}

void TqrPlanningReport::AddCommand(const QString &caption, std::function<void()> run, bool withoutLine)
{
    // Entries keep the order of the calls. The caption is also the key RunCommand searches by, so
    // with two equal captions the first one runs, and an empty caption would turn the entry into a
    // separator.
    m_commands << TPlanningCommand {caption, withoutLine, std::move(run)};
}

void TqrPlanningReport::AddSeparator()
{
    // A default entry has an empty caption, which is what IsSeparator tests.
    m_commands << TPlanningCommand {};
}

QString TqrPlanningReport::SelectedLineProduct() const
{
    reports::TLineReport *r = LineReport();
    // Without a key column there is no way to tell which field holds the product.
    if (!r || GetKeyCols().begin() == GetKeyCols().end())
        return QString();
    // The line table names a column after its table and field.
    const auto &key = *GetKeyCols().begin();
    // Key table "Productos" with field "Codigo" is looked up as "Productos_Codigo".
    dataset::Field *f = r->FindLineField(key->TableName + u'_' + key->FieldName);
    dataset::DataSet *ds = f ? f->dataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return QString();
    return f->AsString().trimmed();
}

bool TqrPlanningReport::RunCommand(const QString &caption)
{
    for (const TPlanningCommand &c : m_commands)
        if (!c.IsSeparator() && c.Caption == caption) {
            // A command works on the selected line, whose figures it reads:
            // its product too, not the one of a line drilled into before.
            if (const QString product = SelectedLineProduct(); !product.isEmpty())
                CurrentProduct = product;
            // An entry without a function still counts as found: the result says that the caption
            // exists, not that something ran.
            if (c.Run)
                c.Run();
            return true;
        }
    return false;
}

bool TqrPlanningReport::LineValue(const QString &name, Currency &value) const
{
    reports::TLineReport *r = LineReport();
    dataset::Field *f = r ? r->FindLineField(name) : nullptr;
    // On false, `value` is left as the caller set it.
    if (!f || f->IsNull())
        return false;
    value = f->AsCurrency();
    return true;
}

bool TqrPlanningReport::SetLineValue(const QString &name, Currency value)
{
    reports::TLineReport *r = LineReport();
    dataset::Field *f = r ? r->FindLineField(name) : nullptr;
    dataset::DataSet *ds = f ? f->dataSet() : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    // The change goes through Edit and Post on the line table's data set. No SQL is sent from
    // here.
    ds->Edit();
    f->setAsCurrency(value);
    ds->Post();
    return true;
}

bool TqrPlanningReport::ShowsColumn(const QString &name) const
{
    for (int i = 0; i < DesignColumns()->Count(); ++i) {
        const reports::TfwQueryReportCol *c = DesignColumns()->GetItem(i);
        if (c->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TqrPlanningReport::OpenDetail(TPlanningDetail detail, const QDate &date)
{
    // The cases below fill one description and OpenPlanningWindow is called once at the end. Its
    // result is dropped, so the caller doesn't learn whether a window opened.
    TPlanningWindow w;
    const QString product = CurrentProduct;
    const QString dateText = PlanningDateFilterText(date);
    // An empty text adds no filter at all. An empty product or warehouse therefore widens the
    // window to all of them instead of matching empty values.
    const auto filter = [&w](const QString &table, const char *field, const QString &text) {
        if (!text.isEmpty())
            w.FieldFilters << QStringList {table, QLatin1String(field), text};
    };
    // Planned and launched orders differ just in the state text; the date limits the expected
    // completion date.
    const auto orders = [&](const QString &state) {
        w.ClassName = QStringLiteral("TkvPR581DD");
        filter(kPlanCab, "CodConjunto", product);
        filter(kPlanCab, "Estado", state);
        filter(kPlanCab, "FechaFinalizacionPrevista", dateText);
        filter(kPlanCab, "AlmacenProduccion", CurrentWarehouse);
    };
    switch (detail) {
    case TPlanningDetail::PendienteServir: {
        // Product, delivery date and warehouse are filtered on the lines, the state on the
        // document header.
        const QString lin = QStringLiteral("DocumentosVentasLin");
        w.ClassName = QStringLiteral("TkvPR002P");
        filter(lin, "Producto", product);
        filter(QStringLiteral("DocumentosVentasCab"), "Estado", QStringLiteral("Edición"));
        filter(lin, "FechaEntrega", dateText);
        filter(lin, "Almacen", CurrentWarehouse);
        break;
    }
    case TPlanningDetail::PendienteRecibir: {
        const QString lin = QStringLiteral("DocumentosComprasLin");
        w.ClassName = QStringLiteral("TkvPR002R");
        filter(lin, "Producto", product);
        filter(lin, "FechaEntrega", dateText);
        filter(lin, "Almacen", CurrentWarehouse);
        break;
    }
    case TPlanningDetail::Planificaciones:
        orders(QStringLiteral("Planificada"));
        break;
    case TPlanningDetail::PrevistoEntrar:
        orders(QStringLiteral("Lanzada"));
        break;
    case TPlanningDetail::PrevistoSalir: {
        // Product and warehouse belong to the consumption lines, state and date to the order
        // header. The date limits the header's "Fecha" here, not the expected completion date used
        // by `orders`.
        const QString con = QStringLiteral("OrdenesProduccionCon");
        w.ClassName = QStringLiteral("TkvPR582DD");
        filter(con, "Producto", product);
        filter(con, "Almacen", CurrentWarehouse);
        filter(kPlanCab, "Fecha", dateText);
        filter(kPlanCab, "Estado", QStringLiteral("Lanzada"));
        break;
    }
    case TPlanningDetail::StockActual:
        w.ClassName = QStringLiteral("TkvPR374DrillDown");
        filter(QStringLiteral("Productos"), "Codigo", product);
        // The warehouse goes in as a setting and not as a filter, so it is passed even when empty.
        // The date plays no part in this window.
        w.Settings << qMakePair(QStringLiteral("SetAlmacen"), QVariant(CurrentWarehouse));
        break;
    case TPlanningDetail::FichaProducto:
        w.ClassName = QStringLiteral("TkvPR002");
        // The card opens on one record by its key, without filters.
        w.Key = product;
        break;
    case TPlanningDetail::OrdenesAprovisionamiento: {
        const QString t = QStringLiteral("OrdenesAprovisionamiento");
        w.ClassName = QStringLiteral("TkvPR591");
        filter(t, "CodProducto", product);
        filter(t, "Estado", QStringLiteral("Pendiente"));
        filter(t, "FechaEntrega", dateText);
        filter(t, "Almacen", CurrentWarehouse);
        break;
    }
    }
    OpenPlanningWindow(w);
}

void TqrPlanningReport::CreateProductionOrder(const QString &product, const QVariant &quantity)
{
    TPlanningWindow w;
    w.ClassName = QStringLiteral("TkvPR550");
    w.Modal = true;
    w.Insert = true;
    w.NewRow << qMakePair(QStringLiteral("CodConjunto"), QVariant(product));
    // An invalid quantity leaves "Cantidad" out of the new row. Zero is a valid value and is
    // passed on.
    if (quantity.isValid())
        w.NewRow << qMakePair(QStringLiteral("Cantidad"), quantity);
    OpenPlanningWindow(w);
}

void TqrPlanningReport::CreateSupplyOrder(const QString &product, const QVariant &quantity)
{
    TPlanningWindow w;
    w.ClassName = QStringLiteral("TkvPR590");
    w.Modal = true;
    w.Insert = true;
    // The supply order names its product field "CodProducto", the production order "CodConjunto";
    // the rest of the description is the same.
    w.NewRow << qMakePair(QStringLiteral("CodProducto"), QVariant(product));
    if (quantity.isValid())
        w.NewRow << qMakePair(QStringLiteral("Cantidad"), quantity);
    OpenPlanningWindow(w);
}

bool TqrPlanningReport::CreatePurchaseOrder(const QString &product, const QVariant &quantity, const QString &numeroOP)
{
    TPlanningWindow w;
    w.ClassName = QStringLiteral("TkvPR516PC");
    w.Modal = true;
    // This is an options window, so its values go into Settings and not into NewRow. They are
    // applied in list order: order number, product, quantity.
    if (!numeroOP.isEmpty())
        w.Settings << qMakePair(QStringLiteral("Número O.P."), QVariant(numeroOP));
    w.Settings << qMakePair(QStringLiteral("SetProducto"), QVariant(product));
    if (quantity.isValid())
        w.Settings << qMakePair(QStringLiteral("Cantidad"), quantity);
    return OpenPlanningWindow(w);
}

void TqrPlanningReport::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    // Set before the early return, so a click on a band also updates the product. Just a click on
    // a detail line's column goes on to DrillDownColumn.
    CurrentProduct = FirstKeyValue(key).toString().trimmed();
    if (!column || band)
        return;
    DrillDownColumn(ColumnFieldName(*column));
}

TfwConnection *TqrPlanningReport::OpenReportConnection(TfwConnection *connection)
{
    // A connection passed in is stored as it is, without being opened here. A null one is replaced
    // by a new connection with the report as owner, opened before it is stored for ProductKind.
    if (!connection) {
        connection = new TfwConnection(this);
        connection->Open();
    }
    m_reportConnection = connection;
    return connection;
}

int TqrPlanningReport::ProductKind(const QString &product)
{
    TfwQuery q;
    q.SetDBConnection(m_reportConnection);
    // One query answers both questions: no row means the product does not exist (-1), a row with
    // Lineas 0 has no components (0), and a row with Lineas 3 is a kit (1).
    q.SetSQLText(QStringLiteral("SELECT Codigo, (SELECT COUNT(*) FROM ProductosConjuntos"
                                " WHERE ProductosConjuntos.Empresa = Productos.Empresa"
                                " AND ProductosConjuntos.Conjunto = Productos.Codigo) AS Lineas FROM Productos"
                                " WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PRODUCTO"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    q.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    q.Open();
    if (q.Eof())
        return -1;
    return q.FieldByName(QStringLiteral("Lineas"))->AsInteger() > 0 ? 1 : 0;
}

} // namespace talvo::manufacturing
