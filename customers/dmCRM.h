#pragma once

#include <QDateTime>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

// CRM's tables: activity types and the result table that says which
// activity follows a result and after how many days, contact media,
// campaigns with their addressed customers or prospects, and the activities
// themselves; their lookup lists and the campaign line counter.
namespace talvo {

class TfwConnection;
class TfwQuery;

namespace dataset {
class Field;
} // namespace dataset

// Whether activities carry the customer's route and ship-to address: an
// installation switch (off by default), read once at start
// (TCustomersServices::crmActivitiesByRoute).
bool CRMActividadesPorRuta();
// The switch under the installation's registry key (0 or missing: off).
bool ReadCRMActividadesPorRuta(const QString &installationKey);

// The moment `date` (its day) at `hhmm`; an impossible time counts as 00:00.
QDateTime DateAtHHMM(const QDateTime &date, int hhmm);

class TdcCRMTiposActividad : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCRMTiposActividad(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *CALResultado = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

class TdcCRMTiposActividadResultados : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCRMTiposActividadResultados(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *CodigoActividad = nullptr;
    TfwStringField *CodigoResultado = nullptr;
    TfwStringField *SiguienteActividad = nullptr;
    TfwSmallintField *IntervaloDiasSiguienteActividad = nullptr;
    TfwSmallintField *Evaluacion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcCRMMedios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCRMMedios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcCampanyasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCampanyasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    bool NavigateRecord(int direction) override;
};

// One customer or prospect a campaign addresses; no change audit.
class TdcCampanyasLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCampanyasLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwIntegerField *Codigo = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Direccion1 = nullptr;
    TfwStringField *Direccion2 = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *Idioma = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *Telefono1 = nullptr;
    TfwStringField *Telefono2 = nullptr;
    TfwStringField *Telefono3 = nullptr;
    TfwStringField *EMail1 = nullptr;
    TfwStringField *EMail2 = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The states of an activity.
enum CRMEstadoActividad : int { kActividadPendiente = 0, kActividadFinalizada = 1 };

// The text of an activity whose end comes before its start.
QString CRMActivityEndBeforeStartText();

// The activities. Numero is numbered by the server and read back on post;
// ClienteRuta and ClienteDirEnvio exist only with CRMActividadesPorRuta.
class TdcCRMActividades : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcCRMActividades(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwAutoIncField *Numero = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwDateTimeField *FechaInicio = nullptr;
    TfwDateTimeField *FechaFin = nullptr;
    TfwSmallintField *HoraInicio = nullptr;
    TfwSmallintField *HoraFin = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwStringField *Campanya = nullptr;
    TfwStringField *Tipo = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Medio = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *ClienteNIF = nullptr;
    TfwStringField *ClienteNombre = nullptr;
    TfwStringField *ClienteNombreFiscal = nullptr;
    TfwStringField *ClienteDirec1 = nullptr;
    TfwStringField *ClienteDirec2 = nullptr;
    TfwStringField *ClientePoblacion = nullptr;
    TfwStringField *ClienteCPostal = nullptr;
    TfwStringField *ClienteEstado = nullptr;
    TfwStringField *ClientePais = nullptr;
    TfwIntegerField *ClienteContacto = nullptr;
    TfwStringField *ClienteRuta = nullptr; // null without CRMActividadesPorRuta
    TfwStringField *ClienteDirEnvio = nullptr; // null without CRMActividadesPorRuta
    TfwStringField *ContactoNombre = nullptr;
    TfwStringField *ContactoDepartamento = nullptr;
    TfwStringField *ContactoTelefono1 = nullptr;
    TfwStringField *ContactoTelefono2 = nullptr;
    TfwStringField *ContactoTelefono3 = nullptr;
    TfwStringField *ContactoFax = nullptr;
    TfwStringField *ContactoEMail = nullptr;
    TfwSmallintField *Evaluacion = nullptr;
    TfwSmallintField *Prioridad = nullptr;
    TfwMemoField *Comentario = nullptr;
    TfwDateTimeField *FechaFinalizada = nullptr;
    TfwSmallintField *TiempoEmpleado = nullptr;
    TfwStringField *Resultado = nullptr;
    TfwDateTimeField *FechaProximoContacto = nullptr;
    TfwSmallintField *HoraInicioProximoContacto = nullptr;
    TfwDateTimeField *FechaFinProximoContacto = nullptr;
    TfwSmallintField *HoraFinProximoContacto = nullptr;
    TfwStringField *TipoProxima = nullptr;
    TfwStringField *MedioProxima = nullptr;
    TfwIntegerField *NumProximaActividad = nullptr;
    TfwIntegerField *NumActividadAnterior = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *DescripcionProducto = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Expediente = nullptr;
    TfwStringField *TipoExpediente = nullptr;
    TfwStringField *ExpedienteDescripcion = nullptr;
    TfwStringField *ExpedienteMatricula = nullptr;
    TfwStringField *ExpedienteMarca = nullptr;
    TfwStringField *ExpedienteCodigoModelo = nullptr;
    TfwStringField *ExpedienteModelo = nullptr;
    TfwStringField *ExpedienteVersion = nullptr;
    TfwStringField *ExpedienteColor = nullptr;
    TfwBCDField *Precio = nullptr;
    TfwBCDField *Dto = nullptr;
    TfwSmallintField *VinculoTipo = nullptr;
    TfwStringField *VinculoDocumento = nullptr;
    TfwStringField *Centro = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;
    TfwSmallintField *ModificadoPorUsuario = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
    bool NavigateRecord(int direction) override;
};

class TluCRMTiposActividad : public TfwLookUpOf<TdcCRMTiposActividad> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCRMTiposActividad(QObject *owner = nullptr);
};

class TluCRMMedios : public TfwLookUpOf<TdcCRMMedios> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCRMMedios(QObject *owner = nullptr);
};

// The result codes already in use in the company.
class TluCRMTiposActividadResultados : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCRMTiposActividadResultados(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TfwQuery *Query() const { return m_query; }

protected:
    // Whether the list keeps to the results of one type (the filter value).
    virtual bool OfOneType() const { return false; }

private:
    TfwQuery *m_query = nullptr;
};

// The results defined for one type: the first filter value.
class TluCRMTiposActividadResultadosMaster : public TluCRMTiposActividadResultados {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCRMTiposActividadResultadosMaster(QObject *owner = nullptr);

protected:
    bool OfOneType() const override { return true; }
};

// Counts the lines of a campaign.
class TqpContadorLineasCampanya : public QObject {
    Q_OBJECT
public:
    // A null connection: one of its own.
    TqpContadorLineasCampanya(QObject *owner, TfwConnection *connection, int company);
    void Open(int numero);
    TfwQuery *Query() const { return m_query; }
    // The count of the last Open; 0 before any.
    int Count() const;

private:
    int m_company = 0;
    TfwQuery *m_query = nullptr;
};

// The sample rows a company's empty CRM tables may be filled with.
struct TCRMSampleType {
    const char *codigo;
    const char *descripcion;
};
struct TCRMSampleResult {
    const char *actividad;
    const char *resultado;
    const char *siguiente; // nullptr: no next activity
    int dias;
};
extern const TCRMSampleType kCRMSampleTypes[11];
extern const TCRMSampleResult kCRMSampleResults[42];
extern const TCRMSampleType kCRMSampleMedia[3];

// Appends the sample types and then their result rows on `types`'
// connection, each posted in turn; a key already there stops at that row
// with the database's error (the rows before it stay).
void LoadCRMSampleTypes(TdcCRMTiposActividad &types);
void LoadCRMSampleMedia(TdcCRMMedios &media);

} // namespace talvo
