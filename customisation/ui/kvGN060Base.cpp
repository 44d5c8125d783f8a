/*
 * Shows the customer modules of one kind in a grid and turns its commands into opening, importing
 * or exporting the current row. Creation builds the data component and the menu; the subclass then
 * sets the kind, which selects the rows and is passed on when a new row is filled in. Running and
 * configuring both go through the virtual OpenModule: the base version checks rights and posts a
 * pending edit, then the override opens the window. The current row's name is saved as a user
 * value and located again after the rows are loaded.
 */
#include "customisation/ui/kvGN060Base.h"

#include <QAction>
#include <QMenu>

#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerModulesXML.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kCurrentName = QStringLiteral("CurrentName");

} // namespace

TkvGN060Base::TkvGN060Base(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN060Base::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetDefaultColumns(QStringLiteral("Description"));
    m_modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    dataset::DataSet *ds = m_modules->DataSet();
    // Both handlers sit on the data set, so rows from the grid, the menu and an import all pass
    // through them. They read m_kind when they fire, which lets SetKind run after this method.
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) { CheckModuleName(*m_modules); });
    ds->setEvent(dataset::DataSetEvent::OnNewRecord, [this](dataset::DataSet &) { InitNewModule(*m_modules, m_kind); });
    DataSets()->Add(ds);
    SetMainDataSet(ds);
    Grid()->SetOptions(Grid()->Options() & ~dgAlwaysShowEditor);

    // The title stays empty until SetKind gives it the caption of the kind. Without customisation
    // rights the menu holds Ejecutar alone.
    m_topMenu = AddMenu(QString(), QStringLiteral("maModulo"));
    const bool mayCustomise = TCustomisationRights::Current().MayCustomise();
    if (mayCustomise) {
        AddAction(QStringLiteral("Nuevo"), m_topMenu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
            [this](QAction *) { guarded([this] { NewModule(); }); });
        AddMenuSeparator(m_topMenu);
    }
    AddAction(QStringLiteral("Ejecutar"), m_topMenu, 0, -1, QStringLiteral("EjecutarItem"), QStringLiteral("F9"),
        [this](QAction *) { guarded([this] { RunModule(); }); });
    if (mayCustomise) {
        AddMenuSeparator(m_topMenu);
        AddAction(QStringLiteral("Configurar"), m_topMenu, 0, -1, QStringLiteral("ConfigurarItem"), QString(),
            [this](QAction *) { guarded([this] { ConfigureModule(); }); });
        AddMenuSeparator(m_topMenu);
        AddAction(QStringLiteral("Importar"), m_topMenu, 0, -1, QStringLiteral("ImportarItem"), QString(),
            [this](QAction *) { guarded([this] { ImportModule(); }); });
        AddAction(QStringLiteral("Exportar"), m_topMenu, 0, -1, QStringLiteral("ExportarItem"), QString(),
            [this](QAction *) { guarded([this] { ExportCurrentModule(); }); });
    }
}

// Uses the top menu, so a subclass calls it after the base mfOnCreate. It must also come before
// LoadData, whose selection filters on the kind.
void TkvGN060Base::SetKind(int kind)
{
    m_kind = kind;
    const TCustomerModuleKind captions = CustomerModuleKind(kind);
    SetModuleCaption(captions.listCaption);
    m_topMenu->setTitle(captions.menuCaption);
}

void TkvGN060Base::LoadUserData()
{
    TfwModuleFormGrid::LoadUserData();
    m_currentName = ReadString(kCurrentName, QString());
}

void TkvGN060Base::SaveUserData()
{
    TfwModuleFormGrid::SaveUserData();
    // Without a current row nothing is written here, so an empty list does not replace the
    // remembered name.
    if (m_modules->Active() && !m_modules->IsEmpty())
        WriteString(kCurrentName, m_modules->Name->AsString());
}

void TkvGN060Base::selectModules()
{
    m_modules->SelectWhere(QStringLiteral("Type"), 0, QStringLiteral("Name"), m_kind, QStringLiteral("="));
}

bool TkvGN060Base::locateName(const QString &name)
{
    // An empty name gives false without a search. Case is ignored, so a stored "ventas" finds the
    // row "Ventas".
    return !name.isEmpty()
        && m_modules->DataSet()->Locate(QStringLiteral("Name"), name, dataset::LocateCaseInsensitive);
}

