#pragma once

#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// The cash desks of a company: the desks, the users allowed to operate each
// of them, the payment methods the desks take and the manual cash
// operations; the permission check every cash window runs before it changes
// a desk's money and the desk proposed to a user.
namespace talvo {

class TfwConnection;
class TfwQuery;

class TdcCajas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *Contabilizar = nullptr;
    TfwSmallintField *CajonActivo = nullptr;
    TfwStringField *DispositivoCajon = nullptr;
    TfwStringField *CuentaCaja = nullptr;
    TfwStringField *CuentaDiferencias = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *FechaModificacion = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // Inserts the sample desk "CENTRAL" into `empresa`; a desk of that code
    // already there stops it with the duplicate-key error.
    void LoadSampleData(int empresa);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

class TdcCajasUsuarios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasUsuarios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Caja = nullptr;
    TfwSmallintField *Usuario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The kinds of a desk payment method.
enum TipoFormaPagoCaja : int {
    kFormaPagoEfectivo = 0,
    kFormaPagoTarjeta = 1,
    kFormaPagoCheque = 2,
    kFormaPagoCredito = 3,
    kFormaPagoOtro = 4,
};

class TdcCajasFormasPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasFormasPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwBCDField *Limite = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *FechaModificacion = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Inserts the four sample methods into `empresa`, in order.
    void LoadSampleData(int empresa);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcCajasOperaciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCajasOperaciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Operacion = nullptr;
    TfwStringField *Cuenta = nullptr;
    TfwBCDField *ImporteMaximo = nullptr;
    TfwDateTimeField *FechaCreacion = nullptr;
    TfwDateTimeField *FechaModificacion = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Inserts the six sample operations into `empresa`, in order.
    void LoadSampleData(int empresa);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TluCajas : public TfwLookUpOf<TdcCajas> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCajas(QObject *owner = nullptr);
};

class TluCajasFormasPago : public TfwLookUpOf<TdcCajasFormasPago> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCajasFormasPago(QObject *owner = nullptr);
};

// The methods a movement's lines may take: every kind but credit.
class TluCajasFormasPagoNoCredito : public TfwLookUpOf<TdcCajasFormasPago> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCajasFormasPagoNoCredito(QObject *owner = nullptr);
    bool OpenList() override;
};

class TluCajasOperaciones : public TfwLookUpOf<TdcCajasOperaciones> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCajasOperaciones(QObject *owner = nullptr);
};

// Fills the cash-desk masters of a new company: desk, methods, operations.
void LoadCashDeskSampleData(TfwConnection &connection, int empresa);
// Puts LoadCashDeskSampleData into the company creation's slot.
void RegisterCashDeskCompanyCreation();

// Whether a user may operate a desk. A null connection: the session's.
class TkvUsuarioConPermisoParaCaja : public QObject {
    Q_OBJECT
public:
    TkvUsuarioConPermisoParaCaja(QObject *owner, TfwConnection *connection);
    // Returns when `usuario` may operate `caja` (an empty desk is not
    // checked; a desk with no listed user is open to all); raises EStop
    // otherwise.
    void Check(int empresa, const QString &caja, int usuario);

private:
    TfwQuery *m_query = nullptr;
};

// The desk proposed to a user starting a movement or count.
class TkvCajaParaUsuario : public QObject {
    Q_OBJECT
public:
    TkvCajaParaUsuario(QObject *owner, TfwConnection *connection);
    // The company's only desk; else the only desk the user is listed for;
    // else empty (the user chooses).
    void Execute(int empresa, int usuario, QString &caja);

private:
    TfwConnection *m_connection = nullptr;
};

// The refusal of a user who may not operate a desk.
QString CashDeskPermissionText(const QString &login, const QString &caja);

} // namespace talvo
