#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The storage periods of one lot, listed, added and corrected by hand: a
// new period takes the lot and the central warehouse, its price and grace
// follow its product's tariff (grace only on the lot's first period), its
// days and amount follow its dates and figures; a period whose delivery
// note is invoiced is neither changed nor deleted, one on a delivery note
// not invoiced yet only after a question.
namespace talvo {
class TfwConnection;
namespace sales {
class TdcAlbaranesVentasCab;
}
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSHistoricoPermanencia;
class TdcMFSProductos;
class TdcMFSTarifasPermanencia;

inline constexpr const char *kMFSBilledPeriodText
    = "No es posible Modificar/Borrar una línea de Permanencia ya facturada.";

struct TMFSLot {
    int Cliente = 0;
    QString Producto {};
    QString Partida {};
    QString Envase {};
    Currency Unidades {};
    Currency Cantidad {};
};

class TMFSStoragePeriods : public QObject {
    Q_OBJECT
public:
    // The components work on `connection`.
    TMFSStoragePeriods(QObject *owner, const TfwContext &context, TfwConnection *connection);

    // Puts the question about a period on a delivery note not invoiced;
    // without one the edit or delete stops (the cautious reading).
    TfwAsk Ask;

    TdcMFSHistoricoPermanencia *Periods() const { return m_periods; }
    const TMFSLot &Lot() const { return m_lot; }

    // Remembers the lot and selects its periods by start, on the last one.
    void OpenHistory(const TMFSLot &lot);
    // OpenHistory, then a new period from `desdeFecha` to today left open.
    void AddPeriod(const TMFSLot &lot, const QDateTime &desdeFecha, const QDate &today = QDate::currentDate());

    // What editing or deleting the current period meets: nothing, the
    // refusal of an invoiced delivery note or the question of one that is
    // not invoiced yet (default No).
    TfwRuleNotes ChangeNotes();

private:
    void guardChange();
    void newPeriodDefaults();
    void followProduct();

    TfwContext m_context;
    TMFSLot m_lot;
    TdcMFSHistoricoPermanencia *m_periods = nullptr;
    TdcMFSProductos *m_products = nullptr;
    TdcMFSTarifasPermanencia *m_tariffs = nullptr;
    sales::TdcAlbaranesVentasCab *m_notes = nullptr;
    bool m_firstPeriod = false;
    bool m_amountBusy = false;
};

} // namespace talvo::goodsstorage
