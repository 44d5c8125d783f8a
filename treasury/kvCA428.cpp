/*
 * Forecasts cash by listing pending bills, bank balances and periodic items in date order with a
 * running balance. DoSetupQuery gives each bill a type and a signed amount. DoBindReportData
 * copies the query result into the memory table m_result, appends the other rows through
 * addExtraRow, sorts the table and hands it to the line report in place of the query. The column
 * callbacks and AccumulateTotals read the current record of m_result, so their figures hold for
 * the row it stands on. PeriodicText keeps the periodic items as JSON between runs, and
 * EditPeriodicItems rewrites it.
 */
#include "treasury/kvCA428.h"

#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmVendedores.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "treasury/DataSetJSON.h"
#include "treasury/PortfolioReportParts.h"
#include "treasury/dmEfectos.h"
#include "treasury/kvCA428P.h"

namespace talvo::treasury::kvCA428 {

namespace {

const QString kEfectos = QStringLiteral("Efectos");
const QString kTipo = QStringLiteral("CALTipoRegistro");
const QString kImporte = QStringLiteral("CALImporteRegistro");
const QString kAny = QStringLiteral("CALAnyVto");
const QString kMes = QStringLiteral("CALMesVto");
const QString kIncluirImpagados = QStringLiteral("IncluirImpagados");
const QString kCuentasBancos = QStringLiteral("CuentasBancos");
const QString kSoloTotales = QStringLiteral("SoloTotales");
// Type of rows that are neither a collection (0) nor a payment (1), such as bank balances. They
// count in the balance but fill neither the Cobro nor the Pago column.
constexpr int kExtraRow = 2;

bool optionOn(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

// Fields absent from the result are skipped, so appending a row does not depend on which columns
// the query delivered.
void setIfPresent(dataset::DataSet &ds, const QString &name, const QVariant &value)
{
    if (dataset::Field *f = ds.FindField(name))
        f->setValue(value);
}

} // namespace

TQueryReport::TQueryReport(const TfwContext &context, TfwConnection *connection, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection)
        connection = SessionConnection;
    Efectos = TfwDataComponent::Create<TdcEfectos>(this, kEfectos, connection, context);
    TiposEfecto = TfwDataComponent::Create<TdcTiposEfecto>(this, QStringLiteral("TiposEfecto"), connection, context);
    FormasPago = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    Vendedores = TfwDataComponent::Create<TdcVendedores>(this, QStringLiteral("Vendedores"), connection, context);
    m_balances = new TLDGSaldoActualCuentas(this, connection);
    m_titles = new TLDGGetNombreCuenta(this, connection, Efectos->Company());
    Periodicos = TfwMemoryDataComponent::Create<TdcPeriodicos>(this, QStringLiteral("Periodicos"));
    Periodicos->SetConnection(connection);
    Periodicos->SetCompany(Efectos->Company());
    Periodicos->EmptyTable();
    for (TfwDataComponent *dc :
        std::initializer_list<TfwDataComponent *> {Efectos, TiposEfecto, FormasPago, Vendedores})
        GetSources().Add(dc);
    // The order matters: DoDrillDown takes the first key value as the side and the second as the
    // bill number.
    GetKeyCols().Add(kEfectos, QStringLiteral("Cartera"));
    GetKeyCols().Add(kEfectos, QStringLiteral("Numero"));
    DrillDownColumns()->Add(kEfectos, QStringLiteral("Cartera"));
    DrillDownColumns()->Add(kEfectos, QStringLiteral("Numero"));
    for (const char *f : {"Numero", "ImportePdte", "Cartera", "Cuenta", "Nombre", "FechaVto"})
        SelectColumns()->Add(kEfectos, QLatin1String(f));
    // The database works out year and month for the bills; addExtraRow fills the same two columns
    // itself for the rows it appends.
    ExpressionColumns()->AddExpression(
        kAny, QStringLiteral("YEAR(Efectos.FechaVto)"), QStringLiteral("Año Vencimiento"), FilterFieldType::Integer);
    ExpressionColumns()->AddExpression(
        kMes, QStringLiteral("MONTH(Efectos.FechaVto)"), QStringLiteral("Mes Vencimiento"), FilterFieldType::Integer);
    DesignTitle << QStringLiteral("Planifcación Financiera");
    for (const char *f : {"FechaVto", "Cuenta", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), kEfectos);
    for (const char *f : {"FechaVto", "Cuenta", "Cartera"})
        Filters()->Add(kEfectos, QLatin1String(f));

