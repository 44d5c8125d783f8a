/*
 * Shows and edits loyalty cards: their types and permitted operations, the card itself, its
 * movements and balances, a finder and a report. TkvTAR010 is the centre: it opens the movement,
 * history and balance windows with its own m_cards as their master, so they work on the same row
 * and connection. TkvTAR002 and TkvTAR015 also open without a master; they then make their own
 * components and load by the link's key. The finder either returns a key to findCard or opens the
 * card, depending on the link's mode. mfOnCreate builds the components and LoadData fills them, in
 * that order.
 */
#include "pos/ui/LoyaltyWindows.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/smartcard/fwSCard.h"
#include "pos/LoyaltyListing.h"
#include "pos/dmTarjetas.h"

namespace talvo::pos {

namespace {

// In this mode the finder hands the chosen key back to its caller; in any other it opens the card.
const QString kLookupMode = QStringLiteral("LOOKUP");
const QString kAlbaranMode = QStringLiteral("ALBARAN");
const QString kCardKey = QStringLiteral("TipoTarjeta;Numero");

TfwConnection *ownConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// The key a finder gave back (or a link carried): the card's type and number.
QVariantList cardKey(const QVariant &key)
{
    // A movement's key (type, number, date) is cut to (type, number). A shorter key stays short,
    // which selectCard takes as no card given.
    return KeyValues(key).mid(0, 2);
}

// Opens the card finder in lookup mode; the key chosen, or none.
QVariant findCard(const QVariant &current)
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvTAR011"));
    QVariant chosen;
    // The first callback fills the link before the finder is shown, the second reads the result
    // while the finder still exists. Without mrOk `chosen` stays invalid, and callers test
    // isValid() for that.
    ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->SetMode(kLookupMode);
            find->Link()->KeyValue = current;
        },
        [&](int result) {
            if (result == mrOk)
                chosen = find->Link()->ResultValue;
        });
    return chosen;
}

} // namespace

// ---- TkvTAR001

TkvTAR001::TkvTAR001(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvTAR001::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tipos de Tarjetas de Fidelización"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;PIN_Nueva;PIN;ATR;CodCliente;CodAplicacion;NumeroSerie;"));
    m_connection = ownConnection(this);
    m_types = TfwDataComponent::Create<TdcTarjetasTipos>(
        this, QStringLiteral("TarjetasTipos"), m_connection, SessionContext());
    DataSets()->Add(m_types->DataSet());
    SetMainDataSet(m_types->DataSet());
    SetGridDataSet(m_types->DataSet());
    QMenu *menu = AddMenu(QStringLiteral("Tarjetas"), QStringLiteral("TarjetasItem"));
    AddAction(QStringLiteral("Operaciones Permitidas..."), menu, 0, -1, QStringLiteral("OperacionesItem"), QString(),
        [this](QAction *) { ShowOperations(); });
}

void TkvTAR001::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_types->SelectAll(QStringLiteral("Codigo"));
}

void TkvTAR001::ShowOperations()
{
    // An edit in progress is posted first, so the operations window finds the type's row stored.
    // With no row there is nothing to attach operations to.
    if (m_types->IsEditing())
        m_types->Post();
    if (!m_types->Active() || m_types->IsEmpty())
        return;
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvTAR002"), m_types));
}

// ---- TkvTAR002

TkvTAR002::TkvTAR002(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvTAR002::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarjetas: Operaciones Permitidas"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;Unidad;Cantidad;Estatus;"));
    m_types = qobject_cast<TdcTarjetasTipos *>(Link()->Master.data());
    // A window opened from TkvTAR001 shares its types and connection; one opened by a key has no
    // master, makes its own types and remembers that in m_ownTypes.
    TfwConnection *connection = m_types ? m_types->Connection() : ownConnection(this);
    if (m_types) {
        SetSharedMaster(true);
    } else {
        m_ownTypes = true;
        m_types = TfwDataComponent::Create<TdcTarjetasTipos>(
            this, QStringLiteral("TarjetasTipos"), connection, SessionContext());
    }
    m_operations = TfwDataComponent::Create<TdcTarjetasOperaciones>(
        this, QStringLiteral("TarjetasOperaciones"), connection, SessionContext());
    // A new row takes its type from the master's key.
    m_operations->SetMasterDataSet(m_types->DataSet());
    m_operations->SetMasterFields(QStringLiteral("Codigo"));
    m_operations->OnMasterChange = [this](TfwDataComponent &) { selectRows(); };
    DataSets()->Add(m_types->DataSet());
    DataSets()->Add(m_operations->DataSet());
    SetMainDataSet(m_types->DataSet());
    SetGridDataSet(m_operations->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
}

