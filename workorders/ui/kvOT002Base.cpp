/*
 * Drives the card shared by the workshop documents. The controller holds the header, the document
 * rules and the connection; the card builds menus and layout around it, opens the related windows
 * and serves as its host for focus, messages and saving. Menu commands that act on lines reach the
 * docked grids through ProductLines and OperationLines. Commands that hand the document to another
 * step mostly save pending edits first, then work from the class and number, and reload when that
 * step may have changed the document.
 */
#include "workorders/ui/kvOT002Base.h"

#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <memory>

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
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModuleNavigate.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "workorders/WorkOrderFind.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/kvOT005F.h"
#include "workorders/ui/kvOT005F.h"
#include "workorders/kvOTCerrar.h"

namespace talvo::workorders {

namespace {

// A line grid's rules: the embedded window itself or an object it holds.
template<class T> T *linesOf(TfwModuleForm *module)
{
    // The window itself is tried first, then its whole tree of child objects, since findChildren
    // searches below the direct children too. The first match wins; null means that this dock
    // holds no such lines, and callers skip it.
    if (!module)
        return nullptr;
    if (auto *lines = dynamic_cast<T *>(module))
        return lines;
    for (QObject *child : module->findChildren<QObject *>())
        if (auto *lines = dynamic_cast<T *>(child))
            return lines;
    return nullptr;
}

} // namespace

TkvOT002Base::TkvOT002Base(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvOT002Base::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ordenes de Trabajo - BASE"));
    // The controller takes this connection in its constructor, so it is made and opened first. Its
    // parent is the card, which deletes it with itself.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_controller = new TpcOT002Base(
        this, m_connection, TWorkOrderCardEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    // The card hands itself over as host, which lets the controller reach the line grids, the
    // focus and the saving of edits without knowing this class.
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };

    TdcOTOrdenCab *header = m_controller->Header();
    DataSets()->Add(header->DataSet());
    DataSets()->Add(m_controller->File()->DataSet());
    SetMainDataSet(header->DataSet());
    SetDockMaster(header);
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    RememberRecord = true;
    // Same order as the keys built in this class, such as (otcOrden, destino), so a remembered key
    // and a given one can both go to SelectDocument.
    KeyFieldNames = QStringLiteral("Clase;Numero");
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Numero)) {
        annex->EditModule.clear();
        // The search loads its pick into this same card and opens no second one.
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Entregado))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_controller->ChangePhase(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->NIF))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_controller->VerifyTaxId(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->TraCodigo))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { chooseShipTo(); };
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Comentario))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { editComment(); };
    // Opens the work order named in the field, always under the work-order class, whatever the
    // class of this document. A blank number opens nothing.
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->OTDestino))
        annex->OnButtonClick = [this, header](TfwFieldAnnex &) {
            const QString destino = header->OTDestino->AsString().trimmed();
            if (!destino.isEmpty())
                openWindow({.ClassName = QStringLiteral("TkvOT002"), .Key = QVariantList {otcOrden, destino}});
        };
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
    // Needs the controller: the menus take their fields from its header and the file word from its
    // environment.
    buildMenus();
}

void TkvOT002Base::SetDocumentClass(int clase)
{
    m_controller->SetDocumentClass(clase);
}

int TkvOT002Base::DocumentClass() const
{
    return m_controller->DocumentClass();
}

QString TkvOT002Base::fileWord() const
{
    return m_controller->Environment().FileWord;
}

QAction *TkvOT002Base::command(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run, const QString &needsClass)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // The mark tells a command that can never run here from one that is only disabled for now.
    // Code that enables commands by document state has to test it, or it would revive an entry
    // whose window cannot be created.
    if (!needsClass.isEmpty() && !IsModuleClassRegistered(needsClass)) {
        action->setEnabled(false);
        action->setProperty("talvoMissingWindow", true);
    }
    // The table is keyed by cleaned menu title and full caption, so "&Productos" with "Ficha" is
    // found as "Productos/Ficha" and does not clash with "Cliente/Ficha". A submenu counts by its
    // own title only.
    m_commands.insert(QString(menu->title()).remove(QLatin1Char('&')).trimmed() + QLatin1Char('/') + caption, action);
    return action;
}

