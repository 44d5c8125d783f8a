#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/FormText.h"
#include "reports/ReportEngine.h"
#include "reports/ReportsServices.h"

namespace talvo {
class TfwQueryCol;
class TfwQueryCols;
class TfwQueryFilters;
class TfwQueryMaker;
class TfwCustomQueryMaker;
class TfwQueryOrder;
class TfwQuerySources;
class TfwInputFields;
namespace dataset {
class DataSource;
class Field;
} // namespace dataset
} // namespace talvo

// The base of every listing: one SELECT built by a query maker from the
// report's sources and the user's view, turned into a line report per run.
namespace talvo::reports {

class TfwQueryLineReport;
class TfwQueryReportColumns;

// The enumerations a view streams by name.
class TfwQueryReportTypes : public QObject {
    Q_OBJECT
public:
    enum TfwLineReportOutput { lroScreen, lroPrinter, lroTextFile, lroExcel, lroOwner, lroPDF };
    Q_ENUM(TfwLineReportOutput)
    enum TfwPrinterOrientation { lpoDefault, lpoPortrait, lpoLandscape };
    Q_ENUM(TfwPrinterOrientation)
    enum TfwQueryReportTotalOperation { lptSum, lptAverage };
    Q_ENUM(TfwQueryReportTotalOperation)
    enum TTextAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TTextAlignment)
};
using TfwLineReportOutput = TfwQueryReportTypes::TfwLineReportOutput;
using TfwPrinterOrientation = TfwQueryReportTypes::TfwPrinterOrientation;
using TfwQueryReportTotalOperation = TfwQueryReportTypes::TfwQueryReportTotalOperation;
using TTextAlignment = TfwQueryReportTypes::TTextAlignment;

QColor ToQColor(TColor color);
TColor FromQColor(const QColor &color);

// A font as a view stores it.
class TfwReportFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::TColor Color MEMBER Color)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(int Size MEMBER Size)
    Q_PROPERTY(TFontStyles Style READ style WRITE setStyle)
public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)
    Q_INVOKABLE explicit TfwReportFont(QObject *owner = nullptr);
    TColor Color = colors::clBlack;
    QString Name = QStringLiteral("Verdana");
    int Size = 8;
    TFontStyles Style;
    TFontStyles style() const { return Style; }
    void setStyle(TFontStyles s) { Style = s; }
    QFont toQFont() const;
    void setFromQFont(const QFont &font, const QColor &color = QColor(Qt::black));
    void Assign(const TfwReportFont &other);
};

class TfwQueryReportCol;

class TfwQueryReportColTitle : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TTextAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(QString Caption READ StoredCaption WRITE SetStoredCaption)
public:
    explicit TfwQueryReportColTitle(TfwQueryReportCol *column);
    TTextAlignment Alignment = TTextAlignment::taLeftJustify;
    // The stored caption, else the default one.
    QString GetCaption() const;
    // The bound source field's label, else the column's field name.
    QString GetDefaultCaption() const;
    // A table column keeps no caption equal to its default, so the title
    // follows later changes of the field's label.
    void SetCaption(const QString &caption);
    QString StoredCaption() const { return m_caption; }
    void SetStoredCaption(const QString &caption) { m_caption = caption; }

private:
    TfwQueryReportCol *m_column;
    QString m_caption;
};

// One column of a view, of the calculated catalogue or of the fixed columns.
class TfwQueryReportCol : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TTextAlignment Alignment MEMBER Alignment)
    Q_PROPERTY(QString Format MEMBER Format)
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(QString SourceTable MEMBER SourceTable)
    Q_PROPERTY(talvo::reports::TfwQueryReportColTitle *Title READ Title)
    Q_PROPERTY(bool Total MEMBER Total)
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TfwQueryReportTotalOperation TotalOperation MEMBER TotalOperation)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(talvo::TColor Color MEMBER Color)
public:
    Q_INVOKABLE explicit TfwQueryReportCol(QObject *owner = nullptr);
    ~TfwQueryReportCol() override;

    TTextAlignment Alignment = TTextAlignment::taLeftJustify;
    QString Format;
    QString FieldName;
    QString SourceTable;
    TfwQueryReportColTitle *Title() const { return m_title; }
    bool Total = false;
    TfwQueryReportTotalOperation TotalOperation = TfwQueryReportTotalOperation::lptSum;
    int Width = 0;
    TColor Color = TColor(0xFFFFFF);

    // Not streamed.
    TLineContentsType ContentsType = TLineContentsType::ctString;
    int QueryIndex = -1;
    QPointer<dataset::Field> QueryField;
    QPointer<dataset::Field> SourceField;
    TfwQueryReportCol *CalculatedColumn = nullptr;
    TfwQueryCol *ExpressionColumn = nullptr;
    std::function<void(TLineReportCol &, TLineSummaryLevel)> OnCalcValue;
    QColor FontColor;
    int Tag = 0;
    quint8 RedStyle = 0;
    int DataSize = 50;
    bool QueryBacked = false;

    TfwQueryReportColumns *Collection() const { return m_collection; }
    // The published values only.
    void Assign(const TfwQueryReportCol &other);
    QString GetDisplayName() const;
    bool IsNumeric() const;

