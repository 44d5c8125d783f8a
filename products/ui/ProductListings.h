#pragma once

#include "reports/ui/fwModLRep.h"

// The listings of the product catalogue: products, EAN codes, kit allergens,
// tariffs, the kit cost breakdown and component allergens, and the purchase
// history of products; their reports live in products/.
namespace talvo {

class TfwConnection;

// A listing whose key (a code, or a list whose first value is one) becomes
// a preset filter of `table`.`field` before it shows.
class TkvProductKeyListing : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void BeforeShowModule() override;

protected:
    void SetKeyFilter(const QString &table, const QString &field);
    // A connection of the window's own, opened.
    TfwConnection *OwnConnection();

private:
    QString m_keyTable;
    QString m_keyField;
};

// "Listado de Productos".
class TkvPR020 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Listado de EAN's".
class TkvPR021 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Listado de Tarifas".
class TkvPR022 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Listado Alérgenos"; the product card gives its product as the key.
class TkvPR122 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Escandallos": every kit.
class TkvPR120 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Imprimir Conjunto": the cost breakdown of the kit the kit card gives.
class TkvPR101I : public TkvPR120 {
    Q_OBJECT
public:
    using TkvPR120::TkvPR120;
    void mfOnCreate() override;
};

// "Alérgenos Conjunto": the component allergens of the kit the kit card gives.
class TkvPR121 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Histórico Compras Productos".
class TkvPR034 : public TkvProductKeyListing {
    Q_OBJECT
public:
    using TkvProductKeyListing::TkvProductKeyListing;
    void mfOnCreate() override;
};

// "Histórico Compras Producto": the history narrowed by the filter texts of
// the supplier, the date and the product its opener sets before it shows,
// or by its key (products::TPurchaseHistoryKey: a product code, or the map
// with the field filters of its opener).
class TkvPR002HC : public TkvPR034 {
    Q_OBJECT
public:
    using TkvPR034::TkvPR034;
    QString Proveedor;
    QString Fecha;
    QString Producto;
    void mfOnCreate() override;
    void BeforeShowModule() override;
};

} // namespace talvo
