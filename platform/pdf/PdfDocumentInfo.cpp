/*
 * Loads a whole PDF into memory and lets PoDoFo read its information fields or set new ones. A
 * write parses the source bytes, changes the fields, serialises the document into a second memory
 * buffer and only then passes the result to writePrivateFile. A parsing or serialising failure
 * therefore happens before the file on disk is touched. PoDoFo's exceptions leave here as this
 * namespace's PdfError, with the file name in the text.
 */
#include "platform/pdf/PdfDocumentInfo.h"

#include <QFile>

#include <podofo/podofo.h>

#include "platform/core/PrivateFile.h"

namespace talvo {

namespace {

// The length given is in UTF-8 bytes, not characters: "Año" has 3 characters but passes 4.
PoDoFo::PdfString pdfText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8 *>(utf8.constData()), utf8.size());
}

QString qtText(const PoDoFo::PdfString &text)
{
    // An invalid string, such as an absent field, becomes an empty QString, which a later write
    // would skip.
    if (!text.IsValid())
        return QString();
    return QString::fromStdString(text.GetStringUtf8());
}

QByteArray readPdf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw PdfError(QStringLiteral("No se puede leer el documento PDF %1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

// PoDoFo reports its errors on the console unless told not to; they reach
// the caller as exceptions anyway.
void quietPodofo()
{
    // The static's initialiser runs once even with concurrent callers; later calls cost only a
    // check.
    static const bool once = [] {
        PoDoFo::PdfError::EnableLogging(false);
        PoDoFo::PdfError::EnableDebug(false);
        return true;
    }();
    (void)once;
}

} // namespace

void WritePdfDocumentInfo(const QString &fileName, const TPdfDocumentInfo &info)
{
    quietPodofo();
    const QByteArray source = readPdf(fileName);
    PoDoFo::PdfRefCountedBuffer buffer;
    // The buffer and the length live outside the try because they are used after the document and
    // its device are gone.
    qint64 length = 0;
    try {
        PoDoFo::PdfMemDocument document;
        document.LoadFromBuffer(source.constData(), static_cast<long>(source.size()));
        PoDoFo::PdfInfo *fields = document.GetInfo();
        // Each setter runs only for a non-empty value, so this function can replace a field but
        // never blank one.
        if (!info.title.isEmpty())
            fields->SetTitle(pdfText(info.title));
        if (!info.author.isEmpty())
            fields->SetAuthor(pdfText(info.author));
        if (!info.subject.isEmpty())
            fields->SetSubject(pdfText(info.subject));
        if (!info.keywords.isEmpty())
            fields->SetKeywords(pdfText(info.keywords));
        if (!info.creator.isEmpty())
            fields->SetCreator(pdfText(info.creator));
        if (!info.producer.isEmpty())
            fields->SetProducer(pdfText(info.producer));
        PoDoFo::PdfOutputDevice device(&buffer);
        document.Write(&device);
        length = static_cast<qint64>(device.GetLength());
    } catch (const PoDoFo::PdfError &e) {
        // Unqualified, PdfError is talvo's own class; the one caught is PoDoFo's.
        throw PdfError(QStringLiteral("El documento PDF %1 no se puede completar: %2")
                           .arg(fileName, QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()))));
    }
    const QString failure = writePrivateFile(fileName, QByteArray(buffer.GetBuffer(), length));
    if (!failure.isEmpty())
        throw PdfError(QStringLiteral("No se puede escribir el documento PDF %1: %2").arg(fileName, failure));
}

TPdfDocumentInfo ReadPdfDocumentInfo(const QString &fileName)
{
    quietPodofo();
    const QByteArray source = readPdf(fileName);
    try {
        PoDoFo::PdfMemDocument document;
        document.LoadFromBuffer(source.constData(), static_cast<long>(source.size()));
        const PoDoFo::PdfInfo *fields = document.GetInfo();
        // The values follow the member order of TPdfDocumentInfo; all are QString, so a swapped
        // pair would still compile.
        return {qtText(fields->GetTitle()), qtText(fields->GetAuthor()), qtText(fields->GetSubject()),
            qtText(fields->GetKeywords()), qtText(fields->GetCreator()), qtText(fields->GetProducer())};
    } catch (const PoDoFo::PdfError &e) {
        throw PdfError(QStringLiteral("El documento PDF %1 no se puede leer: %2")
                           .arg(fileName, QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()))));
    }
}

} // namespace talvo
