/*
 * Shows the consumption lines of a production order in a grid and turns menu commands, column
 * buttons and context entries into calls on one rules object, which does the editing. Control also
 * runs the other way: the rules object holds callbacks through which it can open the windows of
 * this class. Windows opened for a line take their key from the current row of the rules' data
 * set, and what is chosen in a picker goes back through an Apply method of the rules. mfOnCreate
 * has to run first, because the other methods use the rules object without testing it.
 */
#include "manufacturing/ui/kvPR550C.h"

#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwTaskForm.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

namespace {
// Table under which both label windows receive their preset filters on order number and line
// number.
const QString kLinesTable = QStringLiteral("OrdenesProduccionCon");
} // namespace

TkvPR550C::TkvPR550C(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionLinesWindow(owner, embedded, master)
{
}

void TkvPR550C::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    openHeader();
    // Built only after openHeader, because the rules work on m_header. The session's rights are
    // handed over here, once, when the window is created.
    m_rules = new TProductionConsumption(this, m_header, TProductionRights::OfSession());
    m_rules->Ask = WindowAsk();
    // PreparationModeOn closes a loop: SetPreparationMode tells the rules, and the rules call back
    // so that lockForPreparation adapts the grid. The lambdas hold this window's pointer, so the
    // rules must not call them once the window is gone.
    m_rules->Windows = {.ImportFromReader = [this] { ImportFromReader(); },
        .CreatePurchaseOrder = [this] { CreatePurchaseOrder(); },
        .PrintPreparationLabels = [this] { PrintPreparationLabels(); },
        .PrintStockLabels = [this] { PrintStockLabels(); },
        .ShowStocks = [this] { ShowStocks(); },
        .ShowExtract = [this] { ShowExtract(); },
        .ShowExplorer = [this] { ShowExplorer(); },
        .ShowProductCard = [this] { ShowProductCard(); },
        .PreparationModeOn = [this] { lockForPreparation(); }};
    showLines(QStringLiteral("Consumo"),
        QStringLiteral("Producto;Descripcion;Almacen;CantNecesaria;CantConsumida;Fecha;NumeroSerie;FechaCaducidad;"
                       "Comentario;"),
        m_rules->Lines()->DataSet());
    // The panel and its view bar may each be absent, so both are tested before the bar is hidden.
    if (GridPanel() && GridPanel()->ViewBar())
        GridPanel()->ViewBar()->hide();
    // Comes last because the menus are attached to columns reached through m_rules->Lines().
    buildMenus();
}

void TkvPR550C::buildMenus()
{
    TdcOrdenesProduccionCon *lines = m_rules->Lines();
    QMenu *menu = AddMenu(QStringLiteral("Consumo"), QStringLiteral("MenuConsumo"));
    // Takes the method as a member pointer, so a menu entry needs only its texts and its target.
    // The action keeps copies of this and run, since it fires long after buildMenus has returned.
    const auto command
        = [this, menu](const QString &caption, const QString &name, const QString &shortcut, void (TkvPR550C::*run)()) {
              AddAction(caption, menu, 0, -1, name, shortcut, [this, run](QAction *) { (this->*run)(); });
          };
    command(QStringLiteral("Asignar Línea"), QStringLiteral("actAsignarLinea"), QString(), &TkvPR550C::AssignLine);
    command(QStringLiteral("Insertar Línea"), QStringLiteral("actInsertarLinea"), QString(), &TkvPR550C::InsertLine);
    command(QStringLiteral("Duplicar Línea"), QStringLiteral("actDuplicarLinea"), QString(), &TkvPR550C::DuplicateLine);
    AddMenuSeparator(menu);
    command(QStringLiteral("Importar de Lector"), QStringLiteral("actImportarLector"), QString(),
        &TkvPR550C::ImportFromReader);
    command(QStringLiteral("Crear Pedido Compra"), QStringLiteral("actCrearPedidoCompra"), QString(),
        &TkvPR550C::CreatePurchaseOrder);

    // The product column's menu.
    auto *popup = new QMenu(this);
    // Returns the action so that the caller can still give it a shortcut or make it the default
    // entry.
    const auto item = [this, popup](const QString &caption, void (TkvPR550C::*run)()) {
        QAction *action = popup->addAction(caption);
        connect(action, &QAction::triggered, this, [this, run] {
            try {
                (this->*run)();
            } catch (...) {
                // These entries are connected straight to Qt's signal, and Qt does not support
                // exceptions that leave a slot. Whatever a command throws is therefore reported
                // here and goes no further.
                HandleApplicationException();
            }
        });
        return action;
    };
    item(QStringLiteral("Ficha"), &TkvPR550C::ShowProductCard);
    item(QStringLiteral("Explorar"), &TkvPR550C::ShowExplorer);
    popup->addSeparator();
    item(QStringLiteral("Extracto"), &TkvPR550C::ShowExtract)->setShortcut(QKeySequence(QStringLiteral("F3")));
    popup->addSeparator();
    item(QStringLiteral("Componentes"), &TkvPR550C::ShowComponents);
    popup->addSeparator();
    popup->setDefaultAction(item(QStringLiteral("Stocks"), &TkvPR550C::ShowStocks));
    popup->addSeparator();
    item(QStringLiteral("Histórico"), &TkvPR550C::ShowHistory);
    // A column without an annex simply gets no popup; the menu still belongs to this window.
    if (TfwFieldAnnex *annex = FieldAnnexOf(lines->Producto))
        annex->PopupMenu = popup;
    pickBatchFrom(lines->NumeroSerie, lines->FechaCaducidad);
    if (TfwFieldAnnex *annex = FieldAnnexOf(lines->NumeroTraspaso))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { ShowTransfer(); };
}