private:
    friend class TfwQueryReportColumns;
    TfwQueryReportColumns *m_collection = nullptr;
    TfwQueryReportColTitle *m_title;
};

class TfwQueryReportColumns : public FormCollection {
    Q_OBJECT
public:
    explicit TfwQueryReportColumns(TfwQueryLineReport *report);
    TfwQueryLineReport *Report() const { return m_report; }
    TfwQueryReportCol *Add(const QString &fieldName, const QString &sourceTable = QString());
    TfwQueryReportCol *GetItem(int index) const { return static_cast<TfwQueryReportCol *>(itemAt(index)); }
    int Count() const { return count(); }
    TfwQueryReportCol *FindCalculated(const QString &fieldName) const;
    TfwQueryCol *FindExpression(const QString &tableName, const QString &fieldName) const;
    void BindSourceFields();
    void BindQueryFields();
    void ResetQueryIndexes();

protected:
    std::unique_ptr<QObject> newItem() const override;

private:
    TfwQueryLineReport *m_report;
};

// The published part of a view, for streaming only (stored by the listing
// window as a design row of kind 3).
class TfwQueryLineReportStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *DesignColumns READ DesignColumns)
    Q_PROPERTY(talvo::reports::TfwReportFont *DesignFont READ DesignFont)
    Q_PROPERTY(talvo::reports::TfwReportFont *DesignFontTitleCols READ DesignFontTitleCols)
    Q_PROPERTY(QStringList DesignTitle MEMBER DesignTitle)
    Q_PROPERTY(talvo::FormCollection *Filters READ Filters)
    Q_PROPERTY(talvo::FormCollection *GroupBy READ GroupBy)
    Q_PROPERTY(talvo::FormCollection *GroupByShow READ GroupByShow)
    Q_PROPERTY(bool GroupByForceNewPage MEMBER GroupByForceNewPage)
    Q_PROPERTY(talvo::FormCollection *GroupBy2 READ GroupBy2)
    Q_PROPERTY(talvo::FormCollection *GroupByShow2 READ GroupByShow2)
    Q_PROPERTY(bool GroupByForceNewPage2 MEMBER GroupByForceNewPage2)
    Q_PROPERTY(talvo::FormCollection *Order READ Order)
    Q_PROPERTY(talvo::reports::TfwQueryReportTypes::TfwPrinterOrientation Orientation MEMBER Orientation)
    Q_PROPERTY(bool Oblong MEMBER Oblong)
    Q_PROPERTY(talvo::TColor OblongColor MEMBER OblongColor)
    Q_PROPERTY(int MarginLeft MEMBER MarginLeft)
    Q_PROPERTY(bool ShowFilters MEMBER ShowFilters)
