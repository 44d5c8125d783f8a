#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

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

    // Why the last import stored nothing or not everything: the file's
    // reason (missing, unreadable, too large) or one line per design refused.
    QStringList Errors() const { return m_errors; }

private:
    // The text of the file to import, or nothing with its reason in Errors().
    std::optional<QString> readFile(const QString &fileName);

    QStringList m_errors;
};

} // namespace talvo
