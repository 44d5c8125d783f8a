#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "masterdata/Parties.h"
#include "framework/data/fwLookUpDeclaration.h"

// Suppliers and their companion tables: bank accounts, categories, notes,
// links and contacts. Every table is per company.
namespace talvo {

class TdcProveedores : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProveedores(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *NombreFiscal = nullptr;
    TfwStringField *Alias = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwStringField *Actividad = nullptr;
    TfwStringField *CuentaContable = nullptr;
    TfwStringField *NIF = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *DirFiscal1 = nullptr;
    TfwStringField *DirFiscal2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *DireccionPostal = nullptr;
    TfwStringField *Idioma = nullptr;
    TfwStringField *FormatoDocumentos = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwSmallintField *TTelefono3 = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *PaginaWeb = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *Banco = nullptr;
    TfwSmallintField *DiaPago1 = nullptr;
    TfwSmallintField *DiaPago2 = nullptr;
    TfwSmallintField *DiaPago3 = nullptr;
    TfwSmallintField *TipoFra = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwStringField *TipoIRPF = nullptr;
    TfwSmallintField *PlazoEntrega = nullptr;
    TfwStringField *Comprador = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *Dto = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwStringField *Vacaciones = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwIntegerField *FacturarA = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Aniversario = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwSmallintField *Bloqueado = nullptr;
    TfwSmallintField *AplicarIPV = nullptr;
    TfwStringField *NuestroCodigo = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // First (0), prior (1), next (2) or last (3) supplier by code.
    bool NavigateRecord(int direction) override;
    // CuentaContable from Codigo: a short code goes under the first supplier
    // account group; a code as long as a sub-account is the account itself.
    void AssignAccountFromCode();
    // Vacaciones ("ddmmddmm") within the current year.
    bool IsHolidayPeriodValid() const;
    // Before the supplier goes on a document: blocked, withdrawn and warning
    // checks, each of which may abandon the operation (EStop or EAbort).
    void CheckUseInDocument();
    void GetPostalAddressText(QString &text) const;
    void GetFiscalAddressText(QString &text) const;
    void EditWarningMessage();
    void EditComment();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// A holiday period "ddmmddmm" in `year`: empty passes; both days must be real
// dates and the second not before the first (no period over the year's end).
bool IsHolidayPeriodValidInYear(const QString &stored, int year);

class TdcProveedoresCtaPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProveedoresCtaPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Proveedor = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *NumeroCuenta = nullptr;
    TfwStringField *Swift = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    static bool CheckIban(const QString &text);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcProveedoresCategorias final : public TdcPartyCategorias {
    Q_OBJECT
public:
    explicit TdcProveedoresCategorias(QObject *owner)
        : TdcPartyCategorias(
            owner, {.table = "ProveedoresCategorias", .caption = "Categorias de Proveedores", .keys = "Codigo"}, 30)
    {
    }
};

class TdcProveedoresNotas final : public TdcPartyNotas {
    Q_OBJECT
public:
    explicit TdcProveedoresNotas(QObject *owner)
        : TdcPartyNotas(owner, {.table = "ProveedoresNotas", .caption = "Notas Proveedores", .keys = "Proveedor"},
            "Proveedor", &Proveedor)
    {
    }

    TfwIntegerField *Proveedor = nullptr;
};

class TdcProveedoresVinculos final : public TdcPartyVinculos {
    Q_OBJECT
public:
    explicit TdcProveedoresVinculos(QObject *owner)
        : TdcPartyVinculos(owner,
            {.table = "ProveedoresVinculos", .caption = "Vínculos Proveedores", .keys = "Proveedor;Nombre"},
            "Proveedor", &Proveedor)
    {
    }

    TfwIntegerField *Proveedor = nullptr;
};

class TdcProveedoresContactos final : public TdcPartyContactos {
    Q_OBJECT
public:
    explicit TdcProveedoresContactos(QObject *owner)
        : TdcPartyContactos(owner,
            {.table = "ProveedoresContactos", .caption = "Proveedores Contactos", .keys = "Proveedor;Contador"},
            "Proveedor", &Proveedor)
    {
    }

    TfwIntegerField *Proveedor = nullptr;
};

// A supplier's bank accounts (filter value: the supplier code).
class TluProveedoresCtaPago : public TfwLookUpOf<TdcProveedoresCtaPago> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProveedoresCtaPago(QObject *owner = nullptr);
};

class TluProveedoresCategorias : public TfwLookUpOf<TdcProveedoresCategorias> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProveedoresCategorias(QObject *owner = nullptr);
};

// The mail addresses of a supplier's contacts (filter value: the supplier code).
class TluEmailProveedoresContactos : public TfwLookUpOf<TdcProveedoresContactos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluEmailProveedoresContactos(QObject *owner = nullptr);
};

} // namespace talvo