void TkvOT002Base::openWindow(const TOpen &open)
{
    // Saved before the window is created, so that it reads the stored document and not the one
    // from before the edits.
    if (open.SaveFirst)
        SaveChanges();
    TfwModuleForm *w = nullptr;
    {
        // The block ends the wait cursor before the window is shown; otherwise it would last for
        // as long as a modal window stays open. The key is set inside it, since the window has to
        // have it before it loads.
        TfwHourglass hourglass;
        w = CreateModule(open.ClassName, open.HeaderAsMaster ? m_controller->Header() : nullptr);
        if (open.Key.isValid())
            w->Link()->KeyValue = open.Key;
    }
    if (!open.Modal) {
        w->ShowModule();
        return;
    }
    ShowModuleModalOwned(w);
}

void TkvOT002Base::forProducts(const std::function<void(IWorkOrderProductLines &)> &step)
{
    // Each docked product grid gets the step, focused or not. With none docked nothing happens.
    for (IWorkOrderProductLines *lines : ProductLines())
        step(*lines);
}

void TkvOT002Base::buildMenus()
{
    TdcOTOrdenCab *h = m_controller->Header();
    const QString word = fileWord();

    QMenu *customer = AddMenu(QStringLiteral("Cliente"), QStringLiteral("MenuCliente"));
    // Kept so that a derived card can add to this menu after the base has built it, as the
    // work-order card does with its CRM entries.
    m_customerMenu = customer;
    command(
        customer, QStringLiteral("Ficha"), QString(),
        [this, h] {
            if (h->VenCliente->AsInteger() != 0)
                openWindow({.ClassName = QStringLiteral("TkvVE002"), .Key = h->VenCliente->AsInteger()});
        },
        QStringLiteral("TkvVE002"));
    command(
        customer, QStringLiteral("Explorar"), QString(),
        [this, h] {
            SaveChanges();
            TfwHourglass hourglass;
            // Null when the window is not a navigator, and then the command ends quietly.
            auto *explorer = qobject_cast<TfwModuleNavigateForm *>(CreateModule(QStringLiteral("TkvVE015")));
            if (!explorer)
                return;
            // The method is called by name through Qt's meta-object, so the explorer's class need
            // not be known here; it has to be a slot or an invokable taking one QString. The
            // customer must be set before Explore runs.
            QMetaObject::invokeMethod(explorer, "SetCliente", Q_ARG(QString, h->VenCliente->AsString()));
            explorer->ShowModule();
            explorer->Explore();
        },
        QStringLiteral("TkvVE015"));
    AddMenuSeparator(customer);
    command(
        customer, QStringLiteral("Consumo..."), QString(),
        [this, h] { openWindow({.ClassName = QStringLiteral("TkvVE002C"), .Key = h->VenCliente->AsString()}); },
        QStringLiteral("TkvVE002C"));
    command(
        customer, QStringLiteral("Histórico..."), QString(),
        [this, h] { openWindow({.ClassName = QStringLiteral("TkvVE002H"), .Key = h->VenCliente->AsString()}); },
        QStringLiteral("TkvVE002H"));
    AddMenuSeparator(customer);
    command(
        customer, word + QStringLiteral("(s)"), QString(),
        [this, h] {
            // This key is a list that starts with its kind: customer 40 is passed as ("PK", 40).
            openWindow({.ClassName = QStringLiteral("TkvOT023"),
                .Key = QVariantList {QStringLiteral("PK"), h->VenCliente->AsInteger()},
                .Modal = true});
        },
        QStringLiteral("TkvOT023"));

    QMenu *file = AddMenu(word, QStringLiteral("MenuExpediente"));
    command(
        file, QStringLiteral("Ficha"), QString(),
        [this, h] {
            if (!h->Expediente->AsString().trimmed().isEmpty())
                openWindow({.ClassName = QStringLiteral("TkvOT021"), .Key = h->Expediente->AsString(), .Modal = true});
        },
        QStringLiteral("TkvOT021"));
    AddMenuSeparator(file);
    command(
        file, QStringLiteral("Histórico OT..."), QString(),
        [this, h] {
            SaveChanges();
            TfwModuleForm *w = nullptr;
            {
                TfwHourglass hourglass;
                w = CreateModule(QStringLiteral("TkvOT025H"));
                // A window without preset filters still opens, just with nothing filled in.
                if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
                    const QString expediente = h->Expediente->AsString().trimmed();
                    // The file takes precedence and Matricula is only the fallback. With file "E7"
                    // the presets are "E7" and a blank Matricula; with no file they are a blank
                    // file and the document's Matricula. Filling both would narrow the history to
                    // orders that match the two.
                    const QString matricula = expediente.isEmpty() ? h->Matricula->AsString().trimmed() : QString();
                    presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Expediente"), expediente);
                    presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Matricula"), matricula);
                }
            }
            w->ShowModule();
        },
        QStringLiteral("TkvOT025H"));

    QMenu *products = AddMenu(QStringLiteral("&Productos"), QStringLiteral("MenuProductos"));
    command(products, QStringLiteral("Cargar Lineas Pendinetes"), QStringLiteral("Alt+C"), [this] {
        // One answer covers all the docked product grids, because the load below runs on each of
        // them.
        if (!AskYes(WindowAsk(), QStringLiteral("¿Confirma que desea cargar todos los productos pendientes?"), 1))
            return;
        forProducts([](IWorkOrderProductLines &p) { p.LoadPending(TWorkOrderLoadMode::QuantityToLoad); });
    });
    AddMenuSeparator(products);
    command(products, QStringLiteral("Ficha"), QString(),
        [this] { forProducts([](IWorkOrderProductLines &p) { p.OpenProductCard(); }); });
    command(products, QStringLiteral("Explorar"), QString(),
        [this] { forProducts([](IWorkOrderProductLines &p) { p.OpenProductExplorer(); }); });
    AddMenuSeparator(products);
    command(products, QStringLiteral("Extracto"), QString(),
        [this] { forProducts([](IWorkOrderProductLines &p) { p.OpenProductExtract(); }); });
    AddMenuSeparator(products);
    command(products, QStringLiteral("Buscar por MultiReferencia"), QStringLiteral("Alt+R"),
        [this] { forProducts([](IWorkOrderProductLines &p) { p.MultiReferenceSearch(); }); });
    AddMenuSeparator(products);
    command(products, QStringLiteral("Stocks"), QString(),
        [this] { forProducts([](IWorkOrderProductLines &p) { p.OpenProductStocks(); }); });
    command(products, QStringLiteral("Histórico"), QString(),
        [this] { forProducts([](IWorkOrderProductLines &p) { p.OpenProductHistory(); }); });

    // The context menus of the customer, the file and the project: the
    // card's own commands, the first one the default.
    const auto popup = [this](dataset::Field *field, const QList<std::pair<QString, QAction *>> &items) {
        // Owned by the card, so the menu lives as long as the field that shows it.
        auto *menu = new QMenu(this);
        for (const auto &[caption, command] : items) {
            QAction *item = menu->addAction(caption);
            // Copied once, while the menus are being built, so it reflects whether the window is
            // registered and not later changes of state. The command is used without a null test:
            // each one listed must have been added before its popup is made.
            item->setEnabled(command->isEnabled());
            connect(item, &QAction::triggered, command, &QAction::trigger);
            // Only the first item finds no default yet, so the order of the list decides it.
            if (!menu->defaultAction())
                menu->setDefaultAction(item);
        }
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->PopupMenu = menu;
    };
    // Matches the path under which command() stored the file menu's entries, whose title is this
    // same word.
    const QString fileMenu = word + QLatin1Char('/');
    popup(h->VenCliente,
        {{QStringLiteral("Ficha"), Command(QStringLiteral("Cliente/Ficha"))},
            {QStringLiteral("Explorar"), Command(QStringLiteral("Cliente/Explorar"))}});
    popup(h->Expediente,
        {{QStringLiteral("Ficha"), Command(fileMenu + QStringLiteral("Ficha"))},
            {QStringLiteral("Histórico OT..."), Command(fileMenu + QStringLiteral("Histórico OT..."))}});
    // The project has no menu of its own, so its action is made by hand and is not in the command
    // table; the registration test that command() would do is repeated here.
    auto *project = new QAction(QStringLiteral("Ficha"), this);
    project->setEnabled(IsModuleClassRegistered(QStringLiteral("TkvPY002")));
    connect(project, &QAction::triggered, this, [this, h] {
        if (!h->Proyecto->AsString().trimmed().isEmpty())
            openWindow({.ClassName = QStringLiteral("TkvPY002"), .Key = h->Proyecto->AsString()});
    });
    popup(h->Proyecto, {{QStringLiteral("Ficha"), project}});

    QMenu *lines = AddMenu(QStringLiteral("Líneas"), QStringLiteral("MenuLineas"));
    command(lines, QStringLiteral("Insertar"), QStringLiteral("Ctrl+Insert"), [this] {
        // Only the grid that has the focus inserts. With the focus on a header field neither loop
        // finds one and the shortcut does nothing.
        for (IWorkOrderProductLines *p : ProductLines())
            if (p->HasGridFocus())
                p->InsertLine();
        for (IWorkOrderOperationLines *o : OperationLines())
            if (o->HasGridFocus())
                o->InsertLineBefore();
    });
}

