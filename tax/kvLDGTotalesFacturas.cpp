/*
 * Sums the VAT, the accounts and the withholdings of a period into memory tables, and derives the
 * VAT settlement, its journal entry and the closing date from them. Each totals class runs a
 * grouped query and refills its own table. The settlement runs the received and issued totals
 * without total rows, walks their tables by field name and sorts each row into a box.
 * WriteSettlementEntry chains the carried balance, the settlement and the entry lines; storing the
 * closing date is a separate call to CloseVATPeriod.
 */
#include "tax/kvLDGTotalesFacturas.h"

#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

#include "accounting/kvAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwRowReader.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

const QString kAmountFormat = QStringLiteral("#,##0.00##;;");
// Differs from the format above in its third section, the one for zero in the usual
// positive;negative;zero notation: it holds a blank, so a missing surcharge does not show as 0.00.
const QString kAmountFormatBlank = QStringLiteral("#,##0.00##;; ");
const QString kCountFormat = QStringLiteral("#,###");

// The sums of the cash-basis VAT rows.
struct CashColumns : TfwColumns {
    TfwColumn<Currency> Importe {this, "ImporteIVACaja = SUM(LDGFacturasIVACaja.Importe)"};
    TfwColumn<Currency> Base {this, "BaseIVACaja = SUM(LDGFacturasIVACaja.Base)"};
    TfwColumn<Currency> Cuota {this, "CuotaIVACaja = SUM(LDGFacturasIVACaja.IVA)"};
};
const CashColumns kCash;

// The VAT rows grouped by nature (%1), kind, base type and rates.
struct VatColumns : TfwColumns {
    TfwColumn<Currency> PorcIVA {this, "LDGFacturasIVA.PorcIVA"};
    TfwColumn<int> Tipo {this, "LDGFacturasCab.Tipo"};
    TfwColumn<int> Contador {this, "Contador = Count(*)"};
    TfwColumn<Currency> Base {this, "Base = Sum(LDGFacturasIVA.Base)"};
    TfwColumn<Currency> CuotaIVA {this, "CuotaIVA = Sum(LDGFacturasIVA.CuotaIVA)"};
    TfwColumn<Currency> PorcRE {this, "LDGFacturasIVA.PorcRE"};
    TfwColumn<Currency> CuotaRE {this, "CuotaRE = Sum(LDGFacturasIVA.CuotaRE)"};
    TfwColumn<Currency> Total {
        this, "Total = Sum(LDGFacturasIVA.Base) + Sum(LDGFacturasIVA.CuotaIVA) + Sum(LDGFacturasIVA.CuotaRE)"};
    // Calculate replaces %1 with a CASE expression and repeats the same text in GROUP BY and ORDER
    // BY, because standard SQL cannot group by a column alias.
    TfwColumn<int> Naturaleza {this, "Naturaleza = %1"};
    TfwColumn<Currency> CuotaDeducible {this, "CuotaDeducible = Sum(LDGFacturasIVA.CuotaDeducible)"};
    TfwColumn<QString> TipoBase {this, "LDGFacturasIVA.TipoBase"};
};
const VatColumns kVat;

// The posted entries' sums by account.
struct AccountColumns : TfwColumns {
    TfwColumn<QString> Cuenta {this, "LDGAsientosLin.Cuenta"};
    TfwColumn<QString> Titulo {this, "LDGCuentas.Titulo"};
    TfwColumn<Currency> Debe {this, "Debe = Sum(LDGAsientosLin.Debe)"};
    TfwColumn<Currency> Haber {this, "Haber = Sum(LDGAsientosLin.Haber)"};
    TfwColumn<int> Contador {this, "Contador = Count(*)"};
};
const AccountColumns kAccount;

// The withholdings by kind and account.
struct WithholdingColumns : TfwColumns {
    TfwColumn<int> Tipo {this, "LDGCuentas.LibreEntero1"};
    TfwColumn<QString> Cuenta {this, "LDGFacturasCab.Cuenta"};
    TfwColumn<QString> Titulo {this, "LDGCuentas.Titulo"};
    TfwColumn<QString> NIF {this, "LDGCuentas.NIF"};
    TfwColumn<int> Contador {this, "Contador = Count(*)"};
    TfwColumn<Currency> Base {this, "Base = Sum(LDGFacturasCab.IRPFBase)"};
    TfwColumn<Currency> Importe {this, "ImporteIRPF = Sum(LDGFacturasCab.IRPFImporte)"};
};
const WithholdingColumns kWithholding;

// Null reads as 0. The settlement relies on this for rows that carry no Regimen, Tipo or
// Rectificativa, such as the blank separator rows.
int intOf(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsInteger();
}

dataset::Field *fieldOf(const TfwMemoryDataSet *table, const char *name)
{
    return table->FieldByName(QLatin1String(name));
}

// Without a connection, opens a new one whose parent is the given owner, so it is destroyed
// together with the calculator that needed it. A connection passed in stays the caller's.
TfwConnection *ownConnection(QObject *owner, TfwConnection *connection)
{
    if (connection)
        return connection;
    auto *own = new TfwConnection(owner);
    own->Open();
    return own;
}

// The labels and display forms of the memory tables' columns.
struct TColumn {
    const char *name;
    dataset::FieldType type;
    int size = 0;
    const char *label = "";
    int width = 0;
    // Points at one of the format constants above, which outlive the tables. Null means the
    // default: the amount format for BCD columns, none for the others.
    const QString *format = nullptr;
    bool left = false;
};

// Builds the table anew: the definitions must be in place before CreateTable, and the fields can
// take labels, widths and formats only once CreateTable has made them. Rows from an earlier
// calculation are not kept.
void defineColumns(TfwMemoryDataSet *table, std::initializer_list<TColumn> columns)
{
    if (table->Active())
        table->Close();
    table->clearFieldDefs();
    for (const TColumn &c : columns)
        table->addFieldDef(QLatin1String(c.name), c.type, c.size);
    table->CreateTable();
    for (const TColumn &c : columns) {
        dataset::Field *f = fieldOf(table, c.name);
        // An empty label leaves the field with its default caption.
        if (*c.label)
            f->setDisplayLabel(QString::fromUtf8(c.label));
        if (c.width > 0)
            f->setDisplayWidth(c.width);
        const bool decimal = c.type == dataset::FieldType::BCD;
        if (c.format)
            f->setDisplayFormat(*c.format);
        else if (decimal)
            f->setDisplayFormat(kAmountFormat);
        // The left flag has an effect just on decimal columns and columns with a format; other
        // columns keep their default alignment.
        if (decimal || c.format)
            f->setAlignment(c.left ? dataset::Alignment::Left : dataset::Alignment::Right);
    }
}

// A row with null in its columns, used as a visual separator between sections. Code that walks the
// tables has to expect such rows.
void appendEmptyRow(TfwMemoryDataSet *table)
{
    table->Append();
    table->Post();
}

// Disables the table's controls for a refill and leaves it on its first row.
class TRefill final {
public:
    // Create it once the query has succeeded: it empties the table at once, so a query that fails
    // earlier leaves the previous result on show.
    explicit TRefill(TfwMemoryDataSet *table)
        : m_table(table)
    {
        m_table->DisableControls();
        m_table->EmptyTable();
    }
    // Runs on an early return and on an exception too, so the controls do not stay disabled after
    // a failed refill.
    ~TRefill()
    {
        m_table->First();
        m_table->EnableControls();
    }
    TRefill(const TRefill &) = delete;
    TRefill &operator=(const TRefill &) = delete;

private:
    TfwMemoryDataSet *m_table;
};

QString companyParam()
{
    return QStringLiteral("PARAM_EMPRESA");
}

} // namespace

QString DateFilterCondition(const QString &periodFilter, const QString &table, const QString &field)
{
    // The result may be empty, meaning no date limit, so callers test it before they add AND.
    return DateFilterToSQL(periodFilter, table, field);
}

