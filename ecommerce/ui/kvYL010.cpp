/*
 * Wizard that receives the shop's orders and, if chosen, exchanges products, stocks and customers
 * in the same run. BuildResult turns the options into choices and runs the reception; each
 * received order comes back through OnOrderReceived and becomes a row of the in-memory table shown
 * as the result. The run leaves its end value in m_received and its collected messages in m_run,
 * and ShowGridPage uses both afterwards. The window's own connection serves the order object and
 * the setup of each run.
 */
#include "ecommerce/ui/kvYL010.h"

#include <QScopeGuard>

#include "ecommerce/YlosPedidos.h"
#include "ecommerce/ui/ylosSyncWindows.h"
#include "ecommerce/ylosSyncPedidos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwIncidencesForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwException.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatDateTime.h"

namespace talvo::ecommerce {

namespace {

const QString kDesdeFecha = QStringLiteral("DesdeFecha");
const QString kSyncProductos = QStringLiteral("SyncProductos");
const QString kEnviarStocks = QStringLiteral("EnviarStocks");
const QString kSyncClientes = QStringLiteral("SyncClientes");
const QString kPedido = QStringLiteral("Pedido");
const QString kNombre = QStringLiteral("Nombre");
const QString kFecha = QStringLiteral("Fecha");
// The sales order of the sales documents' keys.
constexpr int kOrderKind = 2;

// The position in this list is the value handed to the reception: 0 no, 1 yes, 2 send, 3 receive.
// A change of order here would change what a choice does.
const QStringList kDirections = {QStringLiteral("No"), QStringLiteral("Si"), QStringLiteral("Enviar cambios a yLos"),
    QStringLiteral("Recibir cambios de yLos")};

} // namespace

TkvYL010::TkvYL010(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleWizard(owner, embedded, master)
{
}

TkvYL010::~TkvYL010() = default;

void TkvYL010::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Recibir Pedidos de ylos"));
    OptionSheet()->SetCaptionWidth(250);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_orders = std::make_unique<TylosSyncPedidos>(nullptr, SessionSyncSetup(nullptr, m_connection));
    // The callback runs inside RunYlosReception, once for each order reported, and holds this
    // window; the order object belongs to the window as well.
    m_orders->OnOrderReceived = [this](TylosSyncPedidos &, const QString &numero) { addReceivedOrder(numero); };
    Jobs = DefaultYlosWindowJobs();

    Options()->Add(QStringLiteral("Recibir Pedidos desde Fecha"), kDesdeFecha, TfwInputField::vtText);
    Options()->Add(QStringLiteral("Sincronizar Productos"), kSyncProductos, TfwInputField::vtList)->GetItems()
        = kDirections;
    Options()->Add(QStringLiteral("Enviar Stocks a ylos"), kEnviarStocks, TfwInputField::vtList)->GetItems()
        = QStringList {QStringLiteral("No"), QStringLiteral("Si")};
    Options()->Add(QStringLiteral("Sincronizar Clientes"), kSyncClientes, TfwInputField::vtList)->GetItems()
        = kDirections;
    // The three lists start at "No", so a run with untouched lists asks only for orders.
    for (const QString &name : {kSyncProductos, kEnviarStocks, kSyncClientes})
        Options()->FindField(name)->SetValue(0);

    m_pedidos = new TfwMemoryDataSet(this);
    m_pedidos->setObjectName(QStringLiteral("Pedidos"));
    m_pedidos->addFieldDef(kPedido, dataset::FieldType::String, 15);
    // Wider than the shop's 50 so that "No hay pedidos pendientes desde "
    // and a date with its time fit whole.
    m_pedidos->addFieldDef(kNombre, dataset::FieldType::String, 80);
    m_pedidos->addFieldDef(kFecha, dataset::FieldType::DateTime);
    m_pedidos->CreateTable();
}

// Name and date are read from the order object's current order, so this is only right while that
// object still stands on the order it reports.
void TkvYL010::addReceivedOrder(const QString &numero)
{
    const TYlosPedidosCab &order = m_orders->CurrentOrder();
    m_pedidos->Append();
    m_pedidos->FieldByName(kPedido)->setAsString(numero);
    m_pedidos->FieldByName(kNombre)->setAsString(order.AsString(QStringLiteral("NOMBREENVIO")));
    m_pedidos->FieldByName(kFecha)->setValue(order.Value(QStringLiteral("FECPED")));
    m_pedidos->Post();
}

void TkvYL010::BuildResult()
{
    // The choices are checked before anything is cleared, so a refusal leaves the rows of an
    // earlier run as they were.
    TylosReceptionChoices choices;
    choices.desdeFecha = Options()->ValueOf(kDesdeFecha).toString();
    choices.productos = Options()->ValueOf(kSyncProductos).toInt();
    choices.stocks = Options()->ValueOf(kEnviarStocks).toInt() == 1;
    choices.clientes = Options()->ValueOf(kSyncClientes).toInt();
    const QString refusal = YlosReceptionRefusal(choices);
    if (!refusal.isEmpty())
        throw EfwException(refusal);

    TfwHourglass hourglass;
    // An invalid date marks a run that has not finished: if it fails, ShowGridPage leaves the
    // start date as the user typed it. The grid is detached from the table while the rows are
    // replaced.
    m_received = QDateTime();
    SetResultDataSet(nullptr);
    m_pedidos->EmptyTable();
    m_run = std::make_unique<TylosWindowRun>();
    // The guard also acts when the reception throws, so the orders received up to the error still
    // appear, with the first row current.
    const auto showRows = qScopeGuard([this] {
        m_pedidos->First();
        SetResultDataSet(m_pedidos);
    });
    m_received = RunYlosReception(*m_orders, choices, SessionSyncSetup(nullptr, m_connection), Jobs, m_run->View());
}

void TkvYL010::ShowGridPage()
{
    TfwModuleWizard::ShowGridPage();
    // The grid would otherwise be empty, so one row says that nothing was pending. It has no order
    // number, which is how ShowDetail knows it. It has to be written before the start date moves
    // on below, as its text quotes the date that was asked for.
    if (m_pedidos->IsEmpty()) {
        m_pedidos->Append();
        m_pedidos->FieldByName(kNombre)->setAsString(
            QStringLiteral("No hay pedidos pendientes desde ") + Options()->ValueOf(kDesdeFecha).toString());
        m_pedidos->Post();
    }
    // The next reception starts from the value this one returned, so the user need not type it; an
    // invalid value changes nothing.
    if (m_received.isValid())
        Options()->FindField(kDesdeFecha)->SetValue(DateTimeToStr(m_received));
    if (m_run) {
        // The run is taken out of the member before its messages are shown, so another call of
        // this method does not show them twice.
        std::unique_ptr<TylosWindowRun> run = std::move(m_run);
        run->ShowCollected();
    }
}

void TkvYL010::ShowDetail()
{
    if (!m_pedidos->Active() || m_pedidos->IsEmpty())
        return;
    const QString numero = m_pedidos->FieldByName(kPedido)->AsString();
    // The row that says there are no orders has no number and opens nothing.
    if (numero.isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {kOrderKind, numero});
}

// The orders were already received in BuildResult, so nothing is left to process and the window
// just closes.
void TkvYL010::ProcessSelected()
{
    CloseModule();
}

} // namespace talvo::ecommerce
