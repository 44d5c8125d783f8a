// The company steps of the main window: the schema-version check, the
// company chosen after login, opening and reloading a company, the chooser.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/core/dmAudit.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TGN901B.h"
#include "shell/ui/TMainMenuForm.h"

using namespace talvo;

// Brings the main window from a connected database to an open company and keeps the captions, menu
// title, desktop colour and menu tree in step with it. OpenCompany checks the user group's right
// and puts the number into the session; LoadCompany takes it from there, so that order has to
// stay. The step after login, the chooser and its retry loop lead into OpenCompany, while
// ReloadCompany repeats only the loading for a company already open. A cancelled step leaves as
// EAbort, a refused schema version as EStop.
void TkvMainForm::CheckDatabaseVersion()
{
    // Reads the version again after each update and leaves only when version and revision both
    // match. A wizard closed without updating therefore brings the question back, and a database
    // newer than the program is asked about too.
    for (;;) {
        const DBVersion found = ReadDBVersion(*m_connection);
        if (found == DBVersion {ProgramDBVersion, ProgramDBRevision})
            return;
        if (!ConfirmYes(DBVersionQuestionText(found)))
            throw EStop(DBVersionStopText());
        if (!IsAdminGroup(m_userGroup))
            throw EStop(DBUpdateNotAllowedText());
        RunDatabaseUpdate();
    }
}

void TkvMainForm::RunDatabaseUpdate()
{
    TfwHourglass wait;
    TfwModuleForm *wizard = CreateModule(QStringLiteral("TkvActualizarBD"));
    wizard->ShowModalWindow();
    wizard->Free();
}

void TkvMainForm::OpenCompanyAfterLogin()
{
    const int last = State().LastCompany();
    if (IsCompanyAllowed(*m_connection, m_userGroup, last)) {
        OpenCompany(last);
        return;
    }
    // The remembered company may no longer be allowed for this group, so the first permitted one
    // takes its place; -1 means there is none.
    const int first = FirstUnrestrictedCompany(*m_connection, m_userGroup);
    if (first == -1) {
        ShowWarning(NoCompanyAllowedText());
        close();
        Abort();
    }
    OpenCompany(first);
}

