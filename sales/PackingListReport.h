#pragma once

#include "sales/SalesDocumentReport.h"

// The packing list of delivery notes: every package of a note by its SSCC
// with the lines and packs it holds ("dcPickingList", the note's lines kept
// on the row's line), the note's header variables, the customer's address
// blocks and per-line extras. The layout is the window's.
namespace talvo {
struct TfwContext;
class TdcClientesDirEnvio;
class TdcUsuarios;
class TfwQuery;
} // namespace talvo

namespace talvo::sales {

class TqrPackingListBase : public TqrSalesDocumentReport {
    Q_OBJECT
public:
    TqrPackingListBase(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrPackingListBase() override;

    TfwQuery *PickingList() const { return m_pickingList; }

protected:
    void DoReadOptions() override;
    void BeforeExecute() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void SelectDocumentLines() override;
    void LineScrolled(dataset::DataSet &lines) override;

private:
    void openPickingList(const QString &numero);
    void pickingRowScrolled();

    TfwQuery *m_pickingList = nullptr;
    TdcClientesDirEnvio *m_shipTo = nullptr;
    TdcUsuarios *m_users = nullptr;
    bool m_opening = false;
};

} // namespace talvo::sales
