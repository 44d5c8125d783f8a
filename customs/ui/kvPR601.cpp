/*
 * Edits a deposit as a header card above an editable grid of its lines, with menu commands for its
 * customer, its product and the deposit itself. A controller owns the work on the header, line and
 * variables datasets and reaches back to the window through the functions set in mfOnCreate. A
 * link key, the remembered key, the finder and a typed number all end in the controller's
 * SelectDeposit, while record navigation moves the header first and then selects its lines.
 * DataChanged switches the commands according to whether the deposit is closed.
 */
#include "customs/ui/kvPR601.h"

#include <QBoxLayout>
#include <QMenu>

#include "customs/dmDepositoAlmacen.h"
#include "customs/kvDepositoAlmacen.h"
#include "customs/ui/DepositReportWindows.h"
#include "customs/ui/kvPR601A.h"
#include "documents/DocumentReports.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "shell/core/SessionState.h"

namespace talvo::customs {

TkvPR601::TkvPR601(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvPR601::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Depositos Aduana"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    m_controller = new TpcEdicionDepositoAlmacen(this, SessionContext(), State().UserCentre());
    // The controller asks, shows messages, saves, opens modules and moves the focus only through
    // functions like these, so it needs no knowledge of the card. They capture the window and must
    // not be called once it is gone.
    m_controller->Ask = WindowAsk();
    m_controller->ShowMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    m_controller->EditingNumber = [this] { return CardFieldHasFocus(*this, m_controller->Cab()->Numero); };
    m_controller->SaveChanges = [this] { SaveChanges(); };
    m_controller->OpenModule = [](const QString &className, const QVariant &key) { OpenModuleWindow(className, key); };
    m_controller->FocusNumber = [this] { FocusCardField(*this, m_controller->Cab()->Numero); };

    TdcDepositoAlmacenCab *cab = m_controller->Cab();
    DataSets()->Add(cab->DataSet());
    DataSets()->Add(m_controller->Lin()->DataSet());
    DataSets()->Add(m_controller->Variables());
    SetMainDataSet(cab->DataSet());
    SetCaptionFields(QStringLiteral("VenNombre;Numero"));
    if (actFind)
        actFind->setEnabled(true);
    // The number's button runs this window's finder in place of an edit module, so choosing a
    // deposit there moves the card to it.
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    // Here only the click is replaced; the annex keeps its edit module, unlike the one of Numero
    // above.
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_controller->Lin()->Albaran))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { m_controller->OpenDeliveryNote(); };
    buildMenus();

    auto *source = new dataset::DataSource(this);
    source->setDataSet(m_controller->Lin()->DataSet());
    // The grid is created here, so that it exists for the column layout, but it joins the window's
    // layout only in AfterConstruction.
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(source);
    // The flags are added to the grid's present options; assigning them alone would switch the
    // others off.
    m_grid->SetOptions(m_grid->Options() | dgEditing | dgAlwaysShowEditor | dgTabs);
    ApplyGridColumnLayout(
        {{.Field = QStringLiteral("TipoMov")}, {.Field = QStringLiteral("Fecha")},
            {.Field = QStringLiteral("DUA"), .Chars = 12}, {.Field = QStringLiteral("Producto")},
            {.Field = QStringLiteral("Descripcion"), .Chars = 28}, {.Field = QStringLiteral("Almacen"), .Chars = 8},
            {.Field = QStringLiteral("Partida"), .Chars = 12}, {.Field = QStringLiteral("Unidades")},
            {.Field = QStringLiteral("Cantidad")}, {.Field = QStringLiteral("CantidadDUA")},
            {.Field = QStringLiteral("Precio")}, {.Field = QStringLiteral("Importe")},
            {.Field = QStringLiteral("Situacion")}, {.Field = QStringLiteral("Destinatario")},
            {.Field = QStringLiteral("Albaran"), .Chars = 12}},
        m_grid);
    SetRoomBelowDesign(QSize(960, 300));
}

