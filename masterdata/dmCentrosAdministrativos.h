/*
 * Declares the component for administrative centres and a lookup on it, with field pointers that
 * are null until DefineFields runs.
 */
#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// The administrative centres electronic invoices name, one table for the
// whole database (no company column).
namespace talvo {

class TdcCentrosAdministrativos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCentrosAdministrativos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Direccion = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TluCentrosAdministrativos : public TfwLookUpOf<TdcCentrosAdministrativos> {
    Q_OBJECT
public:
    // Invokable so that Qt can create it from its meta-object; the customer fields refer to this
    // lookup by its class name as text.
    Q_INVOKABLE explicit TluCentrosAdministrativos(QObject *owner = nullptr);
};

} // namespace talvo
