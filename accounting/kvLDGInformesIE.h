#pragma once

#include <QObject>
#include <QString>

// The report-definition exchange file, one report per file: a first line
// "CA" TAB code TAB name, then per report line two "LI" records of seven
// items each ended by a TAB (line, side "1" or "2", text, style, print code,
// formula). Definitions are shared by every company. An import runs in one
// transaction of the connection (a savepoint when the caller has one open),
// so a file failing half-way leaves the old definition as it was.
namespace talvo {

class TdcLDGInformesCab;
class TdcLDGInformesLin;
class TfwConnection;
struct TfwContext;

class TkvLDGInformesIE final : public QObject {
    Q_OBJECT
public:
    // `context` says whom the components' customer scripts run for.
    TkvLDGInformesIE(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // The definition of `code` (which must exist); the file is replaced
    // without a question.
    void Export(const QString &code, const QString &fileName);
    // Loads the file under `code`, or under the file's own code when `code`
    // is blank, replacing a definition of that code. A file whose first item
    // is not "CA" is refused before anything changes; a line that fails
    // undoes the whole import. Inside a caller's open transaction on the
    // same connection the import is a savepoint of it, so the caller may
    // delete first and import after in one unit of work.
    void Import(const QString &code, const QString &fileName);
    // Every "LDGINF*.TXT" of `folder` (the name's case ignored), in name
    // order, each under its own code; true when one matched.
    bool ImportFolder(const QString &folder);
    // The folder of GetDefaultFolder().
    void ImportDefault();
    // LDG/Informes of the program's data folder.
    static QString GetDefaultFolder();

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGInformesCab *m_reports = nullptr;
    TdcLDGInformesLin *m_lines = nullptr;
};

// The base-table step that loads the shipped report definitions into a new
// database.
void RegisterReportModelsLoader();

} // namespace talvo
