// The product card's menus and commands.
#include <QMenu>
#include <QScopedValueRollback>
#include <vector>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductModelCopy.h"
#include "products/ProductSettings.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR002D.h"
#include "shell/core/SessionState.h"
#include "stock/dmMovimientos.h"
#include "stock/spProductos.h"

namespace talvo {

namespace {

// What a command does before its window opens.
enum class TPR002Prepare { None, PostFirst, SaveFirst };

// One line of the card's menus: a window of the product opened by class
// name, or (with `run`) a command of the card. A caption "-" is a separator.
struct TPR002Command {
    // Written in UTF-8, since some captions carry accents. buildCommands compares the whole text
    // with "-" and then ignores the other fields of the row.
    const char *caption;
    const char *shortcut = "";
    // Class name handed to CreateModule, read only when `run` is null. A row that sets both would
    // run the method and never open the window.
    const char *window = "";
    // Takes effect only for rows with `window`. A method named in `run` has to post or save by
    // itself, as OpenImage and OpenLinkedFiles do.
    TPR002Prepare prepare = TPR002Prepare::None;
    bool master = false;
    bool key = false;
    bool modal = false;
    void (TkvPR002::*run)() = nullptr;
    // Also the handle by which buildCommands finds two of the actions after creating them,
    // "UsadoEnItem" and "eCommerceItem". Renaming either here without changing the comparison
    // there loses its special treatment.
    const char *name = "";
};

struct TPR002Menu {
    const char *caption;
    std::vector<TPR002Command> commands;
};

} // namespace

// Builds the menus in two passes: the table below yields the three menus about the product, then
// the explorer entry and the "Acciones" menu are added one by one because their handlers or stored
// pointers don't fit a table row. The order of the rows is the order on screen.
void TkvPR002::buildCommands()
{
    using P = TPR002Prepare;
    // F3 goes to the ledger only while the setting that uses it for building the name from
    // measures is off, so the key is not claimed twice.
    const char *extractKey = NameFromMeasuresOnF3() ? "" : "F3";
    // Designated initializers must follow the order in which TPR002Command declares its fields, so
    // `.shortcut` comes before `.window` and `.name` comes last. A field left out keeps its
    // default: no key, no preparation, not modal.
    const std::initializer_list<TPR002Menu> menus {
        {"&Histórico",
            {
                {.caption = "Extracto", .shortcut = extractKey, .run = &TkvPR002::OpenLedger, .name = "ExtractoItem"},
                {.caption = "-"},
                {.caption = "Movimientos", .run = &TkvPR002::OpenHistory, .name = "MovimientosItem"},
                {.caption = "Consumo", .window = "TkvPR002C", .key = true},
                {.caption = "-"},
                {.caption = "Estadísticas", .window = "TkvPR002E", .master = true},
            }},
        {"&Conjunto",
            {
                {.caption = "Lista Componentes",
                    .window = "TkvPR101",
                    .prepare = P::SaveFirst,
                    .master = true,
                    .key = true},
                {.caption = "Usado En ", .window = "TkvPR002X", .master = true, .key = true, .name = "UsadoEnItem"},
                {.caption = "-"},
                {.caption = "Alérgenos", .window = "TkvPR122", .key = true, .modal = true},
                {.caption = "-"},
                {.caption = "Calcular Coste...", .run = &TkvPR002::CalculateKitCost, .name = "CalcularCosteItem"},
            }},
        {"&Producto",
            {
                {.caption = "Notas", .window = "TkvPR007", .prepare = P::PostFirst, .master = true, .key = true},
                {.caption = "Imagen", .shortcut = "Ctrl+I", .run = &TkvPR002::OpenImage},
                {.caption = "-"},
                {.caption = "Archivos Vinculados", .shortcut = "Alt+F6", .run = &TkvPR002::OpenLinkedFiles},
                {.caption = "Vinculos", .window = "TkvPR013", .prepare = P::PostFirst, .master = true, .key = true},
                {.caption = "-"},
                {.caption = "Traducciones", .window = "TkvPR018", .prepare = P::PostFirst, .master = true, .key = true},
                {.caption = "Unidades Medida", .run = &TkvPR002::OpenUnitsOfMeasure},
                {.caption = "-"},
                {.caption = "eCommerce",
                    .shortcut = "Ctrl+Y",
                    .run = &TkvPR002::OpenECommerce,
                    .name = "eCommerceItem"},
                {.caption = "-"},
                {.caption = "MFS", .window = "TkvMF016", .prepare = P::PostFirst, .master = true, .key = true},
                {.caption = "Alérgenos", .window = "TkvPR028", .prepare = P::PostFirst, .master = true, .key = true},
                {.caption = "Ficha Técnica",
                    .shortcut = "Ctrl+1",
                    .window = "TkvPR050",
                    .prepare = P::PostFirst,
                    .master = true,
                    .key = true,
                    .modal = true},
                {.caption = "-"},
                {.caption = "Precio/Dto. por Cliente",
                    .window = "TkvPR006C",
                    .prepare = P::PostFirst,
                    .master = true,
                    .key = true},
                {.caption = "Precio/Dto. por Cantidad", .run = &TkvPR002::OpenQuantityDiscounts},
                {.caption = "Tarifas", .window = "TkvPR006", .prepare = P::PostFirst, .master = true, .key = true},
                {.caption = "-"},
                {.caption = "Stocks", .shortcut = "Ctrl+S", .run = &TkvPR002::OpenStocks},
                {.caption = "-"},
                {.caption = "Tarifas Proveedores",
                    .window = "TkvPR019",
                    .prepare = P::PostFirst,
                    .master = true,
                    .key = true},
                {.caption = "Buscar por MultiReferencia", .shortcut = "Alt+R", .run = &TkvPR002::FindByReference},
                {.caption = "-"},
                {.caption = "Variantes",
                    .shortcut = "Alt+V",
                    .window = "TkvPR002VD",
                    .prepare = P::SaveFirst,
                    .master = true,
                    .modal = true},
            }},
    };
    for (const TPR002Menu &m : menus) {
        QMenu *menu = AddMenu(QString::fromUtf8(m.caption));
        for (const TPR002Command &c : m.commands) {
            if (qstrcmp(c.caption, "-") == 0) {
                AddMenuSeparator(menu);
                continue;
            }
            // The handler captures the row by value because the table is local to this method and
            // is gone by the time a menu entry is clicked. The copied pointers stay good, as they
            // point to string literals.
            QAction *action = AddAction(QString::fromUtf8(c.caption), menu, 0, -1, QString::fromUtf8(c.name),
                QString::fromLatin1(c.shortcut), [this, c](QAction *) {
                    if (c.run) {
                        (this->*c.run)();
                        return;
                    }
                    // The preparation runs before openProductWindow reads the code, so the window
                    // receives the key as it stands after the post or save.
                    if (c.prepare == P::PostFirst)
                        postFirst();
                    else if (c.prepare == P::SaveFirst)
                        SaveChanges();
                    openProductWindow(QString::fromLatin1(c.window), c.master, c.key, c.modal);
                });
            // The right is read once, while the menus are built. A change of rights during the
            // window's life does not reach this entry.
            if (qstrcmp(c.name, "UsadoEnItem") == 0)
                action->setEnabled(talvo::State().UserRights().restrictedAreaAccess);
            if (qstrcmp(c.name, "eCommerceItem") == 0)
                m_actECommerce = action;
        }
    }
    AddAction(QStringLiteral("Explorar"), ModuleMenu(), 0, -1, QStringLiteral("ExplorarItem"), QString(),
        [this](QAction *) { OpenExplorer(); });

    QMenu *actions = AddMenu(QStringLiteral("Acciones"));
    AddAction(QStringLiteral("Nuevo"), actions, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { AppendMainRecord(); });
    m_actAutomaticCode = AddAction(QStringLiteral("Asignar Código Automático"), actions, 0, -1,
        QStringLiteral("AsignarCodigoItem"), QString(), [this](QAction *) { AssignAutomaticCode(); });
    AddMenuSeparator(actions);
    // This command and the next both end in CopyProductFrom, which acts only on a row still being
    // inserted. On an existing product they leave the data as it is.
    m_actCopyPrevious = AddAction(QStringLiteral("Copiar Anterior"), actions, 0, -1,
        QStringLiteral("CopiarAnteriorItem"), QStringLiteral("Ctrl+F7"), [this](QAction *) { CopyPrevious(); });
    m_actCopyModel = AddAction(QStringLiteral("Copiar Modelo"), actions, 0, -1, QStringLiteral("CopiarModeloItem"),
        QStringLiteral("Alt+F7"), [this](QAction *) { CopyModel(); });
    m_actDuplicate = AddAction(QStringLiteral("Duplicar"), actions, 0, -1, QStringLiteral("DuplicarItem"),
        QStringLiteral("Ctrl+D"), [this](QAction *) { Duplicate(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Recalcular Tarifas Venta"), actions, 0, -1, QStringLiteral("RecalcularTarifasItem"),
        QStringLiteral("Ctrl+T"), [this](QAction *) {
            m_products->RecalculateSalesTariff(true, false);
            RunSpecialTariffRecalculation();
        });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Imprimer Etiqueta"), actions, 0, -1, QStringLiteral("EtiquetaItem"),
        QStringLiteral("Ctrl+E"),
        [this](QAction *) { openProductWindow(QStringLiteral("TkvPR023"), false, true, true); });
    // Starts disabled whatever the link settings are. The pointer is set only by the table row
    // named "eCommerceItem", so that row must exist or this line dereferences null.
    m_actECommerce->setEnabled(false);
}

// Creates the window, hands over the key and only then shows it, so the key is already in the link
// when the window appears. With `withMaster` the window gets the card's own products component and
// shares its current row; without it, the code in the key is all it knows of the product.
void TkvPR002::openProductWindow(const QString &className, bool withMaster, bool withKey, bool modal)
{
    TfwModuleForm *w = nullptr;
    {
        // The inner block ends the wait cursor once the window is built. Otherwise it would last
        // through the whole modal run below.
        TfwHourglass hourglass;
        w = CreateModule(className, withMaster ? m_products : nullptr);
    }
    if (withKey)
        w->Link()->KeyValue = m_products->Codigo->AsString();
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

void TkvPR002::OpenLedger()
{
    // Without an open stock dataset there is no row to read, so the warehouse goes out empty. The
    // key keeps its two places either way: product "A100" in warehouse "01" gives {"A100", "01"},
    // and with no stock open {"A100", ""}.
    const QString warehouse = m_stocks->DataSet()->Active() ? m_stocks->Almacen->AsString() : QString();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR030"));
    w->Link()->KeyValue = QVariantList {m_products->Codigo->AsString(), warehouse};
    ShowModuleModalOwned(w);
}

void TkvPR002::OpenHistory()
{
    openProductWindow(QStringLiteral("TkvPR002H"), false, true, false);
}

void TkvPR002::OpenImage()
{
    postFirst();
    // The shop's pictures once the link names the shop's database.
    openProductWindow(
        ShowsYlosProductPictures() ? QStringLiteral("TkvPR008IyLos") : QStringLiteral("TkvPR008I"), true, true, false);
}

void TkvPR002::OpenLinkedFiles()
{
    SaveChanges();
    const QString code = m_products->Codigo->AsString();
    // An empty code would lead to "Productos/" itself, the parent of every product's folder,
    // instead of one such as "Productos/A100".
    if (!code.isEmpty())
        OpenLinkedFilesFolder(QStringLiteral("Productos/") + code, WindowAsk());
}

void TkvPR002::OpenUnitsOfMeasure()
{
    OpenUnitsOf(m_products->UnidadMedidaVenta->AsString());
}

// Takes the unit as a parameter so that callers can open the window on a unit other than the sales
// one. The key is the pair of product code and unit, with the code read after the post.
void TkvPR002::OpenUnitsOf(const QString &unit)
{
    postFirst();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR003"), m_products);
    w->Link()->KeyValue = QVariantList {m_products->Codigo->AsString(), unit};
    w->ShowModule();
}

void TkvPR002::OpenQuantityDiscounts()
{
    // A product without a quantity discount code gets its own code as one: "A100" with an empty
    // CodDtoCantVent ends up with "A100" there. A code already set is kept, and a product with no
    // code yet is left alone.
    if (m_products->CodDtoCantVent->AsString().isEmpty() && !m_products->Codigo->AsString().isEmpty()) {
        if (!editing())
            m_products->Edit();
        m_products->CodDtoCantVent->setAsString(m_products->Codigo->AsString());
    }
    // Comes after the assignment above so that the new discount code is part of what is posted
    // before the window opens on it.
    postFirst();
    openProductWindow(QStringLiteral("TkvPR009"), true, true, false);
}

void TkvPR002::OpenStocks()
{
    TfwHourglass hourglass;
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR032"));
    w->Link()->KeyValue = m_products->Codigo->AsString();
    // Ends the wait cursor by hand before the modal run, because `hourglass` itself lives until
    // the method returns.
    hourglass.restore();
    ShowModuleModalOwned(w);
}

void TkvPR002::FindByReference()
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR012"));
    QVariant result;
    int answer = 0;
    // The callback writes to locals by reference, so it has to run before this call returns. It
    // also takes the result there, and `w` is not touched afterwards.
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        answer = modalResult;
        result = w->Link()->ResultValue;
    });
    if (answer != mrOk)
        return;
    // The typed code navigates: the product shown is not renamed.
    if (!editing())
        m_products->Edit();
    // The window may answer with a plain value or a list whose first item is the code: {"A100",
    // "X"} gives "A100". An empty list gives an empty string, since value(0) does not fail when
    // out of range.
    m_products->Codigo->setAsString(
        result.typeId() == QMetaType::QVariantList ? result.toList().value(0).toString() : result.toString());
}