void TkvOT002Base::chooseShipTo()
{
    const TdcOTOrdenCab *h = m_controller->Header();
    if (!IsModuleClassRegistered(QStringLiteral("TkvVE004B")))
        return;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE004B"));
    w->Link()->SetKeyKind(QStringLiteral("PK"));
    w->Link()->KeyValue = h->VenCliente->AsInteger();
    QVariant chosen;
    // The result is copied inside the callback because the window need not outlive this call. A
    // cancelled window leaves the variable invalid.
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = w->Link()->ResultValue;
    });
    // Cancelling keeps the present ship-to address. A composite key is reduced to its first value.
    if (chosen.isValid() && !chosen.isNull())
        m_controller->SetShipTo(FirstKeyValue(chosen).toString());
}

void TkvOT002Base::editComment()
{
    // The card's own edit: a closed document's refusal lets it pass.
    m_controller->SetBypass(true);
    // The bypass has to be switched off on both ways out. If an exception left it on, later edits
    // of a closed document would be let through as well.
    try {
        ShowFieldTextForm(m_controller->Header()->DataSet(), QStringLiteral("Comentario"), true);
    } catch (...) {
        m_controller->SetBypass(false);
        throw;
    }
    m_controller->SetBypass(false);
    SaveChanges();
}

void TkvOT002Base::PrintDocument()
{
    SaveChanges();
    if (m_controller->Numero().isEmpty())
        return;
    // No result is read here, so a document that may not be printed can only be stopped by an
    // exception.
    m_controller->CheckPrintable();
    printWith(WorkOrderPrintClass(DocumentClass()));
}

