/*
 * Holds the collected records of a report and works out its copy total, window texts and output.
 */
#include "framework/forms/core/fwPageReports.h"

namespace talvo {

void TfwRecordToPrint::SetSelected(bool selected)
{
    m_selected = selected;
    // The copies are lost, not hidden: selecting the record again leaves them at 0 until SetCopies
    // is called.
    if (!selected)
        m_copies = 0;
}

TfwRecordToPrint *TfwRecordToPrintCollection::Add()
{
    // Each record has its own allocation, so a returned pointer survives later Add calls and ends
    // with Clear or the collection.
    m_items.push_back(std::make_unique<TfwRecordToPrint>());
    return m_items.back().get();
}

int TfwRecordToPrintCollection::TotalCopies() const
{
    int total = 0;
    for (const auto &record : m_items) {
        if (record->Selected())
            total += record->Copies();
    }
    return total;
}

QString PageReportDocumentTitle(const QString &caption, const QString &companyName)
{
    QString company = companyName;
    if (company.endsWith(u'.'))
        company.chop(1);
    return caption + QStringLiteral(" - ") + company;
}

QString PageReportBusyText(const QString &caption)
{
    return QStringLiteral("Espere a que ") + caption + QStringLiteral(" termine.");
}

QString LabelConfirmText(int labels)
{
    // Exactly 100 labels print without a question; 101 is the first count that asks.
    if (labels <= kLabelConfirmLimit)
        return QString();
    return QStringLiteral("¿Confirma la Impresión de ") + QString::number(labels) + QStringLiteral(" Etiquetas?");
}

TfwPageReportOutput PageReportOutputOfTag(int tag, bool pdfAllowed)
{
    if (tag == 1)
        return proScreen;
    // Tag 2 falls through to the printer when PDF is not allowed.
    if (tag == 2 && pdfAllowed)
        return proPDF;
    return proPrinter;
}

} // namespace talvo
