#pragma once

#include <QString>
#include <memory>

#include "ecommerce/ylosSyncOneWay.h"

// The shop's stock taken over as one stock regularisation journal of the
// warehouse "Central". Nothing is written to the shop; the caller owns the
// program transaction (a refusal raises and the caller rolls back header,
// lines and counter together).
namespace talvo {
class TStockJournalDocument;
class TdcProductos;
class TqpCalcularStock;
} // namespace talvo

namespace talvo::ecommerce {

class TYlosArticuloStockSync;

class TylosImportarStocks final : public TylosSyncOneWay {
    Q_OBJECT
public:
    static const QString Warehouse; // "Central"
    static const QString Reason; // "IMPORTACIÓN STOCK DE YLOS"

    TylosImportarStocks(QObject *owner, const TylosSyncSetup &setup);
    ~TylosImportarStocks() override;

    // Writes the journal header (even when no line follows), then a line
    // for every shop article whose stock differs from the program's.
    void ReceiveAll() override;

    // The journal written by the last run.
    TStockJournalDocument &Journal() const { return *m_journal; }

private:
    TStockJournalDocument *m_journal = nullptr;
    TdcProductos *m_products = nullptr;
    TqpCalcularStock *m_stock = nullptr;
    std::unique_ptr<TYlosArticuloStockSync> m_remote;
};

} // namespace talvo::ecommerce
