/*
 * Builds the yearly model 347 table, grouped by key and tax id, from the VAT books and cash
 * receipts, and turns it into the declaration file or into letters. Calculate fills the in-memory
 * table; users may edit it afterwards, and WriteFile and CreateLetters read whatever rows it then
 * holds. Table events tie this together: each post is validated into Incidencia, and a user's post
 * or delete marks the parameters record and recounts the totals. The m_computing flag silences
 * that second step while code changes rows in bulk. The parameters record is known only after
 * Calculate has been called.
 */
#include "tax/kvLDG347.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <tuple>
#include <vector>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwTxtFil.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tax/MailMerge.h"
#include "tax/SIIProgress.h"
#include "tax/kvLDG347Caja.h"
#include "tax/kvLDGModelFile.h"

namespace talvo {

namespace {

using namespace modelfile;

const QString k347AmountFormat = QStringLiteral("#,##0.00##;;");

// NULL counts as zero: the sums are NULL for an invoice without VAT lines, which the LEFT JOIN
// still returns.
Currency money347(const QVariant &value)
{
    return value.isNull() ? Currency() : Currency::parse(value.toString());
}

dataset::Field *field347(const dataset::DataSet *set, const char *name)
{
    return set->FieldByName(QLatin1String(name));
}

QString text347(const dataset::DataSet *set, const char *name)
{
    return field347(set, name)->AsString();
}

Currency amount347(const dataset::DataSet *set, const char *name)
{
    const dataset::Field *f = field347(set, name);
    return f->AsCurrency();
}

Currency abs347(const Currency &value)
{
    return value < Currency() ? -value : value;
}

// The one definition of a row's yearly amount, used for the calculated column, the totals, the
// minimum test, the file and the letters. It adds the stored quarters rather than reading
// ImporteTotal, which is derived from it.
Currency quartersOf(const dataset::DataSet *set)
{
    return amount347(set, "ImporteT1") + amount347(set, "ImporteT2") + amount347(set, "ImporteT3")
        + amount347(set, "ImporteT4");
}

void growList(dataset::DataSet *set, const char *name, const QString &value)
{
    QString list = text347(set, name);
    AddToList(list, value);
    field347(set, name)->setAsString(list);
}

// One (invoice, base type) of the year with the group it belongs to.
struct T347Line {
    // 0 is the received book and gives key A; any other value is issued and gives key B.
    int book = 0;
    QString account;
    QString invoiceNif;
    QString accountNif;
    QString quarter;
    int kind = 0;
    QString name;
    QString postalCode;
    QString accountCountry;
    QString fiscalCountry;
    int taxIdKind = 0;
    int baseKind = 0;
    Currency total;
    Currency quota;
    // Invalid means that this line brings no cash, either because the invoice has none or because
    // another line of it already did.
    QVariant cash;
    QString invoiceKey;

