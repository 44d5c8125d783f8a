#pragma once

#include "sales/SalesDocumentReport.h"

// The printed sales delivery note: the quote and order pattern with the
// valuation switch, the user who wrote the note, the ship-to address, each
// line's tariff price and lot production date and the lines of the source
// order still to be sent.
namespace talvo {
struct TfwContext;
class TdcClientesDirEnvio;
class TdcUsuarios;
class TkvVentasBuscarPrecios;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;

class TqrAlbaranesVentasBase : public TqrSalesDocumentReport {
    Q_OBJECT
public:
    TqrAlbaranesVentasBase(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrAlbaranesVentasBase() override;

    // Copies of each note on the printer when 1 or more.
    void SetCopiesOverride(int copies) { m_copiesOverride = copies; }
    // Prints DocumentNumber alone.
    void PrintDocument();
    TdcDocumentosVentasLin *PendingLines() const { return m_pendingLines; }

protected:
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void SelectDocumentLines() override;
    void LineScrolled(dataset::DataSet &lines) override;

private:
    void selectPendingOrderLines();

    TdcClientesDirEnvio *m_shipTo = nullptr;
    TdcUsuarios *m_users = nullptr;
    TdcDocumentosVentasCab *m_orders = nullptr;
    TdcDocumentosVentasLin *m_pendingLines = nullptr;
    TkvVentasBuscarPrecios *m_prices = nullptr;
    int m_copiesOverride = 0;
};

// Stores whether a delivery note of `context`'s company prints its amounts; a
// note that no longer exists stops with the not-found error.
void SetDeliveryNoteValued(TfwConnection *connection, const TfwContext &context, const QString &numero, bool valued);

// The delivery note in the format chosen by "Formato" (type 2).
class TqrAlbaranesVentas : public TqrAlbaranesVentasBase {
    Q_OBJECT
public:
    using TqrAlbaranesVentasBase::TqrAlbaranesVentasBase;

protected:
    void BeforeExecute() override;
};

} // namespace talvo::sales
