/*
 * Runs a report a user has designed: it fills the SQL text with the company, the user's filters
 * and the options, opens it as a confined query with a time limit, and sets up a line-report
 * engine over the open result. The engine calls back for drill-down, column widths, preview and
 * the end of generation, when the query is closed and the engine released. Designs and each user's
 * last values are kept as form text through store objects that can read and write a live report
 * directly. Lookup lists and the designer's SQL test follow the same confined reading or
 * placeholder rules.
 */
#include "customisation/modules/kvCustomerQueryLineReport.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSettings>
#include <optional>
#include <utility>

#include "customisation/host/CustomisationServices.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/util/fwException.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "reports/ReportEngine.h"

namespace talvo {

using reports::TAlignment;
using reports::TLineBandStyle;
using reports::TLineReport;
using reports::TLineReportBand;
using reports::TLineReportCol;
using reports::TLineReportOutput;
using reports::TLineSummaryLevel;
using reports::TLineSummaryOperation;
using reports::TReportEngineUnderlinePos;
using reports::TReportEngineUnderlineStyle;

namespace {

const QString kReportLineBreak = QStringLiteral("\r\n");
const QString kReportUserDataName = QStringLiteral("UserData");

TkvCustomerReportPreviewHooks previewHooks()
{
    // Fetched again at each use; `show` and `close` may be unset, so callers test them first.
    return CustomisationServices::Get(&TCustomisationServices::customerReportPreview);
}

TAlignment engineAlignment(TTextAlignment a)
{
    switch (a) {
    case TTextAlignment::taRightJustify:
        return TAlignment::taRightJustify;
    case TTextAlignment::taCenter:
        return TAlignment::taCenter;
    case TTextAlignment::taLeftJustify:
        break;
    }
    return TAlignment::taLeftJustify;
}

[[noreturn]] void badOptionValue(const TkvCustomerQueryReportOption &option)
{
    // Declared noreturn, which lets the branches of optionValue end on this call without returning
    // a value.
    throw EfwException(QStringLiteral("Opción ") + option.DisplayLabel + QStringLiteral(": Valor Incorrecto"));
}

QStringList trimmedEntries(const QString &text)
{
    QStringList out;
    // Empty entries are kept because an entry's position is its value: in "No;;Si" the last one is
    // number 2, and dropping the gap would make it 1.
    for (const QString &e : text.split(u';'))
        out << e.trimmed();
    return out;
}

// "dddd, dd-mmmm-yyyy" of a single day; a range or unreadable text as it stands.
QString filterDateText(const QString &expression)
{
    // Period names are resolved first, because a name may stand for a range and only the resolved
    // text shows the ".." that marks one.
    const QString resolved = ResolvePeriodName(expression);
    if (resolved.contains(QStringLiteral("..")))
        return resolved;
    try {
        const QDateTime d = ParseUserDate(resolved);
        if (!d.isValid())
            return resolved;
        return FormatDateTime(QStringLiteral("dddd, dd-mmmm-yyyy"), d);
    } catch (const std::exception &) {
        // A text that is no date is printed as resolved.
        return resolved;
    }
}

const char *const StatementTimeoutSetting = "CustomerReports/StatementTimeoutSeconds";
constexpr int DefaultStatementTimeout = 5 * 60;

// What the confined run's refusals mean to the person running the report.
QString confinedRefusalText(const sql::SqlError &e)
{
    // A state not listed here gives an empty text, which OpenCustomerSql takes as the sign to pass
    // the error on unchanged.
    const QString state = e.sqlState();
    if (state == u"42501")
        return QStringLiteral("El informe no puede leer esos datos ni usar esas funciones del servidor: un informe "
                              "solo lee las tablas del programa, y nunca las contraseñas de los usuarios.");
    if (state == u"25006")
        return QStringLiteral("El informe solo puede leer datos: su SQL intenta modificarlos.");
    if (state == u"57014")
        return QStringLiteral("La consulta del informe se detuvo antes de terminar: se canceló o superó su tiempo "
                              "máximo de %1 segundos (%2).")
            .arg(CustomerReportStatementTimeout())
            .arg(QLatin1String(StatementTimeoutSetting));
    return QString();
}

} // namespace

int CustomerReportStatementTimeout(const QSettings *settings)
{
    const QVariant value = settings ? settings->value(QLatin1String(StatementTimeoutSetting))
                                    : QSettings().value(QLatin1String(StatementTimeoutSetting));
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // A missing, non-numeric, zero or negative setting falls back to 300 seconds, so the setting
    // cannot switch the limit off.
    return ok && seconds > 0 ? seconds : DefaultStatementTimeout;
}

void OpenCustomerSql(
    TfwQuery &query, TfwConnection *connection, const QString &sqlText, const std::function<bool()> &stopRequested)
{
    // The query object may be one used by an earlier run, so it is closed before its connection,
    // limits and text are replaced. Confinement and the timeout are set before Open, since they
    // have to hold for the statement it sends.
    query.Close();
    query.SetDBConnection(connection);
    query.setConfined(true);
    query.SetCommandTimeout(CustomerReportStatementTimeout());
    query.SetSQLText(sqlText);
    try {
        // "Detener" cancels the statement while the report waits for it.
        std::optional<sql::SqlSession::StopScope> stoppable;
        // The scope exists only when there is something to ask and a session to stop. It ends with
        // the try block, so it is already gone when a handler below runs.
        if (stopRequested && query.session())
            stoppable.emplace(*query.session(), stopRequested);
        query.Open();
    } catch (const sql::SqlError &e) {
        // A statement the user stopped says so alone.
        if (e.kind() == sql::SqlError::Kind::Canceled)
            throw;
        const QString text = confinedRefusalText(e);
        if (text.isEmpty())
            throw;
        // Kind, state and statement are carried over, so callers that test them see the same
        // error; only the message gains the explanation, with the server's own words after it.
        throw sql::SqlError(
            e.kind(), e.sqlState(), e.statement(), text + QStringLiteral("\nDetalle: ") + e.serverMessage());
    }
}

// ---- items

TkvCustomerQueryReportColTitle::TkvCustomerQueryReportColTitle(QObject *owner)
    : QObject(owner)
{
}

TkvCustomerQueryReportCol::TkvCustomerQueryReportCol(QObject *owner)
    : QObject(owner)
    , m_title(new TkvCustomerQueryReportColTitle(this))
{
}

QString TkvCustomerQueryReportCol::DisplayName() const
{
    return m_title->Caption.isEmpty() ? FieldName : m_title->Caption;
}

void TkvCustomerQueryReportCol::Assign(const TkvCustomerQueryReportCol &other)
{
    // Copies the design only. The title's values go into this column's own title object, and the
    // run-time links QueryField and EngineColumn are left alone, as they belong to one run of one
    // report.
    Alignment = other.Alignment;
    Format = other.Format;
    FieldName = other.FieldName;
    m_title->Alignment = other.m_title->Alignment;
    m_title->Caption = other.m_title->Caption;
    Total = other.Total;
    Width = other.Width;
    Color = other.Color;
    EnumeratedText = other.EnumeratedText;
}

TkvCustomerQueryReportFilter::TkvCustomerQueryReportFilter(QObject *owner)
    : QObject(owner)
{
}

QString TkvCustomerQueryReportFilter::DisplayName() const
{
    return DisplayLabel.isEmpty() ? FieldName : DisplayLabel;
}

void TkvCustomerQueryReportFilter::Assign(const TkvCustomerQueryReportFilter &other)
{
    FieldName = other.FieldName;
    FilterType = other.FilterType;
    EnumeratedText = other.EnumeratedText;
    DisplayLabel = other.DisplayLabel;
    Expression = other.Expression;
    LookupModule = other.LookupModule;
    LookupList = other.LookupList;
    LookupListTableName = other.LookupListTableName;
    LookupListKeyField = other.LookupListKeyField;
    LookupListListFields = other.LookupListListFields;
    Visible = other.Visible;
}

TkvCustomerQueryReportOption::TkvCustomerQueryReportOption(QObject *owner)
    : QObject(owner)
{
}

QString TkvCustomerQueryReportOption::DisplayName() const
{
    return DisplayLabel.isEmpty() ? Name : DisplayLabel;
}

void TkvCustomerQueryReportOption::Assign(const TkvCustomerQueryReportOption &other)
{
    Name = other.Name;
    OptionType = other.OptionType;
    EnumeratedText = other.EnumeratedText;
    DisplayLabel = other.DisplayLabel;
    Expression = other.Expression;
    Required = other.Required;
}

TkvCustomerQueryReportGroup::TkvCustomerQueryReportGroup(QObject *owner)
    : QObject(owner)
{
}

QString TkvCustomerQueryReportGroup::DisplayName(int index) const
{
    auto joined = [](const QStringList &list) {
        QStringList parts;
        for (const QString &s : list)
            parts << s.trimmed();
        return parts.join(u';');
    };
    // Joining the list before testing it treats a list of blank lines as empty. A group showing "
    // Cliente" and "Nombre " is called "Cliente;Nombre"; one with both lists blank and index 2 is
    // called "Grupo2".
    if (!FieldNamesShow.join(QString()).trimmed().isEmpty())
        return joined(FieldNamesShow);
    if (!FieldNames.join(QString()).trimmed().isEmpty())
        return joined(FieldNames);
    return QStringLiteral("Grupo") + QString::number(index);
}

void TkvCustomerQueryReportGroup::Assign(const TkvCustomerQueryReportGroup &other)
{
    FieldNames = other.FieldNames;
    FieldNamesShow = other.FieldNamesShow;
    ForceNewPage = other.ForceNewPage;
}

TkvCustomerQueryReportDrillDownItem::TkvCustomerQueryReportDrillDownItem(QObject *owner)
    : QObject(owner)
{
}

void TkvCustomerQueryReportDrillDownItem::Assign(const TkvCustomerQueryReportDrillDownItem &other)
{
    FieldNames = other.FieldNames;
    Module = other.Module;
    Title = other.Title;
}

TkvCustomerQueryReportColumns::TkvCustomerQueryReportColumns(QObject *owner)
    : TkvCustomerQueryCollection(owner)
{
}
TkvCustomerQueryReportFilters::TkvCustomerQueryReportFilters(QObject *owner)
    : TkvCustomerQueryCollection(owner)
{
}
TkvCustomerQueryReportOptions::TkvCustomerQueryReportOptions(QObject *owner)
    : TkvCustomerQueryCollection(owner)
{
}
TkvCustomerQueryReportGroups::TkvCustomerQueryReportGroups(QObject *owner)
    : TkvCustomerQueryCollection(owner)
{
}
TkvCustomerQueryReportDrillDown::TkvCustomerQueryReportDrillDown(QObject *owner)
    : TkvCustomerQueryCollection(owner)
{
}

// ---- the report

TkvCustomerQueryLineReport::TkvCustomerQueryLineReport(QObject *owner)
    : QObject(owner)
    , m_columns(new TkvCustomerQueryReportColumns(this))
    , m_filters(new TkvCustomerQueryReportFilters(this))
    , m_options(new TkvCustomerQueryReportOptions(this))
    , m_groups(new TkvCustomerQueryReportGroups(this))
    , m_drillDown(new TkvCustomerQueryReportDrillDown(this))
    , m_designFont(new reports::TfwReportFont(this))
    , m_designFontTitleCols(new reports::TfwReportFont(this))
    , m_query(new TfwQuery(this))
    , m_dataSource(new dataset::DataSource(this))
{
    m_designFontTitleCols->Style = reports::TfwReportFont::fsBold;
    m_query->setCursorType(dataset::CursorType::ForwardOnly);
    m_query->setLockType(dataset::LockType::ReadOnly);
    m_query->DisableControls();
    m_dataSource->setDataSet(m_query);
}

TkvCustomerQueryLineReport::~TkvCustomerQueryLineReport()
{
    // The preview may outlive the report: it lets go of the engine first.
    if (m_preview && previewHooks().close)
        previewHooks().close(m_preview);
    // The engine is also a child of this object, but QObject would delete the children in their
    // order of creation, the query and data source before it. Deleting it here removes it while
    // the data it refers to still exists.
    delete m_lineReport;
}

void TkvCustomerQueryLineReport::SetDesignFont(const QFont &font)
{
    m_designFont->setFromQFont(font);
}

void TkvCustomerQueryLineReport::SetDesignFontTitleCols(const QFont &font)
{
    m_designFontTitleCols->setFromQFont(font);
}

void TkvCustomerQueryLineReport::Run()
{
    // Being a local object, the guard clears the status text on every way out, including an
    // exception from a wrong filter or a failed query.
    struct StatusGuard {
        StatusGuard() { reports::ShowQueryReportStatus(QStringLiteral("Procesando SQL...")); }
        ~StatusGuard() { reports::ShowQueryReportStatus(QString()); }
    } status;
    TfwHourglass hourglass;
    Execute();
}

void TkvCustomerQueryLineReport::Execute()
{
    m_preview = nullptr;
    TfwHourglass hourglass;
    m_query->Close();
    DoPrepareColumns();
    // The SQL is built before anything is opened, so a wrong filter or option value ends the run
    // here without reaching the server.
    const QString sql = BuildSql();
    DoSetupQuery();
    OpenCustomerSql(*m_query, SessionConnection, sql, StopRequested);
    DoAfterOpenQuery();
    DoAfterQuery();
    DoBeforeConfigure();
    // Has to come after the query is open: the configuration looks up each column's field in the
    // result to choose its format and width.
    ConfigureReport();
    DoAfterConfigure();
    // This method's hourglass ends before the engine takes over, which may ask for a printer or
    // show the preview.
    hourglass.restore();
    m_lineReport->Execute();
}

bool WhereNeedsAnd(const QString &text, int position)
{
    // `position` is where the filters placeholder starts, and 5 is the length of "WHERE": an
    // earlier position leaves no room for the word in front of it. Searching back from position -
    // 5 finds the nearest WHERE that ends before the placeholder.
    if (position < 5)
        return false;
    const int where = text.lastIndexOf(QStringLiteral("WHERE"), position - 5, Qt::CaseInsensitive);
    if (where < 0)
        return false;
    int i = where + 5;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\r' || text.at(i) == u'\n'))
        ++i;
    // The first character after WHERE decides. In "WHERE {FiltrosUsuario}" it is "{", the filters
    // open the condition and no AND is needed; in "WHERE Tipo = 1 {FiltrosUsuario}" it is "T", so
    // the filters must be joined to what is there.
    return i < text.size() && text.at(i) != u'{';
}

QString TkvCustomerQueryLineReport::BuildUserFilters()
{
    QStringList conditions;
    TfwFieldFilterParser parser;
    parser.SetUseFieldNameAsIs(true);
    for (int i = 0; i < m_filters->Count(); ++i) {
        const TkvCustomerQueryReportFilter *f = m_filters->Items(i);
        // A filter the user left empty adds no condition, so the report covers all its values.
        if (f->FieldName.isEmpty() || f->Expression.isEmpty())
            continue;
        QString values;
        // The parser receives the list with bars, so "Abierto;Cerrado" becomes "|Abierto|Cerrado".
        // A boolean filter without a list of its own gets No and Si, and is compared as an integer
        // below.
        if (!f->EnumeratedText.trimmed().isEmpty())
            values = u'|' + QString(f->EnumeratedText).replace(u';', u'|');
        else if (f->FilterType == TkvCustomerQueryReportTypes::qrfBoolean)
            values = QStringLiteral("|No|Si|");
        FilterFieldType type = FilterFieldType::String;
        switch (f->FilterType) {
        case TkvCustomerQueryReportTypes::qrfInteger:
        case TkvCustomerQueryReportTypes::qrfBoolean:
            type = FilterFieldType::Integer;
            break;
        case TkvCustomerQueryReportTypes::qrfNumeric:
            type = FilterFieldType::Float;
            break;
        case TkvCustomerQueryReportTypes::qrfDateTime:
            type = FilterFieldType::DateTime;
            break;
        case TkvCustomerQueryReportTypes::qrfString:
            break;
        }
        // A name with a space needs brackets to be one identifier: Fecha Alta becomes [Fecha
        // Alta]. Other names go in as written, so a qualified one such as
        // AlbaranesVentasCab.Numero stays whole.
        const QString column = f->FieldName.contains(u' ') ? u'[' + f->FieldName + u']' : f->FieldName;
        // One filter that cannot be read stops the whole run with its label, instead of being
        // dropped and letting the report show more rows than asked for.
        if (!parser.Parse(f->Expression, column, type, values, false))
            throw EfwException(QStringLiteral("Filtro ") + f->DisplayLabel + QStringLiteral(": ") + parser.ErrorText());
        const QString condition = parser.SQLText();
        // The brackets keep an OR inside one filter from reaching past the AND that joins it to
        // the next. The joined text has no leading AND; BuildSql adds it where the statement needs
        // one.
        if (!condition.isEmpty())
            conditions << u'(' + condition + u')';
    }
    return conditions.join(QStringLiteral(" AND") + kReportLineBreak + QStringLiteral("    "));
}

QString TkvCustomerQueryLineReport::optionValue(const TkvCustomerQueryReportOption &option) const
{
    const QString &value = option.Expression;
    switch (option.OptionType) {
    case TkvCustomerQueryReportTypes::qroInteger: {
        if (!option.EnumeratedText.trimmed().isEmpty()) {
            const QStringList entries = trimmedEntries(option.EnumeratedText);
            for (int i = 0; i < entries.size(); ++i)
                if (entries.at(i).compare(value.trimmed(), Qt::CaseInsensitive) == 0)
                    return QString::number(i);
            badOptionValue(option);
        }
        // The typed text reaches the statement only as a number.
        static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
        if (!integer.match(value.trimmed()).hasMatch())
            badOptionValue(option);
        return value.trimmed();
    }
    case TkvCustomerQueryReportTypes::qroNumeric: {
        // Accepts a comma or a point as the decimal mark and writes a point, so "12,5" becomes
        // 12.5. Two separators do not match: "1.234,5" is refused.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
        const QString text = value.trimmed();
        if (!number.match(text).hasMatch())
            badOptionValue(option);
        return QString(text).replace(u',', u'.');
    }
    case TkvCustomerQueryReportTypes::qroDateTime:
        return SqlDateTimeLiteral(ParseUserDate(value));
    case TkvCustomerQueryReportTypes::qroBoolean: {
        const QString text = value.trimmed();
        if (text.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        if (text.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
        badOptionValue(option);
    }
    case TkvCustomerQueryReportTypes::qroDateRange: {
        // The result starts with its own operator, so in the SQL the placeholder follows the
        // column directly: "Fecha {Periodo}" becomes "Fecha BETWEEN ... AND ...". A range open at
        // one end leaves the missing date null and turns into a single comparison.
        QDate from, to;
        ParseDateRangeText(ResolvePeriodName(value), from, to);
        if (from.isNull() && !to.isNull())
            return QStringLiteral(" <= ") + SqlEndOfDayLiteral(to);
        // The upper limit is the end of its day, so that rows with a time of day on the last date
        // are still included; the lower limit is the start date itself.
        if (to.isNull())
            return QStringLiteral(" >= ") + SqlDateTimeLiteral(from);
        return QStringLiteral(" BETWEEN ") + SqlDateTimeLiteral(from) + QStringLiteral(" AND ")
            + SqlEndOfDayLiteral(to);
    }
    case TkvCustomerQueryReportTypes::qroString:
    case TkvCustomerQueryReportTypes::qroFilename:
        break;
    }
    // The author writes the placeholder inside quotes: the literal without its own.
    const QString literal = sql::quotedString(value);
    // Cutting the first and last character keeps the inside of the literal with the escaping
    // quotedString gave it. The text is therefore only valid between the quotes written in the
    // report's SQL.
    return literal.mid(1, literal.size() - 2);
}

QString TkvCustomerQueryLineReport::BuildSql()
{
    QString text;
    for (const QString &line : SQL)
        text += line + kReportLineBreak;
    // Remembered before the replacement, since afterwards nothing in the text shows that the
    // company was asked for. The order of the steps matters as well: the filters go in before the
    // options, while WhereNeedsAnd can still recognise a placeholder by its brace.
    const bool hasCompany = text.contains(EmpresaPlaceholder, Qt::CaseInsensitive);
    if (hasCompany)
        text.replace(EmpresaPlaceholder, QString::number(Company), Qt::CaseInsensitive);
    QString filters = BuildUserFilters();
    const int at = text.indexOf(FiltrosUsuarioPlaceholder, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // A statement that names the company already has a condition, so the filters are joined
        // with AND. For company 3, "WHERE Empresa = {Empresa} {FiltrosUsuario}" becomes "WHERE
        // Empresa = 3  AND (...)". With no filters the placeholder is replaced by nothing and no
        // AND is left behind.
        if (!filters.isEmpty() && (hasCompany || WhereNeedsAnd(text, at)))
            filters = QStringLiteral(" AND ") + filters;
        text.replace(FiltrosUsuarioPlaceholder, filters, Qt::CaseInsensitive);
    }
    for (int i = 0; i < m_options->Count(); ++i) {
        const TkvCustomerQueryReportOption *o = m_options->Items(i);
        if (o->Name.isEmpty() || o->Expression.isEmpty())
            continue;
        const QString placeholder = u'{' + o->Name + u'}';
        // Worked out even when the SQL does not contain the placeholder, so a wrong value in an
        // unused option still stops the run.
        const QString value = optionValue(*o);
        if (text.contains(placeholder, Qt::CaseInsensitive))
            text.replace(placeholder, value, Qt::CaseInsensitive);
    }
    return text;
}

// ---- output

int TkvCustomerQueryLineReport::AutoColumnWidth(const dataset::Field *field, int zeroWidth)
{
    // Without a field or a usable character width a fixed 76 is returned, so the column still has
    // room on the page.
    if (!field || zeroWidth <= 0)
        return 76;
    int chars = field->DisplayWidth();
    // Decimal fields are held to 12 characters. With a zero 7 wide, such a field takes at most 12
    // * 7 + 4 = 88, a text of 30 characters takes 214, and one of 60 would take 424 and is cut to
    // 400.
    if (field->DataType() == dataset::FieldType::BCD)
        chars = qMin(chars, 12);
    return qMin(chars * zeroWidth + 4, 400);
}

int TkvCustomerQueryLineReport::AutoColumnWidth(const dataset::Field *field, const QFont &font)
{
    // Font metrics need a running GUI application, so a run without one uses the fixed width.
    if (!field || !qGuiApp)
        return 76;
    try {
        return AutoColumnWidth(field, QFontMetrics(font).horizontalAdvance(QLatin1Char('0')));
    } catch (...) {
        // Measuring never stops a run.
        return 76;
    }
}

QString TkvCustomerQueryLineReport::filterLine() const
{
    QStringList items;
    for (int i = 0; i < m_filters->Count(); ++i) {
        const TkvCustomerQueryReportFilter *f = m_filters->Items(i);
        // Only filters with a value are printed, joined as in "Cliente: 100; Serie: A". The
        // Visible flag is not consulted, so a hidden filter that restricts the rows is still named
        // on paper.
        if (f->Expression.isEmpty())
            continue;
        const QString value
            = f->FilterType == TkvCustomerQueryReportTypes::qrfDateTime ? filterDateText(f->Expression) : f->Expression;
        items << f->DisplayName() + QStringLiteral(": ") + value;
    }
    return items.join(QStringLiteral("; "));
}

void TkvCustomerQueryLineReport::ConfigureReport()
{
    // Each run gets a new engine, so bands, titles and columns of an earlier one cannot pile up.
    // The callbacks capture `this`; the engine is a child of this report, so it does not outlive
    // what they point to.
    delete m_lineReport;
    m_lineReport = new TLineReport(this);
    TLineReport &r = *m_lineReport;
    r.OnDrillDown = [this](reports::TCustomLineReport &, TLineReportCol *col, TLineReportBand *band,
                        const QVariant &values) { DoDrillDown(col, band, values); };
    r.OnColumnWidthsChanged = [this](reports::TCustomLineReport &) { DoColumnWidthsChanged(); };
    r.BeforeGenerate
        = [this](reports::TCustomLineReport &engine) { DoBeforeGenerate(static_cast<TLineReport *>(&engine)); };
    r.AfterGenerateEvent = [this](reports::TCustomLineReport &) { ReportAfterGenerate(); };
    r.OnShowViewer = [this](reports::TCustomLineReport &) { ShowPreview(); };
    r.OnAccumulateTotals = [this](reports::TCustomLineReport &) { AccumulateTotals(); };
    r.OnResetTotals = [this](reports::TCustomLineReport &, TLineSummaryLevel) { ResetTotals(); };
    r.OnRefreshRequest = [this](reports::TCustomLineReport &) { RefreshPreview(); };
    // Zero on a first run, or the place the viewer was at before RefreshPreview started the report
    // again.
    r.ViewerRecNo = ViewerRecNo;
    r.ViewerRowOffset = ViewerRowOffset;
    r.SetDataSource(m_dataSource);

    switch (Output) {
    case 0:
        r.SetOutput(TLineReportOutput::roScreen);
        break;
    case 1:
        r.SetOutput(TLineReportOutput::roPrinter);
        break;
    case 2:
        // A ".txt" chosen in the export dialog: the tab-delimited text file.
        r.SetOutput(TLineReportOutput::roExport);
        r.ExportFileSettings().Delimiter = QChar(9);
        break;
    case 5:
        r.SetOutput(TLineReportOutput::roPDF);
        break;
    // Any output number not named above, 3 and 4 among them, gives a spreadsheet.
    default:
        r.SetOutput(TLineReportOutput::roXLS);
    }
    r.AskPrinter = Output == 1;
    // The file was chosen beforehand and is in FileName, so the engine must not ask a second time.
    r.ExportFileSettings().AskFileName = false;
    r.ExportFileSettings().SetFileName(FileName);

    r.SetFont(m_designFont->toQFont());
    r.SetFontTitleCols(m_designFontTitleCols->toQFont());
    // An orientation that is neither of the two leaves the printer settings as the engine has
    // them.
    if (Orientation == TkvCustomerQueryReportTypes::lpoLandscape)
        r.PrinterSettings().Orientation = reports::TPrinterOrientation::poLandscape;
    else if (Orientation == TkvCustomerQueryReportTypes::lpoPortrait)
        r.PrinterSettings().Orientation = reports::TPrinterOrientation::poPortrait;
    r.Oblong = Oblong;
    r.OblongColor = reports::ToQColor(OblongColor);
    r.PrinterSettings().MarginLeft = MarginLeft;

    // Company, date, page number, user and filter line go only to the printer and the PDF; the
    // screen and the export files start with the design's own titles.
    const bool printed = Output == 1 || Output == 5;
    if (printed) {
        reports::TLineReportTitle &company = r.AddTitle();
        company.Caption = QString::number(Company) + QStringLiteral(" - ") + CompanyName;
        company.PrintDate = true;
        company.PrintPageNumber = true;
        reports::TLineReportTitle &user = r.AddTitle();
        user.Alignment = TAlignment::taRightJustify;
        user.Caption = CurrentUserName() + QStringLiteral("   ");
    }
    r.ReportTitle = QStringLiteral("TALVO");
    for (int i = 0; i < DesignTitle.size(); ++i) {
        reports::TLineReportTitle &t = r.AddTitle();
        t.Caption = DesignTitle.at(i);
        t.Alignment = TAlignment::taLeftJustify;
        QFont f = m_designFontTitleCols->toQFont();
        // The title font is bold by default, so bold is set explicitly both ways: on for the first
        // line, off for the others. The first line also completes the document title, as in "TALVO
        // - Ventas".
        f.setBold(i == 0);
        t.SetFont(f);
        if (i == 0)
            r.ReportTitle += QStringLiteral(" - ") + DesignTitle.at(i);
    }
    if (ShowFilters && printed) {
        const QString line = filterLine();
        if (!line.isEmpty()) {
            reports::TLineReportTitle &t = r.AddTitle();
            t.Caption = line;
            t.Alignment = TAlignment::taLeftJustify;
        }
    }

    m_drillDownMenu.clear();
    QStringList drillFields;
    for (int i = 0; i < m_drillDown->Count(); ++i) {
        const TkvCustomerQueryReportDrillDownItem *d = m_drillDown->Items(i);
        if (d->FieldNames.isEmpty())
            continue;
        // The entry's name carries its index in the definition, not its place in the menu, because
        // entries without fields are skipped here. DrillDownMenuClick reads the number back to
        // find the right entry.
        m_drillDownMenu.append({QStringLiteral("Drilldown") + QString::number(i), d->Title});
        drillFields << d->FieldNames.join(u';');
    }
    // The fields of all entries become one flat list: entries with A;B and C give "A;B;C".
    // DrillDownMenuClick cuts the values apart again by the same counts, so both must walk the
    // entries in the same order.
    r.DrillDownSettings.Fields = drillFields.join(u';');
    r.DrillDownSettings.Enabled = !m_drillDownMenu.isEmpty();

    int totals = 0;
    // The fields are resolved again on each run, because those of the previous result are gone
    // once its query was closed. A column whose name the result lacks gets null and is handled
    // below.
    for (int i = 0; i < m_columns->Count(); ++i) {
        TkvCustomerQueryReportCol *c = m_columns->Items(i);
        c->QueryField = m_query->FindField(c->FieldName);
    }
    for (int i = 0; i < m_columns->Count(); ++i) {
        TkvCustomerQueryReportCol *c = m_columns->Items(i);
        TLineReportCol &e = r.AddColumn();
        c->EngineColumn = &e;
        if (c->Total == TkvCustomerQueryReportTypes::lptSum) {
            e.Summary = TLineSummaryOperation::soSum;
            ++totals;
        } else if (c->Total == TkvCustomerQueryReportTypes::lptAverage) {
            e.Summary = TLineSummaryOperation::soAverage;
            ++totals;
        }
        e.Name = c->FieldName;
        e.SetColor(reports::ToQColor(c->Color));
        e.SetAlignment(engineAlignment(c->Alignment));
        e.Title().SetAlignment(engineAlignment(c->Alignment));
        // Without a caption the heading is the engine's own (the field's name).
        if (!c->Title()->Caption.isEmpty())
            e.Title().SetCaption(c->Title()->Caption);
        e.SetDisplayFormat(c->Format);
        if (c->QueryField) {
            e.SetFieldName(c->QueryField->FieldName());
            // The list translates a number to the entry at that position, so it is given only to
            // numeric fields; on other fields the value prints as it is.
            if (!c->EnumeratedText.trimmed().isEmpty() && c->QueryField->IsNumeric()) {
                const QStringList items = trimmedEntries(c->EnumeratedText);
                e.SetEnumList(&items);
            }
        } else {
            // A column the SQL does not return prints empty.
            e.SetContentsType(reports::TLineContentsType::ctString);
        }
        // A width below 1 means "not set" and is measured from the field. The measure uses the
        // engine's font, so the design font has to be assigned before this loop.
        e.SetWidth(c->Width >= 1 ? c->Width : AutoColumnWidth(c->QueryField.data(), r.Font()));
    }

    // Only two group levels are printed: headings in navy, subtotals in grey.
    const QColor navy(0, 0, 0x80);
    const QColor grey(0x80, 0x80, 0x80);
    const QFont lines = m_designFont->toQFont();
    TLineReportBand *group1 = nullptr;
    TLineReportBand *summary1 = nullptr;
    // Groups after the second are ignored. The pointers to the first level's bands are kept
    // because the second pass restyles them.
    for (int g = 0; g < qMin(2, m_groups->Count()); ++g) {
        const TkvCustomerQueryReportGroup *group = m_groups->Items(g);
        TLineReportBand &b = r.AddBand();
        b.GroupBy = group->FieldNames.join(u';');
        b.GroupByShow = group->FieldNamesShow.join(u';');
        b.ForceNewPage = group->ForceNewPage;
        b.MarginLinesTop = 1;
        QFont f = lines;
        f.setUnderline(true);
        b.SetFont(f);
        b.FontColor = navy;
        b.AllowDrillDown = true;
        b.OnFillBand = [this](TLineReportBand &band, QString &text) { FillBand(band, text); };
        if (g == 1 && group1)
            group1->MarginLinesBottom = 1;
        // Without a total column there is nothing to sum, so the groups get headings only. The
        // first heading is still remembered, since a second group gives it a bottom margin.
        if (totals == 0) {
            if (g == 0)
                group1 = &b;
            continue;
        }
        TLineReportBand &s = r.AddBand();
        s.SetStyle(TLineBandStyle::bsSummary);
        s.SummaryLevel = g == 0 ? TLineSummaryLevel::sl1 : TLineSummaryLevel::sl2;
        s.UnderlineStyle = TReportEngineUnderlineStyle::usTotal;
        s.AllowDrillDown = true;
        s.ShowCount = true;
        // Heading and subtotal refer to each other by band name: this link leads to the heading
        // and FooterBand, below, leads back. Both need the names AddBand left on the bands.
        s.GroupBand = b.Name;
        QFont sf = lines;
        sf.setItalic(g == 0);
        s.SetFont(sf);
        s.FontColor = grey;
        s.OnFillBand = [this](TLineReportBand &band, QString &text) { FillBand(band, text); };
        b.FooterBand = s.Name;
        if (g == 0) {
            group1 = &b;
            summary1 = &s;
        } else {
            s.MarginLinesBottom = 1;
            // Only with a second level is the first one raised above it: its heading turns bold
            // italic and its subtotal bold navy. A report with one group keeps the plainer style
            // set in the first pass.
            if (group1 && summary1) {
                QFont g1 = group1->Font();
                g1.setBold(true);
                g1.setItalic(true);
                group1->SetFont(g1);
                QFont s1 = summary1->Font();
                s1.setBold(true);
                summary1->SetFont(s1);
                summary1->FontColor = navy;
            }
        }
    }
    // The closing band with the grand totals also depends on a total column, whether or not the
    // report has groups.
    if (totals > 0) {
        TLineReportBand &end = r.AddBand();
        end.Caption = QStringLiteral("TOTALES");
        end.SetStyle(TLineBandStyle::bsSummaryEndReport);
        end.ShowCount = true;
        end.MarginLinesTop = 1;
        end.UnderlinePos = TReportEngineUnderlinePos::upBottom;
        end.UnderlineStyle = TReportEngineUnderlineStyle::usTotal;
        QFont f = m_designFontTitleCols->toQFont();
        f.setBold(false);
        end.SetFont(f);
        end.FontColor = reports::ToQColor(m_designFontTitleCols->Color);
    }
    DoBindReportData();
}

void TkvCustomerQueryLineReport::DoBindReportData()
{
    if (m_lineReport)
        m_lineReport->SetDataSource(m_dataSource);
}

void TkvCustomerQueryLineReport::DoDrillDown(TLineReportCol *column, TLineReportBand *, const QVariant &values)
{
    // A call without a column only stores the values, which wait for the menu choice that
    // DrillDownMenuClick receives. A call with a column opens the first entry's module at once.
    if (!column) {
        m_drillDownValues = values;
        return;
    }
    if (m_drillDown->Count() > 0)
        OpenDrillDownModule(m_drillDown->Items(0)->Module, values);
}

void TkvCustomerQueryLineReport::DrillDownMenuClick(const QString &itemName)
{
    if (!m_drillDownValues.isValid() || m_drillDownValues.isNull())
        return;
    // Takes the index back out of the names ConfigureReport gave the menu: "Drilldown2" leads to
    // entry 2. Other names, and numbers past the last entry, are ignored.
    static const QRegularExpression number(QStringLiteral("^Drilldown([0-9]{1,3})"));
    const QRegularExpressionMatch m = number.match(itemName);
    if (!m.hasMatch())
        return;
    const int entry = m.captured(1).toInt();
    if (entry < 0 || entry >= m_drillDown->Count())
        return;
    const TkvCustomerQueryReportDrillDownItem *item = m_drillDown->Items(entry);
    // A single value that is not a list cannot be divided among the entries, so it goes to the
    // module whole.
    if (m_drillDownValues.typeId() != QMetaType::QVariantList) {
        OpenDrillDownModule(item->Module, m_drillDownValues);
        return;
    }
    // Counts the fields of the entries before the chosen one. With two fields in entry 0 and one
    // in entry 1, choosing entry 1 starts at 2 and passes only the third value. Entries without
    // fields add nothing, which agrees with their being skipped in the flat list.
    int start = 0;
    for (int i = 0; i < entry; ++i)
        start += int(m_drillDown->Items(i)->FieldNames.size());
    const QVariantList all = m_drillDownValues.toList();
    QVariantList own;
    for (int i = start; i < start + item->FieldNames.size() && i < all.size(); ++i)
        own << all.at(i);
    OpenDrillDownModule(item->Module, own);
}

void TkvCustomerQueryLineReport::OpenDrillDownModule(const QString &module, const QVariant &values)
{
    const QString className = module.trimmed();
    if (className.isEmpty())
        return;
    OpenModuleWindow(className, values, false);
}

bool TkvCustomerQueryLineReport::IsViewing() const
{
    return m_lineReport && m_lineReport->Viewing();
}

void TkvCustomerQueryLineReport::DoColumnWidthsChanged()
{
    // Widths are taken over only while the viewer is showing; changes the engine reports at
    // another time do not reach the design.
    if (!IsViewing())
        return;
    // Pairs the columns by position, which holds because ConfigureReport adds the engine's columns
    // in the order of the design.
    for (int i = 0; i < m_columns->Count() && i < m_lineReport->ColumnsCount(); ++i)
        m_columns->Items(i)->Width = m_lineReport->Columns(i).Width();
    if (OnColumnWidthsSaved)
        OnColumnWidthsSaved();
}

void TkvCustomerQueryLineReport::ShowPreview()
{
    if (!previewHooks().show || !m_lineReport)
        return;
    m_preview = previewHooks().show(*this, *m_lineReport);
}

void TkvCustomerQueryLineReport::RefreshPreview()
{
    if (!m_preview || !m_lineReport || !m_lineReport->Viewing())
        return;
    // Read before the preview is closed, because closing may end the generation and release the
    // engine that holds them.
    const int recNo = m_lineReport->ViewerRecNo;
    const int offset = m_lineReport->ViewerRowOffset;
    // A guarded pointer, which turns null by itself if the preview is destroyed.
    QPointer<QObject> preview = m_preview;
    if (previewHooks().close)
        previewHooks().close(preview);
    // The engine is tested again because closing the preview can lead to ReportAfterGenerate,
    // which sets the pointer to null.
    if (m_lineReport)
        m_lineReport->ProcessMessages();
    m_preview = nullptr;
    if (recNo > 0) {
        // Set after the closing, since ReportAfterGenerate writes the same two fields and would
        // overwrite them. ConfigureReport then hands them to the new engine, so the viewer can
        // return to the same row.
        ViewerRecNo = recNo;
        ViewerRowOffset = offset;
        TfwHourglass hourglass;
        Run();
    }
}

void TkvCustomerQueryLineReport::ReportAfterGenerate()
{
    m_query->Close();
    DoAfterGenerate();
    // These pointers lead into the engine released below, so they are cleared before it goes.
    for (int i = 0; i < m_columns->Count(); ++i)
        m_columns->Items(i)->EngineColumn = nullptr;
    if (TLineReport *r = m_lineReport) {
        // The viewer's place is saved while the engine still exists, with negative values raised
        // to 0.
        ViewerRecNo = qMax(0, r->ViewerRecNo);
        ViewerRowOffset = qMax(0, r->ViewerRowOffset);
        // The engine is still on its own call stack: it goes once that returns.
        m_lineReport = nullptr;
        r->deleteLater();
    }
}

// ---- the store

TkvCustomerQueryLineReportStore::TkvCustomerQueryLineReportStore(QObject *owner)
    : QObject(owner)
    , m_defaults(new TkvCustomerQueryLineReport(this))
{
}

namespace {
// Chooses the object the store works on: the bound report, or the store's own default report when
// none is bound or the bound one has been destroyed. The accessors below all go through it, so the
// result is not null.
TkvCustomerQueryLineReport *TkvCustomerQueryLineReportStoreTarget(
    const QPointer<TkvCustomerQueryLineReport> &report, TkvCustomerQueryLineReport *defaults)
{
    return report ? report.data() : defaults;
}
} // namespace

QStringList TkvCustomerQueryLineReportStore::sql() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->SQL;
}
// With a report bound, reading form text into the store changes that report directly through
// setters like this one; there is no separate step to apply the SQL, titles, collections or fonts.
void TkvCustomerQueryLineReportStore::setSql(const QStringList &lines)
{
    TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->SQL = lines;
}
QStringList TkvCustomerQueryLineReportStore::designTitle() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->DesignTitle;
}
void TkvCustomerQueryLineReportStore::setDesignTitle(const QStringList &lines)
{
    TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->DesignTitle = lines;
}
FormCollection *TkvCustomerQueryLineReportStore::columns() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->Columns();
}
FormCollection *TkvCustomerQueryLineReportStore::filters() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->Filters();
}
FormCollection *TkvCustomerQueryLineReportStore::options() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->Options();
}
FormCollection *TkvCustomerQueryLineReportStore::drillDown() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->DrillDown();
}
FormCollection *TkvCustomerQueryLineReportStore::groups() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->Groups();
}
reports::TfwReportFont *TkvCustomerQueryLineReportStore::designFont() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->DesignFont();
}
reports::TfwReportFont *TkvCustomerQueryLineReportStore::designFontTitleCols() const
{
    return TkvCustomerQueryLineReportStoreTarget(m_report, m_defaults)->DesignFontTitleCols();
}

