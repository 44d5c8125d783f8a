#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "tax/kvLDGBaseComunicacionSII.h"

// The sending to SII of the payments (received book) and collections
// (issued book) of cash-basis invoices: their lines in LDGFacturasIVACaja,
// once the invoice itself is known to SII.
namespace talvo {

class TdcLDGFacturasCab;
class TdcLDGFacturasIVACajaSII;
class TdcLDGFacturasIVACajaSIIConsulta;
class TdcLDGFacturasSIILog;
class TdmPagosCobrosSII;

// The cash-basis lines pending for SII, one row per line.
class TdcPagosCobrosPendientesEnvioSII : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    TdcPagosCobrosPendientesEnvioSII(QObject *owner, const QString &name);

    void SetConnection(TfwConnection *connection);
    // The context whose company's lines the rows are; set before the connection.
    void SetContext(const TfwContext &context) { m_context = context; }
    void Load(int book, const QDate &from, const QDate &to);
    // Ejercicio, Libro, Numero, Lin.
    bool LocateKey(const QVariant &key);
    bool SetIncidence(const QVariant &key, const QString &text);

protected:
    void CreateFields() override;

private:
    TdcLDGFacturasIVACajaSIIConsulta *m_lines = nullptr;
    TfwContext m_context;
    QHash<QString, dataset::Bookmark> m_rows;
};

namespace cashbasis {

// The namesake of the invoice engine for cash-basis lines: only new records
// (state 0) are sent, and only once their invoice is in SII.
class TkvLDGEnvioSII : public TkvLDGBaseComunicacionSII {
    Q_OBJECT
public:
    static constexpr int BatchLimit = 10000;

    // The reporting company is `company`.
    TkvLDGEnvioSII(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvLDGEnvioSII() override;

    int FilterBook = 0; // 0 all, 1 received, 2 issued
    QDate FilterFrom;
    QDate FilterTo;

    TdcPagosCobrosPendientesEnvioSII *Pending() const { return m_pending; }

    void SearchPending();
    void SendAll();

private:
    void groupSend(int book);
    void writeRecord(TdmPagosCobrosSII &set);
    void processAnswers(TdmPagosCobrosSII &set);
    void writeLogRow(const QString &text);
    void indexLines();

    TdcPagosCobrosPendientesEnvioSII *m_pending = nullptr;
    TdcLDGFacturasIVACajaSII *m_lines = nullptr;
    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasSIILog *m_log = nullptr;
    TdmPagosCobrosSII *m_exchange = nullptr;
    QDateTime m_runTimestamp;
    // The log keys this engine wrote ("year|book|number@msecs"): two lines of
    // one invoice must never share a FechaEnvio, however far apart they are
    // answered.
    QSet<QString> m_loggedKeys;
    QHash<QString, int> m_lineRows;
};

} // namespace cashbasis
} // namespace talvo
