/*
 * Prepares the data for a sample's page report and for its container labels. Each report uses one
 * sample component as the source of the records to print and a second one, m_sample, that is moved
 * to the record being printed. PrepareRecord loads that sample first and then the records its
 * codes point to, and the layout reads them through the registered data sets. The label report
 * also goes through the collected records beforehand to name them and unselect those it cannot
 * label.
 */
#include "products/SamplePrints.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVendedores.h"
#include "products/LabSamples.h"
#include "products/SheetPrints.h"
#include "reports/DocumentOutputSources.h"

namespace talvo {

namespace {

// Accepts the key alone or as the first item of a list: 1042 and a list holding 1042 both give
// 1042. An empty list gives an invalid value.
QVariant sampleKey(const QVariant &keys)
{
    return keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
}

} // namespace

namespace kvPR545P {

TqrReport::TqrReport(QObject *owner, TfwConnection *connection, const TfwContext &context, bool certificate)
    : reports::TfwQueryPageReport(owner)
    , m_certificate(certificate)
{
    SetAllowDesign(true);
    auto *source
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(this, QStringLiteral("MuestrasQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_sample = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(
        this, QStringLiteral("dcAnalisisMuestrasCab"), connection, context);
    m_lines = TfwDataComponent::Create<TdcAnalisisMuestrasLin>(
        this, QStringLiteral("dcAnalisisMuestrasLin"), connection, context);
    m_laboratory = TfwDataComponent::Create<TdcAnalisisLaboratorios>(
        this, QStringLiteral("dcAnalisisLaboratorios"), connection, context);
    m_product = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    m_customer = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("dcClientes"), connection, context);
    m_technician = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("dcVendedores"), connection, context);
    // A format can show the data of the components registered here, so a new one has to be added
    // to this list as well.
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
             m_sample, m_lines, m_laboratory, m_product, m_customer, m_technician})
        DataSets().Add(dc->DataSet());
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
}

TqrReport::~TqrReport() = default;

// SheetPrintCopies returns 1 to 100, which fits the quint8. The corrected number is written back
// so that the option shows what is printed: 250 becomes 1.
void TqrReport::DoReadOptions()
{
    TfwInputField *copies = Options().FindField(QStringLiteral("Copias"));
    const int n = SheetPrintCopies(copies->GetValue().toInt());
    copies->SetValue(n);
    SetCopies(quint8(n));
}

// Whether the record prints depends on the sample alone. It must be loaded first because the other
// lookups use its codes.
void TqrReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    Q_UNUSED(currentCopy);
    Q_UNUSED(copies);
    skip = false;
    if (!m_sample->SelectByPK(sampleKey(keys)) || m_sample->IsEmpty()) {
        skip = true;
        return;
    }
    // The layout groups the printed results by their analytic group.
    m_lines->SelectWhere(QStringList {QStringLiteral("Numero"), QStringLiteral("Imprimir")}, 0,
        QStringLiteral("GrupoAnalitico, Linea"), QVariantList {m_sample->Numero->Value(), 1},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
    // These results are not checked, so a sample without customer or technician still prints.
    m_customer->SelectByPK(m_sample->CodCliente->Value());
    m_laboratory->SelectByPK(m_sample->CodLaboratorio->Value());
    m_technician->SelectByPK(m_sample->CodTecnico->Value());
    m_product->SelectByPK(m_sample->CodProducto->Value());
    // The certificate uses the address stored in the sample, not the one in the customer's record.
    // The other prints use the laboratory's address, or none when no laboratory was found.
    EmailAddress = m_certificate ? m_sample->ClienteEmail->AsString()
                                 : (m_laboratory->IsEmpty() ? QString() : m_laboratory->Email->AsString());
    UseOutlook = reports::MailThroughAccount();
}

} // namespace kvPR545P

namespace kvPR545E {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLabelPageReport(owner)
{
    SetAllowDesign(true);
    auto *source
        = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(this, QStringLiteral("MuestrasQR"), connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_sample = TfwDataComponent::Create<TdcAnalisisMuestrasCab>(
        this, QStringLiteral("dcAnalisisMuestrasCab"), connection, context);
    m_product = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("dcProductos"), connection, context);
    DataSets().Add(m_sample->DataSet());
    DataSets().Add(m_product->DataSet());
    SetPrintCollected(true);
}

TqrLiniaEtiquetas::~TqrLiniaEtiquetas() = default;

// Gives each collected record the sample's product name as its description and one copy. A record
// whose sample is missing or has no product name stays in the list but is unselected.
void TqrLiniaEtiquetas::DoAfterCollectRecords()
{
    TfwRecordToPrintCollection &records = RecordsToPrint();
    for (int i = 0; i < records.Count(); ++i) {
        TfwRecordToPrint *record = records.GetItem(i);
        const bool found = m_sample->SelectByPK(sampleKey(record->Keys)) && !m_sample->IsEmpty();
        if (found && !m_sample->NombreProducto->AsString().isEmpty()) {
            record->Description = m_sample->NombreProducto->AsString();
            record->SetCopies(1);
        } else {
            record->SetSelected(false);
        }
    }
}

// The sample is selected again because DoAfterCollectRecords moved m_sample through all the
// records. A missing product does not skip the label.
void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    Q_UNUSED(currentCopy);
    Q_UNUSED(copies);
    skip = !m_sample->SelectByPK(sampleKey(keys)) || m_sample->IsEmpty();
    if (!skip)
        m_product->SelectByPK(m_sample->CodProducto->Value());
}

} // namespace kvPR545E

} // namespace talvo
