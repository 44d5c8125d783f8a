/*
 * Prints rental quotes from data components that share one connection opened by the report itself.
 * The header component is the report's source, and for the first copy of a quote PrepareRecord
 * selects the header by key, then its lines, services, customer and carrier. Each scroll of the
 * lines calls LoadLineVariables, which turns the accessories and characteristics of the current
 * product into two text variables. The m_busy flag holds that scroll handler back while the lines
 * are being selected, after which PrepareRecord loads the variables itself.
 */
#include "rental/QuotePrint.h"

#include <QScopeGuard>

#include "documents/DocumentReports.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"

namespace talvo::rental {

namespace {

const QString kHeaders = QStringLiteral("ALPresupuestosCab");
const QString kCopies = QStringLiteral("Copias");
const QString kAccessoriesVar = QStringLiteral("AccesoriosProductos");
const QString kCharacteristicsVar = QStringLiteral("CaracteristicasProductos");
// Serves both as the size of the two variable fields and as the cut in QuotePrintList, so a joined
// list fits its field.
constexpr int kVarSize = 255;

// Reads the field from the first row to the last, in the order of the select, and leaves the
// component at its end.
QStringList columnOf(TfwDataComponent &dc, const QString &field)
{
    QStringList values;
    dataset::DataSet *ds = dc.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        values << ds->FieldByName(field)->AsString();
    return values;
}

} // namespace

QString QuotePrintList(const QStringList &codes)
{
    // "A1" and "B2" give "A1; B2", and no codes give an empty text. The cut counts characters, so
    // a long list may end in the middle of a code.
    return codes.join(QStringLiteral("; ")).left(kVarSize);
}

TqrPresupuestoAlquiler::TqrPresupuestoAlquiler(const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Presupuesto Alquiler");
    SetAllowDesign(true);
    // Opened before the components below, which are all created on it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    TfwConnection *c = m_connection;
    Cabecera = TfwDataComponent::Create<TdcALPresupuestosCab>(this, QStringLiteral("dcALPresupuestosCab"), c, context);
    Lineas = TfwDataComponent::Create<TdcALPresupuestosLin>(this, QStringLiteral("dcALPresupuestosLin"), c, context);
    Servicios = TfwDataComponent::Create<TdcALPresupuestosServicios>(
        this, QStringLiteral("dcALPresupuestosServicios"), c, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), c, context);
    Transportistas = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("dcTransportistas"), c, context);
    m_accessories
        = TfwDataComponent::Create<TdcALProductosAccesorios>(this, QStringLiteral("ALProductosAccesorios"), c, context);
    m_characteristics = TfwDataComponent::Create<TdcALProductosCaracteristicas>(
        this, QStringLiteral("ALProductosCaracteristicas"), c, context);
    // The header is the source and Numero its key, which PrepareRecord receives in its keys
    // argument.
    GetSources().Add(Cabecera, kHeaders);
    GetKeyCols().Add(kHeaders, QStringLiteral("Numero"));
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {Cabecera, Lineas, Servicios, Clientes, Transportistas})
        DataSets().Add(dc->DataSet());
    Options().Add(kCopies, kCopies, TfwInputField::vtInteger)->SetValue(1);

    dataset::DataSet *lines = Lineas->DataSet();
    // The line component's own handler is kept and called first, since setEvent puts the new one
    // in its place.
    const dataset::DataSet::EventHandler previous = lines->event(dataset::DataSetEvent::AfterScroll);
    lines->setEvent(dataset::DataSetEvent::AfterScroll, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        if (!m_busy)
            LoadLineVariables();
    });
}

TqrPresupuestoAlquiler::~TqrPresupuestoAlquiler() = default;

void TqrPresupuestoAlquiler::DoReadOptions()
{
    TfwInputField *option = Options().FindField(kCopies);
    // "Copias" outside 1 to 100 prints one, as the labels' option.
    const int copies = documents::LabelCopies(option ? option->GetValue().toInt() : 1);
    // The corrected number goes back into the option, so it shows what is printed: 0 becomes 1.
    if (option)
        option->SetValue(copies);
    SetCopies(quint8(copies));
}

void TqrPresupuestoAlquiler::DoDefineVariables(dataset::MemTable &vars)
{
    vars.addFieldDef(kAccessoriesVar, dataset::FieldType::String, kVarSize);
    vars.addFieldDef(kCharacteristicsVar, dataset::FieldType::String, kVarSize);
}

void TqrPresupuestoAlquiler::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Further copies of a quote reuse what its first copy selected.
    if (currentCopy != 1)
        return;
    if (!Cabecera->SelectByPK(keys) || Cabecera->IsEmpty()) {
        skip = true;
        return;
    }
    const QString numero = Cabecera->Numero->AsString();
    {
        // The guard clears the flag at the end of this block, also when a select throws; left set,
        // it would stop the variables from following the lines.
        m_busy = true;
        const auto done = qScopeGuard([this] { m_busy = false; });
        Lineas->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
        Servicios->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    }
    // Makes up for the scrolls ignored above. For a quote without lines it empties both variables,
    // so the texts of the quote before are not carried over.
    LoadLineVariables();
    Clientes->SelectByPK(Cabecera->VenCliente->AsInteger());
    Transportistas->SelectByPK(Cabecera->Transportista->AsString());
}

void TqrPresupuestoAlquiler::LoadLineVariables()
{
    dataset::MemTable *vars = VarsDataSet();
    if (!vars)
        return;
    // Closed or empty lines count as no product.
    const QString product = Lineas->Active() && !Lineas->IsEmpty() ? Lineas->Producto->AsString() : QString();
    QStringList accessories;
    QStringList characteristics;
    // A blank product runs no query, and both variables are then written empty.
    if (!product.trimmed().isEmpty()) {
        m_accessories->SelectWhere(
            QStringLiteral("Codigo"), 0, QStringLiteral("Accesorio"), product, QStringLiteral("="));
        accessories = columnOf(*m_accessories, QStringLiteral("Accesorio"));
        m_characteristics->SelectWhere(
            QStringLiteral("Codigo"), 0, QStringLiteral("Caracteristica"), product, QStringLiteral("="));
        characteristics = columnOf(*m_characteristics, QStringLiteral("Caracteristica"));
    }
    vars->FieldByName(kAccessoriesVar)->setValue(QuotePrintList(accessories));
    vars->FieldByName(kCharacteristicsVar)->setValue(QuotePrintList(characteristics));
}

} // namespace talvo::rental