public:
    Q_INVOKABLE explicit TfwQueryLineReportStore(QObject *owner = nullptr);
    ~TfwQueryLineReportStore() override;

    FormCollection *DesignColumns() const;
    TfwReportFont *DesignFont() const { return m_font; }
    TfwReportFont *DesignFontTitleCols() const { return m_fontTitleCols; }
    QStringList DesignTitle;
    FormCollection *Filters() const;
    FormCollection *GroupBy() const;
    FormCollection *GroupByShow() const;
    bool GroupByForceNewPage = false;
    FormCollection *GroupBy2() const;
    FormCollection *GroupByShow2() const;
    bool GroupByForceNewPage2 = false;
    FormCollection *Order() const;
    TfwPrinterOrientation Orientation = TfwPrinterOrientation::lpoDefault;
    bool Oblong = false;
    TColor OblongColor = TColor(0xEEEEEE);
    int MarginLeft = -1;
    bool ShowFilters = true;

    // Points the store at the report and copies its settings; `clear` also
    // empties the report's filters, order and groups (a read replaces them).
    void BindStore(TfwQueryLineReport *report, bool clear);
    // The bound report's view as text.
    QString WriteText();
    // Text into the bound report (its lists and settings). Malformed text
    // raises FormTextError.
    void ReadText(const QString &text);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    TfwReportFont *m_font;
    TfwReportFont *m_fontTitleCols;
    QPointer<TfwQueryLineReport> m_report;
};

// The report. A subclass declares its sources, calculated, expression and
// select columns and options in its constructor and its joins in DoSetupQuery.
class TfwQueryLineReport : public QObject {
    Q_OBJECT
public:
    explicit TfwQueryLineReport(QObject *owner = nullptr);
    ~TfwQueryLineReport() override;

    TfwQueryMaker *Maker() const { return m_maker; }
    // The company the report lists: its maker's, the company of its first
    // source. The printed title names it with CompanyName, which whoever
    // shows the report gives (the listing window: the open company's name).
    int Company() const;
    QString CompanyName;
    dataset::DataSource *DataSource() const { return m_dataSource; }
    TfwInputFields *Options() const { return m_options.get(); }
    TfwQueryFilters *Filters() const { return m_filters.get(); }
    TfwQueryReportColumns *CalculatedColumns() const { return m_calculated; }
    TfwQueryCols *ExpressionColumns() const { return m_expressionColumns.get(); }
    TfwQueryCols *SelectColumns() const { return m_selectColumns.get(); }
    TfwQueryReportColumns *DesignColumns() const { return m_designColumns; }
    TfwQueryReportColumns *FixedColumns() const { return m_fixedColumns; }
    TLineReport *LineReport() const { return m_lineReport; }
    TfwQueryCols *DrillDownColumns() const { return m_drillDownColumns.get(); }
    QStringList DesignTitle;
    TfwQueryCols *GroupBy() const { return m_groupBy.get(); }
    TfwQueryCols *GroupByShow() const { return m_groupByShow.get(); }
    TfwQueryCols *GroupBy2() const { return m_groupBy2.get(); }
    TfwQueryCols *GroupByShow2() const { return m_groupByShow2.get(); }
    TfwReportFont *DesignFont() const { return m_designFont; }
    TfwReportFont *DesignFontTitleCols() const { return m_designFontTitleCols; }
    TfwLineReportOutput Output = TfwLineReportOutput::lroScreen;
    QString ExportFileName;
    bool UseFilterRecord = false;
    TfwPrinterOrientation Orientation = TfwPrinterOrientation::lpoDefault;
    bool GroupByForceNewPage = false;
    bool GroupByForceNewPage2 = false;
    bool Oblong = false;
    TColor OblongColor = TColor(0xEEEEEE);
    std::function<void(TfwQueryLineReport &)> OnDesignColumnsChanged;
    // Asked before a printer run once the engine report is configured; false
    // ends the run (the listing window's printer dialog).
    std::function<bool(TLineReport &)> OnAskPrinter;
    bool ShowGroupCounts = true;
    bool ShowUser = true;
    bool ShowFilters = true;
    int MarginLeft = -1;
    bool FeedFromEvents = false;
    QPointer<QObject> Preview;
    int ViewerRecNo = 0;
    int ViewerRowOffset = 0;
    QObject *PreviewMenu = nullptr;

    TfwQuerySources &GetSources() const;
    TfwQueryOrder &GetOrder() const;
    TfwQueryCols &GetKeyCols() const;
    void SetFont(const QFont &font);
    void SetFontTitleCols(const QFont &font);
    void SetMarginLeft(int pixels) { MarginLeft = pixels; }
    void SetTotalsOnly(bool value);
    // Execute with the hourglass and "Procesando SQL..." in the status bar.
    void Run();
    void BindStore(TfwQueryLineReportStore *store, bool clear) { store->BindStore(this, clear); }