void TkvOT002Base::PrintDeliverySheet()
{
    SaveChanges();
    if (m_controller->Numero().isEmpty())
        return;
    // One window serves the sheet for every class, and CheckPrintable is not asked; PrintDocument
    // chooses its window by class.
    printWith(QStringLiteral("TkvOT002IE"));
}

void TkvOT002Base::printWith(const QString &className)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
        // The print window starts with this document's number in its filter.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Numero"), m_controller->Numero());
    }
    ShowModuleModalOwned(w);
    // Reloads after the window closes, so the card shows anything that printing changed in the
    // stored document.
    RefreshData();
}

void TkvOT002Base::CloseOrder()
{
    SaveChanges();
    // Any state above 0 counts as closed already. It is read after saving, since the save may be
    // what completes the document.
    if (!m_controller->HasDocument() || m_controller->Header()->Estado->AsInteger() > 0)
        return;
    // Runs before the question, so a grid that raises over pending lines ends the close without
    // asking the user anything.
    forProducts([](IWorkOrderProductLines &p) { p.CheckPendingToLoad(); });
    if (AskYes(WindowAsk(), QStringLiteral("¿Confirma Cierre?"), 1))
        runClose(false);
}

void TkvOT002Base::ReverseOrder()
{
    SaveChanges();
    if (!m_controller->HasDocument())
        return;
    // Checked before the question, so a user without the permission is told so at once and is
    // never asked to confirm.
    if (!m_controller->Environment().AccesoAreasRestingidas)
        RaiseStop(QStringLiteral("No tiene permisos suficientes para esta acción"));
    if (AskYes(WindowAsk(), QStringLiteral("¿Confirma el Retroceso?"), 1))
        runClose(true);
}

