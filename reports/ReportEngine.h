#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/MessageError.h"
#include "reports/ReportEngineOutput.h"

class QTimer;

namespace talvo::dataset {
class DataSet;
class DataSource;
class DataLink;
class Field;
class MemTable;
} // namespace talvo::dataset

// The line-report engine: a stream of rows (a data set or the owner's row
// events) becomes a columnar listing of titles, column titles, detail lines,
// group headings, subtotals and totals, sent to one output per run.
namespace talvo::reports {

enum class TLineReportOutput : quint8 { roScreen, roPrinter, roExport, roPDF, roXLS };
enum class TLineContentsType : quint8 {
    ctString,
    ctInteger,
    ctFloat,
    ctCurrency,
    ctBCD,
    ctDate,
    ctDateTime,
    ctBoolean,
    ctLargeInt
};
enum class TLineSummaryOperation : quint8 { soNone, soOwnerCalc, soSum, soAverage };
enum class TLineSummaryLevel : quint8 { slNone, slEndReport, sl1, sl2, sl3, sl4 };
enum class TLineBandStyle : quint8 { bsGroup, bsSummary, bsSummaryEndReport, bsLink };
enum class TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
enum class TReportEngineUnderlinePos : quint8 { upTop, upBottom };
enum class TReportEngineUnderlineStyle : quint8 { usNone, usSingle, usDouble, usTotal };
enum class TPrinterOrientation : quint8 { poPortrait, poLandscape };

// Errors of the engine: the text reads "LineReport: " + the reason.
class ELineReport : public MessageError {
public:
    explicit ELineReport(const QString &reason);
};

class TCustomLineReport;
class TLineReportCol;
class TLineReportBand;

// The engine's texts.
namespace lrtext {
inline const char *const NoDataSource = "Not Calculated a DataSource or not Assigned Events for data fill.";
inline const char *const AlreadyGenerating = "Ya se esta generando este Informe";
inline const char *const NotGenerating = "No se esta generando ningun Informe";
inline const char *const Viewing = "No es posible generar de nuevo este informe mientras se esta visualizando";
inline const char *const NoColumns = "No hay columnas seleccionadas para ser mostradas en el informe. Debe ir a la "
                                     "Vista del Informe y escojer las columnas que desea visualizar  ";
inline const char *const DrillDownDataSize = "Drill Down Field Data Size Error";
inline const char *const DrillDownFieldType = "Warning: Field Type Error for Drill Down";
} // namespace lrtext

// Number of total levels a column keeps: slEndReport..sl4.
constexpr int LineTotalLevels = 5;

class TLineReportColTitle final {
public:
    explicit TLineReportColTitle(TLineReportCol &column);
    QString Caption() const;
    void SetCaption(const QString &caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment a)
    {
        m_alignment = a;
        m_alignmentSet = true;
    }
    QColor Color() const;
    void SetColor(const QColor &color)
    {
        m_color = color;
        m_colorSet = true;
    }
    QFont Font() const;
    void SetFont(const QFont &font)
    {
        m_font = font;
        m_fontSet = true;
    }
    void RestoreDefaults();
    void Assign(const TLineReportColTitle &other);

private:
    TLineReportCol &m_column;
    QString m_caption;
    TAlignment m_alignment = TAlignment::taLeftJustify;
    QColor m_color;
    QFont m_font;
    bool m_captionSet = false;
    bool m_alignmentSet = false;
    bool m_colorSet = false;
    bool m_fontSet = false;
};

// One column. Values of the line being built live in one slot per kind.
class TLineReportCol {
public:
    explicit TLineReportCol(TCustomLineReport &report);
    virtual ~TLineReportCol();
    TLineReportCol(const TLineReportCol &) = delete;
    TLineReportCol &operator=(const TLineReportCol &) = delete;

