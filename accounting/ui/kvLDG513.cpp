/*
 * Maintains model journal entries: a grid of models, a grid with the lines of one model, and an
 * editor for the formula in a line's amount. The models window opens the lines window with its own
 * data component as master, so both share one current model; opened without it, the lines window
 * loads the model from its link key. Moving the master reloads the lines, and changes to lines
 * repost the master. The formula editor works on a copy of the text, which goes back to the line
 * only after the expression has passed its check and the user has accepted.
 */
#include "accounting/ui/kvLDG513.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVariantList>

#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDGModelosAsientoIE.h"
#include "accounting/kvParserModelos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// Lines are numbered 10000, 20000, 30000 and so on. The gaps leave room for a line to be put
// between two others without renumbering them.
constexpr int kModelLineStep = 10000;

// An empty optional means the user cancelled. The question about overwriting is asked only when
// saving, since opening a file does not replace it.
std::optional<QString> askModelFile(TfwFileRequest::Kind kind)
{
    TfwFileRequest request;
    request.kind = kind;
    request.fileName = TkvLDGModelosAsientoIE::GetDefaultFileName();
    request.defaultExt = QStringLiteral("txt");
    request.filter = QStringLiteral("(*.txt)|*.txt");
    request.confirmOverwrite = kind == TfwFileRequest::Save;
    return MessageService()->chooseFile(request);
}

} // namespace

// ---- TkvLDG513

TkvLDG513::TkvLDG513(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG513::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_models = TfwDataComponent::Create<TdcLDGModelosAsientoCab>(
        this, QStringLiteral("Modelos"), m_connection, SessionContext());
    // Turned on for this window because the grid shows CALLineas, which is calculated and not
    // stored.
    m_models->CalcLineasOn = true;
    SetModuleCaption(QStringLiteral("Asientos Modelo  (Tabla común para todas las empresas)"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;CALLineas;Comentario"));
    DataSets()->Add(m_models->DataSet());
    SetMainDataSet(m_models->DataSet());
    SetGridDataSet(m_models->DataSet());
    // The button in the line-count cell opens the same lines window as the menu. The annex is
    // tested because a field may have none.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_models->CALLineas))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { ShowLines(); };

    QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Importar Asientos Modelo"), actions, 0, -1, QStringLiteral("ImportarItem"), QString(),
        [this](QAction *) { ImportModels(); });
    AddAction(QStringLiteral("Exportar Asientos Modelo"), actions, 0, -1, QStringLiteral("ExportarItem"), QString(),
        [this](QAction *) { ExportModels(); });
    QMenu *lines = AddMenu(QStringLiteral("Ver Líneas"), QStringLiteral("VerLineasItem"));
    // This menu has no entries of its own, so the action of its title is connected directly and
    // works like a button.
    connect(lines->menuAction(), &QAction::triggered, this, [this] { ShowLines(); });
}

void TkvLDG513::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_models->SelectAll(QStringLiteral("Codigo"));
}

// Pending edits are posted first, so the engine does not work beside a half-typed row. The engine
// uses the window's connection. The refresh runs after a cancelled import as well, which costs a
// reload but does no harm.
void TkvLDG513::ImportModels()
{
    PostPendingEdits();
    const std::optional<QString> file = askModelFile(TfwFileRequest::Open);
    if (file && ConfirmYes(QStringLiteral("¿Confirma la Importación?"), QString(), 2)) {
        TfwHourglass hourglass;
        TkvLDGModelosAsientoIE engine(nullptr, m_connection, SessionContext());
        engine.Import(*file);
    }
    m_models->Refresh();
}

// Posting first puts the row being edited into the table, so the exported file includes it.
void TkvLDG513::ExportModels()
{
    PostPendingEdits();
    const std::optional<QString> file = askModelFile(TfwFileRequest::Save);
    if (!file)
        return;
    TfwHourglass hourglass;
    TkvLDGModelosAsientoIE engine(nullptr, m_connection, SessionContext());
    engine.Export(*file);
}

