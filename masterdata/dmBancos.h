/*
 * Declares the bank component and the lookup built on it. The component exposes one typed pointer
 * per column, which other code uses to read and write the current row. The pointers start as null
 * and are filled when the protected DefineFields override runs, so they are usable only after
 * that.
 */
#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// The company's own bank accounts (Bancos), per company.
namespace talvo {

class TdcBancos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcBancos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *CuentaContable = nullptr;
    TfwStringField *CuentaEfecDescontados = nullptr;
    TfwStringField *CuentaDeudasPorEfectos = nullptr;
    TfwSmallintField *Estatus = nullptr;
    // Holds the account number that the user sees under the label IBAN.
    TfwStringField *CCC = nullptr;
    // Hidden column labelled obsolete; new code should read CCC for the account.
    TfwStringField *IBAN = nullptr;
    TfwStringField *Swift = nullptr;
    TfwStringField *RemesaSufijo = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *DirFiscal1 = nullptr;
    TfwStringField *DirFiscal2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *PaginaWeb = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *CuentaRiesgoCedente = nullptr;
    TfwStringField *IdentificadorCedente = nullptr;
    // These five are assigned from the shared free-column helper, not through the field table, so
    // a new one needs its own assignment in DefineFields.
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // First (0), prior (1), next (2) or last (3) bank by code.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The active banks of the current company.
class TluBancos : public TfwLookUpOf<TdcBancos> {
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt build the lookup from its meta-object, without naming the class at
    // compile time.
    Q_INVOKABLE explicit TluBancos(QObject *owner = nullptr);
};

} // namespace talvo