void TkvTAR002::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Only types of its own are positioned here; a master's table must stay on the row its window
    // shows.
    if (m_ownTypes)
        m_types->SelectByPK(FirstKeyValue(Link()->KeyValue));
    selectRows();
}

void TkvTAR002::selectRows()
{
    m_operations->SelectWhere(QStringLiteral("TipoTarjeta"), 0, QStringLiteral("Codigo"),
        m_types->Active() ? m_types->Codigo->AsString() : QString(), QStringLiteral("="));
}

// ---- TkvTAR010

TkvTAR010::TkvTAR010(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvTAR010::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarjeta Fidelización"));
    m_connection = ownConnection(this);
    m_cards = TfwDataComponent::Create<TdcTarjetas>(this, QStringLiteral("Tarjetas"), m_connection, SessionContext());
    m_cards->Ask = WindowAsk();
    m_customer
        = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, SessionContext());
    // The customer is only shown: every change to it is dropped in silence.
    using E = dataset::DataSetEvent;
    for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
        m_customer->DataSet()->setEvent(event, [](dataset::DataSet &) { throw EAbort(); });
    RememberRecord = true;
    KeyFieldNames = kCardKey;
    DataSets()->Add(m_cards->DataSet());
    DataSets()->Add(m_customer->DataSet());
    SetMainDataSet(m_cards->DataSet());
    SetCaptionFields(kCardKey);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_cards->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }

    QMenu *movements = AddMenu(QStringLiteral("Movimientos"), QStringLiteral("MovimientosItem"));
    AddAction(QStringLiteral("Nuevo"), movements, 0, -1, QStringLiteral("NuevoMovimientoItem"), QStringLiteral("F3"),
        [this](QAction *) { NewMovement(); });
    movements->addSeparator();
    AddAction(QStringLiteral("Histórico"), movements, 0, -1, QStringLiteral("HistoricoItem"), QString(),
        [this](QAction *) { ShowHistory(); });
    AddAction(QStringLiteral("Acumulados"), movements, 0, -1, QStringLiteral("AcumuladosItem"), QString(),
        [this](QAction *) { ShowBalances(); });
    QMenu *card = AddMenu(QStringLiteral("Tarjeta"), QStringLiteral("TarjetaItem"));
    AddAction(QStringLiteral("Nueva"), card, 0, -1, QStringLiteral("NuevaTarjetaItem"), QStringLiteral("F6"),
        [this](QAction *) { NewCard(); });
    card->addSeparator();
    AddAction(QStringLiteral("Leer del Lector"), card, 0, -1, QStringLiteral("LeerItem"), QStringLiteral("F10"),
        [this](QAction *) { ReadFromReader(); });
}