// This method and the line commands after it, down to SetPreparationMode, only pass the call on. A
// change to what such a command does belongs in the rules, where menu and outside callers both
// meet it.
void TkvPR550C::selectLines()
{
    m_rules->SelectLines();
}

void TkvPR550C::AssignLine()
{
    m_rules->AssignLine();
}

void TkvPR550C::AssignAll()
{
    m_rules->AssignAll();
}

void TkvPR550C::ClearConsumption()
{
    m_rules->ClearConsumption();
}

void TkvPR550C::InsertLine()
{
    m_rules->InsertLine();
}

void TkvPR550C::DuplicateLine()
{
    m_rules->DuplicateLine();
}

void TkvPR550C::CheckBeforeClose()
{
    m_rules->CheckBeforeClose();
}

// Touches no control itself: the grid changes only when the rules answer through
// PreparationModeOn.
void TkvPR550C::SetPreparationMode(bool value)
{
    m_rules->SetPreparationMode(value);
}

// Adapts the grid to preparation work. The lookup settings are cleared without being kept, so this
// method cannot be undone by calling it again.
void TkvPR550C::lockForPreparation()
{
    // From here on, arranging columns depends on the user's design right.
    if (GridPanel())
        GridPanel()->AllowColumns = Session().Values().CurrentUserRights.mayDesign;
    // The warehouses offered are the active ones the filter lets through.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_rules->Lines()->Almacen)) {
        // All three sources of the standard lookup are emptied, so that the button's filtered
        // picker takes their place.
        annex->LookupList = nullptr;
        annex->LookupListClass = nullptr;
        annex->LookupListClassName.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PickWarehouse(); };
    }
}

// Opens the picker with the filter kept by the rules and applies the first value of the returned
// key. A blank code changes nothing, so the line keeps its warehouse.
void TkvPR550C::PickWarehouse()
{
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvGN014P"), m_rules->WarehouseFilter, true);
    const QString code = FirstKeyValue(chosen).toString();
    if (!code.trimmed().isEmpty())
        m_rules->ApplyWarehouse(code);
}

// Opens a window on a key, or without one when the QVariant is invalid. An empty string is still a
// valid QVariant: for a line without product, ShowStocks passes QVariant() and sets no key, while
// ShowComponents passes an empty text, which is set as the key.
void TkvPR550C::openForLine(const QString &className, const QVariant &key, bool modal)
{
    TfwModuleForm *window = CreateModule(className);
    if (key.isValid()) {
        window->Link()->SetKeyKind(QStringLiteral("PK"));
        window->Link()->KeyValue = key;
    }
    if (modal)
        ShowModuleModalOwned(window);
    else
        window->ShowModule();
}

