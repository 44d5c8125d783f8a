/*
 * Keeps the _CustomerModules table and the rules its list windows apply around a row: a fresh name
 * when a row is created, a name check before it is posted and a rights check before a command
 * runs. The kind found from a Type value supplies the prefix for the numbering, so reports,
 * processes and forms are numbered apart although they share one table and one key.
 * ModuleCommandNeedsAdmin answers the question that CheckCustomisationRights takes as its second
 * argument.
 */
#include "customisation/modules/kvCustomerModules.h"

#include <QRegularExpression>

#include "framework/data/fwDB.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwException.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/SessionState.h"

namespace talvo {

TCustomerModuleKind CustomerModuleKind(int type)
{
    switch (type) {
    case cmtProcess:
        return {QStringLiteral("P"), QStringLiteral("Procesos Personalizados"), QStringLiteral("Proceso")};
    case cmtForm:
        return {QStringLiteral("F"), QStringLiteral("Formularios Personalizados"), QStringLiteral("Formulario")};
    default:
        return {QStringLiteral("R"), QStringLiteral("Informes Personalizados"), QStringLiteral("Informe")};
    }
}

// ---- Tdc_CustomerModules

void Tdc_CustomerModules::GetParams(TfwDCParams &params)
{
    params.TableName = QStringLiteral("_CustomerModules");
    // Name alone is the key, without Type, so a report and a process cannot carry the same name.
    params.PrimaryKeyFields = QStringLiteral("Name");
    params.PerCompany = false;
    // These three names must match fields added in DefineFields, where they are closed to editing.
    params.Stamp
        = {.At = QStringLiteral("Modified"), .By = QStringLiteral("UserId"), .CreatedAt = QStringLiteral("Created")};
}

void Tdc_CustomerModules::DefineFields()
{
    AddFields({
        {.field = &Name, .name = "Name", .label = "Nombre", .width = 15, .required = true},
        {.field = &Description, .name = "Description", .label = "Titulo", .required = true},
        {.field = &AreaMenu, .name = "AreaMenu", .label = "Area Menú", .hidden = true},
        {.field = &Type, .name = "Type", .label = "Tipo", .edit = TfwEditRestriction::Never, .hidden = true},
        {.field = &Object, .name = "Object", .label = "Object", .edit = TfwEditRestriction::Never, .hidden = true},
        {.field = &Created, .name = "Created", .label = "Creado", .edit = TfwEditRestriction::Never},
        {.field = &Modified, .name = "Modified", .label = "Modificado", .edit = TfwEditRestriction::Never},
        {.field = &UserId, .name = "UserId", .label = "Usuario", .edit = TfwEditRestriction::Never},
    });
}

void Tdc_CustomerModules::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    AreaMenu->setValue(0);
}

// ---- names

bool IsValidModuleName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

QString NextCustomerModuleName(TfwConnection *connection, const QString &prefix)
{
    // MAX compares text, which agrees with numeric order here because the pattern admits exactly
    // four digits after the prefix. Names typed by hand, such as "P12", do not match and do not
    // disturb the count.
    const QVariant highest
        = connection->ADOConnection().scalar(QStringLiteral("SELECT MAX(Name) FROM _CustomerModules WHERE Name Like ")
            + sql::quotedString(prefix + QStringLiteral("[0-9][0-9][0-9][0-9]")));
    bool numeric = false;
    // Skipping one character relies on the one-letter prefixes of CustomerModuleKind: "P0041"
    // gives "0041", then 41, and the result is "P0042". With no matching row the text is empty,
    // the conversion fails and the count starts from 0.
    const int number = highest.toString().mid(1, 4).toInt(&numeric);
    return prefix + QStringLiteral("%1").arg((numeric ? number : 0) + 1, 4, 10, QLatin1Char('0'));
}

void InitNewModule(Tdc_CustomerModules &modules, int type)
{
    // Type is closed to editing in DefineFields, so the row takes its kind from here.
    modules.Type->setValue(type);
    modules.Name->setAsString(NextCustomerModuleName(modules.Connection(), CustomerModuleKind(type).prefix));
}

void CheckModuleName(Tdc_CustomerModules &modules)
{
    // An empty name fails as well, since the pattern needs a first character.
    if (!IsValidModuleName(modules.Name->AsString()))
        RaiseFieldError(modules.Name,
            QStringLiteral("El nombre debe estar compuesto de letras y/o números sin espacios ni simbolos"),
            modules.Name);
}

// ---- rights

TCustomisationRights TCustomisationRights::Current()
{
    const UserSessionRights &rights = State().UserRights();
    return {.mayDesign = Session().Values().CurrentUserRights.mayDesign,
        .restrictedArea = rights.restrictedAreaAccess,
        .admin = rights.isAdmin};
}

void CheckCustomisationRights(const TCustomisationRights &rights, bool needAdmin)
{
    // The right to customise is tested first, so an administrator without it is refused with this
    // message.
    if (!rights.MayCustomise())
        throw EfwException(QStringLiteral("No tiene permisos para realizar esta acción."));
    if (needAdmin && !rights.admin)
        throw EfwException(QStringLiteral("Solo los Usuarios del Grupo \"Admin\" pueden realizar esta acción"));
}

bool ModuleCommandNeedsAdmin(int kind, TModuleCommand command)
{
    switch (command) {
    case TModuleCommand::Design:
    case TModuleCommand::Import:
        return kind == cmtProcess || kind == cmtReport;
    case TModuleCommand::Export:
        return kind == cmtProcess;
    }
    // Reached only by a value outside the enumeration, which gets the strict answer.
    return true;
}

} // namespace talvo
