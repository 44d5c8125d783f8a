/*
 * Moves designs between the _Modules table and a modules XML file. Exports select rows, turn them
 * into ModuleDesign values and write them in one go. Imports read the text first, then let the
 * codec pick the designs and pass each one to a sink that checks and stores it. A design that
 * fails is noted in m_errors and reported to the codec as false, while a failed export throws.
 */
#include "framework/forms/store/fwModulesXML.h"

#include <QCoreApplication>
#include <QDir>
#include <exception>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "platform/core/FormText.h"

namespace talvo {

namespace {

std::unique_ptr<TfwDCFormStore> openStore(TfwConnection *connection)
{
    // The table is shared by the companies: the context names none.
    return std::unique_ptr<TfwDCFormStore>(
        TfwDataComponent::Create<TfwDCFormStore>(nullptr, QString(), connection, TfwContext {}));
}

// Goes through the rows the caller has just selected, from the first one wherever the cursor
// stood, and leaves the store at the end. ownDescription decides whether each row keeps its stored
// description or all of them get the one passed in.
QList<ModuleDesign> rowsOf(TfwDCFormStore &store, const QString &description, bool ownDescription)
{
    QList<ModuleDesign> designs;
    for (store.First(); !store.Eof(); store.Next()) {
        ModuleDesign d;
        d.id = store.ID->AsString();
        d.name = store.Name->AsString();
        d.type = store.Type->AsInteger();
        d.description = ownDescription ? store.Description->AsString() : description;
        d.object = store.Object->AsString();
        designs << d;
    }
    return designs;
}

void write(const QString &fileName, const QList<ModuleDesign> &designs)
{
    QString error;
    if (!writeModulesXml(fileName, designs, &error))
        throw EfwDCError(
            QStringLiteral("No se ha podido escribir el fichero ") + fileName + QStringLiteral(": ") + error);
}

// Rethrows the stored exception to find its type. The handlers are tried from top to bottom, so
// the database error must stay ahead of the general one to give its own message.
QString messageOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const dataset::DatabaseError &x) {
        return x.message();
    } catch (const std::exception &x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QStringLiteral("Error desconocido");
    }
}

} // namespace

TfwModulesXML::TfwModulesXML(QObject *owner)
    : QObject(owner)
{
}

QString TfwModulesXML::DefaultFileName()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TalvoModules.xml"));
}

void TfwModulesXML::ExportAll(const QString &fileName, TfwConnection *connection)
{
    auto store = openStore(connection);
    // The result is not tested, so an empty table still goes on to write, with an empty list;
    // ExportModuleDesign returns without a file when it finds no row.
    store->SelectAll(0, QStringLiteral("ID, Type, Name"));
    write(fileName, rowsOf(*store, QString(), true));
}

void TfwModulesXML::ExportModuleDesign(const QString &fileName, int kind, TfwConnection *connection,
    const QString &description, const QString &designName, const QString &moduleId)
{
    // With no module there is nothing to select, so the call ends without an error and without
    // touching the file.
    if (moduleId.isEmpty())
        return;
    auto store = openStore(connection);
    bool found;
    // A name gives the full key and so at most one row; without one, all designs of this kind that
    // the module has are exported together.
    if (!designName.isEmpty()) {
        found = store->SelectByPK(QVariantList {moduleId, designName, kind});
    } else {
        found = store->SelectWhere(-1, QStringList {QStringLiteral("ID"), QStringLiteral("Type")}, 0, QString(),
            QVariantList {moduleId, kind}, QStringList {QStringLiteral("="), QStringLiteral("=")});
    }
    if (!found)
        return;
    QList<ModuleDesign> designs = rowsOf(*store, description, false);
    for (ModuleDesign &d : designs)
        d.type = kind;
    write(fileName, designs);
}

namespace {

// Stores designs through one store, keeping why any failed. A design that
// does not read as form text is refused before it is stored, so a damaged or
// hostile file never reaches the windows that read it.
DesignSink storingSink(TfwDCFormStore &store, QStringList &errors)
{
    // Holds references to the store and the error list, so the sink must not outlive either; the
    // imports below use it just within their own call.
    return [&store, &errors](const QString &id, const QString &name, int type, const QString &object) {
        try {
            // Trimming serves the check alone: the text is stored exactly as it came from the
            // file.
            checkFormText(trimmedDesignText(object));
            store.SaveDesign(id, name, object, type);
            return true;
        } catch (...) {
            // Catching here keeps one bad design from ending the import by exception. The entry
            // reads "id/name: reason", so the user can find the design in the file.
            errors << id + u'/' + name + QStringLiteral(": ") + messageOf(std::current_exception());
            return false;
        }
    };
}

QString fileOrDefault(const QString &fileName)
{
    return fileName.isEmpty() ? TfwModulesXML::DefaultFileName() : fileName;
}

} // namespace

std::optional<QString> TfwModulesXML::readFile(const QString &fileName)
{
    // Each import passes through here, so the list holds the errors of the latest one and not
    // those of earlier files.
    m_errors.clear();
    QString error;
    std::optional<QString> text = readModulesXmlText(fileOrDefault(fileName), &error);
    if (!text)
        m_errors << error;
    return text;
}

bool TfwModulesXML::ImportModuleDesign(
    const QString &fileName, int kind, TfwConnection *connection, const QString &designName, const QString &moduleId)
{
    const std::optional<QString> text = readFile(fileName);
    if (!text)
        return false;
    // Opened after the text was read, so a file that cannot be read causes no work on the
    // database.
    auto store = openStore(connection);
    return importModuleDesignText(*text, kind, designName, moduleId, storingSink(*store, m_errors));
}

int TfwModulesXML::ImportDesignsByPrefix(const QString &fileName, const QString &prefix, TfwConnection *connection)
{
    const std::optional<QString> text = readFile(fileName);
    // 0 can also mean that no design was stored; a file that could not be read shows by its entry
    // in m_errors.
    if (!text)
        return 0;
    auto store = openStore(connection);
    return importDesignsByPrefixText(*text, prefix, storingSink(*store, m_errors));
}

bool TfwModulesXML::ImportAll(const QString &fileName, TfwConnection *connection)
{
    const std::optional<QString> text = readFile(fileName);
    if (!text)
        return false;
    auto store = openStore(connection);
    // Switches auditing off for a bulk load. The flag sits on this local store, so the other two
    // imports and other windows keep their auditing.
    store->AuditEnabled = false;
    return importAllText(*text, storingSink(*store, m_errors));
}

} // namespace talvo
