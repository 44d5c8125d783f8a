#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace talvo {

class TfwConnection;

// One layout of a document print format as it travels in a file.
struct ReportDefinition {
    QString id; // the format's code
    int type = 0; // the kind of document
    QString object; // the layout's text

    bool operator==(const ReportDefinition &) const = default;
};

// The whole file: UTF-8 declaration, root "TalvoReports", one "TalvoReport"
// element per layout, lines ending in CR LF. Layout texts are trimmed; their
// carriage returns travel as character references, since XML readers turn
// every line end inside a section into a bare line feed.
QByteArray reportsXmlText(const QList<ReportDefinition> &reports);
// The layouts of a file's bytes, in file order, of the kinds 0..8 only.
// Older files declare ISO-8859-1 over Windows code-page bytes and are read as
// such. Malformed XML ends the reading: what came before it is kept and the
// reason goes to `error` (may be null).
QList<ReportDefinition> readReportsXml(const QByteArray &bytes, QString *error = nullptr);

// Exchange of the document print formats (FormatosDocumentosCab and
// FormatosDocumentosLin) with XML files.
class TLineReportsXML : public QObject {
    Q_OBJECT
public:
    explicit TLineReportsXML(QObject *owner = nullptr);

    // "TalvoReports.xml" in the program's folder.
    static QString DefaultFileName();

    // Writes every layout read through `connection` into the file, replacing
    // it; a failure to write raises EfwDCError with the file's reason.
    void Export(const QString &fileName, TfwConnection *connection);
    // Stores every layout of the file (an empty name reads the default file):
    // a missing format gets a row of its own, code as description; a layout
    // present is replaced. True when at least one was stored. Database errors
    // propagate; layouts stored before stay.
    bool Import(const QString &fileName, TfwConnection *connection);

    // Why the last import's file could not be read whole; empty when it could.
    QString ReadError() const { return m_readError; }

private:
    QString m_readError;
};

} // namespace talvo
