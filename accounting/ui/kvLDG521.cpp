/*
 * Edits one journal entry as a card, with the header fields above and a grid of lines below. The
 * rules live in the entry editor object; the card supplies its connection, company settings and
 * callbacks for questions, searches and focus, and passes it keys, menu commands and button
 * clicks. LoadData opens the entry named by the link's key or starts a new one, and UpdateCommands
 * then sets which commands the entry's state allows. Commands that act on the stored entry post
 * pending edits first. A card opened on a duplicate also registers the invoices of the copied
 * lines and offers to pass the entry to the journal when it closes.
 */
#include "accounting/ui/kvLDG521.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include "accounting/EntryEditing.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/ui/kvLDG513.h"
#include "accounting/ui/kvLDG520.h"
#include "accounting/ui/kvLDG521D.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Runs a rule of the entry editor from an event of the grid: its refusals
// are shown there, never thrown through the view.
template<class F> void runGuarded(F &&rule)
{
    try {
        rule();
    } catch (...) {
        HandleApplicationException();
    }
}

// A null field matches no name, so callers can pass SelectedField() unchecked.
bool isField(const dataset::Field *field, const char *name)
{
    return field && field->FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The entry's lines grid: the column it enters, the sign keys and Enter in
// the account column go to the entry editor first.
class TLinesGrid final : public TfwDBGrid {
public:
    TLinesGrid(QWidget *parent, TpcEdicionAsientos *editor)
        : TfwDBGrid(parent)
        , m_editor(editor)
    {
    }

protected:
    QWidget *CreateEditor(QWidget *parent, TColumn *column) override
    {
        QWidget *editor = TfwDBGrid::CreateEditor(parent, column);
        // The typed character reaches the editor's line edit before the grid.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->installEventFilter(this);
        // A composite editor holds its line edit as a child. findChildren does not return the
        // editor itself, so the check above covers a plain line edit.
        for (QLineEdit *line : editor->findChildren<QLineEdit *>())
            line->installEventFilter(this);
        return editor;
    }
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // While a cell is being edited the rule gets the text as typed so far, which the field
        // does not hold yet; keyPressEvent passes the stored value instead.
        if (event->type() == QEvent::KeyPress)
            if (auto *line = qobject_cast<QLineEdit *>(object))
                if (takeKey(static_cast<QKeyEvent *>(event), line->text()))
                    return true;
        return TfwDBGrid::eventFilter(object, event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        dataset::Field *field = SelectedField();
        if (!takeKey(event, field ? field->AsString() : QString()))
            TfwDBGrid::keyPressEvent(event);
    }
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        TfwDBGrid::currentChanged(current, previous);
        // Only a move between two valid cells of different columns counts as entering a column.
        // Going from row 2 to row 3 within Cuenta, or getting the first current cell, does not
        // call the rule.
        if (!current.isValid() || !previous.isValid() || current.column() == previous.column())
            return;
        dataset::Field *field = ColumnField(ColumnAt(current.column()));
        if (!field)
            return;
        // Stays false when the rule throws, so a refused column is not tabbed over.
        bool skip = false;
        runGuarded([&] { skip = m_editor->ColumnEntered(field->FieldName(), previous.column(), current.column()); });
        if (skip)
            SendTabKey(this);
    }

private:
    // The key the entry editor takes (then it is not typed).
    bool takeKey(QKeyEvent *event, const QString &cellText)
    {
        dataset::Field *field = SelectedField();
        // Shift and the keypad flag are left out on purpose: Shift+D still counts as D, and the
        // keypad's Enter, which carries the keypad flag, still passes the test for no modifiers.
        const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (isField(field, "Signo") && mods == Qt::NoModifier && event->text().size() == 1) {
            // Lower case works too, d being handled as D. Other characters go on to the normal
            // handling of the grid or its editor.
            const QChar key = event->text().at(0).toUpper();
            if (key != QLatin1Char('C') && key != QLatin1Char('D') && key != QLatin1Char('H'))
                return false;
            // The open editor goes first, so that its old text cannot be written over the sign
            // that SignKey stores.
            closeEditorUnwritten();
            bool taken = false;
            runGuarded([&] { taken = m_editor->SignKey(key); });
            viewport()->update();
            if (taken) {
                // D and H go on to the amount; C posts the line and starts the next.
                if (key == QLatin1Char('C'))
                    SendDownKey(this);
                else
                    SendTabKey(this);
            }
            // The key is used up even when the rule refused or threw, so these three letters are
            // never typed into the sign cell.
            return true;
        }
        if (isField(field, "Cuenta") && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && mods == Qt::NoModifier) {
            bool taken = false;
            // The rule gets the typed account text and reports whether it dealt with it. If not,
            // or if it throws, Enter keeps its normal effect and the cell editor stays open with
            // its text.
            runGuarded([&] { taken = m_editor->AccountEnter(cellText); });
            if (!taken)
                return false;
            // Closed only once the rule has taken the text, unlike the sign keys, where the editor
            // closes beforehand.
            closeEditorUnwritten();
            viewport()->update();
            SendTabKey(this);
            return true;
        }
        return false;
    }
    // The editor's text would overwrite what the editor just stored.
    void closeEditorUnwritten()
    {
        if (QWidget *e = InplaceEditor())
            closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    }

    // Not owned: the card creates the editor before this grid and uses it for its own commands as
    // well.
    TpcEdicionAsientos *m_editor;
};

} // namespace