void TkvPR550C::ShowStocks()
{
    // The trimmed text serves only for the test. A product of two spaces counts as none, whereas
    // "A1 " is passed on with its trailing space.
    const QString product = m_rules->Lines()->Producto->AsString();
    openForLine(QStringLiteral("TkvPR032"), product.trimmed().isEmpty() ? QVariant() : QVariant(product), false);
}

void TkvPR550C::ShowProductCard()
{
    const QString product = m_rules->Lines()->Producto->AsString();
    openForLine(QStringLiteral("TkvPR002"), product.trimmed().isEmpty() ? QVariant() : QVariant(product), false);
}

// The four values form one key and their order matters. The expiry date goes as Value() and not as
// text, so it keeps its type.
void TkvPR550C::ShowExtract()
{
    const TdcOrdenesProduccionCon &l = *m_rules->Lines();
    openForLine(QStringLiteral("TkvPR030"),
        QVariantList {
            l.Producto->AsString(), l.Almacen->AsString(), l.NumeroSerie->AsString(), l.FechaCaducidad->Value()},
        true);
}

// Uses the same leading key values as ShowExtract but without the expiry date, and leaves the user
// free to go on working in the grid.
void TkvPR550C::ShowExplorer()
{
    const TdcOrdenesProduccionCon &l = *m_rules->Lines();
    openForLine(QStringLiteral("TkvPR011"),
        QVariantList {l.Producto->AsString(), l.Almacen->AsString(), l.NumeroSerie->AsString()}, false);
}

void TkvPR550C::ShowComponents()
{
    openForLine(QStringLiteral("TkvPR102"), m_rules->Lines()->Producto->AsString(), false);
}

void TkvPR550C::ShowHistory()
{
    openForLine(QStringLiteral("TkvPR002H"), m_rules->Lines()->Producto->AsString(), false);
}

// The column's button can be pressed on a line that has no transfer number; in that case no window
// opens.
void TkvPR550C::ShowTransfer()
{
    const QString transfer = m_rules->Lines()->NumeroTraspaso->AsString();
    if (!transfer.trimmed().isEmpty())
        openForLine(QStringLiteral("TkvPR335"), transfer, true);
}

// Offers batches for the line's product and warehouse and applies the two values that come back. A
// key of "L1" and 1 March 2025 00:00 becomes ApplyBatch("L1", 1 March 2025). If only "L1" came
// back, value(1) would yield an empty QVariant and so an invalid date.
void TkvPR550C::PickBatch()
{
    const TdcOrdenesProduccionCon &l = *m_rules->Lines();
    const QVariant chosen = OpenModuleWindow(
        QStringLiteral("TkvPR002F"), QVariantList {l.Producto->AsString(), l.Almacen->AsString()}, true);
    const QVariantList values = KeyValues(chosen);
    if (!chosen.isValid() || values.isEmpty())
        return;
    m_rules->ApplyBatch(values.value(0).toString(), values.value(1).toDateTime().date());
}

void TkvPR550C::PrintPreparationLabels()
{
    // The label window receives just the order and line numbers, not the row itself, so pending
    // edits have to be written before it opens.
    SaveChanges();
    TfwModuleForm *labels = CreateModule(QStringLiteral("TkvPR551ET"));
    // A window without preset filters is still shown, only with no restriction to this line.
    if (TfwFieldFilters *filters = PresetFiltersOf(labels)) {
        filters->Add(kLinesTable, QStringLiteral("Numero"), m_header->Numero->AsString());
        filters->Add(kLinesTable, QStringLiteral("Linea"), m_rules->Lines()->Linea->AsString());
    }
    ShowModuleModalOwned(labels);
}

// Differs from PrintPreparationLabels only in the window class, so a change to the filters
// concerns both methods.
void TkvPR550C::PrintStockLabels()
{
    SaveChanges();
    TfwModuleForm *labels = CreateModule(QStringLiteral("TkvPR551ES"));
    if (TfwFieldFilters *filters = PresetFiltersOf(labels)) {
        filters->Add(kLinesTable, QStringLiteral("Numero"), m_header->Numero->AsString());
        filters->Add(kLinesTable, QStringLiteral("Linea"), m_rules->Lines()->Linea->AsString());
    }
    ShowModuleModalOwned(labels);
}