// Builds one LIKE per prefix from a list separated by semicolons. For example "477; 47_" gives the
// patterns 477% and 47!_%, joined with OR. Blank items are skipped, and a list without prefixes
// returns an empty string, which callers must leave out of the WHERE clause.
QString AccountPrefixCondition(const QString &prefixes, const QString &table, const QString &field)
{
    QStringList parts;
    for (const QString &item : prefixes.split(u';')) {
        const QString prefix = item.trimmed();
        if (prefix.isEmpty())
            continue;
        QString literal;
        for (QChar c : prefix) {
            // The LIKE wildcards are escaped so that they match literally, and so is the escape
            // character itself; otherwise a "!" in a prefix would swallow the character after it.
            if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
                literal += u'!';
            literal += c;
        }
        parts << QStringLiteral("%1.%2 LIKE %3 ESCAPE '!'")
                     .arg(table, field, sql::quotedString(literal + QLatin1Char('%')));
    }
    // The parentheses keep the OR list together when a caller adds it after AND; without them the
    // company and state conditions would bind to the first prefix alone.
    return parts.isEmpty() ? QString() : QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The two books number their kinds separately: 4 is "Bienes Inversión" in the received book (0)
// and "Intracomunitario Entrega" in the issued book (1). The position in each list is the stored
// code, so entries must not be moved. A code outside the list shows as its number, such as "(15)",
// while code 9 of the issued book has an empty name.
QString VatKindName(int book, int kind)
{
    static const char *const received[] = {"General", "No Deducible", "Intracom. Adquisición", "Importación",
        "Bienes Inversión", "Especial", "Inv. Sujeto Pasivo Adquisición", "Criterio Caja", "Agencias de Viaje",
        "Intracom. B. Inv. Adquisición", "Importación B. Inv."};
    static const char *const issued[] = {"General", "Exento", "Intracomunitario Adquisición", "Exportación",
        "Intracomunitario Entrega", "Inv. Sujeto Pasivo Entrega", "Inv. Sujeto Pasivo Adquisición",
        "Criterio IVA de Caja", "Agencias de Viaje", "", "Profesionales", "Alquileres"};
    if (book == 0 && kind >= 0 && kind < int(std::size(received)))
        return QString::fromUtf8(received[kind]);
    if (book == 1 && kind >= 0 && kind < int(std::size(issued)))
        return QString::fromUtf8(issued[kind]);
    return QLatin1Char('(') + QString::number(kind) + QLatin1Char(')');
}

QString WithholdingKindName(int kind)
{
    static const char *const names[] = {"Otros", "Profesionales", "Alquileres", "Agricolas y Ganaderas",
        "Estimación Objetiva", "Consejeros", "Intereses de préstamos no bancarios", "Atribución de cargos"};
    // A code outside 0 to 7 gives an empty text. TLDGTotalesFacturaIRPF::Calculate loops over the
    // same eight codes, so a new name needs a wider loop there too.
    return kind >= 0 && kind < int(std::size(names)) ? QString::fromUtf8(names[kind]) : QString();
}

// ---- VAT totals of a book

TLDGTotalesFacturaIVA::TLDGTotalesFacturaIVA(
    QObject *owner, TfwConnection *connection, int company, int book, const QString &tableName)
    : QObject(owner)
    , m_connection(ownConnection(this, connection))
    , m_company(company)
    , m_table(new TfwMemoryDataSet(this))
    , m_book(book)
{
    m_table->setObjectName(tableName);
    // DefineFields reads m_book to choose a column label, so the book must already be set here.
    DefineFields();
}

TLDGTotalesFacturaIVASoportado::TLDGTotalesFacturaIVASoportado(QObject *owner, TfwConnection *connection, int company)
    : TLDGTotalesFacturaIVA(owner, connection, company, 0, QStringLiteral("CalculoIVASoportado"))
{
}

TLDGTotalesFacturaIVARepercutido::TLDGTotalesFacturaIVARepercutido(
    QObject *owner, TfwConnection *connection, int company)
    : TLDGTotalesFacturaIVA(owner, connection, company, 1, QStringLiteral("CalculoIVARepercutido"))
{
}

void TLDGTotalesFacturaIVA::DefineFields()
{
    using T = dataset::FieldType;
    // TotalCuotas holds different things by book: the deductible quota for received invoices, VAT
    // plus surcharge for issued ones. The label follows that.
    const char *quotas = m_book == 0 ? "Cuota Deducible" : "Suma Cuotas";
    defineColumns(m_table,
        {
            {.name = "Regimen", .type = T::Smallint, .label = "Regimen"},
            {.name = "PorcIVA", .type = T::BCD, .label = "% IVA", .width = 6},
            {.name = "Tipo", .type = T::Smallint, .label = "Cód. Tipo"},
            {.name = "TipoNombre", .type = T::String, .size = 40, .label = "Tipo", .width = 30},
            {.name = "Contador", .type = T::Integer, .label = "Nº Total Registros", .format = &kCountFormat},
            {.name = "Base", .type = T::BCD, .label = "Base Imponible"},
            {.name = "CuotaIVA", .type = T::BCD, .label = "Cuota IVA"},
            {.name = "PorcRE", .type = T::BCD, .label = "% RE", .width = 5, .format = &kAmountFormatBlank},
            {.name = "CuotaRE", .type = T::BCD, .label = "Cuota RE", .width = 8, .format = &kAmountFormatBlank},
            {.name = "TotalCuotas", .type = T::BCD, .label = quotas},
            {.name = "Total", .type = T::BCD, .label = "Total"},
            {.name = "Rectificativa", .type = T::Smallint, .label = "Abono / Rectificativa", .width = 14},
            {.name = "TipoBase", .type = T::Smallint, .label = "Tipo Base"},
        });
    dataset::Field *rectifying = fieldOf(m_table, "Rectificativa");
    rectifying->setAlignment(dataset::Alignment::Left);
    // Changes just the text shown; the stored 0, 1 or 2 stays readable as a number, which the
    // settlement needs. Zero and null both show as blank.
    rectifying->OnGetText = [](dataset::Field &f, QString &text, bool) {
        const int value = f.IsNull() ? 0 : f.AsInteger();
        text = value == 1 ? QStringLiteral("Rectificativa") : value == 2 ? QStringLiteral("Abono") : QString();
    };
}

namespace {

struct TVatRow {
    // Optional because the LEFT JOIN returns an invoice without VAT lines with null rates; these
    // stay null in the table instead of turning into a 0% rate.
    std::optional<Currency> porcIVA;
    int tipo = 0;
    int contador = 0;
    Currency base, cuotaIVA, cuotaRE, total, cuotaDeducible;
    std::optional<Currency> porcRE;
    int naturaleza = 0;
};

struct TVatSums {
    int contador = 0;
    Currency base = {}, cuotaIVA = {}, cuotaRE = {}, totalCuotas = {}, total = {};
    void add(const TVatSums &o)
    {
        contador += o.contador;
        base += o.base;
        cuotaIVA += o.cuotaIVA;
        cuotaRE += o.cuotaRE;
        totalCuotas += o.totalCuotas;
        total += o.total;
    }
};

} // namespace

// Writes up to four sections: ordinary rows with the cash-basis money of the period, credit notes
// and rectifying invoices, the grand total, and the cash-basis invoices. A rectifying invoice of
// kind 7 appears twice, in the second section with Regimen 0 and in the last with Regimen 1; the
// settlement tells the two apart by Regimen. Without totals the blank separator rows are still
// written.
void TLDGTotalesFacturaIVA::Calculate(const QString &periodFilter, bool withTotals)
{
    if (!m_table->Active())
        DefineFields();
    const sql::SqlParams params {{companyParam(), m_company}, {QStringLiteral("PARAM_LIBRO"), m_book}};

    QString cashSql = kCash.Select("FROM LDGFacturasIVACaja WHERE LDGFacturasIVACaja.Empresa = :PARAM_EMPRESA "
                                   "AND LDGFacturasIVACaja.Libro = :PARAM_LIBRO");
    // Cash-basis lines are selected by their own date, the invoices below by the invoice date. A
    // March invoice collected in April thus counts its money in April.
    const QString cashDate
        = DateFilterCondition(periodFilter, QStringLiteral("LDGFacturasIVACaja"), QStringLiteral("Fecha"));
    if (!cashDate.isEmpty())
        cashSql += QStringLiteral(" AND ") + cashDate;
    {
        QSqlQuery q = m_connection->ADOConnection().exec(cashSql, params);
        // Reset before reading, so that the sums of an earlier period cannot survive in these
        // members.
        m_cashBase = m_cashQuota = Currency();
        if (q.next()) {
            const TfwRow row(q);
            m_cashBase = row[kCash.Base];
            m_cashQuota = row[kCash.Cuota];
        }
    }

    // The header decides first: Naturaleza 1 gives 1 (rectifying). Otherwise a negative base gives
    // 2 (credit note), and the rest 0. This is tested per VAT line, so an ordinary invoice with
    // lines of 100 and -20 puts the first in group 0 and the second in group 2. A null base fails
    // the comparison and gives 0.
    const QString nature = QStringLiteral("CASE WHEN LDGFacturasCab.Naturaleza = 1 THEN 1 WHEN LDGFacturasIVA.Base < "
                                          "0 THEN 2 ELSE 0 END");
    QString sql
        = kVat.Select(
                  "FROM LDGFacturasCab LEFT JOIN LDGFacturasIVA ON (LDGFacturasCab.Empresa = LDGFacturasIVA.Empresa "
                  "AND "
                  "LDGFacturasCab.Ejercicio = LDGFacturasIVA.Ejercicio AND LDGFacturasCab.Libro = LDGFacturasIVA.Libro "
                  "AND "
                  "LDGFacturasCab.Numero = LDGFacturasIVA.Numero) WHERE LDGFacturasCab.Empresa = :PARAM_EMPRESA AND "
                  "LDGFacturasCab.Libro = :PARAM_LIBRO")
              .arg(nature);
    const QString date = DateFilterCondition(periodFilter, QStringLiteral("LDGFacturasCab"), QStringLiteral("Fecha"));
    if (!date.isEmpty())
        sql += QStringLiteral(" AND ") + date;
    // TipoBase is part of the grouping, so two rows can share kind and rates and still be
    // separate. Within a kind and TipoBase the higher VAT rates come first, and the settlement
    // fills its rate slots in this row order. Count(*) counts joined rows: an invoice with lines
    // at 21% and 10% counts once in each group.
    sql += QStringLiteral(" GROUP BY %1, LDGFacturasCab.Tipo, LDGFacturasIVA.TipoBase, LDGFacturasIVA.PorcIVA, "
                          "LDGFacturasIVA.PorcRE ORDER BY %1, LDGFacturasCab.Tipo, LDGFacturasIVA.TipoBase, "
                          "LDGFacturasIVA.PorcIVA DESC, LDGFacturasIVA.PorcRE")
               .arg(nature);

    // The rows are held in memory because the sections below pass over them three times, and
    // because the table should not be emptied until the reading has succeeded.
    std::vector<TVatRow> rows;
    {
        QSqlQuery q = m_connection->ADOConnection().exec(sql, params);
        const TfwRow row(q);
        while (q.next()) {
            TVatRow r;
            if (!row.IsNull(kVat.PorcIVA))
                r.porcIVA = row[kVat.PorcIVA];
            r.tipo = row[kVat.Tipo];
            r.contador = row[kVat.Contador];
            r.base = row[kVat.Base];
            r.cuotaIVA = row[kVat.CuotaIVA];
            if (!row.IsNull(kVat.PorcRE))
                r.porcRE = row[kVat.PorcRE];
            r.cuotaRE = row[kVat.CuotaRE];
            r.total = row[kVat.Total];
            r.naturaleza = row[kVat.Naturaleza];
            r.cuotaDeducible = row[kVat.CuotaDeducible];
            rows.push_back(r);
        }
    }

    TRefill refill(m_table);
    // Base or quota alone is enough: a period without invoices but with cash-basis money still
    // gets its rows.
    const bool cash = m_cashBase != Currency() || m_cashQuota != Currency();
    // Leaves the table empty, without even a row of zero totals.
    if (rows.empty() && !cash)
        return;

    auto *regimen = fieldOf(m_table, "Regimen");
    auto *tipoNombre = fieldOf(m_table, "TipoNombre");
    const auto writeSums = [this](const TVatSums &s) {
        fieldOf(m_table, "Contador")->setAsInteger(s.contador);
        fieldOf(m_table, "Base")->setAsCurrency(s.base);
        fieldOf(m_table, "CuotaIVA")->setAsCurrency(s.cuotaIVA);
        fieldOf(m_table, "CuotaRE")->setAsCurrency(s.cuotaRE);
        fieldOf(m_table, "TotalCuotas")->setAsCurrency(s.totalCuotas);
        fieldOf(m_table, "Total")->setAsCurrency(s.total);
    };
    // Appends one row and returns its sums, so the caller adds up exactly what was written. In the
    // received book TotalCuotas is the deductible part: with a quota of 21.00 of which 10.50 is
    // deductible, CuotaIVA shows 21.00 and TotalCuotas 10.50, while Total still includes the full
    // 21.00.
    const auto appendRow = [&](const TVatRow &r, int regime) {
        TVatSums s {.contador = r.contador,
            .base = r.base,
            .cuotaIVA = r.cuotaIVA,
            .cuotaRE = r.cuotaRE,
            .totalCuotas = m_book == 0 ? r.cuotaDeducible : r.cuotaIVA + r.cuotaRE,
            .total = r.total};
        m_table->Append();
        regimen->setAsInteger(regime);
        if (r.porcIVA)
            fieldOf(m_table, "PorcIVA")->setAsCurrency(*r.porcIVA);
        fieldOf(m_table, "Tipo")->setAsInteger(r.tipo);
        tipoNombre->setAsString(VatKindName(m_book, r.tipo));
        if (r.porcRE)
            fieldOf(m_table, "PorcRE")->setAsCurrency(*r.porcRE);
        writeSums(s);
        fieldOf(m_table, "Rectificativa")->setAsInteger(r.naturaleza);
        m_table->Post();
        return s;
    };
    // Total rows leave Regimen, Tipo and the rates null, so a reader that treats null as 0 would
    // take them for ordinary rows of kind 0.
    const auto appendTotal = [&](const QString &text, const TVatSums &s) {
        m_table->Append();
        tipoNombre->setAsString(text);
        writeSums(s);
        m_table->Post();
    };

    // Ordinary rows and the cash collected or paid in the period.
    TVatSums ordinary;
    int ordinaryRows = 0;
    // Cash-basis invoices (kind 7) stay out of this section, because here just the money collected
    // or paid counts, through the row added after the loop.
    for (const TVatRow &r : rows)
        if (r.tipo != 7 && r.naturaleza == 0) {
            ordinary.add(appendRow(r, 0));
            ++ordinaryRows;
        }
    if (cash) {
        m_table->Append();
        regimen->setAsInteger(0);
        tipoNombre->setAsString(m_book == 0 ? QStringLiteral("Pagado Criterio IVA de Caja")
                                            : QStringLiteral("Cobrado Criterio IVA de Caja"));
        // The record count stays 0 because this row sums payments, not invoice lines, but the row
        // does count in ordinaryRows. One ordinary row plus this one is therefore enough to get a
        // total.
        const TVatSums s {.contador = 0, .base = m_cashBase, .cuotaIVA = m_cashQuota, .total = CashTotal()};
        fieldOf(m_table, "Contador")->setAsInteger(0);
        fieldOf(m_table, "Base")->setAsCurrency(s.base);
        fieldOf(m_table, "CuotaIVA")->setAsCurrency(s.cuotaIVA);
        fieldOf(m_table, "Total")->setAsCurrency(s.total);
        m_table->Post();
        ordinary.add(s);
        ++ordinaryRows;
    }
    // A single row needs no total, since it would repeat the same figures.
    if (ordinaryRows > 1 && withTotals)
        appendTotal(QStringLiteral("TOTAL "), ordinary);

    // Credit notes and rectifying invoices, cash-basis ones included.
    TVatSums rectifying;
    int rectifyingRows = 0;
    for (const TVatRow &r : rows)
        if (r.naturaleza == 1 || r.naturaleza == 2) {
            // The counter is tested before it grows, so the blank row comes once, ahead of the
            // first row of the section, and does not appear when the section is empty.
            if (rectifyingRows++ == 0)
                appendEmptyRow(m_table);
            rectifying.add(appendRow(r, 0));
        }
    // Unlike the ordinary section, a single row is enough here to get a total.
    if (rectifyingRows > 0 && withTotals)
        appendTotal(QStringLiteral("TOTAL (Abonos / Rectificativas)"), rectifying);

    if (withTotals) {
        // The grand total joins the first two sections. It is written before the cash-basis
        // invoices, whose section is informative and must not be added to it.
        TVatSums all = ordinary;
        all.add(rectifying);
        appendEmptyRow(m_table);
        appendTotal(QStringLiteral("T O T A L E S"), all);
    }

    // The cash-basis invoices registered in the period.
    TVatSums cashInvoices;
    int cashRows = 0;
    for (const TVatRow &r : rows)
        if (r.tipo == 7) {
            if (cashRows++ == 0)
                appendEmptyRow(m_table);
            // Regime 1 marks these rows as informative; the settlement puts them in their own
            // boxes and leaves them out of the amounts due and deductible.
            cashInvoices.add(appendRow(r, 1));
        }
    if (cashRows >= 2 && withTotals)
        appendTotal(QStringLiteral("TOTAL (IVA Caja Periodo)"), cashInvoices);
}

// ---- account totals

namespace {

// These three functions pick the account prefixes from the company settings. Each subclass passes
// one as a pointer, and Calculate calls it when it builds the query, so the classes share the same
// SQL.
QString inputVatGroups(const TkvRegistroEmpresa &company)
{
    return company.ContableGruposIVASoportado;
}
QString outputVatGroups(const TkvRegistroEmpresa &company)
{
    return company.ContableGruposIVARepercutido;
}
QString withholdingGroups(const TkvRegistroEmpresa &company)
{
    return company.ContableGruposIRPF;
}

} // namespace

TLDGTotalesCuentas::TLDGTotalesCuentas(QObject *owner, TfwConnection *connection, int company, const QString &tableName,
    int titleWidth, Totals totals, QString (*prefixes)(const TkvRegistroEmpresa &company))
    : QObject(owner)
    , m_connection(ownConnection(this, connection))
    , m_company(company)
    , m_table(new TfwMemoryDataSet(this))
    , m_titleWidth(titleWidth)
    , m_totals(totals)
    , m_prefixes(prefixes)
{
    m_table->setObjectName(tableName);
    // The title width must be set before this call, because DefineFields uses it for the Titulo
    // column.
    DefineFields();
}

TLDGTotalesCuentasIVASoportado::TLDGTotalesCuentasIVASoportado(QObject *owner, TfwConnection *connection, int company)
    : TLDGTotalesCuentasIVA(owner, connection, company, QStringLiteral("CalculoICuentasIVASoportado"), 30,
        Totals::PerThreeCharacterGroup, &inputVatGroups)
{
}

TLDGTotalesCuentasIVARepercutido::TLDGTotalesCuentasIVARepercutido(
    QObject *owner, TfwConnection *connection, int company)
    : TLDGTotalesCuentasIVA(owner, connection, company, QStringLiteral("CalculoICuentasIVARepercutido"), 30,
        Totals::PerThreeCharacterGroup, &outputVatGroups)
{
}

TLDGTotalesCuentasIRPFCompra::TLDGTotalesCuentasIRPFCompra(QObject *owner, TfwConnection *connection, int company)
    : TLDGTotalesCuentasIRPF(owner, connection, company, QStringLiteral("CalculoICuentasIRPFCompra"), 50,
        Totals::WholeTable, &withholdingGroups)
{
}

void TLDGTotalesCuentas::DefineFields()
{
    using T = dataset::FieldType;
    defineColumns(m_table,
        {
            {.name = "Cuenta", .type = T::String, .size = 12, .width = 8},
            {.name = "Titulo", .type = T::String, .size = 50, .width = m_titleWidth},
            {.name = "Contador", .type = T::Integer, .label = "Nº Total Registros", .format = &kCountFormat},
            {.name = "Debe", .type = T::BCD},
            {.name = "Haber", .type = T::BCD},
            {.name = "Saldo", .type = T::BCD},
        });
}

// Writes one row per account with its debit, credit and balance, closing either each group of
// accounts with the same first three characters or the whole table, as m_totals says.
void TLDGTotalesCuentas::Calculate(const QString &periodFilter, bool withTotals)
{
    if (!m_table->Active())
        DefineFields();
    // The company condition is on LDGCuentas, the right side of a LEFT JOIN, so lines whose
    // account has no row there drop out, as with an inner join. Estado = 1 limits the sums to
    // posted entries.
    QString sql = kAccount.Select(
        "FROM LDGAsientosCab LEFT JOIN LDGAsientosLin ON "
        "(LDGAsientosCab.Empresa = LDGAsientosLin.Empresa AND LDGAsientosCab.Ejercicio = LDGAsientosLin.Ejercicio "
        "AND LDGAsientosCab.Numero = LDGAsientosLin.Numero) LEFT JOIN LDGCuentas ON (LDGAsientosLin.Empresa = "
        "LDGCuentas.Empresa AND LDGAsientosLin.Cuenta = LDGCuentas.Cuenta) WHERE LDGCuentas.Empresa = :PARAM_EMPRESA "
        "AND LDGAsientosCab.Estado = 1");
    const QString prefix = AccountPrefixCondition(
        m_prefixes(*CompanySettings(*m_connection, m_company)), QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"));
    // Without configured prefixes there is no account condition, and the sums cover the whole
    // chart of accounts.
    if (!prefix.isEmpty())
        sql += QStringLiteral(" AND ") + prefix;
    const QString date = DateFilterCondition(periodFilter, QStringLiteral("LDGAsientosCab"), QStringLiteral("Fecha"));
    if (!date.isEmpty())
        sql += QStringLiteral(" AND ") + date;
    // The order by account is needed for the group totals: the loop below closes a group when the
    // prefix changes, so unsorted rows would split one group into several.
    sql += QStringLiteral(" GROUP BY LDGAsientosLin.Cuenta, LDGCuentas.Titulo ORDER BY LDGAsientosLin.Cuenta, "
                          "LDGCuentas.Titulo");
    QSqlQuery q = m_connection->ADOConnection().exec(sql, {{companyParam(), m_company}});

    TRefill refill(m_table);
    struct TSums {
        int contador = 0;
        Currency debe, haber;
        // Counts accounts, whereas contador counts entry lines; the number of accounts decides
        // whether a group deserves a total.
        int accounts = 0;
    };
    const auto appendTotal = [this](const TSums &s) {
        appendEmptyRow(m_table);
        m_table->Append();
        fieldOf(m_table, "Titulo")->setAsString(QStringLiteral("T O T A L E S"));
        fieldOf(m_table, "Contador")->setAsInteger(s.contador);
        fieldOf(m_table, "Debe")->setAsCurrency(s.debe);
        fieldOf(m_table, "Haber")->setAsCurrency(s.haber);
        // The balance is debit minus credit, so accounts with more credit, such as output VAT,
        // normally show a negative one.
        fieldOf(m_table, "Saldo")->setAsCurrency(s.debe - s.haber);
        m_table->Post();
    };
    TSums group, all;
    QString groupCode;
    const bool perGroup = m_totals == Totals::PerThreeCharacterGroup;
    const TfwRow row(q);
    while (q.next()) {
        const QString account = row[kAccount.Cuenta];
        // Closes the previous group before the new account is written. With 47200001, 47700001 and
        // 47700002, group 472 has one account and gets no total, while 477 gets one after the
        // loop. The test on group.accounts keeps the first row from closing a group that has not
        // started.
        if (perGroup && group.accounts > 0 && account.left(3) != groupCode) {
            if (withTotals && group.accounts > 1)
                appendTotal(group);
            group = TSums();
        }
        groupCode = account.left(3);
        const Currency debe = row[kAccount.Debe];
        const Currency haber = row[kAccount.Haber];
        const int contador = row[kAccount.Contador];
        m_table->Append();
        fieldOf(m_table, "Cuenta")->setAsString(account);
        fieldOf(m_table, "Titulo")->setAsString(row[kAccount.Titulo]);
        fieldOf(m_table, "Contador")->setAsInteger(contador);
        fieldOf(m_table, "Debe")->setAsCurrency(debe);
        fieldOf(m_table, "Haber")->setAsCurrency(haber);
        fieldOf(m_table, "Saldo")->setAsCurrency(debe - haber);
        m_table->Post();
        // Both sums are kept for either mode; which of them is written depends on perGroup.
        for (TSums *s : {&group, &all}) {
            s->contador += contador;
            s->debe += debe;
            s->haber += haber;
            ++s->accounts;
        }
    }
    if (withTotals) {
        // The last group has no following account to close it, so it is closed here. In
        // whole-table mode the total is written even for one account or none, where it shows
        // zeros.
        if (perGroup && group.accounts > 1)
            appendTotal(group);
        else if (!perGroup)
            appendTotal(all);
    }
}

// ---- withholdings of the received book

TLDGTotalesFacturaIRPF::TLDGTotalesFacturaIRPF(
    QObject *owner, TfwConnection *connection, int company, const QString &tableName)
    : QObject(owner)
    , m_connection(ownConnection(this, connection))
    , m_company(company)
    , m_table(new TfwMemoryDataSet(this))
{
    m_table->setObjectName(tableName);
    DefineFields();
}

TLDGTotalesFacturaIRPFCompra::TLDGTotalesFacturaIRPFCompra(QObject *owner, TfwConnection *connection, int company)
    : TLDGTotalesFacturaIRPF(owner, connection, company, QStringLiteral("CalculoIRPFCompra"))
{
}

void TLDGTotalesFacturaIRPF::DefineFields()
{
    using T = dataset::FieldType;
    defineColumns(m_table,
        {
            {.name = "Tipo", .type = T::Smallint, .label = "Código Tipo"},
            {.name = "TipoNombre", .type = T::String, .size = 20, .label = "Tipo", .width = 12},
            {.name = "Cuenta", .type = T::String, .size = 12, .width = 10},
            {.name = "Nombre", .type = T::String, .size = 50, .width = 30},
            {.name = "NIF", .type = T::String, .size = 9, .width = 9},
            {.name = "Base", .type = T::BCD, .label = "Base Imponible", .format = &kAmountFormatBlank},
            {.name = "ImporteIRPF", .type = T::BCD, .label = "Importe IRPF", .format = &kAmountFormatBlank},
            {.name = "Total", .type = T::BCD, .format = &kAmountFormatBlank},
            {.name = "Contador", .type = T::Integer, .label = "Nº Total Registros", .format = &kCountFormat},
        });
}

// Reads the withholdings of the received book grouped by kind and account, then lists them kind by
// kind, each block followed by its total.
void TLDGTotalesFacturaIRPF::Calculate(const QString &periodFilter, bool withTotals)
{
    if (!m_table->Active())
        DefineFields();
    // Either amount is enough to include an invoice, so a base with a zero withholding is listed
    // as well. The kind comes from the account, not from the invoice.
    QString sql = kWithholding.Select(
        "FROM LDGFacturasCab LEFT JOIN LDGCuentas ON (LDGFacturasCab.Empresa = LDGCuentas.Empresa AND "
        "LDGFacturasCab.Cuenta = LDGCuentas.Cuenta) WHERE LDGFacturasCab.Empresa = :PARAM_EMPRESA AND "
        "LDGFacturasCab.Libro = 0 AND (LDGFacturasCab.IRPFBase <> 0 OR LDGFacturasCab.IRPFImporte <> 0)");
    const QString date = DateFilterCondition(periodFilter, QStringLiteral("LDGFacturasCab"), QStringLiteral("Fecha"));
    if (!date.isEmpty())
        sql += QStringLiteral(" AND ") + date;
    sql += QStringLiteral(" GROUP BY LDGCuentas.LibreEntero1, LDGFacturasCab.Cuenta, LDGCuentas.Titulo, "
                          "LDGCuentas.NIF ORDER BY LDGCuentas.LibreEntero1, LDGFacturasCab.Cuenta, LDGCuentas.Titulo, "
                          "LDGCuentas.NIF");
    struct TRow {
        // Stands for a null kind, which also happens when the invoice's account is not found. The
        // loop below covers kinds 0 to 7, so such rows are read but not listed.
        int tipo = -1;
        QString cuenta, nombre, nif;
        int contador = 0;
        Currency base, irpf;
    };
    std::vector<TRow> rows;
    {
        QSqlQuery q = m_connection->ADOConnection().exec(sql, {{companyParam(), m_company}});
        const TfwRow row(q);
        while (q.next())
            rows.push_back({.tipo = row.IsNull(kWithholding.Tipo) ? -1 : row[kWithholding.Tipo],
                .cuenta = row[kWithholding.Cuenta],
                .nombre = row[kWithholding.Titulo],
                .nif = NormalizeTaxId(row[kWithholding.NIF]),
                .contador = row[kWithholding.Contador],
                .base = row[kWithholding.Base],
                .irpf = row[kWithholding.Importe]});
    }

    TRefill refill(m_table);
    const auto put = [this](const char *name, const Currency &value) { fieldOf(m_table, name)->setAsCurrency(value); };
    // One pass over the rows per kind; within a kind they keep the query's order by account.
    for (int kind = 0; kind <= 7; ++kind) {
        int count = 0;
        Currency base, irpf;
        int contador = 0;
        for (const TRow &r : rows) {
            if (r.tipo != kind)
                continue;
            m_table->Append();
            fieldOf(m_table, "Tipo")->setAsInteger(kind);
            fieldOf(m_table, "TipoNombre")->setAsString(WithholdingKindName(kind));
            fieldOf(m_table, "Cuenta")->setAsString(r.cuenta);
            fieldOf(m_table, "Nombre")->setAsString(r.nombre);
            fieldOf(m_table, "NIF")->setAsString(r.nif);
            fieldOf(m_table, "Contador")->setAsInteger(r.contador);
            put("Base", r.base);
            put("ImporteIRPF", r.irpf);
            put("Total", r.base + r.irpf);
            m_table->Post();
            ++count;
            contador += r.contador;
            base += r.base;
            irpf += r.irpf;
        }
        // Kinds without rows leave no trace in the table. A kind with a single row still gets its
        // total, between two blank rows.
        if (count == 0 || !withTotals)
            continue;
        appendEmptyRow(m_table);
        m_table->Append();
        fieldOf(m_table, "Nombre")->setAsString(QStringLiteral("TOTAL ") + WithholdingKindName(kind));
        fieldOf(m_table, "Contador")->setAsInteger(contador);
        put("Base", base);
        put("ImporteIRPF", irpf);
        put("Total", base + irpf);
        m_table->Post();
        appendEmptyRow(m_table);
    }
}

// ---- declaration periods

bool IsWholeMonths(const QDate &fromDate, const QDate &toDate)
{
    // Looks just at the two ends: the first must be day 1 and the second the last day of its
    // month. 29-02-2024 is accepted as an end and 28-02-2024 is not, because February had 29 days.
    // The ends may lie in different years; callers that need one year check it themselves.
    return fromDate.isValid() && toDate.isValid() && fromDate.day() == 1 && toDate.day() == toDate.daysInMonth();
}

// Accepts one whole month or one calendar quarter. On false the result may be partly filled:
// ToDate is set whenever the text could be read, and ProposedVATCloseDate depends on that.
bool GetDeclarationPeriod(const QString &periodFilter, TDeclarationPeriod &period, const QDate &today)
{
    period = TDeclarationPeriod();
    QDate fromDate, toDate;
    try {
        ParseDateRangeText(ResolvePeriodName(periodFilter, today), fromDate, toDate);
    } catch (const std::exception &) {
        // A filter that cannot be read counts as no period, not as an error, and ToDate stays
        // invalid.
        return false;
    }
    period.ToDate = toDate;
    // Both ends must fall in one year, since the code below compares month numbers alone.
    if (!IsWholeMonths(fromDate, toDate) || fromDate.year() != toDate.year())
        return false;
    period.Year = toDate.year();
    const int from = fromDate.month();
    const int to = toDate.month();
    if (from == to) {
        // Months have two digits, so March is "03".
        period.PeriodCode = QStringLiteral("%1").arg(from, 2, 10, QLatin1Char('0'));
        return true;
    }
    // A quarter starts in month 1, 4, 7 or 10 and ends two months later. April to June: (4 - 1) %
    // 3 is 0 and 6 is 4 + 2, so the code is 3 / 3 + 1 = 2, "2T". February to April fails the first
    // test, January to June the second.
    if ((from - 1) % 3 == 0 && to == from + 2) {
        period.PeriodCode = QString::number((from - 1) / 3 + 1) + QLatin1Char('T');
        return true;
    }
    return false;
}

QString GetPeriodName(const QString &periodFilter, const QDate &today)
{
    TDeclarationPeriod period;
    if (!GetDeclarationPeriod(periodFilter, period, today))
        return QString();
    // Gives for example "2T-2024" or "03-2024"; a range that is neither a month nor a quarter
    // gives an empty name.
    return period.PeriodCode + QLatin1Char('-') + QString::number(period.Year);
}

// ---- settlement

namespace {

// The amount columns of the settlement table. The constructor creates them from this list and
// Calculate sets them to zero through it, so a box name used as a key in Calculate must also be
// here, spelled the same.
const char *const kSettlementAmounts[] = {"R_IVA_BASE_1", "R_IVA_PORC_1", "R_IVA_CUOTA_1", "R_RE_BASE_1", "R_RE_PORC_1",
    "R_RE_CUOTA_1", "R_IVA_BASE_2", "R_IVA_PORC_2", "R_IVA_CUOTA_2", "R_RE_BASE_2", "R_RE_PORC_2", "R_RE_CUOTA_2",
    "R_IVA_BASE_3", "R_IVA_PORC_3", "R_IVA_CUOTA_3", "R_RE_BASE_3", "R_RE_PORC_3", "R_RE_CUOTA_3",
    "R_ADQUISICIONES_INTRA_BASE", "R_ADQUISICIONES_INTRA_CUOTA", "R_IVA_RECTIFICATIVAS_BASE",
    "R_IVA_RECTIFICATIVAS_CUOTA", "R_RE_RECTIFICATIVAS_BASE", "R_RE_RECTIFICATIVAS_CUOTA", "R_SUJETO_PASIVO_BASE",
    "R_SUJETO_PASIVO_CUOTA", "R_TOTAL_CUOTA_DEVENGADA", "S_BASE_DEDUCIBLE", "S_BASE_IMPORTACION",
    "S_BASE_IMPORTACION_BI", "S_BASE_ADQUISICIONES_INTRA", "S_BASE_ADQUISICIONES_INTRA_BI", "S_BASE_REGIMEN_ESPECIAL",
    "S_BASE_INVERSION", "S_BASE_ESPECIAL", "S_BASE_CRITERIO_CAJA_SOPORTADO", "S_BASE_CRITERIO_CAJA_REPERCUTIDO",
    "S_BASE_RECTIFICATIVAS", "S_CUOTA_RECTIFICATIVAS", "S_CUOTA_DEDUCIBLE", "S_CUOTA_IMPORTACION",
    "S_CUOTA_IMPORTACION_BI", "S_CUOTA_ADQUISICIONES_INTRA", "S_CUOTA_ADQUISICIONES_INTRA_BI",
    "S_CUOTA_REGIMEN_ESPECIAL", "S_CUOTA_INVERSION", "S_CUOTA_ESPECIAL", "S_CUOTA_CRITERIO_CAJA_SOPORTADO",
    "S_CUOTA_CRITERIO_CAJA_REPERCUTIDO", "S_TOTAL_A_DEDUCIR", "DIFERENCIA", "R_ENTREGAS_INTRA", "R_ENTREGAS_NO_SUJETAS",
    "EXPORTACIONES", "CUOTAS_COMPENSAR", "RESULTADO"};

// Up to three rates, each with its base and quota, in the order first met.
struct TRateSlots {
    struct Slot {
        Currency rate, base, quota;
    };
    std::vector<Slot> items = {};
    const char *overflowText = "";

    // Looks for the rate first and checks the limit afterwards, so more rows of a known rate still
    // fit when the slots are full. Rates 21, 10, 21 and 4 use three slots, the two rows at 21
    // merged; a further 5 raises the overflow text.
    void add(Currency rate, Currency base, Currency quota)
    {
        for (Slot &s : items)
            if (s.rate == rate) {
                s.base += base;
                s.quota += quota;
                return;
            }
        if (items.size() == 3)
            RaiseStop(QString::fromUtf8(overflowText));
        items.push_back({rate, base, quota});
    }
};

} // namespace

// The calculators and the balance reader receive m_connection, not the parameter, so a connection
// opened here because none was given is shared by them instead of each opening its own.
TLDGLiquidacionIVA::TLDGLiquidacionIVA(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(ownConnection(this, connection))
    , m_company(company)
    , m_received(new TLDGTotalesFacturaIVASoportado(this, m_connection, company))
    , m_issued(new TLDGTotalesFacturaIVARepercutido(this, m_connection, company))
    , m_balance(new TLDGSaldoSubCuenta(this, m_connection))
    , m_table(new TfwMemoryDataSet(this))
{
    m_table->setObjectName(QStringLiteral("LIQUIDACION_IVA"));
    m_table->addFieldDef(QStringLiteral("PERIODO"), dataset::FieldType::String, 50);
    for (const char *name : kSettlementAmounts)
        m_table->addFieldDef(QLatin1String(name), dataset::FieldType::BCD);
    m_table->CreateTable();
}

Currency TLDGLiquidacionIVA::Amount(const QString &field) const
{
    // Reads the table's current row. Calculate appends one row per call and does not empty the
    // table, so the cursor decides which settlement is read.
    return m_table->FieldByName(field)->AsCurrency();
}

// Sorts the rows of both books into boxes, adds up the VAT due (dev) and the deductible VAT (ded),
// and appends one row with the result. Amounts are gathered in local variables first, so too many
// rates stop the calculation before the table is touched.
void TLDGLiquidacionIVA::Calculate(const QString &periodFilter, Currency cuotaACompensar)
{
    // No total rows here: the loops below add up what they find, and a total row would count its
    // section twice.
    m_received->Calculate(periodFilter, false);
    m_issued->Calculate(periodFilter, false);
    m_cuotaACompensar = cuotaACompensar;
    // Cleared at the start, so that after a failure before the final assignment Devengado and
    // Deducible do not return the previous period's figures.
    m_dev = m_ded = Currency();

    std::map<QString, Currency> sums;
    TRateSlots vat {.items = {}, .overflowText = "IVA DEVENGADO: En el Regimen General hay más de 3 bases"};
    TRateSlots surcharge {.items = {},
        .overflowText = "Hay más bases del Recargo de Equivalencia que el número máximo de bases permitidas (3 bases)"};
    Currency dev, ded;

    TfwMemoryDataSet *issued = m_issued->Table();
    // The walk also meets the blank rows that separate sections. They read as regime 0 and kind 0,
    // so they add nothing as long as their null amounts read as zero.
    for (issued->First(); !issued->Eof(); issued->Next()) {
        const Currency base = fieldOf(issued, "Base")->AsCurrency();
        const Currency cuotaIVA = fieldOf(issued, "CuotaIVA")->AsCurrency();
        const Currency cuotaRE = fieldOf(issued, "CuotaRE")->AsCurrency();
        const Currency cuotas = cuotaIVA + cuotaRE;
        // Cash-basis invoices go to their informative boxes and are left out of dev.
        if (intOf(fieldOf(issued, "Regimen")) == 1) {
            sums["S_BASE_CRITERIO_CAJA_REPERCUTIDO"] += base;
            sums["S_CUOTA_CRITERIO_CAJA_REPERCUTIDO"] += cuotas;
            continue;
        }
        const bool rectifying = intOf(fieldOf(issued, "Rectificativa")) >= 1;
        const auto toRectifying = [&](Currency quota) {
            sums["R_IVA_RECTIFICATIVAS_BASE"] += base;
            sums["R_IVA_RECTIFICATIVAS_CUOTA"] += quota;
        };
        switch (intOf(fieldOf(issued, "Tipo"))) {
        case 0:
            if (rectifying) {
                // VAT and surcharge have separate rectifying boxes, each with its own base. A row
                // with base -100, VAT -21 and surcharge -5.20 puts -100 in both bases, -21 and
                // -5.20 in the quotas, and lowers dev by 26.20.
                if (cuotaIVA != Currency())
                    toRectifying(cuotaIVA);
                if (cuotaRE != Currency()) {
                    sums["R_RE_RECTIFICATIVAS_BASE"] += base;
                    sums["R_RE_RECTIFICATIVAS_CUOTA"] += cuotaRE;
                }
            } else {
                // A zero quota takes no rate slot, so rows at 0% do not use up one of the three.
                if (cuotaIVA != Currency())
                    vat.add(fieldOf(issued, "PorcIVA")->AsCurrency(), base, cuotaIVA);
                if (cuotaRE != Currency())
                    surcharge.add(fieldOf(issued, "PorcRE")->AsCurrency(), base, cuotaRE);
            }
            dev += cuotas;
            break;
        case 6:
            if (rectifying)
                toRectifying(cuotas);
            else {
                sums["R_SUJETO_PASIVO_BASE"] += base;
                sums["R_SUJETO_PASIVO_CUOTA"] += cuotas;
            }
            dev += cuotas;
            break;
        // Cash-basis rows arrive here just from the rectifying section; their copies with regime 1
        // were taken at the top of the loop.
        case 7:
            if (rectifying && cuotaIVA != Currency())
                toRectifying(cuotas);
            break;
        // Intra-community acquisitions are due here and deducted in the received book, so the two
        // sides normally cancel out; the comparison near the end checks that.
        case 2:
            if (rectifying)
                toRectifying(cuotas);
            else {
                sums["R_ADQUISICIONES_INTRA_BASE"] += base;
                sums["R_ADQUISICIONES_INTRA_CUOTA"] += cuotas;
            }
            dev += cuotas;
            break;
        // Kinds 4, 3 and 5 report a base alone and leave dev unchanged. Credit notes go to the
        // same box with their negative base and so reduce it.
        case 4:
            sums["R_ENTREGAS_INTRA"] += base;
            break;
        case 3:
            sums["EXPORTACIONES"] += base;
            break;
        case 5:
            sums["R_ENTREGAS_NO_SUJETAS"] += base;
            break;
        // Kinds without a case, such as 1 (Exento), go to no box.
        default:
            break;
        }
    }

    TfwMemoryDataSet *received = m_received->Table();
    for (received->First(); !received->Eof(); received->Next()) {
        const Currency base = fieldOf(received, "Base")->AsCurrency();
        // TotalCuotas of the received book is the deductible part, so VAT that cannot be deducted
        // does not reach ded.
        const Currency cd = fieldOf(received, "TotalCuotas")->AsCurrency();
        const int tipo = intOf(fieldOf(received, "Tipo"));
        const bool rectifying = intOf(fieldOf(received, "Rectificativa")) >= 1;
        const bool nonZero = cd != Currency();
        // Books base and quota in the given boxes and adds the quota to ded; cases that call it
        // must not add to ded again.
        const auto deduct = [&](const char *baseField, const char *quotaField) {
            sums[baseField] += base;
            sums[quotaField] += cd;
            ded += cd;
        };
        if (intOf(fieldOf(received, "Regimen")) == 1) {
            if (tipo == 7) {
                sums["S_BASE_CRITERIO_CAJA_SOPORTADO"] += base;
                sums["S_CUOTA_CRITERIO_CAJA_SOPORTADO"] += cd;
            }
            continue;
        }
        // Credit notes and rectifying invoices of the other kinds share one pair of boxes, except
        // non-deductible ones (kind 1), which are skipped. Kind 5 goes on to the switch and is
        // netted in its own boxes.
        if (rectifying && tipo != 5) {
            if (tipo == 1)
                continue;
            if (nonZero)
                sums["S_BASE_RECTIFICATIVAS"] += base;
            sums["S_CUOTA_RECTIFICATIVAS"] += cd;
            ded += cd;
            continue;
        }
        switch (tipo) {
        case 0:
        case 6:
            // A row without deductible quota keeps its base out too, so the box shows just the
            // base behind the deducted VAT.
            if (nonZero)
                sums["S_BASE_DEDUCIBLE"] += base;
            sums["S_CUOTA_DEDUCIBLE"] += cd;
            ded += cd;
            break;
        case 3:
            if (nonZero)
                deduct("S_BASE_IMPORTACION", "S_CUOTA_IMPORTACION");
            break;
        case 10:
            if (nonZero)
                deduct("S_BASE_IMPORTACION_BI", "S_CUOTA_IMPORTACION_BI");
            break;
        // Booked without the zero test used for imports, so an acquisition with no deductible
        // quota still declares its base.
        case 2:
            deduct("S_BASE_ADQUISICIONES_INTRA", "S_CUOTA_ADQUISICIONES_INTRA");
            break;
        case 9:
            deduct("S_BASE_ADQUISICIONES_INTRA_BI", "S_CUOTA_ADQUISICIONES_INTRA_BI");
            break;
        case 4:
            deduct("S_BASE_INVERSION", "S_CUOTA_INVERSION");
            break;
        // The same amounts go to two pairs of boxes, but ded grows once, inside deduct.
        case 5:
            sums["S_BASE_ESPECIAL"] += base;
            sums["S_CUOTA_ESPECIAL"] += cd;
            deduct("S_BASE_REGIMEN_ESPECIAL", "S_CUOTA_REGIMEN_ESPECIAL");
            break;
        default:
            break;
        }
    }

    // Nothing is appended until every slot fitted.
    m_table->Append();
    try {
        fieldOf(m_table, "PERIODO")->setAsString(GetPeriodName(periodFilter));
        // Every amount starts at zero, so boxes that no row reached hold 0 and not null. The
        // assignments below overwrite them, so this has to come first.
        for (const char *name : kSettlementAmounts)
            fieldOf(m_table, name)->setAsCurrency(Currency());
        // Slot 0 goes to the columns ending in _1, and so on. The limit of three in TRateSlots
        // guarantees that the column exists.
        for (size_t i = 0; i < vat.items.size(); ++i) {
            const QString n = QString::number(i + 1);
            m_table->FieldByName(QStringLiteral("R_IVA_BASE_") + n)->setAsCurrency(vat.items[i].base);
            m_table->FieldByName(QStringLiteral("R_IVA_PORC_") + n)->setAsCurrency(vat.items[i].rate);
            m_table->FieldByName(QStringLiteral("R_IVA_CUOTA_") + n)->setAsCurrency(vat.items[i].quota);
        }
        for (size_t i = 0; i < surcharge.items.size(); ++i) {
            const QString n = QString::number(i + 1);
            m_table->FieldByName(QStringLiteral("R_RE_BASE_") + n)->setAsCurrency(surcharge.items[i].base);
            m_table->FieldByName(QStringLiteral("R_RE_PORC_") + n)->setAsCurrency(surcharge.items[i].rate);
            m_table->FieldByName(QStringLiteral("R_RE_CUOTA_") + n)->setAsCurrency(surcharge.items[i].quota);
        }
        for (const auto &[name, value] : sums)
            m_table->FieldByName(name)->setAsCurrency(value);
        fieldOf(m_table, "R_TOTAL_CUOTA_DEVENGADA")->setAsCurrency(dev);
        fieldOf(m_table, "S_TOTAL_A_DEDUCIR")->setAsCurrency(ded);
        fieldOf(m_table, "DIFERENCIA")->setAsCurrency(dev - ded);
        // Shown without sign, while RESULTADO subtracts the signed value. With dev 1000, ded 600
        // and 150 carried, DIFERENCIA is 400 and RESULTADO 250; with -150 the box still shows 150
        // but RESULTADO is 550.
        fieldOf(m_table, "CUOTAS_COMPENSAR")
            ->setAsCurrency(cuotaACompensar < Currency() ? -cuotaACompensar : cuotaACompensar);
        fieldOf(m_table, "RESULTADO")->setAsCurrency(dev - ded - cuotaACompensar);
        m_dev = dev;
        m_ded = ded;
        // The acquisitions due must equal those deducted, counting investment goods. 1000 at 21%
        // gives 210 on both sides; if just 105 is deductible the message appears. It is a notice:
        // the row is posted all the same.
        if (sums["R_ADQUISICIONES_INTRA_CUOTA"]
            != sums["S_CUOTA_ADQUISICIONES_INTRA"] + sums["S_CUOTA_ADQUISICIONES_INTRA_BI"])
            AskNote(Ask,
                TfwRuleNotes().Refuse(
                    QStringLiteral("ATENCION: En las \"Adquisiciones Intracomunitarias\" los totales del soportado no "
                                   "cuadran con los del repercutido ")));
        m_table->Post();
    } catch (...) {
        // Drops the half-filled row, so the table keeps just complete settlements.
        m_table->Cancel();
        throw;
    }
}

// Returns debit minus credit of the account, for the year and up to the month in which the range
// ends; the start of the range plays no part. A positive result is VAT still to be offset. An
// unreadable filter gives zero, the same as having nothing to carry.
Currency TLDGLiquidacionIVA::GetCuotaACompensar(const QString &periodFilter, const QString &account, const QDate &today)
{
    QDate fromDate, toDate;
    try {
        ParseDateRangeText(ResolvePeriodName(periodFilter, today), fromDate, toDate);
    } catch (const std::exception &) {
        return Currency();
    }
    TDebeHaber totals;
    m_balance->Execute(m_company, account, quint16(toDate.year()), 0, quint16(toDate.month()), totals);
    return totals.Debe - totals.Haber;
}

// ---- settlement entry and period close

QList<TSettlementEntryLine> SettlementEntryLines(
    Currency dev, Currency ded, Currency carried, const TSettlementAccounts &accounts)
{
    // Clears both VAT accounts against the creditor or the debtor, with debits equal to credits.
    // With dev 1000, ded 600 and 150 carried, the debits are 1000 and 150 and the credits 600, 400
    // and 150, so the creditor keeps 250 to pay.
    QList<TSettlementEntryLine> lines {
        {accounts.Repercutido, u'D', dev},
        {accounts.Soportado, u'H', ded},
    };
    if (dev - ded > Currency()) {
        lines.append({accounts.Acreedor, u'H', dev - ded});
        // The carried balance is moved from the debtor to the creditor just when there is
        // something to pay. Otherwise it stays on the debtor account and the new excess is added
        // to it.
        if (carried != Currency()) {
            lines.append({accounts.Deudor, u'H', carried});
            lines.append({accounts.Acreedor, u'D', carried});
        }
    } else {
        // Also taken when both amounts are equal, which gives a debtor line of zero. With dev 600
        // and ded 1000 the debtor is debited 400.
        lines.append({accounts.Deudor, u'D', ded - dev});
    }
    return lines;
}

TSettlementEntryResult WriteSettlementEntry(TfwConnection *connection, int company, const QString &periodFilter,
    const QDate &date, const TSettlementAccounts &accounts, const QDate &today)
{
    TLDGLiquidacionIVA settlement(nullptr, connection, company);
    // Read before the entry is written, because the entry itself can post to this account and
    // change its balance.
    const Currency carried = settlement.GetCuotaACompensar(periodFilter, accounts.Deudor, today);
    settlement.Calculate(periodFilter, carried);
    // Gives for example "IVA 2T-2024"; for a range that is neither a month nor a quarter just the
    // prefix remains.
    const QString entryConcept = QStringLiteral("IVA ") + GetPeriodName(periodFilter, today);
    TAsiento entry;
    entry.Clear();
    entry.SetFecha(date);
    for (const TSettlementEntryLine &l :
        SettlementEntryLines(settlement.Devengado(), settlement.Deducible(), carried, accounts)) {
        TLineaAsiento *line = entry.AddLine();
        line->Cuenta = l.Cuenta;
        line->Signo = l.Side;
        line->Importe = l.Importe;
        line->Concepto = entryConcept;
    }
    TLDGAsiento writer(nullptr, connection);
    TResultadoAsiento result;
    // The year and number returned to the caller are those the writer reports in result. The
    // period is not closed here; that takes a call to CloseVATPeriod.
    writer.Write(company, entry, 0, QString(), result);
    return {.Ejercicio = result.Ejercicio, .Numero = result.Numero};
}

QDate ProposedVATCloseDate(TfwConnection *connection, int company, const QString &periodFilter, const QDate &today)
{
    QDate proposed = GetVATSettlementDate(connection, company);
    TDeclarationPeriod period;
    // The return value is not needed: the end date is filled for ranges that are no declaration
    // period as well, and it stays invalid when the filter cannot be read.
    GetDeclarationPeriod(periodFilter, period, today);
    // The proposal does not go back before the stored date. With 31-03-2024 stored, the second
    // quarter of 2024 proposes 30-06-2024, while a quarter of 2023 leaves 31-03-2024.
    if (period.ToDate.isValid() && (!proposed.isValid() || period.ToDate > proposed))
        proposed = period.ToDate;
    return proposed;
}

void CloseVATPeriod(TfwConnection *connection, int company, const QDate &date)
{
    // An unchanged date writes nothing and opens no transaction.
    if (date == GetVATSettlementDate(connection, company))
        return;
    // Without a connection the session's is used. The cast is unchecked, so SessionConnection must
    // really hold a TfwConnection.
    TfwConnection &target = connection ? *connection : *static_cast<TfwConnection *>(SessionConnection);
    TfwTransaction transaction(target);
    // The date is stored as text with the day first, so whatever reads this parameter has to
    // expect the same form. An earlier date than the stored one is accepted, which reopens the
    // months between them.
    SetCompanyParameter(
        &target, company, QStringLiteral("LiquidacionIVAHastaFecha"), date.toString(QStringLiteral("dd-MM-yyyy")));
    transaction.Commit();
}

} // namespace talvo