// ---- TkvLDG521

TkvLDG521::TkvLDG521(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvLDG521::~TkvLDG521() = default;

void TkvLDG521::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The connection must be open and the editor in place before the rest: the datasets, the grid,
    // the field buttons and the menus below all use it.
    m_editor = new TpcEdicionAsientos(this, m_connection, SessionContext());
    const TkvRegistroEmpresa &company = kvRegistroEmpresaActiva();
    m_editor->Decimales = company.Decimales;
    m_editor->SubaccountLength = company.ContableSubcuentasLong;
    m_editor->AnalyticsOn = company.ContableAnaliticaActivada;
    m_editor->RestrictedAreaAccess = talvo::State().UserRights().restrictedAreaAccess;
    m_editor->Ask = WindowAsk();
    m_editor->AskForText = WindowAskText();
    // A search closed with OK gives the chosen code; anything else cancels.
    const auto search = [](const char *className) {
        // The class name is copied into the returned function, which outlives this call.
        return [name = QString::fromLatin1(className)](const QString &text) -> std::optional<QString> {
            const QVariant chosen = OpenModuleWindow(name, text, true);
            if (chosen.isNull())
                return std::nullopt;
            // When a search returns a list, its first element is the code: {"A1", 7} gives "A1". A
            // single value is used as it is.
            return chosen.typeId() == QMetaType::QVariantList ? chosen.toList().value(0).toString() : chosen.toString();
        };
    };
    m_editor->SearchSubaccount = search("TkvLDG512C");
    m_editor->SearchCentre = search("TkvLDG582");
    m_editor->ShowStatus = [this](const QString &text) { ShowMessageBar(text); };
    // The grid does not exist yet at this point. The function reads m_grid when it runs, so the
    // editor must not ask for the focus before the grid is created below.
    m_editor->FocusAccount = [this] {
        m_grid->setFocus();
        m_grid->SetSelectedField(m_editor->Lin->Cuenta);
    };
    m_editor->NumberBoxEditing = [this] {
        auto *edit = qobject_cast<TfwDBEdit *>(QApplication::focusWidget());
        // An edit on a Numero field counts only if it sits inside this card; the same field
        // focused in another window does not.
        return edit && isAncestorOf(edit)
            && edit->DataField().compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0;
    };
    m_editor->ClearLinesSort = [this] { m_grid->ClearSort(); };
    m_editor->SelectFocusedText = [this] {
        // The card's focused edit, also while another window is active; once
        // the new header's values are shown in it.
        QPointer<QLineEdit> edit = qobject_cast<QLineEdit *>(focusWidget());
        // The edit is also the timer's context, so the call is dropped if the edit is destroyed in
        // the meantime.
        if (edit)
            QTimer::singleShot(0, edit, [edit] {
                if (edit)
                    edit->selectAll();
            });
    };
    m_editor->FocusNumber = [this] {
        // The first edit bound to Numero gets the focus; if the layout shows none, nothing
        // happens.
        for (TfwDBEdit *edit : findChildren<TfwDBEdit *>())
            if (edit->DataField().compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0) {
                edit->setFocus();
                return;
            }
    };
    DataSets()->Add(m_editor->Cab->DataSet());
    DataSets()->Add(m_editor->Lin->DataSet());
    SetMainDataSet(m_editor->Cab->DataSet());
    SetDockMaster(m_editor->Cab);
    SetModuleCaption(QStringLiteral("Asiento"));
    SetCaptionFields(QStringLiteral("Ejercicio;Numero;Estado"));
    // The same order in which LoadData reads the key list: Ejercicio first, then Numero.
    KeyFieldNames = QStringLiteral("Ejercicio;Numero");

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_editor->Lin->DataSet());
    // Only created here; AfterConstruction puts it into the client area's layout, below the
    // header.
    m_grid = new TLinesGrid(ClientArea(), m_editor);
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyDefaultColumns(QStringLiteral("Cuenta;Signo;CALDebe;CALHaber;Concepto;Documento;FacturaLibro;FacturaNumero;"
                                       "Centro;Modelo"),
        m_grid);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_editor->Lin->Documento))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_editor->DocumentButton(); };
    // The button of the number field opens the entry search. A field without an annex simply gets
    // no button.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_editor->Cab->Numero))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    // The order matters: buildMenus copies the actions of m_linesMenu, which buildFieldMenus
    // creates.
    buildFieldMenus();
    buildMenus();
}

