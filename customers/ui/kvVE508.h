#pragma once

#include <QStringList>

#include "framework/data/fwFilterParser.h"
#include "framework/forms/queries/fwFindForm.h"

// "Seleccionar Productos Consumidos por el Cliente": the products a customer
// bought before (customers/ConsumedProducts), picked into a sales document.
// The editor hands over the document's product codes ("A|B|") as the link's
// input and the customer as a preset filter (or both in one map: "Filter"
// {"Clientes.Codigo": code} and "Key"); products already on the document are
// drawn in grey. "Conforme" answers "PK" with one code or "MS" with the
// selected codes in the order they were selected.
namespace talvo {

class TColumn;
class TfwCustomDBGrid;
class TdcClientes;
class TdcProductos;
class TdcProductosCategorias;

namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales

namespace customers {

class TkvVE508 : public TfwModuleFind {
    Q_OBJECT
public:
    using TfwModuleFind::TfwModuleFind;

    void mfOnCreate() override;
    void DefineStandardView() override;
    void BuildQuery() override;
    // The grid's double click answers nothing here; only "Conforme" does.
    void AcceptRow() override { }
    void DoShow() override;

    // "Conforme".
    void Accept();
    void ShowCard();
    void Explore();
    void ShowStocks();
    void ShowHistory();

    // The codes already on the document.
    const QStringList &DocumentProducts() const { return m_documentProducts; }
    // The customer filter text of the last search.
    QString CustomerFilter() const { return m_customerFilter; }
    // The statistics table of the last search.
    QString StatisticsText() const { return m_statistics; }

private:
    QString currentKey() const;
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    TdcClientes *m_customers = nullptr;
    TdcProductos *m_products = nullptr;
    sales::TdcAlbaranesVentasCab *m_notes = nullptr;
    sales::TdcAlbaranesVentasLin *m_lines = nullptr;
    TdcProductosCategorias *m_categories = nullptr;
    TfwFieldFilterParser m_parser;
    QStringList m_documentProducts;
    QString m_customerFilter;
    QString m_statistics;
};

} // namespace customers
} // namespace talvo