void TkvTAR010::LoadData()
{
    TfwMFData::LoadData();
    // The delivery note passes its mode and customer in the key
    // ({"Mode": "ALBARAN", "Key": customer}); a link may also carry the mode.
    const QVariantMap given = Link()->KeyValue.toMap();
    const bool albaran
        = Link()->Mode() == kAlbaranMode || given.value(QStringLiteral("Mode")).toString() == kAlbaranMode;
    if (albaran) {
        // A key that is no map gives an empty `given`, and the customer is then the key's first
        // value. So {"Mode": "ALBARAN", "Key": 42} and a link in mode ALBARAN with the plain key
        // 42 both lead to customer 42.
        const QVariant customer
            = given.isEmpty() ? FirstKeyValue(Link()->KeyValue) : given.value(QStringLiteral("Key"));
        const TCardForCustomer found = CardForCustomer(*m_cards, customer.toInt(), WindowAsk());
        // Three outcomes: a card found is selected; a new card leaves the table as CardForCustomer
        // left it, so that a row it began is not lost by a select; with neither, the select goes
        // out with both key parts blank.
        if (!found.Key.isEmpty())
            selectCard(QVariantList {found.Key.at(0), found.Key.at(1)});
        else if (!found.NewCard)
            m_cards->SelectByPK(QVariantList {QString(), QString()});
        DataChanged();
        return;
    }
    // Without a link key the last card is used; if that gives no type and number either,
    // selectCard opens all cards.
    selectCard(HasLinkKey() ? Link()->KeyValue : LastKey);
    DataChanged();
}

void TkvTAR010::selectCard(const QVariant &key)
{
    // Two values select one card. Anything less opens the whole table in the order of type and
    // number.
    const QVariantList values = cardKey(key);
    if (values.size() == 2)
        m_cards->SelectByPK(values);
    else
        m_cards->SelectAll(QStringLiteral("TipoTarjeta, Numero"));
}

void TkvTAR010::DataChanged()
{
    TfwMFData::DataChanged();
    // A card being entered in an empty table counts as a row, hence the test of IsEditing as well
    // as IsEmpty.
    const bool hasRow = m_cards->Active() && (m_cards->IsEditing() || !m_cards->IsEmpty());
    QString text;
    if (hasRow && m_cards->Estatus->AsInteger() == kTarjetaBaja)
        text += QStringLiteral("BAJA ");
    if (hasRow && m_cards->Bloqueada->AsInteger() == 1)
        text += QStringLiteral("BLOQUEADA ");
    // The text is sent even when empty, so that it replaces the notice of the card before. A card
    // in both states reads "BAJA BLOQUEADA ".
    ShowMessageBar(text);
    // The customer follows the card. Without a row or a customer code it is closed, so the
    // previous card's customer does not stay on screen.
    if (hasRow && !m_cards->CodigoCliente->IsNull())
        m_customer->SelectByPK(m_cards->CodigoCliente->AsInteger());
    else
        m_customer->Close();
}

void TkvTAR010::NavigateRecord(int direction)
{
    if (!m_cards->Navigate(direction))
        WarningBeep();
}

void TkvTAR010::Find()
{
    const QVariant current = m_cards->Active() && !m_cards->IsEmpty() ? m_cards->GetPKValues() : QVariant();
    const QVariant chosen = findCard(current);
    if (chosen.isValid())
        selectCard(chosen);
}

void TkvTAR010::NewCard()
{
    m_cards->OpenAndAppend();
}

void TkvTAR010::openOnCard(const QString &className)
{
    // Unsaved input is written before the other window works on the same m_cards. The refresh
    // afterwards brings in what that window may have changed on the card.
    SaveChanges();
    if (!m_cards->Active() || m_cards->IsEmpty())
        return;
    ShowModuleModalOwned(CreateModule(className, m_cards));
    m_cards->Refresh();
}

void TkvTAR010::NewMovement()
{
    SaveChanges();
    if (!m_cards->Active() || m_cards->IsEmpty())
        return;
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvTAR015"), m_cards);
    // The name travels as a property and must be set before the window is shown, because TkvTAR015
    // reads it in LoadData. A closed customer gives an empty name.
    form->setProperty("NombreCliente", m_customer->Active() ? m_customer->Nombre->AsString() : QString());
    ShowModuleModalOwned(form);
}

void TkvTAR010::ShowHistory()
{
    openOnCard(QStringLiteral("TkvTAR010H"));
}

void TkvTAR010::ShowBalances()
{
    openOnCard(QStringLiteral("TkvTAR010A"));
}

