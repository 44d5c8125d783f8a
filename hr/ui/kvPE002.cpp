/*
 * Shows and edits one employee, opens the windows that hold the rest of that person's data, and
 * creates or finds an employee for a terminal user. The card keeps its row in m_employees and
 * leaves validation and code numbering to m_rules. Each companion sets up an employee set and a
 * detail set in mfOnCreate, through attachEmployeeCompanion, and fills them in LoadData. When the
 * opener passes its own employee set as master, card and companion work on the same row, so a move
 * or an edit in one affects the other. Employee changes are posted before a companion opens and
 * before a detail row is inserted or posted.
 */
#include "hr/ui/kvPE002.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwMapNet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/EmployeeCardRules.h"
#include "hr/dmPersonal.h"
#include "platform/dataset/core/DataSet.h"
#include "framework/util/fwClass.h"
#include "reports/ui/fwModLRep.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::hr {

namespace {

// The mode Find gives the finder before showing it, so that the chosen key comes back in the
// link's ResultValue.
const QString kPE002Lookup = QStringLiteral("LOOKUP");

// Active is tested first, so a closed set answers false without being asked for its edit state.
bool employeeInEdit(const TdcRHEmpleados &employees)
{
    return employees.Active() && employees.IsEditing();
}

// What every companion of the card does alike: the employee it is given (or
// one of its own), the detail following it by Empleado in `order`, the
// employee posted before a detail row is started or posted.
TdcRHEmpleados *attachEmployeeCompanion(
    TfwModuleDBForm &window, TfwConnection *connection, TfwDataComponent &detail, const QString &order)
{
    // The cast gives null both when there is no master and when the master is of another class;
    // either way the window falls back to an employee set of its own.
    TdcRHEmpleados *employees = qobject_cast<TdcRHEmpleados *>(window.Link()->Master.data());
    if (employees) {
        window.SetSharedMaster(true);
    } else {
        employees = TfwDataComponent::Create<TdcRHEmpleados>(
            &window, QStringLiteral("Empleados"), connection, SessionContext());
    }
    // The handler keeps the employee pointer itself, so a shared set has to outlive the companion
    // that borrowed it. The order is held by value, since the caller's string may be a temporary.
    // An empty order is what the windows without a grid pass.
    detail.OnMasterChange = [employees, order](TfwDataComponent &dc) {
        dc.SelectWhere(QStringLiteral("Empleado"), 0, order, employees->Codigo->AsInteger(), QStringLiteral("="));
    };
    detail.SetMasterDataSet(employees->DataSet());
    // A detail row refers to its employee through Empleado, so a new or changed employee is
    // written first. For an employee still being inserted, this stores the row the detail points
    // to before the detail itself is stored.
    const auto postEmployee = [employees](dataset::DataSet &) {
        if (employeeInEdit(*employees))
            employees->Post();
    };
    detail.DataSet()->setEvent(dataset::DataSetEvent::BeforeInsert, postEmployee);
    detail.DataSet()->setEvent(dataset::DataSetEvent::BeforePost, postEmployee);
    window.DataSets()->Add(employees->DataSet());
    window.DataSets()->Add(detail.DataSet());
    // The employee is the main set, not the detail: the caption is built from its fields, and the
    // companions' NavigateRecord steps from employee to employee.
    window.SetMainDataSet(employees->DataSet());
    window.SetCaptionFields(QStringLiteral("Codigo;CALNombreCompleto"));
    return employees;
}

// Called at the end of each companion's LoadData, after the base class has loaded. It positions
// the employee first and the detail second, because the detail's selection reads the current
// Codigo.
void loadEmployeeCompanion(TfwModuleDBForm &window, TdcRHEmpleados &employees, TfwDataComponent &detail)
{
    // A shared set already stands on the opener's employee, and selecting again would move the
    // opener's card too. Only a set of the window's own is positioned from the link's key.
    if (!window.SharedMaster())
        employees.SelectByPK(KeyValues(window.Link()->KeyValue).value(0));
    // Asked for explicitly because a shared master has not moved, so nothing else here would bring
    // in the detail of the row it already stands on.
    detail.MasterChanged();
}

// With a shared master this also moves the card that opened the window. A move that cannot be made
// only beeps and raises nothing.
void navigateEmployees(TdcRHEmpleados &employees, int direction)
{
    if (!employees.Navigate(direction))
        WarningBeep();
}

// Runs inside mfOnCreate before the data components are created, since they are handed this
// connection already open.
TfwConnection *companionConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- the card

TkvPE002::TkvPE002(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The order matters: the connection is opened before the components that use it, and the rules are
// built on m_employees before the events that call them are installed. Menus and popups come last
// because they refer to the fields and methods set up above.
void TkvPE002::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Empleado"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_employees
        = TfwDataComponent::Create<TdcRHEmpleados>(this, QStringLiteral("Empleados"), m_connection, SessionContext());
    // A second employee set on the same connection, used by CodeChange to test whether a code
    // exists without moving the row on screen.
    m_check = TfwDataComponent::Create<TdcRHEmpleados>(
        this, QStringLiteral("EmpleadosExiste"), m_connection, SessionContext());
    m_rules = new TEmployeeCardRules(*m_employees, this);
    m_rules->Ask = WindowAsk();
    m_rules->InstallFieldRules();
    DataSets()->Add(m_employees->DataSet());
    SetMainDataSet(m_employees->DataSet());
    SetCaptionFields(QStringLiteral("Alias;Codigo"));

    // Every new record asks for an automatic code, whether it was started by NewEmployee, by
    // AssignTerminalUser or in another way. A caller wanting a particular code must set it after
    // the append.
    m_employees->OnNewRecord = [this](TfwDataComponent &) { AssignAutomaticCode(); };
    dataset::DataSet *ds = m_employees->DataSet();
    // Validation runs before the IBAN question, so if it raises, the user is not asked to confirm
    // the IBAN of a record that cannot be posted.
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        m_rules->ValidateEmployee();
        m_rules->ConfirmIban();
    });
    // The rules hear of both outcomes, post and cancel. CodeChange cancels too, so the cancel
    // handler also runs when the user merely types another code.
    ds->setEvent(dataset::DataSetEvent::AfterPost, [this](dataset::DataSet &) { m_rules->AfterPost(); });
    ds->setEvent(dataset::DataSetEvent::AfterCancel, [this](dataset::DataSet &) { m_rules->AfterCancel(); });

    QMenu *employee = AddMenu(QStringLiteral("&Empleado"), QStringLiteral("EmpleadoItem"));
    AddAction(QStringLiteral("Notas"), employee, 0, -1, QStringLiteral("NotasItem"), QString(),
        [this](QAction *) { OpenCompanion(QStringLiteral("TkvPE003"), false); });
    AddAction(QStringLiteral("Imagen"), employee, 0, -1, QStringLiteral("ImagenItem"), QString(),
        [this](QAction *) { OpenCompanion(QStringLiteral("TkvPE007"), false); });
    AddAction(QStringLiteral("Huellas Digitales"), employee, 0, -1, QStringLiteral("HuellasItem"), QString(),
        [this](QAction *) { OpenCompanion(QStringLiteral("TkvPE006"), true); });
    AddAction(QStringLiteral("Vínculos"), employee, 0, -1, QStringLiteral("VinculosItem"), QString(),
        [this](QAction *) { OpenCompanion(QStringLiteral("TkvPE008"), false); });
    AddAction(QStringLiteral("Confidenciales"), employee, 0, -1, QStringLiteral("ConfidencialesItem"), QString(),
        [this](QAction *) { OpenCompanion(QStringLiteral("TkvPE002C"), true); });

    QMenu *presence = AddMenu(QStringLiteral("&Presencia"), QStringLiteral("PresenciaItem"));
    AddAction(QStringLiteral("Registro Mensual"), presence, 0, -1, QStringLiteral("RegistroMensualItem"), QString(),
        [this](QAction *) { OpenCompanion(QStringLiteral("TkvPE009"), true); });
    AddAction(QStringLiteral("Lista Ausencias"), presence, 0, -1, QStringLiteral("ListaAusenciasItem"), QString(),
        [this](QAction *) { OpenAbsences(); });

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nuevo"), actions, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewEmployee(); });
    m_assign = AddAction(QStringLiteral("Asignar Código Automático"), actions, 0, -1,
        QStringLiteral("AsignarCodigoItem"), QString(), [this](QAction *) { AssignAutomaticCode(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Enviar EMail..."), actions, 0, -1, QStringLiteral("actEnviarEMail"), QString(),
        [this](QAction *) { SendMail(); });
    AddAction(QStringLiteral("Mostrar Mapa Población..."), actions, 0, -1, QStringLiteral("actMostrarMapa"), QString(),
        [this](QAction *) { ShowMap(); });

    // The popups of the code, the mail addresses and the town.
    auto *codePopup = new QMenu(this);
    codePopup->setDefaultAction(
        codePopup->addAction(QStringLiteral("Asignar Automático"), this, [this] { AssignAutomaticCode(); }));
    codePopup->addSeparator();
    codePopup->addAction(QStringLiteral("Contadores..."), this, [] { OpenModuleWindow(QStringLiteral("TkvGN031")); });
    auto *mailPopup = new QMenu(this);
    mailPopup->setDefaultAction(mailPopup->addAction(QStringLiteral("Enviar EMail..."), this, [this] { SendMail(); }));
    auto *townPopup = new QMenu(this);
    townPopup->setDefaultAction(
        townPopup->addAction(QStringLiteral("Mostrar Mapa Población..."), this, [this] { ShowMap(); }));
    // Both mail fields share one popup, because SendMail passes both addresses on and does not
    // depend on the field that was clicked. Fields without an annex are skipped.
    for (const auto &[field, popup] : {std::pair<dataset::Field *, QMenu *> {m_employees->Codigo, codePopup},
             {m_employees->EMail1, mailPopup}, {m_employees->EMail2, mailPopup}, {m_employees->Poblacion, townPopup}})
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->PopupMenu = popup;

    // The button of the code field runs the card's own Find, which moves this card to the chosen
    // employee; the annex's edit module is cleared so that it names no other window.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_employees->Codigo)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // Installed after the rest of the setup, this turns a change of Codigo into a move to another
    // employee. Code in this class that changes Codigo or moves the row on its own account sets
    // m_moving first.
    m_employees->Codigo->OnChange = [this](dataset::Field &field) { CodeChange(field.AsString()); };
}

void TkvPE002::LoadData()
{
    TfwMFData::LoadData();
    // A key given by the opener wins over LastKey, the record remembered from before. A card
    // opened without a key therefore returns to the remembered employee.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_employees->SelectByPK(KeyValues(key).value(0));
    // The step is taken out of m_afterLoad before it runs, so it runs once: a later LoadData, or
    // one started by the step itself, finds it empty. It comes after the selection because a row
    // appended earlier would be lost when the employee is selected.
    if (const std::function<void()> step = std::exchange(m_afterLoad, {}))
        step();
}

void TkvPE002::NewEmployee()
{
    m_employees->OpenAndAppend();
}

// m_moving is set while the rules write the number; otherwise CodeChange would take the new code
// for one typed by the user and look it up. The rollback object restores the previous value even
// when an exception leaves the method.
void TkvPE002::AssignAutomaticCode()
{
    const QScopedValueRollback<bool> moving(m_moving, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_rules->AssignAutomaticCode();
    } catch (...) {
        // Qt stacks override cursors, so each one set needs its own restore. The failure path
        // restores it before passing the exception on, otherwise the wait cursor would stay.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void TkvPE002::ReleasePendingCode()
{
    m_rules->ReleasePendingCode();
}

// Treats a changed Codigo as a request to go to that employee. Empty text and changes made under
// m_moving are ignored, and in states other than Edit and Insert nothing happens.
void TkvPE002::CodeChange(const QString &code)
{
    if (m_moving || code.trimmed().isEmpty())
        return;
    // Cancelling and selecting below change Codigo again; the flag keeps those changes from
    // re-entering this method.
    const QScopedValueRollback<bool> moving(m_moving, true);
    dataset::DataSet *ds = m_employees->DataSet();
    if (ds->State() == dataset::DataSetState::Edit) {
        // The code of a stored employee is not renumbered by typing. With employee 12 shown and 57
        // typed, the edit is cancelled first, dropping the other unposted changes of row 12 as
        // well. If 57 exists the card moves to it; if not, the warning appears and the card stays
        // on 12.
        m_employees->Cancel();
        if (m_check->SelectByPK(code.toInt())) {
            m_employees->SelectByPKOrRaise(code.toInt());
        } else {
            ShowWarning(QStringLiteral("Codigo Inexistente: ") + code);
            FocusActiveEditor(this);
        }
    } else if (ds->State() == dataset::DataSetState::Insert) {
        // An existing code shows that employee; a free one stays the new one's.
        if (m_check->SelectByPK(code.toInt())) {
            m_employees->Cancel();
            m_employees->SelectByPKOrRaise(code.toInt());
        }
    }
}

void TkvPE002::OpenCompanion(const QString &className, bool modal)
{
    // Posting first lets the companion work on stored data. If the post raises, for instance from
    // validation, no window has been created yet. The empty test follows, because a posted new row
    // counts as a row.
    if (employeeInEdit(*m_employees))
        m_employees->Post();
    if (m_employees->IsEmpty())
        return;
    // m_employees goes along as master, which is what makes the companions share this set. The key
    // is set as well, for a window that loads by key instead of by master.
    TfwModuleForm *window = CreateModule(className, m_employees);
    window->Link()->SetKeyKind(QStringLiteral("PK"));
    window->Link()->KeyValue = m_employees->Codigo->AsInteger();
    if (modal)
        ShowModuleModalOwned(window);
    else
        window->ShowModule();
}

void TkvPE002::OpenAbsences()
{
    if (employeeInEdit(*m_employees))
        m_employees->Post();
    TfwModuleForm *window = CreateModule(QStringLiteral("TkvPE011"));
    // The filters are added before the window is shown. They limit the report to this employee and
    // to presence rows whose absence reason is filled in; a window of another class would open
    // without them.
    if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(window)) {
        report->FieldFilters()->Add(
            QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), m_employees->Codigo->AsString());
        report->FieldFilters()->Add(
            QStringLiteral("RHPresencia"), QStringLiteral("MotivoAusencia"), QStringLiteral("<>nulo"));
    }
    ShowModuleModalOwned(window);
}

void TkvPE002::SendMail()
{
    OpenMailTo(EmployeeMailAddress(m_employees->EMail1->AsString(), m_employees->EMail2->AsString()));
}

// The map dialog lives on the stack for the length of this call. Its town and postcode boxes are
// filled before Search, which takes no arguments.
void TkvPE002::ShowMap()
{
    TfrmMapNet map(this);
    map.edtPloblacion->setText(m_employees->Poblacion->AsString());
    map.edtPostal->setText(m_employees->CPostal->AsString());
    map.Search();
}

void TkvPE002::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPE010"));
    // The first callback puts the finder in lookup mode before it is shown, and the second reads
    // the result when it closes. The finder is not touched after this call, since the window is
    // handed over to it. Unless the result is mrOk, the card keeps its employee.
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(kPE002Lookup); },
        [&](int modalResult) {
            if (modalResult == mrOk)
                m_employees->SelectByPK(KeyValues(find->Link()->ResultValue).value(0));
        });
    FocusActiveEditor(this);
}

