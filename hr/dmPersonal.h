/*
 * Maps the personnel tables onto typed data components that windows and lookup lists can share. A
 * component is built with an owner, describes itself through the protected overrides GetParams and
 * DefineFields, and then offers its columns as public field pointers. Components that need more
 * also override the hooks for new rows, validation, calculated fields or posting, so callers work
 * through the base class and never call these hooks directly. The lookup lists wrap a component by
 * its type, while the employee query objects bypass the components and read a single column by a
 * numeric key.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"
#include "platform/core/Currency.h"

// The forward declaration is enough for the owner pointers only. TqpEmpleadoQuery derives from
// QObject, so the complete type still has to arrive through the framework headers.
class QObject;

namespace talvo {
// Used here only through pointers. Code that calls into a connection or a query has to include its
// full header.
class TfwConnection;
class TfwQuery;
} // namespace talvo

// The personnel tables: employees with their companion rows, work schedules,
// the holiday calendar, time-clock terminals, punches, the daily presence,
// the small tables, the area's regions and its view of the shared countries,
// with their lookup lists and the employee query objects.
namespace talvo::hr {

// Employee states (Estatus).
enum TEmployeeStatus : int { esActivo = 0, esInactivo = 1, esBaja = 2 };

// The companion components below refer to an employee through an integer Empleado, the same type
// as Codigo here. Images, notes and pay have components of their own, so opening this one does not
// bring them along.
class TdcRHEmpleados : public TfwDataComponent {
    Q_OBJECT
public:
    // The field pointers are still null when the constructor ends. The base constructor could not
    // fill them either: virtual calls made there do not reach this class, and the null
    // initialisers run after it. Do not use a field before the component has defined its fields.
    explicit TdcRHEmpleados(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Apellido1 = nullptr;
    TfwStringField *Apellido2 = nullptr;
    TfwStringField *Alias = nullptr;
    // Takes the values of TEmployeeStatus. That enum is unscoped and based on int, so its names
    // compare directly with the field's integer value.
    TfwSmallintField *Estatus = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *Cargo = nullptr;
    TfwStringField *Categoria = nullptr;
    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    // The region of the address, not the employee's state, which is Estatus.
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Idioma = nullptr;
    TfwStringField *Extension = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *MovilEmpresa = nullptr;
    TfwStringField *Fax = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *MensajeAviso = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *FechaNacimiento = nullptr;
    TfwSmallintField *Sexo = nullptr;
    TfwDateTimeField *FechaContrato = nullptr;
    TfwDateTimeField *FechaInactividad = nullptr;
    TfwStringField *CausaInactividad = nullptr;
    TfwDateTimeField *FechaBaja = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Departamento = nullptr;
    TfwStringField *NumSS = nullptr;
    TfwStringField *Horario = nullptr;
    TfwSmallintField *ControlMarcajes = nullptr;
    // The number by which a time-clock terminal knows the employee, separate from Codigo.
    // TqpGetEmpleadoCodigo::FindByTerminalID leads from this number to the code.
    TfwIntegerField *TerminalID = nullptr;
    TfwStringField *TerminalContrasenya = nullptr;
    TfwStringField *IBAN = nullptr;
    TfwStringField *BIC = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CodigoGestoria = nullptr;
    TfwStringField *CodigoInterno = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwStringField *CALNombreCompleto = nullptr;

    // Whether `text` is a valid tax identifier for the employee's country
    // (type 1: only Spanish identifiers are checked).
    bool CheckNIF(const QString &text) const;

protected:
    // Answers by changing `params`, which comes in by reference. The constructor passes nothing
    // but the owner, so settings particular to this table belong here.
    void GetParams(TfwDCParams &params) override;
    // Gives the public field pointers their objects. A column added to the class needs its
    // counterpart here, or its pointer stays null.
    void DefineFields() override;
    void DataNewRecord() override;
    // Returns nothing, so a caller cannot learn from a result value that a row was refused.
    void Validate() override;
    void DataCalcFields() override;
};

// Nombre, Apellido1 and Apellido2 joined by single blanks.
QString EmployeeFullName(const QString &nombre, const QString &apellido1, const QString &apellido2);

// Codigo is a smallint here and is not the employee's code, which is in Empleado. Picture, long
// text and template have separate columns, beside a Tipo that tells kinds of row apart.
class TdcRHEmpleadosIdentificacion : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosIdentificacion(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Empleado = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *Codigo = nullptr;
    TfwBlobField *Imagen = nullptr;
    TfwMemoField *Texto = nullptr;
    TfwStringField *Template = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// With the picture in its own component, lists and cards that read employees do not have to carry
// a blob for each row.
class TdcRHEmpleadosImagen : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosImagen(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Empleado = nullptr;
    TfwBlobField *Imagen = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The long text is kept apart from the short Comentario of the employee row, which is an ordinary
// string field.
class TdcRHEmpleadosNotas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosNotas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Empleado = nullptr;
    TfwMemoField *Notas = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcRHEmpleadosVinculos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosVinculos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Empleado = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Vinculo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Pay data has its own component, so code that opens TdcRHEmpleados has no field through which to
// reach it. The amounts are BCD fields, which hold decimal fractions such as 0.10 exactly where a
// binary floating type would not.
class TdcRHEmpleadosConfidenciales : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHEmpleadosConfidenciales(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Empleado = nullptr;
    TfwBCDField *NominaMensual = nullptr;
    TfwBCDField *ComplementoMensual = nullptr;
    TfwBCDField *PrecioHoraExtra = nullptr;
    TfwBCDField *PrecioHoraExtraNoLaboral = nullptr;
    TfwBCDField *PrecioHoraExtraLaboralFestivo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Top of three levels that share the text Codigo: this header, its periods in TdcRHHorariosLin,
// which add DesdeFecha, and their days in TdcRHHorariosLinDia, which add Dia. A change to a
// schedule's code or to a period's start date therefore concerns the levels below as well.
class TdcRHHorariosCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHHorariosCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    // The margins are smallint fields and so take whole numbers only.
    TfwSmallintField *MargenEntrada = nullptr;
    TfwSmallintField *MargenPuntualidad = nullptr;
    TfwSmallintField *CalcularHorasExtras = nullptr;
    TfwSmallintField *MargenExtraCalculo = nullptr;
    TfwSmallintField *MargenExtraCortesia = nullptr;
    TfwSmallintField *MargenExtraTramos = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *Creado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwSmallintField *VerHorarios = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The periods of a schedule. CALHorarios (the weekly hours of the period)
// is worked out only while CalculateSchedules is on.
class TdcRHHorariosLin : public TfwDataComponent {
    Q_OBJECT
public:
    // The constructor and destructor are defined out of line because TfwQuery is an incomplete
    // type here, and creating or deleting a query needs the complete one.
    explicit TdcRHHorariosLin(QObject *owner);
    ~TdcRHHorariosLin() override;

    TfwStringField *Codigo = nullptr;
    TfwDateTimeField *DesdeFecha = nullptr;
    TfwDateTimeField *HastaFecha = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *CALHorarios = nullptr;

    // A plain member without a setter: turning it on does not recalculate rows that were already
    // worked out. Set it before the rows are read. It starts off, so code that has no use for the
    // weekly hours does not pay for working them out.
    bool CalculateSchedules = false;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
    void DataCalcFields() override;

private:
    // Builds the text for CALHorarios. It is not const, as it belongs with the two member queries
    // below.
    QString schedulesText();
    // Both queries are members rather than locals, so they can be kept from one calculated row to
    // the next. They are null until created.
    TfwQuery *m_total = nullptr;
    TfwQuery *m_days = nullptr;
};

// One day of a period, placed by Codigo, DesdeFecha and Dia. No column is named for the pauses,
// although ComputeTotalHoras counts them; the six time texts match the six parameters of
// ScheduleDayHours in number and type.
class TdcRHHorariosLinDia : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHHorariosLinDia(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwDateTimeField *DesdeFecha = nullptr;
    TfwSmallintField *Dia = nullptr;
    TfwSmallintField *Tipo = nullptr;
    // Times are held as text without a date, so a shift past midnight shows only as an exit
    // earlier than its entry.
    TfwStringField *HoraEntrada1 = nullptr;
    TfwStringField *HoraSalida1 = nullptr;
    TfwStringField *HoraEntrada2 = nullptr;
    TfwStringField *HoraSalida2 = nullptr;
    TfwStringField *HoraEntrada3 = nullptr;
    TfwStringField *HoraSalida3 = nullptr;
    // Spans of 09:00 to 13:00 and 22:00 to 02:00 count four hours each, the second because its
    // exit falls on the next day. With pauses of a quarter of an hour in all, the total is 4 + 4 -
    // 0.25 = 7.75.
    TfwBCDField *TotalHoras = nullptr;

    // TotalHoras of the row being edited from its entries, exits and pauses.
    void ComputeTotalHoras();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// The hours of a day's schedule: the two spans (an exit before its entry
// is on the next day) less the two pauses, with four decimals.
Currency ScheduleDayHours(const QString &entrada1, const QString &salida1, const QString &entrada2,
    const QString &salida2, const QString &pausa1, const QString &pausa2);

// A holiday has a Centro beside its date, so code that asks whether a day is a holiday has to
// consider the work centre as well as Fecha.
class TdcRHCalendarioFiestas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHCalendarioFiestas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Contador = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *Tipo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// Codigo is an integer here, unlike the text codes of the small tables, and fits the integer
// IDTerminal of a punch.
class TdcRHTerminales : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHTerminales(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *IP = nullptr;
    TfwStringField *Contrasenya = nullptr;
    TfwSmallintField *Activa = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *Creado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The moment of a punch is split between the date in Fecha and the text in Hora. IDUsuario stands
// beside Empleado, so a row can keep the terminal's own user number as well as the employee.
class TdcRHMarcajes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHMarcajes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Empleado = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Hora = nullptr;
    TfwSmallintField *Operacion = nullptr;
    TfwSmallintField *Incidencia = nullptr;
    TfwIntegerField *IDTerminal = nullptr;
    TfwIntegerField *IDUsuario = nullptr;
    // A date separate from Fecha, so a punch made after midnight can count towards the working day
    // that began the evening before. Code that groups punches by day has to choose between the
    // two.
    TfwDateTimeField *FechaJornada = nullptr;
    TfwDateTimeField *FechaTerminal = nullptr;
    TfwSmallintField *Modo = nullptr;
    TfwSmallintField *Puntual = nullptr;
    TfwDateTimeField *Creado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    // Position as floating-point degrees of longitude and latitude; compare with a tolerance
    // rather than for equality.
    TfwFloatField *Longitud = nullptr;
    TfwFloatField *Latitud = nullptr;
    TfwStringField *IP = nullptr;
    TfwStringField *Direccion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // This component overrides no Validate, so its own work on a row before storage goes here,
    // whichever window or process supplied the punch.
    void DataBeforePost() override;
};

// The presence days. Navigation stays within CurrentEmployee (0: every
// row in key order); CALMarcajes counts the day's punches while
// CountPunches is on.
class TdcRHPresencia : public TfwDataComponent {
    Q_OBJECT
public:
    // Defined out of line, like the destructor, because m_punches points to a type that is
    // incomplete here.
    explicit TdcRHPresencia(QObject *owner);
    ~TdcRHPresencia() override;

    TfwIntegerField *Empleado = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *HorarioAplicado = nullptr;
    TfwSmallintField *Tipo = nullptr;
    // SplitHours takes this and HorasReales as its input and writes HorasExtras and HorasAusencia.
    // Set both before calling it, and call it again after changing either, or the split no longer
    // fits the row.
    TfwBCDField *HorasJornada = nullptr;
    TfwBCDField *HorasReales = nullptr;
    TfwBCDField *HorasExtras = nullptr;
    TfwBCDField *HorasAusencia = nullptr;
    TfwStringField *MotivoAusencia = nullptr;
    TfwSmallintField *FaltasPuntualidad = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *Creado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *CALMarcajes = nullptr;

    // Set it before navigating. As 0 stands for no restriction, an employee whose code is 0 cannot
    // be singled out this way.
    int CurrentEmployee = 0;
    // Starts off, which spares lists that do not show the count a look at the punches for each
    // day. Like CurrentEmployee it is a plain member, so changing it does not by itself refresh
    // CALMarcajes.
    bool CountPunches = false;

    // HorasExtras and HorasAusencia of the row being edited from the
    // scheduled and the present hours.
    void SplitHours();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
    // Keeps the employee restriction inside the component, so a window can ask for the next or
    // previous row without knowing about it. The result tells whether the move was made.
    bool NavigateRecord(int direction) override;

private:
    TfwQuery *m_punches = nullptr;
};

// A small table of the area: a text key and its description.
class TdcRHCodeTable : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    // Protected, so only derived tables can be created. They supply GetParams and DefineFields
    // themselves, as this class overrides neither.
    explicit TdcRHCodeTable(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // Helper for the DefineFields of derived tables: it sets up Codigo and Descripcion with the
    // captions given, so the tables differ in wording but share the two pointers. Columns of their
    // own, such as Tipo or HorarioTaller, are added separately.
    void AddCodeFields(const char *codeLabel, const char *descriptionLabel, bool required);
};

class TdcRHCentros : public TdcRHCodeTable {
    Q_OBJECT
public:
    explicit TdcRHCentros(QObject *owner)
        : TdcRHCodeTable(owner)
    {
    }
    TfwStringField *HorarioTaller = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcRHDepartamentos : public TdcRHCodeTable {
    Q_OBJECT
public:
    explicit TdcRHDepartamentos(QObject *owner)
        : TdcRHCodeTable(owner)
    {
    }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcRHCausasInactividad : public TdcRHCodeTable {
    Q_OBJECT
public:
    explicit TdcRHCausasInactividad(QObject *owner)
        : TdcRHCodeTable(owner)
    {
    }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Adds a Tipo to the common pair, so absences can be told apart by kind as well as by the text
// code that a presence day holds in MotivoAusencia.
class TdcRHMotivosAusencia : public TdcRHCodeTable {
    Q_OBJECT
public:
    explicit TdcRHMotivosAusencia(QObject *owner)
        : TdcRHCodeTable(owner)
    {
    }
    TfwSmallintField *Tipo = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcRHCategorias : public TdcRHCodeTable {
    Q_OBJECT
public:
    explicit TdcRHCategorias(QObject *owner)
        : TdcRHCodeTable(owner)
    {
    }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Overtime prices by category, with the kind of day as a value in TipoJornada.
// TdcRHEmpleadosConfidenciales arranges its prices the other way, with one column for each kind of
// day, so the two cannot be read by the same code.
class TdcRHCategoriasTarifas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcRHCategoriasTarifas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Categoria = nullptr;
    TfwSmallintField *TipoJornada = nullptr;
    TfwBCDField *PrecioHoraExtra = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The shared countries as the area edits them: no company, not audited.
class TdcPaises : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcPaises(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    // The absence of a company and of auditing has to be settled here, since the constructor hands
    // only the owner to the base.
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Has the same two columns as TdcRHCodeTable but derives straight from TfwDataComponent, so it
// cannot be passed where a code table is expected.
class TdcEstados : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcEstados(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// ---- lookup lists

class TluRHEmpleados : public TfwLookUpOf<TdcRHEmpleados> {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the constructor reachable through Qt's meta-object, so a list can be
    // created from its class information without naming the type in code. The same holds for the
    // lists that follow. Without an owner, the creator has to see to its deletion.
    Q_INVOKABLE explicit TluRHEmpleados(QObject *owner = nullptr);
};
class TluRHHorariosCab : public TfwLookUpOf<TdcRHHorariosCab> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHHorariosCab(QObject *owner = nullptr);
};
class TluRHCategorias : public TfwLookUpOf<TdcRHCategorias> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHCategorias(QObject *owner = nullptr);
};
class TluRHTerminales : public TfwLookUpOf<TdcRHTerminales> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHTerminales(QObject *owner = nullptr);
};
class TluRHCentros : public TfwLookUpOf<TdcRHCentros> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHCentros(QObject *owner = nullptr);
};
class TluRHDepartamentos : public TfwLookUpOf<TdcRHDepartamentos> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHDepartamentos(QObject *owner = nullptr);
};
class TluRHCausasInactividad : public TfwLookUpOf<TdcRHCausasInactividad> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHCausasInactividad(QObject *owner = nullptr);
};
class TluRHMotivosAusencia : public TfwLookUpOf<TdcRHMotivosAusencia> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluRHMotivosAusencia(QObject *owner = nullptr);
};
class TluPaises : public TfwLookUpOf<TdcPaises> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluPaises(QObject *owner = nullptr);
};
// Lists regions. The states of an employee are the fixed values of TEmployeeStatus and have no
// table here.
class TluEstados : public TfwLookUpOf<TdcEstados> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluEstados(QObject *owner = nullptr);
};

// ---- employee query objects: one prepared query over RHEmpleados of the
// company they are made for, on the connection given (or one of their own).

class TqpEmpleadoQuery : public QObject {
    Q_OBJECT
public:
    ~TqpEmpleadoQuery() override;

protected:
    // The result column and key column are fixed at construction, so an object answers one
    // question and only the value changes between calls. It is protected because the derived
    // classes choose the columns.
    TqpEmpleadoQuery(QObject *owner, TfwConnection *connection, int company, const char *column, const char *keyColumn);
    // The column of the first row whose key column is `value`; empty when none.
    std::optional<QVariant> lookUp(int value);

private:
    // Set only when the object has to make its own connection. One passed in belongs to the caller
    // and must stay alive as long as the queries use it.
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_query = nullptr;
    // Fixed for the life of the object; asking about another company takes a new object.
    int m_company = 0;
};

class TqpGetEmpleadoCodigo : public TqpEmpleadoQuery {
    Q_OBJECT
public:
    TqpGetEmpleadoCodigo(QObject *owner, TfwConnection *connection, int company);
    // Whether an employee has that terminal user number; its code in Codigo.
    bool FindByTerminalID(int terminalId);
    // Read it only after FindByTerminalID has returned true. Before the first search it is 0, and
    // the next successful search replaces it.
    int Codigo = 0;
};

class TqpGetEmpleadoNombre : public TqpEmpleadoQuery {
    Q_OBJECT
public:
    TqpGetEmpleadoNombre(QObject *owner, TfwConnection *connection, int company);
    // The result tells whether the employee exists, so a found employee with an empty name can be
    // told from a missing one. Read Nombre only after true.
    bool FindByCode(int code);
    QString Nombre;
};

// The class keeps the name the area has always called it by.
class TqpGetEmpleaoAlias : public TqpEmpleadoQuery {
    Q_OBJECT
public:
    TqpGetEmpleaoAlias(QObject *owner, TfwConnection *connection, int company);
    // Returns the alias directly, with no flag beside it to say whether the employee was found.
    QString GetAlias(int code);
};

} // namespace talvo::hr
