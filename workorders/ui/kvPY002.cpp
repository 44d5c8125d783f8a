/*
 * Runs the project card: it selects a project, shows it with its customer and opens the windows
 * that hang on it. The project data component holds the current row, the rules object built over
 * it does the selecting, coding and customer work, and the window's methods pass events and menu
 * choices to those two. Most commands save pending edits first, then read the project's code and
 * turn it into a link key or a list of filters for the window they open. Creation must build the
 * data before the menus, and the menus before the field hooks.
 */
#include "workorders/ui/kvPY002.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwMapNet.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/Routines.h"
#include "workorders/ProjectCard.h"
#include "workorders/ui/kvPY015.h"

namespace talvo::workorders {

namespace {

bool editing(const TfwDataComponent &dc)
{
    const dataset::DataSetState s = dc.DataSet()->State();
    return s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert;
}

} // namespace

void TkvPY002::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Proyecto"));
    SetCaptionFields(QStringLiteral("Descripcion;Codigo"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Codigo");
    m_projects = TfwDataComponent::Create<TdcProyectos>(
        this, QStringLiteral("Proyectos"), SessionConnection, SessionContext());
    // The rules work on m_projects and supply the customer component used just below, so they come
    // after the first and before the second.
    m_rules = new TProjectCardRules(m_projects, SessionConnection);
    m_rules->Attach();
    using E = dataset::DataSetEvent;
    // The customer is shown, never changed here.
    const auto refuse = [](dataset::DataSet &) { Abort(); };
    TdcClientes *customers = m_rules->Customers();
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        customers->DataSet()->setEvent(event, refuse);
    DataSets()->Add(m_projects->DataSet());
    DataSets()->Add(customers->DataSet());
    SetMainDataSet(m_projects->DataSet());
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
    // The menus come first because hookFields() passes m_actAutomaticCode, created in
    // buildMenus(), to the code field's popup.
    buildMenus();
    hookFields();
}

void TkvPY002::buildMenus()
{
    // AddAction wants a callback that takes the QAction; the steps here have no use for it, so
    // this wraps them and drops the argument.
    const auto run = [this](std::function<void()> step) { return [step](QAction *) { step(); }; };
    QMenu *project = AddMenu(QStringLiteral("&Proyecto"), QStringLiteral("MenuAreaProyecto"));
    AddAction(QStringLiteral("Productos"), project, 0, -1, QString(), QString(),
        run([this] { openOnProject(QStringLiteral("TkvPY006")); }));
    AddMenuSeparator(project);
    AddAction(QStringLiteral("Archivos Vinculados "), project, 0, -1, QString(), QStringLiteral("Alt+F6"),
        run([this] { openLinkedFiles(); }));
    AddAction(QStringLiteral("Vinculos"), project, 0, -1, QString(), QString(),
        run([this] { openOnProject(QStringLiteral("TkvPY008")); }));
    AddMenuSeparator(project);
    AddAction(QStringLiteral("Facturas..."), project, 0, -1, QString(), QString(),
        run([this] { openCustomerDocuments(QStringLiteral("TkvVE002F")); }));
    AddAction(QStringLiteral("Albaranes..."), project, 0, -1, QString(), QString(),
        run([this] { openCustomerDocuments(QStringLiteral("TkvVE002A")); }));
    AddMenuSeparator(project);
    AddAction(QStringLiteral("Pedidos..."), project, 0, -1, QString(), QString(),
        run([this] { openSalesFind(QStringLiteral("TkvVE201")); }));
    AddAction(QStringLiteral("Presupuestos..."), project, 0, -1, QString(), QString(),
        run([this] { openSalesFind(QStringLiteral("TkvVE101")); }));
    AddMenuSeparator(project);
    AddAction(
        QStringLiteral("Cuadrar Traspasos..."), project, 0, -1, QString(), QString(), run([this] { openTransfers(); }));
    AddMenuSeparator(project);
    AddAction(QStringLiteral("CRM - Actividades ..."), project, 0, -1, QString(), QString(),
        run([this] { openOnProject(QStringLiteral("TkvCRM006")); }));

    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuAreaCliente"));
    AddAction(QStringLiteral("Ficha"), customer, 0, -1, QString(), QString(),
        run([this] { openCustomerWindow(QStringLiteral("TkvVE002"), false); }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Estadísticas"), customer, 0, -1, QString(), QString(),
        run([this] { openCustomerWindow(QStringLiteral("TkvVE002E"), true); }));
    AddMenuSeparator(customer);
    AddAction(QStringLiteral("Consumo"), customer, 0, -1, QString(), QString(),
        run([this] { openCustomerWindow(QStringLiteral("TkvVE002C"), false); }));
    AddAction(QStringLiteral("Histórico"), customer, 0, -1, QString(), QString(),
        run([this] { openCustomerWindow(QStringLiteral("TkvVE002H"), false); }));

    AddAction(QStringLiteral("Explorar"), ModuleMenu(), 0, -1, QStringLiteral("ExplorarItem"), QString(),
        run([this] { OpenExplorer(); }));

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("MenuAreaAcciones"));
    AddAction(
        QStringLiteral("Nuevo"), actions, 0, -1, QString(), QStringLiteral("F6"), run([this] { AppendMainRecord(); }));
    m_actAutomaticCode = AddAction(QStringLiteral("Asignar Código Automático"), actions, 0, -1, QString(), QString(),
        run([this] { AssignCode(); }));
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Facturar"), actions, 0, -1, QString(), QString(), run([this] { invoice(); }));
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Enviar EMail..."), actions, 0, 2, QStringLiteral("actEnviarEMail"), QString(),
        run([this] { sendMail(); }));
    // Starts disabled; DataChanged() enables it only while a new project is being inserted.
    m_actAutomaticCode->setEnabled(false);
}

void TkvPY002::hookFields()
{
    TdcProyectos *p = m_projects;
    if (TfwFieldAnnex *annex = FieldAnnexOf(p->Codigo)) {
        // The code's button searches for a project through Find(), so the field's own edit module
        // is cleared.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    p->Codigo->OnChange = [this](dataset::Field &) { codeChanged(); };
    SetCodeFieldPopup(*this, p->Codigo, m_actAutomaticCode,
        {{QStringLiteral("Contadores..."), [] { OpenModule(QStringLiteral("TkvGN031")); }}});
    SetFieldPopup(*this, p->Cliente,
        {{QStringLiteral("Ficha"), [this] { openCustomerWindow(QStringLiteral("TkvVE002"), false); }}});
    dataset::DataSet *ds = p->DataSet();
    SetFieldPopup(
        *this, ds->FieldByName(QStringLiteral("EMail")), {{QStringLiteral("Enviar EMail..."), [this] { sendMail(); }}});
    SetFieldPopup(*this, ds->FieldByName(QStringLiteral("Poblacion")),
        {{QStringLiteral("Mostrar Mapa Población..."), [this] { showTownMap(); }}});
    // The lambda keeps the bare pointer `name`. That holds after the loop because it points to a
    // string literal; a temporary string's characters would be gone by the time the button is
    // clicked.
    for (const char *name : {"Comentario", "TextoFactura"})
        if (TfwFieldAnnex *annex = FieldAnnexOf(ds->FieldByName(QLatin1String(name))))
            annex->OnButtonClick = [ds, name](TfwFieldAnnex &) { ShowFieldTextForm(ds, QLatin1String(name), true); };
}

// Hands a changed code to the rules and shows the warning they return, if there is one.
// m_movingCode marks that the rules are at work, so a change of code they cause themselves comes
// back here and returns at once.
void TkvPY002::codeChanged()
{
    // Selecting another project changes the code again: nothing to move then.
    if (m_movingCode)
        return;
    m_movingCode = true;
    QString warning;
    try {
        warning = m_rules->CodeChanged(m_projects->Codigo->AsString());
    } catch (...) {
        // The flag must fall on failure too: left true, it would make this window ignore later
        // changes of the code.
        m_movingCode = false;
        throw;
    }
    // Lowered before the warning is shown, so that the flag covers the rules' work and not the
    // time the message is open.
    m_movingCode = false;
    if (!warning.isEmpty()) {
        ShowWarning(warning);
        FocusActiveEditor(this);
    }
}

void TkvPY002::AssignCode()
{
    TfwHourglass hourglass;
    m_rules->AssignCode();
}

void TkvPY002::LoadData()
{
    TfwMFData::LoadData();
    // A key given by the opener wins over the remembered record. Either may hold several values;
    // FirstKeyValue takes the one used as project code.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_rules->SelectProject(FirstKeyValue(key).toString());
}

void TkvPY002::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_projects->Refresh();
}

void TkvPY002::NavigateRecord(int direction)
{
    if (!m_projects->Navigate(direction))
        WarningBeep();
}

void TkvPY002::DataChanged()
{
    TfwMFData::DataChanged();
    // Stands before the Active() test so that a closed dataset, whose state is not Insert, also
    // disables the action.
    if (m_actAutomaticCode)
        m_actAutomaticCode->setEnabled(m_projects->DataSet()->State() == dataset::DataSetState::Insert);
    if (!m_projects->Active())
        return;
    m_rules->CustomerChanged(false);
    // The text goes to the bar even when it is empty, so an earlier project's message is not left
    // standing by a test here.
    const QString bar = m_rules->StateBarText();
    ShowMessageBar(bar);
}

// Opens the project finder in lookup mode and moves the card to the project picked. `chosen` is
// filled only on mrOk, so after a cancel it stays invalid and the card keeps its project; the
// focus returns to the editor in both cases.
void TkvPY002::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPY010"));
    QVariant chosen;
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            // Read in the closing callback and copied out, so nothing after the modal call depends
            // on the finder still existing.
            if (modalResult == mrOk)
                chosen = find->Link()->ResultValue;
        });
    if (chosen.isValid())
        m_rules->SelectProject(FirstKeyValue(chosen).toString());
    FocusActiveEditor(this);
}

