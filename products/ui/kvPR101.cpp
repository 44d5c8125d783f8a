/*
 * Runs the kit card and the dialog that copies a kit. The card holds no kit logic itself:
 * mfOnCreate builds the controller m_editor, binds the form to the controller's data sets, and
 * menu commands, record moves and loading are passed on to it. Calls also come back the other way,
 * when the controller needs the window to save, refresh, focus or show a message. The dialog
 * collects a destination code and company, hands them with the source code to m_duplicator, and
 * then shows either the refusals or the new kit.
 */
#include "products/ui/kvPR101.h"

#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/KitDuplication.h"
#include "products/ui/ProductSubForm.h"

namespace talvo {

namespace {

// These two names identify the sheet nodes; the company name is also the key under which the last
// chosen company is stored, so changing it loses the remembered value.
const QString kPR101CodeNode = QStringLiteral("Codigo");
const QString kPR101CompanyNode = QStringLiteral("EmpresaDestino");
// Link command with which a caller silences the result of a successful copy. Refusals are shown
// regardless.
const QString kPR101NoReport = QStringLiteral("NOREPORT");

} // namespace

// ---- the kit card

TkvPR101::TkvPR101(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPR101::~TkvPR101() = default;

// The controller must exist before anything else here, because the data sets, the menus and the
// field buttons are all taken from it.
void TkvPR101::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_editor = new TpcEdicionConjuntos(this, SessionContext());
    m_editor->SetOwnerWindow(this);
    m_editor->Ask = WindowAsk();
    TdcProductos *kit = m_editor->Kit();
    SetMainDataSet(kit->DataSet());
    DataSets()->Add(kit->DataSet());
    DataSets()->Add(m_editor->Lines()->DataSet());
    // The variables are registered with the design data sets only, apart from the kit and its
    // lines, which are the card's working data.
    DesignDataSets()->Add(m_editor->Variables()->DataSet());
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    SetModuleCaption(QStringLiteral("Conjunto"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    if (actFind)
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));

    addMenu(QStringLiteral("Conjunto"), QStringLiteral("ConjuntoItem"), m_editor->KitCodeMenu());
    addMenu(QStringLiteral("Componente"), QStringLiteral("ComponenteItem"), m_editor->ComponentMenu());
    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("AccionesItem"));
    command(actions, QStringLiteral("Insertar Linea..."), QStringLiteral("Ctrl+Insert"),
        [this] { m_editor->InsertLine(); });
    command(actions, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [this] { MoveLine(true); });
    command(actions, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [this] { MoveLine(false); });
    AddMenuSeparator(actions);
    // Pending edits are saved first, so that the cost is worked out from what the user sees on the
    // card.
    command(actions, QStringLiteral("Actualizar Coste Actual Conjunto"), QStringLiteral("Ctrl+T"), [this] {
        SaveChanges();
        m_editor->UpdateKitCost();
    });
    AddMenuSeparator(actions);
    // Saved first for the same reason: the copy must include the edits still open on the card.
    command(actions, QStringLiteral("Duplicar Conjunto"), QString(), [this] {
        SaveChanges();
        m_editor->DuplicateKit();
    });
    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("ImprimirItem"));
    command(print, QStringLiteral("Conjunto..."), QString(), [this] { PrintKit(); });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Alérgenos Elementos..."), QString(), [this] { PrintAllergens(); });

    // The button of the code field would open the field's edit module; clearing it and setting a
    // handler makes the button run this card's own Find, which moves the card to the chosen kit.
    if (TfwFieldAnnex *annex = FieldAnnexOf(kit->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(kit->TVTarifaVenta))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_editor->OpenSpecialTariffs(); };
}

// Adapts a plain callback to the form's AddAction, whose handler receives the action. The callback
// is moved into the handler, so it lives as long as the handler does.
QAction *TkvPR101::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    return AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
}