void TkvTAR010::ReadFromReader()
{
    // Holds cards.Reading true for the whole of the reading and sets it back on every way out,
    // early returns and exceptions included.
    struct Reading {
        TdcTarjetas &cards;
        Reading(TdcTarjetas &c)
            : cards(c)
        {
            cards.Reading = true;
        }
        ~Reading() { cards.Reading = false; }
    } reading(*m_cards);
    m_cards->OpenAndAppend();
    TfwSCard reader;
    // `owner` lives on the stack, so the companion types are destroyed with it when the method
    // ends.
    QObject owner;
    auto *types = m_cards->CreateCompanion<TdcTarjetasTipos>(&owner, QStringLiteral("TarjetasTiposLector"));
    const TCardReading found = ReadLoyaltyCard(reader, *types, *m_cards);
    // Only a warning follows; the new row stays open, as it does when the question below is
    // answered with no.
    if (!found.Recognised) {
        ShowWarning(UnknownCardText());
        return;
    }
    // The card is already stored, so the row begun above is dropped and the stored card shown
    // instead of a second one with the same key.
    if (found.Exists) {
        m_cards->Cancel();
        selectCard(QVariantList {found.TipoTarjeta, found.Numero});
        return;
    }
    if (!ConfirmYes(ActivateCardQuestion()))
        return;
    // The key is only filled in, not posted; the card is stored by a later save.
    m_cards->TipoTarjeta->setAsString(found.TipoTarjeta);
    m_cards->Numero->setAsString(found.Numero);
}

// ---- TkvTAR015

TkvTAR015::TkvTAR015(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvTAR015::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Movimiento Tarjeta"));
    m_cards = qobject_cast<TdcTarjetas *>(Link()->Master.data());
    // m_given separates the two uses: a card handed over by the opener means a new movement, none
    // means a saved one found by its key.
    m_given = m_cards != nullptr;
    m_connection = m_given ? m_cards->Connection() : ownConnection(this);
    if (m_given)
        SetSharedMaster(true);
    else
        m_cards
            = TfwDataComponent::Create<TdcTarjetas>(this, QStringLiteral("Tarjetas"), m_connection, SessionContext());
    m_movements = TfwDataComponent::Create<TdcTarjetasMovimientos>(
        this, QStringLiteral("TarjetasMovimientos"), m_connection, SessionContext());
    m_movements->Card = m_cards;
    // With the card as master, a new movement takes its type and number from it.
    m_movements->SetMasterDataSet(m_cards->DataSet());
    m_movements->SetMasterFields(kCardKey);
    DataSets()->Add(m_cards->DataSet());
    DataSets()->Add(m_movements->DataSet());
    SetMainDataSet(m_cards->DataSet());
    SetCaptionFields(kCardKey);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_cards->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    AddAction(QStringLiteral("Conforme"), nullptr, 0, -1, QStringLiteral("ConformeItem"), QString(),
        [this](QAction *) { Accept(); });
}

void TkvTAR015::LoadData()
{
    TfwMFData::LoadData();
    if (m_given) {
        // Set before the append, so the name is already there when the new row is made.
        m_movements->NombreClienteTarjeta = property("NombreCliente").toString();
        m_movements->OpenAndAppend();
        return;
    }
    // A saved movement by its key (type, number, date).
    const QVariantList key = KeyValues(Link()->KeyValue);
    // A key with fewer than three values loads nothing. The card is read first and the movement
    // only if the card was found: ("P", "100", date) selects card ("P", "100"), then the movement
    // with all three.
    if (key.size() >= 3 && m_cards->SelectByPK(QVariantList {key.at(0), key.at(1)}))
        m_movements->SelectByPK(QVariantList {key.at(0), key.at(1), key.at(2)});
}

void TkvTAR015::Accept()
{
    // Saving comes first: if it throws, the window stays open with the input and no mrOk goes
    // back.
    SaveChanges();
    CloseWithResult(mrOk);
}

void TkvTAR015::Find()
{
    const QVariant chosen = findCard(m_cards->Active() && !m_cards->IsEmpty() ? m_cards->GetPKValues() : QVariant());
    if (chosen.isValid())
        m_cards->SelectByPK(cardKey(chosen));
}

