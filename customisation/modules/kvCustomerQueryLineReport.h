#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/core/Color.h"
#include "platform/core/FormText.h"
#include "framework/data/fwLookUpList.h"
#include "reports/fwQueryReport.h"

class QSettings;

// Customer reports: a listing defined as one SQL SELECT with placeholders
// ("{Empresa}", "{FiltrosUsuario}", named options), its columns, filters,
// options, two group levels and drill-down entries; stored as form text in
// the Object of its _CustomerModules row and run to any output.
namespace talvo {

class TfwConnection;
class TfwQuery;
namespace sql {
class SqlSession;
}
namespace dataset {
class DataSource;
class Field;
} // namespace dataset
namespace reports {
class TLineReport;
class TLineReportCol;
class TLineReportBand;
} // namespace reports

class TkvCustomerQueryReportTypes {
    Q_GADGET
public:
    enum TkvPrinterOrientation { lpoDefault, lpoPortrait, lpoLandscape };
    Q_ENUM(TkvPrinterOrientation)
    enum TkvCustomerQueryReportTotal { lptNo, lptSum, lptAverage };
    Q_ENUM(TkvCustomerQueryReportTotal)
    enum TkvFilterType { qrfString, qrfInteger, qrfNumeric, qrfDateTime, qrfBoolean };
    Q_ENUM(TkvFilterType)
    enum TkvOptionType { qroString, qroInteger, qroNumeric, qroDateTime, qroBoolean, qroDateRange, qroFilename };
    Q_ENUM(TkvOptionType)
};
using TkvPrinterOrientation = TkvCustomerQueryReportTypes::TkvPrinterOrientation;
using TkvCustomerQueryReportTotal = TkvCustomerQueryReportTypes::TkvCustomerQueryReportTotal;
using TkvFilterType = TkvCustomerQueryReportTypes::TkvFilterType;
using TkvOptionType = TkvCustomerQueryReportTypes::TkvOptionType;
using reports::TTextAlignment;

class TkvCustomerQueryReportColTitle : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TTextAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportColTitle(QObject *owner = nullptr);
    TTextAlignment Alignment = TTextAlignment::taLeftJustify;
    QString Caption;
};

// One printed column.
class TkvCustomerQueryReportCol : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TTextAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(QString Format MEMBER Format)
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(talvo::TkvCustomerQueryReportColTitle *Title READ Title)
    Q_PROPERTY(talvo::TkvCustomerQueryReportTypes::TkvCustomerQueryReportTotal Total MEMBER Total)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(talvo::TColor Color MEMBER Color)
    Q_PROPERTY(QString EnumeratedText MEMBER EnumeratedText)
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportCol(QObject *owner = nullptr);
    TTextAlignment Alignment = TTextAlignment::taLeftJustify;
    QString Format;
    QString FieldName;
    TkvCustomerQueryReportColTitle *Title() const { return m_title; }
    TkvCustomerQueryReportTotal Total = TkvCustomerQueryReportTypes::lptNo;
    int Width = 0;
    TColor Color = colors::clWhite;
    QString EnumeratedText;

    // Not streamed: the run's result field and engine column.
    QPointer<dataset::Field> QueryField;
    reports::TLineReportCol *EngineColumn = nullptr;

    QString DisplayName() const;
    void Assign(const TkvCustomerQueryReportCol &other);

private:
    TkvCustomerQueryReportColTitle *m_title;
};

class TkvCustomerQueryReportFilter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("FormTextAlways", "FilterType")
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(talvo::TkvCustomerQueryReportTypes::TkvFilterType FilterType MEMBER FilterType)
    Q_PROPERTY(QString EnumeratedText MEMBER EnumeratedText)
    Q_PROPERTY(QString DisplayLabel MEMBER DisplayLabel)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString LookupModule MEMBER LookupModule)
    Q_PROPERTY(QString LookupList MEMBER LookupList)
    Q_PROPERTY(QString LookupListTableName MEMBER LookupListTableName)
    Q_PROPERTY(QString LookupListKeyField MEMBER LookupListKeyField)
    Q_PROPERTY(QString LookupListListFields MEMBER LookupListListFields)
    Q_PROPERTY(bool Visible MEMBER Visible)
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportFilter(QObject *owner = nullptr);
    QString FieldName;
    TkvFilterType FilterType = TkvCustomerQueryReportTypes::qrfString;
    QString EnumeratedText;
    QString DisplayLabel;
    QString Expression;
    QString LookupModule;
    QString LookupList;
    QString LookupListTableName;
    QString LookupListKeyField;
    QString LookupListListFields;
    bool Visible = true;

    QString DisplayName() const;
    void Assign(const TkvCustomerQueryReportFilter &other);
};