// Builds each item twice: in the window's menu and in a popup attached to the field the menu is
// about. Both copies run the same callback.
void TkvPR101::addMenu(const QString &caption, const QString &name, const std::vector<TKitMenuItem> &items)
{
    QMenu *menu = AddMenu(caption, name);
    auto *popup = new QMenu(this);
    for (const TKitMenuItem &item : items) {
        command(menu, item.caption, QString(), item.run);
        QAction *a = popup->addAction(item.caption);
        // The popup's actions are connected directly to Qt, and an exception must not leave a
        // slot. It is caught here and given to the application's handler.
        connect(a, &QAction::triggered, this, [run = item.run] {
            try {
                run();
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
        if (item.isDefault)
            popup->setDefaultAction(a);
    }
    // The caption decides the field: "Conjunto" goes to the kit's code, and whatever else is
    // passed goes to the component column of the lines. Renaming the menu in mfOnCreate without
    // changing this test would move the kit popup to the wrong field.
    dataset::Field *field = caption == QLatin1String("Conjunto")
        ? static_cast<dataset::Field *>(m_editor->Kit()->Codigo)
        : m_editor->Lines()->Elemento;
    if (TfwFieldAnnex *annex = FieldAnnexOf(field))
        annex->PopupMenu = popup;
}

// The column sizes are read before the layout is built from the data set. The order of the names
// is the order handed to the layout builder.
QString TkvPR101::BuildDefaultLayout() const
{
    TdcProductos *kit = m_editor->Kit();
    kit->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Codigo", "Nombre", "TCCosteEstandard", "TCDto1", "TCDto2", "UltimoCoste", "TVBaseCalculo",
             "TVMargen", "TVRedondeo", "TVTarifaVenta"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*kit->DataSet(), fields);
}

// A key given by the opener wins; without one the card returns to LastKey.
void TkvPR101::LoadData()
{
    TfwMFData::LoadData();
    m_editor->GoToKit(TProductSubForm::ProductKey(HasLinkKey() ? Link()->KeyValue : LastKey));
}

// Selects the current kit again by its code. With no kit open it asks for the empty code instead,
// so the controller still gets a call.
void TkvPR101::ReloadData()
{
    const TdcProductos *kit = m_editor->Kit();
    m_editor->GoToKit(kit->Active() && !kit->IsEmpty() ? kit->Codigo->Value() : QVariant(QString()));
}

// Without a current kit the bar is cleared, otherwise the warning of the previous kit would stay
// on screen. With one, the text is derived from its status, its block flag and its own notice.
void TkvPR101::DataChanged()
{
    TfwMFData::DataChanged();
    const TdcProductos *kit = m_editor->Kit();
    if (!kit->Active() || kit->IsEmpty()) {
        ShowMessageBar(QString());
        return;
    }
    ShowMessageBar(
        MasterMessageBarText(kit->Estatus->AsInteger(), kit->Bloqueado->AsInteger(), kit->MensajeAviso->AsString()));
}

void TkvPR101::NavigateRecord(int direction)
{
    if (!m_editor->NavigateKit(direction))
        WarningBeep();
}

void TkvPR101::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    text = m_editor->GetDeleteConfirmation(ds);
}

// Edits are saved before the search because choosing a kit moves the card away from the current
// one.
void TkvPR101::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR010"));
    ShowModuleModalOwned(
        find,
        [&] {
            // LOOKUP mode asks the finder for a result. The current kit's code is passed as the
            // starting key only when there is a kit.
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
            const TdcProductos *kit = m_editor->Kit();
            if (kit->Active() && !kit->IsEmpty())
                find->Link()->KeyValue = kit->Codigo->Value();
        },
        [&](int modalResult) {
            // The result is read inside the callback, and cancelling leaves the card where it was.
            // Focus returns to the editor in both cases.
            if (modalResult == mrOk)
                m_editor->GoToKit(TProductSubForm::ProductKey(find->Link()->ResultValue));
        });
    FocusActiveEditor(this);
}

void TkvPR101::MoveLine(bool up)
{
    m_editor->MoveLine(up);
}

void TkvPR101::PrintKit()
{
    TfwHourglass hourglass;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR101I"));
    w->Link()->KeyValue = m_editor->Kit()->Codigo->Value();
    w->ShowModule();
}

void TkvPR101::PrintAllergens()
{
    TfwHourglass hourglass;
    // The listing turns the kit's code into its preset filter.
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR121"));
    w->Link()->KeyValue = m_editor->Kit()->Codigo->Value();
    w->ShowModule();
}

