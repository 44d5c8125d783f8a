/*
 * Keeps laboratory samples, their analysis lines, the laboratories and analysis types they refer
 * to, and the step that bills a sample. TSampleCard and TSampleLines hang rules on data
 * components: a code's validation loads the matching record into a companion, and its change
 * handler then copies from that companion, so the two depend on running in that order. Lines carry
 * the sample's number and have the sample stored before they are themselves changed. Duplication
 * and billing work on components of their own rather than on the card's, and write inside a
 * transaction.
 */
#include "products/LabSamples.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVendedores.h"
#include "products/ProductsServices.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// Sample times are shown to the minute, and initNewSample cuts Fecha to the same precision.
const QString SampleMinuteFormat = QStringLiteral("dd-mm-yyyy HH:NN");
const QString SampleMinuteMask = QStringLiteral("90/99/9999 99:99;1;_");

} // namespace

// The position is the stored value of Estado: 0 is Pendiente, set on a new record, and 1 is
// Archivado, which TSampleCard::beforeEdit tests for. Reordering the texts would change the
// meaning of stored samples.
const QStringList &SampleStateTexts()
{
    static const QStringList texts {QStringLiteral("Pendiente"), QStringLiteral("Archivado")};
    return texts;
}

// The position is the stored value of OPOrigen. The product check of the card treats 0 differently
// from the rest, and new samples start with 2, so the order of these texts must stay.
const QStringList &SampleOriginTexts()
{
    static const QStringList texts {
        QStringLiteral("Producción"), QStringLiteral("Entrada MFS"), QStringLiteral("Producción MFS")};
    return texts;
}

QString SampleFiledText()
{
    return QStringLiteral("Archivado");
}

QString SampleFiledQuestion()
{
    return QStringLiteral("Control de Muestra Archivado ¿Desea Modificarlo?");
}

QString SampleBillQuestion()
{
    return QStringLiteral("¿Confirma que desea Facturar?");
}

QString SampleBillingUnavailableText()
{
    return QStringLiteral("La facturación de ventas no está disponible");
}

// Sample 12 gives "Ctrl de Muestras\12". The card deletes the folder by this same path, so a
// change here would leave folders made under the old path behind.
QString SampleFolder(int numero)
{
    return QStringLiteral("Ctrl de Muestras\\") + QString::number(numero);
}

// ---- Sample

void TdcAnalisisMuestrasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Análisis Muestras Cab.");
    params.TableName = QStringLiteral("AnalisisMuestrasCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // These four columns record who created and changed the sample and when. DefineFields closes
    // them to editing, and DuplicateSample leaves them out of its copy.
    params.Stamp = {.At = QStringLiteral("FechaModificado"),
        .By = QStringLiteral("ModificadoPorUsuario"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedBy = QStringLiteral("CreadoPorUsuario")};
}

void TdcAnalisisMuestrasCab::DefineFields()
{
    using E = TfwEditRestriction;
    // The three parts serve positive, negative and zero values. The last is a single blank, so a
    // quantity of 0 shows as nothing rather than as 0.00.
    const QString zeroBlank = QStringLiteral("#,##0.00;; ");
    // The addresses of the member pointers are passed so that the call can fill them in. Numero is
    // open to editing just while inserting, because the analysis lines refer to the sample by it.
    // The unit of measure lookup takes CodProducto as its key, so its choices depend on the
    // product entered.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .width = 10, .edit = E::WhileInserting},
        {.field = &Fecha,
            .name = "Fecha",
            .label = "Fecha",
            .required = true,
            .mask = SampleMinuteMask,
            .format = SampleMinuteFormat},
        {.field = &Estado, .name = "Estado", .label = "Estado", .items = SampleStateTexts(), .left = true},
        {.field = &CodCliente, .name = "CodCliente", .label = "Cod. Cliente", .window = "TkvVE010"},
        {.field = &ClienteNombre, .name = "ClienteNombre", .label = "Nombre Cliente"},
        {.field = &ClienteEmail,
            .name = "ClienteEmail",
            .label = "Email Cliente",
            .lookup = "TluEmailClientesContactos",
            .keyFields = "CodCliente"},
        {.field = &CodProducto,
            .name = "CodProducto",
            .label = "Cód. Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
        {.field = &NombreProducto, .name = "NombreProducto", .label = "Nombre Producto", .width = 30},
        {.field = &Atributo1, .name = "Atributo1", .label = "Atributo 1", .emptyIsNull = true},
        {.field = &Atributo2, .name = "Atributo2", .label = "Atributo 2", .emptyIsNull = true},
        {.field = &Atributo3, .name = "Atributo3", .label = "Atributo 3", .emptyIsNull = true},
        {.field = &Atributo4, .name = "Atributo4", .label = "Atributo 4", .emptyIsNull = true},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &Lote, .name = "Lote", .label = "Lote", .code = true, .emptyIsNull = true, .upper = true},
        {.field = &FechaCaducidad, .name = "FechaCaducidad", .label = "Fecha Caducidad"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .format = zeroBlank},
        {.field = &UnidadMedida,
            .name = "UnidadMedida",
            .label = "Unidad Medida",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductosUnidadesMed",
            .keyFields = "CodProducto"},
        {.field = &NombreProductoCliente, .name = "NombreProductoCliente", .label = "Nombre Producto del Cliente"},
        {.field = &Facturar, .name = "Facturar", .label = "Facturar", .boolean = true},
        {.field = &CodLaboratorio,
            .name = "CodLaboratorio",
            .label = "Cód. Laboratorio",
            .code = true,
            .emptyIsNull = true,
            .list = &TluAnalisisLaboratorios::staticMetaObject},
        {.field = &LabNombre, .name = "LabNombre", .label = "Nombre Laboratorio"},
        {.field = &LabDireccionEnvio, .name = "LabDireccionEnvio", .label = "Direccion Envio Laboratorio"},
        {.field = &LabPoblacion, .name = "LabPoblacion", .label = "Población Laboratorio"},
        {.field = &LabCPostal, .name = "LabCPostal", .label = "Cód. Postal Laboratorio", .window = "TkvGN039B"},
        {.field = &LabEstado, .name = "LabEstado", .label = "Provincía Laboratorio"},
        {.field = &LabPais,
            .name = "LabPais",
            .label = "País Laboratorio",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &LabEmail, .name = "LabEmail", .label = "Email  Laboratorio"},
        {.field = &LabResponsable, .name = "LabResponsable", .label = "Responsable Laboratorio"},
        {.field = &CodTecnico,
            .name = "CodTecnico",
            .label = "Cód. Técnico",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVendedores"},
        {.field = &EmailRespuesta, .name = "EmailRespuesta", .label = "Email Respuesta", .width = 20},
        {.field = &NombreTecnico, .name = "NombreTecnico", .label = "Nombre Técnico"},
        {.field = &MedioEnvio,
            .name = "MedioEnvio",
            .label = "Medio Envio",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTransportistas"},
        {.field = &Observaciones, .name = "Observaciones", .label = "Observaciones"},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &CondicionesMuestra,
            .name = "CondicionesMuestra",
            .label = "Condiciones Muestra",
            .code = true,
            .emptyIsNull = true,
            .list = &TluCondicionesMuestra::staticMetaObject},
        {.field = &Temperatura, .name = "Temperatura", .label = "Temperatura"},
        {.field = &Envase, .name = "Envase", .label = "Envase"},
        {.field = &Color, .name = "Color", .label = "Color", .emptyIsNull = true, .list = &TluColor::staticMetaObject},
        {.field = &OlorYSabor,
            .name = "OlorYSabor",
            .label = "Olor y Sabor",
            .emptyIsNull = true,
            .list = &TluOlorYSabor::staticMetaObject},
        {.field = &Aspecto,
            .name = "Aspecto",
            .label = "Aspecto",
            .emptyIsNull = true,
            .list = &TluAspecto::staticMetaObject},
        {.field = &UsoEspecifico,
            .name = "UsoEspecifico",
            .label = "Uso Específico",
            .emptyIsNull = true,
            .list = &TluUsoEspecifico::staticMetaObject},
        {.field = &PesoNeto, .name = "PesoNeto", .label = "Peso Neto"},
        {.field = &Embalaje, .name = "Embalaje", .label = "Embalaje"},
        {.field = &Conservacion, .name = "Conservacion", .label = "Conservación"},
        {.field = &Departamento,
            .name = "Departamento",
            .label = "Departamento",
            .code = true,
            .emptyIsNull = true,
            .list = &TluDepartamentos::staticMetaObject},
        {.field = &FacturarA,
            .name = "FacturarA",
            .label = "Facturar a",
            .code = true,
            .emptyIsNull = true,
            .list = &TluFacturarA::staticMetaObject},
        {.field = &Albaran, .name = "Albaran", .label = "Nº Albarán"},
        {.field = &OPOrigen, .name = "OPOrigen", .label = "OP Origen", .items = SampleOriginTexts(), .left = true},
        {.field = &OPNumero, .name = "OPNumero", .label = "OP Número"},
        {.field = &OPLinea, .name = "OPLinea", .label = "OP Línea"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &FechaCreado, .name = "FechaCreado", .label = "Fecha Creado", .required = true, .edit = E::Never},
        {.field = &FechaModificado,
            .name = "FechaModificado",
            .label = "Fecha Modificado",
            .required = true,
            .edit = E::Never},
        {.field = &CreadoPorUsuario,
            .name = "CreadoPorUsuario",
            .label = "Creado por Usuario",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = E::Never},
        {.field = &ModificadoPorUsuario,
            .name = "ModificadoPorUsuario",
            .label = "Modificado por Usuario",
            .required = true,
            .list = &TluUsuarios::staticMetaObject,
            .edit = E::Never},
    });
    // Uses the pointer that AddFields has just filled, so it has to follow that call.
    Observaciones->GetAnnex()->TextEditorButton = true;
}

