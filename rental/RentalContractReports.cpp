/*
 * Prints the rental contract and the return report with one class, in which m_return picks the
 * captions and the stored format. Before a run the default format is loaded if none was given, and
 * for the first copy of each contract PrepareRecord selects the header, lines, customer, carrier
 * and project and adds up the freight. Each scroll of the lines runs prepareLine, which fills the
 * text variables for that line's product. The m_firstLine flag links the two: PrepareRecord sets
 * it, and the first prepareLine copies that line's meter readings into m_mainMeters and clears it.
 */
#include "rental/RentalContractReports.h"

#include "documents/DocumentReports.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProyectos.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/MemTable.h"
#include "rental/RentalFields.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "reports/dmFormatosDocumentos.h"

namespace talvo::rental {

namespace {

const QString kPortes = QStringLiteral("Portes");
const QString kCopias = QStringLiteral("Copias");
const QString kNumero = QStringLiteral("Numero");
// Size of the three text variables; setVar does no cutting of its own.
constexpr int kTextSize = 2500;

// A missing reading gives a null text and not "0", so it can be told from a meter that stands at
// zero.
QString readingText(const dataset::Field *field)
{
    return field->IsNull() ? QString() : FloatToStr(field->AsFloat());
}

// With a null owner the caller owns the component, as the two uses with a unique_ptr below do.
template<class T> T *component(QObject *owner, const char *name, TfwConnection *connection, const TfwContext &context)
{
    return TfwDataComponent::Create<T>(owner, QLatin1String(name), connection, context);
}

// Goes through the rows in their selected order and leaves the component at its end.
QString joined(TfwDataComponent &rows, const QString &field)
{
    QStringList texts;
    dataset::Field *f = rows.DataSet()->FieldByName(field);
    for (rows.First(); !rows.Eof(); rows.Next())
        texts << f->AsString();
    return texts.join(QStringLiteral("; "));
}

} // namespace

// 0 and 101 both give 1, while 100 stays. The result therefore fits the quint8 it is cast to in
// DoReadOptions.
int RentalReportCopies(int copias)
{
    return copias < 1 || copias > 100 ? 1 : copias;
}

// "KM", "120" and "180" give "KM: 120 (S)   /   180 (E)"; without a return reading the text ends
// at "(S)".
QString RentalMeterReadingText(const QString &meter, const QString &exit, const QString &back)
{
    QString text = meter + QStringLiteral(": ") + exit + QStringLiteral(" (S)");
    // Tests for null and not for empty, so a caller must pass a null QString when there is no
    // return reading.
    if (!back.isNull())
        text += QStringLiteral("   /   ") + back + QStringLiteral(" (E)");
    return text;
}

TqrRentalContractReport::TqrRentalContractReport(
    TfwConnection *connection, const TfwContext &context, bool returnReport, QObject *owner)
    : TfwQueryPageReport(owner)
    , m_connection(connection)
    , m_return(returnReport)
{
    ReportCaption
        = returnReport ? QStringLiteral("Imprimir Informe Devolución") : QStringLiteral("Imprimir Contrato Alquiler");
    SetAllowDesign(true);
    // The source is a component apart from m_header, so selecting a contract in PrepareRecord does
    // not move the list being printed.
    auto *source = component<TdcALContratosCab>(this, "ALContratosCabQR", connection, context);
    GetSources().Add(source);
    GetKeyCols().AssignKeyFields(source);
    m_header = component<TdcALContratosCab>(this, "dcALContratosCab", connection, context);
    m_lines = component<TdcALContratosLin>(this, "dcALContratosLin", connection, context);
    m_useful = component<TdcALContratosLin>(this, "dcALContratosLinUtiles", connection, context);
    m_products = component<TdcALProductos>(this, "dcALProductos", connection, context);
    m_customers = component<TdcClientes>(this, "dcClientes", connection, context);
    m_carriers = component<TdcTransportistas>(this, "dcTransportistas", connection, context);
    m_projects = component<TdcProyectos>(this, "dcProyectos", connection, context);
    m_meters = component<TdcALContratosLinContadores>(this, "dcALContratosLinContadores", connection, context);
    m_characteristics
        = component<TdcALProductosCaracteristicas>(this, "dcALProductosCaracteristicas", connection, context);
    m_accessories = component<TdcALProductosAccesorios>(this, "dcALProductosAccesorios", connection, context);
    m_services = component<TdcALContratoServicios>(this, "dcALContratoServicios", connection, context);

    // Two readings per meter type, or one field when there are none.
    m_mainMeters = new dataset::MemTable(this);
    m_mainMeters->setObjectName(QStringLiteral("dcContadoresProductoPrincipal"));
    // Needed only to read the meter codes, so it has no owner and is freed when the constructor
    // ends.
    auto *types = component<TdcALContadores>(nullptr, "ALContadores", connection, context);
    const std::unique_ptr<TdcALContadores> typesOwner(types);
    types->SelectAll(QStringLiteral("Codigo"));
    for (types->First(); !types->Eof(); types->Next())
        m_meterCodes << types->Codigo->AsString();
    // A type "KM" gets the fields KM_Salida and KM_Entrada, names that prepareLine builds again to
    // find them. The set is fixed here, for the life of the report.
    for (const QString &code : m_meterCodes) {
        m_mainMeters->addFieldDef(code + QStringLiteral("_Salida"), dataset::FieldType::Float);
        m_mainMeters->addFieldDef(code + QStringLiteral("_Entrada"), dataset::FieldType::Float);
    }
    if (m_meterCodes.isEmpty())
        m_mainMeters->addFieldDef(QStringLiteral("CONT"), dataset::FieldType::Float);
    m_mainMeters->CreateTable();
    if (returnReport)
        resetMainMeters();

    // These names must match those given to the components above. Characteristics, accessories and
    // services are not in the list: they reach the layout as variables.
    documents::OfferDataSets(*this,
        {"dcALContratosCab", "dcALContratosLin", "dcALContratosLinUtiles", "dcALProductos", "dcClientes",
            "dcTransportistas", "dcProyectos", "dcALContratosLinContadores"});
    DataSets().Add(m_mainMeters);

    // The caption depends on the report but the option's name does not, so PrepareRecord finds it
    // in both.
    TfwInputField *portes
        = Options().Add(returnReport ? QStringLiteral("Código Portes Recogida") : QStringLiteral("Código Portes Envio"),
            kPortes, TfwInputField::vtText);
    if (portes)
        portes->SetEditModule(QStringLiteral("TkvAL022"));
    if (TfwInputField *copies = Options().Add(kCopias, kCopias, TfwInputField::vtInteger))
        copies->SetValue(1);

    // Hooked last, when the components and the meter table that prepareLine uses exist.
    RunAfterHandler(m_lines->DataSet(), dataset::DataSetEvent::AfterScroll, [this] { prepareLine(); });
}

TqrRentalContractReport::~TqrRentalContractReport() = default;

QString TqrRentalContractReport::StoredDefaultFormat() const
{
    TdcFormatosDocumentosLin *formats = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
        nullptr, QStringLiteral("FormatosDocumentosLin"), m_connection, m_header->Context());
    // Frees the component when the function returns; m_header above only lends its context.
    const std::unique_ptr<TdcFormatosDocumentosLin> owner(formats);
    QString text;
    // Looks up the "Estandard" format of the document type that fits this report. The text stays
    // empty if the call puts nothing in it.
    documents::LoadDocumentFormat(
        *formats, QStringLiteral("Estandard"), m_return ? dtDevolucionAlquiler : dtContratoAlquiler, text);
    return text;
}