    // Whether a stored name may reach the statement: a field of a source
    // table, or a declared expression column (of that table, or without one).
    bool IsKnownTableField(const QString &tableName, const QString &fieldName) const;
    dataset::Field *FindSourceField(const QString &tableName, const QString &fieldName) const;

    QString EngineColumnName(const TfwQueryReportCol &column) const;
    TfwQueryReportCol *FindDesignColumnByEngineName(const QString &name) const;
    int DefaultColumnWidth(const TfwQueryReportCol &column, const QFont &font) const;
    void CopyViewerWidths();
    // The summary lines of printed runs.
    QString FilterSummary();
    QString OptionSummary() const;

    // Overridable steps.
    virtual void AccumulateTotals() { }
    virtual void ResetTotals(TLineSummaryLevel) { }
    virtual void QueryEndData(bool &) { }
    virtual void DataGoNext() { }
    virtual void FilterRecord(const QVariant &keyValues, bool &reject);
    virtual void FillBand(TLineReportBand &, QString &) { }
    virtual void DoBuildQueryColumns();
    virtual void DoPrepareColumns() { }
    virtual void DoSetupQuery(TfwQueryMaker *) { }
    virtual void DoAfterOpenQuery(TfwQueryMaker *) { }
    virtual void DoAfterQuery() { }
    virtual void Execute();
    virtual void DoColumnWidthsChanged() { CopyViewerWidths(); }
    virtual void DoDrillDown(TLineReportCol *, TLineReportBand *, const QVariant &) { }
    virtual void DoBindReportData();
    virtual void DoBeforeConfigure() { }
    virtual void DoAfterConfigure() { }
    virtual void DoBeforeGenerate(TLineReport *) { }
    virtual void DoAfterGenerate() { }

    void ConfigureLineReport();

protected:
    void EnsureQueryColumn(const TfwQueryCol &column);

private:
    void handleAfterGenerate();
    void showPreview();
    void refreshFromViewer();
    void addGroupShowFields(TLineReportBand &band, const TfwQueryCols &show) const;
    QString boundFieldNames(const TfwQueryCols &cols) const;
    void bindToQuery(TfwQueryCols &cols);
    void dropUnknownOrder();

    TfwQueryMaker *m_maker;
    dataset::DataSource *m_dataSource;
    std::unique_ptr<TfwInputFields> m_options;
    std::unique_ptr<TfwQueryFilters> m_filters;
    TfwQueryReportColumns *m_calculated;
    std::unique_ptr<TfwQueryCols> m_expressionColumns;
    std::unique_ptr<TfwQueryCols> m_selectColumns;
    TfwQueryReportColumns *m_designColumns;
    TfwQueryReportColumns *m_fixedColumns;
    TLineReport *m_lineReport = nullptr;
    std::unique_ptr<TfwQueryCols> m_drillDownColumns;
    std::unique_ptr<TfwQueryCols> m_groupBy;
    std::unique_ptr<TfwQueryCols> m_groupByShow;
    std::unique_ptr<TfwQueryCols> m_groupBy2;
    std::unique_ptr<TfwQueryCols> m_groupByShow2;
    TfwReportFont *m_designFont;
    TfwReportFont *m_designFontTitleCols;
};

// Shows the text through the reports' status hook (queryReportStatus;
// nothing without one).
void ShowQueryReportStatus(const QString &text);

// The designer's column rules.
namespace design {
// Where a chosen column of the designer comes from.
struct TChosenColumn {
    enum Kind { SourceField, Calculated, Expression } kind = SourceField;
    QString TableName;
    QString FieldName;
};
// Rebuilds the design columns in the order chosen; columns that were there
// before (same table and field) keep their settings. Names the report does
// not offer are skipped.
void RebuildDesignColumns(TfwQueryLineReport &report, const QList<TChosenColumn> &chosen);
// The margin shown for a stored value and stored for a shown one (15 is the default).
int MarginShown(int marginLeft);
int MarginStored(int shown);
// The "Totalizar" choice of a column (0 No, 1 Sumar, 2 Promedio); a
// column that is not numeric always shows 0 and keeps no total.
int TotalChoice(const TfwQueryReportCol &column);
void SetTotalChoice(TfwQueryReportCol &column, int choice);
// New group fields are shown as they are: the shown fields become a copy.
void ResetShownFields(const TfwQueryCols &group, TfwQueryCols &shown);
} // namespace design

} // namespace talvo::reports
