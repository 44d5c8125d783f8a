/*
 * Carries out what follows a change of schema version: views rebuilt, stored designs exported to a
 * file, then module designs reset and passwords migrated. StepsAfterVersionChange decides the list
 * and its order, and RunStepsAfterVersionChange works through that same list. The first two steps
 * are run by position and the rest by name, so the two functions must change together. An
 * exception leaves the remaining steps neither run nor reported.
 */
#include "shell/admin/DatabaseUpdate.h"

#include <QDir>
#include <QStandardPaths>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/store/fwModulesXML.h"
#include "framework/forms/store/fwResetModules.h"
#include "shell/core/ViewRegeneration.h"
#include "shell/core/dmUsuarios.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

// Modules whose designs changed in version 25.
const char *const kModulesChangedIn25[]
    = {"TkvLDG561", "TkvLDG565", "TkvLDG568", "TkvLDG568L", "TkvLDG568SF", "TkvLDG568SC", "TkvLDG568RF", "TkvLDG568RC",
        "TkvLDG511", "TkvCA003", "TkvCA640", "TkvCA340", "TkvCA601", "TkvCA401", "TkvVE005", "TkvPR356"};
// And in version 26, after the stored passwords were migrated.
const char *const kModulesChangedIn26[] = {"TkvVE002", "TkvCRM001"};

// One task of the progress window, closed on every exit.
class UpdateTaskScope final {
public:
    // Begin and End are called as a pair, or not at all when progress is null.
    UpdateTaskScope(TfwScriptProgress *progress, const QString &task)
        : m_progress(progress)
    {
        if (!m_progress)
            return;
        m_progress->Begin();
        m_progress->SetTask(task);
    }
    ~UpdateTaskScope()
    {
        if (m_progress)
            m_progress->End();
    }
    UpdateTaskScope(const UpdateTaskScope &) = delete;
    UpdateTaskScope &operator=(const UpdateTaskScope &) = delete;

private:
    TfwScriptProgress *m_progress;
};

} // namespace

QString OldDesignsFolder()
{
    // The generic location carries no application name, so the TALVO folder is added below.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/TALVO/OLD");
}

// Old version 24 gives the file name TalvoModules_Ver7.24.xml, so each old version has its own
// file.
QString OldDesignsFile(int oldVersion)
{
    return OldDesignsFolder() + QStringLiteral("/TalvoModules_Ver7.") + QString::number(oldVersion)
        + QStringLiteral(".xml");
}

QStringList StepsAfterVersionChange(int oldVersion)
{
    // These two must stay first and in this order: the runner takes them as done and starts its
    // loop at index 2.
    QStringList steps {kRegenerateViewsStep, kSaveOldDesignsStep};
    // The two conditions add up instead of excluding each other. Coming from 24 gives 2 + 16 + 3 =
    // 21 steps, from 25 only 2 + 3 = 5, and from 26 just the first two.
    if (oldVersion < 25) {
        for (const char *module : kModulesChangedIn25)
            steps << QString::fromLatin1(module);
    }
    if (oldVersion < 26) {
        steps << kEncryptPasswordsStep;
        for (const char *module : kModulesChangedIn26)
            steps << QString::fromLatin1(module);
    }
    return steps;
}

void RunStepsAfterVersionChange(TfwConnection &connection, const TfwSessionValues &settings, int oldVersion,
    TfwScriptProgress *progress, const std::function<void(const QString &step)> &done)
{
    const QStringList steps = StepsAfterVersionChange(oldVersion);
    // Calling an empty std::function throws, so the wrapper tests it and the callback stays
    // optional.
    auto report = [&done](const QString &step) {
        if (done)
            done(step);
    };
    {
        // The block ends the task and destroys the views' connection before the step is reported.
        UpdateTaskScope task(progress, QStringLiteral("Regenerando Vistas..."));
        TfwConnection views(settings);
        views.SetCommandTimeout(0);
        views.Open();
        RegenerateViewsAndTotals(views);
    }
    report(kRegenerateViewsStep);
    {
        // mkpath creates the missing parent folders too and accepts a folder that is already
        // there. The export has to come before the resets below, or the file would hold the new
        // designs instead of the old ones.
        QDir().mkpath(OldDesignsFolder());
        TfwModulesXML designs;
        designs.ExportAll(OldDesignsFile(oldVersion), &connection);
    }
    report(kSaveOldDesignsStep);
    // Nothing beyond the two fixed steps, as from version 26 on, so the import task is not shown
    // at all.
    if (steps.size() <= 2)
        return;
    UpdateTaskScope task(progress, QStringLiteral("Importando Nuevos Diseños de Modulos..."));
    TResetearModulos reset;
    reset.SetDBConnection(&connection);
    for (qsizetype i = 2; i < steps.size(); ++i) {
        // The password step is the one entry here that is not a module code; passed on to
        // ResetModule it would be taken for a module.
        if (steps.at(i) == kEncryptPasswordsStep)
            EncryptUserPasswords(&connection);
        else
            reset.ResetModule(steps.at(i));
        report(steps.at(i));
    }
}

} // namespace talvo
