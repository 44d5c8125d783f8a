#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The grids of the rows the invoicing wrote for one sales invoice (VAT
// groups, commissions, bills). The invoice is the opener's when the link's
// master is a TdcFacturasVentas (its connection is then shared and the
// master stays the opener's); otherwise the window reads the invoice the link
// key names on a connection of its own. The detail follows the invoice and
// is selected again on every change of it.
namespace talvo {
class TfwConnection;
}

namespace talvo::sales {

class TdcFacturasVentas;

class TkvInvoiceSubGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvInvoiceSubGrid(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvInvoiceSubGrid() override;

    TdcFacturasVentas *Invoices() const { return m_invoices; }
    TfwDataComponent *Detail() const { return m_detail; }
    bool SharedInvoice() const { return m_shared; }

    void LoadData() override;

protected:
    // The invoice and the detail component T, read in `order`; with
    // `ownDetailConnection` the detail gets a connection of its own even
    // when the invoice is the opener's.
    template<class T> T *CreateDetail(const QString &name, const QString &order, bool ownDetailConnection = false)
    {
        T *detail = TfwDataComponent::Create<T>(this, name, prepareInvoice(ownDetailConnection), SessionContext());
        attachDetail(detail, order);
        return detail;
    }
    // The detail rows of the current invoice.
    virtual void SelectDetail();
    QString DetailOrder() const { return m_order; }

private:
    TfwConnection *prepareInvoice(bool ownDetailConnection);
    void attachDetail(TfwDataComponent *detail, const QString &order);

    TdcFacturasVentas *m_invoices = nullptr;
    TfwDataComponent *m_detail = nullptr;
    QString m_order;
    bool m_shared = false;
};

} // namespace talvo::sales
