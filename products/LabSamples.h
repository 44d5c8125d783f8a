#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwRuleNotes.h"

// Laboratory samples of a product batch (unit dmAnalisisMuestras): the
// sample, its analyses, the laboratories shared by every company and the
// analysis types; the card's rules without a screen (numbering, the filed
// sample, the analysis lines, duplication) and the billing of its analyses
// through the seam the sales area fills.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcProductos;
class TdcVendedores;
class TdcAnalisisLaboratorios;

const QStringList &SampleStateTexts();
const QStringList &SampleOriginTexts();
QString SampleFiledText(); // the message bar of a filed sample
QString SampleFiledQuestion();
QString SampleBillQuestion();
QString SampleBillingUnavailableText();
QString SampleFolder(int numero); // "Ctrl de Muestras\<number>"

class TdcAnalisisMuestrasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAnalisisMuestrasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwIntegerField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwIntegerField *CodCliente = nullptr;
    TfwStringField *ClienteNombre = nullptr;
    TfwStringField *ClienteEmail = nullptr;
    TfwStringField *CodProducto = nullptr;
    TfwStringField *NombreProducto = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Lote = nullptr;
    TfwDateTimeField *FechaCaducidad = nullptr;
    TfwFloatField *Cantidad = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *NombreProductoCliente = nullptr;
    TfwSmallintField *Facturar = nullptr;
    TfwStringField *CodLaboratorio = nullptr;
    TfwStringField *LabNombre = nullptr;
    TfwStringField *LabDireccionEnvio = nullptr;
    TfwStringField *LabPoblacion = nullptr;
    TfwStringField *LabCPostal = nullptr;
    TfwStringField *LabEstado = nullptr;
    TfwStringField *LabPais = nullptr;
    TfwStringField *LabEmail = nullptr;
    TfwStringField *LabResponsable = nullptr;
    TfwStringField *CodTecnico = nullptr;
    TfwStringField *EmailRespuesta = nullptr;
    TfwStringField *NombreTecnico = nullptr;
    TfwStringField *MedioEnvio = nullptr;
    TfwStringField *Observaciones = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *CondicionesMuestra = nullptr;
    TfwFloatField *Temperatura = nullptr;
    TfwStringField *Envase = nullptr;
    TfwStringField *Color = nullptr;
    TfwStringField *OlorYSabor = nullptr;
    TfwStringField *Aspecto = nullptr;
    TfwStringField *UsoEspecifico = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwStringField *Embalaje = nullptr;
    TfwStringField *Conservacion = nullptr;
    TfwStringField *Departamento = nullptr;
    TfwStringField *FacturarA = nullptr;
    TfwStringField *Albaran = nullptr;
    TfwSmallintField *OPOrigen = nullptr;
    TfwStringField *OPNumero = nullptr;
    TfwIntegerField *OPLinea = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *CreadoPorUsuario = nullptr;
    TfwSmallintField *ModificadoPorUsuario = nullptr;

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcAnalisisMuestrasLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAnalisisMuestrasLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwIntegerField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwDateTimeField *FechaPeticion = nullptr;
    TfwStringField *CodAnalisis = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *DescAnalisis = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwDateTimeField *FechaResultado = nullptr;
    TfwStringField *DescResultado = nullptr;
    TfwStringField *GrupoAnalitico = nullptr;
    TfwStringField *Metodo = nullptr;
    TfwSmallintField *Imprimir = nullptr;
    TfwStringField *CodProductoFacturar = nullptr;
    TfwSmallintField *Facturar = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *LibreSmallint1 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcAnalisisLaboratorios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAnalisisLaboratorios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Responsable = nullptr;
    TfwStringField *Email = nullptr;
    TfwStringField *Telefono = nullptr;
    TfwStringField *DireccionEnvio = nullptr;
    TfwStringField *Poblacion = nullptr;
    TfwStringField *CPostal = nullptr;
    TfwStringField *Estado = nullptr;
    TfwStringField *Pais = nullptr;
    TfwStringField *CodIdioma = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcAnalisisTipos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAnalisisTipos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Codigo = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwStringField *GrupoAnalitico = nullptr;
    TfwStringField *Metodo = nullptr;
    TfwStringField *CodProductoFacturar = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The descriptive columns' own vocabularies, per company.