    TCustomLineReport &Report() const { return m_report; }
    int Index() const;

    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    QString Name;
    TLineReportColTitle &Title() { return m_title; }
    const TLineReportColTitle &Title() const { return m_title; }
    TAlignment Alignment() const;
    virtual void SetAlignment(TAlignment a);
    int DataSize() const;
    virtual void SetDataSize(int size);
    TLineContentsType ContentsType() const;
    virtual void SetContentsType(TLineContentsType type);
    QString DisplayFormat() const;
    virtual void SetDisplayFormat(const QString &format);
    QString DisplayFormatSummary() const { return m_displayFormatSummary; }
    virtual void SetDisplayFormatSummary(const QString &format) { m_displayFormatSummary = format; }
    int Width() const { return m_width; }
    virtual void SetWidth(int width) { m_width = width; }
    int Order() const { return m_order; }
    void SetOrder(int order);
    bool Visible = true;
    TLineSummaryOperation Summary = TLineSummaryOperation::soNone;
    // Created on first use; SetEnumList(nullptr) removes it.
    QStringList &EnumList();
    bool HasEnumList() const { return m_enumList != nullptr; }
    void SetEnumList(const QStringList *items);
    QFont Font() const;
    void SetFont(const QFont &font);
    QString Hint;
    int Tag = 0;
    QColor Color() const;
    void SetColor(const QColor &color);
    virtual void RestoreDefaults();
    // "[" + Order + "] " + FieldName, or the title caption without one.
    QString DisplayName() const;

    dataset::Field *Field() const { return m_field; }
    virtual void SetField(dataset::Field *field) { m_field = field; }

    // Values of the line being built.
    void SetValueAsString(const QString &value);
    void SetValueAsInteger(qint32 value);
    void SetValueAsFloat(double value);
    void SetValueAsCurrency(Currency value);
    void SetValueAsDateTime(const QDateTime &value);
    void SetValueAsBoolean(bool value);
    bool Filled = false;
    QString ValueString() const { return m_valString; }
    Currency ValueCurrency() const { return m_valCurrency; }
    double ValueFloat() const { return m_valFloat; }
    qint32 ValueInteger() const { return m_valInteger; }
    // An invalid date-time is the platform's date 0.
    QDateTime ValueDateTime() const { return m_valDateTime; }
    bool ValueBoolean() const { return m_valBoolean != 0; }

    // Formats of the run (PrepareFormats).
    QString LineFormat;
    QString SummaryFormat;
    void PrepareFormats();
    QString LineText() const;
    QString SummaryText() const;
    bool IsNegative() const { return m_valCurrency.raw() < 0; }
    bool IsZero() const { return m_valCurrency.raw() == 0; }
    // 0 never red, 1 red when negative, 2 red when not zero.
    quint8 RedStyle = 0;
    std::function<void(TLineReportCol &, TLineSummaryLevel)> OnCalcValue;
    // The column's field in the line table ("#COL" + position).
    QString LineFieldName;

    // Running totals per level (index 0 = slEndReport). Amounts keep their
    // exact sum apart from the float part.
    double Totals(TLineSummaryLevel level) const;
    Currency CurrencyTotals(TLineSummaryLevel level) const;
    int AccumulatingLevels = 0;
    // Fills the value slots with the summary of a level over `records` rows
    // and zeroes that level.
    void ComputeSummary(TLineSummaryLevel level, qint64 records);
    void ClearTotals(int fromLevel);
    void ClearValue();

private:
    void accumulate(double value, Currency amount);
    static QString formatValue(const TLineReportCol &col, const QString &format, bool summary);

    TCustomLineReport &m_report;
    QString m_fieldName;
    TLineReportColTitle m_title;
    TAlignment m_alignment = TAlignment::taLeftJustify;
    int m_dataSize = 0;
    TLineContentsType m_contentsType = TLineContentsType::ctString;
    QString m_displayFormat;
    QString m_displayFormatSummary;
    int m_width = 0;
    int m_order = -1;
    std::unique_ptr<QStringList> m_enumList;
    QFont m_font;
    QColor m_color;
    bool m_colorSet = false, m_fontSet = false, m_alignmentSet = false, m_contentsTypeSet = false,
         m_dataSizeSet = false, m_displayFormatSet = false;
    dataset::Field *m_field = nullptr;