void TkvLDG521::buildFieldMenus()
{
    // The number field: a new entry takes the fiscal year's next number.
    auto *numberMenu = new QMenu(this);
    QAction *automatic = numberMenu->addAction(QStringLiteral("Asignar Automático"));
    numberMenu->setDefaultAction(automatic);
    connect(
        automatic, &QAction::triggered, this, [this] { runGuarded([this] { m_editor->AssignAutomaticNumber(); }); });
    // The state is checked each time the menu opens, because the card moves between new and stored
    // entries during its life. Only an entry still being inserted can take an automatic number.
    connect(numberMenu, &QMenu::aboutToShow, this, [this, automatic] {
        automatic->setEnabled(m_editor->Cab->DataSet()->State() == dataset::DataSetState::Insert);
    });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_editor->Cab->Numero))
        annex->PopupMenu = numberMenu;

    // The account column's menu is the lines grid's popup menu.
    m_linesMenu = new QMenu(this);
    m_linesMenu->setObjectName(QStringLiteral("MenuLineas"));
    // Adds an action to the lines menu and runs it through runGuarded, so a refusal by the editor
    // is shown and does not leave the signal handler.
    const auto item = [this](const char *caption, const char *name, std::function<void()> run) {
        QAction *action = m_linesMenu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [run = std::move(run)] { runGuarded(run); });
        return action;
    };
    item("Ficha", "FichaLineaItem", [this] { m_editor->OpenAccountCard(); });
    // The statement is the default action of this menu.
    m_linesMenu->setDefaultAction(item("Extracto", "ExtractoLineaItem", [this] { m_editor->OpenAccountStatement(); }));
    item("Cartera", "CarteraLineaItem", [this] { m_editor->OpenAccountBills(); });
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_editor->Lin->Cuenta))
        annex->PopupMenu = m_linesMenu;
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in the coordinates of its viewport, so the viewport, not
    // the grid, has to map it to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { m_linesMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

