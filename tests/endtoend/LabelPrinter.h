#pragma once

#include <QDir>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/util/fwServices.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/print/Printers.h"
#include "tests/support/PdfTools.h"

// The label printer of the walks: the only installed printer, chosen in the
// print dialog of the report windows with the copies it proposes, and its
// jobs written as PDF files that the walk reads back. Everything goes back
// as it was when it goes.
namespace talvo::endtoend {

class WalkLabelPrinter final {
public:
    static inline const QString kName = QStringLiteral("Etiquetas");

    WalkLabelPrinter()
        : m_names(SetPrinterNamesSource([] { return QStringList {kName}; }))
        , m_factory(SetPrinterDeviceFactory(
              [this](const TPrinterRequest &request) -> std::unique_ptr<TPageDevice> { return job(request); }))
        , m_dialog(ReplaceService(
              &TfwServices::reportPrintDialog,
              [](QWidget *, int copies) -> std::optional<TfwPrinterChoice> {
                  return TfwPrinterChoice {.PrinterIndex = 0, .Copies = copies};
              },
              "the walk's print dialog"))
    {
    }
    ~WalkLabelPrinter()
    {
        ReplaceService(&TfwServices::reportPrintDialog, m_dialog, "the print dialog");
        SetPrinterDeviceFactory(m_factory);
        SetPrinterNamesSource(m_names);
    }
    WalkLabelPrinter(const WalkLabelPrinter &) = delete;
    WalkLabelPrinter &operator=(const WalkLabelPrinter &) = delete;

    // The jobs printed so far, in order: the printer each went to and its
    // pages' texts, blanks simplified.
    struct Job {
        QString printer;
        QStringList pages;
    };
    QList<Job> Jobs() const
    {
        QList<Job> jobs;
        for (int i = 0; i < m_printers.size(); ++i) {
            const QString file = jobFile(i);
            const int pages = testsupport::pdfInfoField(file, QStringLiteral("Pages")).toInt();
            QStringList texts = testsupport::pdfText(file).split(u'\f');
            while (texts.size() > pages)
                texts.removeLast();
            for (QString &t : texts)
                t = t.simplified();
            jobs.append({m_printers.at(i), texts});
        }
        return jobs;
    }
    qsizetype JobCount() const { return m_printers.size(); }

private:
    class PdfJob final : public TPageDevice {
    public:
        PdfJob(const QString &file, const QString &printer)
            : m_writer(file)
            , m_printer(printer)
        {
        }
        QPagedPaintDevice *paintDevice() const override { return const_cast<QPdfWriter *>(&m_writer); }
        void setTitle(const QString &title) override { m_writer.setTitle(title); }
        QString targetName() const override { return m_printer; }

    private:
        QPdfWriter m_writer;
        QString m_printer;
    };

    QString jobFile(qsizetype index) const { return m_folder.filePath(QStringLiteral("trabajo%1.pdf").arg(index + 1)); }
    std::unique_ptr<TPageDevice> job(const TPrinterRequest &request)
    {
        const QString printer = request.printerName.isEmpty() ? kName : request.printerName;
        auto device = std::make_unique<PdfJob>(jobFile(m_printers.size()), printer);
        m_printers << printer;
        return device;
    }

    QTemporaryDir m_folder;
    QStringList m_printers;
    TPrinterNamesSource m_names;
    TPrinterDeviceFactory m_factory;
    TfwReportPrintDialog m_dialog;
};

} // namespace talvo::endtoend
