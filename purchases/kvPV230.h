#pragma once

#include <QString>
#include <memory>

#include "reports/fwQueryPageReport.h"

// The printed purchase quote or order: the supplier, the header's variables
// computed per copy from the lines (VAT groups, totals, address blocks,
// classification texts) and the line variables.
namespace talvo {

class TTotalesFra;
struct TfwContext;
class TdcFormasPago;
class TdcFormatosDocumentosLin;
class TdcProductos;
class TdcProductosTraducciones;
class TdcProveedores;
class TdcProveedoresCtaPago;
class TdcProyectosCompra;
class TdcTablasClasificacion;
class TdcTransportistas;

namespace purchases {

class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;

class TqrPedidosCompras : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrPedidosCompras(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrPedidosCompras() override;

    // 1 quote (format type 7), 2 order (format type 5).
    void SetKind(int kind);
    void SetFormat(const QString &code);
    // Copies of each document, whatever the output.
    int DocumentCopies = 1;
    QString DocumentNumber;
    // Prints DocumentNumber of the kind alone.
    void PrintDocument();

    TdcDocumentosComprasCab *Header() const { return m_header; }
    dataset::MemTable *HeaderVars() const { return m_headerVars; }

protected:
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void BeforeExecute() override;
    void StartPage() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    void fillHeaderVars(int copy);
    void lineAfterScroll();

    TdcDocumentosComprasCab *m_header = nullptr;
    TdcDocumentosComprasLin *m_lines = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcFormatosDocumentosLin *m_formats = nullptr;
    TdcTablasClasificacion *m_tables = nullptr;
    TdcProductos *m_products = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TdcProveedoresCtaPago *m_accounts = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TdcProyectosCompra *m_projects = nullptr;
    TdcProductosTraducciones *m_translations = nullptr;
    dataset::MemTable *m_headerVars = nullptr;
    dataset::MemTable *m_lineVars = nullptr;
    std::unique_ptr<TTotalesFra> m_totals;
    int m_kind = 2;
    int m_docType = 5;
    bool m_summing = false;
};

} // namespace purchases
} // namespace talvo