    // The fields of the query's ORDER BY in the same order, so lines with equal groups arrive one
    // after another and comparing with the last group is enough. Amounts and cash are left out
    // because they are what gets added up.
    auto group() const
    {
        return std::tie(book, account, invoiceNif, accountNif, quarter, kind, name, postalCode, accountCountry,
            fiscalCountry, taxIdKind, baseKind);
    }
};

// Operations the model leaves out: intra-community ones, and exports and
// imports of goods (services count).
bool skipped347(int book, int kind, int baseKind)
{
    // Kinds are numbered per book, so the book decides first. For an issued line, kind 4 is left
    // out whatever its base, while kind 3 is kept with base type 1 and left out with 0. A NULL
    // base type reads as 0.
    if (book != 0) {
        if (kind == 2 || kind == 4 || kind == 6)
            return true;
        return (kind == 3 || kind == 10) && baseKind != 1;
    }
    if (kind == 2 || kind == 9)
        return true;
    return kind == 3 && baseKind != 1;
}

// Slot 2 takes every key other than A and B, even a wrong one, so the three slots together cover
// the whole table.
int keyIndex(const QString &key)
{
    if (key == QLatin1String("A"))
        return 0;
    if (key == QLatin1String("B"))
        return 1;
    return 2;
}

// Leaves the table's controls enabled and the computing flag clear however
// the computation ends.
class T347Run final {
public:
    T347Run(TfwMemoryDataSet *table, bool &computing, ISIIProgress &progress)
        : m_table(table)
        , m_computing(computing)
        , m_progress(progress)
    {
        // The flag goes up before any row changes, so the table's post and delete events don't
        // recount for each row.
        m_computing = true;
        m_table->DisableControls();
    }
    ~T347Run()
    {
        m_computing = false;
        m_table->EnableControls();
        m_progress.End();
    }
    T347Run(const T347Run &) = delete;
    T347Run &operator=(const T347Run &) = delete;

private:
    TfwMemoryDataSet *m_table;
    bool &m_computing;
    ISIIProgress &m_progress;
};

// The declared table.
class Tdc347 final : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override
    {
        // The sizes are limits that the writers respect: Calculate cuts the name to 40 characters
        // and validateRow cuts Incidencia to 100. A width of 0 leaves the field's display width
        // untouched.
        const auto text = [this](const char *name, int size, const char *label, int width) {
            dataset::Field *f = AddStringField(QLatin1String(name), size);
            f->setDisplayLabel(QString::fromUtf8(label));
            if (width > 0)
                f->setDisplayWidth(width);
        };
        const auto money = [this](const char *name, const char *label) {
            dataset::Field *f = AddBCDField(QLatin1String(name));
            f->setDisplayLabel(QString::fromUtf8(label));
            f->setDisplayFormat(k347AmountFormat);
            f->setAlignment(dataset::Alignment::Right);
        };
        text("NIF", 18, "NIF", 0);
        text("Cuentas", 255, "Cuentas", 15);
        text("Nombre", 40, "Nombre", 30);
        text("Tipo", 1, "Clave", 5);
        money("ImporteT1", "Importe T1");
        money("ImporteT2", "Importe T2");
        money("ImporteT3", "Importe T3");
        money("ImporteT4", "Importe T4");
        text("Incidencia", 100, "Incidencia", 15);
        text("Provincia", 2, "Provincia", 0);
        text("Pais", 2, "País", 0);
        text("NIFFactura", 255, "NIF Factura", 0);
        text("NIFCuenta", 255, "NIF Cuenta", 0);
        money("ImporteMetalico", "Importe Metálico");
        text("SujetoPasivo", 1, "Sujeto Pasivo", 0);
        text("NIF-IVA", 1, "NIF-IVA", 0);
        dataset::Field *total = AddField(QStringLiteral("ImporteTotal"), dataset::FieldType::Currency);
        total->setDisplayLabel(QStringLiteral("Importe Total"));
        total->setDisplayFormat(k347AmountFormat);
        total->setAlignment(dataset::Alignment::Right);
    }
};

} // namespace

TLDG347::TLDG347(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
    // Without a connection from the caller one is created as a child object, so it goes away with
    // this one. It must be ready before the two cash queries below, which share it.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->SetMode(1);
        m_connection->Open();
    }
    m_cashByAccount = new TMovimientosEfectivoCajaPorCuenta(this, m_connection);
    m_cashByInvoice = new TMovimientosEfectivoCajaPorFraVentas(this, m_connection);
    defineTable();
}

TLDG347::~TLDG347() = default;

void TLDG347::defineTable()
{
    TfwMemoryDataSet *table = TfwMemoryDataComponent::Create<Tdc347>(this, QStringLiteral("Declarados"))->DataSet();
    m_table = table;
    if (!m_table->Active())
        m_table->CreateTable();
    m_table->setEvent(dataset::DataSetEvent::OnCalcFields,
        [](dataset::DataSet &row) { field347(&row, "ImporteTotal")->setAsCurrency(quartersOf(&row)); });
    // Validation isn't silenced by m_computing, so rows posted by Calculate get their Incidencia
    // too. The two handlers after it are: userChanged returns at once while the flag is up.
    m_table->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &row) { validateRow(row); });
    m_table->setEvent(dataset::DataSetEvent::AfterPost, [this](dataset::DataSet &) { userChanged(); });
    m_table->setEvent(dataset::DataSetEvent::AfterDelete, [this](dataset::DataSet &) { userChanged(); });
}

