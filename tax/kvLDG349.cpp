/*
 * Builds the recapitulative statement of intra-Community operations in a memory table and writes
 * it as fixed-length records. Calculate empties the table, merges the ordinary invoices of the
 * period by key and identifier, splits the country from the number, and then adds the rectifying
 * invoices unmerged. A handler on BeforePost stores the problems of a row as it is posted, and
 * HasIncidences looks for that stored text. WriteFile takes its records and totals from the same
 * table, so Calculate has to run first.
 */
#include "tax/kvLDG349.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tax/kvLDGModelFile.h"
#include "tax/kvLDGTotalesFacturas.h"

namespace talvo {

namespace {

using namespace modelfile;

const QString k349AmountFormat = QStringLiteral("#,##0.00##;;");

// An invoice without VAT lines survives the left join with a NULL base, which counts here as zero.
// Other values are parsed from their text.
Currency moneyOf349(const QVariant &value)
{
    return value.isNull() ? Currency() : Currency::parse(value.toString());
}

dataset::Field *fieldOf349(const dataset::DataSet *set, const char *name)
{
    return set->FieldByName(QLatin1String(name));
}

QString textOf349(const dataset::DataSet *set, const char *name)
{
    return fieldOf349(set, name)->AsString();
}

// A NULL reads as 0, so a row with no key fails the range check from 1 to 7, and a row with no
// rectification mark is written as an ordinary one.
int intOf349(const dataset::DataSet *set, const char *name)
{
    const dataset::Field *f = fieldOf349(set, name);
    return f->IsNull() ? 0 : f->AsInteger();
}

// One row of either selection. The rect members keep their defaults for ordinary invoices, whose
// selection lacks those columns.
struct T349Row {
    int book = 0;
    QString invoiceNif;
    QString accountNif;
    int kind = 0;
    QString account;
    QString name;
    QString invoiceCountry;
    Currency base;
    QString fiscalCountry;
    int operation = 0;
    int rectKind = 0;
    int rectYear = 0;
    QString rectPeriod;
    Currency rectBase;
};

// Issued deliveries (type 4) are key 2; received acquisitions (types 2 and 9)
// key 1; nothing else belongs to the model.
int defaultKey349(int book, int kind)
{
    // Calculate drops an invoice when this gives 0, even if the invoice names its own key: type 2
    // in an issued book stays out whatever its TipoOperacion349.
    if (book != 0)
        return kind == 4 ? 2 : 0;
    return kind == 2 || kind == 9 ? 1 : 0;
}

QString selection349(bool rectifications)
{
    // The caller reads the columns by position, so their order is fixed: ten shared ones, then
    // four more for rectifications. The ordinary form sums the base and is valid only with the
    // GROUP BY that Calculate appends. The text ends inside the WHERE, ready for another AND. NULL
    // in Naturaleza is tested apart because NULL <> 1 is not true in SQL.
    QString sql
        = QStringLiteral(
            "SELECT LDGFacturasCab.Libro, LDGFacturasCab.NIF, LDGCuentas.NIF AS CuentaNIF, LDGFacturasCab.Tipo, "
            "LDGFacturasCab.Cuenta, LDGFacturasCab.Nombre, LDGFacturasCab.Pais, %1 AS Base, Paises.CodigoFiscal, "
            "LDGFacturasCab.TipoOperacion349%2 "
            "FROM LDGFacturasCab LEFT JOIN LDGFacturasIVA ON (LDGFacturasCab.Empresa = LDGFacturasIVA.Empresa AND "
            "LDGFacturasCab.Libro = LDGFacturasIVA.Libro AND LDGFacturasCab.Ejercicio = LDGFacturasIVA.Ejercicio AND "
            "LDGFacturasCab.Numero = LDGFacturasIVA.Numero) "
            "LEFT JOIN LDGCuentas ON (LDGFacturasCab.Empresa = LDGCuentas.Empresa AND "
            "LDGFacturasCab.Cuenta = LDGCuentas.Cuenta) "
            "LEFT JOIN Paises ON (Paises.Codigo = LDGFacturasCab.Pais) "
            "WHERE LDGFacturasCab.Empresa = :PARAM_EMPRESA AND %3")
              .arg(rectifications ? QStringLiteral("LDGFacturasIVA.Base") : QStringLiteral("Sum(LDGFacturasIVA.Base)"),
                  rectifications ? QStringLiteral(", LDGFacturasCab.Rectificativa349TipoOperacion, "
                                                  "LDGFacturasCab.Rectificativa349Ejercicio, "
                                                  "LDGFacturasCab.Rectificativa349Periodo, "
                                                  "LDGFacturasCab.Rectificativa349Base")
                                 : QString(),
                  rectifications ? QStringLiteral("LDGFacturasCab.Naturaleza = 1")
                                 : QStringLiteral("(LDGFacturasCab.Naturaleza <> 1 OR "
                                                  "LDGFacturasCab.Naturaleza IS NULL)"));
    return sql;
}

} // namespace

QString Model349KeyText(int key)
{
    // The position fixes the key number and the first letter goes into the file: key 2 is written
    // as E. Reordering these texts would change the meaning of stored keys.
    static const char *const texts[] = {"A - Adquisiciones Bienes", "E - Entregas Bienes",
        "T - Entregas en otro estado mienbro", "S - Prestaciones Servicios", "I - Adquisiciones Servicios",
        "M - Entregas Bienes Art 27.12", "H - Entregas Bienes Art. 27.12 Rep. Fiscal"};
    return key >= 1 && key <= 7 ? QString::fromUtf8(texts[key - 1]) : QString();
}

void Tdc349::CreateFields()
{
    // An empty label falls back to the field's name, and a width of 0 leaves the default display
    // width.
    const auto text = [this](const char *name, int size, const char *label, int width) {
        dataset::Field *f = AddStringField(QLatin1String(name), size);
        f->setDisplayLabel(*label ? QString::fromUtf8(label) : QLatin1String(name));
        if (width > 0)
            f->setDisplayWidth(width);
        return f;
    };
    const auto money = [this](const char *name, const char *label) {
        dataset::Field *f = AddBCDField(QLatin1String(name));
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setDisplayFormat(k349AmountFormat);
        f->setAlignment(dataset::Alignment::Right);
        return f;
    };
    const auto small = [this](const char *name, const char *label, int width) {
        dataset::Field *f = AddSmallintField(QLatin1String(name));
        f->setDisplayLabel(QString::fromUtf8(label));
        if (width > 0)
            f->setDisplayWidth(width);
        return f;
    };
    // The empty first entry stands for key 0, so that position and key number agree, as in
    // position 3 for key T.
    QStringList keys {QString()};
    for (int key = 1; key <= 7; ++key)
        keys << Model349KeyText(key);
    text("NIF", 15, "", 0);
    // Merged rows gather several accounts here, and several numbers in NIFFactura and NIFCuenta,
    // hence the long fields.
    text("Cuentas", 255, "", 15);
    text("Nombre", 40, "", 30);
    // The texts are set only when the created field supports them; otherwise it stays a plain
    // number.
    if (auto *f = dynamic_cast<TfwEnumCapable *>(small("Tipo", "Clave", 20)))
        f->SetEnumText(MakeEnumText(keys));
    money("Importe", "Base Imponible");
    text("Incidencia", 100, "", 15);
    text("Pais", 2, "País", 0);
    text("NIFFactura", 255, "NIF Factura", 0);
    text("NIFCuenta", 255, "NIF Cuenta", 0);
    if (auto *f = dynamic_cast<TfwEnumCapable *>(small("Rectificativa", "Rectificativa", 0)))
        f->SetEnumText(MakeEnumText({QStringLiteral("No"), QStringLiteral("Si")}));
    small("RectEjercicio", "Rectificativa Ejercicio", 0);
    text("RectPeriodo", 2, "Rectificativa Periodo", 15);
    if (auto *f = dynamic_cast<TfwEnumCapable *>(small("RectTipo", "Rectificativa Clave", 15)))
        f->SetEnumText(MakeEnumText(keys));
    money("RectBase", "Rectificativa Base Imp.");
}

TLDG349::TLDG349(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
    // Without a connection from the caller the object opens one of its own, as its child, and it
    // is deleted with it.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->SetMode(1);
        m_connection->Open();
    }
    m_table = TfwMemoryDataComponent::Create<Tdc349>(this, QStringLiteral("ds349"));
    TfwMemoryDataSet *table = m_table->DataSet();
    table->setName(QStringLiteral("ds349"));
    if (!table->Active())
        table->CreateTable();
    // Set before any row exists, so the rows of Calculate and later edits pass through the same
    // check when posted.
    table->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &row) { validateRow(row); });
}

