#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwPageReports.h"
#include "reports/ReportsServices.h"

namespace talvo {
class TfwQuery;
namespace dataset {
class MemTable;
}
namespace pagereport {
class TfwQuickReport;
class TfwQRElement;
} // namespace pagereport
} // namespace talvo

namespace talvo::reports {

class TfwPreparedPages;
class TfwPageFormatPages;

inline constexpr const char *kNoDocumentFormat = "No Existe el Formato para la Impresión de este Documento";
inline constexpr const char *kStartPositionFailed = "No ha sido establecer la posici?n de Inicio.";

// The PDF save dialog of the report windows ("Guardar Archivo PDF en"): the
// proposal cleaned of what a file name may not hold, in the folder last used.
std::optional<QString> AskPDFFileName(const QString &proposed, const TfwAskFile &askFile);

// The page reports' services in force (ReportsServices' pageReport).
TfwPageReportServices PageReportServices();

// The base of printed documents and label sheets: a query maker selects the
// keys of the documents, a stored page format pulls one document after the
// other and prints each as many times as it has copies.
class TfwQueryPageReport : public QObject, public IfwQueryPageReport {
    Q_OBJECT
public:
    explicit TfwQueryPageReport(QObject *owner = nullptr);
    ~TfwQueryPageReport() override;
    // Two-phase: lets subclasses define their variables before the table opens.
    void AfterConstruction();
    template<class T, class... Args> static std::unique_ptr<T> Create(Args &&...args)
    {
        auto report = std::make_unique<T>(std::forward<Args>(args)...);
        report->AfterConstruction();
        return report;
    }

    // IfwQueryPageReport
    QString FormatText() const override { return m_formatText; }
    void SetFormatText(const QString &text) override { m_formatText = text; }
    TfwQueryFilters &Filters() override { return m_maker.Filters(); }
    TfwQueryOrder &GetOrder() override { return m_maker.Order(); }
    TfwQuerySources &GetSources() override { return m_maker.Sources(); }
    TfwInputFields &Options() override { return m_options; }
    TfwPageReportOutput Output() const override { return m_output; }
    void SetOutput(TfwPageReportOutput output) override { m_output = output; }
    QString DocumentTitle() const override { return ReportCaption; }
    // The windows give the title before every PDF run: it names the PDF too.
    void SetDocumentTitle(const QString &title) override
    {
        ReportCaption = title;
        PDFFileName = title;
    }
    // Off unless the report lets its users design the format ("Diseñar Informe").
    bool AllowDesign() const override { return m_allowDesign; }
    void SetAllowDesign(bool on) { m_allowDesign = on; }
    bool TranslateTexts() const override { return m_translateTexts; }
    void SetTranslateTexts(bool on) override;
    TfwRecordToPrintCollection &RecordsToPrint() override { return m_records; }
    bool PrintCollected() const override { return UseRecordsToPrint; }
    void SetPrintCollected(bool on) override { UseRecordsToPrint = on; }
    bool HasDataImage() const override { return FormatHasImages(); }
    void ReadOptions() override { DoReadOptions(); }
    quint8 GetCopies() const override { return Copies; }
    void SetCopies(quint8 copies) override { Copies = copies; }
    void SetPrinterIndex(int index) override { PrinterIndex = index; }
    void CollectRecords() override;
    void Execute() override;
    // The format designer is a window: the program's designer hook runs it.
    void DesignFormat() override;

    bool FormatHasImages() const;
    TfwQueryCols &GetKeyCols() { return m_maker.KeyCols(); }
    TfwQueryMaker &Maker() { return m_maker; }
    const TfwQueryMaker &Maker() const { return m_maker; }
    TfwDataSetCollection &DataSets() { return m_dataSets; }
    dataset::MemTable *VarsDataSet() const { return m_vars; }
    pagereport::TfwQuickReport *Format() const { return m_format.get(); }
    TfwInputField *LanguageOption() const { return m_languageOption; }
    // TranslateText of the current run (the built-in translation only).
    QString TranslateText(const QString &text) const;
    bool TranslationActive() const { return m_translationActive; }
    // The print dialog on PrinterName (when still installed) and Copies;
    // confirmed: the printer's name and index and the copies are kept, true.
    bool SelectPrinter();
    void SetPDFEmailMode(quint8 mode) { PDFEmailMode = mode; }
    void SetPrinterName(const QString &name) { PrinterName = name; }

    QString ReportCaption;
    int PrinterIndex = -1;
    QString PrinterName;
    quint8 Copies = 1;
    int RecordIndex = 0;
    bool UseRecordsToPrint = false;
    quint8 StartPosition = 0;
    QString PDFFileName;
    quint8 PDFEmailMode = 1;
    QString EmailAddress;
    QString PDFFolder;
    bool ConfirmPDFFileName = true;
    bool OpenPDFAfterRun = true;
    bool UseOutlook = false;
    std::function<void(QString &text)> OnTranslateText;
    // Runs for every printed label, data text and expression of the format
    // (rotated ones too) before it is drawn, with the text it prints: the
    // report may change the element (its font style, say) or the text.
    std::function<void(pagereport::TfwQRElement *control, QString &text)> OnPrintControl;

    // The PDF path a run writes before the save dialog (folder, name, ".pdf").
    QString ProposedPDFPath() const;

    // The font the designer window is shown in; none: the program's.
    std::optional<QFont> DesignerFont;

protected:
    virtual void BeforeExecute() { }
    virtual void AfterExecute() { }
    virtual void BeforePrint() { }
    virtual void AfterPrint() { }
    virtual void StartPage() { }
    // Loads the document of the keys; must set skip (the base skips all).
    virtual void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip);

    virtual void DoReadOptions() { }
    virtual void DoBuildQueryColumns();
    virtual void Run();
    virtual void DoBeforeBuildQuery() { }
    virtual void DoSetupQuery(TfwQueryMaker &) { }
    virtual void DoAfterOpenQuery(TfwQueryMaker &) { }
    virtual void DoAfterCollectRecords() { }
    virtual void DoDefineVariables(dataset::MemTable &) { }
    virtual void DoAfterLoadFormat() { }

    void LoadFormat();
    void NeedData(bool &moreData);
    void CloseData();

    quint16 TotalCopies = 0;
    quint16 CurrentCopy = 0;
    quint16 PageNumber = 0;

private:
    class PageData;
    void openQuery();
    void loadTranslation();
    void addStartPosition();
    void writeVariables();
    void setVariable(const char *name, int value);

    TfwQueryMaker m_maker;
    TfwInputFields m_options;
    TfwDataSetCollection m_dataSets;
    TfwRecordToPrintCollection m_records;
    dataset::MemTable *m_vars = nullptr;
    void closePreview();

    std::unique_ptr<pagereport::TfwQuickReport> m_format;
    std::unique_ptr<TfwPageFormatPages> m_pages;
    QPointer<QObject> m_preview;
    std::vector<std::unique_ptr<PageData>> m_pageData;
    std::unique_ptr<TfwQuery> m_translationQuery;
    std::unique_ptr<dataset::MemTable> m_translation;
    TfwInputField *m_languageOption = nullptr;
    TfwPageReportOutput m_output = proScreen;
    QString m_formatText;
    bool m_firstRecord = false;
    bool m_dataActive = false;
    bool m_translateTexts = false;
    bool m_translationActive = false;
    bool m_allowDesign = false;
};

// Label sheets: the printer and the first label position as options.
class TfwQueryLabelPageReport : public TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TfwQueryLabelPageReport(QObject *owner = nullptr);

protected:
    void BeforeExecute() override;
};

} // namespace talvo::reports
