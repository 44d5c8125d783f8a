/*
 * Runs the card of one VAT-book invoice, received or issued, on top of a rules object that owns
 * the decisions about the data. mfOnCreate fixes the book, creates the rules and makes their
 * header the main data set and the master of the docked grids; menus and field buttons are hooked
 * last because they need the header's fields. An invoice is reached by the key Ejercicio, Libro,
 * Numero, coming from the link, the last record or the find window, and is loaded through
 * SelectInvoice. When the card serves a journal-entry line, the commands that would leave that
 * invoice are refused.
 */
#include "tax/ui/kvLDG561.h"

#include <QApplication>
#include <QMenu>
#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/TaxIdVerification.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDG561Rules.h"
#include "tax/ui/TaxWindowSupport.h"

namespace talvo::tax {

namespace {

// A page of the layout holding one embedded window.
QString dockPage(int page, const QString &caption, const QString &module)
{
    // The page number goes in first, filling both %1 marks; caption and module are then replaced
    // in a single pass, so a percent mark in the caption cannot be taken for a placeholder. Page 2
    // gives TabSheet2 holding Dock2.
    return QStringLiteral("      object TabSheet%1: TTabSheet\r\n"
                          "        Caption = '%2'\r\n"
                          "        object Dock%1: TfwDockPanel\r\n"
                          "          Align = alClient\r\n"
                          "          Module = '%3'\r\n"
                          "        end\r\n"
                          "      end\r\n")
        .arg(page)
        .arg(caption, module);
}

// Anything that is not a list, an unset key included, becomes an empty list, so callers need only
// check the size before indexing.
QVariantList keyOf(const QVariant &key)
{
    return key.typeId() == QMetaType::QVariantList ? key.toList() : QVariantList {};
}

} // namespace

TkvLDG561::TkvLDG561(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvLDG561::~TkvLDG561() = default;

// Valid only once mfOnCreate has created the rules; before that m_rules is null.
TdcLDGFacturasCab *TkvLDG561::Header() const
{
    return &m_rules->Header();
}

void TkvLDG561::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // Asked here and kept, since IssuedBook is virtual: called from this class's constructor it
    // would give the received book for TkvLDG565 too.
    m_issued = IssuedBook();
    m_rules = new TkvLDGInvoiceCardRules(this, *SessionConnection, SessionContext(), m_issued);
    m_rules->Ask = WindowAsk();
    // Focus counts only for an edit inside this card, as another open card may have its own Numero
    // edit focused.
    m_rules->NumberFieldFocused = [this] {
        auto *edit = qobject_cast<TfwDBEdit *>(QApplication::focusWidget());
        return edit && isAncestorOf(edit) && edit->BoundField() == Header()->Numero;
    };
    m_rules->FocusNumberField = [this] {
        for (TfwDBEdit *edit : findChildren<TfwDBEdit *>())
            if (edit->BoundField() == Header()->Numero)
                edit->setFocus();
    };
    DataSets()->Add(Header()->DataSet());
    SetMainDataSet(Header()->DataSet());
    SetDockMaster(Header());
    SetModuleCaption(m_issued ? QStringLiteral("Factura Emitida") : QStringLiteral("Factura Recibida"));
    SetCaptionFields(QStringLiteral("Ejercicio;Numero;Nombre"));
    RememberRecord = true;
    // LoadData, SetEntryLine and Find rely on this order: position 0 is the year, 1 the book, 2
    // the number.
    KeyFieldNames = QStringLiteral("Ejercicio;Libro;Numero");
    buildMenus();
    hookButtons();
}

void TkvLDG561::buildMenus()
{
    // The account actions are shared by this menu and the popup of the Cuenta field, so both run
    // the same code; Extracto is the default in each.
    QMenu *account = AddMenu(QStringLiteral("Cuenta"), QStringLiteral("CuentaItem"));
    auto *popup = new QMenu(this);
    const struct {
        const char *caption, *name, *module;
    } accountItems[] = {
        {"Ficha", "FichaItem", "TkvLDG511"},
        {"Extracto", "ExtractoItem", "TkvLDG531"},
        {"Cartera", "CarteraItem", "TkvLDG511R"},
    };
    for (const auto &item : accountItems) {
        const QString module = QLatin1String(item.module);
        // `module` is captured by value because the loop variable is gone by the time the action
        // is triggered.
        QAction *action = AddAction(QLatin1String(item.caption), account, 0, -1, QLatin1String(item.name), QString(),
            [this, module](QAction *) { OpenAccountWindow(module); });
        popup->addAction(action);
        if (module == QLatin1String("TkvLDG531")) {
            account->setDefaultAction(action);
            popup->setDefaultAction(action);
        }
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(Header()->Cuenta))
        annex->PopupMenu = popup;
    QMenu *sii = AddMenu(QStringLiteral("SII"), QStringLiteral("SIIItem"));
    AddAction(QStringLiteral("Histórico de Envios"), sii, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this](QAction *) { ShowSIILog(); });
    AddAction(QStringLiteral("Reenviar al Sistema SII"), sii, 0, -1, QStringLiteral("ReenviarItem"), QString(),
        [this](QAction *) { ResendToSII(); });
    QMenu *invoice = AddMenu(QStringLiteral("Factura"), QStringLiteral("FacturaItem"));
    AddAction(QStringLiteral("Nueva"), invoice, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { NewInvoice(); });
    AddAction(QStringLiteral("Asiento"), invoice, 0, -1, QStringLiteral("AsientoItem"), QString(),
        [this](QAction *) { OpenEntry(); });
    AddAction(QStringLiteral("PDF"), invoice, 0, -1, QStringLiteral("PDFItem"), QStringLiteral("Alt+P"),
        [this](QAction *) { OpenPdf(); });
    // Created without a parent menu and then added to the module menu itself, so it sits beside
    // the submenus and not inside one.
    QAction *done = AddAction(QStringLiteral(" Conforme"), nullptr, 0, -1, QStringLiteral("ConformeItem"), QString(),
        [this](QAction *) { CloseModule(); });
    ModuleMenu()->addAction(done);
}