    // Creates a money column, also offers it as a design column, and returns it so that the caller
    // can attach the calculation.
    const auto money = [this](const char *name, const char *title) {
        reports::TfwQueryReportCol *c
            = AddMoneyColumn(*this, QLatin1String(name), QString::fromUtf8(title), 0, treasury::kZeroBlankMoney, false);
        DesignColumns()->Add(QLatin1String(name));
        return c;
    };
    money("_Importe", "Importe")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone)
                  column.SetValueAsCurrency(currentAmount());
          };
    money("_Cobro", "Cobro Previsto")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone && currentType() == 0)
                  column.SetValueAsCurrency(currentAmount());
          };
    // Payments are stored negative, so the sign is turned back: a stored -300 shows as 300 here.
    money("_Pago", "Pago Previsto")->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel level) {
              if (level == reports::TLineSummaryLevel::slNone && currentType() == 1)
                  column.SetValueAsCurrency(Currency() - currentAmount());
          };
    reports::TfwQueryReportCol *saldo = money("_Saldo", "Saldo Acumulado");
    saldo->RedStyle = 1;
    // Total bands show the balance reached there, not a sum.
    saldo->OnCalcValue
        = [this](reports::TLineReportCol &column, reports::TLineSummaryLevel) { column.SetValueAsCurrency(m_balance); };

    Options()
        ->Add(QStringLiteral("Incluir Impagados"), kIncluirImpagados, TfwInputField::vtBoolean,
            QStringLiteral("Cartera"), QStringLiteral("Cartera"))
        ->SetValue(false);
    TfwInputField *cuentas = Options()->Add(QStringLiteral("Cuentas"), kCuentasBancos, TfwInputField::vtText,
        QStringLiteral("Bancos"), QStringLiteral("Bancos"));
    cuentas->SetLookupClass(QStringLiteral("TkvLDG512M"));
    // Preset account mask for the bank balances. Clearing the option leaves the balances out.
    cuentas->SetValue(QStringLiteral("572*"));
    Options()->Add(QStringLiteral("Detalle"), QStringLiteral("Detalle"), TfwInputField::vtTextButton,
        QStringLiteral("Periodicos"), QStringLiteral("Periódicos"));
    Options()->Add(QStringLiteral("Solo Totales"), kSoloTotales, TfwInputField::vtBoolean, QStringLiteral("Opciones"),
        QStringLiteral("Opciones"));

    m_result = new dataset::MemTable(this);
    m_resultSource = new dataset::DataSource(this);
    m_resultSource->setDataSet(m_result);
}

TQueryReport::~TQueryReport()
{
    // m_result is a child object and is deleted only after this body, so closing it here is still
    // valid.
    m_result->Close();
}

void TQueryReport::DoSetupQuery(TfwQueryMaker *maker)
{
    const QString efectos = kEfectos;
    const QString codigo = QStringLiteral("Codigo");
    maker->Joins().Add(efectos, QStringLiteral("TipoEfecto"), QStringLiteral("TiposEfecto"), codigo, jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("FormaPago"), QStringLiteral("FormasPago"), codigo, jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("VendedorComprador"), QStringLiteral("Vendedores"), codigo, jtLeft);
    treasury::AddRawFilter(maker, QStringLiteral("Efectos.Cancelado = 0"));
    // Bills with Situacion 1 are left out unless the option asks for them.
    if (!optionOn(*Options(), kIncluirImpagados))
        treasury::AddRawFilter(maker, QStringLiteral("Efectos.Situacion <> 1"));
    maker->Cols().AddExpression(
        kTipo, QStringLiteral("Efectos.Cartera"), QStringLiteral("Tipo"), FilterFieldType::Integer);
    // Gives payments a minus sign so that the running balance is a plain sum: a pending amount of
    // 300 becomes -300 on side 1 and stays 300 on side 0.
    maker->Cols().AddExpression(kImporte,
        QStringLiteral("CASE WHEN Efectos.Cartera = 1 THEN Efectos.ImportePdte * -1 ELSE Efectos.ImportePdte END"),
        kImporte, FilterFieldType::BCD);
}