class TkvCustomerQueryReportOption : public QObject {
    Q_OBJECT
    Q_CLASSINFO("FormTextAlways", "OptionType,Required")
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(talvo::TkvCustomerQueryReportTypes::TkvOptionType OptionType MEMBER OptionType)
    Q_PROPERTY(QString EnumeratedText MEMBER EnumeratedText)
    Q_PROPERTY(QString DisplayLabel MEMBER DisplayLabel)
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(bool Required MEMBER Required)
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportOption(QObject *owner = nullptr);
    QString Name;
    TkvOptionType OptionType = TkvCustomerQueryReportTypes::qroString;
    QString EnumeratedText;
    QString DisplayLabel;
    QString Expression;
    bool Required = true;

    QString DisplayName() const;
    void Assign(const TkvCustomerQueryReportOption &other);
};

class TkvCustomerQueryReportGroup : public QObject {
    Q_OBJECT
    Q_CLASSINFO("FormTextAlways", "ForceNewPage")
    Q_PROPERTY(QStringList FieldNames MEMBER FieldNames)
    Q_PROPERTY(QStringList FieldNamesShow MEMBER FieldNamesShow)
    Q_PROPERTY(bool ForceNewPage MEMBER ForceNewPage)
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportGroup(QObject *owner = nullptr);
    QStringList FieldNames;
    QStringList FieldNamesShow;
    bool ForceNewPage = false;

    // The shown fields, else the group fields, ";"-joined; else "Grupo" + index.
    QString DisplayName(int index) const;
    void Assign(const TkvCustomerQueryReportGroup &other);
};

class TkvCustomerQueryReportDrillDownItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList FieldNames MEMBER FieldNames)
    Q_PROPERTY(QString Module MEMBER Module)
    Q_PROPERTY(QString Title MEMBER Title)
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportDrillDownItem(QObject *owner = nullptr);
    QStringList FieldNames;
    QString Module;
    QString Title;

    QString DisplayName() const { return Title; }
    void Assign(const TkvCustomerQueryReportDrillDownItem &other);
};

template<class Item> class TkvCustomerQueryCollection : public FormCollectionOf<Item> {
public:
    using FormCollectionOf<Item>::FormCollectionOf;
    Item *Items(int index) const { return this->item(index); }
    int Count() const { return this->count(); }
    Item *Add() { return this->add(); }
};

class TkvCustomerQueryReportColumns final : public TkvCustomerQueryCollection<TkvCustomerQueryReportCol> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportColumns(QObject *owner = nullptr);
};
class TkvCustomerQueryReportFilters final : public TkvCustomerQueryCollection<TkvCustomerQueryReportFilter> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportFilters(QObject *owner = nullptr);
};
class TkvCustomerQueryReportOptions final : public TkvCustomerQueryCollection<TkvCustomerQueryReportOption> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportOptions(QObject *owner = nullptr);
};
class TkvCustomerQueryReportGroups final : public TkvCustomerQueryCollection<TkvCustomerQueryReportGroup> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportGroups(QObject *owner = nullptr);
};
class TkvCustomerQueryReportDrillDown final : public TkvCustomerQueryCollection<TkvCustomerQueryReportDrillDownItem> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TkvCustomerQueryReportDrillDown(QObject *owner = nullptr);
};

// One entry of the drill-down menu of a run: "Drilldown" + the entry's number.
struct TkvDrillDownMenuItem {
    QString Name;
    QString Caption;
};

class TkvCustomerQueryLineReport;

// The preview of screen runs is CustomisationServices' customerReportPreview.

