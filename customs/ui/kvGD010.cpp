/*
 * Implements the locate windows, cards and grids of the container deposit's masters. A locate
 * window lists rows through a query maker, while a separate table component on the same connection
 * does the deleting; editing and inserting happen in a card shown modally, after which the search
 * is run again around the row concerned. A card works on one component that its subclass creates
 * and passes to SetUpCard. The tariff card also hands its component to the docked lines grid,
 * which follows the tariff's record changes.
 */
#include "customs/ui/kvGD010.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <utility>

#include "customs/GDAMasters.h"
#include "customs/dmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customs {

namespace {

const QString kCodigo = QStringLiteral("Codigo");

// Returns the connection already open, so components can be created on it at once. Every call
// makes a new one for the given owner.
TfwConnection *ownConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// ---- the locate windows

TkvGDALocate::TkvGDALocate(TGDALocateKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
    , m_kind(std::move(kind))
{
}

// The order matters: the table needs the connection, and the query maker needs the table as its
// source before columns are added. The kind's column string serves twice: "Codigo;Nombre" adds two
// query columns here and is also the grid's default column list.
void TkvGDALocate::mfOnCreate()
{
    TfwLocateForm::mfOnCreate();
    SetModuleCaption(m_kind.caption);
    m_connection = ownConnection(this);
    m_table = CreateTable(m_connection);
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_table);
    for (const QString &c : m_kind.columns.split(QLatin1Char(';')))
        m_maker->Cols().Add(m_kind.table, c);
    m_maker->Order().Add(m_kind.table, kCodigo);
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(m_kind.columns);
    AddRecordMenu(1 | 2 | 4, QStringLiteral("Acciones"));
}

// Only the first show searches, starting from the link's command text; showing the window again
// keeps the result the user left.
void TkvGDALocate::ModuleShown()
{
    TfwLocateForm::ModuleShown();
    if (std::exchange(m_firstShow, false))
        RunSearch(Link()->Command);
}

// Replaces the whole result. The old filter is cleared first, so successive searches do not narrow
// each other, and a text that gives no condition lists the table unfiltered.
void TkvGDALocate::Search(const QString &text)
{
    SetModuleCaption(m_kind.caption);
    m_maker->Close();
    m_maker->Filters().Clear();
    const QString condition = GDALocateCondition(m_kind.table, kCodigo, m_kind.textColumn, text);
    if (!condition.isEmpty()) {
        // The condition is already complete SQL, so the filter gets no table or field and is
        // marked raw.
        TfwQueryFilter *filter = m_maker->Filters().Add(QString(), QString());
        filter->Raw = true;
        filter->Expression = condition;
    }
    try {
        m_maker->Prepare();
        m_maker->Open();
    } catch (const std::exception &) {
        // A search the query cannot take leaves the result closed, silently.
        m_maker->Close();
    }
}

// An empty string means there is no current row; the callers test for that instead of checking the
// query themselves.
QString TkvGDALocate::currentCode() const
{
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->IsEmpty())
        return QString();
    return rows->FieldByName(kCodigo)->AsString();
}

// Repeats the search with the text now in the edit and tries to return to the given code, or to
// the current row when none is given. A closed result stays closed.
void TkvGDALocate::DoRefresh(const QString &key)
{
    if (!m_maker->QueryData()->Active())
        return;
    const QString code = key.isEmpty() ? currentCode() : key;
    const QString text = SearchEdit() ? SearchEdit()->text() : QString();
    SearchKeepingRow(kCodigo, code.isEmpty() ? QVariant() : QVariant(code), [this, text] { Search(text); });
}

// A window opened as a lookup returns the code as a primary key and closes; otherwise accepting a
// row opens its card.
void TkvGDALocate::AcceptRow()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (Link()->Mode() == QStringLiteral("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = code;
        CloseWithResult(mrOk);
        return;
    }
    EditRecord();
}

// The key is put on the card's link in the callback, before the card loads its data. The list is
// refreshed however the card was closed.
void TkvGDALocate::EditRecord()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    TfwModuleForm *card = CreateModule(m_kind.cardClass);
    ShowModuleModalOwned(card, [&] { card->Link()->KeyValue = code; }, {});
    DoRefresh(code);
}

