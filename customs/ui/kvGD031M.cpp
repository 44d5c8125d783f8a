/*
 * Edits one movement of a container in a card window and leaves the rules to a movement editor.
 * mfOnCreate builds the editor for the window's kind and hangs its dataset, product button and
 * menus on the window; LoadData then settles the container and opens a new or a stored movement.
 * Invoicing and printing save pending edits first, so the editor and the reports work on stored
 * data. After a load, a data change or an invoicing step, updateCommands asks the editor again
 * which of the two invoicing commands may run.
 */
#include "customs/ui/kvGD031M.h"

#include <QMenu>

#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "customs/ui/kvGD031.h"
#include "framework/data/fwContext.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customs {

TkvGD031MBase::TkvGD031MBase(TGdaMovementKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
    , m_kind(kind)
{
}

void TkvGD031MBase::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QString::fromUtf8(GdaMovementKindInfo(m_kind).caption));
    KeyFieldNames = QStringLiteral("Numero;Linea");
    // A master of another type, or none at all, makes this cast null. The editor then starts
    // without a shared container, and LoadData selects one from the link's key.
    m_editor = new TpcGdaMovementEditor(
        this, SessionContext(), qobject_cast<TdcGDAContenedores *>(Link()->Master.data()), m_kind);
    m_editor->Ask = WindowAsk();
    DataSets()->Add(m_editor->Movement()->DataSet());
    SetMainDataSet(m_editor->Movement()->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Producto;ProductoNombre"));
    // When the editor picks from stock, the product button loses its edit module and runs
    // PickProduct, so the product comes from what the container holds.
    if (m_editor->PicksFromStock())
        if (TfwFieldAnnex *annex = FieldAnnexOf(m_editor->Movement()->Producto)) {
            annex->EditModule.clear();
            annex->OnButtonClick = [this](TfwFieldAnnex &) { PickProduct(); };
        }
    buildMenus();
}

QAction *TkvGD031MBase::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // The key is the menu title without its ampersand, a slash and the caption: "&Imprimir" with
    // "Movimiento" gives "Imprimir/Movimiento". updateCommands looks actions up by these exact
    // texts, so a caption changed here must be changed there too, or its action is no longer found
    // and keeps its last enabled state.
    m_commands.insert(QString(menu->title()).remove(QLatin1Char('&')).trimmed() + QLatin1Char('/') + caption, action);
    return action;
}

void TkvGD031MBase::buildMenus()
{
    QMenu *movement = AddMenu(QStringLiteral("&Movimiento"), QStringLiteral("MenuMovimiento"));
    command(movement, QStringLiteral("Documentos Adjuntos"), QStringLiteral("Alt+F6"), [this] {
        SaveChanges();
        // The folder path is read after the save, from the movement's own key: Numero 12 and Linea
        // 3 give "GDA Contenedores/12/3".
        const TdcGDAMovimientos &m = *m_editor->Movement();
        OpenLinkedFilesFolder(
            QStringLiteral("GDA Contenedores/") + m.Numero->AsString() + u'/' + m.Linea->AsString(), WindowAsk());
    });
    AddMenuSeparator(movement);
    command(movement, QStringLiteral("Facturar"), QStringLiteral("Ctrl+F"), [this] { InvoiceMovement(); });
    command(movement, QStringLiteral("Retroceder Facturación"), QString(), [this] { UndoInvoicing(); });
    const TGdaMovementKindInfo &info = GdaMovementKindInfo(m_kind);
    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("MenuImprimir"));
    // A kind without a class for an entry still shows that entry, but disabled: a null or empty
    // class name becomes an empty string here.
    const auto printCommand = [this, print](const char *caption, const char *className) {
        const QString target = QString::fromLatin1(className);
        QAction *action = command(print, QString::fromUtf8(caption), QString(), [this, target] { Print(target); });
        action->setEnabled(!target.isEmpty());
    };
    printCommand("Solicitud", info.printSolicitud);
    printCommand("Movimiento", info.printMovimiento);
    printCommand("Etiquetas", info.printEtiquetas);
    // The other kinds, SalidaRPA included, do not get this entry at all, not even disabled.
    if (m_kind == TGdaMovementKind::Salida)
        printCommand("Albarán", info.printAlbaran);
}

void TkvGD031MBase::Print(const QString &className)
{
    // This test comes before the save, so a class that cannot be opened leaves pending edits
    // untouched.
    if (className.isEmpty() || !IsModuleClassRegistered(className))
        return;
    // Declared outside the block because the hourglass must end before the modal window shows,
    // while the window itself is still needed.
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SaveChanges();
        w = CreateModule(className);
        // The two filters narrow the report to this one movement. A window that is not a page
        // report opens without them.
        if (auto *report = qobject_cast<TfwCustomPageReportForm *>(w)) {
            const TdcGDAMovimientos &m = *m_editor->Movement();
            const QString table = QStringLiteral("GDAMovimientos");
            report->GetPresetFilters()->Add(table, QStringLiteral("Numero"), m.Numero->AsString());
            report->GetPresetFilters()->Add(table, QStringLiteral("Linea"), m.Linea->AsString());
        }
    }
    ShowModuleModalOwned(w);
    RefreshData();
}