// The runtime object of one customer report.
class TkvCustomerQueryLineReport : public QObject {
    Q_OBJECT
public:
    explicit TkvCustomerQueryLineReport(QObject *owner = nullptr);
    ~TkvCustomerQueryLineReport() override;

    QStringList SQL;
    QStringList DesignTitle;
    TkvCustomerQueryReportColumns *Columns() const { return m_columns; }
    TkvCustomerQueryReportFilters *Filters() const { return m_filters; }
    TkvCustomerQueryReportOptions *Options() const { return m_options; }
    TkvCustomerQueryReportGroups *Groups() const { return m_groups; }
    TkvCustomerQueryReportDrillDown *DrillDown() const { return m_drillDown; }
    reports::TfwReportFont *DesignFont() const { return m_designFont; }
    reports::TfwReportFont *DesignFontTitleCols() const { return m_designFontTitleCols; }
    TkvPrinterOrientation Orientation = TkvCustomerQueryReportTypes::lpoDefault;
    bool Oblong = false;
    TColor OblongColor = TColor(0xEEEEEE);
    int MarginLeft = -1;
    bool ShowFilters = true;
    // The next run: 0 screen, 1 printer, 2 text file, 3 spreadsheet file, 5 PDF file.
    int Output = 0;
    QString FileName;
    // The company "{Empresa}" stands for and the printed title names; the
    // window that runs the report gives the open one.
    int Company = 0;
    QString CompanyName;
    // Run after the column widths were copied back into the definition.
    std::function<void()> OnColumnWidthsSaved;
    // Asked while the report's statement runs (about every 50 ms); true
    // stops it with sql::SqlError::stopped. Unset, the statement is not
    // stoppable.
    std::function<bool()> StopRequested;

    void SetDesignFont(const QFont &font);
    void SetDesignFontTitleCols(const QFont &font);
    void SetMarginLeft(int value) { MarginLeft = value; }

    // One run with the hourglass and "Procesando SQL..."; both restored on every path.
    void Run();
    virtual void Execute();
    // The SQL actually run. Raises EfwException for a filter or option problem.
    QString BuildSql();
    QString BuildUserFilters();

    // Output (the engine report of the run).
    void ConfigureReport();
    // The width of a column without its own: the field's display width (at
    // most 12 for BCD) times the width of "0", plus 4, at most 400; 76
    // without a field or when measuring fails.
    static int AutoColumnWidth(const dataset::Field *field, int zeroWidth);
    static int AutoColumnWidth(const dataset::Field *field, const QFont &font);
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &values);
    void DrillDownMenuClick(const QString &itemName);
    void OpenDrillDownModule(const QString &module, const QVariant &values);
    void DoColumnWidthsChanged();
    void ShowPreview();
    void RefreshPreview();
    void ReportAfterGenerate();
    bool IsViewing() const;

    reports::TLineReport *LineReport() const { return m_lineReport; }
    QObject *Preview() const { return m_preview; }
    TfwQuery *Query() const { return m_query; }
    const QList<TkvDrillDownMenuItem> &DrillDownMenu() const { return m_drillDownMenu; }
    QVariant DrillDownValues() const { return m_drillDownValues; }
    int ViewerRecNo = 0;
    int ViewerRowOffset = 0;

    // Hooks kept where the framework's listings have them; empty here.
    virtual void DoPrepareColumns() { }
    virtual void DoSetupQuery() { }
    virtual void DoAfterOpenQuery() { }
    virtual void DoAfterQuery() { }
    virtual void DoBeforeConfigure() { }
    virtual void DoAfterConfigure() { }
    virtual void DoBeforeGenerate(reports::TLineReport *) { }
    virtual void DoAfterGenerate() { }
    virtual void AccumulateTotals() { }
    virtual void ResetTotals() { }
    virtual void QueryEndData(bool &) { }
    virtual void DataGoNext() { }
    virtual void FilterRecord(bool &reject) { reject = false; }
    virtual void FillBand(reports::TLineReportBand &, QString &) { }
    virtual void DoBindReportData();

