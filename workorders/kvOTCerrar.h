#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "sales/SalesEditor.h"

// Closing a work order into sales delivery notes and reopening it, without a
// window. A close checks the order, writes one delivery note for the order's
// customer and one for every other customer its lines invoice, links them to
// the order, raises the file's counter and closes the order; a reopening
// deletes those notes (with their lines) unless one is invoiced. Each runs
// in one transaction on a connection of its own, the order's header locked
// first and its state checked on the locked row, so two sessions never close
// (or reopen) one order twice.
namespace talvo {
class TfwConnection;
namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
class TpuAlbaranVenta;
} // namespace sales
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenLin;
class TdcOTOrdenLinProductos;
class TdcOTOrdenAlbaranes;
class TdcOTExpedientes;
class TqpBuscarMarcajesPdtesCerrarOT;
class TqpTotalHorasMarcajesOT;
class TqpTotalHorasOperacionesOT;
class TkvTotalProductosCargados;

// The delivery-note links of the document `header` stands on, by note
// (none without a document); the notes' customer and state are read.
void SelectWorkOrderNotes(TdcOTOrdenAlbaranes &links, const TdcOTOrdenCab &header);
// Makes the links read-only: inserting, editing and deleting stop silently.
void MakeWorkOrderNotesReadOnly(TdcOTOrdenAlbaranes &links);

// "No es posible Cerrar la OT Nº: " + number + CR LF + CR LF.
QString CloseRefusalPrefix(const QString &numero);
// The period line of an operation from its start and end: empty without a
// start; the day alone when the end is missing or the same moment; the day
// with both times on one day; both moments otherwise.
QString OperationPeriodText(const QDateTime &start, const QDateTime &end);
// The average cost of loadings (quantity, cost), rounded to four decimals;
// 0 when the quantity adds up to 0 or less.
struct TLoadedCost {
    Currency cantidad;
    Currency coste;
};
Currency AverageLoadedCost(const QList<TLoadedCost> &loadings);

class TkvOTCerrar final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvOTCerrar)
public:
    // `connection` none: one of its own, opened here.
    TkvOTCerrar(QObject *owner, const TfwContext &context, const sales::TSalesDocumentEnvironment &environment,
        TfwConnection *connection = nullptr);
    ~TkvOTCerrar() override;

    // Closes the order. The checks stop (EStop) leaving everything as it
    // was; a failure while writing is undone, shown as a warning and gives
    // false. True once committed; the notes are then opened.
    bool Close(int clase, const QString &numero);
    // Reopens a closed order, deleting its delivery notes with their lines;
    // same failure handling.
    bool Reopen(int clase, const QString &numero);

    // The delivery notes the last close wrote, in the order written.
    QStringList Notes() const { return m_notes; }

    // Shows a failure's warning (none: it passes unseen).
    TfwAsk Ask;
    // Opens a delivery note after the commit (none: nothing is opened).
    std::function<void(const QString &albaran)> OpenNote;
    // The date of the notes: the day the instance was made.
    QDate ClosingDate;

    // Texts the card and the tests compare.
    static const QString ConformeText;
    static const QString OpenPunchesText;
    static const QString NotOpenText;
    static const QString NotClosedText;
    static const QString InvoicedNoteText;

private:
    void readOrder(int clase, const QString &numero);
    void checkClose();
    void writeClose();
    QString createDeliveryNote(int main, int customer);
    void addOperationBlocks(int customer, bool mainNote);
    void addNoteLine(TdcOTOrdenLin &line, bool product, int lineCustomer, int customer);
    void addTaskProducts(int tarea, int customer, int &counter);
    bool addOperationPeriod(const TdcOTOrdenLin &line);
    Currency loadedAverageCost(const TdcOTOrdenLin &line);
    void linkDeliveryNote(const QString &albaran);
    void checkProductsPlaced();
    void raiseFileCounter();
    void setOrderState(int estado);
    void deleteDeliveryNote(const QString &albaran);
    void openNotes();
    int lineCustomer(const TdcOTOrdenLin &line) const;
    void warn(const QString &text);

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TdcOTOrdenCab *m_header = nullptr;
    TdcOTOrdenLin *m_lines = nullptr;
    TdcOTOrdenLin *m_lines2 = nullptr;
    TdcOTOrdenLinProductos *m_loaded = nullptr;
    sales::TdcAlbaranesVentasCab *m_noteHeaders = nullptr;
    sales::TdcAlbaranesVentasLin *m_noteLines = nullptr;
    TdcOTOrdenAlbaranes *m_links = nullptr;
    TdcOTExpedientes *m_file = nullptr;
    sales::TpuAlbaranVenta *m_creator = nullptr;
    TqpBuscarMarcajesPdtesCerrarOT *m_openPunches = nullptr;
    TqpTotalHorasMarcajesOT *m_punchedHours = nullptr;
    TqpTotalHorasOperacionesOT *m_operationHours = nullptr;
    TkvTotalProductosCargados *m_loadedTotals = nullptr;
    QStringList m_customers;
    QSet<int> m_placed;
    QStringList m_notes;
};

} // namespace talvo::workorders