void TQueryReport::DoBindReportData()
{
    // The base class binds first; the data source it set is replaced at the end of this method.
    reports::TfwQueryLineReport::DoBindReportData();
    m_rowCounter = 0;
    m_result->Close();
    // The index exists only after an earlier pass, which m_indexed records. It is removed before
    // the table is filled again and built anew below.
    if (m_indexed)
        m_result->DeleteIndex(QStringLiteral("FechaVto"));
    m_indexed = false;
    dataset::DataSet *query = Maker()->QueryData();
    reports::ShowQueryReportStatus(QStringLiteral("Cargando Cartera"));
    m_result->LoadFromDataSet(query, true);
    // addExtraRow writes to these fields, so they must accept values after the load.
    for (const QString &name : {kTipo, kImporte, QStringLiteral("Numero"), kAny, kMes})
        if (dataset::Field *f = m_result->FindField(name))
            f->setReadOnly(false);

    const QString banks = Options()->FindField(kCuentasBancos)->GetAsString();
    // One row per bank account with its current balance, followed by an empty row of amount zero
    // as a separator. With a blank option neither the balances nor the separator appear.
    if (!banks.trimmed().isEmpty()) {
        m_balances->Load(qint16(Efectos->Company()), QString(), banks);
        for (; !m_balances->Eof(); m_balances->Next())
            addExtraRow(m_balances->Cuenta(), QString(), QDate(), m_balances->Saldo(), TdcPeriodicos::pcNinguno);
        m_balances->Unload();
        addExtraRow(QString(), QString(), QDate(), Currency(), TdcPeriodicos::pcNinguno);
    }

    // A failure in the periodic items does not stop the report: the message is shown, and the rows
    // posted up to then stay.
    try {
        loadPeriodicList();
        dataset::DataSet *list = Periodicos->DataSet();
        for (list->First(); !list->Eof(); list->Next())
            addExtraRow(Periodicos->Cuenta->AsString(), Periodicos->Descripcion->AsString(),
                Periodicos->Fecha->IsNull() ? QDate() : Periodicos->Fecha->AsDateTime().date(),
                Periodicos->Importe->AsCurrency(), Periodicos->PagoCobro->AsInteger());
    } catch (const MessageError &e) {
        // The error may strike between Append and Post; the half-filled row is dropped so that the
        // table can be browsed and indexed.
        if (m_result->State() != dataset::DataSetState::Browse)
            m_result->Cancel();
        Tell(Ask, e.message());
    }

    // The running balance follows this order: due date first, then type, then number. Among extra
    // rows of equal date and type the number keeps the order in which they were appended.
    m_result->AddIndex(QStringLiteral("FechaVto"), QStringLiteral("FechaVto;") + kTipo + QStringLiteral(";Numero"));
    m_indexed = true;
    m_result->setIndexName(QStringLiteral("FechaVto"));
    m_result->First();
    // From here on the report walks m_result, not the query, and the callbacks see the same record
    // as the printed line.
    if (LineReport())
        LineReport()->SetDataSource(m_resultSource);
}

// Reads the items from PeriodicText, falls back to the defaults when the text yields none, and
// recalculates them. A MessageError is left to the caller.
void TQueryReport::loadPeriodicList()
{
    Periodicos->EmptyTable();
    JSONToDataSet(PeriodicText, Periodicos->DataSet());
    if (Periodicos->RecordCount() == 0)
        Periodicos->ResetDefaults();
    Periodicos->RecalculateAll();
}