private:
    QString filterLine() const;
    QString optionValue(const TkvCustomerQueryReportOption &option) const;

    TkvCustomerQueryReportColumns *m_columns;
    TkvCustomerQueryReportFilters *m_filters;
    TkvCustomerQueryReportOptions *m_options;
    TkvCustomerQueryReportGroups *m_groups;
    TkvCustomerQueryReportDrillDown *m_drillDown;
    reports::TfwReportFont *m_designFont;
    reports::TfwReportFont *m_designFontTitleCols;
    TfwQuery *m_query;
    dataset::DataSource *m_dataSource;
    reports::TLineReport *m_lineReport = nullptr;
    QPointer<QObject> m_preview;
    QList<TkvDrillDownMenuItem> m_drillDownMenu;
    QVariant m_drillDownValues;
};

// The stored view of a definition; bound to a report before it is written or read.
class TkvCustomerQueryLineReportStore : public QObject {
    Q_OBJECT
    Q_CLASSINFO("FormTextAlways", "Oblong")
    Q_PROPERTY(QStringList SQL READ sql WRITE setSql)
    Q_PROPERTY(talvo::FormCollection *Columns READ columns)
    Q_PROPERTY(talvo::reports::TfwReportFont *DesignFont READ designFont)
    Q_PROPERTY(talvo::reports::TfwReportFont *DesignFontTitleCols READ designFontTitleCols)
    Q_PROPERTY(QStringList DesignTitle READ designTitle WRITE setDesignTitle)
    Q_PROPERTY(talvo::FormCollection *Filters READ filters)
    Q_PROPERTY(talvo::FormCollection *Options READ options)
    Q_PROPERTY(talvo::FormCollection *DrillDown READ drillDown)
    Q_PROPERTY(talvo::FormCollection *Groups READ groups)
    Q_PROPERTY(talvo::TkvCustomerQueryReportTypes::TkvPrinterOrientation Orientation MEMBER Orientation)
    Q_PROPERTY(bool Oblong MEMBER Oblong)
    Q_PROPERTY(talvo::TColor OblongColor MEMBER OblongColor)
    Q_PROPERTY(int MarginLeft MEMBER MarginLeft)
    Q_PROPERTY(bool ShowFilters MEMBER ShowFilters)
public:
    Q_INVOKABLE explicit TkvCustomerQueryLineReportStore(QObject *owner = nullptr);

    TkvPrinterOrientation Orientation = TkvCustomerQueryReportTypes::lpoDefault;
    bool Oblong = false;
    TColor OblongColor = TColor(0xEEEEEE);
    int MarginLeft = -1;
    bool ShowFilters = true;

    TkvCustomerQueryLineReport *Report() const { return m_report; }
    void Bind(TkvCustomerQueryLineReport *report) { m_report = report; }
    // The bound report as form text, and form text into it (then the caller
    // copies the scalar settings). Only registered classes are read.
    QString ToText() const;
    void FromText(const QString &text);
    // Copies Orientation, Oblong, OblongColor, MarginLeft and ShowFilters into the report.
    void CopySettingsToReport() const;

private:
    QStringList sql() const;
    void setSql(const QStringList &lines);
    QStringList designTitle() const;
    void setDesignTitle(const QStringList &lines);
    FormCollection *columns() const;
    FormCollection *filters() const;
    FormCollection *options() const;
    FormCollection *drillDown() const;
    FormCollection *groups() const;
    reports::TfwReportFont *designFont() const;
    reports::TfwReportFont *designFontTitleCols() const;

    QPointer<TkvCustomerQueryLineReport> m_report;
    // What an unbound store shows (the defaults the writer compares with).
    TkvCustomerQueryLineReport *m_defaults;
};

// Points the store at the report's objects and copies its settings; with
// `clearFilters` the report's filters are emptied first.
void BindReportStore(TkvCustomerQueryLineReportStore &store, TkvCustomerQueryLineReport &report, bool clearFilters);

// Registers the classes a definition text may hold (done once).
void RegisterCustomerQueryReportClasses();

