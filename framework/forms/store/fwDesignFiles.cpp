/*
 * Describes the file dialog for a design and moves the design's text between disk and QString.
 * Reading goes through the decoder shared with the modules XML, writing is plain UTF-8.
 */
#include "framework/forms/store/fwDesignFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/store/fwModulesXMLCodec.h"

namespace talvo {

TfwFileRequest DesignFileRequest(bool save, const QString &proposedName)
{
    TfwFileRequest r;
    r.kind = save ? TfwFileRequest::Save : TfwFileRequest::Open;
    // filePath returns an absolute proposedName unchanged; just a relative one lands in the
    // program's folder.
    r.fileName = QDir(QCoreApplication::applicationDirPath()).filePath(proposedName);
    r.defaultExt = QStringLiteral("FMT");
    r.filter = QStringLiteral("Ficheros Formatos (*.fmt)|*.FMT");
    r.mustExist = !save;
    r.confirmOverwrite = save;
    return r;
}

QString ReadDesignFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EStop(QStringLiteral("No se puede leer el archivo \"%1\": %2").arg(fileName, f.errorString()));
    return decodeModulesXml(f.readAll());
}

void WriteDesignFile(const QString &fileName, const QString &text)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure at any of
    // the three steps leaves an existing design as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw EStop(QStringLiteral("No se puede escribir el archivo \"%1\": %2").arg(fileName, f.errorString()));
}

} // namespace talvo