// The component is passed as master and the key is set too. The lines window uses the shared
// master when it gets one, so the key matters only to a window that loads its own model.
void TkvLDG513::ShowLines()
{
    if (m_models->IsEmpty())
        return;
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvLDG513L"), m_models);
    form->Link()->KeyValue = QVariantList {m_models->Codigo->AsInteger()};
    ShowModuleModalOwned(form);
}

// ---- TkvLDG513L

TkvLDG513L::TkvLDG513L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG513L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    SetModuleCaption(QStringLiteral("Lineas Asiento Modelo"));
    m_lines = TfwDataComponent::Create<TdcLDGModelosAsientoLin>(
        this, QStringLiteral("ModelosLin"), m_connection, SessionContext());
    // With a shared master the models belong to the calling window: the data set is not added to
    // this form's list below, and LoadData does not select it again. Otherwise this window creates
    // and loads its own.
    if (auto *given = qobject_cast<TdcLDGModelosAsientoCab *>(Link()->Master.data())) {
        m_models = given;
        SetSharedMaster(true);
    } else {
        m_models = TfwDataComponent::Create<TdcLDGModelosAsientoCab>(
            this, QStringLiteral("Modelos"), m_connection, SessionContext());
    }
    // Reposting the master also signals a master change. Reloading the lines at that point would
    // disturb the line being edited, so the signal is ignored while a repost is running.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_lines->Reposting())
            selectLines();
    };
    m_lines->SetMasterDataSet(m_models->DataSet());
    SetDefaultColumns(QStringLiteral("Descripcion;Cuenta;Signo;Importe;LibroFras;TipoIVA;Cartera;Condicion"));
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
    if (!SharedMaster())
        DataSets()->Add(m_models->DataSet());
    DataSets()->Add(m_lines->DataSet());
    SetMainDataSet(m_models->DataSet());
    SetGridDataSet(m_lines->DataSet());

    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &d) {
        m_nextLine = d.IsEmpty() ? kModelLineStep : m_lines->Linea->AsInteger() + kModelLineStep;
        repostMaster();
    });
    m_lines->OnNewRecord = [this](TfwDataComponent &) {
        m_lines->Codigo->setAsInteger(m_models->Codigo->AsInteger());
        m_lines->Linea->setAsInteger(m_nextLine);
    };
    // A model still being edited is saved before its line, so the line is not stored ahead of the
    // record it belongs to.
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        dataset::DataSet *master = m_models->DataSet();
        if (master->IsEditing())
            master->Post();
    });
    // Handlers already present on these events are kept: each is copied into the new one and runs
    // first, then the master is reposted. Setting the event without this would silently drop what
    // the component had installed.
    for (dataset::DataSetEvent event :
        {dataset::DataSetEvent::AfterPost, dataset::DataSetEvent::BeforeDelete, dataset::DataSetEvent::BeforeEdit}) {
        dataset::DataSet::EventHandler previous = ds->event(event);
        ds->setEvent(event, [this, previous](dataset::DataSet &d) {
            if (previous)
                previous(d);
            repostMaster();
        });
    }
    // 57.1 is a full sub-account; a prefix without a point stays as typed.
    m_lines->Cuenta->OnSetText = [](dataset::Field &field, const QString &text) {
        // The length is read at the moment of typing, so it follows the company active then and
        // not the one active when the window opened.
        field.setAsString(ExpandAccountCode(text.trimmed(), kvRegistroEmpresaActiva().ContableSubcuentasLong));
    };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->Importe))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { EditFormula(); };

    QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Insertar Línea..."), actions, 0, -1, QStringLiteral("InsertarLineaItem"),
        QStringLiteral("Ctrl+Insert"), [this](QAction *) { InsertLineBefore(); });
}

// The lines are selected here explicitly, so they are loaded even when a shared master was already
// in place and sends no change signal.
void TkvLDG513L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_models->SelectByPK(Link()->KeyValue);
    selectLines();
}

// With no current model the query asks for code -1 instead of dropping the condition, which would
// bring in lines of other models.
void TkvLDG513L::selectLines()
{
    const QVariant code = m_models->DataSet()->Active() && !m_models->IsEmpty() ? m_models->Codigo->Value() : -1;
    m_lines->SelectWhere(-1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), code, QStringLiteral("="));
}