void TqrRentalContractReport::BeforeExecute()
{
    TfwQueryPageReport::BeforeExecute();
    m_firstLine = true;
    // A format already set is kept; only a blank one is replaced by the stored default.
    if (FormatText().trimmed().isEmpty())
        SetFormatText(StoredDefaultFormat());
}

void TqrRentalContractReport::DoReadOptions()
{
    TfwInputField *copies = Options().FindField(kCopias);
    const int n = RentalReportCopies(copies ? copies->GetValue().toInt() : 1);
    // Written back so that the option shows the number really used.
    if (copies)
        copies->SetValue(n);
    Copies = quint8(n);
}

void TqrRentalContractReport::DoDefineVariables(dataset::MemTable &vars)
{
    for (const char *name : {"AccesoriosProductos", "CaracteristicasProductos", "Contadores"})
        vars.addFieldDef(QLatin1String(name), dataset::FieldType::String, kTextSize);
    vars.addFieldDef(kPortes, dataset::FieldType::Currency);
}

void TqrRentalContractReport::setVar(const QString &name, const QVariant &value)
{
    // Ignored while there is no open variables table, since prepareLine may run on a scroll
    // outside a print.
    dataset::MemTable *vars = VarsDataSet();
    if (!vars || !vars->Active())
        return;
    // The table is used as a single row: the first value appends it and later ones edit it. The
    // row is not posted here, so further calls find it in edit state and write directly.
    if (vars->State() == dataset::DataSetState::Browse) {
        if (vars->IsEmpty())
            vars->Append();
        else
            vars->Edit();
    }
    vars->FieldByName(name)->setValue(value);
}

// Ends on a newly added and posted blank row, which gives prepareLine a row to edit.
void TqrRentalContractReport::resetMainMeters()
{
    m_mainMeters->Close();
    m_mainMeters->Open();
    m_mainMeters->Append();
    m_mainMeters->Post();
}