QString TLDG349::RowIncidences(const dataset::DataSet &row)
{
    QStringList problems;
    if (textOf349(&row, "NIF").trimmed().isEmpty())
        problems << QStringLiteral("NIF Incorrecto");
    if (textOf349(&row, "Pais").trimmed().isEmpty())
        problems << QStringLiteral("País Incorrecto");
    const int key = intOf349(&row, "Tipo");
    if (key < 1 || key > 7)
        problems << QStringLiteral("Clave Incorrecta");
    if (textOf349(&row, "Nombre").trimmed().isEmpty())
        problems << QStringLiteral("Nombre Incorrecto");
    // Zero is accepted; only an amount below it is a problem. Credits can bring a merged total
    // there.
    if (fieldOf349(&row, "Importe")->AsCurrency() < Currency())
        problems << QStringLiteral("La Base no puede ser negativa");
    return problems.join(QStringLiteral("; "));
}

void TLDG349::validateRow(dataset::DataSet &row)
{
    // The field holds 100 characters and the five messages joined take 99, so a further message
    // would be cut. Setting the field in BeforePost makes it part of the same post.
    fieldOf349(&row, "Incidencia")->setAsString(RowIncidences(row).left(100));
}

bool TLDG349::HasIncidences() const
{
    TfwMemoryDataSet *table = Table();
    // The search moves the table's own cursor, so the current row is kept and restored. In an
    // empty table there is none to go back to.
    const int current = table->RecNo();
    bool found = false;
    for (int i = 1; i <= table->RecordCount() && !found; ++i) {
        table->setRecNo(i);
        found = !textOf349(table, "Incidencia").trimmed().isEmpty();
    }
    if (current > 0)
        table->setRecNo(current);
    return found;
}