QString TkvCustomerQueryLineReportStore::ToText() const
{
    RegisterCustomerQueryReportClasses();
    return writeFormText(this);
}

void TkvCustomerQueryLineReportStore::FromText(const QString &text)
{
    // Registration comes first because the reader creates the collections' items by class name.
    RegisterCustomerQueryReportClasses();
    readFormText(text, this);
}

// These five settings are fields of the store itself and do not pass through to the report, so
// after FromText they reach it only by this call. Without a bound report it does nothing.
void TkvCustomerQueryLineReportStore::CopySettingsToReport() const
{
    if (!m_report)
        return;
    m_report->Orientation = Orientation;
    m_report->Oblong = Oblong;
    m_report->OblongColor = OblongColor;
    m_report->MarginLeft = MarginLeft;
    m_report->ShowFilters = ShowFilters;
}

// Binds the store and copies the five settings the other way, from report to store. They are a
// snapshot: a setting changed in the report afterwards is not seen by ToText until the store is
// bound again.
void BindReportStore(TkvCustomerQueryLineReportStore &store, TkvCustomerQueryLineReport &report, bool clearFilters)
{
    // Done before binding, so the store sees the report's filter collection already empty.
    if (clearFilters)
        report.Filters()->clear();
    store.Bind(&report);
    store.Orientation = report.Orientation;
    store.Oblong = report.Oblong;
    store.OblongColor = report.OblongColor;
    store.MarginLeft = report.MarginLeft;
    store.ShowFilters = report.ShowFilters;
}