// Builds the card's standard layout from the fields named here, in this order. The column sizes
// are read first because DisplayWidth is taken from the fields further down.
QString TkvPY002::BuildDefaultLayout() const
{
    m_projects->ReadColumnSizes();
    // The project's own columns, the customer's address copied into it,
    // then its state and invoicing.
    const char *const names[] = {"Codigo", "Descripcion", "Cliente", "Nombre", "Direccion1", "Direccion2", "CPostal",
        "Poblacion", "Comunidad", "Pais", "Responsable", "Telefono", "EMail", "Almacen", "Ruta", "Transportista",
        "Estado", "FechaInicio", "FechaFinal", "MetodoFacturacion", "TextoFactura", "Comentario"};
    QList<TfwCardLayoutField> fields;
    for (const char *name : names) {
        const dataset::Field *f = m_projects->DataSet()->FindField(QLatin1String(name));
        // A name the dataset does not have is left out of the layout instead of stopping it.
        if (!f)
            continue;
        TfwCardLayoutField field;
        field.FieldName = f->FieldName();
        field.DisplayLabel = f->DisplayLabel();
        field.DisplayWidth = f->DisplayWidth();
        // Only dates and strings are given a kind; a field of another type, such as a number,
        // keeps the one TfwCardLayoutField starts with.
        if (f->DataType() == dataset::FieldType::DateTime)
            field.FieldKind = TfwCardLayoutField::Kind::DateTime;
        else if (f->DataType() == dataset::FieldType::String)
            field.FieldKind = TfwCardLayoutField::Kind::String;
        fields << field;
    }
    return BuildStandardCardLayout(m_projects->DataSet()->Name(), fields);
}