void TLDG349::Calculate(const QString &periodFilter)
{
    // A blank filter leaves the table and the remembered period as they were.
    if (periodFilter.trimmed().isEmpty())
        return;
    const QString condition
        = DateFilterCondition(periodFilter, QStringLiteral("LDGFacturasCab"), QStringLiteral("FechaEmision"));
    // A text that names no period would select every year.
    if (condition.isEmpty())
        RaiseStop(QStringLiteral("Periodo incorrecto: ") + periodFilter);
    m_periodFilter = periodFilter;
    TfwMemoryDataSet *table = Table();
    table->DisableControls();
    // Enables the controls again on leaving the method, also when a query or a post throws.
    struct TEnable {
        TfwMemoryDataSet *table;
        ~TEnable() { table->EnableControls(); }
    } enable {table};
    table->EmptyTable();
    // The merge below searches with FindKey, whose values must follow the order of these fields.
    table->setIndexFieldNames(QStringLiteral("Tipo;NIF"));

    const sql::SqlParams params {{QStringLiteral("PARAM_EMPRESA"), m_company}};
    const auto read = [&](bool rectifications) {
        QString sql = selection349(rectifications) + QStringLiteral(" AND ") + condition;
        if (!rectifications) {
            // Has to name each selected column outside the sum. Sorting by the same list also
            // decides which name a merged row keeps, that of the first row read.
            const QString groups = QStringLiteral(
                "LDGFacturasCab.Libro, LDGFacturasCab.Cuenta, LDGFacturasCab.NIF, LDGCuentas.NIF, "
                "LDGFacturasCab.Tipo, LDGFacturasCab.Nombre, LDGFacturasCab.Pais, Paises.CodigoFiscal, "
                "LDGFacturasCab.TipoOperacion349");
            sql += QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY ") + groups;
        } else {
            sql += QStringLiteral(" ORDER BY LDGFacturasCab.Libro, LDGFacturasCab.Ejercicio, LDGFacturasCab.Numero, "
                                  "LDGFacturasIVA.Lin");
        }
        std::vector<T349Row> rows;
        QSqlQuery q = m_connection->ADOConnection().exec(sql, params);
        while (q.next()) {
            T349Row r;
            r.book = q.value(0).toInt();
            r.invoiceNif = q.value(1).toString();
            r.accountNif = q.value(2).toString();
            r.kind = q.value(3).toInt();
            r.account = q.value(4).toString();
            r.name = q.value(5).toString();
            r.invoiceCountry = q.value(6).toString();
            r.base = moneyOf349(q.value(7));
            r.fiscalCountry = q.value(8).toString();
            r.operation = q.value(9).toInt();
            if (rectifications) {
                r.rectKind = q.value(10).toInt();
                r.rectYear = q.value(11).toInt();
                r.rectPeriod = q.value(12).toString();
                r.rectBase = moneyOf349(q.value(13));
            }
            rows.push_back(r);
        }
        return rows;
    };
    // A key given on the invoice wins over the one from its type: a received invoice of type 2
    // with operation 5 goes under I, not A.
    const auto keyOf = [](const T349Row &r) { return r.operation > 0 ? r.operation : defaultKey349(r.book, r.kind); };
    // The account's number serves only when the invoice has none. Rows are merged by the
    // normalised form, while addIdentifier lists the number as it was read.
    const auto identifierOf = [](const T349Row &r) {
        return NormalizeTaxId(r.invoiceNif.trimmed().isEmpty() ? r.accountNif : r.invoiceNif);
    };
    const auto addIdentifier = [table](const T349Row &r) {
        if (!r.invoiceNif.trimmed().isEmpty()) {
            QString list = textOf349(table, "NIFFactura");
            AddToList(list, r.invoiceNif);
            fieldOf349(table, "NIFFactura")->setAsString(list);
        } else {
            QString list = textOf349(table, "NIFCuenta");
            AddToList(list, r.accountNif);
            fieldOf349(table, "NIFCuenta")->setAsString(list);
        }
    };
    // Leaves the new row unposted, so that the caller can fill more fields before the check runs.
    // The caller must post it.
    const auto appendRow = [&](const T349Row &r, const QString &identifier, int key) {
        table->Append();
        fieldOf349(table, "NIF")->setAsString(identifier);
        QString accounts;
        AddToList(accounts, r.account);
        fieldOf349(table, "Cuentas")->setAsString(accounts);
        fieldOf349(table, "Nombre")->setAsString(r.name.left(40));
        fieldOf349(table, "Importe")->setAsCurrency(r.base);
        addIdentifier(r);
        fieldOf349(table, "Tipo")->setAsInteger(key);
        fieldOf349(table, "Rectificativa")->setAsInteger(0);
    };

    for (const T349Row &r : read(false)) {
        if (defaultKey349(r.book, r.kind) == 0)
            continue;
        const int key = keyOf(r);
        const QString identifier = identifierOf(r);
        // Rows without an identifier are not merged, since they may be different parties. For the
        // others, bases of 1000 and 250 under the same key and number become one row of 1250.
        if (!identifier.isEmpty() && table->FindKey({key, identifier})) {
            table->Edit();
            QString accounts = textOf349(table, "Cuentas");
            AddToList(accounts, r.account);
            fieldOf349(table, "Cuentas")->setAsString(accounts);
            fieldOf349(table, "Importe")->setAsCurrency(fieldOf349(table, "Importe")->AsCurrency() + r.base);
            addIdentifier(r);
            table->Post();
            continue;
        }
        appendRow(r, identifier, key);
        table->Post();
    }
    // The operators' numbers carry their country in front.
    table->setIndexFieldNames(QString());
    // The index is off because NIF belongs to it, and changing it during the walk would move rows.
    // DE123456789 becomes country DE and number 123456789. This has to follow the merge, which
    // searches by the whole identifier, and posting again clears the country problem noted while
    // Pais was empty.
    for (table->First(); !table->Eof(); table->Next()) {
        const QString nif = textOf349(table, "NIF");
        table->Edit();
        fieldOf349(table, "Pais")->setAsString(nif.left(2));
        fieldOf349(table, "NIF")->setAsString(nif.mid(2));
        table->Post();
    }
    for (const T349Row &r : read(true)) {
        if (defaultKey349(r.book, r.kind) == 0)
            continue;
        appendRow(r, identifierOf(r), keyOf(r));
        // The fiscal code of the country table goes first, and the invoice's own country code
        // fills in when that is blank.
        const QString country = r.fiscalCountry.trimmed();
        fieldOf349(table, "Pais")->setAsString(country.isEmpty() ? r.invoiceCountry.trimmed() : country);
        // Replaces the 0 set by appendRow; WriteFile chooses the record layout by this mark.
        fieldOf349(table, "Rectificativa")->setAsInteger(1);
        fieldOf349(table, "RectTipo")->setAsInteger(r.rectKind);
        fieldOf349(table, "RectEjercicio")->setAsInteger(r.rectYear);
        fieldOf349(table, "RectPeriodo")->setAsString(r.rectPeriod.left(2));
        fieldOf349(table, "RectBase")->setAsCurrency(r.rectBase);
        table->Post();
    }
    table->setIndexFieldNames(QStringLiteral("Tipo;NIF"));
    table->First();
}