    QString m_valString;
    Currency m_valCurrency;
    double m_valFloat = 0;
    qint32 m_valInteger = 0;
    QDateTime m_valDateTime;
    quint8 m_valBoolean = 0;
    std::array<double, LineTotalLevels> m_totals {};
    std::array<Currency, LineTotalLevels> m_currencyTotals {};

    friend class TCustomLineReport;
};

// One heading line of the report.
class TLineReportTitle final {
public:
    explicit TLineReportTitle(TCustomLineReport &report, const QString &caption);
    QString Caption;
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool Visible = true;
    QFont Font() const;
    void SetFont(const QFont &font)
    {
        m_font = font;
        m_fontSet = true;
    }
    int Tag = 0;
    bool PrintPageNumber = false;
    bool PrintDate = false;

private:
    TCustomLineReport &m_report;
    QFont m_font;
    bool m_fontSet = false;
};

struct TLineBandGroupByField {
    QString FieldName;
    dataset::Field *Field = nullptr;
    // Texts for the integer values of the field; empty = none.
    QStringList EnumList;
    bool HasEnumList = false;
    QString Text() const;
};

// A non-detail line: group heading, group footer, grand total, link.
class TLineReportBand final {
public:
    TLineReportBand(TCustomLineReport &report, const QString &name);
    TCustomLineReport &Report() const { return m_report; }
    int Index() const;

    QString Name;
    QString Caption;
    TLineBandStyle Style() const { return m_style; }
    void SetStyle(TLineBandStyle style);
    TLineSummaryLevel SummaryLevel = TLineSummaryLevel::slNone;
    bool Enabled = true;
    QString GroupBy;
    QString GroupByShow;
    QString FooterBand;
    bool ForceNewPage = false;
    int MarginLinesTop = 0;
    int MarginLinesBottom = 0;
    bool AllowDrillDown = false;
    TReportEngineUnderlinePos UnderlinePos = TReportEngineUnderlinePos::upTop;
    TReportEngineUnderlineStyle UnderlineStyle = TReportEngineUnderlineStyle::usNone;
    QFont Font() const;
    void SetFont(const QFont &font)
    {
        m_font = font;
        m_fontSet = true;
    }
    // The colour of the band's text on screen and on paper.
    QColor FontColor = QColor(Qt::black);
    int Tag = 0;
    std::function<void(TLineReportBand &, QString &)> OnFillBand;
    std::function<void(TLineReportBand &, QString &)> OnGetGroupByExpression;

    // The current display text.
    QString Text;
    TAlignment Alignment = TAlignment::taLeftJustify;
    // A summary band carries the drill-down key of this group band.
    QString GroupBand;
    bool ShowCount = true;
    std::vector<TLineBandGroupByField> GroupByFields;
    // The band's drill-down key.
    QString DrillDownKey;
    qint64 LineCount = 0;
    qint64 RecordCount = 0;
    bool PrintedOnce = false;