// No answer from the question leaves the card where it is. An entered code with no employee
// raises, unlike Find, whose key comes from a listed row.
void TkvPE002::GoToKey()
{
    if (const std::optional<QString> code = AskRecordToGoTo(m_employees->Codigo->AsString()))
        m_employees->SelectByPKOrRaise(code->toInt());
}

// Refreshes what depends on the current row and its state. An empty text goes to the message bar
// when there is no row, so that the notice of the previous employee does not linger.
void TkvPE002::DataChanged()
{
    TfwMFData::DataChanged();
    const bool hasRow = m_employees->Active() && !m_employees->IsEmpty();
    ShowMessageBar(hasRow ? EmployeeMessageBarText(m_employees->Estatus->AsInteger(),
                       m_employees->MensajeAviso->AsString(), m_employees->CausaInactividad->AsString())
                          : QString());
    // m_assign is null until mfOnCreate reaches the menus. The menu entry is enabled while a new
    // employee is being inserted, so an existing one is not given a new number from there.
    if (m_assign)
        m_assign->setEnabled(m_employees->Active() && m_employees->State() == dataset::DataSetState::Insert);
}

void TkvPE002::NavigateRecord(int direction)
{
    navigateEmployees(*m_employees, direction);
}

// Rereads the current row in place. Going through LoadData instead would select the link's or the
// remembered key again and could leave the employee the user had navigated to.
void TkvPE002::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_employees->Refresh();
}

