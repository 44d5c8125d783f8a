#pragma once

#include "framework/data/fwDataComponent.h"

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
