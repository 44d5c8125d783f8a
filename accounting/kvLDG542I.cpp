/*
 * Prints a financial statement whose rows come from the result table of a calculation, not from a
 * query. The options are read when DoBeforeConfigure runs the calculation; from then on the
 * columns, the end test and the step to the next row all work on the current row of that one
 * table. DoAfterConfigure writes the captions and sets up a key for each row, and DoDrillDown
 * reads that key back to choose between the detail of a line and the balance of an account.
 * SetStatement has to be called before a run, because the calculation is asked for the code it
 * stores.
 */
#include "accounting/kvLDG542I.h"

#include <QDate>

#include "accounting/LedgerReportOptions.h"
#include "accounting/LedgerReports.h"
#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDG542.h"
#include "accounting/kvLDG544.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "shell/core/AccountCodes.h"

namespace talvo::kvLDG542I {

namespace {

const QString kStatementPeriodGroup = QStringLiteral("Periodo");
const QString kStatementAnalyticsGroup = QStringLiteral("Analitica");
const QString kStatementPrintGroup = QStringLiteral("Impresion");
const QString kStatementAmountFormat = QStringLiteral("#,##0.00;; ");
const QString kStatementPercentFormat = QStringLiteral("#,##0.00%;; ");
const QChar kStatementKeySeparator = QChar(8);

// The columns of the right side: their drill-down opens the right column.
bool statementRightColumn(const QString &name)
{
    return name == u"_ImporteEjercicioActualD" || name == u"_ImporteEjercicioAnteriorD" || name == u"_TextoD"
        || name == u"_ComparativoD";
}

// The comparative columns are not among these, so a drill-down from one of them opens the year of
// the option, not the year before.
bool statementBeforeColumn(const QString &name)
{
    return name == u"_ImporteEjercicioAnteriorI" || name == u"_ImporteEjercicioAnteriorD";
}

} // namespace

QString StatementViewName(const QString &codigo)
{
    return codigo + QStringLiteral(" Estandard");
}

QString StatementRowKey(int linea, const QString &subCuentaI, const QString &subCuentaD)
{
    if (linea > 0)
        return QString::number(linea);
    return QStringLiteral("SC") + kStatementKeySeparator + subCuentaI + kStatementKeySeparator + subCuentaD;
}

TqrLDGReport::TqrLDGReport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = connection;
    // Without a connection from the caller the report opens its own, with itself as the owner, and
    // the calculation works on that one.
    if (!c) {
        c = new TfwConnection(this);
        c->Open();
    }
    m_calc = new TLDGCalcularInforme(this, c, context);
    // The rows are fed by QueryEndData and DataGoNext, which walk the result table of the
    // calculation; no query source is added to this report.
    FeedFromEvents = true;

    // These three helpers return functions that run later, row by row. They keep the pointer to
    // the field name and not a copy, so the name must live as long as the report; the string
    // literals passed below do.
    const auto text = [this](const char *field) {
        return [this, field](reports::TLineReportCol &col) { col.SetValueAsString(resultText(field)); };
    };
    const auto amount = [this](const char *field) {
        return [this, field](reports::TLineReportCol &col) { col.SetValueAsCurrency(resultAmount(field)); };
    };
    // The percentage is worked out from the two amounts of the current row and is not a field of
    // the result table: 150 against 120 gives 25.
    const auto comparative = [this](const char *actual, const char *before) {
        return [this, actual, before](reports::TLineReportCol &col) {
            col.SetValueAsCurrency(StatementComparative(resultAmount(actual), resultAmount(before)));
        };
    };
    addColumn("_TextoI", "Titulo", false, text("TextoI"));
    addColumn("_ImporteEjercicioActualI", "Importe Ejercicio Actual (Izq.)", true, amount("ImporteEjercicioActualI"));
    addColumn(
        "_ImporteEjercicioAnteriorI", "Importe Ejercicio Anterior (Izq.)", true, amount("ImporteEjercicioAnteriorI"));
    addColumn("_ComparativoI", "Comparativo (Izq.)", true,
        comparative("ImporteEjercicioActualI", "ImporteEjercicioAnteriorI"));
    addColumn("_TextoD", "Titulo", false, text("TextoD"));
    addColumn(
        "_ImporteEjercicioActualD", "Importe Ejercicio Actual (Derecha)", true, amount("ImporteEjercicioActualD"));
    addColumn("_ImporteEjercicioAnteriorD", "Importe Ejercicio Anterior (Derecha)", true,
        amount("ImporteEjercicioAnteriorD"));
    addColumn("_ComparativoD", "Comparativo (Derecha)", true,
        comparative("ImporteEjercicioActualD", "ImporteEjercicioAnteriorD"));
    // addColumn gave the comparatives the format of an amount. It is replaced here, after the
    // columns were added, since they are looked up by name.
    CalculatedColumns()->FindCalculated(QStringLiteral("_ComparativoI"))->Format = kStatementPercentFormat;
    CalculatedColumns()->FindCalculated(QStringLiteral("_ComparativoD"))->Format = kStatementPercentFormat;