// ---- TkvTAR010H

TkvTAR010H::TkvTAR010H(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvTAR010H::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Movimientos Tarjeta"));
    SetDefaultColumns(QStringLiteral(
        "Fecha;CodigoCliente;NombreCliente;CodOperacion;DescOperacion;TipoMovimiento;Cantidad;Unidad;Documento;"
        "Comentario;"));
    m_card = qobject_cast<TdcTarjetas *>(Link()->Master.data());
    TfwConnection *connection = m_card ? m_card->Connection() : ownConnection(this);
    m_movements = TfwDataComponent::Create<TdcTarjetasMovimientos>(
        this, QStringLiteral("TarjetasMovimientos"), connection, SessionContext());
    DataSets()->Add(m_movements->DataSet());
    SetMainDataSet(m_movements->DataSet());
    SetGridDataSet(m_movements->DataSet());
    SetGridMode(1);
}

void TkvTAR010H::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The card is read here and not followed later: moving the master does not reload this list.
    const QString tipo = m_card ? m_card->TipoTarjeta->AsString() : QString();
    const QString numero = m_card ? m_card->Numero->AsString() : QString();
    m_movements->SelectWhere(QStringList {QStringLiteral("TipoTarjeta"), QStringLiteral("Numero")}, 0, QString(),
        QVariantList {tipo, numero}, QStringList {QStringLiteral("="), QStringLiteral("=")});
    m_movements->Last();
}

void TkvTAR010H::SelectRow()
{
    if (!m_movements->Active() || m_movements->IsEmpty())
        return;
    // The window gets the full key (type, number, date) rather than a master, so its LoadData
    // shows the saved movement instead of starting a new one.
    OpenModuleWindow(QStringLiteral("TkvTAR015"), m_movements->GetPKValues(), true);
}

// ---- TkvTAR010A

TkvTAR010A::TkvTAR010A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvTAR010A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Acumulados Tarjeta"));
    SetDefaultColumns(QStringLiteral("Descripcion;CodOperacion;Unidad;Cargo;Abono;Saldo;"));
    m_card = qobject_cast<TdcTarjetas *>(Link()->Master.data());
    using T = dataset::FieldType;
    m_balances = new TfwMemoryDataSet(this);
    m_balances->setObjectName(QStringLiteral("Acumulados"));
    m_balances->addFieldDef(QStringLiteral("CodOperacion"), T::String, 12);
    m_balances->addFieldDef(QStringLiteral("Descripcion"), T::String, 100);
    m_balances->addFieldDef(QStringLiteral("Unidad"), T::String, 12);
    for (const char *name : {"Cargo", "Abono", "Saldo"})
        m_balances->addFieldDef(QLatin1String(name), T::BCD);
    m_balances->CreateTable();
    m_balances->FieldByName(QStringLiteral("CodOperacion"))->setDisplayLabel(QStringLiteral("Cód. Operación"));
    m_balances->FieldByName(QStringLiteral("CodOperacion"))->setDisplayWidth(9);
    m_balances->FieldByName(QStringLiteral("Descripcion"))->setDisplayLabel(QStringLiteral("Descripción"));
    m_balances->FieldByName(QStringLiteral("Descripcion"))->setDisplayWidth(30);
    DataSets()->Add(m_balances);
    SetMainDataSet(m_balances);
    SetGridDataSet(m_balances);
    SetGridMode(1);
    // Recomputed whenever the card moves while the window is open; the
    // card's own handler comes back when it closes.
    if (m_card) {
        dataset::DataSet *cards = m_card->DataSet();
        m_previousScroll = cards->event(dataset::DataSetEvent::AfterScroll);
        // The event holds one handler, so the one found is kept and called first; dropping it
        // would lose whatever the card already did on scrolling. It is captured by value and the
        // window by QPointer, so the handler does not touch a window already destroyed.
        cards->setEvent(dataset::DataSetEvent::AfterScroll,
            [self = QPointer<TkvTAR010A>(this), previous = m_previousScroll](dataset::DataSet &ds) {
                if (previous)
                    previous(ds);
                if (self)
                    self->Recompute();
            });
    }
}

