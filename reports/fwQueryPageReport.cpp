/*
 * Runs a page report: builds its query, reads the stored page format, feeds it record by record
 * and copy by copy, and sends the pages to the preview, a PDF or a printer. Execute wraps Run,
 * which opens the data, calls LoadFormat to tie the format to this object, makes the pages and
 * closes the data again. While pages are made the format calls back into NeedData and StartPage,
 * which share the record position, the copy counters and the one-row variables table.
 * CollectRecords can gather the keys beforehand, for a run over a list instead of the open query.
 */
#include "reports/fwQueryPageReport.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwUtilsFiles.h"
#include "platform/core/FormText.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/pagereport/PageReport.h"
#include "platform/pdf/PdfDocumentInfo.h"
#include "reports/PageFormatPages.h"
#include "reports/ReportPagesToPdf.h"
#include "reports/ReportsServices.h"
#include "reports/fwQueryReport.h"
#include "framework/forms/core/fwCursor.h"

namespace talvo::reports {

namespace {

// Fetched anew at each use, so a service registered later is still seen. A member may be empty,
// which is why callers test it before calling.
TfwPageReportServices services()
{
    return ReportsServices::Get(&TReportsServices::pageReport);
}

// A file name part holds no folder: every character a name may not hold
// (the path separators among them) becomes a blank.
QString cleanNamePart(const QString &name)
{
    return CleanFileName(name);
}

// Its value "Carpeta" holds the folder of the last PDF file chosen.
const QString kPdfFolderKey = QStringLiteral("\\Software\\TALVO\\PDF");

// "Procesando SQL..." in the status bar and the hourglass while a report
// works; both given back on every exit.
struct TBusy {
    TBusy() { ShowQueryReportStatus(QStringLiteral("Procesando SQL...")); }
    ~TBusy() { ShowQueryReportStatus(QString()); }
    TfwHourglass hourglass;
};

} // namespace

// Proposes the file in the folder used last. For "Factura 12" with D:/Pdf remembered the dialog
// starts at D:/Pdf/Factura 12.pdf; with nothing remembered it gets the bare name. An empty
// optional means the user gave no file, and the run is then dropped.
std::optional<QString> AskPDFFileName(const QString &proposed, const TfwAskFile &askFile)
{
    TfwFileRequest request;
    {
        // Read inside a block, so the registry object is gone before the dialog starts to wait for
        // the user.
        TfwApplicationRegistry registry(kPdfFolderKey);
        const QString folder = registry.ReadString(QStringLiteral("Carpeta"), QString());
        // The whole proposal is cleaned: a folder in it does not survive.
        QString name = CleanFileName(proposed);
        if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            name += QStringLiteral(".pdf");
        request.kind = TfwFileRequest::Save;
        request.title = QStringLiteral("Guardar Archivo PDF en");
        request.fileName = folder.isEmpty() ? name : QDir(folder).filePath(name);
        request.defaultExt = QStringLiteral("pdf");
        request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        request.confirmOverwrite = true;
    }
    const std::optional<QString> chosen = AskFile(askFile, request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // Reached only with a chosen file: cancelling leaves the remembered folder alone.
    TfwApplicationRegistry(kPdfFolderKey).WriteString(QStringLiteral("Carpeta"), QFileInfo(*chosen).absolutePath());
    return chosen;
}

TfwPageReportServices PageReportServices()
{
    return services();
}

// A data set of the report as the format reads it.
class TfwQueryPageReport::PageData final : public pagereport::TPageDataSet {
public:
    // The pointer may be null and may also become null later, since the data set can be destroyed
    // while the format still holds this adapter. A missing or closed data set behaves as an empty
    // one: Eof is true and moving does nothing.
    explicit PageData(dataset::DataSet *ds)
        : m_ds(ds)
    {
    }
    QString Name() const override { return m_ds ? m_ds->Name() : QString(); }
    void First() override
    {
        if (m_ds && m_ds->Active())
            m_ds->First();
    }
    void Next() override
    {
        if (m_ds && m_ds->Active())
            m_ds->Next();
    }
    bool Eof() const override { return !m_ds || !m_ds->Active() || m_ds->Eof(); }
    // An empty optional says that this data set has no such field or is closed; a field that
    // exists but is null gives a null QVariant instead. The two must stay apart for a reader that
    // looks through several data sets.
    std::optional<QVariant> FieldValue(const QString &field) const override
    {
        if (!m_ds || !m_ds->Active())
            return std::nullopt;
        dataset::Field *f = m_ds->FindField(field);
        if (!f)
            return std::nullopt;
        return f->Value();
    }
    // The same lookup as FieldValue, but with the text as the field displays it.
    std::optional<QString> FieldText(const QString &field) const override
    {
        if (!m_ds || !m_ds->Active())
            return std::nullopt;
        dataset::Field *f = m_ds->FindField(field);
        if (!f)
            return std::nullopt;
        return f->DisplayText();
    }

private:
    QPointer<dataset::DataSet> m_ds;
};

TfwQueryPageReport::TfwQueryPageReport(QObject *owner)
    : QObject(owner)
    , m_maker(0, this)
{
    m_vars = new dataset::MemTable(this);
    m_vars->setObjectName(QStringLiteral("VarsDataSet"));
    m_vars->addFieldDef(QStringLiteral("CurrentCopy"), dataset::FieldType::Word);
    m_vars->addFieldDef(QStringLiteral("TotalCopies"), dataset::FieldType::Word);
    m_vars->addFieldDef(QStringLiteral("PageNumber"), dataset::FieldType::Word);
    // Formats find the variables first, before the data sets a report adds.
    m_dataSets.Add(m_vars);
}

TfwQueryPageReport::~TfwQueryPageReport()
{
    // The preview was given a reference to the pages and the pages were made from the format, so
    // they go in that order, each before what it refers to.
    closePreview();
    // The format's elements refer to the data adapters.
    m_pages.reset();
    m_format.reset();
}

void TfwQueryPageReport::closePreview()
{
    if (m_preview && services().ClosePreview)
        services().ClosePreview(m_preview);
    m_preview = nullptr;
}

// DoDefineVariables gets the table before it is created, so the fields a report adds stand beside
// the three of the constructor. It has to have run before LoadFormat opens the table.
void TfwQueryPageReport::AfterConstruction()
{
    DoDefineVariables(*m_vars);
    m_vars->CreateTable();
}

void TfwQueryPageReport::SetTranslateTexts(bool on)
{
    m_translateTexts = on;
    // The language option is added once. Turning translation off leaves it in place, and turning
    // it on again finds it there.
    if (on && !m_languageOption) {
        m_languageOption
            = m_options.Add(QString::fromUtf8(kLanguageOption), QStringLiteral("Idioma"), TfwInputField::vtText);
        if (m_languageOption) {
            m_languageOption->SetLookupClass(QStringLiteral("TluIdiomas"));
            m_languageOption->SetRestoreValue(false);
        }
    }
}

// After a run the loaded format is asked, with whatever changes the run made to it; before that
// the stored text is read into a temporary one. A missing or unreadable format counts as having no
// images, so no error reaches the caller.
bool TfwQueryPageReport::FormatHasImages() const
{
    if (m_format)
        return !m_format->findChildren<pagereport::TfwQRDBImage *>().isEmpty();
    // Before the first run the stored format is read on its own.
    if (m_formatText.isEmpty())
        return false;
    pagereport::TfwQuickReport format;
    try {
        pagereport::ReadPageFormat(m_formatText, format);
    } catch (const std::exception &) {
        return false;
    }
    return !format.findChildren<pagereport::TfwQRDBImage *>().isEmpty();
}

void TfwQueryPageReport::DesignFormat()
{
    // Without a registered designer this does nothing.
    if (const TPageFormatDesigner designer = ReportsServices::Get(&TReportsServices::pageFormatDesigner))
        designer(m_formatText, m_dataSets, formClassName(metaObject()), DesignerFont);
}

// The base skips each record, so a report has to override this to print anything. The override
// sets skip to false for a record it wants, and may change the number of copies.
void TfwQueryPageReport::PrepareRecord(const QVariant &, quint16, quint16 &, bool &skip)
{
    skip = true;
}

// Starts from empty joins and columns at every run, or those of the previous run would pile up.
// Each key column is also selected, once, because NeedData and CollectRecords read the key values
// from the open query.
void TfwQueryPageReport::DoBuildQueryColumns()
{
    m_maker.Joins().Clear();
    m_maker.Cols().Clear();
    TfwQueryCols &keys = m_maker.KeyCols();
    for (int i = 0; i < keys.Count(); ++i) {
        const TfwQueryCol *key = keys.GetItem(i);
        if (!m_maker.Cols().Find(key->TableName, key->FieldName))
            m_maker.Cols().Add(key->TableName, key->FieldName);
    }
    // The report's filters are the maker's own.
}

void TfwQueryPageReport::openQuery()
{
    m_maker.Close();
    // The order matters: DoBuildQueryColumns clears joins and columns, so what DoBeforeBuildQuery
    // adds to them is lost, while DoSetupQuery can still change them before Prepare.
    DoBeforeBuildQuery();
    DoBuildQueryColumns();
    DoSetupQuery(m_maker);
    m_maker.Prepare();
    m_maker.Open();
}

// Copies only the keys of the query's rows, so the query can be closed before anything prints. A
// later run goes through them when UseRecordsToPrint is set, taking the number of copies from each
// record.
void TfwQueryPageReport::CollectRecords()
{
    TBusy busy;
    m_records.Clear();
    // Closes the query when reading fails; on the normal way it is already closed before
    // DoAfterCollectRecords.
    struct Closer {
        TfwQueryMaker &maker;
        ~Closer() { maker.Close(); }
    } closer {m_maker};
    openQuery();
    TfwQuery *q = m_maker.QueryData();
    for (q->First(); !q->Eof(); q->Next()) {
        TfwRecordToPrint *record = m_records.Add();
        record->Keys = m_maker.KeyCols().FieldValues();
    }
    m_maker.Close();
    DoAfterCollectRecords();
}

void TfwQueryPageReport::Execute()
{
    // Declared before the busy sign and so destroyed after it: AfterExecute runs last, with the
    // hourglass gone, also when BeforeExecute or Run throws or the user cancels. It must let no
    // exception out, since a destructor calls it.
    struct After {
        TfwQueryPageReport *r;
        ~After() { r->AfterExecute(); }
    } after {this};
    TBusy busy;
    BeforeExecute();
    Run();
}

// The folder is joined with a forward slash, which Qt accepts on Windows too: D:/Pdf and "Factura
// 12" give D:/Pdf/Factura 12.pdf. Without a folder the bare name is returned.
QString TfwQueryPageReport::ProposedPDFPath() const
{
    const QString name = cleanNamePart(PDFFileName) + QStringLiteral(".pdf");
    if (PDFFolder.trimmed().isEmpty())
        return name;
    return ExcludeBackslash(PDFFolder) + QLatin1Char('/') + name;
}

void TfwQueryPageReport::Run()
{
    QString pdfPath;
    if (m_output == proPDF) {
        pdfPath = ProposedPDFPath();
        // Asked before any data is opened. Cancelling here returns with no query run, and neither
        // CloseData nor AfterPrint is called.
        if (ConfirmPDFFileName) {
            const std::optional<QString> chosen = services().AskPDFFileName
                ? services().AskPDFFileName(pdfPath)
                : AskPDFFileName(pdfPath, ReportsServices::Get(&TReportsServices::askFile));
            if (!chosen)
                return;
            pdfPath = *chosen;
        }
        PDFFileName = pdfPath;
    }

    {
        // A failing query, format or document still closes the data.
        struct Closer {
            TfwQueryPageReport *r;
            ~Closer()
            {
                r->CloseData();
                r->AfterPrint();
            }
        } closer {this};
        m_maker.Close();
        // A run over collected records leaves the main query closed, and DoAfterOpenQuery is not
        // called; PrepareRecord has to find the data from the keys it is given.
        if (UseRecordsToPrint)
            RecordIndex = 0;
        else {
            openQuery();
            DoAfterOpenQuery(m_maker);
        }
        LoadFormat();
        // Changes to the format belong here, between loading and Prepare; the pages are made from
        // the prepared format.
        DoAfterLoadFormat();
        m_format->Prepare();
        m_pages = std::make_unique<TfwPageFormatPages>(*m_format, PrinterName);
        TfwPageFormatPages &pages = *m_pages;
        switch (m_output) {
        // For the XML output this method does no more than show the preview.
        case proScreen:
        case proXML:
            if (services().Preview)
                m_preview = services().Preview(pages, m_format->ReportTitle());
            break;
        case proPDF: {
            QRPagesToPDF(pdfPath, &pages);
            TPdfDocumentInfo info;
            info.author = ApplicationTitleText() + QStringLiteral(" - ") + CurrentUserName;
            info.creator = QStringLiteral("TALVO sql");
            info.producer = QStringLiteral("TALVO sql");
            info.keywords = ReportsServices::Get(&TReportsServices::pdfDocument).identification;
            // The document's own title: the file's path says where it was
            // written on this machine, which a file sent out must not tell.
            info.subject = ReportCaption;
            info.title = ReportCaption + QStringLiteral(" - ") + ApplicationTitleText();
            if (pages.PageCount() > 0)
                WritePdfDocumentInfo(pdfPath, info);
            break;
        }
        case proPrinter: {
            // The walk makes the copies: the printer prints each page once.
            QString printer = PrinterName;
            // The position serves only when no name is set. A position past the end of the list
            // gives an empty name.
            if (printer.isEmpty() && PrinterIndex >= 0 && services().PrinterNames)
                printer = services().PrinterNames().value(PrinterIndex);
            if (services().Print)
                services().Print(pages, printer, 1);
            else
                pages.Print(printer, 1);
            break;
        }
        }
        // Waiting events are handled while the data is still open; the block's end closes it.
        QCoreApplication::processEvents();
    }

    // Opening and mailing come after the block, when the data is closed and AfterPrint has run.
    if (m_output == proPDF) {
        if (OpenPDFAfterRun && services().OpenPDF)
            services().OpenPDF(pdfPath);
        // Mode 1 hands the file to the mail options window and does nothing without that service.
        // Mode 2 sends directly, and falls back to SendMail with empty texts.
        if (PDFEmailMode == 1 && services().EmailOptions) {
            const QString ownerClass = parent() ? QString::fromLatin1(parent()->metaObject()->className()) : QString();
            services().EmailOptions(
                ownerClass, pdfPath, EmailAddress, m_languageOption ? m_languageOption->GetAsString() : QString());
        } else if (PDFEmailMode == 2) {
            if (services().SendPDF)
                services().SendPDF(UseOutlook, EmailAddress, pdfPath);
            else
                SendMail(UseOutlook, EmailAddress, QString(), QString(), QString(), pdfPath);
        }
    }
}

// Returns false and leaves printer and copies as they were when no device comes back from the
// dialog.
bool TfwQueryPageReport::SelectPrinter()
{
    TPrinterRequest request;
    {
        TfwHourglass hourglass;
        request.copies = Copies;
        // A printer no longer installed leaves the dialog on the default one.
        const QStringList installed = services().PrinterNames ? services().PrinterNames() : QStringList();
        if (!PrinterName.isEmpty() && installed.contains(PrinterName))
            request.printerName = PrinterName;
    }
    std::unique_ptr<TPageDevice> device;
    {
        TfwNormalCursorWhileAsking asking;
        device = CreatePrinterDevice(request);
    }
    if (!device)
        return false;
    PrinterName = device->targetName();
    PrinterIndex = services().PrinterNames ? int(services().PrinterNames().indexOf(PrinterName)) : -1;
    // Copies is a single byte: clamping first turns 300 into 255, where a bare cast would give 44.
    Copies = quint8(std::clamp(device->copies(), 1, 255));
    return true;
}

// Prepares everything a run needs before the first page: a fresh format, its data sets, its
// callbacks and the variables row. Both a missing and an unreadable format end in the same message
// to the user.
void TfwQueryPageReport::LoadFormat()
{
    m_firstRecord = true;
    m_dataActive = true;
    if (m_formatText.isEmpty())
        throw MessageError(QString::fromUtf8(kNoDocumentFormat));
    // The old run is taken apart from the outside in. The adapters go last because the old format
    // was given plain pointers to them.
    closePreview();
    m_pages.reset();
    m_format.reset();
    m_pageData.clear();
    auto format = std::make_unique<pagereport::TfwQuickReport>();
    format->setObjectName(QStringLiteral("Report"));
    try {
        pagereport::ReadPageFormat(m_formatText, *format);
    } catch (const std::exception &) {
        throw MessageError(QString::fromUtf8(kNoDocumentFormat));
    }
    m_format = std::move(format);
    m_format->SetReportTitle(ReportCaption + QStringLiteral(" - ") + ApplicationTitleText());
    if (!PrinterName.isEmpty() && services().PrinterNames)
        PrinterIndex = services().PrinterNames().indexOf(PrinterName);

    QList<pagereport::TPageDataSet *> sets;
    // One adapter for each data set, in the order they were added, which puts the variables table
    // first. m_pageData keeps the adapters alive for as long as the format uses them.
    for (int i = 0; i < m_dataSets.Count(); ++i) {
        m_pageData.push_back(std::make_unique<PageData>(m_dataSets.GetItem(i)->DataSet()));
        sets << m_pageData.back().get();
    }
    m_format->SetDataSets(sets);
    m_format->OnNeedData = [this](pagereport::TfwQuickReport *, bool &more) { NeedData(more); };
    m_format->BeforePrint = [this](pagereport::TfwQuickReport *) { BeforePrint(); };
    // StartPage runs first and still sees the previous number. The count goes up only while the
    // variables row is being edited, as it is from the end of LoadFormat onwards.
    m_format->OnStartPage = [this](pagereport::TfwQuickReport *) {
        StartPage();
        if (m_vars->IsEditing())
            setVariable("PageNumber", m_vars->FieldByName(QStringLiteral("PageNumber"))->Value().toInt() + 1);
    };

    // Cleared first, so a run without a language does not use the texts of an earlier one.
    m_translationActive = false;
    if (m_translateTexts && m_languageOption && !m_languageOption->GetAsString().trimmed().isEmpty())
        loadTranslation();
    // Decided once for the whole run: a translation handler set after LoadFormat has no effect.
    const bool translate = OnTranslateText || m_translationActive;
    if (translate || OnPrintControl) {
        for (pagereport::TfwQRElement *e : m_format->findChildren<pagereport::TfwQRElement *>()) {
            if (qobject_cast<pagereport::TfwQRLabel *>(e) || qobject_cast<pagereport::TfwQRDBText *>(e)
                || qobject_cast<pagereport::TfwQRExpr *>(e)) {
                // The order is fixed: OnPrintControl may replace the text, OnTranslateText may
                // change it next, and the table is searched last. With translation on, a text
                // without a match still loses its outer blanks.
                e->OnPrint = [this, translate](pagereport::TfwQRElement *control, QString &text) {
                    if (OnPrintControl)
                        OnPrintControl(control, text);
                    if (!translate)
                        return;
                    if (OnTranslateText)
                        OnTranslateText(text);
                    text = TranslateText(text.trimmed());
                };
            }
        }
    }
    // Positions 0 and 1 both start on the first label and need no blank bands.
    if (StartPosition > 1)
        addStartPosition();

    // The engine opens the first page (and prints its header) before it asks
    // for data: the variables hold a row from the start.
    if (!m_vars->Active())
        m_vars->Open();
    // A row left in editing by the last run is dropped, so the table holds one fresh row. That row
    // stays in editing for the whole run, which setVariable and the page count rely on.
    if (m_vars->IsEditing())
        m_vars->Cancel();
    m_vars->Insert();
    CurrentCopy = 0;
    TotalCopies = 0;
    PageNumber = 0;
    writeVariables();
}

// Leaves used labels of a sheet free by putting blank bands of the detail's height in front. For
// position 4 there are three: the group band and two child bands, each hung from the one before.
void TfwQueryPageReport::addStartPosition()
{
    try {
        pagereport::TfwQRBand *detail = nullptr;
        for (pagereport::TfwQRBand *b : m_format->Bands()) {
            if (b->BandType() == pagereport::TfwQRBand::rbDetail && !qobject_cast<pagereport::TfwQRChildBand *>(b)) {
                detail = b;
                break;
            }
        }
        if (!detail)
            throw MessageError(QStringLiteral("no detail band"));
        auto *group = new pagereport::TfwQRGroup(m_format.get());
        group->setObjectName(QStringLiteral("fwStartPositionGroup"));
        group->SetEnabled(true);
        group->SetHeight(detail->Height());
        QString parentName = group->objectName();
        for (int i = 0; i < StartPosition - 2; ++i) {
            auto *child = new pagereport::TfwQRChildBand(m_format.get());
            child->setObjectName(QStringLiteral("fwStartPositionChild%1").arg(i + 1));
            child->SetParentBand(parentName);
            // Empty on purpose: it only takes a label's place.
            child->SetPrintIfEmpty(true);
            child->SetHeight(detail->Height());
            parentName = child->objectName();
        }
    } catch (const std::exception &) {
        // The failure is told to the user and the run goes on.
        Tell(ReportsServices::Get(&TReportsServices::ask), QString::fromUtf8(kStartPositionFailed));
    }
}

// Loads the texts of the chosen language into memory, so each printed text costs a lookup there
// and not a query.
void TfwQueryPageReport::loadTranslation()
{
    if (!m_translationQuery) {
        m_translationQuery = std::make_unique<TfwQuery>();
        // The condition on the language drops base texts without a translation in it, in spite of
        // the LEFT JOIN.
        m_translationQuery->SetSQLText(QStringLiteral("SELECT Textos.TextoBase, TextosIdiomas.Texto\n"
                                                      "FROM Textos\n"
                                                      "LEFT JOIN TextosIdiomas ON Textos.Id = TextosIdiomas.MasterId\n"
                                                      "WHERE TextosIdiomas.Idioma = :IDIOMA\n"
                                                      "ORDER BY TextoBase"));
    }
    m_translationQuery->Close();
    // The query object is kept between runs, so connection and language are set each time, with
    // the query closed.
    m_translationQuery->SetDBConnection(SessionConnection);
    m_translationQuery->ParamByName(QStringLiteral("IDIOMA"))->setValue(m_languageOption->GetAsString());
    m_translationQuery->Open();
    m_translation = std::make_unique<dataset::MemTable>();
    m_translation->addFieldDef(QStringLiteral("TextoBase"), dataset::FieldType::String, 255);
    m_translation->addFieldDef(QStringLiteral("Texto"), dataset::FieldType::String, 255);
    m_translation->CreateTable();
    for (m_translationQuery->First(); !m_translationQuery->Eof(); m_translationQuery->Next()) {
        m_translation->Append();
        m_translation->FieldByName(QStringLiteral("TextoBase"))
            ->setValue(m_translationQuery->FieldByName(QStringLiteral("TextoBase"))->Value());
        m_translation->FieldByName(QStringLiteral("Texto"))
            ->setValue(m_translationQuery->FieldByName(QStringLiteral("Texto"))->Value());
        m_translation->Post();
    }
    m_translationQuery->Close();
    // FindKey in TranslateText searches through this index, which makes the lookup ignore case.
    m_translation->AddIndex(QStringLiteral("ByText"), QStringLiteral("TextoBase"), dataset::IndexCaseInsensitive);
    m_translation->setIndexName(QStringLiteral("ByText"));
    m_translationActive = m_translation->RecordCount() > 0;
}

// Cuts one closing mark before the search and puts it back after: "Total:" is looked up as
// "Total", and a translation "Amount" comes back as "Amount:". A text that is not found, or has an
// empty translation, is returned whole.
QString TfwQueryPageReport::TranslateText(const QString &text) const
{
    if (text.isEmpty() || !m_translationActive || !m_translation)
        return text;
    QString stem = text;
    QString mark;
    if (QStringLiteral(",.:;").contains(stem.back())) {
        mark = stem.back();
        stem.chop(1);
    }
    if (!m_translation->FindKey({stem}))
        return text;
    const QString translated = m_translation->FieldByName(QStringLiteral("Texto"))->Value().toString();
    return translated.isEmpty() ? text : translated + mark;
}

void TfwQueryPageReport::setVariable(const char *name, int value)
{
    m_vars->FieldByName(QString::fromLatin1(name))->setValue(value);
}

void TfwQueryPageReport::writeVariables()
{
    setVariable("CurrentCopy", CurrentCopy);
    setVariable("TotalCopies", TotalCopies);
    setVariable("PageNumber", PageNumber);
}

// Called by the format for each next item, this gives one copy of one record per call. With two
// copies the first call gives record A copy 1, the second A copy 2, the third B copy 1. It answers
// false once records run out or CloseData has ended the run.
void TfwQueryPageReport::NeedData(bool &moreData)
{
    moreData = false;
    if (!m_dataActive)
        return;
    TfwQuery *query = m_maker.QueryData();
    bool skip = false;
    // Kept for the whole call: when the first records are skipped, the loop's later rounds still
    // count the page that is already open.
    const bool firstCall = m_firstRecord;
    do {
        if (m_firstRecord) {
            m_firstRecord = false;
            TotalCopies = Copies;
            CurrentCopy = 1;
            PageNumber = 0;
            if (UseRecordsToPrint && RecordIndex < m_records.Count())
                TotalCopies = quint16(m_records.GetItem(RecordIndex)->Copies());
            if (!m_vars->Active())
                m_vars->Open();
            if (m_vars->IsEditing())
                m_vars->Cancel();
            m_vars->Insert();
            if (!UseRecordsToPrint && query->Active())
                query->First();
        } else if (!skip && CurrentCopy < TotalCopies) {
            ++CurrentCopy;
        } else {
            // Back to the report's own number, so that copies changed for one record do not carry
            // over to the next.
            TotalCopies = Copies;
            if (UseRecordsToPrint) {
                ++RecordIndex;
                if (RecordIndex < m_records.Count())
                    TotalCopies = quint16(m_records.GetItem(RecordIndex)->Copies());
            } else {
                query->Next();
            }
            CurrentCopy = 1;
            PageNumber = 0;
        }
        moreData = UseRecordsToPrint ? RecordIndex < m_records.Count() : (query->Active() && !query->Eof());
        skip = false;
        if (moreData) {
            quint16 copies = TotalCopies;
            const QVariant keys
                = UseRecordsToPrint ? m_records.GetItem(RecordIndex)->Keys : m_maker.KeyCols().FieldValues();
            PrepareRecord(keys, CurrentCopy, copies, skip);
            // Asking for fewer copies than the current one also skips: 0 at copy 1 leaves the
            // record out.
            if (copies < CurrentCopy)
                skip = true;
            else
                TotalCopies = copies;
            if (skip) {
                TotalCopies = Copies;
                CurrentCopy = 1;
                PageNumber = 0;
            }
        }
        // Written at every call: the page number restarts with every copy.
        PageNumber = 0;
        writeVariables();
        // The engine opens the first page before it asks for data: that page counts.
        if (firstCall)
            setVariable("PageNumber", 1);
    } while (moreData && skip);
}

// Also closes data sets the caller had opened itself, both the query's sources and those added to
// the report. Clearing m_dataActive first makes a late NeedData answer that there is no more. Run
// calls this from a destructor, so it must not throw.
void TfwQueryPageReport::CloseData()
{
    m_dataActive = false;
    m_maker.Close();
    for (int i = 0; i < m_maker.Sources().Count(); ++i) {
        if (TfwDataComponent *dc = m_maker.Sources().GetItem(i)->DataComponent; dc && dc->DataSet())
            dc->DataSet()->Close();
    }
    for (int i = 0; i < m_dataSets.Count(); ++i) {
        dataset::DataSet *ds = m_dataSets.GetItem(i)->DataSet();
        // The variables table stays open for the report's life.
        if (ds && ds != m_vars)
            ds->Close();
    }
}

// Adds the two options a label run asks for; BeforeExecute reads them back by the names given
// here. Without a printer service the list stays empty.
TfwQueryLabelPageReport::TfwQueryLabelPageReport(QObject *owner)
    : TfwQueryPageReport(owner)
{
    TfwInputField *printer
        = Options().Add(QStringLiteral("Impresora"), QStringLiteral("Printer"), TfwInputField::vtList);
    if (printer && PageReportServices().PrinterNames)
        printer->GetItems() = PageReportServices().PrinterNames();
    Options().Add(QString::fromUtf8(kLabelStartOption), QStringLiteral("StartPosition"), TfwInputField::vtInteger);
}

void TfwQueryLabelPageReport::BeforeExecute()
{
    TfwQueryPageReport::BeforeExecute();
    if (TfwInputField *printer = Options().FindField(QStringLiteral("Printer"))) {
        // A list value is its position; a name is looked up among the items.
        const QVariant v = printer->GetValue();
        // With the items "A" and "B", the value 1 and the text "B" both give position 1. An empty
        // value gives -1, as does a name not in the list. Run uses the position only when
        // PrinterName is empty.
        bool number = false;
        const int index = v.toInt(&number);
        if (number)
            PrinterIndex = index;
        else
            PrinterIndex = v.toString().isEmpty() ? -1 : printer->GetItems().indexOf(v.toString());
    }
    if (TfwInputField *start = Options().FindField(QStringLiteral("StartPosition")))
        StartPosition = quint8(qBound(0, start->GetValue().toInt(), 255));
}

} // namespace talvo::reports
