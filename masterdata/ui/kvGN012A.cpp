/*
 * Keeps a currency's denominations and lets the user search and edit exchange rates. The
 * denominations grid is the detail of a currencies component, its own or the caller's, and reloads
 * through OnMasterChange. Rates are found in a query window, which opens a rate grid modally and
 * passes it the chosen row's key through the link, or an invalid key for a new rate. Each window
 * opens its own connection in mfOnCreate before it creates the components that use it.
 */
#include "masterdata/ui/kvGN012A.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/CurrencyFractions.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvGN012A::TkvGN012A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN012A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_fractions = TfwDataComponent::Create<TdcMonedasFracciones>(
        this, QStringLiteral("Fracciones"), m_connection, SessionContext());
    SetModuleCaption(QStringLiteral("Fracciones de la Moneda"));
    SetDefaultColumns(QStringLiteral("CodigoFraccion;Valor;"));
    // The cast gives null both for no master and for one of another type. In either case the
    // window creates its own currencies component, and LoadData has to select the currency by key.
    if (auto *given = qobject_cast<TdcMonedas *>(Link()->Master.data())) {
        m_currencies = given;
        SetSharedMaster(true);
    } else {
        m_currencies
            = TfwDataComponent::Create<TdcMonedas>(this, QStringLiteral("Monedas"), m_connection, SessionContext());
    }
    m_fractions->OnMasterChange = [this](TfwDataComponent &) { SelectFractions(); };
    m_fractions->SetMasterDataSet(m_currencies->DataSet());
    DataSets()->Add(m_currencies->DataSet());
    DataSets()->Add(m_fractions->DataSet());
    SetMainDataSet(m_currencies->DataSet());
    SetGridDataSet(m_fractions->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Descripcion"));
}

void TkvGN012A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!SharedMaster())
        m_currencies->SelectByPK(Link()->KeyValue);
    // The explicit call loads the denominations even when a shared master has not moved since the
    // window was opened.
    m_fractions->MasterChanged();
}

void TkvGN012A::SelectFractions()
{
    const QVariant code = m_currencies->DataSet()->FieldByName(QStringLiteral("Codigo"))->Value();
    m_fractions->SelectWhere(-1, QStringLiteral("CodigoMoneda"), 0, QStringLiteral("Valor"), code, QStringLiteral("="));
    // Filling posts rows that could bring the hook back: one run only.
    if (m_filling || code.toString() != QLatin1String(EuroCode) || !m_fractions->IsEmpty())
        return;
    // The rollback resets the flag on every way out, an exception included. A plain assignment
    // could leave it set and block filling for as long as the window lives.
    const QScopedValueRollback<bool> filling(m_filling, true);
    AddEuroDenominations(*m_fractions, m_connection);
}

// ---------------------------------------------------------------------------

TkvGN013::TkvGN013(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvGN013::mfOnCreate()
{
    TfwModuleQuery::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cotizaciones Monedas"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_rates = TfwDataComponent::Create<TdcMonedasCotizaciones>(
        this, QStringLiteral("MonedasCotizaciones"), m_connection, SessionContext());
    DesignMaker()->Sources().Add(m_rates, QStringLiteral("MonedasCotizaciones"));
    DesignMaker()->SetConnection(m_connection);
    RunMaker()->SetConnection(m_connection);
    // The view until the user designs one.
    const QString table = QStringLiteral("MonedasCotizaciones");
    // Only the column count is tested, so a view with even one column keeps its own filters and
    // order.
    if (DesignMaker()->Cols().Count() == 0) {
        for (const char *f : {"Fecha", "Moneda", "Cotizacion"})
            DesignMaker()->Cols().Add(table, QString::fromLatin1(f));
        DesignMaker()->Filters().Add(table, QStringLiteral("Moneda"));
        DesignMaker()->Filters().Add(table, QStringLiteral("Fecha"));
        DesignMaker()->Order().Add(table, QStringLiteral("Moneda"));
        DesignMaker()->Order().Add(table, QStringLiteral("Fecha"));
    }
    QMenu *menu = ModuleMenu();
    AddAction(QStringLiteral("&Insertar"), menu, 0, -1, QStringLiteral("InsertarItem"), QString(),
        [this](QAction *) { InsertRate(); });
}

// Assembles the run query from the current design at each search. Filters and order are taken over
// as copies, so the design maker keeps its own.
void TkvGN013::BuildQuery()
{
    TfwModuleQuery::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // The previous result is closed before the parts of its query change.
    run->Close();
    run->Sources().Add(m_rates, QStringLiteral("MonedasCotizaciones"));
    run->Filters().AddCopiesOf(DesignMaker()->Filters());
    run->Cols().AddFieldsOf(DesignMaker()->Cols());
    run->Order().AddCopiesOf(DesignMaker()->Order());
    // The key fields are set apart from the visible columns, because RowChosen needs the whole key
    // even when the user's view leaves one of its fields out.
    run->KeyCols().AssignKeyFields(m_rates);
    run->Prepare();
    run->Open();
}

void TkvGN013::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    // Without an open result that has rows there is no key to read, so the choice does nothing.
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    RunMaker()->KeyCols().GetFieldValues(key);
    openRate(key);
}

void TkvGN013::InsertRate()
{
    // TkvGN013A::LoadData takes this invalid value as the request for a new row.
    openRate(QVariant());
}

void TkvGN013::openRate(const QVariant &key)
{
    TfwModuleForm *rate = CreateModule(QStringLiteral("TkvGN013A"));
    // The link is filled before the window is shown, since its LoadData decides from the key what
    // to open.
    rate->Link()->KeyValue = key;
    ShowModuleModalOwned(rate);
}

// ---------------------------------------------------------------------------

TkvGN013A::TkvGN013A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN013A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_rates = TfwDataComponent::Create<TdcMonedasCotizaciones>(
        this, QStringLiteral("Cotizaciones"), m_connection, SessionContext());
    // The hook serves every new row of the grid, not just the one LoadData appends. An invalid
    // QTime beside a valid date makes QDateTime take midnight, so the rate carries no time of day.
    m_rates->OnNewRecord = [](TfwDataComponent &dc) {
        dc.DataSet()->FieldByName(QStringLiteral("Fecha"))->setValue(QDateTime(Today(), QTime()));
    };
    SetModuleCaption(QStringLiteral("Tabla de Cotizaciones"));
    SetDefaultColumns(QStringLiteral("Fecha;Moneda;Cotizacion"));
    DataSets()->Add(m_rates->DataSet());
    SetMainDataSet(m_rates->DataSet());
}

void TkvGN013A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    const QVariant key = Link()->KeyValue;
    // An invalid value, a null one and an empty list all mean that there is no key. InsertRate
    // passes QVariant(), which ends in OpenAndAppend; a list of currency and date goes whole to
    // SelectByPK.
    if (!key.isValid() || key.isNull() || (key.typeId() == QMetaType::QVariantList && key.toList().isEmpty()))
        m_rates->OpenAndAppend();
    else
        m_rates->SelectByPK(key);
}

// ---------------------------------------------------------------------------

void ShowCurrencyFractions(TkvGeneralTable &currencies)
{
    // Passing the grid's component as master lets the window adopt it and show the current
    // currency, so no key is put in the link.
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvGN012A"), currencies.Component()));
}

} // namespace talvo
