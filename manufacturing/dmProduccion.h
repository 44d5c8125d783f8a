/*
 * Gives each production table a component whose public field pointers mirror its columns, so
 * calling code reads and writes a row through typed members. The pointers start null and are of
 * use once DefineFields has run. Defaults, checks and table names sit in protected overrides,
 * while the calculations that windows or logic need are public. Numero appears in each component
 * and ties the rows of one order together; Linea narrows that to a line. The suggestion lists
 * share one base that does the reading, and each leaf class names the table and column to read.
 */
#pragma once

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"
#include "platform/core/Currency.h"

// The production order and shop-floor tables: the order header, the order's
// copy of its kit, the consumption and output lines, the pallets of an output
// line and the incidence notes, with the suggestion lists of their free texts.
namespace talvo {

// What the user of the order tables may do beyond the rest: the restricted
// areas (AccesoAreasRestingidas) open the consumption lines' needs, their
// restricted flag and their printing flag.
struct TProductionRights {
    // Off unless someone sets it, so a rights value built without thought gives the narrower
    // access.
    bool AccesoAreasRestingidas = false;

    // The logged-in user's rights; windows call it, logic is handed them.
    static TProductionRights OfSession();
};

// Header states (Estado) and kinds (Tipo).
enum TProductionOrderState : int { poPlanificada = 0, poLanzada = 1, poCerrada = 2 };
// The numbers are written out because Tipo and Estado are smallint columns: renumbering an
// enumerator would change what rows already saved mean.
enum TProductionOrderKind : int { pkNormal = 0, pkSimulada = 1 };

// The order header, one row per order. It hooks the start of an edit and the moment before posting
// as well as the new row, so a change to how headers are saved may belong in any of those three
// overrides.
class TdcOrdenesProduccionCab : public TfwDataComponent {
    Q_OBJECT
public:
    // Construction alone passes on the owner and leaves the field pointers null, so a component
    // must have its fields defined before a member such as Numero is dereferenced.
    explicit TdcOrdenesProduccionCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // The order number, held as text; NavigateRecord steps through orders by it.
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    // A separate number beside Fecha, so both have to be read to know the moment.
    TfwSmallintField *Hora = nullptr;
    TfwDateTimeField *FechaFinalizacionPrevista = nullptr;
    TfwStringField *CodConjunto = nullptr;
    TfwStringField *DescripcionConjunto = nullptr;
    TfwStringField *AlmacenProduccion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *Lote = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwBCDField *Unidades = nullptr;
    // This is the factor of Importe; Unidades beside it does not enter. With Cantidad 3 and Precio
    // 0.3333 the amount is 0.9999.
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *Precio = nullptr;
    // Derived from two other columns yet held in its own, so a change to Cantidad or Precio has to
    // be followed by CalcImporte.
    TfwBCDField *Importe = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *TipoDocumento = nullptr;
    TfwStringField *Documento = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *TipoTareaMarcaje = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *AccesoRestringido = nullptr;
    // Who and when are kept in pairs: one for the validation of the order, another for that of its
    // process. Write both halves of a pair together.
    TfwSmallintField *ValidadoPor = nullptr;
    TfwDateTimeField *ValidadoFecha = nullptr;
    TfwSmallintField *ValidadoProcesoPor = nullptr;
    TfwDateTimeField *ValidadoProcesoFecha = nullptr;
    // Goes with the date and the reason below; the reason is what CheckNotBlocked reports, so fill
    // it in when setting the block.
    TfwSmallintField *Bloqueada = nullptr;
    TfwDateTimeField *FechaBloqueada = nullptr;
    TfwStringField *MotivoBloqueada = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // Importe = Cantidad x Precio, to four decimals.
    void CalcImporte();
    // Stops (EStop) work on a blocked order, giving its reason.
    void CheckNotBlocked() const;

