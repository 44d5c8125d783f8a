/*
 * Manages the numbered revisions of a product's technical sheet. TkvPR050 lists them but lets its
 * grid neither insert nor post; it opens TkvPR051 with the product and revision as key and a mode:
 * INSERT, BORRAR or empty. In the editor an insert first brings up TkvPR051D, which stores the new
 * revision itself, after which the editor selects it. When the editor closes, the list is read
 * again and placed on the revision last shown. The list lends its product component to the editor,
 * so both follow the same product row.
 */
#include "products/ui/kvPR051.h"

#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>

#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/SheetRevisionCopy.h"
#include "products/TechnicalSheets.h"
#include "products/ui/FocusedText.h"
#include "reports/ui/fwModLRep.h"
#include "products/ui/kvPR051IT.h"
#include "products/ui/kvPR051Sections.h"

namespace talvo {

namespace {

const QString kPR051Revision = QStringLiteral("Revision");
const QString kPR051Model = QStringLiteral("Modelo");
const QString kPR051Company = QStringLiteral("OrigenEmpresa");
const QString kPR051Product = QStringLiteral("OrigenProducto");
const QString kPR051ModelRevision = QStringLiteral("OrigenRevision");

} // namespace

// ---- the editor

TkvPR051::TkvPR051(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPR051::~TkvPR051() = default;

TdcProductosFichaTecnica *TkvPR051::Sheet() const
{
    return m_editing->Sheet();
}

void TkvPR051::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // A product component passed as master is used as it is. The shared flag then keeps LoadData
    // from selecting another product in it, which would move the lending window too.
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_product = given;
        SetSharedMaster(true);
    } else {
        m_product = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("Productos"), SessionConnection, SessionContext());
    }
    auto *sheet = TfwDataComponent::Create<TdcProductosFichaTecnica>(
        this, QStringLiteral("ProductosFichaTecnica"), SessionConnection, SessionContext());
    m_editing = new TSheetEditing(this, sheet);
    m_editing->ShowMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    m_editing->Ask = WindowAsk();
    sheet->OnNewRecord = [this](TfwDataComponent &) { m_editing->InitNewSheet(m_product->Codigo->AsString()); };
    // Whatever starts an insert, be it the menu, INSERT mode or a navigator, passes through the
    // dialog first.
    sheet->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { askNewRevision(); });
    // The docked sections show nutrition figures that depend on these three fields, so they are
    // refreshed on each change.
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {sheet->AnalisisNutricionalCant,
             sheet->AnalisisNutricionalUnidadMedida, sheet->AnalisisNutricionalRacionCant})
        f->OnChange = [this](dataset::Field &) { refreshNutrition(); };
    // A lent dataset stays out of this window's own list, because it belongs to the window that
    // opened it. The design list below takes it in both cases.
    if (!SharedMaster())
        DataSets()->Add(m_product->DataSet());
    DataSets()->Add(sheet->DataSet());
    DesignDataSets()->Add(m_product->DataSet());
    SetMainDataSet(sheet->DataSet());
    SetDockMaster(sheet);
    SetModuleCaption(QStringLiteral("Ficha Técnica Producto"));
    SetCaptionFields(QStringLiteral("Revision;Estado"));

    // Adapts a plain function to the action callback and fills in the arguments that are the same
    // for all commands.
    const auto command
        = [this](QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run) {
              AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
          };
    QMenu *product = AddMenu(QStringLiteral("Producto"), QStringLiteral("ProductoItem"));
    command(product, QStringLiteral("Alérgenos"), QString(), [this] { ShowAllergens(); });
    QMenu *table = AddMenu(QStringLiteral("Tabla"), QStringLiteral("TablaItem"));
    command(table, QStringLiteral("Insertar Linea"), QStringLiteral("Ctrl+Insert"), [this] { InsertLine(); });
    command(table, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [this] { MoveLineUp(); });
    command(table, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [this] { MoveLineDown(); });
    QMenu *sheetMenu = AddMenu(QStringLiteral("Ficha"), QStringLiteral("FichaItem"));
    command(sheetMenu, QStringLiteral("Nueva"), QStringLiteral("F6"), [this] { NewSheet(); });
    AddMenuSeparator(sheetMenu);
    command(sheetMenu, QStringLiteral("Cambiar Estado"), QString(), [this] { ChangeState(); });
    AddMenuSeparator(sheetMenu);
    command(sheetMenu, QStringLiteral("Traducciones"), QStringLiteral("Ctrl+T"), [this] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvGN029"));
        // The text of the focused control becomes the key, so the translations open on what the
        // user is editing.
        w->Link()->KeyValue = FocusedControlText();
        w->ShowModuleModal();
        // ShowModuleModal leaves the window to its caller, unlike ShowModuleModalOwned, so it is
        // freed here.
        w->Free();
    });
    AddMenuSeparator(sheetMenu);
    command(sheetMenu, QStringLiteral("Archivos Vinculados"), QStringLiteral("Alt+F6"), [this] { OpenLinkedFiles(); });
    AddMenuSeparator(sheetMenu);
    command(sheetMenu, QStringLiteral("Imprimir Ficha Técnica"), QString(),
        [this] { print<kvPR051IT::TkvPR051IT>(QStringLiteral("TkvPR051IT")); });
    command(sheetMenu, QStringLiteral("Imprimir Ficha Comercial"), QString(),
        [this] { print<kvPR051IT::TkvPR051IC>(QStringLiteral("TkvPR051IC")); });
}