// This and the next three methods give the controller access to the form's own services without it
// knowing the form class.
void TkvPR101::ShowKitMessage(const QString &text)
{
    ShowMessageBar(text);
}

void TkvPR101::SaveKitChanges()
{
    SaveChanges();
}

void TkvPR101::RefreshKitData()
{
    RefreshData();
}

void TkvPR101::FocusKitCode()
{
    FocusActiveEditor(this);
}

// ---- duplication

TkvPR101D::TkvPR101D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
{
}

TkvPR101D::~TkvPR101D() = default;

// The company starts at 0 and may be replaced by the remembered value in LoadUserData or by the
// link in BeforeShowModule.
void TkvPR101D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Conjunto"));
    SetButtonsKind(reports::bkDialog);
    m_duplicator = new TKitDuplicator(this, SessionConnection);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Cód. Conjunto Destino"), kPR101CodeNode, ntString)->EditModule
        = QStringLiteral("TkvPR010");
    TfwDataSheetNode *company = sheet->AddNode(QStringLiteral("Empresa Destino"), kPR101CompanyNode, ntInteger);
    company->LookupClass = QStringLiteral("TluEmpresa");
    company->SetValue(0);
    sheet->EndUpdate();
}

// The link key can be a plain code or a list, so it goes through ProductKey before being used as
// text.
QString TkvPR101D::SourceCode() const
{
    return TProductSubForm::ProductKey(Link()->KeyValue).toString();
}

void TkvPR101D::SetTargetCompany(int company)
{
    DataSheet()->FindNode(kPR101CompanyNode)->SetValue(company);
}

void TkvPR101D::SetTargetCode(const QString &code)
{
    DataSheet()->FindNode(kPR101CodeNode)->SetValue(code);
}

void TkvPR101D::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    SetTargetCompany(ReadInteger(kPR101CompanyNode, 0));
}

void TkvPR101D::BeforeShowModule()
{
    reports::TfwModuleOptionsForm::BeforeShowModule();
    // The product duplication passes [source, destination code, company].
    const QVariant &link = Link()->KeyValue;
    const QVariantList key = link.typeId() == QMetaType::QVariantList ? link.toList() : QVariantList();
    // For example, the key [K1, K2, 3] fills in destination code K2 and company 3. A plain code or
    // a shorter list leaves both nodes as they are.
    if (key.size() >= 3) {
        SetTargetCode(key.at(1).toString());
        SetTargetCompany(key.at(2).toInt());
    }
}

// Copies the kit and reports the outcome. The incidences are cleared first, so a second run does
// not repeat the refusals of the first.
void TkvPR101D::Execute()
{
    TfwHourglass hourglass;
    m_incidences->Clear();
    const int destination = DataSheet()->FindNode(kPR101CompanyNode)->GetValue().toInt();
    // Stored before the copy is tried, so the choice is remembered even if the copy is refused.
    WriteInteger(kPR101CompanyNode, destination);
    const TKitDuplicationResult result = m_duplicator->Execute({.group = CurrentUserRights().groupName,
        .currentCompany = CurrentCompany,
        .destinationCompany = destination,
        .source = SourceCode(),
        .destinationCode = DataSheet()->FindNode(kPR101CodeNode)->GetValue().toString(),
        .ask = WindowAsk()});
    // The normal cursor comes back before any window that waits for the user is opened.
    hourglass.restore();
    if (!result.Copied()) {
        for (const QString &text : result.incidences)
            m_incidences->Add(text, 1);
        m_incidences->Show();
    } else if (Link()->Command.compare(kPR101NoReport, Qt::CaseInsensitive) != 0) {
        // A kit created in another company cannot be shown by a card working on the current one,
        // so only its code and company are announced. A kit in the current company is opened.
        if (result.company != CurrentCompany) {
            ShowInformation(KitCreatedInCompanyText(result.code, result.company));
        } else {
            TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR101"));
            card->Link()->KeyValue = result.code;
            ShowModuleModalOwned(card);
        }
    }
    // mrOk means that the run has ended, not that a kit was copied; the refusal texts remain in
    // Incidences(). How the window closes depends on whether a modal loop is waiting for it.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo
