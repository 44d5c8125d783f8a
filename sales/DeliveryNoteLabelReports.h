#pragma once

#include "reports/fwQueryPageReport.h"

// The labels and the one-line print of delivery notes and orders, each over
// a page layout its window keeps: a label per unit of every note or order
// line, a label per package with its SSCC, and one line of a note with the
// latest inspection of its warehouse.
namespace talvo {
struct TfwContext;

class TdcAlmacenesInspecciones;
class TdcAlmacenesInspeccionesAnalisis;
class TdcClientes;
class TdcFormasPago;
class TdcProductos;
class TdcProductosTraducciones;
class TdcProyectos;
class TdcTransportistas;
class TdcVendedores;
namespace dataset {
class MemTable;
}

namespace sales {

class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasEmbalajes;
class TdcAlbaranesVentasEmbalajesContenido;
class TdcAlbaranesVentasLin;
class TdcSalesHeader;
class TdcSalesLine;

// What the line labels of notes and orders share: after the lines are
// collected each one offers its description and its units as the number of
// labels (a line without description none); an item loads its line, its
// header (a missing header stops the run) and the header's look-ups.
class TqrLineLabels : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    ~TqrLineLabels() override;

    TdcSalesLine *Lines() const { return m_lines; }
    TdcSalesHeader *Header() const { return m_header; }

protected:
    TqrLineLabels(QObject *owner, const QString &caption);
    // The descendant's components (they name the tables), on Connection();
    // the header's look-ups work for the header's company.
    void Attach(TdcSalesLine *source, TdcSalesHeader *header, TdcSalesLine *lines);
    // The header's key of the current line.
    virtual QVariant HeaderKey() const = 0;
    TfwConnection *Connection() const { return m_connection; }

    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcSalesHeader *m_header = nullptr;
    TdcSalesLine *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TdcVendedores *m_agents = nullptr;
    TdcTransportistas *m_carriers = nullptr;
};

namespace kvVE302ET {
// The labels of delivery-note lines.
class TqrLiniaEtiquetas : public TqrLineLabels {
    Q_OBJECT
public:
    explicit TqrLiniaEtiquetas(const TfwContext &context, QObject *owner = nullptr);

protected:
    QVariant HeaderKey() const override;
};
} // namespace kvVE302ET

namespace kvVE202E {
// The labels of sales-order lines.
class TqrLiniaEtiquetas : public TqrLineLabels {
    Q_OBJECT
public:
    explicit TqrLiniaEtiquetas(const TfwContext &context, QObject *owner = nullptr);

protected:
    QVariant HeaderKey() const override;
};
} // namespace kvVE202E

// One label per package of the notes chosen, "Copias" times each, with
// "Calculados": the packages of the run, the package's running number, its
// packs, its SSCC for the bar code and as text, and the shipping address.
// Printing a package marks its note's packing list as printed.
class TqrEmbalajesEtiquetas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrEmbalajesEtiquetas(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrEmbalajesEtiquetas() override;

    dataset::MemTable *Calculated() const { return m_calculated; }

protected:
    void DoReadOptions() override;
    void DoAfterOpenQuery(TfwQueryMaker &maker) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TdcAlbaranesVentasCab *m_header = nullptr;
    TdcAlbaranesVentasEmbalajes *m_packages = nullptr;
    TdcAlbaranesVentasEmbalajesContenido *m_contents = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    dataset::MemTable *m_calculated = nullptr;
    int m_total = 0;
    int m_running = 0;
};

namespace kvVE302DI {
// One delivery-note line, "Copias" times, with its note, product, customer,
// carrier, project, the latest inspection of the line's warehouse up to the
// note's date and that inspection's analyses.
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    ~TqrReport() override;

    TdcAlmacenesInspecciones *Inspections() const { return m_inspections; }
    TdcAlmacenesInspeccionesAnalisis *Analyses() const { return m_analyses; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAlbaranesVentasCab *m_header = nullptr;
    TdcAlbaranesVentasLin *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TdcProyectos *m_projects = nullptr;
    TdcAlmacenesInspecciones *m_inspections = nullptr;
    TdcAlmacenesInspeccionesAnalisis *m_analyses = nullptr;
    TdcProductosTraducciones *m_translations = nullptr;
};
} // namespace kvVE302DI

} // namespace sales
} // namespace talvo