void RegisterCustomerQueryReportClasses()
{
    // Covers the designs and the users' values together, so either kind of text can be read
    // whichever is used first. A further class that appears in these texts needs its line here.
    static const bool done = [] {
        FormClassRegistry::registerClass<TkvCustomerQueryLineReportStore>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportCol>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportColTitle>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportFilter>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportOption>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportGroup>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportDrillDownItem>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportColumns>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportFilters>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportOptions>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportGroups>();
        FormClassRegistry::registerClass<TkvCustomerQueryReportDrillDown>();
        FormClassRegistry::registerClass<TfwModuleCustomerQueryLineReportUserStore>();
        FormClassRegistry::registerClass<reports::TfwReportFont>();
        return true;
    }();
    Q_UNUSED(done);
}

// Stops at the first required option without a value. BuildSql passes over options without a value
// and makes no complaint, so this check belongs before the run.
void CheckRequiredOptions(const TkvCustomerQueryLineReport &report)
{
    const TkvCustomerQueryReportOptions *options = report.Options();
    for (int i = 0; i < options->Count(); ++i) {
        const TkvCustomerQueryReportOption *o = options->Items(i);
        if (o->Required && o->Expression.isEmpty())
            RaiseStop(
                QStringLiteral("La opción ") + o->DisplayLabel + QStringLiteral(" no puede quedarse sin rellenar"));
    }
}