void TqrRentalContractReport::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies reuse the data of the first one.
    if (currentCopy != 1)
        return;
    // The helper sets skip itself when the contract is not to be printed, so returning is enough.
    if (!documents::SelectItemOrSkip(*m_header, keys, skip))
        return;
    const QVariant numero = m_header->Numero->Value();
    // Every contract's first line is its main product.
    m_firstLine = true;
    // Must come after m_firstLine is set, because a scroll caused by the selection runs
    // prepareLine, which uses up the flag.
    m_lines->SelectWhere(kNumero, 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    m_useful->SelectWhere(kNumero, 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    dataset::DataSet *useful = m_useful->DataSet();
    // The filter of the previous contract is lifted first, as it could hide this contract's first
    // line and make the wrong one count as the main product.
    useful->setFiltered(false);
    if (!m_useful->IsEmpty()) {
        m_useful->First();
        useful->setFilter(QStringLiteral("Linea <> ") + QString::number(m_useful->Linea->AsInteger()));
        useful->setFiltered(true);
    }
    m_lines->First();
    m_customers->SelectByPK(m_header->VenCliente->Value());

    Currency portes;
    const TfwInputField *code = Options().FindField(kPortes);
    const QString freight = code ? code->GetAsString().trimmed() : QString();
    if (!freight.isEmpty()) {
        // Several services of the contract may carry the freight code, and their amounts are
        // added: 30 and 12.50 give 42.50.
        m_services->SelectWhere(QVariantList {kNumero, QStringLiteral("Codigo")}, 0, QStringLiteral("Linea"),
            QVariantList {numero, freight}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
        for (m_services->First(); !m_services->Eof(); m_services->Next())
            portes += m_services->Importe->AsCurrency();
    }
    // Written also when it is 0, so a contract without freight does not show the amount of the one
    // before.
    setVar(kPortes, QVariant::fromValue(portes));
    m_carriers->SelectByPK(m_header->Transportista->Value());
    m_projects->SelectByPK(m_header->Proyecto->Value());
    // Called last, with everything of the contract selected; skipped contracts and further copies
    // do not get here.
    ContractPrepared();
}

// Reads the product's texts and the line's meters, then writes the three variables together at the
// end. Meter rows belong to contract and line, whereas characteristics and accessories belong to
// the product.
void TqrRentalContractReport::prepareLine()
{
    if (m_lines->IsEmpty())
        return;
    const QString product = m_lines->Producto->AsString();
    m_products->SelectByPK(product);
    m_characteristics->SelectWhere(
        QStringLiteral("Codigo"), 0, QStringLiteral("Caracteristica"), product, QStringLiteral("="));
    const QString characteristics = joined(*m_characteristics, QStringLiteral("Caracteristica"));
    m_accessories->SelectWhere(QStringLiteral("Codigo"), 0, QStringLiteral("Accesorio"), product, QStringLiteral("="));
    const QString accessories = joined(*m_accessories, QStringLiteral("Accesorio"));
    // Only the main product's line clears the table, so its readings stay available while the
    // later lines are printed.
    if (m_firstLine)
        resetMainMeters();
    m_meters->SelectWhere(QVariantList {kNumero, QStringLiteral("Linea")}, 0, QStringLiteral("CodContador"),
        QVariantList {m_lines->Numero->Value(), m_lines->Linea->Value()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    QStringList readings;
    if (m_firstLine)
        m_mainMeters->Edit();
    for (m_meters->First(); !m_meters->Eof(); m_meters->Next()) {
        const QString meter = m_meters->CodContador->AsString();
        // Null while the meter has no return reading, which makes RentalMeterReadingText leave out
        // the "(E)" part.
        const QString back = m_meters->ContEntrada->IsNull() ? QString() : readingText(m_meters->ContEntrada);
        readings << RentalMeterReadingText(meter, readingText(m_meters->ContSalida), back);
        if (m_firstLine) {
            // Copies both readings as they are, nulls included. A meter type without fields in the
            // table is passed over here but still appears in the text.
            for (const auto &[suffix, field] :
                {std::pair {"_Salida", m_meters->ContSalida}, std::pair {"_Entrada", m_meters->ContEntrada}})
                if (dataset::Field *target = m_mainMeters->FindField(meter + QLatin1String(suffix)))
                    target->setValue(field->Value());
        }
    }
    if (m_firstLine)
        m_mainMeters->Post();
    // From here on, scrolls within this contract leave m_mainMeters alone until PrepareRecord sets
    // the flag again.
    m_firstLine = false;
    setVar(QStringLiteral("CaracteristicasProductos"), characteristics);
    setVar(QStringLiteral("AccesoriosProductos"), accessories);
    // One meter to a line in the printed text; a line without meters writes an empty text over the
    // previous one.
    setVar(QStringLiteral("Contadores"), readings.join(QStringLiteral("\r\n")));
}

namespace kvAL301I {
TqrReport::TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrRentalContractReport(connection, context, false, owner)
{
}
} // namespace kvAL301I

namespace kvAL301FI {
// The return report differs from the contract only by the `true` passed here.
TqrReport::TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrRentalContractReport(connection, context, true, owner)
{
}
} // namespace kvAL301FI

} // namespace talvo::rental
