/*
 * Gives each payroll table a component class whose public pointers are the typed access to its
 * columns. The pointers start null and are filled when the DefineFields override runs, so they
 * can't be used on a component whose fields aren't defined yet. Headers and lines are tied by
 * Numero, while NumeroNomina on a remittance and NumeroRemesa on a payroll line link payrolls with
 * remittances. The lookups at the end wrap the payment method and bank components for use by other
 * tables' fields.
 */
#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

class QObject;

// The payroll tables of the personnel area: its payment methods and paying
// banks, the payroll headers and their lines (one per employee), the
// remittances that pay them and their transfer lines, with the two lookups.
namespace talvo::hr {

// Payment methods, keyed by Codigo. Tipo is defined but hidden, so code can read it although the
// user doesn't see it.
class TdcRHFormasPago : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHFormasPago(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The banks that pay the remittances, keyed by Codigo. The accounting account is a hidden column,
// and the IBAN gets the shared mask and treatment.
class TdcRHBancos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHBancos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *BIC = nullptr;
    TfwStringField *CuentaContable = nullptr;
    TfwStringField *RemesaSufijo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The free columns both headers carry.
struct TRHFreeColumns {
    // All five are filled by one helper in the implementation, so a column added here must be
    // added there and must exist in both header tables.
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
};

// One payroll, with its lines in TdcRHEmpleadosNominaLineas under the same Numero. Each post is
// stamped with time and operator, and a new record starts in state 0.
class TdcRHEmpleadosNomina : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosNomina(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Descripcion = nullptr;
    // Year and number together name the accounting entry; both are hidden and closed to editing,
    // so only code sets them.
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwDateTimeField *FechaCreada = nullptr;
    TfwDateTimeField *FechaActualizada = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Estado = nullptr;
    // Held by value, so its pointers live exactly as long as the component; reach them as
    // Libres.LibreTexto1 and so on.
    TRHFreeColumns Libres;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// What one employee earns in one payroll, keyed by payroll number and employee, so an employee
// can't appear twice in the same payroll.
class TdcRHEmpleadosNominaLineas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosNominaLineas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *CodEmpleado = nullptr;
    TfwStringField *CodigoGestoria = nullptr;
    // The name is a column of the line itself, beside the employee code, and not a value looked up
    // from the employee.
    TfwStringField *Nombre = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwBCDField *Neto = nullptr;
    TfwBCDField *Bruto = nullptr;
    TfwBCDField *SSEmpresa = nullptr;
    TfwBCDField *SSEmpleado = nullptr;
    TfwBCDField *IRPF = nullptr;
    TfwBCDField *Incentivos = nullptr;
    TfwBCDField *Gratificacion = nullptr;
    TfwBCDField *HorasExtras = nullptr;
    TfwBCDField *Comisiones = nullptr;
    TfwBCDField *PlusActividad = nullptr;
    TfwBCDField *Prestamo = nullptr;
    TfwBCDField *Anticipos = nullptr;
    TfwBCDField *Embargos = nullptr;
    TfwBCDField *Otros1 = nullptr;
    TfwBCDField *Otros2 = nullptr;
    // An integer like the remittance's own Numero. New lines get no default for it here, unlike
    // the amounts.
    TfwIntegerField *NumeroRemesa = nullptr;

    // The fifteen amounts, zero on a new line.
    QList<TfwBCDField *> Amounts() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// A group of payments made by one method from one bank. It is stamped like the payroll header, but
// its creation and update dates are visible.
class TdcRHRemesasNominas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHRemesasNominas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwIntegerField *Numero = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwIntegerField *NumeroNomina = nullptr;
    TfwDateTimeField *FechaPresentacion = nullptr;
    TfwDateTimeField *FechaPago = nullptr;
    // Stores the position in the list of norms, not its text; a new remittance gets 0.
    TfwSmallintField *NormaTransferencia = nullptr;
    TfwStringField *Concepto = nullptr;
    TfwStringField *Banco = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *BIC = nullptr;
    TfwStringField *Sufijo = nullptr;
    // This date and the next are shown but closed to editing, and neither is required, so they can
    // stay empty until code sets them.
    TfwDateTimeField *FechaGeneracionArchivo = nullptr;
    TfwDateTimeField *FechaImpresionCheques = nullptr;
    TfwSmallintField *AsientoEjercicio = nullptr;
    TfwIntegerField *AsientoNumero = nullptr;
    TfwDateTimeField *FechaCreada = nullptr;
    TfwDateTimeField *FechaActualizada = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwSmallintField *Estado = nullptr;
    TRHFreeColumns Libres;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// One payment of a remittance, keyed by remittance and line number. It carries its own name, bank
// details and address, so it can be read without the employee's record.
class TdcRHRemesasNominasLineas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHRemesasNominasLineas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwIntegerField *CodEmpleado = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *BIC = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    // Text labelled as the province, unlike the small integer of the same name in the two headers.
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The text of the single transfer norm, value 0.
extern const QString kNormaSepaText;

class TluRHFormasPago : public TfwLookUpOf<TdcRHFormasPago> {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the constructor reachable through the meta-object, which
    // QMetaObject::newInstance needs to create an object from its class. Without an owner, whoever
    // creates the lookup must delete it.
    Q_INVOKABLE explicit TluRHFormasPago(QObject *owner = nullptr);
};
class TluRHBancos : public TfwLookUpOf<TdcRHBancos> {
    Q_OBJECT
public:
    // Keep the constructor invokable and its single QObject pointer argument, as in the lookup
    // above.
    Q_INVOKABLE explicit TluRHBancos(QObject *owner = nullptr);
};

} // namespace talvo::hr
