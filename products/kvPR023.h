#pragma once

#include "reports/fwQueryPageReport.h"

// "Etiquetas Productos": a label set per product chosen by the window's
// filters, each product printed the copies asked, over a page format the
// users design.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosStocks;
class TdcProductosTarifas;
class TdcProductosTraducciones;
class TdcProveedores;
} // namespace talvo

namespace talvo::products {

// "Copias" outside 1 to 1000 prints one.
int ProductLabelCopies(int copias);

class TqrProductosEtiquetas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // `connection`: the window's own.
    TqrProductosEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrProductosEtiquetas() override;

    TdcProductos *Productos = nullptr;
    TdcProductosTraducciones *Traducciones = nullptr;
    TdcProductosStocks *Stocks = nullptr;
    TdcProductosTarifas *Tarifas = nullptr;
    TdcProveedores *Proveedores = nullptr;

    // The copies of each product of the last options read.
    int LabelCopies() const { return m_copies; }

protected:
    void DoReadOptions() override;
    // The first copy of a product loads it and what it shows; later copies
    // reuse it. A product that no longer exists is skipped.
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    QString option(const QString &name) const;
    int m_copies = 1;
};

} // namespace talvo::products
