#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"

namespace talvo {

// The companies table: shared by all companies, no customer fields or scripts.
class TdcEmpresa : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcEmpresa(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *ID = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *NIF = nullptr;
    TfwSmallintField *Decimales = nullptr;
    TfwMemoField *Parametros = nullptr;
    TfwDateTimeField *PeriodoProtegido = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataAfterPost() override;
    void DataAfterDelete() override;
};

// How many company rows this process has written or deleted through
// TdcEmpresa: what keeps copies of a row's values reads them again once the
// count moves.
quint64 CompanyRowWrites();

class TfwConnection;

// The list of companies: every company, whatever the current one, read on a
// connection of its own so that it never disturbs the window's data.
class TluEmpresa : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluEmpresa(QObject *owner = nullptr);

    void PrepareList() override;
    bool OpenList() override;

    TdcEmpresa *Component() const { return m_dc; }

private:
    TdcEmpresa *m_dc = nullptr;
};

} // namespace talvo