void TkvPR550C::CreatePurchaseOrder()
{
    const Currency shortfall = m_rules->PurchaseShortfall();
    TfwModuleForm *window = CreateModule(QStringLiteral("TkvPR516PC"));
    // The window is known only by its class name, so its methods are called by name through Qt's
    // meta-object system. A renamed method or changed parameter type would show up at run time and
    // not when compiling.
    QMetaObject::invokeMethod(window, "SetProduct", Q_ARG(QString, m_rules->Lines()->Producto->AsString()));
    QMetaObject::invokeMethod(window, "SetNodeValue", Q_ARG(QString, QStringLiteral("OP")),
        Q_ARG(QVariant, QVariant(m_header->Numero->AsString())));
    // The quantity is preset only for a real shortfall: 12.5 is passed as 12.5, while zero or a
    // negative figure leaves the window's own value alone.
    if (shortfall > Currency())
        QMetaObject::invokeMethod(window, "SetNodeValue", Q_ARG(QString, QStringLiteral("Cantidad")),
            Q_ARG(QVariant, QVariant(shortfall.toDouble())));
    ShowModuleModalOwned(window);
}

// Works in two stages: the reader window collects rows, then the rules import them under a
// progress dialog. The line's warehouse is only the initial proposal.
void TkvPR550C::ImportFromReader()
{
    TdcOrdenesProduccionCon &l = *m_rules->Lines();
    TfwModuleForm *reader = CreateModule(QStringLiteral("TkvPR900"));
    QMetaObject::invokeMethod(reader, "SetNodeValue", Q_ARG(QString, QStringLiteral("Almacen")),
        Q_ARG(QVariant, QVariant(l.Almacen->AsString())));
    QMetaObject::invokeMethod(
        reader, "SetNodeValue", Q_ARG(QString, QStringLiteral("AlmacenEntrada")), Q_ARG(QVariant, QVariant(QString())));
    QString warehouse;
    QList<TReaderConsumptionRow> rows;
    // The rows are copied into plain values inside the callback, so the import below no longer
    // depends on the reader window or its data set.
    ShowModuleModalOwned(reader, {}, [&](int result) {
        if (result != mrOk)
            return;
        QVariant value;
        QMetaObject::invokeMethod(
            reader, "NodeValue", Q_RETURN_ARG(QVariant, value), Q_ARG(QString, QStringLiteral("Almacen")));
        // Read back because the user may have changed the proposed warehouse in the reader window.
        warehouse = value.toString();
        QObject *grouped = nullptr;
        // If the call fails, grouped stays null, the cast gives null as well, and no rows are
        // collected.
        QMetaObject::invokeMethod(reader, "GroupedRows", Q_RETURN_ARG(QObject *, grouped));
        auto *ds = qobject_cast<dataset::DataSet *>(grouped);
        if (!ds)
            return;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const auto field = [ds](const char *name) { return ds->FieldByName(QString::fromLatin1(name)); };
            rows << TReaderConsumptionRow {.CodigoProducto = field("CodigoProducto")->AsString(),
                .Lote = field("Lote")->AsString(),
                .FechaCaducidad = field("FechaCaducidad")->AsDate(),
                .CantidadEntrada = Currency::fromDouble(field("CantidadEntrada")->AsFloat()),
                .CantidadSalida = Currency::fromDouble(field("CantidadSalida")->AsFloat())};
        }
    });
    // Cancelling, a missing data set and an empty reading all end here, before any progress dialog
    // appears.
    if (rows.isEmpty())
        return;
    TfwProcessDialog progress(this);
    progress.SetPhase(QStringLiteral("Importando datos del Lector"));
    progress.BeginProgress(int(rows.size()));
    progress.ShowModal();
    // Captures the local dialog by reference, so this callback must not outlive the method.
    m_rules->ImportStep = [&progress](const QString &code) {
        progress.SetTask(code);
        progress.StepProgress();
    };
    // Declared after the dialog and therefore destroyed before it, on a normal return as on an
    // exception. It first detaches the callback, so the rules are never left with a reference to a
    // dialog that no longer exists.
    struct EndImport {
        TProductionConsumption *rules;
        TfwProcessDialog &progress;
        ~EndImport()
        {
            rules->ImportStep = nullptr;
            progress.CloseTask();
        }
    } end {m_rules, progress};
    m_rules->ImportFromReader(warehouse, rows);
}

} // namespace talvo::manufacturing
