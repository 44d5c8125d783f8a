#pragma once

#include "framework/forms/queries/fwFindForm.h"

// "Buscar Clientes": the customer finder, the lookup of every customer code
// field.
namespace talvo {

class TdcClientes;

class TkvVE010Base : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvVE010Base(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;

    // Menu "Cliente".
    void ShowCard();
    void Explore();

protected:
    void mfOnCreate() override;

    // Off in the prospect finder, which lists prospects and customers alike.
    bool CustomersOnly = true;

private:
    TdcClientes *m_customers = nullptr;
};

// The registered finder: the base with the select command.
class TkvVE010 : public TkvVE010Base {
    Q_OBJECT
public:
    using TkvVE010Base::TkvVE010Base;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
