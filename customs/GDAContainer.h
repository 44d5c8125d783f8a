#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"

// The container file without a screen: the container component and the
// components its fields read (tariff headings, customers, storage products,
// counters), the container's stock, the numbering of a new container by its
// counter, the copies from the customer, heading and product, the frozen
// finished container, the delete refusals, the completeness checks before a
// movement, the first movement putting the container in deposit, finishing
// and reopening. The card creates one, binds its edits to Contenedores() and
// answers through Ask, ShowMessageBar and SaveChanges.
namespace talvo {
class TdcClientes;
class TdcContadores;
class TfwConnection;
class TfwQuery;
namespace goodsstorage {
class TdcMFSProductos;
}
} // namespace talvo

namespace talvo::customs {

class TdcGDAContenedores;
class TdcGDAPartidasArencelarias;
class TqpStockContenedor;

// The texts of the container's refusals.
QString GDAFinishedText(); // "Deposito Finalizado"
QString GDANoRightText(); // "No tiene permiso para realizar esta acción"

// The window of a movement by its kind and origin or destination; empty for
// a row without kind.
QString GDAMovementWindowClass(int tipo, int origenDestino);

// The container's commands that depend on its state.
struct TGDAContainerCommands {
    bool inspeccionFacturar = false;
    bool crearAlbaran = false;
    bool finalizar = false;
    bool retroceder = false;
    bool nuevaEntrada = false;
    bool nuevaSalida = false; // also "Salida RPA", "Entrada RPA" and "Traspaso"
};
TGDAContainerCommands GDAContainerCommands(int estado);

class TpcGDAContenedor : public TfwProcedureComponent {
    Q_OBJECT
public:
    // On the card's connection, for `context`.
    TpcGDAContenedor(QObject *owner, TfwConnection &connection, const TfwContext &context);

    TdcGDAContenedores *Contenedores() const { return m_containers; }
    TdcGDAPartidasArencelarias *Partidas() const { return m_headings; }
    TdcClientes *Clientes() const { return m_customers; }
    goodsstorage::TdcMFSProductos *Productos() const { return m_products; }
    TdcContadores *Contadores() const { return m_counters; }
    TqpStockContenedor *Stock() const { return m_stock; }
    TfwConnection &Connection() const { return m_connection; }

    // Questions (without Ask the cautious reading: nothing is confirmed).
    TfwAsk Ask;
    // The card's message bar ("Deposito Finalizado").
    std::function<void(const QString &)> ShowMessageBar;
    // The card's pending edits saved.
    std::function<void()> SaveChanges;
    // Whether the user holds the restricted-area right (the session's by
    // default).
    std::function<bool()> HoldsRestrictedRight;

    // The container of `key` (nothing when absent) and its stock.
    void SelectContainer(const QVariant &key);
    // The stock opened again for the current container.
    void RefreshStock();
    int Numero() const;
    int Estado() const;
    TGDAContainerCommands Commands() const { return GDAContainerCommands(Estado()); }
    int MovementCount() const;

    // The container complete for a new movement: the first failing rule as
    // a field error naming the file number.
    void CheckBeforeNewMovement();
    // After a movement window closed: a reservation with movements goes into
    // deposit (posted).
    void AfterMovementWindow();
    // "Finalizar Deposito" after the user confirms: empty stock, every
    // movement invoiced, no pending billing amount, every inspection
    // invoiced; then finished.
    void FinishDeposit();
    // "Retroceder" with the restricted-area right, after the user confirms.
    void ReopenDeposit();

private:
    void installRules();
    void frozenGuard();
    void deleteGuard();
    void assignNumber();
    int count(const QString &table, const QString &condition) const;

    TfwConnection &m_connection;
    TfwContext m_context;
    TdcGDAContenedores *m_containers = nullptr;
    TdcGDAPartidasArencelarias *m_headings = nullptr;
    TdcClientes *m_customers = nullptr;
    goodsstorage::TdcMFSProductos *m_products = nullptr;
    TdcContadores *m_counters = nullptr;
    TqpStockContenedor *m_stock = nullptr;
    TfwQuery *m_count = nullptr;
    bool m_reopening = false;
};

} // namespace talvo::customs