QString TLDG347::RowIncidences(const dataset::DataSet &row)
{
    QStringList problems;
    // Pais is blank for Spain, so the tax id and the province are only checked for domestic rows.
    if (text347(&row, "Pais").isEmpty()) {
        if (!ValidateTaxId(text347(&row, "NIF")))
            problems << QStringLiteral("NIF No Reconocido");
        bool ok = false;
        int province = text347(&row, "Provincia").trimmed().toInt(&ok);
        if (!ok)
            province = 0;
        // Text that isn't a number became 0 and fails here. "08" reads as 8 and passes, as does
        // 99, the value Calculate gives to foreign rows.
        if ((province < 1 || province > 52) && province != 99)
            problems << QStringLiteral("Provincia Incorrecta");
    }
    const QString key = text347(&row, "Tipo");
    if (key.size() != 1 || key.at(0) < u'A' || key.at(0) > u'G')
        problems << QStringLiteral("Clave Incorrecta");
    if (text347(&row, "Nombre").trimmed().isEmpty())
        problems << QStringLiteral("Nombre Incorrecto");
    const QString reverse = text347(&row, "SujetoPasivo");
    if (!reverse.isEmpty() && reverse != QLatin1String("X"))
        problems << QStringLiteral("Marque con una X si las operación es de Sujeto Pasivo, en caso contrario dejelo "
                                   "en blanco");
    const QString vatId = text347(&row, "NIF-IVA");
    if (!vatId.isEmpty() && vatId != QLatin1String("X"))
        problems << QStringLiteral("Marque con una X si las operación un tipo NIF-IVA, en caso contrario dejelo en "
                                   "blanco");
    const Currency cash = amount347(&row, "ImporteMetalico");
    // Zero means no cash to declare and is accepted; any other amount has to exceed the minimum,
    // so a negative one is reported as well.
    if (cash != Currency() && !(cash > Currency::fromInt(kModel347CashMinimum)))
        problems << QStringLiteral("Importe en Metálico debe ser superior a ") + QString::number(kModel347CashMinimum);
    return problems.join(QStringLiteral("; "));
}

void TLDG347::validateRow(dataset::DataSet &row)
{
    // The field holds 100 characters, so later problems may be cut off. What counts is whether it
    // is blank: UpdateTotals and DeleteRowsWithIncidences test just that.
    field347(&row, "Incidencia")->setAsString(RowIncidences(row).left(100));
}

void TLDG347::userChanged()
{
    if (m_computing)
        return;
    if (m_parameters) {
        if (!dataset::DataSet::isEditState(m_parameters->State()))
            m_parameters->Edit();
        field347(m_parameters, "Entero11")->setAsInteger(1);
    }
    UpdateTotals();
}

// Adds the counts of the last UpdateTotals instead of asking the table, so it is current only
// after a recount.
int TLDG347::RowCount() const
{
    return m_counts[0] + m_counts[1] + m_counts[2];
}

void TLDG347::UpdateTotals()
{
    for (int i = 0; i < 3; ++i) {
        m_counts[i] = 0;
        m_totals[i] = Currency();
    }
    m_incidences = 0;
    // Counted by position, so that the user's row stays where it is.
    const int current = m_table->RecNo();
    for (int i = 1; i <= m_table->RecordCount(); ++i) {
        m_table->setRecNo(i);
        const int k = keyIndex(text347(m_table, "Tipo"));
        ++m_counts[k];
        m_totals[k] += quartersOf(m_table);
        if (!text347(m_table, "Incidencia").trimmed().isEmpty())
            ++m_incidences;
    }
    if (current > 0 && current <= m_table->RecordCount())
        m_table->setRecNo(current);
    if (!m_parameters)
        return;
    if (!dataset::DataSet::isEditState(m_parameters->State()))
        m_parameters->Edit();
    // Only keys A and B have fields in the parameters; the third slot stays in m_counts and
    // m_totals.
    field347(m_parameters, "Entero4")->setAsInteger(m_incidences);
    field347(m_parameters, "Entero5")->setAsInteger(m_counts[0]);
    field347(m_parameters, "Money5")->setAsCurrency(m_totals[0]);
    field347(m_parameters, "Entero6")->setAsInteger(m_counts[1]);
    field347(m_parameters, "Money6")->setAsCurrency(m_totals[1]);
}