void TkvPR002::OpenExplorer()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvPR011"));
    }
    // The explorer reads the product and the card's warehouse from its key.
    w->Link()->KeyValue = QVariantList {m_products->Codigo->AsString(), m_warehouse};
    w->ShowModule();
}

void TkvPR002::OpenECommerce()
{
    // Runs before the link kind is looked at, so pending changes are saved even when no shop is
    // linked and nothing opens.
    SaveChanges();
    switch (ECommerceLinkKind()) {
    case TECommerceLinkKind::PrestaShop:
        // PrestaShop finds the product by the identifier stored in its row, while the other link
        // uses the product code. That is why ECommerceAvailable asks for a non-null eCommerceId in
        // this case only.
        OpenPrestaShopProduct(m_products->eCommerceId->Value());
        break;
    case TECommerceLinkKind::Ylos:
        OpenYlosProduct(m_products->Codigo->AsString());
        break;
    case TECommerceLinkKind::None:
        break;
    }
}

// The answer depends on the product shown as well as on the settings: with PrestaShop it can
// change from one row to the next, so it has to be asked again after moving.
bool TkvPR002::ECommerceAvailable() const
{
    switch (ECommerceLinkKind()) {
    case TECommerceLinkKind::PrestaShop:
        return CanOpenPrestaShopProduct() && !m_products->eCommerceId->IsNull();
    case TECommerceLinkKind::Ylos:
        return CanOpenYlosProduct();
    case TECommerceLinkKind::None:
        break;
    }
    return false;
}