// ---- per-user values

TfwModuleCustomerQueryLineReportUserStore::TfwModuleCustomerQueryLineReportUserStore(QObject *owner)
    : QObject(owner)
    , m_filters(new TkvCustomerQueryReportFilters(this))
    , m_options(new TkvCustomerQueryReportOptions(this))
{
}

// Gives the live report's filters once UseReport has named one, and the store's own collection
// otherwise. Save uses the first way, so nothing is copied; Restore uses the second, so that
// stored text is compared with the report before it changes anything.
TkvCustomerQueryReportFilters *TfwModuleCustomerQueryLineReportUserStore::Filters() const
{
    return m_report ? m_report->Filters() : m_filters;
}

TkvCustomerQueryReportOptions *TfwModuleCustomerQueryLineReportUserStore::Options() const
{
    return m_report ? m_report->Options() : m_options;
}

TkvCustomerReportUserValues::TkvCustomerReportUserValues(sql::SqlSession *session, const QString &reportName, int user)
    : m_session(session)
    , m_moduleId(QStringLiteral("Report_") + reportName)
    , m_user(user)
{
}

int TkvCustomerReportUserValues::Restore(TkvCustomerQueryLineReport &report) const
{
    RegisterCustomerQueryReportClasses();
    // Values come only from this user's store, never from the definition.
    for (int i = 0; i < report.Filters()->Count(); ++i)
        report.Filters()->Items(i)->Expression.clear();
    for (int i = 0; i < report.Options()->Count(); ++i)
        report.Options()->Items(i)->Expression.clear();
    TfwModuleUserStore store(m_session, m_moduleId, m_user);
    store.Load();
    const QString text = store.ReadObjectText(kReportUserDataName, QString());
    if (text.isEmpty())
        return -1;
    TfwModuleCustomerQueryLineReportUserStore stored;
    try {
        readFormText(text, &stored);
    } catch (const std::exception &) {
        // An unreadable store restores nothing.
        return -1;
    }
    // Position and name must both agree, as the design may have changed since the values were
    // saved. If filters Cliente and Fecha have been swapped, neither value comes back, and a date
    // is not put into the customer filter.
    for (int i = 0; i < stored.Filters()->Count() && i < report.Filters()->Count(); ++i) {
        TkvCustomerQueryReportFilter *to = report.Filters()->Items(i);
        if (stored.Filters()->Items(i)->FieldName.compare(to->FieldName, Qt::CaseInsensitive) == 0)
            to->Expression = stored.Filters()->Items(i)->Expression;
    }
    for (int i = 0; i < stored.Options()->Count() && i < report.Options()->Count(); ++i) {
        TkvCustomerQueryReportOption *to = report.Options()->Items(i);
        if (stored.Options()->Items(i)->Name.compare(to->Name, Qt::CaseInsensitive) == 0)
            to->Expression = stored.Options()->Items(i)->Expression;
    }
    return stored.CurrentNode;
}

