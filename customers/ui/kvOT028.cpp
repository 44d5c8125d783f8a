/*
 * Edits a sales campaign as a card with its members in a docked list, and finds campaigns in a
 * query window. The card owns the header data; the list shares it when it arrives through the
 * link, and otherwise selects its own by key. Menu commands about members are passed to the docked
 * list, which is known only after the card has been shown. Commands that open another window for
 * the campaign save the card first and hand over its code.
 */
#include "customers/ui/kvOT028.h"

#include <QMenu>

#include "customers/Campaigns.h"
#include "customers/CustomerCardRules.h"
#include "customers/dmCRM.h"
#include "customers/ui/FinderCommon.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

namespace {

const QString kCampaigns = QStringLiteral("CampanyasCab");

TfwConnection *openedConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- the card

TkvOT028::TkvOT028(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvOT028::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Campaña "));
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_connection = openedConnection(this);
    m_header = TfwDataComponent::Create<TdcCampanyasCab>(this, kCampaigns, m_connection, SessionContext());
    // A second component on the campaign table, used to work out the next code without disturbing
    // the row selected in m_header.
    m_numbering = TfwDataComponent::Create<TdcCampanyasCab>(
        this, QStringLiteral("CampanyasNumeracion"), m_connection, SessionContext());
    m_count = new TqpContadorLineasCampanya(this, m_connection, CurrentCompany);
    m_header->OnNewRecord = [this](TfwDataComponent &) { AssignNewCode(); };
    // The annex can be null, and then the code field simply has no search button.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_header->Codigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    DataSets()->Add(m_header->DataSet());
    DesignDataSets()->Add(m_count->Query());
    SetMainDataSet(m_header->DataSet());
    SetDockMaster(m_header);
    // The action can be absent, so it is tested before it gets its own text and shortcut.
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }

    // Turns a method of the list into a menu handler. m_list is tested when the command runs, not
    // when the menu is built, because AfterShowModule sets it later; without a list the command
    // does nothing.
    const auto onList = [this](void (TkvOT028L::*command)()) {
        return [this, command](QAction *) {
            if (m_list)
                (m_list->*command)();
        };
    };
    QMenu *members = AddMenu(QStringLiteral("Clientes/Prospectos"), QStringLiteral("MenuAreaMiembros"));
    // Commands that open a separate window are enabled only if its class is registered, as
    // CreateModule is called with the class name.
    AddAction(QStringLiteral("Añadir"), members, 0, -1, QStringLiteral("actAnyadir"), QString(), [this](QAction *) {
        AddMembers();
    })->setEnabled(IsModuleClassRegistered(QStringLiteral("TkvOT028A")));
    AddMenuSeparator(members);
    AddAction(QStringLiteral("Excluir"), members, 0, -1, QStringLiteral("actExcluir"), QString(), [this](QAction *) {
        ExcludeMembers();
    })->setEnabled(IsModuleClassRegistered(QStringLiteral("TkvOT028AE")));
    AddAction(QStringLiteral("Excluir Todos"), members, 0, -1, QStringLiteral("actExcluirTodos"), QString(),
        onList(&TkvOT028L::ExcludeAll));
    AddMenuSeparator(members);
    AddAction(QStringLiteral("Ver Ficha"), members, 0, -1, QStringLiteral("actVerFicha"), QString(),
        onList(&TkvOT028L::ShowMemberCard));
    // The caption depends on the company's OTTipo setting, read once when the menu is built.
    AddAction(QStringLiteral("Ver ") + WorkOrderObjectWord(kvRegistroEmpresaActiva().OTTipo) + QStringLiteral("(s)"),
        members, 0, -1, QStringLiteral("actVerExpedientes"), QString(), onList(&TkvOT028L::ShowMemberFiles));

    QMenu *campaign = AddMenu(QStringLiteral("Campaña"), QStringLiteral("MenuAreaCampanya"));
    // Appending raises OnNewRecord, which gives the new campaign its code.
    AddAction(QStringLiteral("Nueva"), campaign, 0, -1, QStringLiteral("actNuevaCampanya"), QStringLiteral("F6"),
        [this](QAction *) { m_header->OpenAndAppend(); });
    AddMenuSeparator(campaign);
    AddAction(QStringLiteral("Imprimir Etiquetas"), campaign, 0, -1, QStringLiteral("actEtiquetas"), QString(),
        [this](QAction *) { PrintLabels(); })
        ->setEnabled(IsModuleClassRegistered(QStringLiteral("TkvOT028E")));
    AddAction(QStringLiteral("Crear EMail"), campaign, 0, -1, QStringLiteral("actCrearEMail"), QString(),
        onList(&TkvOT028L::CreateEMail));
    AddAction(QStringLiteral("Exportar a Excel"), campaign, 0, -1, QStringLiteral("actExportar"), QString(),
        onList(&TkvOT028L::ExportToSpreadsheet));
}