// The base step runs first, so the two defaults hold whatever it puts in the same fields. A new
// sample is pending and marked for billing; DuplicateSample counts on this pending state, since it
// does not copy Estado.
void TdcAnalisisMuestrasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    Facturar->setAsInteger(1);
}

// Returns false when there is no record to go to. Direction 3 is the last record in key order,
// which NextSampleNumber uses to find the highest number.
bool TdcAnalisisMuestrasCab::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- Analyses of a sample

void TdcAnalisisMuestrasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Análisis Muestras Lin.");
    params.TableName = QStringLiteral("AnalisisMuestrasLin");
    // A line is identified by its sample's number together with its own line number, so the same
    // line numbers can recur in different samples. DuplicateSample depends on that when it keeps
    // the source's line numbers.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcAnalisisMuestrasLin::DefineFields()
{
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &FechaPeticion,
            .name = "FechaPeticion",
            .label = "Fecha Petición",
            .mask = SampleMinuteMask,
            .format = SampleMinuteFormat},
        {.field = &CodAnalisis,
            .name = "CodAnalisis",
            .label = "Cód. Análisis",
            .code = true,
            .emptyIsNull = true,
            .list = &TluAnalisisTipos::staticMetaObject},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo"},
        {.field = &DescAnalisis, .name = "DescAnalisis", .label = "Desc. Análisis", .width = 30},
        {.field = &UnidadMedida, .name = "UnidadMedida", .label = "Unidad Médida", .width = 5},
        {.field = &FechaResultado,
            .name = "FechaResultado",
            .label = "Fecha Resultado",
            .mask = SampleMinuteMask,
            .format = SampleMinuteFormat},
        {.field = &DescResultado, .name = "DescResultado", .label = "Resultado", .width = 30},
        {.field = &GrupoAnalitico, .name = "GrupoAnalitico", .label = "Grupo Analítico"},
        {.field = &Metodo, .name = "Metodo", .label = "Método"},
        {.field = &Imprimir, .name = "Imprimir", .label = "Imprimir", .boolean = true},
        {.field = &CodProductoFacturar, .name = "CodProductoFacturar", .label = "Cod. Producto a Facturar"},
        {.field = &Facturar, .name = "Facturar", .label = "Facturar", .boolean = true},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &LibreSmallint1, .name = "LibreSmallint1", .label = "Libre Boolean", .boolean = true},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
    });
    // As with the sample's remarks, the pointer is there to use once AddFields has run.
    Comentario->GetAnnex()->TextEditorButton = true;
}

// ---- Laboratories and analysis types

void TdcAnalisisLaboratorios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Analisis Laboratorios");
    params.TableName = QStringLiteral("AnalisisLaboratorios");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Laboratories are shared by the companies. The analysis types below do not set this, so they
    // keep the component's default.
    params.PerCompany = false;
}

void TdcAnalisisLaboratorios::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 20},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable", .width = 20},
        {.field = &Email, .name = "Email", .label = "Email", .width = 20},
        {.field = &Telefono, .name = "Telefono", .label = "Teléfono", .width = 9},
        {.field = &DireccionEnvio, .name = "DireccionEnvio", .label = "Dirección Envio", .width = 30},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población", .width = 10},
        {.field = &CPostal, .name = "CPostal", .label = "Cód. Postal", .width = 5, .window = "TkvGN039B"},
        {.field = &Estado, .name = "Estado", .label = "Provincía", .width = 10},
        {.field = &Pais,
            .name = "Pais",
            .label = "País",
            .width = 5,
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &CodIdioma,
            .name = "CodIdioma",
            .label = "Cód. Idioma",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluIdiomas"},
    });
}

void TdcAnalisisTipos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Analisis Tipos");
    params.TableName = QStringLiteral("AnalisisTipos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcAnalisisTipos::DefineFields()
{
    // Name, analytical group, method and product to bill are the values TSampleLines copies into a
    // line when a type is chosen. A later change to the type does not reach lines already filled.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Descripción"},
        {.field = &UnidadMedida, .name = "UnidadMedida", .label = "Unidad Medida", .width = 5},
        {.field = &GrupoAnalitico, .name = "GrupoAnalitico", .label = "Grupo Analítico"},
        {.field = &Metodo, .name = "Metodo", .label = "Método"},
        {.field = &CodProductoFacturar,
            .name = "CodProductoFacturar",
            .label = "Cod.Producto a Facturar",
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvPR010"},
    });
}

// ---- Lookups