void TkvPR601::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    // Fixes the card's height as a minimum before the grid is added. The grid has stretch factor
    // 1, so it takes the spare height, and a low window cannot squeeze the card below its design.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

QAction *TkvPR601::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // The caption goes into the key as it stands, dots included: "&Acciones" and "Cerrar..." give
    // "Acciones/Cerrar...". DataChanged looks actions up by these texts, so both places must
    // change together.
    m_commands.insert(QString(menu->title()).remove(QLatin1Char('&')).trimmed() + QLatin1Char('/') + caption, action);
    return action;
}

void TkvPR601::openWindow(const QString &className, const QVariant &key)
{
    // Saves before the class is checked, so pending edits are stored even when no window opens.
    SaveChanges();
    if (!IsModuleClassRegistered(className))
        return;
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
        // An invalid key means there is no customer or product to show; the link's key is then
        // left alone and the window opens without one.
        if (key.isValid())
            w->Link()->KeyValue = key;
    }
    w->ShowModule();
}

void TkvPR601::buildMenus()
{
    TdcDepositoAlmacenCab *cab = m_controller->Cab();
    TdcDepositoAlmacenLin *lin = m_controller->Lin();
    // This function and the next run when a command is chosen, not when the menu is built, so they
    // follow the current record. Customer code 430 gives the key 430, while code 0 gives an
    // invalid value, which openWindow does not pass on.
    const auto customer = [cab] {
        const int code = cab->VenCliente->AsInteger();
        return code != 0 ? QVariant(code) : QVariant();
    };
    const auto product = [lin] {
        // The lines may not be open yet, so the dataset is tested before the field is read. A
        // blank product code counts as none.
        const QString code = lin->DataSet()->Active() ? lin->Producto->AsString().trimmed() : QString();
        return code.isEmpty() ? QVariant() : QVariant(code);
    };
    QMenu *customers = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuCliente"));
    command(customers, QStringLiteral("Ficha"), QString(),
        [this, customer] { openWindow(QStringLiteral("TkvVE002"), customer()); });
    AddMenuSeparator(customers);
    command(customers, QStringLiteral("Consumo Ventas"), QString(),
        [this, customer] { openWindow(QStringLiteral("TkvVE002C"), customer()); });
    command(customers, QStringLiteral("Histórico Ventas"), QString(),
        [this, customer] { openWindow(QStringLiteral("TkvVE002H"), customer()); });

    QMenu *products = AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto"));
    command(products, QStringLiteral("Ficha"), QString(),
        [this, product] { openWindow(QStringLiteral("TkvPR002"), product()); });
    AddMenuSeparator(products);
    command(products, QStringLiteral("Consumo Ventas"), QString(),
        [this, product] { openWindow(QStringLiteral("TkvPR002C"), product()); });
    command(products, QStringLiteral("Histórico Ventas/Compras"), QString(),
        [this, product] { openWindow(QStringLiteral("TkvPR002H"), product()); });

    QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("MenuAcciones"));
    command(actions, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { NewDeposit(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Insertar Línea..."), QStringLiteral("Ctrl+Insert"), [this] { InsertLine(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Imprimir Etiquetas..."), QStringLiteral("Ctrl+I"), [this] { PrintLabels(); });
    command(actions, QStringLiteral("Imprimir Cartas..."), QStringLiteral("Ctrl+T"), [this] { PrintLetter(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Facturar..."), QStringLiteral("Ctrl+F"), [this] { Invoice(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Cerrar..."), QString(), [this] {
        // Closing changes which commands apply, so DataChanged is called right after it to switch
        // them; reopening below does the same.
        m_controller->CloseDeposit();
        DataChanged();
    });
    command(actions, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [this] {
        m_controller->ReopenDeposit();
        DataChanged();
    });
}

void TkvPR601::DataChanged()
{
    TfwMFData::DataChanged();
    // There is no controller until mfOnCreate has made it, and a data change before that has no
    // state to show.
    if (!m_controller)
        return;
    // On a closed deposit, inserting, invoicing and closing are disabled and only reopening is
    // offered; on an open one it is the reverse. New deposits and printing are not touched by this
    // state.
    const bool closed = m_controller->Closed();
    for (const char *path : {"Acciones/Insertar Línea...", "Acciones/Facturar...", "Acciones/Cerrar..."})
        if (QAction *a = Command(QString::fromUtf8(path)))
            a->setEnabled(!closed);
    if (QAction *a = Command(QStringLiteral("Acciones/Retroceder...")))
        a->setEnabled(closed);
}

void TkvPR601::NewDeposit()
{
    // Pending edits of the current deposit are stored before the header moves to the new record.
    SaveChanges();
    AppendMainRecord();
}

void TkvPR601::InsertLine()
{
    m_controller->InsertDepositLine();
}

void TkvPR601::PrintLabels()
{
    // Declared outside the block so that the hourglass ends before the modal window shows.
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SaveChanges();
        w = CreateModule(QStringLiteral("TkvPR601E"));
        // Filtered by the deposit number alone, so the labels cover the whole deposit and not just
        // the current line. A window that is not a page report opens without the filter.
        if (auto *labels = qobject_cast<TfwCustomPageReportForm *>(w))
            labels->GetPresetFilters()->Add(QStringLiteral("DepositoAlmacenLin"), QStringLiteral("Numero"),
                m_controller->Cab()->Numero->AsString());
    }
    ShowModuleModalOwned(w);
    RefreshData();
}

