#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/forms/data/fwMemData.h"
#include "goodsstorage/MFSStoragePeriods.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"
#include "sales/SalesEditor.h"

// Billing the storage time of customers' lots: the chosen pending periods
// (MFSHistoricoPermanencia without Albaran) become one sales delivery note
// per customer, each period a few text lines and one priced line, and every
// period is marked with its note's number.
namespace talvo {
class TfwConnection;
class TfwQueryMaker;
struct TfwContext;
namespace sales {
class TpuAlbaranVenta;
}
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSHistoricoPermanencia;
class TdcMFSProductos;

// The key of one storage period.
struct TMFSPeriodKey {
    int Cliente = 0;
    QString Almacen;
    QString Producto;
    QString Partida;
    QString Envase;
    QDateTime DesdeFecha;
};

// A delivery note the billing made: "Núm. Albarán" and "Nombre Cliente".
struct TMFSBilledNote {
    QString Numero;
    QString NombreCliente;
};

// The text lines of a period and its priced line's description, in the
// settings' number and date formats.
QString MFSPeriodProductText(const QString &nombre, const QString &partida, Currency unidades, const QString &envase);
QString MFSPeriodDatesText(const QDateTime &desde, const QDateTime &hasta);
QString MFSPeriodPriceText(Currency cantidad, double dias, double precio);

// The first line of every storage-time note and the mark of its header
// (LibreClave2).
inline const QString kMFSStorageNoteTitle = QStringLiteral("Permanencia Stock");
inline const QString kMFSStorageNoteMark = QStringLiteral("#MP#");

// "Días" of a period as the billing and the listing compute it.
inline const QString kMFSPeriodDaysExpression
    = QStringLiteral("DATEDIFF(day, MFSHistoricoPermanencia.DesdeFecha, MFSHistoricoPermanencia.HastaFecha)");

// The billing wizard's run query from its design (sources, filters, columns
// and order): pending periods only (Albaran NULL), with their customer, product and
// "Días", keyed on the period.
void MFSBuildPendingPeriodsQuery(TfwQueryMaker &design, TfwQueryMaker &run);

// "ListaAlbaranes": the notes of a billing run for "Albaranes Generados".
class TDSMFSListaAlbaranes : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *Numero = nullptr;
    dataset::Field *NombreCliente = nullptr;

    // Empties the table and fills it with `notes`.
    void Fill(const QList<TMFSBilledNote> &notes);
    int Count() const;

protected:
    void CreateFields() override;
};

class TpuMFSFacturarPermanencias final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuMFSFacturarPermanencias)
public:
    TpuMFSFacturarPermanencias(
        QObject *owner, TfwConnection *connection, const sales::TSalesDocumentEnvironment &environment);
    ~TpuMFSFacturarPermanencias() override;

    // Bills the periods walked in customer order (the order within a
    // customer kept): one note per customer in `serie` at `fecha`. Each
    // customer's note and the marks of its periods are written in one
    // transaction, so a failure leaves that customer's periods pending and
    // nothing of its note; it is raised, and the customers before it stay
    // billed (Notes()). A missing period raises the record-not-found error.
    void Bill(const QList<TMFSPeriodKey> &periods, int serie, const QDate &fecha);

    // The notes made by the last Bill, in the order made.
    const QList<TMFSBilledNote> &Notes() const { return m_notes; }

private:
    void billCustomer(const QList<TMFSPeriodKey> &periods, int serie, const QDate &fecha);
    void addPeriod();

    TfwConnection *m_connection = nullptr;
    sales::TpuAlbaranVenta *m_note = nullptr;
    TdcMFSHistoricoPermanencia *m_periods = nullptr;
    TdcMFSProductos *m_products = nullptr;
    QList<TMFSBilledNote> m_notes;
};

namespace kvMF083 {

// "Listado Històrico de Permanencias": the periods with their customers
// and storage products and "Días"; a row opens its lot's history.
class TqrReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    // Shows the storage periods of a drilled row's lot (the window's).
    std::function<void(const TMFSLot &lot)> OnOpenHistory;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvMF083

} // namespace talvo::goodsstorage