    // First (0), prior (1), next (2) or last (3) order by number.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataAfterEdit() override;
    void DataBeforePost() override;
};

// One component line of the order's own kit, told apart within the order by LineaComponente. It
// sets defaults for a new row but declares no Validate of its own.
class TdcOrdenesProduccionCabComponentes : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesProduccionCabComponentes(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *LineaComponente = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    // Binary floating point here, whereas the quantities of TdcOrdenesProduccionCon are BCD.
    // Copying between the two converts the number, so compare them with a tolerance or after
    // rounding.
    TfwFloatField *Cantidad = nullptr;
    // This flag, Imprimir, Explosionar, NoIncluirEnCoste and MinutosParaProceso recur in
    // TdcOrdenesProduccionCon with the same names and types. A change to one side usually needs
    // its match on the other.
    TfwSmallintField *AccesoRestringido = nullptr;
    TfwSmallintField *Imprimir = nullptr;
    TfwSmallintField *Explosionar = nullptr;
    TfwFloatField *MinutosParaProceso = nullptr;
    TfwSmallintField *NoIncluirEnCoste = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// A consumption line, and the one component here whose fields depend on the user. The rights are
// held per instance, so two users' components can live side by side with different restrictions.
class TdcOrdenesProduccionCon : public TfwDataComponent {
    Q_OBJECT
public:
    // Used directly, this leaves m_rights at its default, without the restricted areas.
    explicit TdcOrdenesProduccionCon(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // A component for a user with `rights`, read when its fields are made;
    // TfwDataComponent::Create makes one for a user without them.
    static TdcOrdenesProduccionCon *CreateWithRights(QObject *owner, const QString &dataSetName,
        TfwConnection *connection, const TfwContext &context, const TProductionRights &rights);

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *TipoProducto = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwBCDField *CantNecesaria = nullptr;
    // The quantity that is charged. With 10 needed, 4 consumed and a Precio of 2.5, CalcImporte
    // gives 10 and not 25; a line with nothing consumed yet amounts to 0.
    TfwBCDField *CantConsumida = nullptr;
    TfwFloatField *EnvasesNecesarios = nullptr;
    TfwFloatField *EnvasesConsumidos = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *Nivel = nullptr;
    // Text, unlike the smallint flags that follow, so it cannot be tested as a number in the same
    // way.
    TfwStringField *EsConjunto = nullptr;
    TfwSmallintField *AccesoRestringido = nullptr;
    TfwSmallintField *Imprimir = nullptr;
    TfwSmallintField *Explosionar = nullptr;
    TfwSmallintField *NoIncluirEnCoste = nullptr;
    TfwFloatField *MinutosParaProceso = nullptr;
    TfwDateTimeField *FechaInicioProceso = nullptr;
    TfwDateTimeField *FechaRealProceso = nullptr;
    TfwBCDField *CantProceso = nullptr;
    TfwBCDField *CantProcesada = nullptr;
    TfwStringField *NumeroTraspaso = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwSmallintField *DimVariantes = nullptr;

    // Importe = CantConsumida x Precio, to four decimals.
    void CalcImporte();
    // Returns a reference into the component, so it must not outlive it. There is no public
    // setter: rights are chosen at creation.
    const TProductionRights &Rights() const { return m_rights; }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;

private:
    // Must be in place before DefineFields runs, since that is when it is read; a later change
    // would not reopen or close fields already made.
    TProductionRights m_rights;
};

// An output line, which keeps good and rejected production apart. Both count in the amount: with
// Cantidad 90, CantidadRechazo 10 and Precio 2, Importe is 200.
class TdcOrdenesProduccionEnt : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesProduccionEnt(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    // Needed, made and rejected amounts are kept three times over: in units, in quantity and in
    // containers. Code that changes one measure has to keep the other two in step.
    TfwBCDField *UnidadesNecesarias = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *UnidadesRechazo = nullptr;
    TfwBCDField *CantidadNecesaria = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *CantidadRechazo = nullptr;
    // The container counts are floating point while units and quantities are BCD, so part-filled
    // containers can be expressed but exact equality tests are unreliable.
    TfwFloatField *Envases = nullptr;
    TfwFloatField *EnvasesNecesarios = nullptr;
    TfwFloatField *EnvasesRechazados = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *PdteVerificar = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwFloatField *Horas = nullptr;
    TfwFloatField *PorcRechazo = nullptr;
    TfwFloatField *PorcToleranciaMin = nullptr;
    TfwFloatField *PorcToleranciaMax = nullptr;
    TfwSmallintField *ResultadoRechazo = nullptr;
    TfwStringField *NumeroTraspaso = nullptr;

    // Importe = (Cantidad + CantidadRechazo) x Precio, to four decimals.
    void CalcImporte();
    // The units the line's quantity stands for in its unit of measure.
    Currency ExpectedUnidades() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// One pallet of an output line: Numero and Linea lead to the line it belongs to.
class TdcOrdenesProduccionPalets : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesProduccionPalets(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    // Not the order's number, which is the text field Numero, but a small integer of the pallet
    // itself.
    TfwSmallintField *NumeroOrden = nullptr;
    // Text because an SSCC has 18 digits and may begin with zeros; a number would drop them and
    // would not fit in 32 bits.
    TfwStringField *SSCC = nullptr;
    TfwStringField *TipoPalet = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *UnidadMedidaVenta = nullptr;
    // Text for the same reason: a 14-digit code may start with zero.
    TfwStringField *EAN14 = nullptr;
    TfwSmallintField *CantPorPalet = nullptr;
    TfwBCDField *UnidadesPorUnidadMedida = nullptr;
    TfwStringField *Ubicacion = nullptr;
    TfwDateTimeField *FechaInicioFabricacion = nullptr;
    TfwDateTimeField *FechaFinFabricacion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

// Dated free-text notes on an order. It adds no defaults or checks to those of the base class, and
// is not the coded catalogue of TdcProduccionIncidencias.
class TdcOrdenesProduccionIncidencias : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesProduccionIncidencias(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Incidencia = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The values already typed into a free column of the order tables, for the
// list's company, read apart from the session's work.
class TluProductionDistinct : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    using TfwLookUpListFieldDistinct::TfwLookUpListFieldDistinct;
    // The values are read on the thread's read connection.
    void PrepareList() override;
    // TluIncidencias overrides this again, so a change made here reaches that list only through
    // whatever its override calls.
    bool OpenList() override;
};

// A leaf list adds nothing but its source. There is one class per column because a field is given
// its list as a class, which leaves no place for a parameter.
class TluDescripcionCab final : public TluProductionDistinct {
    Q_OBJECT
public:
    // Qt can create an object from a meta-object only through an invokable constructor; without
    // Q_INVOKABLE this list could not be made from its staticMetaObject.
    Q_INVOKABLE explicit TluDescripcionCab(QObject *owner = nullptr);

protected:
    // Both arguments are outputs, and the override has to fill the two of them.
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluLibreTexto1Cab final : public TluProductionDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLibreTexto1Cab(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluLibreTexto2Cab final : public TluProductionDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLibreTexto2Cab(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluLibreClave1Cab final : public TluProductionDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLibreClave1Cab(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluLibreClave2Cab final : public TluProductionDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluLibreClave2Cab(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
// The incidence notes already written, shown 50 characters wide.
class TluIncidencias final : public TluProductionDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluIncidencias(QObject *owner = nullptr);
    // The one leaf list with its own opening step, on top of the source it names.
    bool OpenList() override;

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};

} // namespace talvo