void TLDG347::DeleteRowsWithIncidences()
{
    {
        // The previous value is put back rather than false, so a caller that is already computing
        // stays silenced.
        const bool wasComputing = m_computing;
        m_computing = true;
        m_table->DisableControls();
        for (m_table->First(); !m_table->Eof();) {
            // Deleting brings the following row into place, so only a kept row needs Next;
            // stepping after a delete would skip a row.
            if (!text347(m_table, "Incidencia").trimmed().isEmpty())
                m_table->Delete();
            else
                m_table->Next();
        }
        m_table->First();
        m_table->EnableControls();
        m_computing = wasComputing;
    }
    // Called once the flag is back; earlier it would return without doing anything. One recount
    // serves all the deletes.
    userChanged();
}

// Adds cash only to key B rows that already exist; a receipt whose tax id isn't in the table is
// ignored. The search relies on the Tipo;NIF index set by Calculate and on tax ids normalised the
// same way as there. Several receipts for one id add up.
void TLDG347::findCash(dataset::DataSet &cash)
{
    const dataset::Field *nif = cash.FieldByName(QStringLiteral("NIF"));
    const dataset::Field *amount = cash.FieldByName(QStringLiteral("Importe"));
    for (cash.First(); !cash.Eof(); cash.Next()) {
        if (!m_table->FindKey({QStringLiteral("B"), NormalizeTaxId(nif->AsString())}))
            continue;
        m_table->Edit();
        field347(m_table, "ImporteMetalico")
            ->setAsCurrency(amount347(m_table, "ImporteMetalico") + amount->AsCurrency());
        m_table->Post();
    }
}