// The first callback puts the card on a new row, and the second reads the code back while the card
// still exists. If the card ends without a row, the code stays empty and the refresh keeps the
// current row.
void TkvGDALocate::InsertRecord()
{
    TfwModuleForm *form = CreateModule(m_kind.cardClass);
    QString code;
    ShowModuleModalOwned(
        form,
        [form] {
            if (auto *card = qobject_cast<TkvGDACard *>(form))
                card->NewRecord();
        },
        [form, &code](int) {
            if (auto *card = qobject_cast<TkvGDACard *>(form))
                if (card->Main()->Active() && !card->Main()->IsEmpty())
                    code = card->Main()->DataSet()->FieldByName(kCodigo)->AsString();
        });
    DoRefresh(code);
}

// The row is first loaded into the table component, since the list itself is only a query result.
// If it can no longer be found, nothing is asked or deleted.
void TkvGDALocate::DeleteRecord()
{
    const QString code = currentCode();
    if (code.isEmpty() || !m_table->SelectByPK(code))
        return;
    if (!ConfirmWarning(QStringLiteral("¿Borrar?")))
        return;
    m_table->Delete();
    // The open result still holds the deleted row. Stepping on makes its neighbour the row to
    // keep: with A, B, C and B deleted, the refresh looks for C.
    m_maker->QueryData()->Next();
    DoRefresh(QString());
}

// The card class is the name the window was registered under, which CreateModule looks up, so the
// two must match.
TkvGD010::TkvGD010(QWidget *owner, bool embedded, QObject *master)
    : TkvGDALocate({.caption = QStringLiteral("Partidas Arencelarias"),
                       .table = QStringLiteral("GDAPartidasArencelarias"),
                       .textColumn = QStringLiteral("Descripcion"),
                       .columns = QStringLiteral("Codigo;Descripcion;Comentario"),
                       .cardClass = QStringLiteral("TkvGD011")},
        owner, embedded, master)
{
}

TfwDataComponent *TkvGD010::CreateTable(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcGDAPartidasArencelarias>(
        this, QStringLiteral("GDAPartidasArencelarias"), connection, SessionContext());
}

TkvGD020::TkvGD020(QWidget *owner, bool embedded, QObject *master)
    : TkvGDALocate({.caption = QStringLiteral("Tarifas GDA"),
                       .table = QStringLiteral("GDATarifas"),
                       .textColumn = QStringLiteral("Nombre"),
                       .columns = QStringLiteral("Codigo;Nombre"),
                       .cardClass = QStringLiteral("TkvGD021")},
        owner, embedded, master)
{
}

TfwDataComponent *TkvGD020::CreateTable(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcGDATarifas>(this, QStringLiteral("GDATarifas"), connection, SessionContext());
}

// ---- the cards

TkvGDACard::TkvGDACard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// A subclass must call this from its mfOnCreate: loading, navigation and the new-row action all
// use the component set here without checking it.
void TkvGDACard::SetUpCard(TfwDataComponent *main, const QString &captionFields)
{
    m_main = main;
    RememberRecord = true;
    KeyFieldNames = kCodigo;
    DataSets()->Add(m_main->DataSet());
    SetMainDataSet(m_main->DataSet());
    SetCaptionFields(captionFields);
    QMenu *menu = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { NewRecord(); });
}

// Pending edits are saved before the component moves to the new row.
void TkvGDACard::NewRecord()
{
    SaveChanges();
    m_main->OpenAndAppend();
}

// A row being inserted is left alone: InsertRecord calls NewRecord before the card is shown, and
// selecting by key here would discard that row. Otherwise the link's first key value chooses the
// row, and without a key a component that is already open keeps its row.
void TkvGDACard::LoadData()
{
    TfwMFData::LoadData();
    if (m_main->Active() && m_main->DataSet()->State() == dataset::DataSetState::Insert)
        return;
    if (HasLinkKey())
        m_main->SelectByPK(KeyValues(Link()->KeyValue).value(0));
    else if (!m_main->Active())
        m_main->SelectByPK(QString());
}

void TkvGDACard::ReloadCardData()
{
    m_main->Refresh();
}

void TkvGDACard::NavigateRecord(int direction)
{
    if (!m_main->Navigate(direction))
        WarningBeep();
}