void TkvLDG513L::repostMaster()
{
    m_lines->RepostMaster();
}

// Puts a line before the current one, with a number InsertLineNumber works out from the
// neighbouring lines. An empty model has no line to insert before, so nothing happens.
void TkvLDG513L::InsertLineBefore()
{
    if (m_lines->IsEmpty())
        return;
    // The new number is worked out here, not by the insert hook.
    dataset::DataSet *ds = m_lines->DataSet();
    dataset::DataSet::EventHandler beforeInsert = ds->event(dataset::DataSetEvent::BeforeInsert);
    // With the hook in place, the insert would overwrite m_nextLine with the current number plus
    // 10000. OnNewRecord still runs, and the 0 set below is what it writes at first.
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, {});
    int number = -1;
    try {
        m_nextLine = 0;
        number = InsertLineNumber(m_lines->Linea, true);
    } catch (...) {
        // The hook is restored on failure too, or later inserts would get no number. A record left
        // half inserted is cancelled before the error is passed on.
        ds->setEvent(dataset::DataSetEvent::BeforeInsert, beforeInsert);
        if (ds->State() != dataset::DataSetState::Browse)
            ds->Cancel();
        throw;
    }
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, beforeInsert);
    // Reloading brings the lines back in number order. The loop then stops on the new line: after
    // 15000 is put between 10000 and 20000, the first number not below 15000 is the new one.
    selectLines();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (m_lines->Linea->AsInteger() >= number)
            break;
    }
}

void TkvLDG513L::EditFormula()
{
    // An empty set in browse state has no line to edit. While a first line is being inserted the
    // set is in another state, and the editor may open.
    if (m_lines->IsEmpty() && m_lines->DataSet()->State() == dataset::DataSetState::Browse)
        return;
    auto *editor = static_cast<TLDG513E *>(CreateModule(QStringLiteral("TLDG513E")));
    editor->SetFormula(m_lines->Importe->AsString());
    int result = mrNone;
    QString formula;
    // The formula is copied inside the callback, while the editor still exists; after the call
    // only the local copies are used.
    ShowModuleModalOwned(editor, {}, [&](int modalResult) {
        result = modalResult;
        formula = editor->Formula();
    });
    if (result != mrOk)
        return;
    // A line already in edit or insert state must not be put into edit again. The formula is only
    // written to the field, and posting the line is left to the user.
    if (m_lines->DataSet()->State() == dataset::DataSetState::Browse)
        m_lines->Edit();
    m_lines->Importe->setAsString(formula);
}

// The record buttons move between models, not lines; the lines follow through OnMasterChange. A
// beep tells the user there is no further model in that direction.
void TkvLDG513L::NavigateRecord(int direction)
{
    if (!m_models->Navigate(direction))
        WarningBeep();
}

// ---- TLDG513E

TLDG513E::TLDG513E(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_expression(new QPlainTextEdit(ClientArea()))
    , m_groups(new QListWidget(ClientArea()))
    , m_names(new QListWidget(ClientArea()))
    , m_description(new QLabel(ClientArea()))
{
    // The groups are added in the order of the parser's table, and the row number is later used as
    // an index into it. Sorting or filtering either list would show the wrong names and
    // descriptions.
    SetModuleCaption(QStringLiteral("Generador de Expresiones"));
    m_expression->setObjectName(QStringLiteral("edtExpresion"));
    m_groups->setObjectName(QStringLiteral("lstGruposFunciones"));
    m_names->setObjectName(QStringLiteral("lstFunciones"));
    m_description->setObjectName(QStringLiteral("SimpleText"));
    m_description->setWordWrap(true);
    int count = 0;
    const TfwMathParserVarGroup *groups = MathParserVarGroups(&count);
    for (int i = 0; i < count; ++i)
        m_groups->addItem(QString::fromUtf8(groups[i].Caption));

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(m_expression, 1);
    auto *operators = new QHBoxLayout;
    const struct {
        const char *caption;
        const char *text;
    } ops[] = {{" + ", "+"}, {" -", "-"}, {" * ", "*"}, {" / ", "/"}, {" ( ", "("}, {" ) ", ")"}};
    for (const auto &op : ops) {
        auto *button = new QPushButton(QString::fromLatin1(op.caption), ClientArea());
        // Copied to a QString because the button's handler runs long after the local table of
        // operators has gone.
        const QString text = QString::fromLatin1(op.text);
        connect(button, &QPushButton::clicked, this, [this, text] { InsertText(text); });
        operators->addWidget(button);
    }
    operators->addStretch();
    layout->addLayout(operators);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_groups);
    lists->addWidget(m_names);
    layout->addLayout(lists, 1);
    layout->addWidget(m_description);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), ClientArea());
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), ClientArea());
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_groups, &QListWidget::currentRowChanged, this, [this](int row) { ChooseGroup(row); });
    connect(m_names, &QListWidget::currentRowChanged, this, [this](int row) { ChooseName(row); });
    connect(
        m_names, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { InsertText(item->text()); });
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
    m_expression->installEventFilter(this);
}