void TkvGD031MBase::InvoiceMovement()
{
    // Saved before the question, so declining it still leaves the movement stored, only not
    // invoiced.
    SaveChanges();
    if (!m_editor->ConfirmInvoicing())
        return;
    int lines = 0;
    {
        TfwHourglass hourglass;
        lines = m_editor->InvoiceMovement();
    }
    // The billing window opens only if lines were made. It gets the editor's container as master
    // and so works on the same container instead of looking one up by key.
    if (lines > 0 && IsModuleClassRegistered(QStringLiteral("TkvGD031F")))
        ShowModuleModalOwned(CreateModule(QStringLiteral("TkvGD031F"), m_editor->Container()));
    // The reread also happens when no line was made, and it must precede updateCommands, which
    // judges by the movement's current state.
    m_editor->Reread();
    updateCommands();
}

void TkvGD031MBase::UndoInvoicing()
{
    SaveChanges();
    m_editor->UndoInvoicing();
    updateCommands();
}

void TkvGD031MBase::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvGD031MBase::updateCommands()
{
    // The editor is null until mfOnCreate has built it; a data change before that has no commands
    // to update.
    if (!m_editor)
        return;
    if (QAction *a = Command(QStringLiteral("Movimiento/Facturar")))
        a->setEnabled(m_editor->CanInvoice());
    if (QAction *a = Command(QStringLiteral("Movimiento/Retroceder Facturación")))
        a->setEnabled(m_editor->CanUndoInvoicing());
}

void TkvGD031MBase::PickProduct()
{
    if (!IsModuleClassRegistered(QStringLiteral("TkvGD031S")))
        return;
    auto *pick = qobject_cast<TkvGD031S *>(CreateModule(QStringLiteral("TkvGD031S"), m_editor->Container()));
    if (!pick)
        return;
    ShowModuleModalOwned(pick, {}, [this, pick](int modalResult) {
        // OK alone is not enough: with a closed or empty stock query there is no current row to
        // take, and the movement stays as it was.
        const dataset::DataSet *rows = pick->Stock()->Query();
        if (modalResult == mrOk && rows->Active() && !rows->IsEmpty())
            m_editor->TakeStockRow(GdaStockPickOf(*pick->Stock()));
    });
}

void TkvGD031MBase::LoadData()
{
    TfwMFData::LoadData();
    const QVariantList key = HasLinkKey() ? Link()->KeyValue.toList() : QVariantList();
    // A shared container already stands on its record, so only a window without one selects the
    // container from the first element of the key.
    const bool shared = qobject_cast<TdcGDAContenedores *>(Link()->Master.data()) != nullptr;
    if (!shared && !key.isEmpty())
        m_editor->SelectContainer(key.at(0).toInt());
    if (Link()->Mode() == QStringLiteral("NUEVO") || (key.size() >= 2 && key.at(1).toInt() == 0))
        m_editor->OpenNew();
    else if (key.size() >= 2)
        m_editor->OpenExisting(key.at(0).toInt(), key.at(1).toInt());
    updateCommands();
}

// The window stays on the movement it was opened for; a request to move in either direction only
// beeps.
void TkvGD031MBase::NavigateRecord(int)
{
    WarningBeep();
}

QString TkvGD031MBase::BuildDefaultLayout() const
{
    m_editor->Movement()->ReadColumnSizes();
    TfwCardLayoutDescription card;
    // One layout serves all kinds, as m_kind is not consulted here. A field added for one kind
    // therefore appears in the description for the others too.
    card.Groups = {
        {.Caption = QStringLiteral("Movimiento"),
            .Rows = {CardLayoutRow({"Numero", "Linea", "Fecha"}), CardLayoutRow({"Tipo", "OrigenDestino"}),
                CardLayoutRow({"Producto", "ProductoNombre"}),
                CardLayoutRow({"PartidaArencelaria", "PartidaArencelariaNombre"}),
                CardLayoutRow({"Bultos", "Envase", "Unidades"}), CardLayoutRow({"Cantidad", "CantidadBruta", "Valor"}),
                CardLayoutRow({"Almacen", "Zona", "Ubicacion"}),
                CardLayoutRow({"AlmacenOrigenDestino", "AlmacenOrigenDestinoZona", "AlmacenOrigenDestinoUbicacion"})}},
        {.Caption = QStringLiteral("Autorización"),
            .Rows = {CardLayoutRow({"FechaSolicitudAutorizacion", "FechaAutorizado"}),
                CardLayoutRow({"DVDSalida", "SReferencia", "CMR"}),
                CardLayoutRow({"RPAOperacion", "RPALineaSalida", "RPADuracionPrevista"}),
                CardLayoutRow({"RPAResultado", "RPAMerma"})}},
        {.Caption = QStringLiteral("Transporte"),
            .Rows = {CardLayoutRow({"Transportista", "Matricula"}), CardLayoutRow({"Conductor", "ConductorNIF"}),
                CardLayoutRow({"Precintos"}), CardLayoutRow({"OperarioControl", "Operarios"})}},
        {.Caption = QStringLiteral("Destinatario"),
            .Rows
            = {CardLayoutRow({"DestinatarioCodigo", "DestinatarioNombre"}), CardLayoutRow({"DestinatarioDireccion"}),
                CardLayoutRow({"DestinatarioDireccion2"}), CardLayoutRow({"DestinatarioCP", "DestinatarioPoblacion"}),
                CardLayoutRow({"DestinatarioEstado", "DestinatarioPais"}),
                CardLayoutRow({"DestinatarioResponsable", "DestinatarioTelefono"})}},
    };
    card.Rows = {CardLayoutRow({"Comentario"})};
    return BuildDescribedLayout(card);
}

} // namespace talvo::customs
