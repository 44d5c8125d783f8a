/*
 * Lays out the default movement page in code and feeds the report one movement at a time. The
 * constructor opens a connection of the report's own and creates two components over cash
 * movements: m_source supplies the keys and filters, while m_movement is what the bands read, so
 * choosing movements never moves the record being printed. DoReadOptions turns the "Copias" option
 * into the number of copies. PrepareRecord then loads a movement with its document and payment
 * lines on its first copy, and later copies print from the same rows.
 */
#include "treasury/CashMovementPrintout.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "platform/pagereport/PageReport.h"
#include "treasury/CashSettlement.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {

namespace {

const QString kCopias = QStringLiteral("Copias");

} // namespace

// The report lives on the stack just long enough to be written out as text, and its bands and
// labels are created as its children. A page 210 wide with margins of 15 leaves 180 to print on,
// which is where the amount columns end (150 + 30).
QString DefaultCashMovementFormat()
{
    namespace pr = talvo::pagereport;
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(15, 15, 15, 15);
    int n = 0;
    // One counter serves bands, labels and fields alike, so every object gets a distinct name: the
    // group header is Movimiento1 and its first label Movimiento2.
    const auto named = [&n](QObject *o) { o->setObjectName(QStringLiteral("Movimiento%1").arg(++n)); };
    const auto label = [&](pr::TfwQRBand *band, const QString &caption, double left, double top, double width) {
        auto *l = new pr::TfwQRLabel(band);
        named(l);
        l->SetCaption(caption);
        l->SetGeometry(left, top, width, 5);
    };
    const auto text
        = [&](pr::TfwQRBand *band, const char *dataSet, const char *field, double left, double top, double width) {
              auto *t = new pr::TfwQRDBText(band);
              named(t);
              t->SetField(QLatin1String(dataSet), QLatin1String(field));
              t->SetGeometry(left, top, width, 5);
          };
    // Each copy of each movement on a page of its own.
    auto *header = new pr::TfwQRGroup(&report);
    named(header);
    header->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // The copy number is part of the group value because copies of one movement share its Numero.
    // With Numero alone the value would not change between them, and the second copy would get
    // neither a new page nor a header.
    header->SetExpression(QStringLiteral("CajasMovimientos.Numero + STR(VarsDataSet.CurrentCopy)"));
    header->SetForceNewPage(true);
    const struct {
        const char *caption;
        const char *field;
    } rows[] = {
        {"Movimiento", "Numero"},
        {"Tipo", "TipoMovimiento"},
        {"Caja", "Caja"},
        {"Fecha", "Fecha"},
        {"Hora", "Hora"},
        {"Operación", "DescripcionOperacion"},
        {"Documento", "Documento"},
    };
    // Seven rows of 6 bring top to 42; the gap of 2 puts the column titles at 44 and makes the
    // header 51 high.
    double top = 0;
    for (const auto &row : rows) {
        label(header, QString::fromUtf8(row.caption) + u':', 0, top, 30);
        text(header, "CajasMovimientos", row.field, 32, top, 120);
        top += 6;
    }
    top += 2;
    label(header, QStringLiteral("Documento"), 0, top, 30);
    label(header, QStringLiteral("Cuenta"), 32, top, 25);
    label(header, QStringLiteral("Nombre"), 59, top, 70);
    label(header, QStringLiteral("Importe"), 150, top, 30);
    header->SetHeight(top + 7);

    auto *detail = new pr::TfwQRBand(&report);
    named(detail);
    // The detail band takes no room: the movement's own fields are in the group header and its
    // lines in the two sub-details.
    detail->SetHeight(0);

    auto *documents = new pr::TfwQRSubDetail(&report);
    named(documents);
    documents->SetDataSet(QStringLiteral("CajasMovimientosDocumentos"));
    text(documents, "CajasMovimientosDocumentos", "Documento", 0, 0, 30);
    text(documents, "CajasMovimientosDocumentos", "Cuenta", 32, 0, 25);
    text(documents, "CajasMovimientosDocumentos", "Nombre", 59, 0, 90);
    text(documents, "CajasMovimientosDocumentos", "ImporteALiquidar", 150, 0, 30);
    documents->SetHeight(6);

    auto *payments = new pr::TfwQRSubDetail(&report);
    named(payments);
    payments->SetDataSet(QStringLiteral("CajasMovimientosFormasPago"));
    label(payments, QStringLiteral("Forma de pago:"), 0, 0, 30);
    text(payments, "CajasMovimientosFormasPago", "FormaPago", 32, 0, 40);
    text(payments, "CajasMovimientosFormasPago", "Importe", 150, 0, 30);
    payments->SetHeight(6);
    return pr::WritePageFormat(report);
}

TqrMovimientoCaja::TqrMovimientoCaja(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Imprimir Movimiento Caja");
    SetAllowDesign(true);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // Named apart from m_movement, which carries the name the layout's fields and group expression
    // use.
    m_source = TfwDataComponent::Create<TdcCajasMovimientos>(
        this, QStringLiteral("CajasMovimientosQR"), m_connection, context);
    GetSources().Add(m_source, QStringLiteral("CajasMovimientos"));
    GetKeyCols().AssignKeyFields(m_source);
    m_movement = TfwDataComponent::Create<TdcCajasMovimientos>(
        this, QStringLiteral("CajasMovimientos"), m_connection, context);
    m_documents = TfwDataComponent::Create<TdcCajasMovimientosDocumentos>(
        this, QStringLiteral("CajasMovimientosDocumentos"), m_connection, context);
    m_payments = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("CajasMovimientosFormasPago"), m_connection, context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_movement, m_documents, m_payments})
        DataSets().Add(dc->DataSet());
    Options().Add(kCopias, kCopias, TfwInputField::vtInteger)->SetValue(1);
    SetFormatText(DefaultCashMovementFormat());
}

TqrMovimientoCaja::~TqrMovimientoCaja() = default;

void TqrMovimientoCaja::DoReadOptions()
{
    const TfwInputField *option = Options().FindField(kCopias);
    // The range is applied before narrowing to quint8: 300 becomes 1 here, whereas a bare cast
    // would make it 44.
    SetCopies(quint8(CashPrintoutCopies(option ? option->GetValue().toInt() : 1)));
}

void TqrMovimientoCaja::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    // The key may arrive as a list of key values or as a single value; the movement number is the
    // first of the list.
    const QVariant numero = keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
    // A movement that can no longer be read is skipped before its lines are selected.
    if (!m_movement->SelectByPK(numero) || m_movement->IsEmpty()) {
        skip = true;
        return;
    }
    const QString number = m_movement->Numero->AsString();
    m_documents->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), number, QStringLiteral("="));
    m_payments->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"), number, QStringLiteral("="));
}

} // namespace talvo