void TkvPR002::CopyPrevious()
{
    // With no previous product the code is empty, and CopyProductFrom returns without doing
    // anything.
    CopyProductFrom(m_previousCode);
}

void TkvPR002::CopyModel()
{
    TfwHourglass hourglass;
    // The cast is unchecked: it holds only as long as the class name "TkvPR002M" creates a
    // TkvPR002M.
    auto *dialog = static_cast<TkvPR002M *>(CreateModule(QStringLiteral("TkvPR002M")));
    QString model;
    int answer = 0;
    hourglass.restore();
    ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        answer = modalResult;
        model = dialog->GetModel();
    });
    if (answer == mrOk)
        CopyProductFrom(model);
}

void TkvPR002::Duplicate()
{
    // Saving comes first so that the key below is the code the row has after the save.
    SaveChanges();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR002D"));
    w->Link()->KeyValue = m_products->Codigo->AsString();
    ShowModuleModalOwned(w);
}

// Fills a new row from the product `source` in two stages: first the fields, into the row still
// being inserted, then the tariffs and variants, which are stored under the new code and so need
// the row posted. A source with neither leaves the row unposted by this method, open for the user
// to finish.
void TkvPR002::CopyProductFrom(const QString &source)
{
    if (m_products->State() != dataset::DataSetState::Insert || source.trimmed().isEmpty())
        return;
    TfwHourglass hourglass;
    // Created on the first copy and kept for later ones, with the card as its owner. Each use is
    // closed by the guard below, not destroyed.
    if (!m_modelCopy)
        m_modelCopy = new TProductModelCopy(this, m_products->Connection());
    // Closes the copier on every way out from here on, including the early return when CopyFields
    // fails and an exception from copying the rows.
    struct CloseAtEnd {
        TProductModelCopy *copy;
        ~CloseAtEnd() { copy->Close(); }
    } closeAtEnd {m_modelCopy};
    // Read once so that the fields, tariffs and variants all come from the same company.
    const int company = CurrentCompany;
    if (!m_modelCopy->CopyFields(company, source, *m_products))
        return;
    const auto copyRows
        = [this, company, &source](void (TProductModelCopy::*copy)(int, const QString &, const QString &)) {
              // Posts for the first set of rows copied. When the source has both tariffs and
              // variants, the second call normally finds the row already posted and just copies.
              if (editing())
                  m_products->Post();
              // Read after the post, so the rows are filed under the code the product was stored
              // with.
              const QString code = m_products->Codigo->AsString();
              // The new product is shown again whatever the copy of its rows did.
              struct ShowAgain {
                  TkvPR002 *card;
                  QString code;
                  ~ShowAgain()
                  {
                      // Destructors are noexcept by default, so an exception leaving this one
                      // would terminate the program, even with no other error under way.
                      try {
                          card->Products()->SelectByPKOrRaise(code);
                          card->RefreshData();
                      } catch (...) {
                          // The copy's own error is the one reported.
                      }
                  }
              } showAgain {this, code};
              (m_modelCopy->*copy)(company, source, code);
          };
    if (m_modelCopy->HasTariffs(company, source))
        copyRows(&TProductModelCopy::CopyTariffs);
    if (m_modelCopy->HasVariants(company, source))
        copyRows(&TProductModelCopy::CopyVariants);
}