TkvTAR010A::~TkvTAR010A()
{
    // Puts back what was found in mfOnCreate, whatever has been set since, so windows hooking the
    // same card must close in reverse order of opening.
    if (m_card)
        m_card->DataSet()->setEvent(dataset::DataSetEvent::AfterScroll, m_previousScroll);
}

void TkvTAR010A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // The scroll handler only sees later moves, so the first filling is done here.
    Recompute();
}

void TkvTAR010A::Recompute()
{
    // Emptied before the test: without a current card the grid is left blank instead of showing
    // the previous balances.
    m_balances->EmptyTable();
    if (!m_card || !m_card->Active() || m_card->IsEmpty())
        return;
    const QList<TCardBalance> rows = CardBalances(
        *m_card->Connection(), m_card->Company(), m_card->TipoTarjeta->AsString(), m_card->Numero->AsString());
    for (const TCardBalance &row : rows) {
        m_balances->Append();
        m_balances->FieldByName(QStringLiteral("CodOperacion"))->setAsString(row.CodOperacion);
        m_balances->FieldByName(QStringLiteral("Descripcion"))->setAsString(row.Descripcion);
        m_balances->FieldByName(QStringLiteral("Unidad"))->setAsString(row.Unidad);
        m_balances->FieldByName(QStringLiteral("Cargo"))->setAsCurrency(row.Cargo);
        m_balances->FieldByName(QStringLiteral("Abono"))->setAsCurrency(row.Abono);
        m_balances->FieldByName(QStringLiteral("Saldo"))->setAsCurrency(row.Saldo);
        m_balances->Post();
    }
    // The appends leave the cursor on the last row; the grid should start at the top.
    m_balances->First();
}

// ---- TkvTAR011

TkvTAR011::TkvTAR011(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvTAR011::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Tarjetas de Fidelización"));
    TfwConnection *connection = ownConnection(this);
    m_cards = TfwDataComponent::Create<TdcTarjetas>(this, QStringLiteral("Tarjetas"), connection, SessionContext());
    auto *customers
        = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_cards, QStringLiteral("Tarjetas"));
    design->Sources().Add(customers, QStringLiteral("Clientes"));
    // A left join keeps cards without a customer in the list, with no name.
    design->Joins().Add(QStringLiteral("Tarjetas"), QStringLiteral("CodigoCliente"), QStringLiteral("Clientes"),
        QStringLiteral("Codigo"), jtLeft);
    design->SetConnection(connection);
    // These columns, filters and order are only defaults; a design that already has columns is
    // left as it is.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"TipoTarjeta", "Numero", "Estatus", "Bloqueada", "CodigoCliente"})
            design->Cols().Add(QStringLiteral("Tarjetas"), QLatin1String(f));
        design->Cols().Add(QStringLiteral("Clientes"), QStringLiteral("Nombre"));
        for (const char *f : {"TipoTarjeta", "Numero", "CodigoCliente", "Estatus"})
            design->Filters().Add(QStringLiteral("Tarjetas"), QLatin1String(f));
        design->Order().Add(QStringLiteral("Tarjetas"), QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(connection);
}

void TkvTAR011::BuildQuery()
{
    RunDesign(m_cards);
}

void TkvTAR011::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    // In lookup mode the key goes back through the link and mrOk tells findCard to take it. Any
    // other mode opens the card in TkvTAR010, whose LoadData finds the same key in its link.
    if (Link()->Mode() == kLookupMode) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvTAR010"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

// ---- TkvTAR016

TkvTAR016::TkvTAR016(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleLinesReport(owner, embedded, master)
{
}

void TkvTAR016::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Movimientos de Tarjetas"));
    // The window only sets its caption and hands over the report; everything else comes from the
    // base class.
    SetReport(new TqrTarjetas(SessionContext(), this));
}

} // namespace talvo::pos