// The print window on the revision, in the format the header names; the
// commercial one keeps its formats under its own class name.
template<class W> void TkvPR051::print(const QString &className)
{
    // The print window finds the revision by its key, so pending edits are saved first to appear
    // on paper.
    SaveChanges();
    TfwHourglass hourglass;
    QPointer<W> slot;
    W *w = CreateModuleOfClass<W>(className, slot, nullptr, false, this);
    // Until ShowModuleModalOwned takes the window over, it has no one else to free it, so a
    // failure while setting it up must do so.
    try {
        w->SetActiveView(Sheet()->FormatoImpresion->AsString());
        // Presets the report to this one sheet, for instance CodProducto "A1" and Revision "3".
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            presets->Add(QStringLiteral("ProductosFichaTecnica"), QStringLiteral("CodProducto"),
                Sheet()->CodProducto->AsString());
            presets->Add(QStringLiteral("ProductosFichaTecnica"), QStringLiteral("Revision"),
                QString::number(Sheet()->Revision->AsInteger()));
        }
    } catch (...) {
        w->Free();
        throw;
    }
    // Restored by hand, since the hourglass object lives until the modal window has closed.
    hourglass.restore();
    ShowModuleModalOwned(w);
}

QString TkvPR051::BuildDefaultLayout() const
{
    TdcProductosFichaTecnica *sheet = Sheet();
    sheet->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"CodProducto", "Revision", "FechaRevision", "Estado", "Descripcion", "FormatoImpresion",
             "AnalisisNutricionalCant", "AnalisisNutricionalUnidadMedida", "AnalisisNutricionalRacionCant",
             "Comentario"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*sheet->DataSet(), fields);
}

// The key is the pair of product and revision. {"A1", 3} selects product A1, unless the product is
// shared, and then its revision 3; with fewer than two values the sheet is selected with an empty
// key. runEditor passes revision 0 when the product has none.
void TkvPR051::LoadData()
{
    TfwMFData::LoadData();
    const QVariantList key = KeyValues(Link()->KeyValue);
    if (!SharedMaster() && !key.isEmpty())
        m_product->SelectByPK(key.value(0));
    Sheet()->SelectByPK(key.size() >= 2 ? QVariant(key) : QVariant());
    // The append triggers BeforeInsert, so in this mode the window starts with the new revision
    // dialog.
    if (Link()->Mode() == QLatin1String("INSERT"))
        Sheet()->OpenAndAppend();
}

void TkvPR051::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    Sheet()->Refresh();
}

void TkvPR051::DataChanged()
{
    TfwMFData::DataChanged();
    ShowMessageBar(QString());
}

void TkvPR051::NavigateRecord(int direction)
{
    if (!Sheet()->Navigate(direction))
        WarningBeep();
}