void TkvLDG561::hookButtons()
{
    TdcLDGFacturasCab *h = Header();
    // A field without an annex is passed over quietly; its command then has no button on the card.
    const auto button = [](dataset::Field *field, std::function<void()> run) {
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->OnButtonClick = [run](TfwFieldAnnex &) { run(); };
    };
    button(h->Numero, [this] { Find(); });
    button(h->NumeroVinculado, [this] { OpenTwin(); });
    button(h->SII_CSV, [this] { ShowSIILog(); });
    button(h->Asiento, [this] { OpenEntry(); });
    // Tested once, while the card is being created: a verifier installed later gives no button to
    // cards already open.
    if (HasTaxIdVerifier())
        button(h->NIF, [this] { VerifyTaxId(); });
}

// Puts the card in entry mode and then points the link at the same invoice, so that LoadData
// selects it again instead of the last record. The book in the key comes from the card, not from
// `line.Emitida`, so the caller must have created the card of the matching book.
void TkvLDG561::SetEntryLine(const TLDGEntryLineInvoice &line, bool created)
{
    m_rules->SetEntryLine(line, created);
    Link()->KeyValue = QVariantList {int(line.Ejercicio), m_issued ? 1 : 0, line.Numero};
}

void TkvLDG561::LoadData()
{
    TfwMFData::LoadData();
    // The link's key wins over the remembered one. The book at position 1 is not read, as the
    // rules already work on the card's book: {2024, 1, 57} selects year 2024, number 57. A key
    // with fewer than three parts selects 0, 0.
    QVariantList key = keyOf(HasLinkKey() ? Link()->KeyValue : LastKey);
    if (key.size() >= 3)
        m_rules->SelectInvoice(key.at(0).toInt(), key.at(2).toInt());
    else
        m_rules->SelectInvoice(0, 0);
}

void TkvLDG561::ReloadData()
{
    TfwMFData::ReloadData();
    TdcLDGFacturasCab *h = Header();
    // Selects the current invoice again by its own key; with no invoice on the card there is
    // nothing to repeat.
    if (h->Active() && !h->IsEmpty())
        m_rules->SelectInvoice(h->Ejercicio->AsInteger(), h->Numero->AsInteger());
}

void TkvLDG561::DataChanged()
{
    TfwMFData::DataChanged();
    // Which fields are locked can depend on the record, so the locks are applied again at each
    // data change.
    m_rules->ApplyLockedFields();
}

void TkvLDG561::UpdateEditActions()
{
    // The base class goes first, so that its own enabling cannot undo the two settings below.
    TfwMFData::UpdateEditActions();
    if (actGoTo)
        actGoTo->setEnabled(false);
    if (actFind)
        actFind->setEnabled(!m_rules->FromEntryLine());
}

bool TkvLDG561::CanClose()
{
    if (!TfwMFData::CanClose())
        return false;
    // Asked only once the base class has agreed to close, so the user gets no question about a
    // card that stays open anyway.
    return m_rules->ConfirmClosing(ModuleCaption());
}

void TkvLDG561::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // For other data sets the text stays as it came in, which leaves the docked grids free to word
    // their own question.
    if (ds == Header()->DataSet())
        text = QStringLiteral("¿Borrar Cabecera y Lineas?");
}