void TkvOT002Base::runClose(bool reopen)
{
    SaveChanges();
    // Class and number are copied out first, so the close works from plain values even if the
    // header is reloaded meanwhile.
    const int clase = m_controller->Header()->Clase->AsInteger();
    const QString numero = m_controller->Numero();
    try {
        TfwHourglass hourglass;
        TkvOTCerrar closer(this, m_controller->Context(),
            sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
        closer.Ask = WindowAsk();
        // Without the delivery-note window the callback stays unset.
        if (IsModuleClassRegistered(QStringLiteral("TkvVE302")))
            closer.OpenNote = [](const QString &albaran) { OpenModuleWindow(QStringLiteral("TkvVE302"), albaran); };
        if (reopen) {
            closer.Reopen(clase, numero);
            ShowMessageBar(QString());
        } else {
            // Only closing checks the customer's credit; reopening does not. It stands inside the
            // try, so a refusal also takes the path that reloads the card.
            m_controller->CheckCustomerCredit();
            closer.Close(clase, numero);
        }
    } catch (...) {
        // Reloads on failure too, so that the card shows what is really stored, and then lets the
        // error go on to the caller.
        RefreshData();
        throw;
    }
    RefreshData();
}

void TkvOT002Base::OpenDeliveryNotes()
{
    openWindow({.ClassName = QStringLiteral("TkvOT002A"), .HeaderAsMaster = true});
}

void TkvOT002Base::NewDocument()
{
    // Any edit mode other than 0 refuses a new document.
    if (EditMode() != 0)
        return;
    m_controller->NewDocument();
}

void TkvOT002Base::Duplicate()
{
    SaveChanges();
    const QString numero = m_controller->Numero();
    if (numero.isEmpty())
        return;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT002D"));
    // The copy window gets class and number together, because the number alone does not say which
    // class of document is meant.
    w->Link()->KeyValue = QVariantList {m_controller->Header()->Clase->AsInteger(), numero};
    ShowModuleModalOwned(w);
}

void TkvOT002Base::OpenTotals()
{
    SaveChanges();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT010Totales"));
    if (TfwFieldFilters *presets = PresetFiltersOf(w))
        presets->Add(QStringLiteral("OTOrdenCab"), QStringLiteral("Numero"), m_controller->Numero());
    ShowModuleModalOwned(w);
}

void TkvOT002Base::OpenLinkedFiles()
{
    SaveChanges();
    const QString numero = m_controller->Numero();
    // The folder is named after the number: document 1234 uses "OT/1234". A document with no
    // number yet has no folder to open.
    if (!numero.isEmpty())
        OpenLinkedFilesFolder(QStringLiteral("OT/") + numero, WindowAsk());
}

void TkvOT002Base::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(WorkOrderFindClass(DocumentClass()));
    // In this mode the find screen's AcceptRow hands back the key and closes with mrOk; in any
    // other mode, outside a modal loop, it would open a card.
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // Closing the search without a choice leaves the present document on the card.
    if (chosen.isValid() && !chosen.isNull())
        m_controller->SelectDocument(chosen);
}