#define TALVO_SAMPLE_DISTINCT(Class, Column)                                                                           \
    Class::Class(QObject *owner)                                                                                       \
        : TfwLookUpListFieldDistinct(owner)                                                                            \
    {                                                                                                                  \
    }                                                                                                                  \
    void Class::GetDistinctSource(QString &tableName, QString &fieldName) const                                        \
    {                                                                                                                  \
        tableName = QStringLiteral("AnalisisMuestrasCab");                                                             \
        fieldName = QStringLiteral(Column);                                                                            \
    }

// Each of these lines defines a lookup whose choices come from one column of the samples' own
// table, so there is no separate list to maintain. The second argument must be the exact column
// name, which can differ from the class name: TluDepartamentos reads Departamento.
TALVO_SAMPLE_DISTINCT(TluColor, "Color")
TALVO_SAMPLE_DISTINCT(TluOlorYSabor, "OlorYSabor")
TALVO_SAMPLE_DISTINCT(TluAspecto, "Aspecto")
TALVO_SAMPLE_DISTINCT(TluUsoEspecifico, "UsoEspecifico")
TALVO_SAMPLE_DISTINCT(TluCondicionesMuestra, "CondicionesMuestra")
TALVO_SAMPLE_DISTINCT(TluDepartamentos, "Departamento")
TALVO_SAMPLE_DISTINCT(TluFacturarA, "FacturarA")

#undef TALVO_SAMPLE_DISTINCT

TluAnalisisLaboratorios::TluAnalisisLaboratorios(QObject *owner)
    : TfwLookUpList(owner)
{
}

// May run more than once for the same lookup. The base part goes first, then the data component is
// made or updated, and last the list is pointed at its data set.
void TluAnalisisLaboratorios::PrepareList()
{
    TfwLookUpList::PrepareList();
    const TfwContext context {.Company = Company()};
    // The component is made on the first call and kept. Later calls just hand it the current
    // company, so a lookup that moves to another company does not go on with the old context.
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcAnalisisLaboratorios>(
            this, QStringLiteral("luAnalisisLaboratorios"), ReadConnection(), context);
    else
        m_dc->SetContext(context);
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Nombre"));
    SetEditModule(QStringLiteral("TkvPR548"));
}

// Needs PrepareList to have run, since that is where m_dc is made.
bool TluAnalisisLaboratorios::OpenList()
{
    return m_dc->SelectAll(-1, QStringLiteral("Codigo"));
}

TluAnalisisTipos::TluAnalisisTipos(QObject *owner)
    : TfwLookUpList(owner)
{
}

// Works as the laboratories' lookup does, with the same single component that is reused and given
// the current company on later calls.
void TluAnalisisTipos::PrepareList()
{
    TfwLookUpList::PrepareList();
    const TfwContext context {.Company = Company()};
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcAnalisisTipos>(
            this, QStringLiteral("luAnalisisTipos"), ReadConnection(), context);
    else
        m_dc->SetContext(context);
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Codigo"));
    SetListField(QStringLiteral("Codigo;Nombre"));
    SetEditModule(QStringLiteral("TkvPR549"));
}

// Here too m_dc exists only after PrepareList.
bool TluAnalisisTipos::OpenList()
{
    return m_dc->SelectAll(QStringLiteral("Codigo"));
}

// ---- Numbering and the card

int NextSampleNumber(TfwConnection &connection, const TfwContext &context)
{
    QObject owner;
    // A separate component does the search, so the caller's sample stays on its record. The local
    // owner disposes of it on return.
    auto *last
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(&owner, QStringLiteral("Ultima"), &connection, context);
    // With 41 as the last number the result is 42; with no samples it is 1. Gaps left by deleted
    // samples further down are not filled, but deleting the last sample makes its number come up
    // again.
    return last->NavigateRecord(3) ? last->Numero->AsInteger() + 1 : 1;
}

// The lookup companions are derived from the sample's component and owned by the card, while the
// sample itself is borrowed. The handlers set here capture the card, so it must exist for as long
// as the sample can fire them.
TSampleCard::TSampleCard(QObject *owner, TdcAnalisisMuestrasCab *sample)
    : QObject(owner)
    , m_sample(sample)
    , m_customers(sample->CreateCompanion<TdcClientes>(this, QStringLiteral("Clientes")))
    , m_products(sample->CreateCompanion<TdcProductos>(this, QStringLiteral("Productos")))
    , m_salesmen(sample->CreateCompanion<TdcVendedores>(this, QStringLiteral("Vendedores")))
    , m_laboratories(sample->CreateCompanion<TdcAnalisisLaboratorios>(this, QStringLiteral("Laboratorios")))
{
    wireFieldRules();
    m_sample->OnNewRecord = [this](TfwDataComponent &) { initNewSample(); };
    dataset::DataSet *ds = m_sample->DataSet();
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { beforeEdit(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        // Goes first because it aborts when a filed sample may not be changed; the linked files
        // must not be removed for a deletion that is then refused. The folder is found through the
        // number of the record, which is still current at this point.
        beforeEdit();
        RemoveLinkedFilesFolder(SampleFolder(m_sample->Numero->AsInteger()));
    });
}