void TkvOT028::AssignNewCode()
{
    // Only a row being inserted gets a code, so an existing campaign cannot be renumbered from
    // here.
    if (m_header->State() == dataset::DataSetState::Insert)
        m_header->Codigo->setAsInteger(NextCampaignCode(*m_numbering));
}

void TkvOT028::LoadData()
{
    TfwMFData::LoadData();
    // A key given by the caller comes first; a card opened without one goes to LastKey.
    m_header->SelectByPK(FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey));
}

void TkvOT028::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_header->Refresh();
}

void TkvOT028::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvOT028::DataChanged()
{
    TfwMFData::DataChanged();
    // Runs the count again for the current campaign, with code 0 when there is none.
    m_count->Open(m_header->Active() && !m_header->IsEmpty() ? m_header->Codigo->AsInteger() : 0);
}

void TkvOT028::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    // The docked windows are looked up after the card is shown. The result is null when the layout
    // holds no members panel, which onList allows for.
    m_list = qobject_cast<TkvOT028L *>(FindDockModule(QStringLiteral("TkvOT028L")));
}

void TkvOT028::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // The header has its own question; any other data set gets the one about a line.
    text = ds == m_header->DataSet() ? HeaderDeleteConfirmText(0) : QStringLiteral("¿Borrar Línea?");
}

void TkvOT028::Find()
{
    // Pending edits are stored before another campaign can replace the current one.
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvOT028B"));
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    // The result is read inside the callback, while the find window still exists. After a cancel
    // chosen stays invalid and the card keeps its campaign.
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    if (chosen.isValid())
        m_header->SelectByPK(FirstKeyValue(chosen));
    FocusActiveEditor(this);
}

// Shared by adding and excluding members. The header is saved first so that a new campaign exists
// before members refer to it, and a code of 0 or less ends the command. Selecting the campaign
// again afterwards brings in what the window changed.
void TkvOT028::openSelection(const QString &className)
{
    SaveChanges();
    const int code = m_header->Active() && !m_header->IsEmpty() ? m_header->Codigo->AsInteger() : 0;
    if (code <= 0)
        return;
    TfwModuleForm *w = CreateModule(className);
    w->Link()->KeyValue = code;
    ShowModuleModalOwned(w);
    m_header->SelectByPK(code);
}

void TkvOT028::AddMembers()
{
    openSelection(QStringLiteral("TkvOT028A"));
}

void TkvOT028::ExcludeMembers()
{
    openSelection(QStringLiteral("TkvOT028AE"));
}

void TkvOT028::PrintLabels()
{
    SaveChanges();
    // Read after SaveChanges, so a campaign just entered already counts.
    const int code = m_header->Active() && !m_header->IsEmpty() ? m_header->Codigo->AsInteger() : 0;
    if (code <= 0)
        return;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT028E"));
    // A window without preset filters is opened unfiltered. For campaign 12 the preset is Codigo
    // with the text "12" on the member lines.
    if (TfwFieldFilters *presets = PresetFiltersOf(w))
        presets->Add(QStringLiteral("CampanyasLin"), QStringLiteral("Codigo"), QString::number(code));
    ShowModuleModalOwned(w);
}