void TkvLDG521::buildMenus()
{
    // The object name given here is the one by which Command finds the action for UpdateCommands,
    // so both must change together.
    const auto add
        = [this](QMenu *menu, const char *caption, const char *name, const char *shortcut, std::function<void()> run) {
              AddAction(QString::fromUtf8(caption), menu, 0, -1, QString::fromLatin1(name),
                  QString::fromLatin1(shortcut), [run = std::move(run)](QAction *) { run(); });
          };
    QMenu *bills = AddMenu(QStringLiteral("Cartera"), QStringLiteral("CarteraMenu"));
    // The number is the kind handed on to SelectBills: 1 for Cobros, 2 for Pagos. The command in
    // the lines menu passes 0 and uses the current line instead of appending one.
    add(bills, "Cancelar Cobros Pendientes...", "CobrosItem", "", [this] { CancelPendingBills(1); });
    add(bills, "Cancelar Pagos Pendientes...", "PagosItem", "", [this] { CancelPendingBills(2); });
    QMenu *account = AddMenu(QStringLiteral("&Cuenta"), QStringLiteral("CuentaMenu"));
    add(account, "Ficha", "FichaItem", "", [this] { m_editor->OpenAccountCard(); });
    add(account, "Extracto", "ExtractoItem", "F3", [this] { m_editor->OpenAccountStatement(); });
    add(account, "Cartera", "CarteraItem", "F7", [this] { m_editor->OpenAccountBills(); });
    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("LineasMenu"));
    add(lines, "Insertar Linea...", "InsertarLineaItem", "Ctrl+Insert", [this] { m_editor->InsertLineBefore(); });
    add(lines, "Ver Registro Factura", "VerFacturaItem", "", [this] { m_editor->ShowLineInvoice(); });
    add(lines, "Cancelar Efecto ...", "CancelarEfectoItem", "", [this] { m_editor->SelectBills(0); });
    // The lines grid's popup menu is within reach of the keyboard here too
    // (its items without sub-items).
    for (QAction *source : m_linesMenu->actions()) {
        if (source->isSeparator() || source->menu())
            continue;
        // The copy only triggers its source, so both run the same code. Its name gets a suffix to
        // stay distinct: FichaLineaItem becomes FichaLineaItemCopia.
        AddAction(source->text(), lines, 0, -1, source->objectName() + QStringLiteral("Copia"),
            source->shortcut().toString(), [source = QPointer<QAction>(source)](QAction *) {
                // The source belongs to another menu; if it has been deleted, the copy does
                // nothing.
                if (source)
                    source->trigger();
            });
    }
    QMenu *entry = AddMenu(QStringLiteral("&Asiento"), QStringLiteral("AsientoMenu"));
    add(entry, "Nuevo Asiento", "NuevoAsientoItem", "F6", [this] { NewEntry(); });
    add(entry, "Buscar...", "BuscarItem", "Ctrl+B", [this] { Find(); });
    add(entry, "Pasar al Diario y Nuevo Asiento", "DiarioNuevoItem", "F4", [this] { PassToJournalAndNew(); });
    add(entry, "Pasar al Diario", "DiarioItem", "Alt+F4", [this] { PassToJournal(); });
    add(entry, "Pasar al Borrador", "BorradorItem", "Alt+F9", [this] { PassToDraft(); });
    add(entry, "Duplicar...", "DuplicarItem", "Ctrl+D", [this] { DuplicateEntry(); });
    add(entry, "Archivos Vinculados", "VinculadosItem", "Alt+F6", [this] { OpenLinkedFiles(); });
    add(entry, "Abrir Documento Origen", "OrigenItem", "", [this] { m_editor->OpenOriginDocument(); });
}