void TkvGN060Base::LoadData()
{
    TfwModuleFormGrid::LoadData();
    selectModules();
    // Searches the rows just selected, so it has to follow the selection. The result is ignored
    // because the remembered module may have been deleted or renamed.
    locateName(m_currentName);
}

void TkvGN060Base::CheckRights(bool needAdmin) const
{
    CheckCustomisationRights(TCustomisationRights::Current(), needAdmin);
}

void TkvGN060Base::OpenModule(bool design)
{
    // Running passes false whatever the kind; only a design request can ask for admin rights. The
    // check precedes the Post, so when it raises, the pending edit has not been stored.
    CheckRights(design && ModuleCommandNeedsAdmin(m_kind, TModuleCommand::Design));
    const dataset::DataSetState state = m_modules->State();
    if (state == dataset::DataSetState::Edit || state == dataset::DataSetState::Insert)
        m_modules->Post();
}

void TkvGN060Base::SelectRow()
{
    guarded([this] { OpenModule(false); });
}

void TkvGN060Base::NewModule()
{
    m_modules->OpenAndAppend();
}

void TkvGN060Base::RunModule()
{
    OpenModule(false);
}

void TkvGN060Base::ConfigureModule()
{
    OpenModule(true);
    // Read after OpenModule, which may have just posted a changed name. The selection below loads
    // the rows again, and this name brings the cursor back to the same module.
    const QString name = m_modules->Name->AsString();
    selectModules();
    locateName(name);
}

void TkvGN060Base::ExportCurrentModule()
{
    CheckRights(ModuleCommandNeedsAdmin(m_kind, TModuleCommand::Export));
    SaveChanges();
    // An inactive list or a row without a name ends here, before WindowAskFile is used.
    if (!m_modules->Active() || m_modules->Name->AsString().isEmpty())
        return;
    ExportCustomerModule(m_modules->Name->AsString(), m_modules->Description->AsString(), m_modules->Object->AsString(),
        m_kind, WindowAskFile());
}

void TkvGN060Base::ImportModule()
{
    CheckRights(ModuleCommandNeedsAdmin(m_kind, TModuleCommand::Import));
    QString name, description, definition;
    int fileKind = 0;
    if (!ImportCustomerModule(name, description, definition, fileKind, WindowAsk(), WindowAskFile()))
        return;
    // The search for an existing module needs loaded rows, so a list that is not open yet is
    // selected first.
    if (!m_modules->Active())
        selectModules();
    // Only modules of this list's kind are searched, ignoring case. If the file says "VENTAS" and
    // the list has "Ventas", the user is asked, and on yes that row is edited and keeps its own
    // spelling, since Name is set only on an appended row.
    if (locateName(name)) {
        if (!ConfirmYes(QStringLiteral("¿Confirma que desea sobre escribir el ") + name + QStringLiteral("?")))
            return;
        m_modules->Edit();
    } else {
        m_modules->OpenAndAppend();
        m_modules->Name->setAsString(name);
    }
    // The module takes the kind of the list it comes into.
    m_modules->Description->setAsString(description);
    // The definition is stored whole in the Object field, the same field ExportCurrentModule
    // reads.
    m_modules->Object->setAsString(definition);
    m_modules->Post();
}

// ---- TkvGN060

TkvGN060::TkvGN060(QWidget *owner, bool embedded, QObject *master)
    : TkvGN060Base(owner, embedded, master)
{
}

void TkvGN060::mfOnCreate()
{
    TkvGN060Base::mfOnCreate();
    SetKind(cmtReport);
}

void TkvGN060::OpenModule(bool design)
{
    TkvGN060Base::OpenModule(design);
    // With no current row there is no name to hand to the report window.
    if (!Modules()->Active() || Modules()->IsEmpty())
        return;
    // The report's run window comes with the report engine of customer
    // modules; it is opened by its class name.
    TfwModuleForm *report = CreateModule(QStringLiteral("TkvModuleCustomerQueryReport"));
    // The module's name is the key the report window works from. Key and mode are put on the link
    // before ShowModule, so both are in place when the window is shown.
    report->Link()->KeyValue = Modules()->Name->AsString();
    report->SetModuleCaption(Modules()->Description->AsString());
    if (design)
        report->Link()->SetMode(QStringLiteral("DESIGN"));
    report->ShowModule();
}

} // namespace talvo