void TkvCustomerReportUserValues::Save(TkvCustomerQueryLineReport &report, int currentNode) const
{
    RegisterCustomerQueryReportClasses();
    try {
        TfwModuleCustomerQueryLineReportUserStore stored;
        // The text is written straight from the report's collections, so the report must stay
        // alive until writeFormText has returned.
        stored.UseReport(&report);
        stored.CurrentNode = currentNode;
        TfwModuleUserStore store(m_session, m_moduleId, m_user);
        store.Load();
        store.WriteObjectText(kReportUserDataName, writeFormText(&stored));
    } catch (const std::exception &) {
        // The values are a convenience: losing them never stops the window.
    }
}

// ---- lookup lists

bool IsPlainSqlIdentifier(const QString &name)
{
    // Allows one qualifier: "dbo.Clientes" passes, while "a.b.c", a name with a space or one in
    // brackets does not. Names are placed in the lookup SQL unquoted, so this test keeps anything
    // but identifiers out of it.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return plain.match(name).hasMatch();
}

TkvLookupListParts ParseLookupListParameter(const QString &parameter, const QString &filterLabel)
{
    TkvLookupListParts parts;
    // The parameter looks like "|Clientes|Codigo|Codigo;Nombre": table, key field and list fields.
    // Because it starts with a bar, piece 0 is empty and the counting starts at 1. Pieces left out
    // at the end read as empty text instead of failing.
    const QStringList pieces = parameter.split(u'|');
    auto piece = [&pieces](int i) { return i < pieces.size() ? pieces.at(i).trimmed() : QString(); };
    parts.TableName = piece(1);
    parts.KeyField = piece(2);
    for (const QString &f : piece(3).split(u';', Qt::SkipEmptyParts))
        parts.ListFields << f.trimmed();
    auto refuse = [&filterLabel](const QString &name) {
        const QString what = QStringLiteral("la lista de selección tiene un nombre no válido: ") + name;
        const QString prefix
            = filterLabel.isEmpty() ? QStringLiteral("Lista de selección") : QStringLiteral("Filtro ") + filterLabel;
        throw EfwException(prefix + QStringLiteral(": ") + what);
    };
    // An empty table or key is let through here; OpenList answers it with false instead of an
    // error. A list field, below, has to be a valid name.
    for (const QString &name : QStringList {parts.TableName, parts.KeyField})
        if (!name.isEmpty() && !IsPlainSqlIdentifier(name))
            refuse(name);
    for (const QString &name : parts.ListFields)
        if (!IsPlainSqlIdentifier(name))
            refuse(name);
    return parts;
}