QString TkvOT028::BuildDefaultLayout() const
{
    // The edits take the widths of the table's columns.
    m_header->ReadColumnSizes();
    const QString text = BuildStandardCardLayout(*m_header->DataSet(),
        QStringList {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Comentario")});
    // The members list goes below the fields, in the panel whose module name AfterShowModule looks
    // for.
    return AddBottomDockPanels(
        text, {{.Name = QStringLiteral("DockMiembros"), .Module = QStringLiteral("TkvOT028L"), .Height = 360}});
}

// ---- the members

TkvOT028L::TkvOT028L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvOT028L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    TfwConnection *connection = openedConnection(this);
    // Inside the card the list uses the card's own header, so both stay on the same campaign.
    // Opened by itself, or with a master of another class, it makes its own.
    if (auto *given = qobject_cast<TdcCampanyasCab *>(Link()->Master.data())) {
        m_header = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_header = TfwDataComponent::Create<TdcCampanyasCab>(this, kCampaigns, connection, SessionContext());
    }
    m_members
        = TfwDataComponent::Create<TdcCampanyasLin>(this, QStringLiteral("CampanyasLin"), connection, SessionContext());
    m_rules = new TCampaignMembers(this, m_members, m_header, CurrentCompany);
    // The rules object puts its questions through this callback and so needs no knowledge of the
    // window.
    m_rules->Ask = WindowAsk();
    SetModuleCaption(QStringLiteral("Clientes Campaña"));
    SetDefaultColumns(QStringLiteral("Cliente;Nombre;Poblacion;CPostal;Telefono1;Telefono2;EMail1;Comentario"));
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_members->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_members->DataSet());
    SetGridMode(0);
    SetEditMode(0);
}

void TkvOT028L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header is already positioned by the card; only the list's own header is selected by
    // the link's key.
    if (!m_shared)
        m_header->SelectByPK(FirstKeyValue(Link()->KeyValue));
    // Without an active header there is no campaign to select members for.
    if (m_header->Active())
        m_rules->SelectMembers();
}

void TkvOT028L::NavigateRecord(int direction)
{
    // Moves the campaign, not the member row; with a shared header this moves the card as well.
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvOT028L::SelectRow()
{
    ShowMemberCard();
}

void TkvOT028L::ExcludeAll()
{
    m_rules->ExcludeAll();
}

void TkvOT028L::CreateEMail()
{
    m_rules->CreateEMail();
}

void TkvOT028L::ExportToSpreadsheet()
{
    QString fileName;
    // A cancelled dialog and a blank name both end the command before anything is written.
    if (!SelectFileToOpen(fileName, QStringLiteral("xls"), QStringLiteral("Ficheros (*.xls)|*.xls"))
        || fileName.trimmed().isEmpty())
        return;
    WriteCampaignExport(fileName, *m_members);
    // Reached only when the export did not throw, so a failed file is not opened.
    OpenWrittenFile(fileName);
}

// Opens the member's card without a modal loop, so the list stays usable beside it. An empty list
// has no Cliente to pass and is left alone.
void TkvOT028L::ShowMemberCard()
{
    if (!m_members->Active() || m_members->IsEmpty())
        return;
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvCRM001"));
    // The key kind tells the opened window that the value is a primary key; both are set before it
    // is shown.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = m_members->Cliente->AsInteger();
    card->ShowModule();
}

void TkvOT028L::ShowMemberFiles()
{
    if (!m_members->Active() || m_members->IsEmpty())
        return;
    TfwModuleForm *files = CreateModule(QStringLiteral("TkvOT023"));
    files->Link()->SetKeyKind(QStringLiteral("PK"));
    files->Link()->KeyValue = m_members->Cliente->AsInteger();
    // Modal, unlike the member's card: the campaign waits until this window closes.
    ShowModuleModalOwned(files);
}

// ---- the find window

TkvOT028B::TkvOT028B(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvOT028B::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Campañas"));
    m_connection = openedConnection(this);
    m_campaigns = TfwDataComponent::Create<TdcCampanyasCab>(this, kCampaigns, m_connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_campaigns, kCampaigns);
    design->SetConnection(m_connection);
    // The default columns, filters and order are added only to an empty design, so one that
    // already has columns is neither doubled nor replaced.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Codigo", "Descripcion", "Comentario", "FechaCreado", "FechaModificado"})
            design->Cols().Add(kCampaigns, QString::fromLatin1(f));
        for (const char *f : {"Codigo", "Descripcion", "FechaCreado"})
            design->Filters().Add(kCampaigns, QString::fromLatin1(f));
        design->Order().Add(kCampaigns, QStringLiteral("Codigo"));
    }
    // The query that runs is a separate maker from the design and needs the connection too.
    RunMaker()->SetConnection(m_connection);
}

void TkvOT028B::BuildQuery()
{
    RunDesign(m_campaigns);
}

void TkvOT028B::RowChosen()
{
    // Serves both uses of the window: TkvOT028::Find opens it in LOOKUP mode and reads the link's
    // ResultValue after mrOk, while the class name passed here is the card to open for a row.
    PickRowOrOpenCard(*this, QStringLiteral("TkvOT028"));
}

} // namespace talvo::customers