// Deletion waits until the window is visible, so the user sees the revision the question is about.
// It needs exactly one record, in state SheetEdicion. In any other state a warning is shown, and
// after that or a "no" the editor stays open.
void TkvPR051::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    if (Link()->Mode() != QLatin1String("BORRAR") || !Sheet()->Active() || Sheet()->DataSet()->RecordCount() != 1)
        return;
    if (Sheet()->Estado->AsInteger() != SheetEdicion) {
        ShowWarning(SheetNotEditableText());
        return;
    }
    if (ConfirmYesWarning(QStringLiteral("¿Borrar?"))) {
        m_editing->DeleteRevision();
        CloseModule();
    }
}

void TkvPR051::askNewRevision()
{
    TdcProductosFichaTecnica *sheet = Sheet();
    // Tells whether there is a revision to propose as model; a blank row without a product code
    // does not count.
    const bool onRevision = sheet->Active() && !sheet->IsEmpty() && !sheet->CodProducto->AsString().isEmpty();
    QPointer<TkvPR051D> dialogSlot;
    TkvPR051D *dialog = CreateModuleOfClass<TkvPR051D>(QStringLiteral("TkvPR051D"), dialogSlot, nullptr, false, this);
    dialog->ProductCode = m_product->Codigo->AsString();
    dialog->ProductName = m_product->Nombre->AsString();
    int revision = 0;
    bool stored = false;
    // The dialog is handed over to this call, so its result and revision number are copied out in
    // the closing callback and the pointer is not used afterwards.
    ShowModuleModalOwned(
        dialog,
        [&] {
            // Standing on revision 3 of A1, the dialog proposes the next number and a copy of A1,
            // revision 3. Without a current revision it proposes no product, model revision 0 and
            // copying switched off.
            dialog->Propose(m_editing->NextRevision(dialog->ProductCode),
                onRevision ? sheet->GetCompanyField()->AsInteger() : int(CurrentCompany),
                onRevision ? sheet->CodProducto->AsString() : QString(), onRevision ? sheet->Revision->AsInteger() : 0,
                onRevision);
        },
        [&](int modalResult) {
            stored = modalResult == mrOk;
            revision = dialog->Revision();
        });
    // If nothing was stored, the insert goes on and OnNewRecord fills the new row through
    // InitNewSheet.
    if (!stored)
        return;
    // The dialog stored the revision: show it instead of a new row.
    const QString code = m_product->Codigo->AsString();
    // Selecting reopens the dataset whose event is still running, so it is put off until the event
    // has ended. Code and revision are captured by value because these locals are gone by then.
    // The Abort that follows stops the pending insert.
    RunAfterEvent(this, [this, code, revision] { Sheet()->SelectByPK(QVariantList {code, revision}); });
    Abort();
}

void TkvPR051::NewSheet()
{
    SaveChanges();
    Sheet()->OpenAndAppend();
}

void TkvPR051::ChangeState()
{
    SaveChanges();
    m_editing->ChangeState();
}

template<class F> void TkvPR051::eachSection(F f)
{
    // Pending edits are saved once, before any section touches its lines. Docked modules that are
    // not sections are passed over.
    SaveChanges();
    for (TfwModuleForm *module : DockModules())
        if (auto *section = qobject_cast<TkvPR051Section *>(module))
            f(section);
}

void TkvPR051::InsertLine()
{
    eachSection([](TkvPR051Section *s) { s->InsertLine(); });
}

void TkvPR051::MoveLineUp()
{
    eachSection([](TkvPR051Section *s) { s->MoveRowUp(); });
}

void TkvPR051::MoveLineDown()
{
    eachSection([](TkvPR051Section *s) { s->MoveRowDown(); });
}

void TkvPR051::refreshNutrition()
{
    // Walks the sections itself instead of using eachSection: it runs inside a field's OnChange,
    // and saving there would store the record in the middle of an edit.
    for (TfwModuleForm *module : DockModules())
        if (auto *section = qobject_cast<TkvPR051Section *>(module))
            section->RefreshNutrition();
}

void TkvPR051::ShowAllergens()
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR122"), nullptr, false, TfwOpenOrigin::Program, this);
    // The filter on the product is set only if the window is a lines report.
    if (auto *listing = qobject_cast<reports::TfwModuleLinesReport *>(w))
        listing->FieldFilters()->Add(
            QStringLiteral("Productos"), QStringLiteral("Codigo"), m_product->Codigo->AsString());
    ShowModuleModalOwned(w);
}