QString LookupListSql(const TkvLookupListParts &parts, bool hasCompany, int company)
{
    // Without list fields the key is also what the list shows. For company 3, table Clientes, key
    // Codigo and field Nombre the lines read SELECT Nombre, FROM Clientes, WHERE Empresa = 3,
    // ORDER BY Codigo.
    const QStringList fields = parts.ListFields.isEmpty() ? QStringList {parts.KeyField} : parts.ListFields;
    QStringList lines {QStringLiteral("SELECT ") + fields.join(u','), QStringLiteral("FROM ") + parts.TableName};
    if (hasCompany)
        lines << QStringLiteral("WHERE Empresa = ") + QString::number(company);
    lines << QStringLiteral("ORDER BY ") + parts.KeyField;
    return lines.join(kReportLineBreak);
}

TluCustomerQueryLineReport::TluCustomerQueryLineReport(QObject *owner)
    : TfwLookUpList(owner)
{
}

void TluCustomerQueryLineReport::PrepareList()
{
    TfwLookUpList::PrepareList();
    // The query is created on the first preparation and used again for later lists; only its
    // creation needs the connection to be there.
    if (!m_query) {
        if (!SessionConnection)
            throw dataset::DatabaseError(QStringLiteral("No hay conexión con la base de datos"));
        m_query = new TfwQuery(this);
        m_query->setLockType(dataset::LockType::ReadOnly);
    }
    SetListDataSet(m_query);
}

