#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace talvo {

class TfwConnection;

// Exchange of module designs (_Modules) with XML files.
class TfwModulesXML : public QObject {
    Q_OBJECT
public:
    explicit TfwModulesXML(QObject *owner = nullptr);

    // "TalvoModules.xml" in the program's folder.
    static QString DefaultFileName();

    // Writing failures raise EfwDCError with the file's reason.
    void ExportAll(const QString &fileName, TfwConnection *connection);
    void ExportModuleDesign(const QString &fileName, int kind, TfwConnection *connection, const QString &description,
        const QString &designName, const QString &moduleId);

    // An empty file name reads the default file. A design that cannot be
    // stored does not count; its reason is kept in Errors().
    bool ImportModuleDesign(const QString &fileName, int kind, TfwConnection *connection, const QString &designName,
        const QString &moduleId);
    int ImportDesignsByPrefix(const QString &fileName, const QString &prefix, TfwConnection *connection);
    bool ImportAll(const QString &fileName, TfwConnection *connection);

    // Why designs of the last import were not stored, one line per design.
    QStringList Errors() const { return m_errors; }

private:
    QStringList m_errors;
};

} // namespace talvo
