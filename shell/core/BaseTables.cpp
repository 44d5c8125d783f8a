#include "shell/core/BaseTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <array>

#include "framework/data/fwErrorLog.h"
#include "framework/data/fwSession.h"
#include "platform/core/MessageError.h"
#include "shell/core/fwBDScript.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

struct StepInfo {
    BaseTableStep step;
    const char *path; // under the folder
    const char *task;
    const char *failure;
    // The file does not come with every installation (no public postal-code
    // list is shipped): without it the table stays empty and nothing is
    // said; a file that fails to load still warns.
    bool optional = false;
    // A missing optional file or folder is written to the error log.
    bool logMissing = false;
};

const std::array<StepInfo, 5> &steps()
{
    static const std::array<StepInfo, 5> list {{
        {BaseTableStep::ReportModels, "Informes", "Cargando Informes Contables",
            "No ha sido posible cargar los Modelos de Informes Contables Predefinidos", true, true},
        {BaseTableStep::EntryModels, "LDGModelosAsiento.txt", "Cargando Modelos Asientos",
            "No ha sido posible cargar los Modelos de Asiento Contables Predefinidos"},
        {BaseTableStep::Countries, "Paises.txt", "Cargando Tabla de Paises",
            "No ha sido posible cargar la tabla de Paises"},
        {BaseTableStep::BankBIC, "BIC.txt", "Cargando Tabla Bancos (BIC)",
            "No ha sido posible cargar la tabla de Bancos BIC", true},
        {BaseTableStep::PostalCodes, "CodigosPostales.txt", "Cargando Tabla de Codigos Postales",
            "No ha sido posible cargar la tabla de Codigos Postales", true},
    }};
    return list;
}

std::array<BaseTableLoader, 5> &loaders()
{
    static std::array<BaseTableLoader, 5> list;
    return list;
}

} // namespace

BaseTableLoader RegisterBaseTableLoader(BaseTableStep step, BaseTableLoader loader)
{
    return std::exchange(loaders()[std::size_t(step) - 1], std::move(loader));
}

QString BaseTablesFolder()
{
    // Where the database script is: beside the program once installed, the
    // build's data folder for a program or a test run from the build tree.
    return QDir(ProgramDataFolder()).filePath(QStringLiteral("LDG"));
}

void LoadBaseTables(
    TfwConnection &connection, const TfwAsk &ask, const BaseTableProgress &progress, const QString &folder)
{
    const AuditSwitchOff auditOff;
    for (const StepInfo &info : steps()) {
        const BaseTableLoader &load = loaders()[std::size_t(info.step) - 1];
        if (!load)
            continue;
        if (progress)
            progress(QString::fromUtf8(info.task));
        const QString path = QDir(folder).filePath(QString::fromUtf8(info.path));
        if (info.optional && !QFileInfo::exists(path)) {
            if (info.logMissing)
                AppendErrorLog(QString::fromUtf8(info.task) + QStringLiteral(": no se encuentra ")
                    + QDir::toNativeSeparators(path));
            continue;
        }
        bool failed = false;
        QString error;
        try {
            if (!QFileInfo::exists(path))
                throw MessageError(QStringLiteral("Fichero no encontrado: %1").arg(QDir::toNativeSeparators(path)));
            load(connection, path);
        } catch (const std::exception &e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        }
        if (failed)
            Tell(ask, QString::fromUtf8(info.failure) + QStringLiteral("\r\n\r\n") + error);
    }
}

} // namespace talvo