bool TluCustomerQueryLineReport::OpenList()
{
    const QString parameter = GetFilterValue().toString();
    // The leading bar marks the value as a lookup definition. Without it there is no list to open,
    // and the previous one is left untouched.
    if (!parameter.startsWith(u'|'))
        return false;
    m_query->Close();
    // Cleared before the new definition is read, so an incomplete or refused one does not leave
    // the field names of the previous list behind.
    SetKeyField(QString());
    SetListField(QString());
    const TkvLookupListParts parts = ParseLookupListParameter(parameter, QString());
    if (parts.TableName.isEmpty() || parts.KeyField.isEmpty())
        return false;
    // The names come from the report's definition: read as its SQL is.
    bool hasCompany = true;
    try {
        TfwQuery probe;
        // Asks for no rows at all: the statement succeeds only if the table has an Empresa column,
        // which decides whether the list is limited to the current company.
        OpenCustomerSql(probe, SessionConnection, QStringLiteral("SELECT TOP 0 Empresa FROM ") + parts.TableName);
        probe.Close();
    } catch (const std::exception &) {
        // No company column (or no such table, which the list query then reports).
        hasCompany = false;
    }
    SetKeyField(parts.KeyField);
    SetListField(parts.ListFields.isEmpty() ? parts.KeyField : parts.ListFields.join(u';'));
    OpenCustomerSql(*m_query, SessionConnection, LookupListSql(parts, hasCompany, Company()));
    // Wide text fields are limited to 50 characters, so one of them does not take over the
    // drop-down list.
    for (dataset::Field *f : m_query->Fields())
        if (f->DisplayWidth() > 50)
            f->setDisplayWidth(50);
    // An empty list also answers false, the same as a definition that could not be used.
    return !m_query->IsEmpty();
}