TkvGD011::TkvGD011(QWidget *owner, bool embedded, QObject *master)
    : TkvGDACard(owner, embedded, master)
{
}

void TkvGD011::mfOnCreate()
{
    TkvGDACard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Partida Arencelaria"));
    SetUpCard(TfwDataComponent::Create<TdcGDAPartidasArencelarias>(
                  this, QStringLiteral("GDAPartidasArencelarias"), ownConnection(this), SessionContext()),
        QStringLiteral("Codigo;Descripcion"));
}

QString TkvGD011::BuildDefaultLayout() const
{
    return BuildStandardCardLayout(*Main()->DataSet());
}

TkvGD021::TkvGD021(QWidget *owner, bool embedded, QObject *master)
    : TkvGDACard(owner, embedded, master)
{
}

void TkvGD021::mfOnCreate()
{
    TkvGDACard::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tarifas"));
    auto *tariffs = TfwDataComponent::Create<TdcGDATarifas>(
        this, QStringLiteral("GDATarifas"), ownConnection(this), SessionContext());
    SetUpCard(tariffs, QStringLiteral("Codigo;Nombre"));
    // The docked lines grid receives this same component as its link's master, so both work on one
    // tariff record.
    SetDockMaster(tariffs);
}

QString TkvGD021::BuildDefaultLayout() const
{
    return AddBottomDockPanels(BuildStandardCardLayout(*Main()->DataSet()),
        {{.Name = QStringLiteral("DockLineas"), .Module = QStringLiteral("TkvGD021L"), .Height = 300}});
}

// ---- the tariff lines

TkvGD021L::TkvGD021L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Works in two ways. Docked in the card, it borrows the card's tariff component and connection;
// opened alone, or with a master of another type, the cast gives null and it creates its own. The
// lines always use the tariff's connection.
void TkvGD021L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Líneas Tarifas"));
    m_tariffs = qobject_cast<TdcGDATarifas *>(Link()->Master.data());
    TfwConnection *connection = nullptr;
    if (m_tariffs) {
        // The card's tariff: shared, never checked, cancelled or closed here.
        SetSharedMaster(true);
        connection = m_tariffs->Connection();
    } else {
        connection = ownConnection(this);
        m_tariffs
            = TfwDataComponent::Create<TdcGDATarifas>(this, QStringLiteral("GDATarifas"), connection, SessionContext());
        m_ownTariff = true;
    }
    m_lines = TfwDataComponent::Create<TdcGDATarifasLin>(
        this, QStringLiteral("GDATarifasLin"), connection, SessionContext());
    m_rule = new TGDATariffLines(*m_tariffs, *m_lines, this);
    DataSets()->Add(m_tariffs->DataSet());
    DataSets()->Add(m_lines->DataSet());
    SetMainDataSet(m_tariffs->DataSet());
    SetGridDataSet(m_lines->DataSet());
    SetDefaultColumns(QStringLiteral("Descripcion;Motivo;Calculo;PrecioNormal;PrecioRefrigerado;PrecioTempControlada"));
}

// The tariff is selected here only when the grid owns it; a shared one is positioned by the card.
// The rule is told afterwards, so that it sees the final tariff.
void TkvGD021L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (m_ownTariff && HasLinkKey())
        m_tariffs->SelectByPK(KeyValues(Link()->KeyValue).value(0));
    m_rule->MasterChanged();
}

// A change to a single tariff field does not concern the lines; only a call without a field is
// passed to the rule.
void TkvGD021L::MainDataChange(dataset::Field *field)
{
    if (!field)
        m_rule->MasterChanged();
}

// ---- the locations

TkvGD012::TkvGD012(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGD012::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ubicaciones"));
    m_locations = TfwDataComponent::Create<TdcGDAUbicaciones>(
        this, QStringLiteral("GDAUbicaciones"), ownConnection(this), SessionContext());
    DataSets()->Add(m_locations->DataSet());
    // One component is both main and grid data set, as there is no master record above the
    // locations.
    SetMainDataSet(m_locations->DataSet());
    SetGridDataSet(m_locations->DataSet());
    SetDefaultColumns(QStringLiteral("Zona;Codigo;Nombre"));
}

void TkvGD012::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_locations->SelectAll(kCodigo);
}

} // namespace talvo::customs