// The setting "CustomerReports/StatementTimeoutSeconds": how long one
// statement of a customer report may run (300 seconds when missing, zero or
// not a number).
int CustomerReportStatementTimeout(const QSettings *settings = nullptr);
// Opens `query` as users' own SQL: a confined run (read-only, one
// statement, under the confined role, with the report's statement
// time-out). What the server refuses for that reason (a right the role
// lacks, a change, the time-out) is raised as sql::SqlError with a Spanish
// text and the server's after it; other errors are raised as they come.
// With `stopRequested`, "Detener" (its answer true) cancels the statement.
void OpenCustomerSql(TfwQuery &query, TfwConnection *connection, const QString &sqlText,
    const std::function<bool()> &stopRequested = {});

// The "{...}" of a report's own placeholders, its company and user filters.
inline const QString EmpresaPlaceholder = QStringLiteral("{Empresa}");
inline const QString FiltrosUsuarioPlaceholder = QStringLiteral("{FiltrosUsuario}");

// Looking back from `position` for the nearest WHERE: whether a condition
// stands between it and the position (so the user filters need " AND ").
bool WhereNeedsAnd(const QString &text, int position);

// The first option with Required and an empty Expression stops with
// "La opción " + label + " no puede quedarse sin rellenar".
void CheckRequiredOptions(const TkvCustomerQueryLineReport &report);

// The user's last filter and option values of a report, in _ModulesUser
// (ID "Report_" + name, "UserData").
class TfwModuleCustomerQueryLineReportUserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Filters READ filters)
    Q_PROPERTY(talvo::FormCollection *Options READ options)
    Q_PROPERTY(int CurrentNode MEMBER CurrentNode)
public:
    Q_INVOKABLE explicit TfwModuleCustomerQueryLineReportUserStore(QObject *owner = nullptr);
    // Writing uses the report's own collections; reading temporary ones.
    void UseReport(TkvCustomerQueryLineReport *report) { m_report = report; }
    TkvCustomerQueryReportFilters *Filters() const;
    TkvCustomerQueryReportOptions *Options() const;
    int CurrentNode = 0;

private:
    FormCollection *filters() const { return Filters(); }
    FormCollection *options() const { return Options(); }
    QPointer<TkvCustomerQueryLineReport> m_report;
    TkvCustomerQueryReportFilters *m_filters;
    TkvCustomerQueryReportOptions *m_options;
};

class TkvCustomerReportUserValues final {
public:
    TkvCustomerReportUserValues(sql::SqlSession *session, const QString &reportName, int user);
    // Empties every filter and option value, then takes back the stored ones
    // whose position and name still match. The stored current node, -1 when none.
    int Restore(TkvCustomerQueryLineReport &report) const;
    // Errors are swallowed: losing the values never stops the window.
    void Save(TkvCustomerQueryLineReport &report, int currentNode) const;

private:
    sql::SqlSession *m_session;
    QString m_moduleId;
    int m_user;
};

// The "|table|key|fields" lookup of a filter: the names come from a shared,
// importable definition, so only plain identifiers (optionally
// "table.column") pass; others raise EfwException naming the filter.
struct TkvLookupListParts {
    QString TableName;
    QString KeyField;
    QStringList ListFields;
};
TkvLookupListParts ParseLookupListParameter(const QString &parameter, const QString &filterLabel);
bool IsPlainSqlIdentifier(const QString &name);
// The lookup's statement ("SELECT ...", "FROM ...", the company condition
// when the table has one, "ORDER BY key").
QString LookupListSql(const TkvLookupListParts &parts, bool hasCompany, int company);

// The drop-down list of a filter row that names a table: its filter value
// is the row's "|table|key|fields"; the picked value is the key field's.
class TluCustomerQueryLineReport : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCustomerQueryLineReport(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// The designer's test form of a report's SQL.
struct TkvTestSqlResult {
    QString Sql;
    // An error: its text and the part of the SQL to select (start, length; -1 = none).
    QString Error;
    int SelStart = -1;
    int SelLength = 0;
};
TkvTestSqlResult BuildTestSql(const QString &sqlText, const TkvCustomerQueryLineReport &report, int company);

// The twelve lines of "Ejemplo SQL".
QStringList ExampleCustomerReportSql();

} // namespace talvo
