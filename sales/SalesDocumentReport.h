#pragma once

#include <QString>
#include <memory>

#include "documents/DocumentReports.h"
#include "reports/fwQueryPageReport.h"

// What the printed quotes, orders and delivery notes share: the customer,
// the header's variables computed per copy from the lines (VAT groups,
// totals, address blocks, classification texts), the line variables and
// the checked line order of the format.
namespace talvo {
struct TfwContext;

class TdcClientes;
class TdcClientesCtaPago;
class TdcFormasPago;
class TdcFormatosDocumentosLin;
class TdcPaises;
class TdcPortes;
class TdcProductos;
class TdcProductosTraducciones;
class TdcProyectos;
class TdcTablasClasificacion;
class TdcTransportistas;
class TdcVendedores;
class TkvGetFechaProduccionLote;
class TCalculadoraIVALotes;

namespace sales {

class TdcSalesHeader;
class TdcSalesLine;

class TqrSalesDocumentReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    ~TqrSalesDocumentReport() override;

    void SetFormat(const QString &code);
    QString DocumentNumber;

    dataset::MemTable *HeaderVars() const { return m_headerVars; }
    dataset::MemTable *LineVars() const { return m_lineVars; }
    TdcSalesHeader *Header() const { return m_header; }
    TdcSalesLine *DocumentLines() const { return m_lines; }
    TdcClientes *Customers() const { return m_customers; }

protected:
    // Prints documents of `context`'s company. `formatOption` off: the layout
    // is the window's, not a stored format.
    TqrSalesDocumentReport(QObject *owner, TfwConnection *connection, const TfwContext &context,
        const documents::TReportVarFields &headerVars, const documents::TReportVarFields &lineVars,
        bool formatOption = true);
    // The document's components, made by the descendant (they name the
    // tables); the lines' moves fill the line variables.
    void AttachDocument(TdcSalesHeader *header, TdcSalesLine *lines);

    // The format of the document type (FormatosDocumentosLin) for "Formato".
    void LoadFormatOfType(int documentType);
    void DoAfterLoadFormat() override;
    void StartPage() override;
    // Selects the lines of the current header in the line order.
    virtual void SelectDocumentLines() = 0;
    // What a descendant adds to the line variables of a line.
    virtual void LineScrolled(dataset::DataSet &lines) { Q_UNUSED(lines); }

    // The header variables of a copy: amounts (when `valued`), page, copy,
    // printing time, classification texts, the header's look-ups and the
    // three address blocks. The country ends on `finalCountry`.
    struct THeaderVarsOptions {
        bool valued = true;
        bool addGross = false;
        QString finalCountry;
    };
    void FillHeaderVars(int copy, const THeaderVarsOptions &options);
    QString LineOrder() const { return m_lineOrder; }
    // "FechaProduccion" of the line variables: the production date of the
    // current line's lot when it has product, lot and expiry date.
    void FillLineProductionDate();
    TfwConnection *Connection() const { return m_connection; }

    TdcFormatosDocumentosLin *m_formats = nullptr;
    TdcTablasClasificacion *m_tables = nullptr;
    TdcProductos *m_products = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TdcClientesCtaPago *m_accounts = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TdcPortes *m_freight = nullptr;
    TdcVendedores *m_agents = nullptr;
    TdcProyectos *m_projects = nullptr;
    TdcProductosTraducciones *m_translations = nullptr;
    TdcPaises *m_countries = nullptr;
    TdcClientes *m_customers = nullptr;

private:
    TkvGetFechaProduccionLote *m_productionDates = nullptr;
    void computeTotals(bool addGross);
    void lineAfterScroll(dataset::DataSet &lines);

    TfwConnection *m_connection = nullptr;
    TdcSalesHeader *m_header = nullptr;
    TdcSalesLine *m_lines = nullptr;
    dataset::MemTable *m_headerVars = nullptr;
    dataset::MemTable *m_lineVars = nullptr;
    std::unique_ptr<TTotalesFra> m_totals;
    TCalculadoraIVALotes *m_kits = nullptr;
    QString m_lineOrder;
    bool m_summing = false;
};

// The header variables of quotes and orders ("CabeceraVars") and their line
// variables ("LineasVars"), in the order formats know them.
documents::TReportVarFields QuoteOrderHeaderVarFields();
documents::TReportVarFields QuoteOrderLineVarFields();

// The quote and order twins: kind 1 or 2 of DocumentosVentasCab.
class TqrDocumentosVentas : public TqrSalesDocumentReport {
    Q_OBJECT
public:
    void PrintDocument();

protected:
    // kind 1 quote (format type 0), 2 order (format type 1).
    TqrDocumentosVentas(QObject *owner, TfwConnection *connection, const TfwContext &context, int kind);
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void BeforeExecute() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    void SelectDocumentLines() override;
    int Kind() const { return m_kind; }

private:
    int m_kind;
};

} // namespace sales
} // namespace talvo