// Each code is checked when assigned and, found, brings its data along.
void TSampleCard::wireFieldRules()
{
    // Text made up of blanks counts as no code.
    const auto blank = [](const dataset::Field &f) { return f.AsString().trimmed().isEmpty(); };
    // Leaves the customers' component either closed or on the record found, and the change handler
    // below reads that state. An unknown code raises here, so nothing is copied for it.
    m_sample->CodCliente->OnValidate = [this, blank](dataset::Field &f) {
        if (blank(f))
            m_customers->Close();
        else
            m_customers->SelectByPKOrRaise(f.Value());
    };
    // When the code is cleared the companion is closed, and name and email become null. Otherwise
    // the previous customer's data would stay beside an empty code.
    m_sample->CodCliente->OnChange = [this](dataset::Field &) {
        const bool found = m_customers->Active() && !m_customers->IsEmpty();
        m_sample->ClienteNombre->setValue(found ? m_customers->Nombre->Value() : QVariant());
        m_sample->ClienteEmail->setValue(found ? m_customers->EMail1->Value() : QVariant());
    };
    // The outcome depends on OPOrigen at the moment of the assignment, so code that sets both must
    // set the origin first. With origin 0 an unknown code raises; with 1 or 2 it is accepted, the
    // companion stays empty and the change handler clears the name and attributes.
    m_sample->CodProducto->OnValidate = [this, blank](dataset::Field &f) {
        if (blank(f)) {
            m_products->Close();
            return;
        }
        // Samples of customer-owned goods may name products this company
        // does not keep.
        if (m_sample->OPOrigen->AsInteger() == 0)
            m_products->SelectByPKOrRaise(f.Value());
        else
            m_products->SelectByPK(f.Value());
    };
    m_sample->CodProducto->OnChange = [this](dataset::Field &) {
        const bool found = m_products->Active() && !m_products->IsEmpty();
        m_sample->NombreProducto->setValue(found ? m_products->Nombre->Value() : QVariant());
        // The two arrays pair up by position. Building them reads just the field pointers, so it
        // also works with the products closed; values are fetched when a product was found.
        TfwStringField *from[]
            = {m_products->Atributo1, m_products->Atributo2, m_products->Atributo3, m_products->Atributo4};
        TfwStringField *to[] = {m_sample->Atributo1, m_sample->Atributo2, m_sample->Atributo3, m_sample->Atributo4};
        for (int i = 0; i < 4; ++i)
            to[i]->setValue(found ? from[i]->Value() : QVariant());
    };
    // Same scheme as the customer: the companion is left closed or on the laboratory found, and an
    // unknown code raises.
    m_sample->CodLaboratorio->OnValidate = [this, blank](dataset::Field &f) {
        if (blank(f))
            m_laboratories->Close();
        else
            m_laboratories->SelectByPKOrRaise(f.Value());
    };
    m_sample->CodLaboratorio->OnChange = [this](dataset::Field &) {
        const bool found = m_laboratories->Active() && !m_laboratories->IsEmpty();
        // Laboratory details are copied into the sample, so it keeps the address that held when
        // the code was assigned, even if the laboratory's record changes later. Assigning the code
        // again overwrites details edited by hand.
        const std::pair<TfwStringField *, TfwStringField *> copies[] = {{m_sample->LabNombre, m_laboratories->Nombre},
            {m_sample->LabEmail, m_laboratories->Email}, {m_sample->LabDireccionEnvio, m_laboratories->DireccionEnvio},
            {m_sample->LabPoblacion, m_laboratories->Poblacion}, {m_sample->LabCPostal, m_laboratories->CPostal},
            {m_sample->LabEstado, m_laboratories->Estado}, {m_sample->LabPais, m_laboratories->Pais},
            {m_sample->LabResponsable, m_laboratories->Responsable}};
        for (const auto &[to, from] : copies)
            to->setValue(found ? from->Value() : QVariant());
    };
    m_sample->CodTecnico->OnValidate = [this, blank](dataset::Field &f) {
        if (blank(f))
            m_salesmen->Close();
        else
            m_salesmen->SelectByPKOrRaise(f.Value());
    };
    // The technician is looked up among the salesmen. The email becomes the reply address of the
    // sample, and both fields go null when the code is cleared.
    m_sample->CodTecnico->OnChange = [this](dataset::Field &) {
        const bool found = m_salesmen->Active() && !m_salesmen->IsEmpty();
        m_sample->EmailRespuesta->setValue(found ? m_salesmen->EMail1->Value() : QVariant());
        m_sample->NombreTecnico->setValue(found ? m_salesmen->Nombre->Value() : QVariant());
    };
}

