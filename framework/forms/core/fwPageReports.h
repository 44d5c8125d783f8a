#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace talvo {

class TfwInputFields;
class TfwQueryFilters;
class TfwQueryOrder;
class TfwQuerySources;

// Where a page report goes.
enum TfwPageReportOutput : quint8 { proScreen = 0, proPrinter = 1, proPDF = 2, proXML = 3 };

// One record a report collected to print.
class TfwRecordToPrint final {
public:
    QVariant Keys; // the key values of one document
    QVariant Description;

    int Copies() const { return m_copies; }
    // Never negative.
    void SetCopies(int copies) { m_copies = copies < 0 ? 0 : copies; }
    bool Selected() const { return m_selected; }
    // An unselected record prints no copy.
    void SetSelected(bool selected);

private:
    int m_copies = 0;
    bool m_selected = true;
};

class TfwRecordToPrintCollection final {
public:
    TfwRecordToPrint *Add();
    int Count() const { return int(m_items.size()); }
    TfwRecordToPrint *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Clear() { m_items.clear(); }
    // The copies of the selected records, 0 when none.
    int TotalCopies() const;

private:
    std::vector<std::unique_ptr<TfwRecordToPrint>> m_items;
};

// The page report a page-report, label or free-label window runs. The report
// engine implements it; the windows know it only through these members.
class IfwQueryPageReport {
public:
    virtual ~IfwQueryPageReport() = default;

    // The format's component text (for label reports the label format); empty without one.
    virtual QString FormatText() const = 0;
    virtual void SetFormatText(const QString &text) = 0;
    // The collections of the report's query maker.
    virtual TfwQueryFilters &Filters() = 0;
    virtual TfwQueryOrder &GetOrder() = 0;
    virtual TfwQuerySources &GetSources() = 0;
    virtual TfwInputFields &Options() = 0;
    virtual TfwPageReportOutput Output() const = 0;
    virtual void SetOutput(TfwPageReportOutput output) = 0;
    virtual QString DocumentTitle() const = 0;
    virtual void SetDocumentTitle(const QString &title) = 0;
    // Whether the format may be designed.
    virtual bool AllowDesign() const = 0;
    virtual bool TranslateTexts() const = 0;
    // The first switch on adds the option "Idioma" (the language code).
    virtual void SetTranslateTexts(bool on) = 0;
    virtual TfwRecordToPrintCollection &RecordsToPrint() = 0;
    // Prints the collected records instead of walking the query.
    virtual bool PrintCollected() const = 0;
    virtual void SetPrintCollected(bool on) = 0;
    // Whether the format prints data-aware images.
    virtual bool HasDataImage() const = 0;

    // Copies option values (copies and the like) into the report; before every run.
    virtual void ReadOptions() = 0;
    virtual quint8 GetCopies() const = 0;
    virtual void SetCopies(quint8 copies) = 0;
    // -1: the default printer.
    virtual void SetPrinterIndex(int index) = 0;
    // Runs the query and keeps one record to print per row.
    virtual void CollectRecords() = 0;
    // Runs the report to its output; errors pass to the caller.
    virtual void Execute() = 0;
    // Opens the format designer and takes back the format text.
    virtual void DesignFormat() = 0;
};

// Texts and rules of the report windows.
inline constexpr const char *kLanguageOption = "Idioma";
// The caption of the label reports' first label position.
inline constexpr const char *kLabelStartOption = "Iniciar en Posición";
inline constexpr const char *kNothingToPrint = "No hay nada para imprimir";
// Above this many labels the user confirms.
inline constexpr int kLabelConfirmLimit = 100;

// The PDF document's title: caption, " - " and the company without a final ".".
QString PageReportDocumentTitle(const QString &caption, const QString &companyName);
// Why a running report's window does not close.
QString PageReportBusyText(const QString &caption);
// The question before printing more labels than the limit; empty when none is asked.
QString LabelConfirmText(int labels);
// The output of a print button: tag 1 previews, tag 2 writes a PDF where the
// window offers one, any other prints.
TfwPageReportOutput PageReportOutputOfTag(int tag, bool pdfAllowed);

} // namespace talvo