void TkvPR051::OpenLinkedFiles()
{
    SaveChanges();
    // The folder is built from product code and revision, so a sheet without a code has none to
    // open.
    if (!Sheet()->CodProducto->AsString().isEmpty())
        OpenLinkedFilesFolder(
            SheetSubFolder(Sheet()->CodProducto->AsString(), Sheet()->Revision->AsInteger()), WindowAsk());
}

// ---- the new revision

TkvPR051D::TkvPR051D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvPR051D::~TkvPR051D() = default;

void TkvPR051D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Nueva Ficha Técnica"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Nº Revisión"), kPR051Revision, ntInteger);
    TfwDataSheetNode *model = sheet->AddNode(QStringLiteral("Copiar Modelo"), kPR051Model, ntBoolean);
    model->SetValue(true);
    sheet->AddChildNode(model, QStringLiteral("Empresa"), ntInteger, kPR051Company)->LookupClass
        = QStringLiteral("TluEmpresa");
    sheet->AddChildNode(model, QStringLiteral("Cód. Producto"), ntString, kPR051Product)->EditModule
        = QStringLiteral("TkvPR010");
    sheet->AddChildNode(model, QStringLiteral("Nº Revision"), ntInteger, kPR051ModelRevision);
    sheet->EndUpdate();
}

void TkvPR051D::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // Expanded after the user data is loaded, so the model's origin fields are in view under their
    // parent node.
    DataSheet()->FullExpand();
}

// Only fills the nodes. The user may change all five values, and Execute reads them back from the
// sheet.
void TkvPR051D::Propose(int revision, int company, const QString &product, int modelRevision, bool copyModel)
{
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kPR051Revision)->SetValue(revision);
    sheet->FindNode(kPR051Model)->SetValue(copyModel);
    sheet->FindNode(kPR051Company)->SetValue(company);
    sheet->FindNode(kPR051Product)->SetValue(product);
    sheet->FindNode(kPR051ModelRevision)->SetValue(modelRevision);
}

int TkvPR051D::Revision() const
{
    return DataSheet()->FindNode(kPR051Revision)->GetValue().toInt();
}

void TkvPR051D::Execute()
{
    TfwHourglass hourglass;
    TfwDataSheet *sheet = DataSheet();
    // Stores the revision directly in the database, without going through the editor's dataset. If
    // this throws, the result is not set to mrOk and askNewRevision does not take the revision as
    // stored.
    CreateSheetRevision(*SessionConnection, CurrentCompany,
        {.group = CurrentUserRights().groupName,
            .productCode = ProductCode,
            .productName = ProductName,
            .revision = Revision(),
            .copyModel = sheet->FindNode(kPR051Model)->GetValue().toBool(),
            .originCompany = sheet->FindNode(kPR051Company)->GetValue().toInt(),
            .originProduct = sheet->FindNode(kPR051Product)->GetValue().toString(),
            .originRevision = sheet->FindNode(kPR051ModelRevision)->GetValue().toInt()});
    SetModalResult(mrOk);
    // Inside a modal loop the window must close with a result to end that loop; otherwise a plain
    // close is enough.
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

// ---- the revisions of a product

TkvPR050::TkvPR050(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPR050::~TkvPR050() = default;

void TkvPR050::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_product = given;
        SetSharedMaster(true);
    } else {
        m_product = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("Productos"), SessionConnection, SessionContext());
    }
    m_revisions = TfwDataComponent::Create<TdcProductosFichaTecnica>(
        this, QStringLiteral("ProductosFichaTecnica"), SessionConnection, SessionContext());
    // Ties the revisions to the product row: when the product changes, OnMasterChange selects its
    // sheets.
    m_revisions->SetMasterDataSet(m_product->DataSet());
    m_revisions->SetMasterFields(QStringLiteral("Codigo"));
    m_revisions->OnMasterChange = [this](TfwDataComponent &) { selectSheets(); };
    // Revisions change only in the editor.
    m_revisions->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [](dataset::DataSet &) { Abort(); });
    m_revisions->DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &) {
        // An insert in the grid becomes a request for the editor, put off until the event is over,
        // and the insert itself is always aborted. While OpenEditor is running m_opening is set,
        // so no second editor is queued.
        if (!m_opening)
            RunAfterEvent(this, [this] { OpenEditor(true); });
        Abort();
    });
    DataSets()->Add(m_product->DataSet());
    DataSets()->Add(m_revisions->DataSet());
    SetMainDataSet(m_product->DataSet());
    SetGridDataSet(m_revisions->DataSet());
    SetGridMode(1);
    SetModuleCaption(QStringLiteral("Ficha Técnica"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("Revision;FechaRevision;Estado;Comentario;"));
    QMenu *menu = AddMenu(QStringLiteral("Ficha"), QStringLiteral("FichaItem"));
    AddAction(
        QStringLiteral("Nueva"), menu, 0, -1, QString(), QStringLiteral("F6"), [this](QAction *) { OpenEditor(true); });
    AddAction(QStringLiteral("Abrir"), menu, 0, -1, QString(), QString(), [this](QAction *) { OpenEditor(false); });
    AddAction(QStringLiteral("Borrar"), menu, 0, -1, QString(), QString(), [this](QAction *) { DeleteSheet(); });
}