// Runs for each record appended through the card's sample component. Assignments made after the
// append, as in NewSampleFrom, therefore override these values.
void TSampleCard::initNewSample()
{
    // The hook is optional: without it Centro is left alone. A user with no centre gives null
    // rather than an empty text.
    if (UserCentre)
        m_sample->Centro->setValue(UserCentre().isEmpty() ? QVariant() : QVariant(UserCentre()));
    // Dropping the seconds also matters for the lines, whose request time keeps them. A sample
    // made at 10:15:40 is stored as 10:15:00, so a line whose request time is given as 10:15 is
    // not earlier than its sample.
    m_sample->Fecha->setAsDateTime(TruncateToMinute(QDateTime::currentDateTime()));
    m_sample->Numero->setAsInteger(NextSampleNumber(*m_sample->Connection(), m_sample->Context()));
    // With origin 2 the product check accepts codes that are not found, until the user picks
    // origin 0.
    m_sample->OPOrigen->setAsInteger(2);
}

// Guards both editing and deleting. A sample whose state is not filed passes at once, with no
// message and no question.
void TSampleCard::beforeEdit()
{
    if (m_sample->Estado->AsInteger() != 1)
        return;
    // Shown before the right is checked, so a user who is refused still sees why.
    if (ShowMessageBar)
        ShowMessageBar(SampleFiledText());
    // Changing a filed sample takes the restricted-area right and a yes. The right is tested
    // first, so a user without it is not asked; in either refusal Abort stops the pending edit or
    // delete.
    if (!CurrentUserHoldsRestrictedAreaRight() || !AskYes(Ask, SampleFiledQuestion(), 2, TfwRuleLook::Caution))
        Abort();
}

// The new sample is stored straight away with the defaults of initNewSample, so its number is
// taken and lines can be attached to it. The state is tested because the append may already have
// left editing.
void TSampleCard::NewSample()
{
    m_sample->OpenAndAppend();
    if (m_sample->IsEditing())
        m_sample->Post();
}

// The list is read by position: order number, customer, product, product name, lot and quantity. A
// shorter list is allowed, and the missing values become null. Unlike NewSample, the record is
// left unposted for the caller or the user to finish.
void TSampleCard::NewSampleFrom(int origin, const QVariantList &values)
{
    m_sample->OpenAndAppend();
    // Has to come before the product, because the product check reads the origin to decide whether
    // an unknown code raises.
    m_sample->OPOrigen->setAsInteger(origin);
    const auto value = [&values](int i) { return i < values.size() ? values[i] : QVariant(); };
    m_sample->OPNumero->setValue(value(0));
    m_sample->CodCliente->setValue(value(1));
    m_sample->CodProducto->setValue(value(2));
    // Comes after the product code, whose change handler writes the name from the product record.
    // The name given by the caller thus wins, and a missing one clears what the handler has just
    // copied.
    m_sample->NombreProducto->setValue(value(3));
    m_sample->NombreProductoCliente->setValue(value(3));
    m_sample->Lote->setValue(value(4));
    m_sample->Cantidad->setValue(value(5));
}

// ---- Analysis lines

TSampleLines::TSampleLines(QObject *owner, TdcAnalisisMuestrasCab *sample)
    : QObject(owner)
    , m_sample(sample)
    , m_lines(sample->CreateCompanion<TdcAnalisisMuestrasLin>(this, QStringLiteral("Lineas")))
    , m_types(sample->CreateCompanion<TdcAnalisisTipos>(this, QStringLiteral("Tipos")))
{
    m_lines->SetMasterDataSet(sample->DataSet());
    m_lines->SetMasterFields(QStringLiteral("Numero"));
    // Moving to another sample loads that sample's lines. While the sample is just being saved on
    // behalf of a line the reload is skipped, since it would replace the rows in the middle of the
    // line's own insert, edit or post.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_reposting)
            SelectRows();
    };
    m_lines->OnNewRecord = [this](TfwDataComponent &) { initNewLine(); };
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &ds) {
        // Worked out before the insert, while the existing rows are still the whole set, and kept
        // in m_nextLine for initNewLine. The first line of a sample gets 10000.
        m_nextLine = ds.Active() && !ds.IsEmpty() ? NextLineNumber(m_lines->Linea) : 10000;
        repostSample();
    });
    // Pending changes of the sample are stored before a line is edited or deleted, so a sample
    // that cannot be saved stops the line's change as well.
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { repostSample(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { repostSample(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });
    // A blank code leaves the types' component on whatever it last found, so the change handler
    // has to test the code itself and not just the component.
    m_lines->CodAnalisis->OnValidate = [this](dataset::Field &field) {
        if (!field.AsString().trimmed().isEmpty())
            m_types->SelectByPKOrRaise(field.AsString());
    };
    m_lines->CodAnalisis->OnChange = [this](dataset::Field &field) {
        // With no code, or no type loaded, the line keeps its present texts. This differs from the
        // card, where clearing a code clears the data that came with it.
        if (field.AsString().trimmed().isEmpty() || !m_types->Active() || m_types->IsEmpty())
            return;
        m_lines->DescAnalisis->setValue(m_types->Nombre->Value());
        m_lines->GrupoAnalitico->setValue(m_types->GrupoAnalitico->Value());
        m_lines->Metodo->setValue(m_types->Metodo->Value());
        m_lines->CodProductoFacturar->setValue(m_types->CodProductoFacturar->Value());
    };
}

// Does nothing while the sample's data set is closed, since there is no number to select by then.
void TSampleLines::SelectRows()
{
    if (!m_sample->Active())
        return;
    m_lines->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m_sample->Numero->Value(), QStringLiteral("="));
}