QString TkvPE002::BuildDefaultLayout() const
{
    // The labels of the inactivity cause and the terminal PIN are wider than
    // the standard layout's label room: the cause shows in the message bar,
    // and a designed layout may place both.
    m_employees->ReadColumnSizes();
    // The list decides which fields the default card shows and the order in which they are handed
    // to the layout builder; a column missing here does not appear in the default layout.
    QStringList fields;
    for (const char *name :
        {"Codigo", "Nombre", "Apellido1", "Apellido2", "Alias", "Estatus", "NIF", "Cargo", "Categoria", "Direccion1",
            "Direccion2", "CPostal", "Poblacion", "Estado", "Pais", "Telefono1", "Telefono2", "MovilEmpresa", "EMail1",
            "EMail2", "FechaContrato", "FechaInactividad", "FechaBaja", "Centro", "Departamento", "Horario", "NumSS",
            "ControlMarcajes", "TerminalID", "IBAN", "BIC", "FormaPago", "MensajeAviso", "Comentario"})
        fields << QString::fromLatin1(name);
    return BuildStandardCardLayout(*m_employees->DataSet(), fields);
}

// Asks whether to create an employee or use an existing one, then shows the card modally. For a
// new employee the fields are filled once the card has loaded; for an existing one the card opens
// as usual and the user enters the terminal number. The result comes from a search afterwards, not
// from how the card was closed.
bool AssignTerminalUser(
    int employeeCode, int terminalUserId, const QString &terminalName, const QString &terminalUserName)
{
    TfwOptionsDialog dialog;
    dialog.Caption = QStringLiteral("Asignar Empleado");
    dialog.SetMessage(TerminalUserQuestion(terminalUserId, terminalUserName, terminalName));
    dialog.Options = {QStringLiteral("&Crear un nuevo Empleado con este ID"),
        QStringLiteral("&Asignarlo a un Empleado que ya Exista")};
    dialog.OptionIndex = 0;
    // Cancelling the question is taken as its first option.
    const bool assignExisting = dialog.Execute() && dialog.OptionIndex == 1;
    // A guarded pointer, so a card that could not be created, or was destroyed meanwhile, reads as
    // null.
    QPointer<TkvPE002> card;
    CreateModuleOfClass<TkvPE002>(QStringLiteral("TkvPE002"), card);
    if (!card)
        return false;
    // Employees() is null until the card's mfOnCreate has run, so it is read after the creation
    // and before the step that uses it.
    TdcRHEmpleados *employees = card->Employees();
    // The first option: a new employee with the terminal's number.
    card->AfterLoad([&] {
        if (assignExisting)
            return;
        // The append already fires OnNewRecord, which assigns an automatic code. A given
        // employeeCode then replaces it: with 0 the automatic code stays, with 45 the new employee
        // is offered as 45.
        employees->OpenAndAppend();
        if (employeeCode != 0)
            employees->Codigo->setAsInteger(employeeCode);
        employees->Nombre->setAsString(NewTerminalEmployeeName(terminalUserId, terminalUserName));
        employees->TerminalID->setAsInteger(terminalUserId);
        employees->ControlMarcajes->setAsInteger(1);
    });
    ShowModuleModalOwned(card);
    // Whether the card left an employee with the number or the user gave up.
    TqpGetEmpleadoCodigo byTerminal(nullptr, nullptr, CurrentCompany);
    // Searches the current company's stored employees, so a card closed without posting gives
    // false, and an employee who got the number in either way gives true.
    return byTerminal.FindByTerminalID(terminalUserId);
}