    void Assign(const TLineReportBand &other);

private:
    friend class TCustomLineReport;
    TCustomLineReport &m_report;
    TLineBandStyle m_style = TLineBandStyle::bsGroup;
    QFont m_font;
    bool m_fontSet = false;
    // Run state.
    QString m_groupValue;
    QString m_prevGroupValue;
    QList<dataset::Field *> m_groupFields;
    QList<dataset::Field *> m_groupShowFields;
    QString m_groupText;
    QString m_prevGroupText;
    bool m_groupActive = false;
    bool m_groupChanged = false;
    TLineReportBand *m_headerBand = nullptr; // the heading this band closes
};

struct TLineReportDrillDown {
    bool Enabled = false;
    QString Fields;
    int DataSize = 0;
    QString Value;
    std::function<void(TCustomLineReport &, QString &)> OnGetValue;
};

class TLineReportExportFileSettings final {
public:
    explicit TLineReportExportFileSettings(TCustomLineReport &report)
        : m_report(report)
    {
    }
    bool AskFileName = true;
    QChar Delimiter = QChar(9);
    // Empty: the temporary folder + ReportTitle + ".TXT".
    QString FileName() const;
    void SetFileName(const QString &name) { m_fileName = name; }
    QString StoredFileName() const { return m_fileName; }
    bool Formated = false;
    bool WarmRewrite = false;
    // The decimal character of numbers in text files; unset, raw numbers
    // carry "," and formatted ones the program's separator.
    QChar DecimalChar;

private:
    TCustomLineReport &m_report;
    QString m_fileName;
};

struct TReportEnginePrinterSettings {
    int Copies = 1;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    int MarginLeft = -1;
    int MarginTop = -1;
    int MarginRight = -1;
    int MarginBottom = -1;
    int FirstPage = 0;
    int LastPage = 0;
    int PageNumber = 0;
    // -1 gives the default: 15, 20, 0, 20 (1/96 inch).
    int EffectiveMarginLeft() const { return MarginLeft == -1 ? 15 : MarginLeft; }
    int EffectiveMarginTop() const { return MarginTop == -1 ? 20 : MarginTop; }
    int EffectiveMarginRight() const { return MarginRight == -1 ? 0 : MarginRight; }
    int EffectiveMarginBottom() const { return MarginBottom == -1 ? 20 : MarginBottom; }
};

struct TLineReportViewerSettings {
    bool FullScreen = false;
};

// The report's three collections as their own objects: `Columns().Add()`
// is `AddColumn()`, and so on. They hold no items of their own.
class TLineReportColumns final {
public:
    explicit TLineReportColumns(TCustomLineReport &report)
        : m_report(report)
    {
    }
    TLineReportCol &Add();
    int Count() const;
    TLineReportCol &GetItem(int index) const;
    void Clear();

private:
    TCustomLineReport &m_report;
};

class TLineReportBands final {
public:
    explicit TLineReportBands(TCustomLineReport &report)
        : m_report(report)
    {
    }
    TLineReportBand &Add();
    int Count() const;
    TLineReportBand &GetItem(int index) const;
    void Clear();

private:
    TCustomLineReport &m_report;
};

class TLineReportTitles final {
public:
    explicit TLineReportTitles(TCustomLineReport &report)
        : m_report(report)
    {
    }
    TLineReportTitle &Add();
    int Count() const;
    TLineReportTitle &GetItem(int index) const;

private:
    TCustomLineReport &m_report;
};

// The engine. Everything runs in the user-interface thread.
class TCustomLineReport : public QObject {
    Q_OBJECT
public:
    explicit TCustomLineReport(QObject *owner = nullptr);
    ~TCustomLineReport() override;

    // Collections.
    int ColumnsCount() const { return int(m_columns.size()); }
    TLineReportCol &Columns(int i) const { return *m_columns[std::size_t(i)]; }
    virtual TLineReportCol &AddColumn();
    void RemoveColumn(int i);
    void ClearColumns();
    int BandsCount() const { return int(m_bands.size()); }
    TLineReportBand &Bands(int i) const { return *m_bands[std::size_t(i)]; }
    TLineReportBand &AddBand();
    void ClearBands();
    bool HasBands() const { return !m_bands.empty(); }
    TLineReportBand *FindBand(const QString &name) const;
    int TitlesCount() const { return int(m_titles.size()); }
    TLineReportTitle &Titles(int i) const { return *m_titles[std::size_t(i)]; }
    TLineReportTitle &AddTitle();
    TLineReportColumns &Columns() { return m_columnsCollection; }
    TLineReportBands &Bands() { return m_bandsCollection; }
    TLineReportTitles &Titles() { return m_titlesCollection; }

    dataset::DataSource *DataSource() const;
    void SetDataSource(dataset::DataSource *source);
    dataset::DataSet *DataSet() const;
    TLineReportDrillDown DrillDownSettings;
    TLineReportExportFileSettings &ExportFileSettings() { return m_exportSettings; }
    const TLineReportExportFileSettings &ExportFileSettings() const { return m_exportSettings; }
    TLineReportViewerSettings ViewerSettings;
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font) { m_font = font; }
    QFont FontTitleCols() const { return m_fontTitleCols; }
    void SetFontTitleCols(const QFont &font) { m_fontTitleCols = font; }
    TReportEnginePrinterSettings &PrinterSettings() { return m_printerSettings; }
    TLineReportOutput Output() const { return m_output; }
    void SetOutput(TLineReportOutput output);
    QString ReportTitle;
    // The date titles print: none = the moment of printing, with its time;
    // a given date is printed without time.
    QDate ListingDate;
    // Added to the page numbers titles print (a book that goes on from
    // another one starts at its next page).
    int PageOffset = 0;