void TkvPR601::PrintLetter()
{
    TdcDepositoAlmacenLin *lin = m_controller->Lin();
    // A letter belongs to one line, so it needs open lines and a current line with a number; Linea
    // 0 counts as no line. The test precedes the save, so nothing is stored when there is no
    // letter to print.
    if (!lin->DataSet()->Active() || lin->Linea->AsInteger() == 0)
        return;
    SaveChanges();
    auto *w = qobject_cast<TkvPR601C *>(CreateModule(QStringLiteral("TkvPR601C")));
    if (!w)
        return;
    w->Prepare(m_controller->Cab()->Numero->AsString(), lin->Linea->AsInteger(), 1);
    w->Link()->Command = ClassName();
    ShowModuleModalOwned(w);
}

void TkvPR601::Invoice()
{
    // Saved before the line is checked and handed over, so the invoicing works on the stored
    // header and line.
    SaveChanges();
    TdcDepositoAlmacenLin *lin = m_controller->Lin();
    if (!lin->DataSet()->Active() || lin->IsEmpty())
        return;
    const QString numero = TkvPR601A::InvoiceDepositLine(&m_controller->Connection(), m_controller->Context(),
        m_controller->Ask, *m_controller->Cab(), *lin, *m_controller->FirstEntry());
    // An empty number means no delivery note came back; the card is left as it is and no window
    // opens.
    if (numero.isEmpty())
        return;
    // Reread before the note's window opens, so the card already shows the invoiced state while
    // staying on the same line.
    m_controller->ReloadKeepingLine();
    OpenModuleWindow(QStringLiteral("TkvVE302"), numero);
    RefreshData();
}

// ---- framework overrides

void TkvPR601::selectDeposit(const QVariant &key)
{
    // A finder or an opener hands over the number, alone or first of a list.
    const QVariant numero = documents::SingleKey(key);
    // An invalid or null key, such as the one left by a cancelled finder, keeps the current
    // deposit in the card.
    if (numero.isValid() && !numero.isNull())
        m_controller->SelectDeposit(numero);
}