// Works out the product's own cost if it is a kit and, on the second option, the cost of the kits
// that contain it. A product that is not a kit skips the first part but can still start the
// second.
void TkvPR002::CalculateKitCost()
{
    SaveChanges();
    const QString code = m_products->Codigo->AsString();
    if (code.isEmpty())
        return;
    TfwOptionsDialog dialog;
    dialog.Caption = QStringLiteral("Calcular Coste");
    dialog.SetMessage(QStringLiteral("¿Calcular Coste de ") + code + u' ' + m_products->Nombre->AsString() + u'?');
    dialog.DlgType = mtConfirmation;
    dialog.Options
        = {QStringLiteral("&Solo de este"), QStringLiteral("&De este y de todos los Conjuntos en que participe")};
    dialog.OptionIndex = 0;
    if (!dialog.Execute())
        return;
    const int company = CurrentCompany;
    if (m_products->IsKit()) {
        // Leaves the whole method, so a call made during a recalculation skips the containing kits
        // as well.
        if (m_recalculating)
            return;
        const Currency cost = TspGetCosteActualConjunto(this, m_products->Connection()).Execute(company, code);
        // Puts the flag back when the block ends, also if the post or a tariff step throws. A flag
        // left set would make every later calculation for a kit return at once.
        const QScopedValueRollback<bool> guard(m_recalculating, true);
        m_products->Edit();
        m_products->TCCosteEstandard->setAsCurrency(cost);
        // The cost is posted before the tariffs are recalculated and before the containing kits
        // are processed, so those steps find the new cost already stored.
        m_products->Post();
        m_products->RecalculateSalesTariff(true, true);
        if (m_products->RecalculateSpecialTariffs(true))
            RefreshLinkedModules();
    }
    // Outside the kit block on purpose of order: with kit K1 used in K2, K1's cost is stored first
    // and the procedure for the containing kits then runs with K1's code.
    if (dialog.OptionIndex == 1) {
        TfwHourglass hourglass;
        TspRecalcularCosteConjuntosDelElemento(this, m_products->Connection()).Execute(company, code);
    }
}

} // namespace talvo