    QColor ColumnColor = QColor(255, 255, 255);
    bool Oblong = false;
    QColor OblongColor = QColor(0xEE, 0xEE, 0xEE);
    bool TotalsOnly = false;
    // With TotalsOnly, group heading bands still print above their totals
    // (a journal in totals names each entry before its totals line).
    bool TotalsOnlyHeadings = false;
    bool AskPrinter = true;
    bool CloseDataSetAtEnd = true;
    int ViewerRecNo = -1;
    int ViewerRowOffset = -1;

    // Events.
    std::function<void(TCustomLineReport &)> BeforeGenerate;
    std::function<void(TCustomLineReport &)> AfterGenerateEvent;
    std::function<void(TCustomLineReport &, TLineReportCol *, TLineReportBand *, const QVariant &)> OnDrillDown;
    std::function<void(TCustomLineReport &)> OnAccumulateTotals;
    std::function<void(TCustomLineReport &)> OnFillColumns;
    std::function<void(TCustomLineReport &, bool &endData)> OnDataQueryEnd;
    std::function<void(TCustomLineReport &, bool &accept)> OnDataFilter;
    std::function<void(TCustomLineReport &)> OnDataGoNext;
    std::function<void(TCustomLineReport &, TLineSummaryLevel)> OnResetTotals;
    std::function<void(TCustomLineReport &)> OnShowViewer;
    std::function<void(TCustomLineReport &)> OnColumnWidthsChanged;
    std::function<void(TCustomLineReport &)> OnRefreshRequest;

    // Running.
    virtual void Execute();
    virtual bool Print();
    virtual bool Export();
    virtual void Cancel();
    void PrintBand(const QString &name);
    void CheckGenerating(bool expected) const;
    bool Generating() const { return m_generating; }
    bool Cancelled() const { return m_cancelled; }
    bool Viewing() const { return m_viewing; }
    bool Replaying() const { return m_replaying; }

    // Visible columns in display order, from BeginGenerate to AfterGenerate.
    int ColumnCount() const { return int(m_visible.size()); }
    TLineReportCol *GetColumn(int i) const { return m_visible[std::size_t(i)]; }
    virtual void MoveColumn(int from, int to);
    // Index (in the visible list) of the first column with a summary, -1 = none.
    int FirstSummaryColumn() const { return m_firstSummaryColumn; }
    // Widths (1/96 inch) of the visible columns, and of those left of the first summary column.
    int TotalWidth() const { return m_totalWidth; }
    int WidthBeforeSummaries() const { return m_widthBeforeSummaries; }
    // Accepted detail rows of the run.
    qint64 DetailRows() const { return m_detailRows; }
    qint64 GroupChanges() const { return m_groupChanges; }
    // The band being printed, or none.
    TLineReportBand *CurrentBand() const { return m_currentBand; }
    dataset::Field *FindLineField(const QString &name) const;
    QString OutputTargetName() const;

    // The window that follows the run.
    QObject *ProgressControl() const { return m_progressControl; }
    void SetProgressControl(QObject *control) { m_progressControl = control; }
    void PostProgress(int value);
    void ShowProgressWindow();
    void CloseProgressWindow();
    // Lets pending window messages run.
    void ProcessMessages();

    // Viewer side.
    void SetViewing(bool on);
    void RequestRefresh(int recNo, int rowOffset);
    void NotifyColumnWidthsChanged();
    void DrillDown(TLineReportCol *column, TLineReportBand *band, const QString &key);
    // The line tables and their attached views (screen runs).
    dataset::MemTable *LineTable() const { return m_lineTable; }
    dataset::MemTable *BandTable() const { return m_bandTable; }
    dataset::MemTable *LineView() const { return m_lineView; }
    dataset::MemTable *BandView() const { return m_bandView; }