void TkvPR601::Find()
{
    SaveChanges();
    if (!IsModuleClassRegistered(QStringLiteral("TkvPR610")))
        return;
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR610"));
    // Stays invalid unless the finder closes with OK, and selectDeposit ignores an invalid value,
    // so cancelling changes nothing.
    QVariant chosen;
    ShowModuleModalOwned(
        find,
        [&] {
            // The finder gets its mode, caller and starting number before it is shown, and hands
            // its choice back in the link's ResultValue.
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
            find->Link()->CallerClass = ClassName();
            find->Link()->KeyValue = m_controller->Cab()->Numero->Value();
        },
        [&](int modalResult) {
            if (modalResult == mrOk)
                chosen = find->Link()->ResultValue;
        });
    // The deposit is selected here and not in the callback, once the finder has closed and the
    // modal call has returned.
    selectDeposit(chosen);
}

void TkvPR601::GoToKey()
{
    SaveChanges();
    // Cancelling gives no value and a blank text fails the second test; both leave the current
    // deposit. The trim serves the test only, and the controller receives the text as typed.
    if (const std::optional<QString> typed = AskRecordToGoTo(m_controller->Cab()->Numero->AsString());
        typed && !typed->trimmed().isEmpty())
        m_controller->SelectDeposit(*typed);
    FocusActiveEditor(this);
}

void TkvPR601::LoadData()
{
    TfwMFData::LoadData();
    // The link's key comes first, and the key remembered from the last use serves only when the
    // link has none.
    selectDeposit(HasLinkKey() ? Link()->KeyValue : LastKey);
    // If neither key led to a deposit, the header is still closed. The controller is then called
    // with an invalid key, so that opening the window does not end without a selection.
    if (!m_controller->Cab()->DataSet()->Active())
        m_controller->SelectDeposit(QVariant());
}

void TkvPR601::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    // The base reload is followed by the controller's own, which keeps the current line, so a
    // refresh does not throw the user back to another line of the grid.
    m_controller->ReloadKeepingLine();
}

void TkvPR601::NavigateRecord(int direction)
{
    TdcDepositoAlmacenCab *cab = m_controller->Cab();
    // The header must move first, because the lines are selected by the number it then holds;
    // without the second step the grid would still show the previous deposit's lines. At the end
    // of the records the move fails, the window beeps and the lines stay.
    if (cab->Navigate(direction))
        m_controller->SelectDepositLines(cab->Numero->AsString());
    else
        WarningBeep();
}

void TkvPR601::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->GetDeleteConfirmation(ds, text);
}

QString TkvPR601::BuildDefaultLayout() const
{
    m_controller->Cab()->ReadColumnSizes();
    TfwCardLayoutDescription card;
    // SumaImportes and StockActual belong to the controller's variables and not to the header, so
    // their two rows name that dataset by its object name. The other rows give no dataset.
    const QString variables = m_controller->Variables()->objectName();
    card.Groups = {
        {.Caption = QStringLiteral("Deposito"),
            .Rows = {CardLayoutRow({"Numero", "Serie", "Estado"}), CardLayoutRow({"Fecha", "Centro", "Almacen"}),
                CardLayoutRow({"Moneda", "Cotizacion", "Agente"}), CardLayoutRow({"SuReferencia"})}},
        {.Caption = QStringLiteral("Cliente"),
            .Rows
            = {CardLayoutRow({"VenCliente", "FraCliente"}), CardLayoutRow({"VenNombre"}), CardLayoutRow({"VenDirec1"}),
                CardLayoutRow({"VenCPostal", "VenPoblacion"}), CardLayoutRow({"NIF", "VenTelefono"}),
                CardLayoutRow({"FormaPago", "RegimenIVA"}), CardLayoutRow({"TipoFra", "AgrupaAlbaranes"})}},
        {.Caption = QStringLiteral("Totales"),
            .Rows = {CardLayoutRow({"SumaImportes"}, variables), CardLayoutRow({"StockActual"}, variables)}},
    };
    card.Rows = {CardLayoutRow({"Comentario"})};
    // Marks Comentario, the last cell of the last row, as the one that fills. This has to follow
    // the assignment above, since an empty list has no last row to reach.
    card.Rows.last().last().Fill = true;
    return BuildDescribedLayout(card);
}

} // namespace talvo::customs