void TQueryReport::addExtraRow(
    const QString &account, const QString &name, const QDate &date, const Currency &amount, int pagoCobro)
{
    // Numbers the extra rows from 1 in each run: with two bank accounts the balances get 1 and 2,
    // the separator 3 and the first periodic item 4.
    ++m_rowCounter;
    m_result->Append();
    setIfPresent(*m_result, QStringLiteral("Numero"), m_rowCounter);
    setIfPresent(*m_result, kTipo, kExtraRow);
    if (!account.isEmpty())
        setIfPresent(*m_result, QStringLiteral("Cuenta"), account);
    QString title = name;
    // Without a given name, the title of the account is looked up. Rows with neither name nor
    // account keep an empty name.
    if (title.isEmpty() && !account.isEmpty())
        m_titles->Execute(account, title);
    if (!title.isEmpty())
        setIfPresent(*m_result, QStringLiteral("Nombre"), title);
    // Year and month are set along with the date, so the row falls into the same groups as bills
    // due then. Undated rows leave all three empty.
    if (date.isValid()) {
        setIfPresent(*m_result, QStringLiteral("FechaVto"), QDateTime(date, QTime(0, 0)));
        setIfPresent(*m_result, kAny, date.year());
        setIfPresent(*m_result, kMes, date.month());
    }
    Currency value = amount;
    // Gives periodic items the type and sign of bills: a payment of 80 is stored as type 1 with
    // -80, a collection of 80 as type 0 with 80. Anything else keeps the extra type and its amount
    // unchanged.
    if (pagoCobro == TdcPeriodicos::pcPago) {
        setIfPresent(*m_result, kTipo, 1);
        value = Currency() - amount;
    } else if (pagoCobro == TdcPeriodicos::pcCobro) {
        setIfPresent(*m_result, kTipo, 0);
    }
    setIfPresent(*m_result, kImporte, QVariant::fromValue(value));
    m_result->Post();
}

// Loads the list as a report run does, lets the callback change it, and stores the outcome. A read
// error is shown here, and editing goes on with the records at hand or the defaults.
void TQueryReport::EditPeriodicItems(const std::function<void(TdcPeriodicos &list)> &edit)
{
    Periodicos->EmptyTable();
    try {
        JSONToDataSet(PeriodicText, Periodicos->DataSet());
    } catch (const MessageError &e) {
        Tell(Ask, e.message());
    }
    if (Periodicos->RecordCount() == 0)
        Periodicos->ResetDefaults();
    Periodicos->RecalculateAll();
    if (edit)
        edit(*Periodicos);
    // Written back even without a callback, so the text then holds the recalculated items.
    PeriodicText = DataSetToJSON(Periodicos->DataSet());
}

// Signed amount of the current row, or zero while the table is closed or lacks the field.
Currency TQueryReport::currentAmount() const
{
    const dataset::Field *f = m_result->Active() ? m_result->FindField(kImporte) : nullptr;
    return f ? f->AsCurrency() : Currency();
}

// Returns -1 when there is no type, which matches no column and keeps the row out of the balance.
int TQueryReport::currentType() const
{
    const dataset::Field *f = m_result->Active() ? m_result->FindField(kTipo) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

void TQueryReport::DoBeforeGenerate(reports::TLineReport *engine)
{
    SetTotalsOnly(optionOn(*Options(), kSoloTotales));
    if (engine)
        for (int i = 0; i < engine->ColumnsCount(); ++i)
            if (engine->Columns(i).Name == QStringLiteral("Efectos_DiasVto"))
                engine->Columns(i).RedStyle = 1;
    // Each pass starts from zero; the opening money comes from the bank balance rows.
    m_balance = Currency();
}

// Amounts are already signed, so adding is enough: a bank balance of 1000, a collection of 200 and
// a payment stored as -300 lead to 1000, 1200 and 900.
void TQueryReport::AccumulateTotals()
{
    const int type = currentType();
    if (type >= 0 && type <= kExtraRow)
        m_balance = m_balance + currentAmount();
}

void TQueryReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // Bank balances, the blank line and periodic rows carry no side: they
    // are no bill and open nothing.
    if (key.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList values = key.toList();
    // Both parts are needed, the side to choose the card and the number to open it. addExtraRow
    // sets a number but no side, so its rows stop here.
    if (values.size() < 2 || values.at(0).toString().trimmed().isEmpty() || values.at(1).toString().trimmed().isEmpty())
        return;
    OpenModuleWindow(values.at(0).toString().trimmed() == QStringLiteral("1") ? QStringLiteral("TkvCA401")
                                                                              : QStringLiteral("TkvCA601"),
        values.at(1));
}

} // namespace talvo::treasury::kvCA428
