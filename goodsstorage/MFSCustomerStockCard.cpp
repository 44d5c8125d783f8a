/*
 * Keeps a customer chooser, a customer record and a stock calculation on the same customer. A
 * change in the chooser field runs FollowChooser, a key move runs Navigate, and both end in
 * Recalculate, which writes the customer really shown back to the chooser and passes it to the
 * calculator. The m_writing flag stops that write-back from starting the cycle again. The stock
 * row readers take whatever row the calculator's cursor is on.
 */
#include "goodsstorage/MFSCustomerStockCard.h"

#include <QScopedValueRollback>

#include "framework/data/fwDataComponent.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::goodsstorage {

TMFSCustomerStockCard::TMFSCustomerStockCard(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
{
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    m_work = TfwMemoryDataComponent::Create<TDSWork>(this, QStringLiteral("DSWork"));
    m_calculator = new TMFSCalcularStockCliente(this, context, connection);
    // Hooked last, because FollowChooser needs all three members set.
    m_work->Cliente->OnChange = [this](dataset::Field &) { FollowChooser(); };
}

// Gives 0 when the customer data set is closed or empty.
int TMFSCustomerStockCard::shownCustomer() const
{
    const dataset::DataSet *ds = m_customers->DataSet();
    return ds->Active() && !ds->IsEmpty() ? m_customers->Codigo->AsInteger() : 0;
}

void TMFSCustomerStockCard::Start()
{
    dataset::DataSet *work = m_work->DataSet();
    if (!work->Active())
        work->Open();
    if (work->IsEmpty())
        work->Append();
    else
        work->Edit();
    // The field's change handler does the rest: it selects the customer and calculates the stock.
    m_work->Cliente->setAsInteger(m_remembered);
}

void TMFSCustomerStockCard::FollowChooser()
{
    if (m_writing)
        return;
    const int cliente = m_work->Cliente->AsInteger();
    m_customers->SelectByPK(cliente);
    // Keeps the code chosen even if no customer has it, whereas Navigate keeps the customer found.
    m_remembered = cliente;
    Recalculate();
}

void TMFSCustomerStockCard::Recalculate()
{
    const int cliente = shownCustomer();
    {
        const QScopedValueRollback<bool> writing(m_writing, true);
        dataset::DataSet *work = m_work->DataSet();
        // If code 7 finds no customer, shownCustomer() gives 0 and the chooser goes from 7 to 0;
        // equal values skip the write.
        if (work->Active() && !work->IsEmpty() && m_work->Cliente->AsInteger() != cliente) {
            if (work->State() == dataset::DataSetState::Browse)
                work->Edit();
            m_work->Cliente->setAsInteger(cliente);
        }
    }
    m_calculator->Calculate(cliente);
}

bool TMFSCustomerStockCard::Navigate(int direction)
{
    if (!m_customers->Navigate(direction))
        return false;
    m_remembered = shownCustomer();
    Recalculate();
    return true;
}

bool MFSHasStockRow(const TMFSCalcularStockCliente &calculator)
{
    const dataset::DataSet *ds = calculator.StockCliente()->DataSet();
    return ds->Active() && !ds->IsEmpty();
}

TMFSStatementFilter MFSStatementOfStockRow(const TMFSCalcularStockCliente &calculator)
{
    const TDSStockCliente *stock = calculator.StockCliente();
    TMFSStatementFilter filter;
    filter.cliente = calculator.Cliente();
    filter.producto = stock->Producto->AsString();
    filter.partida = stock->Partida->AsString();
    filter.envase = stock->Envase->AsString();
    return filter;
}

// Needs a current stock row, so check MFSHasStockRow first.
TMFSStockRowLot TMFSCustomerStockCard::LotOfRow() const
{
    const TDSStockCliente *stock = m_calculator->StockCliente();
    TMFSStockRowLot lot;
    lot.cliente = m_calculator->Cliente();
    lot.producto = stock->Producto->AsString();
    lot.partida = stock->Partida->AsString();
    lot.envase = stock->Envase->AsString();
    lot.unidades = stock->Unidades->AsCurrency();
    lot.cantidad = stock->Cantidad->AsCurrency();
    lot.desde = stock->FechaUltimoCalculoPermanencia->IsNull() ? stock->FechaUltimoMovimiento->AsDateTime()
                                                               : stock->FechaUltimoCalculoPermanencia->AsDateTime();
    return lot;
}

} // namespace talvo::goodsstorage