void TLDG347::Calculate(dataset::DataSet *parameters, int year, const Currency &minimum)
{
    // Kept as a pointer for the later events and totals, even when the next test ends the call, so
    // the record has to live as long as the table is edited.
    m_parameters = parameters;
    if (year == 0 || minimum == Currency())
        return;
    ISIIProgress &progress = Progress ? *Progress : NoSIIProgress();
    progress.Begin(0);
    progress.SetPhase(QStringLiteral("Fase 1 de 4: Calculando Registros"));
    const T347Run run(m_table, m_computing, progress);

    // One row per invoice and base type: the cash of an invoice is counted
    // once however many lines and base types it has.
    const QString sql = QStringLiteral(
        "SELECT LDGFacturasCab.Libro, LDGFacturasCab.Cuenta, LDGFacturasCab.NIF, LDGCuentas.NIF AS CuentaNIF, "
        "CAST(DATEPART(q, LDGFacturasCab.FechaEmision) AS VARCHAR(1)) AS Trimestre, LDGFacturasCab.Tipo, "
        "LDGFacturasCab.Nombre, LDGCuentas.CPostal, LDGCuentas.Pais AS CuentaPais, Paises.CodigoFiscal, "
        "LDGFacturasCab.TipoNIF, LDGFacturasIVA.TipoBase, "
        "Sum(LDGFacturasIVA.Base + LDGFacturasIVA.CuotaIVA + LDGFacturasIVA.CuotaRE) AS TOTAL, "
        "Sum(LDGFacturasIVA.CuotaIVA + LDGFacturasIVA.CuotaRE) AS CUOTA, LDGFacturasCab.ImporteMetalico, "
        "LDGFacturasCab.Ejercicio, LDGFacturasCab.Numero "
        "FROM LDGFacturasCab LEFT JOIN LDGFacturasIVA ON (LDGFacturasCab.Empresa = LDGFacturasIVA.Empresa AND "
        "LDGFacturasCab.Libro = LDGFacturasIVA.Libro AND LDGFacturasCab.Ejercicio = LDGFacturasIVA.Ejercicio AND "
        "LDGFacturasCab.Numero = LDGFacturasIVA.Numero) "
        "LEFT JOIN LDGCuentas ON (LDGFacturasCab.Empresa = LDGCuentas.Empresa AND "
        "LDGFacturasCab.Cuenta = LDGCuentas.Cuenta) "
        "LEFT JOIN Paises ON (Paises.Codigo = LDGCuentas.Pais) "
        "WHERE LDGFacturasCab.Empresa = :PARAM_EMPRESA AND LDGFacturasCab.FechaEmision BETWEEN :PARAM_DESDE AND "
        ":PARAM_HASTA "
        "GROUP BY LDGFacturasCab.Libro, LDGFacturasCab.Cuenta, LDGFacturasCab.NIF, LDGCuentas.NIF, "
        "DATEPART(q, LDGFacturasCab.FechaEmision), LDGFacturasCab.Tipo, LDGFacturasCab.Nombre, LDGCuentas.CPostal, "
        "LDGCuentas.Pais, Paises.CodigoFiscal, LDGFacturasCab.TipoNIF, LDGFacturasIVA.TipoBase, "
        "LDGFacturasCab.ImporteMetalico, LDGFacturasCab.Ejercicio, LDGFacturasCab.Numero "
        "ORDER BY LDGFacturasCab.Libro, LDGFacturasCab.Cuenta, LDGFacturasCab.NIF, LDGCuentas.NIF, "
        "DATEPART(q, LDGFacturasCab.FechaEmision), LDGFacturasCab.Tipo, LDGFacturasCab.Nombre, LDGCuentas.CPostal, "
        "LDGCuentas.Pais, Paises.CodigoFiscal, LDGFacturasCab.TipoNIF, LDGFacturasIVA.TipoBase");
    const sql::SqlParams params {{QStringLiteral("PARAM_EMPRESA"), m_company},
        {QStringLiteral("PARAM_DESDE"), QDate(year, 1, 1).startOfDay()},
        {QStringLiteral("PARAM_HASTA"), QDateTime(QDate(year, 12, 31), QTime(23, 59, 59, 999))}};
    std::vector<T347Line> groups;
    {
        QSet<QString> cashCounted;
        QSqlQuery q = m_connection->ADOConnection().exec(sql, params);
        while (q.next()) {
            T347Line l;
            l.book = q.value(0).toInt();
            l.account = q.value(1).toString();
            l.invoiceNif = q.value(2).toString();
            l.accountNif = q.value(3).toString();
            l.quarter = q.value(4).toString().trimmed();
            l.kind = q.value(5).toInt();
            l.name = q.value(6).toString();
            l.postalCode = q.value(7).toString();
            l.accountCountry = q.value(8).toString();
            l.fiscalCountry = q.value(9).toString();
            l.taxIdKind = q.value(10).toInt();
            l.baseKind = q.value(11).toInt();
            l.total = money347(q.value(12));
            l.quota = money347(q.value(13));
            // The header's cash comes back on each row of an invoice. With two base types and
            // 3,000 in cash there are two rows showing 3,000; the first takes it and the second
            // finds the key already there, so 3,000 is counted and not 6,000. The key needs book
            // and year as well, since Numero is joined only together with them.
            const QString invoiceKey
                = q.value(0).toString() + u'|' + q.value(15).toString() + u'|' + q.value(16).toString();
            if (!q.value(14).isNull() && !cashCounted.contains(invoiceKey)) {
                cashCounted.insert(invoiceKey);
                l.cash = QVariant::fromValue(money347(q.value(14)));
            }
            // Two invoices of 100 and 200 with the same group become one entry of 300. The empty
            // test comes first because back() may not be called on an empty vector.
            if (!groups.empty() && groups.back().group() == l.group()) {
                T347Line &g = groups.back();
                g.total += l.total;
                g.quota += l.quota;
                if (l.cash.isValid())
                    g.cash = QVariant::fromValue(
                        (g.cash.isValid() ? g.cash.value<Currency>() : Currency()) + l.cash.value<Currency>());
            } else {
                groups.push_back(l);
            }
        }
    }

    progress.SetPhase(QStringLiteral("Fase 2 de 4: Agrupando Registros por NIF"));
    progress.Begin2(int(groups.size()));
    // A new calculation throws away earlier rows, the user's edits included. The index must be set
    // before the loop because FindKey searches by it.
    m_table->EmptyTable();
    m_table->setIndexFieldNames(QStringLiteral("Tipo;NIF"));
    for (const T347Line &g : groups) {
        progress.Step2();
        if (skipped347(g.book, g.kind, g.baseKind))
            continue;
        const QString key = g.book != 0 ? QStringLiteral("B") : QStringLiteral("A");
        Currency amount = g.total;
        const bool reverseCharge = g.book == 0 && g.kind == 6;
        // Takes the tax out of a reverse-charge purchase, leaving the base: 1,000 plus 210 gives a
        // total of 1,210 and a quota of 210, so 1,000 is declared.
        if (reverseCharge)
            amount = g.total - g.quota;
        const bool fromInvoice = !g.invoiceNif.trimmed().isEmpty();
        const QString identifier = NormalizeTaxId(fromInvoice ? g.invoiceNif : g.accountNif);
        const char *quarter = g.quarter == QLatin1String("1") ? "ImporteT1"
            : g.quarter == QLatin1String("2")                 ? "ImporteT2"
            : g.quarter == QLatin1String("3")                 ? "ImporteT3"
                                                              : "ImporteT4";
        // A blank id is never looked up, so groups without one each get their own row instead of
        // being merged into a single false declarant.
        const bool found = !identifier.isEmpty() && m_table->FindKey({key, identifier});
        if (found) {
            // Name, country and province stay those of the group that created the row; later
            // groups add only accounts, ids, amounts and marks.
            m_table->Edit();
            growList(m_table, "Cuentas", g.account);
            field347(m_table, quarter)->setAsCurrency(amount347(m_table, quarter) + amount);
            if (g.cash.isValid())
                field347(m_table, "ImporteMetalico")
                    ->setAsCurrency(amount347(m_table, "ImporteMetalico") + g.cash.value<Currency>());
        } else {
            m_table->Append();
            field347(m_table, "NIF")->setAsString(identifier);
            // The fiscal code of the country has priority over the account's own code. ES is then
            // cleared, because a blank Pais is how RowIncidences and WriteFile recognise a
            // domestic row.
            QString country = g.fiscalCountry.trimmed().toUpper();
            if (country.isEmpty())
                country = g.accountCountry.trimmed().toUpper();
            if (country == QLatin1String("ES"))
                country.clear();
            field347(m_table, "Pais")->setAsString(country);
            // Postal code 28013 gives province 28; a foreign row gets 99.
            field347(m_table, "Provincia")
                ->setAsString(country.isEmpty() ? g.postalCode.left(2) : QStringLiteral("99"));
            field347(m_table, "Tipo")->setAsString(key);
            QString accounts;
            AddToList(accounts, g.account);
            field347(m_table, "Cuentas")->setAsString(accounts);
            field347(m_table, "Nombre")->setAsString(g.name.left(40));
            field347(m_table, quarter)->setAsCurrency(amount);
            if (g.cash.isValid())
                field347(m_table, "ImporteMetalico")->setAsCurrency(g.cash.value<Currency>());
        }
        // Set but not cleared by later groups, so one reverse-charge group marks the whole row.
        if (reverseCharge)
            field347(m_table, "SujetoPasivo")->setAsString(QStringLiteral("X"));
        if (g.taxIdKind == 2)
            field347(m_table, "NIF-IVA")->setAsString(QStringLiteral("X"));
        growList(m_table, fromInvoice ? "NIFFactura" : "NIFCuenta", identifier);
        m_table->Post();
    }

    progress.SetPhase(QStringLiteral("Fase 3 de 4: Buscando Importes en metalico de Caja"));
    // Runs after the grouping because findCash needs the rows in place, and before the final pass,
    // which judges the cash as a sum.
    m_cashByInvoice->Open(m_company, year);
    findCash(*m_cashByInvoice->Query());
    m_cashByAccount->Open(m_company, year);
    findCash(*m_cashByAccount->Query());

    progress.SetPhase(QStringLiteral("Fase 3 de 4: Buscando Registros para Declarar"));
    progress.Begin2(m_table->RecordCount());
    const Currency cashMinimum = Currency::fromInt(kModel347CashMinimum);
    for (m_table->First(); !m_table->Eof();) {
        progress.Step2();
        // Compared by size, so a net refund counts too: quarters of 1,000 and -6,000 give -5,000,
        // which stays with a minimum of 3,000. Delete already moves on, hence no Next.
        if (abs347(quartersOf(m_table)) < minimum) {
            m_table->Delete();
            continue;
        }
        // Cash below the minimum is set to zero while the row itself stays. The post validates
        // again and so clears the cash remark that an earlier post may have left.
        if (amount347(m_table, "ImporteMetalico") < cashMinimum) {
            m_table->Edit();
            field347(m_table, "ImporteMetalico")->setAsCurrency(Currency());
            m_table->Post();
        }
        m_table->Next();
    }
    m_table->First();
    // Called directly, since the events are silenced and userChanged would also set Entero11.
    UpdateTotals();
}