bool TkvMainForm::OpenCompany(int company)
{
    // Both refusals come before any state changes: with number 0, or a child window that stays
    // open, the current company remains open.
    if (company <= 0 || !CloseChildWindows())
        return false;
    // Cleared first, so that every early return or exception below leaves no company marked as
    // open.
    State().SetCompanyOpen(false);
    try {
        if (!IsCompanyAllowed(*m_connection, m_userGroup, company)) {
            ShowError(CompanyNotAllowedText());
            return false;
        }
        // LoadCompany has no number parameter and reads this session value, so it must be set
        // before that call.
        Session().Set(&TfwSessionValues::CurrentCompany, company, "CurrentCompany");
        const QString caption = CompanyCaption(State().ApplicationTitle(), company);
        setWindowTitle(caption);
        QApplication::setApplicationDisplayName(caption);
        // A missing row is no error here: the flag becomes false, yet the method still returns
        // true. Callers that need the row must look at CompanyOpen().
        State().SetCompanyOpen(LoadCompany(*m_connection));
        if (m_scrambledPasswords) {
            const int user = Session().Values().CurrentUserId;
            AuditWriter().WriteEntry(
                company, qint16(user), true, QString(), QString(), QString(), TAuditComponent::Update);
        }
    } catch (const EAbort &) {
        // Handlers are tried in order, so a cancellation passes through here before the general
        // one could show it as an opening error.
        throw;
    } catch (const std::exception &e) {
        ShowError(CompanyOpeningErrorText(company, QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

// Returns whether the company's row exists. Without it the name is empty, but settings, captions,
// colour and menu tree are still applied.
bool TkvMainForm::LoadCompany(TfwConnection &connection)
{
    const int company = Session().Values().CurrentCompany;
    std::unique_ptr<TdcEmpresa> row(
        TfwDataComponent::Create<TdcEmpresa>(nullptr, QString(), &connection, {.Company = company}));
    const bool found = row->SelectByPK(company);
    const TkvCompanyLook look = LoadCompanySettings(*row);
    const QString name = found ? row->Nombre->AsString() : QString();
    Session().Set(&TfwSessionValues::CurrentCompanyName, name, "CurrentCompanyName");
    const QString caption = CompanyCaption(State().ApplicationTitle(), company, name);
    setWindowTitle(caption);
    QApplication::setApplicationDisplayName(caption);
    SetMainMenuTitle(QString::number(company) + QStringLiteral(". ") + name);
    SetDesktopColour(look.desktopColour);
    // Stored before AdjustMenuTree, which takes the machine kind and plant protection from this
    // member.
    m_companyLook = look;
    AdjustMenuTree();
    return found;
}

TkvCompanyLook TkvMainForm::LoadCompanySettings(TdcEmpresa &company)
{
    // The namespace qualifier is needed: unqualified, the name would find this method and call it
    // without end.
    talvo::LoadCompanySettings(company);
    const TkvRegistroEmpresa &settings = kvRegistroEmpresaActiva();
    return {settings.ColorEscritorio, settings.OTTipo, settings.ControlarProductosFitosanitarios};
}

void TkvMainForm::SetMainMenuTitle(const QString &title)
{
    // Does nothing while no menu exists; ShowMainMenu sets the title itself when it builds one.
    if (auto *menu = qobject_cast<TMainMenuForm *>(m_mainMenu.data()))
        menu->SetTitle(title);
}

void TkvMainForm::SetDesktopColour(int colour)
{
    if (colour == m_desktopColour)
        return;
    m_desktopColour = colour;
    // Zero stands for the palette's dark brush, not for black. Other values carry red in the
    // lowest byte: 0x0080FF gives red 255, green 128, blue 0.
    if (colour == 0) {
        m_mdi->setBackground(QApplication::palette().brush(QPalette::Dark));
    } else {
        // $BBGGRR
        m_mdi->setBackground(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    }
    // A visible window always ends up maximised after a colour change, whatever its state was
    // before.
    if (isVisible()) {
        showNormal();
        showMaximized();
    }
}

void TkvMainForm::AdjustMenuTree()
{
    talvo::AdjustMenuTree(
        ModuleCatalogue(), MachinesMenuEntry(), m_companyLook.machineKind, m_companyLook.plantProtection);
}

void TkvMainForm::ReloadCompany()
{
    if (!State().CompanyOpen())
        return;
    // Reads through a connection of its own, opened and closed here, instead of m_connection.
    TfwConnection connection;
    connection.Open();
    LoadCompany(connection);
    connection.Close();
}

void TkvMainForm::RequireOpenCompany()
{
    if (State().CompanyOpen())
        return;
    ShowError(NoOpenCompanyText());
    Abort();
}

void TkvMainForm::ChooseCompany()
{
    // A company that fails to open brings the chooser back; only a successful opening or a
    // cancelled choice ends the loop.
    for (;;) {
        const std::optional<int> chosen = RunCompanyChooser();
        if (!chosen)
            return;
        if (OpenCompany(*chosen)) {
            ShowMainMenu();
            // Remembered only once the menu is shown, so an exception from ShowMainMenu leaves the
            // earlier choice for the next login.
            State().SetLastCompany(*chosen);
            return;
        }
    }
}

std::optional<int> TkvMainForm::RunCompanyChooser()
{
    // The chooser registers its own opener; without it the opener's
    // not-registered message is all there is.
    QPointer<TfwModuleForm> chooser = CreateModule(QStringLiteral("TkvGN900"));
    chooser->Link()->SetResultKind(QStringLiteral("PK"));
    // The pointer is tested after the modal call because the form may be destroyed while it runs;
    // QPointer is then null, and neither the result nor Free() may be touched.
    const bool accepted = chooser->ShowModuleModal() == mrOk && chooser;
    std::optional<int> company;
    if (accepted) {
        bool ok = false;
        // The flag tells a real 0 from a value that is no number; the latter counts as no choice.
        const int number = chooser->Link()->ResultValue.toInt(&ok);
        if (ok)
            company = number;
    }
    if (chooser)
        chooser->Free();
    return company;
}

void TkvMainForm::ShowMainMenu()
{
    RequireConnection();
    RequireCompany();
    auto *menu = qobject_cast<TMainMenuForm *>(m_mainMenu.data());
    // Built on first use and reused later; the steps after this block run for a new and an
    // existing menu alike.
    if (!menu) {
        TfwHourglass wait;
        menu = new TMainMenuForm(this);
        // Its remembered area and lists are read here and kept when it goes.
        menu->AfterConstruction();
        menu->setProperty("Tag", -1);
        menu->SetCatalogue(&ModuleCatalogue());
        menu->SetBuiltCheck([](const QString &code) { return IsMenuEntryBuilt(code); });
        menu->BuildAreas();
        connect(menu, &TMainMenuForm::entryChosen, this, [this](const TfwModule &entry) {
            try {
                ExecuteMenuCommand(entry);
            } catch (...) {
                // Qt does not support exceptions leaving a slot, so they are handled here.
                HandleApplicationException();
            }
        });
        connect(menu, &TMainMenuForm::aboutRequested, this, [this] { ShowAbout(); });
        connect(menu, &TMainMenuForm::openCompanyRequested, this,
            [this] { Action(QStringLiteral("actOpenCompany"))->trigger(); });
        connect(menu, &TMainMenuForm::programEndRequested, this, [this] {
            // Quits only if the window agreed to close.
            if (close())
                QApplication::quit();
        });
        m_mainMenu = menu;
        const TfwSessionValues &values = Session().Values();
        // LoadCompany ran before this menu existed, so its title is set here: company 3 named
        // Norte gives "3. Norte".
        menu->SetTitle(QString::number(values.CurrentCompany) + QStringLiteral(". ") + values.CurrentCompanyName);
        menu->ShowModule();
    }
    menu->BringToFrontIfOpen();
    if (QMdiSubWindow *window = menu->SubWindow())
        window->showNormal();
    menu->RestoreHeight();
    menu->BringToFrontIfOpen();
    menu->RefreshEntries();
}

void TkvMainForm::SaveActiveCompany(int company)
{
    // Qualified for the same reason as in LoadCompanySettings: the plain name would call this
    // method again.
    talvo::SaveActiveCompany(company);
}

void TkvMainForm::NewCompanyData(bool newDatabase)
{
    TfwHourglass wait;
    RunCompanyWindow(true, newDatabase);
}

void TkvMainForm::EditCompanyData()
{
    TfwHourglass wait;
    CloseChildWindows();
    const TkvCompanyWindowResult result = RunCompanyWindow(false, false);
    if (result.saved) {
        QApplication::processEvents();
        if (result.structureChanged) {
            TfwModuleForm *regeneration = CreateModule(QStringLiteral("TkvLDG592"));
            regeneration->ShowModalWindow();
            regeneration->Free();
        }
    } else if (result.deleted) {
        // The edited company is gone, so another has to be chosen. This branch is reached only
        // when nothing was saved.
        ChooseCompany();
    }
}

TkvCompanyWindowResult TkvMainForm::RunCompanyWindow(bool create, bool newDatabase)
{
    // Right after creating the database the window works on the start-up's
    // connection, which already reaches the new database.
    TGN901B window(this, newDatabase ? m_connection.get() : nullptr);
    window.Company = Session().Values().CurrentCompany;
    window.OnReloadCompany = [this] { ReloadCompany(); };
    TkvCompanyWindowResult result;
    // The argument is true when the database holds no company yet, that is, for the very first
    // one.
    if (create)
        result.saved = window.CreateCompany(!DatabaseHasCompany(*m_connection));
    else
        result.saved = window.EditCompany();
    result.structureChanged = window.StructureChanged();
    result.deleted = window.Deleted();
    return result;
}
