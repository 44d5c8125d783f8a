#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"
#include "platform/core/Currency.h"

// The tables of customer-owned goods: storage products, entry and exit
// documents, the movement ledger the database keeps from them, production
// orders on stored goods with their inputs, results, products to invoice and
// hours, processing tolerances, storage-time tariffs and the storage periods
// billed; and the list of production-order groups.
namespace talvo {
class TfwQuery;
}

namespace talvo::goodsstorage {

enum TMFSTipoDocumento : int { kMFSEntrada = 0, kMFSSalida = 1 };
enum TMFSOrigen : int { kOrigenEntrada = 0, kOrigenSalida = 1, kOrigenProducSalida = 2, kOrigenProducEntrada = 3 };

// The enumerations' texts, item i for value i.
QStringList MFSDocumentKindTexts(); // "Entrada", "Salida"
QStringList MFSOrigenTexts();
QStringList MFSDocumentStateTexts(); // "Edición", "Impresa"
QStringList MFSOrderStateTexts(); // "Edición", "Impresa", "Cerrada", "Facturada"
QStringList MFSOrderResultTexts(); // " ", "Previsto", "Imprevisto"

// The row rules' texts.
QString MFSNotFilledText(); // "No puede quedarse sin rellenar."
QString MFSWrongValueText(); // "Valor Incorrecto"
QString MFSBelowFieldText(); // "El valor de este campo no puede ser inferior al campo %1"
QString MFSZeroText(); // "No puede ser 0"

// Billable days of a storage period: its length less the grace days, 0 when
// that is not above 0 (fractions of a day count).
double MFSStorageDays(const QDateTime &desde, const QDateTime &hasta, int diasCarencia);
// The amount of a period: quantity x price x days, rounded to `decimals`.
Currency MFSStorageAmount(Currency cantidad, double precio, double dias, int decimals);
// The hours from one HHMM time to another, four decimals; an end before the
// start is on the next day.
double MFSTotalHours(int horaInicio, int horaFin);

class TdcMFSProductos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSProductos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Atributo = nullptr;
    TfwSmallintField *Estatus = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaAlta = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcMFSEntradasSalidasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSEntradasSalidasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // The kind of document record navigation moves within (0 entries, 1
    // exits), set by the document editor.
    quint8 DocumentKind = kMFSEntrada;

    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *SuReferencia = nullptr;
    TfwStringField *EnvCodigo = nullptr;
    TfwStringField *EnvNombre = nullptr;
    TfwStringField *EnvDirec1 = nullptr;
    TfwStringField *EnvDirec2 = nullptr;
    TfwStringField *EnvPoblacion = nullptr;
    TfwStringField *EnvCPostal = nullptr;
    TfwStringField *EnvEstado = nullptr;
    TfwStringField *EnvPais = nullptr;
    TfwStringField *EnvResponsable = nullptr;
    TfwStringField *EnvTelefono = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Matricula = nullptr;
    TfwStringField *Conductor = nullptr;
    TfwStringField *ConductorNIF = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *Proceso = nullptr;
    TfwStringField *ProcesoDescripcion = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    bool NavigateRecord(int direction) override;
};

// The columns entry/exit lines, order inputs and order results share.
class TdcMFSStockLine : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Partida = nullptr; // none on order results
    TfwBCDField *Unidades = nullptr;
    TfwStringField *Envase = nullptr;
    TfwBCDField *Cantidad = nullptr;

protected:
    explicit TdcMFSStockLine(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // The line's lot, warehouse and amounts rules (lines with a lot).
    void Validate() override;
    // Numero, Linea, Producto, Descripcion and Almacen; Unidades, Envase and
    // Cantidad.
    void AddLineHead();
    void AddAmounts();
};

class TdcMFSEntradasSalidasLin : public TdcMFSStockLine {
    Q_OBJECT
public:
    explicit TdcMFSEntradasSalidasLin(QObject *owner)
        : TdcMFSStockLine(owner)
    {
    }