void TLDG349::WriteFile(const QString &fileName, const T349Declaration &declaration)
{
    TfwMemoryDataSet *table = Table();
    // Starts each detail record with 4 + 4 + 9 = 17 characters. With 58 blanks the country falls
    // at 76, the number at 78, the name at 93 and the key letter at 133.
    const QString head = QStringLiteral("2349") + Text(declaration.year, 4) + Text(declaration.taxId, 9);
    // Records are gathered first because the declarant's line opens the file but carries their
    // counts and sums, and because operations go before rectifications whatever the table's order.
    QStringList operations;
    QStringList rectifications;
    int operationCount = 0;
    int rectificationCount = 0;
    Currency operationSum;
    Currency rectificationSum;
    for (int i = 1; i <= table->RecordCount(); ++i) {
        table->setRecNo(i);
        const Currency amount = fieldOf349(table, "Importe")->AsCurrency();
        const QString keyLetter = Model349KeyText(intOf349(table, "Tipo")).left(1);
        QString record = head + Blanks(58) + Text(textOf349(table, "Pais"), 2) + Text(textOf349(table, "NIF"), 15)
            + Name(textOf349(table, "Nombre"), 40) + Text(keyLetter, 1);
        if (intOf349(table, "Rectificativa") == 1) {
            const Currency before = fieldOf349(table, "RectBase")->AsCurrency();
            // The 13 blanks cover positions 134 to 146, where an ordinary record has its amount.
            // Year and period follow at 147 and 151, then the two amounts at 153 and 166. An unset
            // year is written as blanks.
            record += Blanks(13)
                + Text(fieldOf349(table, "RectEjercicio")->IsNull() ? QString() : textOf349(table, "RectEjercicio"), 4)
                + Text(textOf349(table, "RectPeriodo"), 2) + Amount(amount, 13) + Amount(before, 13);
            ++rectificationCount;
            rectificationSum += before;
            rectifications << Text(record, kRecordLength);
        } else {
            record += Amount(amount, 13);
            ++operationCount;
            operationSum += amount;
            operations << Text(record, kRecordLength);
        }
    }
    // The widths place the period at 136, the operations' count and sum at 138 and 147, and those
    // of the rectifications at 162 and 171. Changing one width shifts all that follows.
    const QString declarant = QStringLiteral("1349") + Text(declaration.year, 4) + Text(declaration.taxId, 9)
        + Name(declaration.name, 40) + QStringLiteral("T") + NumberOfText(declaration.telephone, 9)
        + Name(declaration.contact, 40) + QStringLiteral("349") + Zeros(10) + Blanks(2) + Zeros(13)
        + Text(declaration.period, 2) + Number(operationCount, 9) + Amount(operationSum, 15)
        + Number(rectificationCount, 9) + Amount(rectificationSum, 15);

    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwTextFile::fmRewrite;
    file.ConfirmOverwrite = true;
    file.Open();
    // A failure while writing closes the file before the error goes on to the caller.
    try {
        // Two operations and one rectification give four lines, with the declarant's first.
        for (const QString &line : QStringList {Text(declarant, kRecordLength)} + operations + rectifications) {
            file.TextLine = line;
            file.Post();
        }
    } catch (...) {
        file.Close();
        throw;
    }
    file.Close();
}

} // namespace talvo