class TluColor final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluColor(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluOlorYSabor final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluOlorYSabor(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluAspecto final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluAspecto(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluUsoEspecifico final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluUsoEspecifico(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluCondicionesMuestra final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluCondicionesMuestra(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluDepartamentos final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluDepartamentos(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};
class TluFacturarA final : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluFacturarA(QObject *owner = nullptr);

protected:
    void GetDistinctSource(QString &tableName, QString &fieldName) const override;
};

class TluAnalisisLaboratorios final : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluAnalisisLaboratorios(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;

private:
    TdcAnalisisLaboratorios *m_dc = nullptr;
};

class TluAnalisisTipos final : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluAnalisisTipos(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;

private:
    TdcAnalisisTipos *m_dc = nullptr;
};

// The highest sample number of the context's company + 1; 1 for the first.
int NextSampleNumber(TfwConnection &connection, const TfwContext &context);

// The card's rules over its sample component.
class TSampleCard final : public QObject {
    Q_OBJECT
public:
    TSampleCard(QObject *owner, TdcAnalisisMuestrasCab *sample);

    TdcAnalisisMuestrasCab *Sample() const { return m_sample; }
    std::function<void(const QString &)> ShowMessageBar;
    // The window's ask: the question before a filed sample is edited.
    TfwAsk Ask;
    // The session user's work centre.
    std::function<QString()> UserCentre;

    // "Nueva": a new sample posted at once with its number.
    void NewSample();
    // Opening from another document: the origin and its six values.
    void NewSampleFrom(int origin, const QVariantList &values);

private:
    void initNewSample();
    void beforeEdit();
    void wireFieldRules();

    TdcAnalisisMuestrasCab *m_sample;
    TdcClientes *m_customers;
    TdcProductos *m_products;
    TdcVendedores *m_salesmen;
    TdcAnalisisLaboratorios *m_laboratories;
};

// The analysis lines of the card's sample.
class TSampleLines final : public QObject {
    Q_OBJECT
public:
    TSampleLines(QObject *owner, TdcAnalisisMuestrasCab *sample);
    TdcAnalisisMuestrasLin *Lines() const { return m_lines; }
    void SelectRows();

private:
    void initNewLine();
    void beforePost();
    void repostSample();

    TdcAnalisisMuestrasCab *m_sample;
    TdcAnalisisMuestrasLin *m_lines;
    TdcAnalisisTipos *m_types;
    int m_nextLine = 10000;
    bool m_reposting = false;
};

// A copy of a sample of the context's company and its analyses, without
// results or delivery note, dated `fecha`; its number.
int DuplicateSample(TfwConnection &connection, const TfwContext &context, int numero, const QDateTime &fecha);

// The delivery note the billing of a sample asks for.
struct TSampleNoteRequest {
    int company = 0; // the sample's
    int customer = 0;
    QDate date = {};
    QString comment = {};
    QStringList textLines = {};
    QStringList products = {}; // one line of quantity 1 each
};

// Supplied by the sales area: writes the note (series 1, priced from the
// customer's tariffs, the customer checked) on the caller's connection and
// transaction, and returns its number. It stops (EStop) on a refusal.
class ISampleBilling {
public:
    virtual ~ISampleBilling() = default;
    virtual QString CreateDeliveryNote(TfwConnection &connection, const TSampleNoteRequest &request) = 0;
};
// The one the sales area installed (TProductsServices::sampleBilling); null when none.
ISampleBilling *SampleBilling();

// What the billing of a sample did: the note to open and whether it was
// made now; nothing when the user answered No.
struct TSampleBillingResult {
    QString note = {};
    bool created = false;
};
// A sample with a note gives that note without asking. Otherwise, after
// "¿Confirma que desea Facturar?" put through the window's `ask`, the note
// and the sample's Albaran are written in one transaction: a failure leaves
// neither.
std::optional<TSampleBillingResult> BillSample(
    TfwConnection &connection, const TfwContext &context, int numero, const TfwAsk &ask);
// The note a sample asks for (exposed for the billing's tests).
TSampleNoteRequest SampleNoteRequest(TfwConnection &connection, const TfwContext &context, int numero);

} // namespace talvo