    TfwSmallintField *Tipo = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcMFSMovimientos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSMovimientos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwLargeintField *Numero = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwStringField *Partida = nullptr;
    TfwSmallintField *Origen = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Proceso = nullptr;
    TfwStringField *ProcesoDescripcion = nullptr;
    TfwStringField *ProcesoSiguiente = nullptr;
    TfwStringField *ProcesoSiguienteDescripcion = nullptr;
    TfwSmallintField *EnProduccion = nullptr;
    TfwStringField *Envase = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwStringField *Documento = nullptr;
    TfwIntegerField *DocumentoLin = nullptr;
    TfwStringField *SuReferencia = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcMFSOrdenesProduccionCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSOrdenesProduccionCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *SuReferencia = nullptr;
    TfwStringField *Proceso = nullptr;
    TfwStringField *ProcesoDescripcion = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Grupo = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwStringField *Partida = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwFloatField *Horas = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwFloatField *Tara = nullptr;
    TfwFloatField *PorcMerma = nullptr;
    TfwFloatField *PorcToleranciaMin = nullptr;
    TfwFloatField *PorcToleranciaMax = nullptr;
    TfwSmallintField *Resultado = nullptr;
    TfwStringField *ComentarioResultado = nullptr;
    TfwStringField *Albaran = nullptr;
    dataset::Field *CALProductividad = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
    void Validate() override;
    // First, prior, next and last by number.
    bool NavigateRecord(int direction) override;
};

class TdcMFSOrdenesProduccionLin : public TdcMFSStockLine {
    Q_OBJECT
public:
    explicit TdcMFSOrdenesProduccionLin(QObject *owner)
        : TdcMFSStockLine(owner)
    {
    }

    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcMFSOrdenesProduccionResultado : public TdcMFSStockLine {
    Q_OBJECT
public:
    explicit TdcMFSOrdenesProduccionResultado(QObject *owner)
        : TdcMFSStockLine(owner)
    {
    }

    TfwStringField *Comentario = nullptr;
    TfwStringField *Atributo = nullptr;
    TfwStringField *Proceso = nullptr;
    TfwStringField *ProcesoDescripcion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override { }
};

class TdcMFSOrdenesProduccionProductosAFacturar : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSOrdenesProduccionProductosAFacturar(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *NumeroSerie = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwBCDField *Cantidad = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcMFSOrdenesProduccionHoras : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSOrdenesProduccionHoras(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwIntegerField *HoraInicio = nullptr;
    TfwIntegerField *HoraFin = nullptr;
    TfwFloatField *TotalHoras = nullptr;
    TfwFloatField *NumeroOperarios = nullptr;
    TfwStringField *NombreOperarios = nullptr;

    // TotalHoras from the two times (run when either changes).
    void CalcTotalHoras();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void Validate() override;
};

class TdcMFSProcesos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSProcesos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwFloatField *ToleranciaMin = nullptr;
    TfwFloatField *ToleranciaMax = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcMFSTarifasPermanencia : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSTarifasPermanencia(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Atributo = nullptr;
    TfwFloatField *Precio = nullptr;
    TfwIntegerField *Carencia = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcMFSHistoricoPermanencia : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcMFSHistoricoPermanencia(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Partida = nullptr;
    TfwStringField *Envase = nullptr;
    TfwDateTimeField *DesdeFecha = nullptr;
    TfwDateTimeField *HastaFecha = nullptr;
    TfwFloatField *Dias = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwFloatField *Precio = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwStringField *Albaran = nullptr;
    TfwIntegerField *AlbaranLinea = nullptr;
    TfwIntegerField *DiasCarencia = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *Actualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Dias from the period and the grace days; Importe from quantity, price
    // and days in the company's amount decimals.
    void CalcDias();
    void CalcImporte();

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

// The groups the company's production orders already use, read again each
// time the list opens.
class TluMFSGrupos : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluMFSGrupos(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo::goodsstorage