void TSampleLines::repostSample()
{
    // The flag goes back to its former value even when saving the sample raises; left set, it
    // would stop the lines from following the sample from then on.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    m_lines->RepostMaster();
}

// Relies on the BeforeInsert handler having set m_nextLine for this insert. A new line is
// requested as of now and is marked for printing and billing.
void TSampleLines::initNewLine()
{
    m_lines->Numero->setValue(m_sample->Numero->Value());
    m_lines->Linea->setAsInteger(m_nextLine);
    m_lines->FechaPeticion->setAsDateTime(QDateTime::currentDateTime());
    m_lines->Imprimir->setAsInteger(1);
    m_lines->Facturar->setAsInteger(1);
}

// The steps build on each other: the sample is stored first, then the result date is brought into
// line with the result, and then the dates are compared, including one filled in a moment before.
void TSampleLines::beforePost()
{
    // The user may have gone back to the sample after starting the line, so it can be in edit
    // again. It is posted under the same flag as in repostSample, to keep the rows from being
    // reloaded during this post.
    if (m_sample->IsEditing()) {
        const QScopedValueRollback<bool> reposting(m_reposting, true);
        m_sample->Post();
    }
    // The result date follows the result text. A text without a date gets the current time, a date
    // without a text is cleared, and a date already entered beside a text is kept. A result of
    // blanks counts as none.
    const bool hasResult = !m_lines->DescResultado->AsString().trimmed().isEmpty();
    if (hasResult && m_lines->FechaResultado->IsNull())
        m_lines->FechaResultado->setAsDateTime(QDateTime::currentDateTime());
    else if (!hasResult && !m_lines->FechaResultado->IsNull())
        m_lines->FechaResultado->Clear();
    const QString below = QStringLiteral("No puede ser inferior a ");
    // Equal times pass and a missing date skips the check. With a sample at 10:15, a request at
    // 10:14 raises and one at 10:15 does not. The message is completed with the label of the field
    // that sets the limit.
    if (!m_lines->FechaPeticion->IsNull() && !m_sample->Fecha->IsNull()
        && m_lines->FechaPeticion->AsDateTime() < m_sample->Fecha->AsDateTime())
        RaiseFieldError(m_lines->FechaPeticion, below + m_sample->Fecha->DisplayLabel(), m_lines->Numero);
    // A date filled in above is tested too: entering a result on a line whose request date is
    // tomorrow raises, because the current time is earlier than the request.
    if (!m_lines->FechaResultado->IsNull() && !m_lines->FechaPeticion->IsNull()
        && m_lines->FechaResultado->AsDateTime() < m_lines->FechaPeticion->AsDateTime())
        RaiseFieldError(m_lines->FechaResultado, below + m_lines->FechaPeticion->DisplayLabel(), m_lines->Numero);
}

// ---- Duplication

int DuplicateSample(TfwConnection &connection, const TfwContext &context, int numero, const QDateTime &fecha)
{
    // All four components belong to this local owner, so they go away on return and a card open on
    // the sample is not moved.
    QObject owner;
    auto *source
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(&owner, QStringLiteral("Origen"), &connection, context);
    auto *target = source->CreateCompanion<TdcAnalisisMuestrasCab>(&owner, QStringLiteral("Destino"));
    auto *sourceLines = source->CreateCompanion<TdcAnalisisMuestrasLin>(&owner, QStringLiteral("OrigenLin"));
    auto *targetLines = source->CreateCompanion<TdcAnalisisMuestrasLin>(&owner, QStringLiteral("DestinoLin"));
    // Done before the transaction starts, so an unknown number raises with nothing begun.
    source->SelectByPKOrRaise(numero);

    // The new header and its lines are committed together at the end, so a failure on a line does
    // not reach the commit and leave a sample with part of its analyses.
    TfwTransaction transaction(connection);
    const int number = NextSampleNumber(connection, context);
    target->OpenAndAppend();
    // The listed fields are left out because the copy must have its own. Without Estado in the
    // copy, a duplicate of a filed sample starts as pending, from DataNewRecord. The card's
    // handlers are not attached here, so number and date are set by hand below.
    CopyRecordFields(source->DataSet(), target->DataSet(),
        QStringLiteral("Empresa;Numero;Fecha;Estado;FechaCreado;FechaModificado;CreadoPorUsuario;ModificadoPorUsuario"),
        false);
    target->Fecha->setAsDateTime(fecha);
    target->Numero->setAsInteger(number);
    // The copy brought the source's delivery note along. Left in place, it would make BillSample
    // take the new sample as already billed.
    target->Albaran->Clear();
    target->Post();

    sourceLines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    // A null key matches no record, so this opens an empty set to append to.
    targetLines->SelectByPK(QVariant());
    dataset::DataSet *lines = sourceLines->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next()) {
        targetLines->Append();
        CopyRecordFields(lines, targetLines->DataSet(), QStringLiteral("Empresa;FechaResultado;DescResultado"), true);
        // Must follow the copy, which has just written the source's number. The rules of
        // TSampleLines are not attached to this component, so the request date is set here as
        // well.
        targetLines->Numero->setAsInteger(number);
        targetLines->FechaPeticion->setAsDateTime(fecha);
        targetLines->Post();
    }
    transaction.Commit();
    return number;
}