void TkvOT002Base::LoadData()
{
    TfwMFData::LoadData();
    // NewFromPlanning has already started a document when the window loads. Selecting a key here
    // would replace it with another one.
    if (m_planningEntry)
        return;
    // A key given by the opener wins over the last one remembered.
    m_controller->SelectDocument(HasLinkKey() ? Link()->KeyValue : LastKey);
}

QString TkvOT002Base::NewFromPlanning(int hora, const QDate &fecha)
{
    // The flag must be set before the window is shown, as LoadData reads it then. The guard
    // restores the old value on every way out, exceptions included.
    const QScopedValueRollback planningEntry(m_planningEntry, true);
    m_controller->NewDocument();
    TdcOTOrdenCab *h = m_controller->Header();
    // The date field gets midnight, as the planned hour has a field of its own.
    h->FechaPrevista->setValue(QDateTime(fecha, QTime(0, 0)));
    // Hour 0 means none was given, so the field keeps what the new document came with.
    if (hora != 0)
        h->HoraPrevista->setAsInteger(hora);
    ShowModuleModal();
    return m_controller->Numero();
}

void TkvOT002Base::CreateWorkOrder()
{
    SaveChanges();
    TdcOTOrdenCab *h = m_controller->Header();
    // Only a document at state 0 can be turned into a work order.
    if (!m_controller->HasDocument() || h->Estado->AsInteger() != 0)
        return;
    TfwHourglass hourglass;
    // Both checks come before the dialog opens, so a customer who is refused stops the process
    // before anything is created.
    m_controller->CheckCustomerCredit();
    TWorkOrderCreation::RefuseProspect(h->VenCliente->AsInteger());
    // Copied as values, because the same key selects the document again after the dialog.
    const QVariantList key {h->Clase->AsInteger(), h->Numero->AsString()};
    {
        // Made here, not by class name: only the cards open it.
        const std::unique_ptr<TkvOT005F> dialog(new TkvOT005F(this));
        // Built directly, the dialog gets its class name and its AfterConstruction call here, both
        // before Run uses it.
        dialog->SetClassName(QStringLiteral("TkvOT005F"));
        dialog->AfterConstruction();
        dialog->Run(key);
    }
    // Reads the document again, so that the test below sees what the dialog stored and not the
    // header as it was before.
    m_controller->SelectDocument(key);
    // The new order is opened only when the document has moved to state 1 and names its
    // destination. A document still at state 0 leaves the user on this card.
    if (m_controller->HasDocument() && h->Estado->AsInteger() == 1 && !h->OTDestino->AsString().isEmpty()) {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvOT002"));
        w->Link()->KeyValue = QVariantList {otcOrden, h->OTDestino->AsString()};
        w->ShowModule();
    }
}

void TkvOT002Base::ReloadData()
{
    m_controller->ReloadDocument();
    TfwMFData::ReloadData();
}

void TkvOT002Base::NavigateRecord(int direction)
{
    // A false result, such as no further document in that direction, gives only a beep and no
    // message.
    if (!m_controller->NavigateDocument(direction))
        WarningBeep();
}

void TkvOT002Base::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // The flag tells deleting the whole document from deleting in any other data set, so the
    // question can differ.
    text = TpcOT002Base::DeleteConfirmation(ds == m_controller->Header()->DataSet());
}

void TkvOT002Base::DataChanged()
{
    TfwMFData::DataChanged();
    const TdcOTOrdenCab *h = m_controller->Header();
    // With no document the card counts as open, so inserting stays enabled. Any state other than 0
    // disables it.
    const bool open = h->Active() && !h->IsEmpty() ? h->Estado->AsInteger() == 0 : true;
    if (QAction *a = Command(QStringLiteral("Líneas/Insertar")))
        a->setEnabled(open);
    // Loading pending lines needs both an open document and the work-order class; an open quote or
    // appointment keeps it disabled.
    if (QAction *a = Command(QStringLiteral("Productos/Cargar Lineas Pendinetes")))
        a->setEnabled(open && DocumentClass() == otcOrden);
}