    // In each Add the second text is the name by which the value is read back: the option shown as
    // "Meses" is read with ValueOf("Mes"). A name changed here must change in its accessor too.
    TfwInputField *year = Options()->Add(QStringLiteral("Ejercicio"), QStringLiteral("Ejercicio"),
        TfwInputField::vtInteger, kStatementPeriodGroup, QStringLiteral("Periodo Cálculo"));
    year->SetValue(QDate::currentDate().year());
    year->SetLookupClass(QStringLiteral("TluLDGEjercicios"));
    TfwInputField *months = Options()->Add(QStringLiteral("Meses"), QStringLiteral("Mes"), TfwInputField::vtText,
        kStatementPeriodGroup, QStringLiteral("Periodo Cálculo"));
    months->SetValue(QStringLiteral("00..12"));
    FillMonthRangeChoices(&months->GetItems());
    months->OnButtonClick = [this](TfwInputField &) { ChooseMonths(); };
    TfwInputField *detail
        = Options()->Add(QStringLiteral("Detallar"), QStringLiteral("Detalle"), TfwInputField::vtList);
    // Detalle() hands this option to the calculation as a plain number, starting at 0 for the
    // empty entry, so the order of the entries matters.
    detail->GetItems() << QString() << QStringLiteral("Cuentas 3 dígitos") << QStringLiteral("Cuentas 4 dígitos")
                       << QStringLiteral("Subcuentas");
    detail->SetValue(0);
    TfwInputField *companies
        = Options()->Add(QStringLiteral("Consolidar con"), QStringLiteral("Consolidar"), TfwInputField::vtText);
    companies->SetValue(QString());
    companies->SetLookupClass(QStringLiteral("TluEmpresa"));
    TfwInputField *centre = Options()->Add(QStringLiteral("Centro"), QStringLiteral("Centro"), TfwInputField::vtText,
        kStatementAnalyticsGroup, QStringLiteral("Analítica"));
    centre->SetValue(QString());
    centre->OnButtonClick = [this](TfwInputField &) { ChooseCentres(); };
    Options()
        ->Add(QStringLiteral("Imputar Indirectos"), QStringLiteral("ImputarIndirectos"), TfwInputField::vtBoolean,
            kStatementAnalyticsGroup, QStringLiteral("Analítica"))
        ->SetValue(false);
    Options()->Add(QStringLiteral("Fecha "), QStringLiteral("FechaListado"), TfwInputField::vtDate,
        kStatementPrintGroup, QStringLiteral("Impresión"));
    Options()->Add(QStringLiteral("Nº Página"), QStringLiteral("Pagina"), TfwInputField::vtInteger,
        kStatementPrintGroup, QStringLiteral("Impresión"));
    // The name of the statement is still empty at this point; DoBeforeConfigure sets the title
    // again when the name is known.
    SetStandardDesign();
}

void TqrLDGReport::addColumn(
    const char *name, const char *title, bool amount, std::function<void(reports::TLineReportCol &)> value)
{
    reports::TfwQueryReportCol *calc = CalculatedColumns()->Add(QLatin1String(name));
    calc->Title()->SetCaption(QString::fromUtf8(title));
    if (amount) {
        calc->ContentsType = reports::TLineContentsType::ctCurrency;
        calc->Alignment = reports::TTextAlignment::taRightJustify;
        calc->Format = kStatementAmountFormat;
    } else {
        calc->DataSize = 100;
    }
    // The function is copied into the handler because it is called long after addColumn has
    // returned.
    calc->OnCalcValue = [value](reports::TLineReportCol &col, reports::TLineSummaryLevel level) {
        // Total lines take nothing from these columns.
        if (level == reports::TLineSummaryLevel::slNone)
            value(col);
    };
}