// ---- companions

TkvPE002C::TkvPE002C(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFieldList(owner, embedded, master)
{
}

// The data sets are built before the right is checked, but no rows are selected here: that happens
// in LoadData.
void TkvPE002C::mfOnCreate()
{
    TfwModuleFieldList::mfOnCreate();
    SetModuleCaption(QStringLiteral("Confidencial"));
    m_connection = companionConnection(this);
    m_detail = TfwDataComponent::Create<TdcRHEmpleadosConfidenciales>(
        this, QStringLiteral("Confidenciales"), m_connection, SessionContext());
    m_employees = attachEmployeeCompanion(*this, m_connection, *m_detail, QString());
    SetDataSet(m_detail->DataSet());
    // Refused once whole, so that the window goes as any other.
    if (!CurrentUserHoldsRestrictedAreaRight())
        RaiseStop(QStringLiteral("Permiso Denegado"));
}

void TkvPE002C::LoadData()
{
    TfwModuleFieldList::LoadData();
    loadEmployeeCompanion(*this, *m_employees, *m_detail);
}

void TkvPE002C::NavigateRecord(int direction)
{
    navigateEmployees(*m_employees, direction);
}

TkvPE003::TkvPE003(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
{
}

void TkvPE003::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    m_connection = companionConnection(this);
    m_detail
        = TfwDataComponent::Create<TdcRHEmpleadosNotas>(this, QStringLiteral("Notas"), m_connection, SessionContext());
    // The caption comes from the detail component, so it can be set only after m_detail exists.
    SetModuleCaption(m_detail->GetCaption());
    m_employees = attachEmployeeCompanion(*this, m_connection, *m_detail, QString());
    SetDataSet(m_detail->DataSet());
    SetDataField(QStringLiteral("Notas"));
}

void TkvPE003::LoadData()
{
    TfwModuleFormNotes::LoadData();
    loadEmployeeCompanion(*this, *m_employees, *m_detail);
}

void TkvPE003::NavigateRecord(int direction)
{
    navigateEmployees(*m_employees, direction);
}

TkvPE006::TkvPE006(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPE006::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Huellas Digitales"));
    SetDefaultColumns(QStringLiteral("Codigo;Template"));
    m_connection = companionConnection(this);
    m_detail = TfwDataComponent::Create<TdcRHEmpleadosIdentificacion>(
        this, QStringLiteral("Huellas"), m_connection, SessionContext());
    // Fingerprints are listed by their Codigo within the employee; the other order-taking
    // companion, the links, sorts by Nombre.
    m_employees = attachEmployeeCompanion(*this, m_connection, *m_detail, QStringLiteral("Codigo"));
    SetGridDataSet(m_detail->DataSet());
}

void TkvPE006::LoadData()
{
    TfwModuleFormGrid::LoadData();
    loadEmployeeCompanion(*this, *m_employees, *m_detail);
}

void TkvPE006::NavigateRecord(int direction)
{
    navigateEmployees(*m_employees, direction);
}

TkvPE007::TkvPE007(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormImages(owner, embedded, master)
{
}

void TkvPE007::mfOnCreate()
{
    TfwModuleFormImages::mfOnCreate();
    SetModuleCaption(QStringLiteral("Empleado Imagen"));
    m_connection = companionConnection(this);
    m_detail = TfwDataComponent::Create<TdcRHEmpleadosImagen>(
        this, QStringLiteral("Imagen"), m_connection, SessionContext());
    m_employees = attachEmployeeCompanion(*this, m_connection, *m_detail, QString());
    // The picture is read only for an employee that was read.
    m_detail->OnMasterChange = [this](TfwDataComponent &dc) {
        // This handler replaces the one attachEmployeeCompanion installed, so it has to be set
        // after that call. While the employee set is closed, no picture is selected.
        if (m_employees->Active())
            dc.SelectWhere(
                QStringLiteral("Empleado"), 0, QString(), m_employees->Codigo->AsInteger(), QStringLiteral("="));
    };
    SetImageDataSet(m_detail->DataSet());
    SetImageField(QStringLiteral("Imagen"));
}

void TkvPE007::LoadData()
{
    TfwModuleFormImages::LoadData();
    loadEmployeeCompanion(*this, *m_employees, *m_detail);
}

void TkvPE007::NavigateRecord(int direction)
{
    navigateEmployees(*m_employees, direction);
}

TkvPE008::TkvPE008(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPE008::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = companionConnection(this);
    m_detail = TfwDataComponent::Create<TdcRHEmpleadosVinculos>(
        this, QStringLiteral("Vinculos"), m_connection, SessionContext());
    SetModuleCaption(m_detail->GetCaption());
    SetDefaultColumns(QStringLiteral("Nombre;Tipo;Vinculo"));
    m_employees = attachEmployeeCompanion(*this, m_connection, *m_detail, QStringLiteral("Nombre"));
    SetGridDataSet(m_detail->DataSet());

    QMenu *links = AddMenu(QStringLiteral("&Vínculos"), QStringLiteral("VinculosItem"));
    AddAction(QStringLiteral("&Abrir"), links, 0, -1, QStringLiteral("AbrirItem"), QString(),
        [this](QAction *) { OpenLink(); });
    AddAction(QStringLiteral("Adjun&tar Documento..."), links, 0, -1, QStringLiteral("AdjuntarItem"), QString(),
        [this](QAction *) { AttachDocument(); });
    auto *popup = new QMenu(this);
    QAction *open = popup->addAction(QStringLiteral("&Abrir Vínculo"), this, [this] { OpenLink(); });
    popup->setDefaultAction(open);
    popup->addAction(QStringLiteral("Adjun&tar Documento..."), this, [this] { AttachDocument(); });
    // The popup hangs on the Vinculo field, so the grid offers the same two actions as the menu
    // where the link itself is shown.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_detail->Vinculo))
        annex->PopupMenu = popup;
}

void TkvPE008::LoadData()
{
    TfwModuleFormGrid::LoadData();
    loadEmployeeCompanion(*this, *m_employees, *m_detail);
}

void TkvPE008::NavigateRecord(int direction)
{
    navigateEmployees(*m_employees, direction);
}

void TkvPE008::OpenLink()
{
    // Documents open by their association; no program is ever run.
    if (!m_detail->Active() || m_detail->IsEmpty())
        return;
    // Tipo tells OpenByKind how to treat the target. A link made only of blanks trims to nothing
    // and is ignored.
    const QString target = m_detail->Vinculo->AsString().trimmed();
    if (!target.isEmpty())
        OpenByKind(m_detail->Tipo->AsInteger(), target);
}

// Fills the current link row and does not create one, so with no row it does nothing.
void TkvPE008::AttachDocument()
{
    if (!m_detail->Active() || m_detail->IsEmpty())
        return;
    const QString current = m_detail->Vinculo->AsString();
    const QString chosen = OpenDialog(QStringLiteral("Adjuntar Documento"), current);
    // An empty choice, the path already stored or a file that does not exist leaves the row as it
    // was, without putting it into edit.
    if (chosen.isEmpty() || chosen == current || !QFileInfo::exists(chosen))
        return;
    // A row already being edited, such as a new one, keeps its pending values and is not put into
    // edit again.
    if (!m_detail->IsEditing())
        m_detail->Edit();
    m_detail->Vinculo->setAsString(chosen);
    // Tipo changes together with the path, because OpenLink chooses how to open by Tipo: a row
    // that held another kind of link would otherwise open the file as that kind. The row is left
    // unposted, so the user can still cancel.
    m_detail->Tipo->setAsInteger(lkDocument);
}

} // namespace talvo::hr
