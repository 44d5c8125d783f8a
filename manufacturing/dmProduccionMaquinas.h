/*
 * Declares one data component for each kind of row, as a set of typed field pointers that start
 * out null, and builds small lookup classes on three of them. Each component describes itself to
 * the base class by overriding GetParams and DefineFields. Where a new row needs preparing it also
 * overrides DataNewRecord, and where it has rules of its own it overrides Validate. Some offer
 * public calculations that work on the component's current record. The planning components form
 * three levels, plan, line and incidence, tied together by the number fields they repeat.
 */
#pragma once

#include <QDateTime>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// The shop floor's time records (sections, the hours worked on an order) and
// machine planning: the masters of machines, operations and incidence types,
// and the plans with their lines and each line's incidences. Durations are
// fractions of a day.
namespace talvo {

// Overrides just the two hooks that the other components here override as well, so new rows and
// validation behave as the base class defines them.
class TdcOrdenesProduccionSecciones : public TfwDataComponent {
    Q_OBJECT
public:
    // Takes the owner alone. The name, connection and context come through
    // TfwDataComponent::Create, which is how the order controller builds its components, so a bare
    // new would leave those out.
    explicit TdcOrdenesProduccionSecciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // Null right after construction, like the other field pointers in this header, so it must not
    // be dereferenced until the component has set up its fields.
    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Every section of the company.
class TluSecciones : public TfwLookUpOf<TdcOrdenesProduccionSecciones> {
    Q_OBJECT
public:
    // Q_INVOKABLE on a constructor lets Qt create the object from its meta-object with
    // QMetaObject::newInstance. Without it a lookup could not be built that way, and the argument
    // passed must match QObject *.
    Q_INVOKABLE explicit TluSecciones(QObject *owner = nullptr);
};

class TdcOrdenesProduccionHoras : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesProduccionHoras(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    // Numbered by the database when the row is inserted.
    TfwIntegerField *Contador = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Seccion = nullptr;
    // Start and end are integers while TotalHoras is floating point, so the calculation between
    // them has to cross from one type to the other.
    TfwIntegerField *HoraInicio = nullptr;
    TfwIntegerField *HoraFin = nullptr;
    TfwFloatField *TotalHoras = nullptr;
    TfwFloatField *NumeroOperarios = nullptr;
    TfwStringField *NombreOperarios = nullptr;

    // TotalHoras from HoraInicio to HoraFin.
    void CalcTotalHoras();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    // Present here but not on the sections component: an hours record has rules of its own on top
    // of those of the base class.
    void Validate() override;
};

class TdcProduccionMaquinas : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProduccionMaquinas(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwFloatField *UnidadesHora = nullptr;
    TfwFloatField *MargenTiempo = nullptr;
    TfwFloatField *CosteHora = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    // A BCD field, so it holds decimal digits exactly. The field of the same name on the
    // operations component is a float, and code that copies between the two changes
    // representation.
    TfwBCDField *LibreNumerico1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The company's active machines.
class TluProduccionMaquinas : public TfwLookUpOf<TdcProduccionMaquinas> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProduccionMaquinas(QObject *owner = nullptr);
};

class TdcProduccionOperaciones : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProduccionOperaciones(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwSmallintField *OperacionExterna = nullptr;
    TfwFloatField *TiempoPreparacion = nullptr;
    // As a fraction of a day, 90 minutes is 90 / 1440 = 0.0625 and 6 hours is 0.25. A value in
    // hours or minutes has to be converted before it is stored here.
    TfwFloatField *TiempoFabricacion = nullptr;
    TfwSmallintField *ResetTiempoAcumulado = nullptr;
    TfwFloatField *TiempoOpExterna = nullptr;
    TfwFloatField *UnidadesHora = nullptr;
    TfwFloatField *UnidadesPorOperacion = nullptr;
    TfwFloatField *CosteHoraManoObra = nullptr;
    TfwFloatField *CosteHoraMaquina = nullptr;
    TfwFloatField *CosteManoObra = nullptr;
    TfwFloatField *CosteMaquina = nullptr;
    TfwFloatField *CosteOpExterna = nullptr;
    TfwSmallintField *PorcDedicacionOperario = nullptr;
    TfwIntegerField *CodProveedor = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    // Float here and on LibreNumerico2, whereas machines, incidence types and plans use BCD for
    // their LibreNumerico1.
    TfwFloatField *LibreNumerico1 = nullptr;
    TfwFloatField *LibreNumerico2 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcProduccionIncidencias : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProduccionIncidencias(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// The company's active incidence types.
class TluProduccionIncidencias : public TfwLookUpOf<TdcProduccionIncidencias> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluProduccionIncidencias(QObject *owner = nullptr);
};

class TdcProduccionPlanificacionMaquinasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProduccionPlanificacionMaquinasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Titulo = nullptr;
    TfwSmallintField *Estado = nullptr;
    // This field and the three after it have counterparts of the same types on
    // TdcProduccionMaquinas (Codigo, Descripcion, UnidadesHora, MargenTiempo). A type changed on
    // one side needs the same change on the other.
    TfwStringField *CodMaquina = nullptr;
    TfwStringField *DescripcionMaquina = nullptr;
    TfwFloatField *UnidadesHora = nullptr;
    TfwFloatField *MargenTiempo = nullptr;
    TfwSmallintField *DiasAPlanificar = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // First (0), prior (1), next (2) or last (3) plan by number.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // The plan header overrides all four hooks, and NavigateRecord as well, so a change in how the
    // base class calls any of them reaches this component.
    void Validate() override;
};

// Declared ahead because the line component keeps a pointer to it, while the full class comes
// after. Code that uses the pointer needs the complete definition.
class TdcProduccionPlanificacionMaquinasLinIncidencias;

class TdcProduccionPlanificacionMaquinasLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProduccionPlanificacionMaquinasLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwSmallintField *TipoLinea = nullptr;
    TfwStringField *Codigo = nullptr;
    TfwStringField *CodProducto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwFloatField *Cant = nullptr;
    // A span rather than a moment: 36 hours is 1.5. The moments are kept apart, in the date-time
    // fields below.
    TfwFloatField *TiempoPrevisto = nullptr;
    TfwDateTimeField *FechaOP = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFinPrevista = nullptr;
    TfwDateTimeField *FechaFinReal = nullptr;
    TfwIntegerField *NumeroIncidencias = nullptr;
    TfwFloatField *TiempoIncidencias = nullptr;
    TfwFloatField *MargenTiempo = nullptr;
    TfwFloatField *TiempoReal = nullptr;
    TfwFloatField *TiempoAcumulado = nullptr;
    TfwSmallintField *ResetTiempoAcumulado = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // The latest planned end of the current line's open incidences; invalid
    // when it has none.
    QDateTime LatestOpenIncidenceEnd();
    // Neither calculation takes an argument or returns a value, so the line must be the current
    // record when they are called. An invalid date from LatestOpenIncidenceEnd has to be tested
    // with isValid() before it is compared or added to.
    void CalcFechaFinPrevista();
    void CalcTiempoReal();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;

private:
    // Starts null and is private to the line component, so other code reaches the incidences of a
    // line through the public methods or through a component of its own.
    TdcProduccionPlanificacionMaquinasLinIncidencias *m_incidences = nullptr;
};

class TdcProduccionPlanificacionMaquinasLinIncidencias : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcProduccionPlanificacionMaquinasLinIncidencias(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwIntegerField *NumIncidencia = nullptr;
    TfwStringField *CodIncidencia = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwFloatField *TiempoPrevisto = nullptr;
    TfwDateTimeField *FechaFinPrevista = nullptr;
    TfwDateTimeField *FechaFinReal = nullptr;
    TfwFloatField *TiempoReal = nullptr;
    TfwStringField *Comentario = nullptr;

    // These three work on the current incidence and hand nothing back, so a caller reads the
    // outcome from the fields. The line component has methods of the same names for two of them,
    // acting on its own record.
    void CalcTiempoReal();
    void CalcTiempoPrevisto();
    void CalcFechaFinPrevista();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
};

} // namespace talvo