QAction *TkvLDG521::Command(const QString &name) const
{
    // Names are compared exactly, upper and lower case included. UpdateCommands skips a name that
    // is not found, so a misspelt one gives no error there.
    for (QAction *action : Actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Sets the commands from the header's Estado and the state of the lines. It has to run after each
// step that opens, moves or changes the entry, which is why so many methods end with it.
void TkvLDG521::UpdateCommands()
{
    TdcLDGAsientosCab *cab = m_editor->Cab;
    const bool loaded = cab->DataSet() && cab->DataSet()->Active() && !cab->IsEmpty();
    // A header still being inserted has a readable Estado although it may not count as loaded.
    // With neither a record nor an insert the state is taken as 0.
    const int state = loaded || cab->DataSet()->State() == dataset::DataSetState::Insert ? cab->Estado->AsInteger() : 0;
    const bool draft = state == 0;
    const auto enable = [this](const char *name, bool on) {
        if (QAction *action = Command(QString::fromLatin1(name)))
            action->setEnabled(on);
    };
    for (const char *name : {"InsertarLineaItem", "DiarioItem", "DiarioNuevoItem", "VerFacturaItem"})
        enable(name, draft);
    // Going back to draft needs both an entry in state 1 and the restricted access right copied
    // into the editor at creation.
    enable("BorradorItem", state == 1 && m_editor->RestrictedAreaAccess);
    // Bills can be picked here only for a line that is still being inserted, and only in a draft.
    enable("CancelarEfectoItem", draft && m_editor->Lin->DataSet()->State() == dataset::DataSetState::Insert);
    enable("OrigenItem", loaded && !cab->OrigenDocumento->AsString().trimmed().isEmpty());
    if (actGoTo)
        actGoTo->setEnabled(false);
}

void TkvLDG521::DataChanged()
{
    TfwMFData::DataChanged();
    // Comes after the base class, so that this card's rules have the last word on what is enabled.
    UpdateCommands();
}

void TkvLDG521::RecordChanged()
{
    TfwMFData::RecordChanged();
    UpdateCommands();
}

void TkvLDG521::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    if (actSaveAndClose)
        actSaveAndClose->setShortcut(QKeySequence()); // F4 passes the entry to the journal
    // Find is offered because this card brings its own search; going directly to a record is
    // switched off here and again in each UpdateCommands.
    if (actFind)
        actFind->setEnabled(true);
    if (actGoTo)
        actGoTo->setEnabled(false);
    // The header keeps the height of its design; the lines take the rest.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

QString TkvLDG521::BuildDefaultLayout() const
{
    m_editor->Cab->ReadColumnSizes();
    return BuildStandardCardLayout(*m_editor->Cab->DataSet(),
        {QStringLiteral("Ejercicio"), QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Tipo"),
            QStringLiteral("Estado"), QStringLiteral("Diario"), QStringLiteral("Comentario")});
}

void TkvLDG521::NewEntry()
{
    m_editor->Cab->OpenAndAppend(); // the editor's rules date and type it
}

void TkvLDG521::LoadData()
{
    if (Link()->Mode() == QLatin1String("DUPLICADO"))
        FromDuplicate = true;
    const QVariantList key = Link()->KeyValue.toList();
    if (key.size() >= 2) {
        m_editor->OpenEntry(key.at(0).toInt(), key.at(1).toInt());
        if (!m_editor->Cab->IsEmpty()) {
            if (key.size() >= 3) {
                dataset::DataSet *lines = m_editor->Lin->DataSet();
                for (lines->First(); !lines->Eof(); lines->Next())
                    if (m_editor->Lin->Linea->AsInteger() == key.at(2).toInt())
                        break;
                m_grid->SetSelectedField(m_editor->Lin->Cuenta);
            }
            // Remembers which entry is the duplicate, since the card can move on to others before
            // it closes. A key already kept is not replaced by a later load.
            if (FromDuplicate && m_duplicateKey.isEmpty())
                m_duplicateKey = {key.at(0).toInt(), key.at(1).toInt()};
            UpdateCommands();
            return;
        }
    }
    NewEntry();
    UpdateCommands();
}

void TkvLDG521::ModuleShown()
{
    TfwMFData::ModuleShown();
    // The flag limits this to the first showing; a later one must not register the invoices again.
    if (!FromDuplicate || m_duplicateShown)
        return;
    m_duplicateShown = true;
    // The card shows first; then the invoices of the copied lines are registered.
    QPointer<TkvLDG521> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_editor->RegisterPendingInvoices();
    });
}

