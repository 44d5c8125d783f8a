#pragma once

#include "framework/data/fwDataComponent.h"

namespace talvo::dataset {
class SqlDataSet;
}
namespace talvo::sql {
class SqlSession;
}

// Data components over the shared fixture tables (tests/support/FixtureTables.h).
// They stay outside any namespace: errors name the component's class, and the
// tests expect the plain class name.

// fx_clientes, keyed by Codigo within the current company.
class TdcFxClientes : public talvo::TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;
    talvo::TfwStringField *Codigo = nullptr;
    talvo::TfwStringField *Nombre = nullptr;

protected:
    void GetParams(talvo::TfwDCParams &p) override;
    void DefineFields() override;
};

// fx_pedidos, the document header, keyed by Numero.
class TdcFxPedidos : public talvo::TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(talvo::TfwDCParams &p) override;
    void DefineFields() override;
};

// fx_pedidos_lineas, the document's lines, keyed by Numero and Linea.
class TdcFxLineas : public talvo::TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(talvo::TfwDCParams &p) override;
    void DefineFields() override;
};

// fx_rejilla (tests/support/FixtureTables.h) through an open client cursor
// with persistent fields: Codigo, "Nombre Largo", Importe (BCD), Fecha
// (date-time), Estado (enumerated: display format "|Alta|Baja|Anulada") and
// the calculated Doble (twice Codigo). Ordered by Codigo.
talvo::dataset::SqlDataSet *OpenFxRejilla(talvo::sql::SqlSession *session, QObject *owner);