// The old columns are cleared first, so the design can be set again at any time with the same
// result. The comparatives are left out of it but remain calculated columns that another design
// can use.
void TqrLDGReport::SetStandardDesign()
{
    DesignTitle = QStringList {m_nombre};
    DesignColumns()->clear();
    for (const char *name : {"_TextoI", "_ImporteEjercicioActualI", "_ImporteEjercicioAnteriorI", "_TextoD",
             "_ImporteEjercicioActualD", "_ImporteEjercicioAnteriorD"}) {
        reports::TfwQueryReportCol *column = DesignColumns()->Add(QLatin1String(name));
        // The blank is a placeholder: DoAfterConfigure puts the year or the title of the side in
        // its place on each run.
        column->Title()->SetCaption(QStringLiteral(" "));
        if (QByteArray(name).startsWith("_Texto")) {
            column->Width = 350;
        } else {
            column->Alignment = reports::TTextAlignment::taRightJustify;
            column->Title()->Alignment = reports::TTextAlignment::taRightJustify;
        }
    }
    Orientation = reports::TfwPrinterOrientation::lpoLandscape;
    Oblong = true;
}

void TqrLDGReport::SetStatement(const QString &codigo, const QString &nombre)
{
    m_codigo = codigo;
    m_nombre = nombre;
}

int TqrLDGReport::Ejercicio() const
{
    return Options()->ValueOf(QStringLiteral("Ejercicio")).toInt();
}

QString TqrLDGReport::Mes() const
{
    return Options()->ValueOf(QStringLiteral("Mes")).toString();
}

int TqrLDGReport::Detalle() const
{
    return Options()->ValueOf(QStringLiteral("Detalle")).toInt();
}

QString TqrLDGReport::Consolidar() const
{
    return Options()->ValueOf(QStringLiteral("Consolidar")).toString().trimmed();
}

QString TqrLDGReport::Centro() const
{
    return Options()->ValueOf(QStringLiteral("Centro")).toString();
}

bool TqrLDGReport::ImputarIndirectos() const
{
    return Options()->ValueOf(QStringLiteral("ImputarIndirectos")).toBool();
}

QDate TqrLDGReport::FechaListado() const
{
    return ReportOptionDate(*Options(), QStringLiteral("FechaListado"));
}

int TqrLDGReport::Pagina() const
{
    return Options()->ValueOf(QStringLiteral("Pagina")).toInt();
}

void TqrLDGReport::SetOption(const QString &name, const QVariant &value)
{
    SetReportOption(*Options(), name, value);
}

void TqrLDGReport::ChooseMonths()
{
    ChooseReportMonths(*Options(), Mes());
}

void TqrLDGReport::ChooseCentres()
{
    ChooseReportCentres(*Options(), QStringLiteral("Centro"), QVariant());
}

