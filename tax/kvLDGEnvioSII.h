#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>

#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDGBaseComunicacionSII.h"

// The sending of VAT-book invoices to SII: the pending list the user sees
// and the engine that writes the exchange files, calls the library and
// records the agency's answers in the headers, the list and the log.
namespace talvo {

class TdcLDGFacturasCab;
class TdcLDGFacturasCabSII;
class TdcLDGFacturasIVASII;
class TdcLDGFacturasSIILog;
class TdmFrasSII;
class TdmFrasEmitidasSII;
class TdmFrasRecibidaSII;

// The invoices pending for SII, one row per header.
class TdcFacturasPendientesEnvioSII : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    TdcFacturasPendientesEnvioSII(QObject *owner, const QString &name);

    // The connection the refreshes read on (before Load).
    void SetConnection(TfwConnection *connection);
    // The context whose company's invoices the rows are; set before the
    // connection.
    void SetContext(const TfwContext &context) { m_context = context; }
    void Load(int book, int kind, int agencyState, const QDate &from, const QDate &to);
    bool LocateKey(const QVariant &key);
    // Reads the current row's invoice again; deletes the row when it is gone.
    void RefreshCurrent();
    QVariantList CurrentKey() const;
    // Sets the Incidencia of the row with that key (false: no such row).
    bool SetIncidence(const QVariant &key, const QString &text);

protected:
    void CreateFields() override;

private:
    void copyRow(const TdcLDGFacturasCab &header);
    TdcLDGFacturasCabSII *m_header = nullptr;
    TfwContext m_context;
    // The rows by key, so that a long run's answers find theirs at once.
    QHash<QString, dataset::Bookmark> m_rows;
};

class TkvLDGEnvioSII : public TkvLDGBaseComunicacionSII {
    Q_OBJECT
public:
    static constexpr int BatchLimit = 10000;

    // The reporting company is `company`.
    TkvLDGEnvioSII(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGEnvioSII() override;

    // The filters of the search, stored by the window before it searches.
    int FilterBook = 0; // 0 all, 1 received, 2 issued
    int FilterKind = 0; // 0 all, 1 altas, 2 modificaciones, 3 anulaciones
    int FilterAgencyState = 0; // 0 all, 1 accepted with errors, 2 without error
    QDate FilterFrom;
    QDate FilterTo;

    TdcFacturasPendientesEnvioSII *Pending() const { return m_pending; }

    void SearchPending();
    void SendAll();
    // The invoices of the pending rows with these keys (Ejercicio, Libro,
    // Numero), in this order.
    void SendSelected(const QList<QVariantList> &keys);

private:
    void groupSend(int book, int state);
    void writeRecord(TdmFrasSII &set, int book);
    void writeGroups(TdmFrasSII &set, int book);
    void processAnswers(TdmFrasSII &set, int kind);
    void writeLogRow(int kind, const QString &text);
    void pinOrRethrow(const QString &message, bool rethrowWithoutRow);
    // Positions (RecNo) of the selected headers and of each invoice's lines:
    // a run of 10 000 invoices must not scan the selections per invoice.
    void indexSelections();
    bool gotoHeader(const QVariantList &key);

    TdcFacturasPendientesEnvioSII *m_pending = nullptr;
    TdcLDGFacturasCabSII *m_headers = nullptr;
    TdcLDGFacturasIVASII *m_lines = nullptr;
    TdcLDGFacturasSIILog *m_log = nullptr;
    TdmFrasEmitidasSII *m_issued = nullptr;
    TdmFrasRecibidaSII *m_received = nullptr;
    QDateTime m_lastRun;
    QHash<QString, int> m_headerRows;
    QHash<QString, QList<int>> m_lineRows;
};

} // namespace talvo
