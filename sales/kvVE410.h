#pragma once

#include <QStringList>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryPageReport.h"

// The printed sales invoice: a stored format fed with the invoice, its
// delivery notes and lines (or its products grouped), its customer and the
// values a format cannot compute (VAT rows, due dates, totals, addresses,
// the total as a bar code).
namespace talvo {
struct TfwContext;

class TdcClientes;
class TdcClientesCtaPago;
class TdcEfectos;
class TdcBancos;
class TdcFormasPago;
class TdcFormatosDocumentosLin;
class TdcPaises;
class TdcProductos;
class TdcProductosTraducciones;
class TdcProyectos;
class TdcCajasMovimientosDocumentos;
class TdcCajasMovimientosFormasPago;

namespace sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
class TdcFacturasVentas;
class TdcFacturasVentasAlba;
class TdcFacturasVentasIVA;

// The bar-code text of an invoice total: "000" (or "001" when negative),
// the absolute total in seven integer and two decimal digits, and the
// EAN-13 check digit. Empty for totals of 10 000 000 or more, which the
// seven digits cannot hold.
QString TotalEAN13Code(Currency total);

class TqrFacturasVentas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrFacturasVentas(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrFacturasVentas() override;

    void SetFormat(const QString &code);
    // 3 "Factura Ventas" (default) or 8 "Factura Simplificada".
    void SetDocType(int type) { m_docType = type; }
    // Copies of each invoice on the printer when 1 or more.
    void SetCopiesOverride(int copies) { m_copiesOverride = copies; }
    QString DocumentNumber;
    // The window's: the warning about an invoice rolled back or without
    // notes, which is skipped (without one, skipped in silence).
    TfwAsk Ask;
    // Prints DocumentNumber alone.
    void PrintDocument();

    bool GroupedMode() const { return m_groupedMode; }
    dataset::DataSet *Lines() const;
    dataset::DataSet *GroupedProducts() const;
    dataset::MemTable *Calculated() const { return m_calculated; }
    dataset::MemTable *LineVars() const { return m_lineVars; }
    TdcFacturasVentas *Invoices() const { return m_invoices; }

protected:
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void BeforeExecute() override;
    void DoAfterLoadFormat() override;
    void StartPage() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    QString groupedSelect(const QString &numbers) const;
    void openLines(const QStringList &numbers);
    void openGrouped(const QStringList &numbers);
    void collectCertifiedNotes();
    void fillCalculated(int copy);
    void sumOperationsAndProducts();
    void lineAfterScroll(dataset::DataSet &lines);
    void readLineProducts(const QStringList &notes);
    void filterLineRows(bool on);
    bool showLineProduct(const QString &product);

    TfwConnection *m_connection = nullptr;
    TdcFacturasVentas *m_sourceInvoices = nullptr;
    TdcClientes *m_sourceCustomers = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcFacturasVentas *m_invoices = nullptr;
    TdcFacturasVentasAlba *m_invoiceNotes = nullptr;
    TdcFacturasVentasIVA *m_vatRows = nullptr;
    TdcAlbaranesVentasCab *m_noteHeaders = nullptr;
    TdcAlbaranesVentasLin *m_noteLines = nullptr;
    TdcFormatosDocumentosLin *m_formats = nullptr;
    TdcProductos *m_products = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TdcClientesCtaPago *m_accounts = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcBancos *m_banks = nullptr;
    TdcProductosTraducciones *m_translations = nullptr;
    TdcProyectos *m_projects = nullptr;
    TdcPaises *m_countries = nullptr;
    TdcCajasMovimientosDocumentos *m_cashDocuments = nullptr;
    TdcCajasMovimientosFormasPago *m_cashPayments = nullptr;
    TfwQuery *m_lines = nullptr;
    TfwQuery *m_grouped = nullptr;
    dataset::MemTable *m_calculated = nullptr;
    dataset::MemTable *m_lineVars = nullptr;

    int m_docType = 3;
    int m_copiesOverride = 0;
    bool m_groupedMode = false;
    bool m_certification = false;
    bool m_summing = false;
    // A record being read: its lines move before their products are read,
    // which would read each product alone.
    bool m_readingRecord = false;
    // The products of the record's lines and their translations into its
    // customer's language stand read, each line showing its own through the
    // components' filters (m_lineProduct the line's product).
    bool m_lineRowsRead = false;
    QString m_lineProduct;
    QStringList m_certifiedNotes;
    Currency m_certifiedAmount;
    QString m_lineOrder;
};

} // namespace sales
} // namespace talvo