QString TqrLDGReport::resultText(const char *field) const
{
    const dataset::Field *f = m_calc->ResultTable()->FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A missing field and a null both count as 0, so a row with 50 this year and a null the year
// before gets a comparative of 100.
Currency TqrLDGReport::resultAmount(const char *field) const
{
    const dataset::Field *f = m_calc->ResultTable()->FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

void TqrLDGReport::QueryEndData(bool &endData)
{
    // A result table that is not open counts as finished, and Eof is only asked of an open one.
    endData = !m_calc->ResultTable()->Active() || m_calc->ResultTable()->Eof();
}

void TqrLDGReport::DataGoNext()
{
    m_calc->ResultTable()->Next();
}

void TqrLDGReport::DoBeforeConfigure()
{
    // The analytic options are checked before any calculation starts. Calculate then prepares the
    // whole result before the first row is asked for.
    CheckAnalyticFilters(Centro(), QString(), ImputarIndirectos(), AccountParameters());
    TLDGInformeParams params;
    params.Codigo = m_codigo;
    params.Ejercicio = qint16(Ejercicio());
    params.Meses = Mes();
    params.Centro = Centro();
    params.ImputarIndirectos = ImputarIndirectos();
    params.Empresas = Consolidar();
    params.Detalle = Detalle();
    m_calc->Calculate(params);
    // The name found by the calculation replaces the one given to SetStatement, and the title has
    // to be set again to follow it.
    m_nombre = m_calc->Nombre();
    DesignTitle = QStringList {m_nombre};
}

void TqrLDGReport::DoAfterConfigure()
{
    reports::TLineReport *engine = LineReport();
    if (!engine)
        return;
    // The captions are matched by column name, so they fit a design with columns moved or left
    // out. With the option at 2023 the amounts are headed 2023 and 2022, whatever caption the
    // design carried.
    const QString year = QString::number(Ejercicio());
    const QString before = QString::number(Ejercicio() - 1);
    for (int i = 0; i < engine->ColumnsCount(); ++i) {
        reports::TLineReportCol &column = engine->Columns(i);
        const QString &name = column.Name;
        if (name == u"_ImporteEjercicioActualI" || name == u"_ImporteEjercicioActualD")
            column.Title().SetCaption(year);
        else if (statementBeforeColumn(name))
            column.Title().SetCaption(before);
        else if (name == u"_TextoI")
            column.Title().SetCaption(m_calc->TituloI());
        else if (name == u"_TextoD")
            column.Title().SetCaption(m_calc->TituloD());
        else if (name == u"_ComparativoI" || name == u"_ComparativoD")
            column.Title().SetCaption(QStringLiteral("%"));
    }
    engine->DrillDownSettings.Enabled = true;
    engine->DrillDownSettings.DataSize = 60;
    // The key is made from the row the result table stands on at that moment. A row whose line is
    // 0, or a table without that field, gets the account form of the key.
    engine->DrillDownSettings.OnGetValue = [this](reports::TCustomLineReport &, QString &value) {
        const dataset::Field *line = m_calc->ResultTable()->FindField(QStringLiteral("Linea"));
        value = StatementRowKey(
            line ? line->AsInteger() : 0, resultText("SubCuentaI").trimmed(), resultText("SubCuentaD").trimmed());
    };
}

void TqrLDGReport::DoBeforeGenerate(reports::TLineReport *report)
{
    if (!report)
        return;
    report->ListingDate = FechaListado();
    // The offset is one less than the first page wanted: page 5 gives 4. An option left empty, 0
    // or negative gives 0.
    report->PageOffset = Pagina() > 0 ? Pagina() - 1 : 0;
}

void TqrLDGReport::DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    if (band || !key.isValid() || key.isNull())
        return;
    const QString name = column ? column->Name : QString();
    const bool right = statementRightColumn(name);
    const bool yearBefore = statementBeforeColumn(name);
    // A key with separators arrives as a list and stands for an account row; a statement line
    // arrives as a single value and is handled at the end.
    if (key.typeId() == QMetaType::QVariantList) {
        const QVariantList parts = key.toList();
        if (!Consolidar().isEmpty())
            RaiseStop(QStringLiteral("No es posible ver el Detalle cuando se consolidan empresas"));
        // Part 0 is the SC mark, part 1 the left account and part 2 the right one: with 430 and
        // 400, a click on "_TextoD" opens 400. A click without a column takes the left side, and a
        // side without an account opens nothing.
        const QString account = parts.value(right ? 2 : 1).toString().trimmed();
        if (account.isEmpty())
            return;
        TLDGSingleBalanceKey balance;
        balance.Cuenta = account;
        balance.Ejercicio = yearBefore ? Ejercicio() - 1 : Ejercicio();
        balance.Mes = Mes();
        balance.Centro = Centro();
        balance.ImputarIndirectos = ImputarIndirectos();
        OpenModuleWindow(QStringLiteral("TkvLDG542DC"), SingleBalanceKey(balance), true);
        return;
    }
    bool ok = false;
    // Only a number above 0 is a line, the same limit StatementRowKey uses when it writes the key.
    const int linea = key.toString().toInt(&ok);
    if (!ok || linea <= 0)
        return;
    m_calc->ShowLineDetail({.Linea = linea, .EjercicioAnterior = yearBefore, .Derecha = right});
}

bool EnsureStatementView(TfwQueryViews &views, TqrLDGReport &report)
{
    // The view is named after the code in the report, so SetStatement must come first. An existing
    // view is left as it is, with whatever design it holds. The standard design is set before
    // SaveView, which receives nothing but the name.
    const QString name = StatementViewName(report.Codigo());
    if (views.Exists(name))
        return false;
    report.SetStandardDesign();
    views.SaveView(name);
    return true;
}

} // namespace talvo::kvLDG542I