// Opens a window that works on the card's own project component, handed over as the second
// argument of CreateModule. A pending edit is posted first, so the other window does not start on
// a half-edited row; if Post() throws, no window is created.
void TkvPY002::openOnProject(const QString &className)
{
    if (editing(*m_projects))
        m_projects->Post();
    TfwModuleForm *w = CreateModule(className, m_projects);
    w->Link()->KeyValue = m_projects->Codigo->AsString();
    w->ShowModule();
}

void TkvPY002::openSalesFind(const QString &className)
{
    // Saving comes before the code is read, so the filters carry the code as saved.
    SaveChanges();
    customers::TCustomerExplorerDetail detail;
    detail.ClassName = className;
    detail.Filters = ProjectSalesDocumentFilters(m_projects->Codigo->AsString());
    OpenProjectWindow(detail);
}

void TkvPY002::openCustomerDocuments(const QString &className)
{
    SaveChanges();
    // The project's documents of every customer: the customer filter stays empty.
    customers::TCustomerExplorerDetail detail;
    detail.ClassName = className;
    // Each window filters on its own table: "TkvVE002F" on the invoices, any other name on the
    // delivery notes. For project "P1" and "TkvVE002A" the single filter is AlbaranesVentasCab,
    // Proyecto, "P1".
    const QString table = className == QLatin1String("TkvVE002F") ? QStringLiteral("FacturasVentas")
                                                                  : QStringLiteral("AlbaranesVentasCab");
    detail.Filters.append({table, QStringLiteral("Proyecto"), m_projects->Codigo->AsString()});
    OpenProjectWindow(detail);
}

