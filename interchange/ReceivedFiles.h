#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// What the folder receptions share: the archive of the files they read and
// the card a row of their "Documentos Generados" opens.
namespace talvo::interchange {

// The subfolder `name` of `folder` whatever its letter case; made under
// `name` when there is none.
QString ReceivedFilesSubfolder(const QString &folder, const QString &name);

// Moves each file (a name in `folder`) into `folder`/`subfolder` under a name
// of its own: the time of the move goes before the extension, so an earlier
// archive of the same name is kept. A file that cannot be moved stays where
// it is and gives its warning in the returned list.
QStringList ArchiveReceivedFiles(const QString &folder, const QStringList &files, const QString &subfolder);

// The card a row of "Documentos Generados" opens: the window's class and its
// key. An empty class for a kind that opens nothing.
struct TEDIDocumentCard {
    QString ClassName;
    QVariant Key;
};
TEDIDocumentCard EDIGeneratedDocumentCard(const QString &tipoDoc, const QString &numero);

} // namespace talvo::interchange