QString TkvOT002Base::BuildDefaultLayout() const
{
    TdcOTOrdenCab *header = m_controller->Header();
    header->ReadColumnSizes();
    TfwCardLayoutDescription card;
    // The planned date and hour of an appointment go in at index 2 of this first group, just after
    // Fecha and Hora. Reordering these rows, or putting another group first, moves that row as
    // well.
    card.Groups = {
        {.Caption = QStringLiteral("Documento"),
            .Rows = {CardLayoutRow({"Numero", "Serie"}), CardLayoutRow({"Fecha", "Hora"}),
                CardLayoutRow({"TipoOT", "Estado"}), CardLayoutRow({"Entregado", "FechaEntrega"}),
                CardLayoutRow({"Centro", "Almacen"}), CardLayoutRow({"GrupoContable"})}},
    };
    // An appointment is planned for a day and hour.
    if (DocumentClass() == otcCita)
        card.Groups.first().Rows.insert(2, CardLayoutRow({"FechaPrevista", "HoraPrevista"}));
    // Appended after the appointment's row is in place, since that step takes the first group of
    // the list.
    card.Groups += QList<TfwCardLayoutGroup> {
        {.Caption = QStringLiteral("Cliente"),
            .Rows = {CardLayoutRow({"VenCliente"}), CardLayoutRow({"VenNombre"}), CardLayoutRow({"NIF", "VenTelefono"}),
                CardLayoutRow({"FraCliente", "FormaPago"})}},
        {.Caption = fileWord(),
            .Rows = {CardLayoutRow({"Expediente", "Matricula"}), CardLayoutRow({"Marca", "Modelo"}),
                CardLayoutRow({"KM", "EnGarantia"}), CardLayoutRow({"FechaFinGarantia", "SituacionExpedienteFinal"}),
                CardLayoutRow({"GrupoContableExpediente"})}},
    };
    card.Rows = {CardLayoutRow({"Descripcion"}), CardLayoutRow({"Comentario"})};
    // Comentario, the last field of the last row, takes the space left over; a row added after it
    // would take over that role.
    card.Rows.last().last().Fill = true;
    // These two docks hold the line grids that ProductLines and OperationLines look for. Without
    // them the product and line commands would find nothing to act on.
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockOperaciones"), .Module = QStringLiteral("TkvOT002O"), .Height = 150},
            {.Name = QStringLiteral("DockProductos"), .Module = QStringLiteral("TkvOT002P"), .Height = 150}});
}

// ---- IWorkOrderCardHost

void TkvOT002Base::ShowMessageBar(const QString &text)
{
    // The base is named explicitly, as the plain name would call this same method again without
    // end.
    TfwMFData::ShowMessageBar(text);
}

bool TkvOT002Base::IsActiveField(const dataset::Field *field) const
{
    return CardFieldHasFocus(*this, field);
}

void TkvOT002Base::FocusField(dataset::Field *field)
{
    FocusCardField(*this, field);
}

void TkvOT002Base::SavePendingEdits()
{
    // Lets the controller store the card's edits through the same path that the menu commands use.
    SaveChanges();
}

QList<IWorkOrderProductLines *> TkvOT002Base::ProductLines()
{
    // Collected anew at each call, so no pointer is kept to a grid whose dock has since been
    // closed. The list does not own the grids.
    QList<IWorkOrderProductLines *> list;
    for (TfwModuleForm *module : DockModules())
        if (auto *lines = linesOf<IWorkOrderProductLines>(module))
            list << lines;
    return list;
}

QList<IWorkOrderOperationLines *> TkvOT002Base::OperationLines()
{
    // Same search for the operation grids. A dock that holds both kinds of lines would appear in
    // both lists.
    QList<IWorkOrderOperationLines *> list;
    for (TfwModuleForm *module : DockModules())
        if (auto *lines = linesOf<IWorkOrderOperationLines>(module))
            list << lines;
    return list;
}

} // namespace talvo::workorders