// ---- Billing

ISampleBilling *SampleBilling()
{
    // The pointer is borrowed from the services and is null when no billing is registered, so
    // callers have to test it.
    return ProductsServices::Get(&TProductsServices::sampleBilling).get();
}

// Gathers what the note needs without writing anything. It reads the stored records, so changes
// not yet posted on a card are not included. An unknown number raises.
TSampleNoteRequest SampleNoteRequest(TfwConnection &connection, const TfwContext &context, int numero)
{
    QObject owner;
    auto *sample
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(&owner, QStringLiteral("Muestra"), &connection, context);
    auto *lines = sample->CreateCompanion<TdcAnalisisMuestrasLin>(&owner, QStringLiteral("Lineas"));
    sample->SelectByPKOrRaise(numero);
    TSampleNoteRequest r;
    r.company = sample->Company();
    r.customer = sample->CodCliente->AsInteger();
    // The note is dated the day it is requested, not the day of the sample.
    r.date = QDate::currentDate();
    r.comment = QStringLiteral("Análisis Muestras: ") + QString::number(numero);
    r.textLines << QStringLiteral("LOTE: ") + sample->Lote->AsString();
    // The customer's own name for the product is preferred; our name is used when that one is
    // blank.
    r.textLines << (sample->NombreProductoCliente->AsString().trimmed().isEmpty()
            ? sample->NombreProducto->AsString()
            : sample->NombreProductoCliente->AsString());
    // An empty line closes the text, so the request has three text lines: lot, product name and
    // this one.
    r.textLines << QString();
    lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    dataset::DataSet *ds = lines->DataSet();
    // A line counts when it is marked for billing and names a product to bill. Repeated codes are
    // kept: two analyses billed as the same product put that code in the list twice. With no such
    // line the list stays empty.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (lines->Facturar->AsInteger() == 1 && !lines->CodProductoFacturar->AsString().trimmed().isEmpty())
            r.products << lines->CodProductoFacturar->AsString();
    return r;
}

// Ends in one of three ways: the note with created telling whether it is new, no value when the
// user declines, or an exception when the sample or the billing service is not there.
std::optional<TSampleBillingResult> BillSample(
    TfwConnection &connection, const TfwContext &context, int numero, const TfwAsk &ask)
{
    QObject owner;
    auto *sample
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(&owner, QStringLiteral("Muestra"), &connection, context);
    sample->SelectByPKOrRaise(numero);
    // A sample that already has a note returns it before the service is looked up and before any
    // question, so repeating the command does not create a second note.
    if (!sample->Albaran->AsString().trimmed().isEmpty())
        return TSampleBillingResult {.note = sample->Albaran->AsString(), .created = false};
    ISampleBilling *billing = SampleBilling();
    // Checked ahead of the question, so the user is not asked to confirm something that cannot be
    // carried out.
    if (!billing)
        RaiseStop(SampleBillingUnavailableText());
    if (!AskYes(ask, SampleBillQuestion()))
        return std::nullopt;
    const TSampleNoteRequest request = SampleNoteRequest(connection, context, numero);
    // Creating the note and writing its number on the sample share one transaction. If posting the
    // sample fails, the commit is not reached, so the note is not committed without the number
    // that marks the sample as billed.
    TfwTransaction transaction(connection);
    const QString note = billing->CreateDeliveryNote(connection, request);
    // This component does not carry the card's handlers, so a filed sample can receive its note
    // without the question about changing it.
    sample->Edit();
    sample->Albaran->setAsString(note);
    sample->Post();
    transaction.Commit();
    return TSampleBillingResult {.note = note, .created = true};
}

} // namespace talvo