    // The writer of the current run (none on screen).
    TLineReportWriter *Writer() const { return m_writer.get(); }
    // The key of the current row: the drill-down fields' texts joined by #8.
    QString GetDrillDownKey() const;

protected:
    virtual void PrepareLineTables();
    virtual void ClearLineTables();
    virtual void CloseLineTables();
    virtual void BeginGenerate();
    virtual void EndGenerate();
    virtual void AfterGenerate();
    virtual void NewLine(TLineKind kind, TLineBandStyle style);
    virtual void NewPage();
    virtual void CloseBand(int index);
    virtual void GenerateFromDataSource();
    virtual void GenerateFromEvents();

private:
    friend class TLineReportCol;
    void renumberOrders(TLineReportCol *moved, int position);
    void runRow();
    void prepareBands();
    void checkGroups();
    void closeGroupsAtEnd();
    void closeBandByName(const QString &name);
    QString bandText(TLineReportBand &band) const;
    void emitPendingLines();
    void fillColumnsFromFields();
    void prepareDrillDownFields();
    bool prepareOutput();
    void finishOutput();
    void resetColumnTotals();
    void writeScreenLine();
    void writeScreenBand(TLineReportBand &band);
    void loadLineValues();
    bool replay(TLineReportOutput output);
    void resolveColumnFields();
    void buildVisibleColumns();
    bool lineSuppressed(TLineKind kind, TLineBandStyle style) const;
    void yieldEverySecondLine();

    std::vector<std::unique_ptr<TLineReportCol>> m_columns;
    std::vector<std::unique_ptr<TLineReportBand>> m_bands;
    std::vector<std::unique_ptr<TLineReportTitle>> m_titles;
    TLineReportColumns m_columnsCollection {*this};
    TLineReportBands m_bandsCollection {*this};
    TLineReportTitles m_titlesCollection {*this};
    QPointer<dataset::DataSource> m_dataSource;
    TLineReportExportFileSettings m_exportSettings;
    QFont m_font;
    QFont m_fontTitleCols;
    TReportEnginePrinterSettings m_printerSettings;
    TLineReportOutput m_output = TLineReportOutput::roScreen;

    // Run state.
    bool m_generating = false;
    bool m_cancelled = false;
    bool m_refusedStart = false;
    bool m_outputOpen = false;
    int m_linesStarted = 0;
    int m_linesSinceYield = 0;
    dataset::MemTable *m_lineTable = nullptr;
    dataset::MemTable *m_bandTable = nullptr;
    dataset::MemTable *m_lineView = nullptr;
    dataset::MemTable *m_bandView = nullptr;
    qint64 m_detailRows = 0;
    bool m_detailPending = false;
    bool m_bandPending = false;
    int m_highestLevel = 0;
    TLineReportBand *m_currentBand = nullptr;
    QList<dataset::Field *> m_drillDownFields;
    bool m_drillDownActive = false;
    bool m_viewing = false;
    bool m_viewerNotified = false;
    QPointer<QObject> m_progressControl;
    bool m_progressIsWindow = false;
    int m_totalWidth = 0;
    int m_widthBeforeSummaries = 0;
    int m_firstSummaryColumn = -1;
    bool m_replaying = false;
    int m_firstColumnField = 0;
    QTimer *m_progressTimer = nullptr;
    qint64 m_groupChanges = 0;
    std::vector<TLineReportCol *> m_visible;
    std::unique_ptr<TLineReportWriter> m_writer;
    TLineKind m_pendingKind = TLineKind::Detail;
    bool m_lineStarted = false;
    int m_nextBandId = 0;
    int m_pendingBandId = 0;
    QString m_replayBandText;
    bool m_loading = false;
};

// The published report; it adds no behaviour.
class TLineReport : public TCustomLineReport {
    Q_OBJECT
public:
    explicit TLineReport(QObject *owner = nullptr)
        : TCustomLineReport(owner)
    {
    }
};

} // namespace talvo::reports