void TLDG513E::SetFormula(const QString &text)
{
    m_expression->setPlainText(text);
}

QString TLDG513E::Formula() const
{
    return m_expression->toPlainText();
}

// Both views are emptied before the range check, so row -1, which Qt reports when a list has no
// current item, leaves nothing behind from the previous group.
void TLDG513E::ChooseGroup(int row)
{
    m_names->clear();
    m_description->clear();
    int count = 0;
    const TfwMathParserVarGroup *groups = MathParserVarGroups(&count);
    if (row < 0 || row >= count)
        return;
    for (int i = 0; i < groups[row].Count; ++i)
        m_names->addItem(QString::fromUtf8(groups[row].Vars[i].Name));
}

// Both indexes are checked because clearing the names list also changes its current row, and the
// call can then arrive with -1.
void TLDG513E::ChooseName(int row)
{
    int count = 0;
    const TfwMathParserVarGroup *groups = MathParserVarGroups(&count);
    const int group = m_groups->currentRow();
    if (group < 0 || group >= count || row < 0 || row >= groups[group].Count) {
        m_description->clear();
        return;
    }
    m_description->setText(QString::fromUtf8(groups[group].Vars[row].Description));
}

// Replacing the whole text sends the cursor to the start and clears the undo history, so the caret
// has to be set again. It is capped at the text length, since a position beyond the end is not
// valid. Focus goes back to the text so typing can continue.
void TLDG513E::InsertText(const QString &text)
{
    QTextCursor cursor = m_expression->textCursor();
    int caret = cursor.position();
    m_expression->setPlainText(InsertIntoExpression(m_expression->toPlainText(), caret, text));
    cursor = m_expression->textCursor();
    cursor.setPosition(std::min(caret, int(m_expression->toPlainText().size())));
    m_expression->setTextCursor(cursor);
    m_expression->setFocus();
}

// On a failed check the caret moves to the reported position, capped at the end of the text, and
// the window stays open with the formula unchanged. Only a checked formula closes with mrOk, the
// result EditFormula waits for.
bool TLDG513E::Accept()
{
    int errorCaret = 0;
    if (!CheckExpression(Formula(), errorCaret, WindowAsk())) {
        QTextCursor cursor = m_expression->textCursor();
        cursor.setPosition(std::min(errorCaret, int(Formula().size())));
        m_expression->setTextCursor(cursor);
        m_expression->setFocus();
        return false;
    }
    CloseWithResult(mrOk);
    return true;
}

// The description belongs to the selected name, so it is cleared once the user returns to the
// text. The event is only observed and goes on to the base class, so the editor still gets its
// focus.
bool TLDG513E::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_expression && event->type() == QEvent::FocusIn)
        m_description->clear();
    return TfwModuleStoreForm::eventFilter(watched, event);
}

// ShowLines and EditFormula create their windows by these names, and EditFormula casts the result
// to TLDG513E, so name and class must stay paired.
void RegisterModelEntryWindows()
{
    RegisterModuleClass<TkvLDG513>(QStringLiteral("TkvLDG513"));
    RegisterModuleClass<TkvLDG513L>(QStringLiteral("TkvLDG513L"));
    RegisterModuleClass<TLDG513E>(QStringLiteral("TLDG513E"));
}

} // namespace talvo
