#pragma once

#include "reports/fwQueryReport.h"

// The listing of the bills of remittances: "Listado Remesa Cobros" (the
// receivables of collection remittances) and "Listado Remesa Pagos" (the
// payables of payment remittances), with their account, customer or
// supplier and bank; a row opens its bill's card.
namespace talvo {

class TfwConnection;
struct TfwContext;

class TqrRemittanceBills : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // side 0 collections, 1 payments; the report reads on a connection of
    // its own.
    explicit TqrRemittanceBills(int side, const TfwContext &context, QObject *owner = nullptr);

    int Side() const { return m_side; }
    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    int m_side = 0;
    TfwConnection *m_connection = nullptr;
    QString m_headers;
    QString m_parties;
};

} // namespace talvo