// ---- the designer's test

TkvTestSqlResult BuildTestSql(const QString &sqlText, const TkvCustomerQueryLineReport &report, int company)
{
    TkvTestSqlResult result;
    QString text = sqlText;
    // The test runs without user filters: their placeholder is removed, and each option is
    // replaced below by a neutral sample of its type instead of the value the user typed.
    text.replace(EmpresaPlaceholder, QString::number(company), Qt::CaseInsensitive);
    text.replace(FiltrosUsuarioPlaceholder, QString(), Qt::CaseInsensitive);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < report.Options()->Count(); ++i) {
        const TkvCustomerQueryReportOption *o = report.Options()->Items(i);
        if (o->Name.isEmpty())
            continue;
        QString sample;
        switch (o->OptionType) {
        case TkvCustomerQueryReportTypes::qroString:
        case TkvCustomerQueryReportTypes::qroFilename:
            // Two quotes fit both ways of writing the placeholder: bare they are an empty literal,
            // and inside the quotes of '{Nombre}' they become '''', a literal holding one quote.
            sample = QStringLiteral("''");
            break;
        case TkvCustomerQueryReportTypes::qroInteger:
        case TkvCustomerQueryReportTypes::qroNumeric:
        case TkvCustomerQueryReportTypes::qroBoolean:
            sample = QStringLiteral("0");
            break;
        case TkvCustomerQueryReportTypes::qroDateTime:
            sample = SqlDateTimeLiteral(today);
            break;
        case TkvCustomerQueryReportTypes::qroDateRange: {
            // The sample for a range is today's date put through the filter parser. If it cannot
            // be parsed the sample stays empty and the placeholder is simply removed.
            TfwFieldFilterParser parser;
            parser.SetUseFieldNameAsIs(true);
            if (parser.Parse(today.toString(QStringLiteral("dd-MM-yyyy")), QString(), FilterFieldType::DateTime))
                sample = parser.SQLText();
            break;
        }
        }
        text.replace(u'{' + o->Name + u'}', sample, Qt::CaseInsensitive);
    }
    // Every known placeholder has been replaced by now, so a brace that is left names an option
    // the report does not define.
    const int open = text.indexOf(u'{');
    if (open >= 0) {
        const int close = text.indexOf(u'}', open);
        // Shows the placeholder up to its closing brace, or the rest of the text when there is
        // none, limited to 28 characters: "{Almacen}" appears whole.
        const QString piece = text.mid(open, close < 0 ? -1 : close - open + 1).left(28);
        result.Error = QStringLiteral("Debe crear la opción: ") + piece;
        // Searched in the author's text, because the replacements have shifted the positions in
        // the working copy. If the piece is not found there, the start is -1 and the length 0.
        result.SelStart = int(sqlText.indexOf(piece));
        result.SelLength = result.SelStart >= 0 ? int(piece.size()) : 0;
        return result;
    }
    // No opening brace is left at this point, so a closing one has no partner. Its place is not
    // worked out; the selection goes to the start.
    if (text.contains(u'}')) {
        result.Error
            = QStringLiteral("Error en definición de opciones o variables. Se ha encontrado un \"}\" sin \"{\"");
        result.SelStart = 0;
        result.SelLength = 0;
        return result;
    }
    result.Sql = text;
    return result;
}

QStringList ExampleCustomerReportSql()
{
    // The filters placeholder follows the company condition without an AND, because BuildSql adds
    // one when there are filters. With none, the WHERE clause is still complete.
    return {QStringLiteral("SELECT"), QStringLiteral("    AlbaranesVentasCab.Numero, Fecha, VenCliente, VenNombre,"),
        QStringLiteral("    Producto, Descripcion, Cantidad, PrecioVenta, DtoLinea1, DtoLinea2, Importe, "),
        QStringLiteral("    PrecioNeto = Case when Cantidad = 0 then 0 Else Importe / Cantidad end"),
        QStringLiteral("FROM"), QStringLiteral("    AlbaranesVentasCab"),
        QStringLiteral("LEFT JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = AlbaranesVentasLin.Empresa) AND"),
        QStringLiteral("      (AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero)"), QStringLiteral("WHERE"),
        QStringLiteral("    AlbaranesVentasCab.Empresa = {Empresa} {FiltrosUsuario}"), QStringLiteral("ORDER BY"),
        QStringLiteral("    AlbaranesVentasCab.Numero")};
}

} // namespace talvo