// Asks about the journal for an unposted duplicate before the base class decides on closing. If
// the user accepts but the entry cannot be passed, closing is refused and the key is put back, so
// the question returns next time. If the user declines, the entry stays in the draft and the
// question is not repeated.
bool TkvLDG521::CanClose()
{
    TdcLDGAsientosCab *cab = m_editor->Cab;
    // The question applies only while the card still stands on the duplicate and Estado is 0.
    // After a move to another entry the keys differ and the card closes without asking.
    if (FromDuplicate && !m_duplicateKey.isEmpty() && cab->DataSet()->Active() && !cab->IsEmpty()
        && QVariantList {cab->Ejercicio->AsInteger(), cab->Numero->AsInteger()} == m_duplicateKey
        && cab->Estado->AsInteger() == 0) {
        m_duplicateKey.clear(); // asked once
        if (ConfirmYes(QStringLiteral("¿Desea pasar el asiento al Diario?"))) {
            if (!m_editor->PassToJournal(true)) {
                m_duplicateKey = {cab->Ejercicio->AsInteger(), cab->Numero->AsInteger()};
                return false;
            }
        } else {
            ShowWarning(QStringLiteral("El asiento se ha guardado en el borrador!"));
        }
    }
    // The base class decides first; if it refuses, a new entry being typed must stay as it is and
    // not be cancelled.
    if (!TfwMFData::CanClose())
        return false;
    // A new entry that was never saved goes without a number.
    if (cab->DataSet()->State() == dataset::DataSetState::Insert)
        cab->DataSet()->Cancel();
    return true;
}

// Passes the entry and goes straight to the next one. A card opened for a duplicate closes
// instead, with its key cleared so that CanClose does not ask about the journal.
void TkvLDG521::PassToJournalAndNew()
{
    // Text still in a focused edit or cell must reach the entry before it is passed.
    PostPendingEdits();
    if (!m_editor->PassToJournal(true))
        return;
    if (FromDuplicate) {
        m_duplicateKey.clear();
        CloseModule();
        return;
    }
    NewEntry();
    UpdateCommands();
}

void TkvLDG521::PassToJournal()
{
    PostPendingEdits();
    if (!m_editor->PassToJournal(true))
        return;
    UpdateCommands();
    ShowInformation(QStringLiteral("Asiento Pasado al Diario"));
}

void TkvLDG521::PassToDraft()
{
    if (m_editor->PassToDraft())
        UpdateCommands();
}

void TkvLDG521::CancelPendingBills(int kind)
{
    // The steps depend on each other: the date of a header still being inserted goes to the editor
    // first, pending edits are then posted, and a fresh line is appended for SelectBills to work
    // on.
    TdcLDGAsientosCab *cab = m_editor->Cab;
    if (cab->DataSet()->State() == dataset::DataSetState::Insert)
        m_editor->SetHeaderDate(cab->Fecha->AsDateTime().date());
    PostPendingEdits();
    m_editor->AppendLine();
    m_editor->SelectBills(kind);
    UpdateCommands();
}