QString TkvLDG561::BuildDefaultLayout() const
{
    Header()->ReadColumnSizes();
    QStringList fields;
    for (const char *name : {"Ejercicio", "Numero", "Fecha", "FechaEmision", "Serie", "Documento", "HastaDocumento",
             "Cuenta", "Nombre", "TipoNIF", "NIF", "Pais", "Tipo", "Naturaleza", "IRPFBase", "IRPFPorc", "IRPFImporte",
             "Suplidos", "FinanciacionImporte", "PPagoImporte", "OtrosImpuestos", "ImporteFactura", "Asiento",
             "NumeroVinculado", "TipoOperacion349", "DescripcionOperacion", "SII_Estado", "SII_CSV"})
        fields << QString::fromLatin1(name);
    // The standard layout ends by closing three nested objects. Those closing lines are cut off,
    // the pages of the sub-windows are added where they stood, and the lines are put back.
    QString layout = BuildStandardCardLayout(*Header()->DataSet(), fields);
    // The sub-windows go on pages of their own after the header's.
    const QString closing = QStringLiteral("    end\r\n  end\r\nend\r\n");
    // The comparison is exact, indentation and line ends included. If the standard layout ever
    // ends differently, the card opens with the header only, without its Bases, IVA Caja and
    // Efectos pages.
    if (!layout.endsWith(closing))
        return layout;
    layout.chop(closing.size());
    layout += dockPage(
        2, QStringLiteral("Bases"), m_issued ? QStringLiteral("TkvLDG561LE") : QStringLiteral("TkvLDG561LR"));
    layout += dockPage(3, QStringLiteral("IVA Caja"), QStringLiteral("TkvLDG561CI"));
    layout += dockPage(4, QStringLiteral("Efectos"), QStringLiteral("TkvLDG561C"));
    return layout + closing;
}

// ---- commands

void TkvLDG561::OpenAccountWindow(const QString &className)
{
    const QString account = Header()->Active() ? Header()->Cuenta->AsString().trimmed() : QString();
    if (account.isEmpty())
        return;
    TfwModuleForm *window = CreateModule(className);
    // The key is set before the window is shown, so that it is there when the window loads.
    window->Link()->KeyValue = account;
    window->ShowModule();
}

void TkvLDG561::ShowSIILog()
{
    // Pending edits are saved first, because the log works on this same header as its master.
    SaveChanges();
    ShowSIIInvoiceLog(Header());
}

void TkvLDG561::ResendToSII()
{
    m_rules->ResendToSII();
}

void TkvLDG561::NewInvoice()
{
    if (m_rules->FromEntryLine()) {
        ShowInformation(QStringLiteral("No es posible realizar esta acción desde la Entrada de Asientos"));
        return;
    }
    NewRecord();
}

void TkvLDG561::OpenEntry()
{
    // Entry number 0 means the invoice has no journal entry to open. In entry mode the user is
    // already working from the entry.
    if (m_rules->FromEntryLine() || !Header()->Active() || Header()->Asiento->AsInteger() == 0)
        return;
    SaveChanges();
    TfwModuleForm *entry = CreateModule(QStringLiteral("TkvLDG521"));
    entry->Link()->KeyValue = QVariantList {Header()->Ejercicio->AsInteger(), Header()->Asiento->AsInteger()};
    entry->ShowModule();
}

void TkvLDG561::OpenPdf()
{
    if (!Header()->Active() || Header()->Numero->AsInteger() == 0)
        return;
    // The viewer gets the header as its master instead of a key, so it follows the card's own
    // invoice.
    CreateModule(QStringLiteral("TkvLDG561V"), Header())->ShowModule();
}

void TkvLDG561::OpenTwin()
{
    if (m_rules->FromEntryLine())
        RaiseStop(QStringLiteral("No permitido desde la Entrada de Asientos"));
    const int twin = Header()->Active() ? Header()->NumeroVinculado->AsInteger() : 0;
    if (twin == 0)
        return;
    SaveChanges();
    // The twin lies in the opposite book, under the same year. From an issued invoice of 2024 with
    // NumeroVinculado 12, the received card opens on {2024, 0, 12}.
    TfwModuleForm *card = CreateModule(m_issued ? QStringLiteral("TkvLDG561") : QStringLiteral("TkvLDG565"));
    ShowModuleModalOwned(card, [&] {
        card->Link()->KeyValue = QVariantList {Header()->Ejercicio->AsInteger(), m_issued ? 0 : 1, twin};
    });
}

void TkvLDG561::VerifyTaxId()
{
    // Saved first so that the check reads posted values and the reload after a true result does
    // not meet a pending edit.
    SaveChanges();
    TdcLDGFacturasCab *h = Header();
    if (VerifyTaxIdWithAgency(h->TipoNIF->AsInteger(), h->NIF->AsString(), h->Nombre->AsString(), true))
        ReloadData();
}

void TkvLDG561::Find()
{
    if (m_rules->FromEntryLine())
        return;
    SaveChanges();
    TfwModuleForm *find = CreateModule(m_issued ? QStringLiteral("TkvLDG566") : QStringLiteral("TkvLDG562"));
    int result = 0;
    QVariantList key;
    // Result and key are copied out in the callback, while the find window still exists; `find` is
    // not touched after this call.
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        result = modalResult;
        key = keyOf(find->Link()->ResultValue);
    });
    // A cancelled search, or one that returns no full key, leaves the card on its present invoice.
    if (result == mrOk && key.size() >= 3)
        m_rules->SelectInvoice(key.at(0).toInt(), key.at(2).toInt());
}

void TkvLDG561::NavigateRecord(int direction)
{
    if (m_rules->FromEntryLine())
        return;
    // Navigate returns false when it cannot move, and the beep is then the only sign the user
    // gets.
    if (!Header()->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::tax