void TkvPR050::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared product is already on its row and is not selected again.
    if (!SharedMaster())
        m_product->SelectByPK(KeyValues(Link()->KeyValue).value(0));
    selectSheets();
}

void TkvPR050::selectSheets()
{
    if (!m_product->Active())
        return;
    // Newest first, so the loop below stops at the highest numbered revision in state
    // SheetVigente. With 4 in SheetEdicion and 3 in SheetVigente the cursor ends on 3; with none
    // in SheetVigente it goes back to 4.
    m_revisions->SelectWhere(QStringLiteral("CodProducto"), 0, QStringLiteral("Revision DESC"),
        m_product->Codigo->Value(), QStringLiteral("="));
    dataset::DataSet *ds = m_revisions->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        if (m_revisions->Estado->AsInteger() == SheetVigente)
            return;
    ds->First();
}

void TkvPR050::runEditor(const QString &mode)
{
    // 0 stands for no current revision and is passed on in the key.
    const int current = m_revisions->Active() && !m_revisions->IsEmpty() ? m_revisions->Revision->AsInteger() : 0;
    QPointer<TkvPR051> editorSlot;
    TkvPR051 *editor = CreateModuleOfClass<TkvPR051>(QStringLiteral("TkvPR051"), editorSlot, m_product, false, this);
    editor->Link()->KeyValue = QVariantList {m_product->Codigo->Value(), current};
    editor->Link()->SetMode(mode);
    int shown = current;
    ShowModuleModalOwned(editor, {}, [&](int) {
        // The editor may have moved to another revision or created one, so the number is read as
        // it closes. If its sheet is empty, as after a deletion, shown keeps the starting number.
        if (editor->Sheet()->Active() && !editor->Sheet()->IsEmpty())
            shown = editor->Sheet()->Revision->AsInteger();
    });
    RefreshData();
    // selectSheets puts the cursor on its preferred revision, so Locate has to come after it.
    // Opened on 3 and left on a new 4, the list ends on 4.
    selectSheets();
    if (m_revisions->Active())
        m_revisions->DataSet()->Locate(QStringLiteral("Revision"), shown, 0);
}

void TkvPR050::OpenEditor(bool newRevision)
{
    // Held until the modal editor has closed and the list is reloaded, and restored even if an
    // exception passes through.
    const QScopedValueRollback<bool> opening(m_opening, true);
    runEditor(newRevision ? QStringLiteral("INSERT") : QString());
}

void TkvPR050::DeleteSheet()
{
    if (!m_revisions->Active() || m_revisions->IsEmpty())
        return;
    // Nothing is deleted here: the editor's AfterShowModule checks the state, asks and deletes.
    runEditor(QStringLiteral("BORRAR"));
}

void TkvPR050::SelectRow()
{
    // A row without a product code is no stored revision, so choosing it opens nothing.
    if (m_revisions->Active() && !m_revisions->IsEmpty() && !m_revisions->CodProducto->AsString().isEmpty())
        OpenEditor(false);
}

void TkvPR050::ExecuteCommand(int command)
{
    // Command 2 is diverted to DeleteSheet, so the editor's state check and question apply to it
    // as well.
    if (command == 2)
        DeleteSheet();
    else
        TfwModuleFormGrid::ExecuteCommand(command);
}

} // namespace talvo