void TLDG347::WriteFile(const QString &fileName, const T347Declaration &declaration)
{
    UpdateTotals();
    const QString year = Text(QString::number(declaration.year), 4);
    const QString declarantId = Text(declaration.taxId, 9);
    const Currency total = m_totals[0] + m_totals[1] + m_totals[2];
    QStringList lines;
    // The header record begins with 1347 and row records with 2347. All lines are built in memory
    // before the file is opened, so a failure while building them leaves an existing file alone.
    lines << Text(QStringLiteral("1347") + year + declarantId + Name(declaration.name, 40) + QStringLiteral("T")
            + NumberOfText(declaration.telephone, 9) + Name(declaration.contact, 40) + QString(13, u'0') + Blanks(2)
            + QString(13, u'0') + Number(RowCount(), 9) + Sign(total) + Amount(total, 15) + QString(9, u'0') + Blanks(1)
            + QString(15, u'0'),
        kRecordLength);
    const int current = m_table->RecNo();
    for (int i = 1; i <= m_table->RecordCount(); ++i) {
        m_table->setRecNo(i);
        const QString country = text347(m_table, "Pais");
        const QString nif = text347(m_table, "NIF");
        const Currency rowTotal = quartersOf(m_table);
        const Currency cash = amount347(m_table, "ImporteMetalico");
        // A foreign row leaves the nine-character id blank; its id goes in the 18-character field
        // near the end, and only with an X in NIF-IVA. The sign is written apart from the amount.
        // The cash year is given only with cash: 7,000 declared for 2024 writes 2024, no cash
        // writes 0.
        QString record = QStringLiteral("2347") + year + declarantId + Text(country.isEmpty() ? nif : QString(), 9)
            + Blanks(9) + Name(text347(m_table, "Nombre"), 40) + QStringLiteral("D")
            + NumberOfText(text347(m_table, "Provincia"), 2) + Text(country, 3) + Text(text347(m_table, "Tipo"), 1)
            + Sign(rowTotal) + Amount(rowTotal, 15) + Blanks(2) + Amount(cash, 15) + Blanks(1) + QString(15, u'0')
            + Number(cash > Currency() ? declaration.year : 0, 4);
        for (const char *quarter : {"ImporteT1", "ImporteT2", "ImporteT3", "ImporteT4"}) {
            const Currency q = amount347(m_table, quarter);
            record += Sign(q) + Amount(q, 15) + Blanks(1) + QString(15, u'0');
        }
        record += Text(!country.isEmpty() && text347(m_table, "NIF-IVA") == QLatin1String("X") ? nif : QString(), 18)
            + (text347(m_table, "SujetoPasivo").trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("X"))
            + Blanks(2) + QString(15, u'0');
        lines << Text(record, kRecordLength);
    }
    if (current > 0)
        m_table->setRecNo(current);

    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwTextFile::fmRewrite;
    file.ConfirmOverwrite = true;
    file.Open();
    try {
        for (const QString &line : lines) {
            file.TextLine = line;
            file.Post();
        }
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
}

void TLDG347::CreateLetters(const QString &key, const QString &templateFile, std::unique_ptr<IMailMergeWord> word)
{
    if (m_table->RecordCount() > 100)
        Tell(Ask,
            QStringLiteral("El Proceso de creación de ") + QString::number(m_table->RecordCount())
                + QStringLiteral(" cartas con Word puede que tarde varios minutos en finalizar, por favor tenga "
                                 "paciencia. Pulse Aceptar para Empezar"),
            TfwRuleLook::Information);
    TMailMerge merge(nullptr, std::move(word));
    merge.OnStatusMessage = [this](TMailMerge *sender) {
        if (OnStatus)
            OnStatus(sender->Status());
    };
    merge.Clear();
    merge.SetDocumentFile(templateFile);
    // The columns are declared before any record; the names given to SetValue below must match
    // this list.
    merge.SetColumns(QStringLiteral("Cuentas;Nombre;Responsable;Direccion;Poblacion;Pais;NIF;Importe;Email;"
                                    "ImporteMetalico;ImporteT1;ImporteT2;ImporteT3;ImporteT4"));
    const auto amountText = [](const Currency &value) { return FormatCurr(k347AmountFormat, value); };
    const int current = m_table->RecNo();
    for (int i = 1; i <= m_table->RecordCount(); ++i) {
        m_table->setRecNo(i);
        if (text347(m_table, "Tipo").compare(key, Qt::CaseInsensitive) != 0)
            continue;
        merge.NewRecord();
        const QString accounts = text347(m_table, "Cuentas");
        merge.SetValue(QStringLiteral("Cuentas"), accounts);
        // The list starts with its separator: the first account is the
        // first text between bars.
        QString first;
        // "|430001|430002" splits into an empty text and two accounts; the empty one is passed
        // over and 430001 is used.
        for (const QString &a : accounts.split(u'|'))
            if (!a.trimmed().isEmpty()) {
                first = a.trimmed();
                break;
            }
        QSqlQuery q = m_connection->ADOConnection().exec(
            QStringLiteral("SELECT Titulo, NombreComercial, Responsable, DirFiscal1, DirFiscal2, CPostal, Poblacion, "
                           "Estado, Pais, EMail1 FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta = "
                           ":PARAM_CUENTA"),
            {{QStringLiteral("PARAM_EMPRESA"), m_company}, {QStringLiteral("PARAM_CUENTA"), first}});
        // An account that isn't found leaves the address columns unset, but the letter is still
        // made with the tax id and the amounts.
        if (q.next()) {
            const QString title = q.value(0).toString();
            const QString trade = q.value(1).toString();
            // The trade name is put before the title only when it says something else: "Sol" with
            // title "SOL" gives just the title.
            const bool withTrade = !trade.trimmed().isEmpty() && trade.trimmed().toUpper() != title.trimmed().toUpper();
            merge.SetValue(QStringLiteral("Nombre"), withTrade ? trade + u' ' + title : title);
            merge.SetValue(QStringLiteral("Responsable"), q.value(2).toString());
            merge.SetValue(QStringLiteral("Direccion"), q.value(3).toString() + u' ' + q.value(4).toString());
            merge.SetValue(QStringLiteral("Poblacion"),
                q.value(5).toString() + u' ' + q.value(6).toString() + u' ' + q.value(7).toString());
            merge.SetValue(QStringLiteral("Pais"), q.value(8).toString());
            merge.SetValue(QStringLiteral("Email"), q.value(9).toString());
        }
        merge.SetValue(QStringLiteral("NIF"), text347(m_table, "NIF"));
        merge.SetValue(QStringLiteral("Importe"), amountText(quartersOf(m_table)));
        merge.SetValue(QStringLiteral("ImporteMetalico"), amountText(amount347(m_table, "ImporteMetalico")));
        for (const char *quarter : {"ImporteT1", "ImporteT2", "ImporteT3", "ImporteT4"})
            merge.SetValue(QLatin1String(quarter), amountText(amount347(m_table, quarter)));
    }
    if (current > 0)
        m_table->setRecNo(current);
    merge.Execute();
    if (OnStatus)
        OnStatus(QString());
}

} // namespace talvo