// Opens a customer window in one of three ways. "TkvVE002" goes through OpenModuleWindow with a
// numeric key, and a project without a customer (0) opens nothing. A modal window gets the number
// as its link key. The others get it as text, both as link key and as the "Cliente" property, so
// customer 42 arrives as "42".
void TkvPY002::openCustomerWindow(const QString &className, bool modal)
{
    const int cliente = m_projects->Cliente->AsInteger();
    if (className == QLatin1String("TkvVE002")) {
        if (cliente != 0)
            OpenModuleWindow(className, cliente);
        return;
    }
    if (modal) {
        TfwModuleForm *w = CreateModule(className);
        w->Link()->KeyValue = cliente;
        ShowModuleModalOwned(w);
        return;
    }
    TfwModuleForm *w = nullptr;
    {
        // The inner block ends the hourglass once the window is created, before it is shown.
        TfwHourglass hourglass;
        w = CreateModule(className);
    }
    // Property and key are set before ShowModule(), so the window has its customer when it
    // appears.
    w->setProperty("Cliente", QString::number(cliente));
    w->Link()->KeyValue = QString::number(cliente);
    w->ShowModule();
}

void TkvPY002::openTransfers()
{
    SaveChanges();
    customers::TCustomerExplorerDetail detail;
    detail.ClassName = QStringLiteral("TkvPY022");
    // The project's warehouse goes into the filters along with its code; both are read after the
    // save.
    detail.Filters = ProjectTransferFilters(
        m_projects->Codigo->AsString(), m_projects->DataSet()->FieldByName(QStringLiteral("Almacen"))->AsString());
    OpenProjectWindow(detail);
}

void TkvPY002::invoice()
{
    SaveChanges();
    customers::TCustomerExplorerDetail detail;
    detail.ClassName = QStringLiteral("TkvVE391");
    detail.Filters
        = ProjectInvoicingFilters(m_projects->Codigo->AsString(), m_projects->MetodoFacturacion->AsInteger());
    OpenProjectWindow(detail);
}

void TkvPY002::sendMail()
{
    OpenMailTo(m_projects->DataSet()->FieldByName(QStringLiteral("EMail"))->AsString());
}

void TkvPY002::showTownMap()
{
    TfwHourglass hourglass;
    // The map form lives on the stack and is destroyed on return, so Search() has to finish its
    // work before it returns.
    TfrmMapNet map(this);
    dataset::DataSet *ds = m_projects->DataSet();
    map.edtPloblacion->setText(ds->FieldByName(QStringLiteral("Poblacion"))->AsString());
    map.edtPostal->setText(ds->FieldByName(QStringLiteral("CPostal"))->AsString());
    map.Search();
}

void TkvPY002::openLinkedFiles()
{
    SaveChanges();
    const QString code = m_projects->Codigo->AsString();
    // A project without a code has no folder to open, and nothing happens.
    if (!code.isEmpty())
        OpenLinkedFilesFolder(ProjectLinkedFolder(code), WindowAsk());
}

void TkvPY002::OpenExplorer()
{
    TfwHourglass hourglass;
    auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvPY015")));
    if (!explorer)
        return;
    // SetProject is called by name, so it must stay known to Qt's meta-object system in the
    // explorer; a rename would still compile and fail only at run time. It runs before Explore(),
    // which reads the project from the explorer's node.
    QMetaObject::invokeMethod(explorer, "SetProject", Q_ARG(QString, m_projects->Codigo->AsString()));
    explorer->ShowModule();
    explorer->Explore();
}

} // namespace talvo::workorders