void TkvLDG521::DuplicateEntry()
{
    PostPendingEdits();
    TdcLDGAsientosCab *cab = m_editor->Cab;
    // Without a header or without lines there is nothing to copy.
    if (cab->IsEmpty() || m_editor->Lin->IsEmpty())
        return;
    // The cast is unchecked, so the name must stay registered for exactly this class; the same
    // holds for the card created below.
    auto *dialog = static_cast<TkvLDG521D *>(CreateModule(QStringLiteral("TkvLDG521D")));
    QVariantList key;
    // The duplicate is made inside the result callback, and only after OK. Afterwards only key is
    // used, not the dialog; an empty key means cancelled or nothing created.
    ShowModuleModalOwned(
        dialog,
        [&] {
            dialog->LoadSource({cab->Ejercicio->AsInteger(), cab->Numero->AsInteger()});
        },
        [&](int modalResult) {
            if (modalResult == mrOk)
                key = dialog->Duplicate();
        });
    if (key.isEmpty())
        return;
    auto *card = static_cast<TkvLDG521 *>(CreateModule(QStringLiteral("TkvLDG521")));
    // Flag and key must be set before the card is shown, because LoadData and ModuleShown read
    // them to remember the duplicate and register its invoices.
    card->FromDuplicate = true;
    card->Link()->KeyValue = key;
    card->ShowModule();
}

void TkvLDG521::OpenLinkedFiles()
{
    PostPendingEdits();
    TdcLDGAsientosCab *cab = m_editor->Cab;
    if (cab->IsEmpty())
        return;
    OpenLinkedFilesFolder(EntryLinkedFilesFolder(cab->Ejercicio->AsInteger(), cab->Numero->AsInteger()), WindowAsk());
}

void TkvLDG521::Find()
{
    PostPendingEdits();
    TdcLDGAsientosCab *cab = m_editor->Cab;
    const QVariant current
        = cab->IsEmpty() ? QVariant() : QVariant(QVariantList {cab->Ejercicio->AsInteger(), cab->Numero->AsInteger()});
    // A cancelled search gives a value that converts to an empty list, so the card stays on its
    // entry. A chosen row also brings its line number, which is not used here.
    const QVariantList chosen = OpenModuleWindow(QStringLiteral("TkvLDG520"), current, true).toList();
    if (chosen.size() < 2)
        return;
    m_editor->OpenEntry(chosen.at(0).toInt(), chosen.at(1).toInt());
    UpdateCommands();
}

void TkvLDG521::NavigateRecord(int direction)
{
    if (!m_editor->Cab->Navigate(direction)) {
        WarningBeep();
        return;
    }
    // Navigate moves only the header, so the lines must be loaded again or they would still belong
    // to the previous entry.
    m_editor->ReloadLines();
    UpdateCommands();
}

// Supplies the confirmation text for deleting the header or one line. When the editor allows no
// deletion, the text is emptied and a beep sounds.
void TkvLDG521::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    const bool header = ds == m_editor->Cab->DataSet();
    const std::optional<QString> confirm = m_editor->GetDeleteConfirmation(header);
    if (!confirm) {
        WarningBeep();
        text.clear();
        return;
    }
    if (header) {
        TdcLDGAsientosCab *cab = m_editor->Cab;
        // A folder that still holds files keeps the entry.
        if (!CompanyFolder(QLatin1String(kLinkedFilesFolderParameter)).trimmed().isEmpty())
            RemoveLinkedFilesFolder(EntryLinkedFilesFolder(cab->Ejercicio->AsInteger(), cab->Numero->AsInteger()));
        m_editor->CheckHeaderDelete();
        // The header's question is built from the number of lines that would go with it, while a
        // line uses the text supplied by the editor.
        text = HeaderDeleteConfirmText(m_editor->Lin->DataSet()->RecordCount());
    } else {
        m_editor->CheckLineDelete();
        text = *confirm;
    }
}

// Find and DuplicateEntry open their windows by class name, so the search and the duplicate dialog
// are registered together with the card.
void RegisterEntryWindows()
{
    RegisterModuleClass<TkvLDG521>(QStringLiteral("TkvLDG521"));
    RegisterEntryDuplicateDialog();
    RegisterEntrySearch();
    RegisterModelEntryWindows();
}

} // namespace talvo
