/*
 * Builds the shared pieces of printed documents: in-memory tables of calculated fields, address
 * blocks, SQL text, report options and label counts. The field lists go to NewReportVars, which
 * makes the table; NewReportVarsRow starts a row, and SetVatRows and FillInvoiceDueDates fill it,
 * finding fields by names put together at run time. Those names must stay equal to the declared
 * ones. InvoiceNotesSelect draws on TableColumns for its column list and takes its order as
 * finished SQL, the form CheckedLineOrder returns. The one thing that changes between calls and is
 * kept here is the column cache of TableColumns.
 */
#include "documents/DocumentReports.h"

#include <QHash>
#include <QRegularExpression>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSQL.h"
#include "framework/util/fwException.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "platform/sql/SqlLiteral.h"
#include "reports/dmFormatosDocumentos.h"
#include "reports/fwQueryPageReport.h"
#include "documents/TotalesFra.h"
#include "framework/data/fwSession.h"
#include "treasury/dmEfectos.h"
#include "shell/core/CompanyParameters.h"
#include "framework/data/fwQuery.h"

namespace talvo::documents {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool notBlank(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// The names, the fiscal one only when it is another name.
QStringList nameLines(const TAddressParts &parts)
{
    // The name goes in even when it is empty, so the first line of a block is always the name
    // line.
    QStringList lines {parts.name};
    // Names are compared trimmed and in upper case: "Taller Sol" with the fiscal name " TALLER SOL
    // " prints one line, with "Sol Nuevo" two.
    if (notBlank(parts.fiscalName) && parts.fiscalName.trimmed().toUpper() != parts.name.trimmed().toUpper())
        lines << parts.fiscalName;
    return lines;
}

// Street, town and country lines.
QStringList placeLines(const TAddressParts &parts)
{
    QStringList lines;
    if (notBlank(parts.address1))
        lines << parts.address1;
    if (notBlank(parts.address2))
        lines << parts.address2;
    QString town = parts.postalCode.trimmed() + u' ' + parts.town;
    if (notBlank(parts.province))
        town += QStringLiteral(" (") + parts.province + u')';
    // Unlike its neighbours, the town line is added without a test. Postal code "28001", town
    // "Getafe" and province "Madrid" give "28001 Getafe (Madrid)"; a blank province leaves out the
    // brackets.
    lines << town;
    if (notBlank(parts.country))
        lines << parts.country;
    return lines;
}

} // namespace

QVariant SingleKey(const QVariant &keys)
{
    // An empty list gives an invalid QVariant, and values after the first are ignored.
    return keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
}

bool SelectItemOrSkip(TfwDataComponent &dc, const QVariant &keys, bool &skip)
{
    // The result of the selection and the emptiness of the data set are both tested, and `skip` is
    // written on every call, so its earlier value does not matter.
    skip = !dc.SelectByPK(keys) || dc.IsEmpty();
    return !skip;
}

TReportVarFields InvoiceCalculatedFields(bool withBarCode)
{
    using dataset::FieldType;
    // The last value, where given, is the money flag: the four totals get the company's format in
    // NewReportVars, while the VAT and due date amounts are declared without it.
    TReportVarFields fields {
        {"Pagina", FieldType::Integer},
        {"Copia", FieldType::Integer},
        {"FechaImpresion", FieldType::DateTime},
        {"DireccionPostal", FieldType::String, 255},
        {"DireccionFiscal", FieldType::String, 255},
        {"SumaImportes", FieldType::BCD, 4, true},
        {"SumaOperaciones", FieldType::BCD, 4, true},
        {"SumaProductos", FieldType::BCD, 4, true},
        {"Total", FieldType::BCD, 4, true},
    };
    fields += VatRowFields();
    fields += TReportVarFields {
        {"Clave1Descripcion", FieldType::String, 40}, {"Clave2Descripcion", FieldType::String, 40}};
    static const char *const dueDates[6][2]
        = {{"Vto1Fecha", "Vto1Importe"}, {"Vto2Fecha", "Vto2Importe"}, {"Vto3Fecha", "Vto3Importe"},
            {"Vto4Fecha", "Vto4Importe"}, {"Vto5Fecha", "Vto5Importe"}, {"Vto6Fecha", "Vto6Importe"}};
    // One date and amount pair per due date. FillInvoiceDueDates builds the same names from a
    // counter, so its limit of six and this table must change together.
    for (const auto &due : dueDates) {
        fields << TReportVarField {due[0], FieldType::DateTime};
        fields << TReportVarField {due[1], FieldType::BCD, 4};
    }
    fields << TReportVarField {"FraOrigenSumaImportes", FieldType::BCD, 4};
    if (withBarCode)
        fields << TReportVarField {"TotalEAN13", FieldType::String, 13};
    return fields;
}

QString InvoiceNotesSelect(TfwConnection *connection, int company, const QString &headerTable, const QString &lineTable,
    const QStringList &notes, const QString &order)
{
    const QStringList cab = TableColumns(connection, headerTable);
    const QStringList lin = TableColumns(connection, lineTable);
    QStringList columns;
    for (const QString &c : cab)
        columns << headerTable + u'.' + SqlName(c);
    for (const QString &c : lin) {
        // Two columns of one name could not be told apart by field name. With Numero in both
        // tables the header's stays Numero and the line's is read as Numero_1; case is ignored in
        // the comparison.
        const bool twice = cab.contains(c, Qt::CaseInsensitive);
        columns << lineTable + u'.' + SqlName(c)
                + (twice ? QStringLiteral(" AS ") + SqlName(c + QStringLiteral("_1")) : QString());
    }
    QString sql = QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From ")
        + headerTable + QStringLiteral(" Left Join ") + lineTable + QStringLiteral(" ON (") + headerTable
        + QStringLiteral(".Empresa = ") + lineTable + QStringLiteral(".Empresa) AND (") + headerTable
        + QStringLiteral(".Numero = ") + lineTable + QStringLiteral(".Numero)") + QStringLiteral(" Where (")
        + headerTable + QStringLiteral(".Empresa = ") + QString::number(company) + QStringLiteral(") AND ")
        + headerTable + QStringLiteral(".Numero");
    // A comparison with null is not true for a row in standard SQL, so the statement still
    // describes the columns but returns nothing. The branch is needed because QuotedList would
    // give "()", which IN does not accept.
    if (notes.isEmpty())
        return sql + QStringLiteral(" = null");
    return sql + QStringLiteral(" in ") + QuotedList(notes) + QStringLiteral(" Order By ") + order;
}

int FillInvoiceDueDates(
    dataset::MemTable &calc, TdcEfectos &bills, int cartera, const QString &invoice, int &singleBill)
{
    // The order decides which bill lands in which pair: earliest due date first, and the lower
    // number first on equal dates.
    bills.SelectWhere(QVariantList {QStringLiteral("Cartera"), QStringLiteral("Factura")}, 0,
        QStringLiteral("FechaVto, Numero"), QVariantList {cartera, invoice},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    int count = 0;
    singleBill = 0;
    for (bills.First(); !bills.Eof(); bills.Next()) {
        ++count;
        singleBill = bills.Numero->AsInteger();
        // Bills after the sixth are counted but not written: eight bills fill six pairs and return
        // 8. With two bills, the fields of Vto3 to Vto6 are not touched.
        if (count <= 6) {
            calc.FieldByName(QStringLiteral("Vto%1Fecha").arg(count))->setValue(bills.FechaVto->Value());
            calc.FieldByName(QStringLiteral("Vto%1Importe").arg(count))->setValue(bills.ImporteInicial->Value());
        }
    }
    // During the loop `singleBill` holds the latest number read, so it is cleared again unless
    // that bill was the only one.
    if (count != 1)
        singleBill = 0;
    return count;
}

void OfferDataSets(reports::TfwQueryPageReport &report, const QStringList &names)
{
    // The search covers the QObject descendants of the report, so a data set must have the report
    // among its parents to be found. The match is on Name() and is case sensitive.
    const QList<dataset::DataSet *> all = report.findChildren<dataset::DataSet *>();
    for (const QString &name : names) {
        dataset::DataSet *found = nullptr;
        for (dataset::DataSet *ds : all)
            if (ds->Name() == name) {
                found = ds;
                break;
            }
        // A wrong name stops a debug build here; where assertions are disabled the name is passed
        // over and the rest are still offered.
        Q_ASSERT_X(found, "OfferDataSets", qPrintable(name));
        if (found)
            report.DataSets().Add(found);
    }
}

TReportVarFields VatRowFields()
{
    using dataset::FieldType;
    // The names run row by row, which is also the order a designer shows. SetVatRow composes them
    // as prefix plus row number, so a renamed field has to change in both places.
    static const char *const names[3][5] = {{"Base1", "IVA1", "CuotaIVA1", "RE1", "CuotaRE1"},
        {"Base2", "IVA2", "CuotaIVA2", "RE2", "CuotaRE2"}, {"Base3", "IVA3", "CuotaIVA3", "RE3", "CuotaRE3"}};
    TReportVarFields fields;
    for (const auto &row : names)
        for (const char *name : row)
            fields << TReportVarField {name, FieldType::BCD, 4};
    return fields;
}

dataset::MemTable *NewReportVars(
    QObject *owner, const QString &name, const TReportVarFields &fields, const QString &moneyFormat)
{
    // `owner` becomes the QObject parent and deletes the table with itself; the caller gets a
    // pointer it need not delete.
    auto *table = new dataset::MemTable(owner);
    table->setObjectName(name);
    for (const TReportVarField &def : fields) {
        dataset::Field *field = dataset::createField(def.type, table);
        field->setFieldName(QString::fromLatin1(def.name));
        // A size of 0 means none was declared, and the field keeps the size its type starts with.
        if (def.size > 0)
            field->setSize(def.size);
        if (def.money)
            field->setDisplayFormat(moneyFormat);
        // The field joins the table after its name, size and format are set, and in list order.
        // CreateTable comes after the loop because it builds the table from the fields attached by
        // then.
        field->setDataSet(table);
    }
    table->CreateTable();
    return table;
}

void NewReportVarsRow(dataset::MemTable &table)
{
    if (!table.Active())
        table.Open();
    // A row still being edited is discarded, not posted, so values set on it since the last post
    // are lost.
    if (table.IsEditing())
        table.Cancel();
    table.Insert();
}

void SetVatRow(dataset::MemTable &vars, int row, Currency base, Currency vatPercent, Currency vatAmount,
    Currency surchargePercent, Currency surchargeAmount)
{
    // `row` is the suffix of the field names: 2 writes Base2, IVA2, CuotaIVA2, RE2 and CuotaRE2.
    // Only 1 to 3 are declared by VatRowFields.
    const QString n = QString::number(row);
    vars.FieldByName(QStringLiteral("Base") + n)->setValue(QVariant::fromValue(base));
    vars.FieldByName(QStringLiteral("IVA") + n)->setValue(QVariant::fromValue(vatPercent));
    vars.FieldByName(QStringLiteral("CuotaIVA") + n)->setValue(QVariant::fromValue(vatAmount));
    vars.FieldByName(QStringLiteral("RE") + n)->setValue(QVariant::fromValue(surchargePercent));
    vars.FieldByName(QStringLiteral("CuotaRE") + n)->setValue(QVariant::fromValue(surchargeAmount));
}

void SetVatRows(dataset::MemTable &vars, const TTotalesFra &totals)
{
    // Groups count from 0 and field rows from 1. A fourth group has no fields and is left out;
    // with fewer than three, the remaining rows are not written.
    for (int i = 0; i < totals.Bases.Count() && i < 3; ++i) {
        const TBaseIVA &group = totals.Bases.GetItem(i);
        SetVatRow(vars, i + 1, group.BaseImponible, group.PorcIVA, group.CuotaIVA, group.PorcRE, group.CuotaRE);
    }
}

QString FiscalAddressText(const TAddressParts &parts)
{
    return (nameLines(parts) + placeLines(parts)).join(kCrLf);
}

QString PostalAddressText(const TAddressParts &parts, const QString &postalAddress)
{
    if (!notBlank(postalAddress))
        return FiscalAddressText(parts);
    // The postal address goes in as one piece with its own line breaks, replacing street, town and
    // country but not the names.
    return (nameLines(parts) << postalAddress).join(kCrLf);
}

QString ShippingAddressText(const TAddressParts &parts)
{
    return (QStringList {parts.name} + placeLines(parts)).join(kCrLf);
}

QString CountryText(TdcPaises &countries, const QString &code)
{
    // The selection comes before the blank test, so `countries` is moved for a blank code too and
    // does not stay on the country of an earlier call.
    countries.SelectByPK(code);
    if (!notBlank(code))
        return QString();
    if (countries.Active() && !countries.IsEmpty()) {
        const QString description = countries.DataSet()->FieldByName(QStringLiteral("Descripcion"))->AsString();
        if (!description.isEmpty())
            return description;
    }
    return code;
}

QString ClassificationText(TdcTablasClasificacion &tables, const QString &table, const QString &code)
{
    // An empty code returns before the lookup and leaves `tables` where it was, in contrast to
    // CountryText.
    if (code.isEmpty() || !tables.SelectByPK(QVariantList {table, code}) || tables.IsEmpty())
        return QString();
    return tables.DataSet()->FieldByName(QStringLiteral("Descripcion"))->AsString();
}

void SetupDocumentQuery(TfwQueryMaker &maker, const QString &table, const QString &partyColumn,
    const QString &partyTable, const QString &field, const QString &expression)
{
    // A left join keeps documents whose party code has no row in the party's table.
    maker.Joins().Add(table, partyColumn, partyTable, QStringLiteral("Codigo"), jtLeft);
    // Table, field and expression must all be equal, case included. A filter on the same field
    // with another expression does not count, and the new one is added beside it.
    for (int i = 0; i < maker.Filters().Count(); ++i) {
        const TfwQueryFilter *f = maker.Filters().GetItem(i);
        if (f->TableName == table && f->FieldName == field && f->Expression == expression)
            return;
    }
    maker.Filters().Add(table, field)->Expression = expression;
}

void AddFormatOption(TfwInputFields &options)
{
    TfwInputField *format = options.Add(QStringLiteral("Formato"), QStringLiteral("Formato"), TfwInputField::vtText);
    if (!format)
        return;
    format->SetLookupClass(QStringLiteral("TluFormatosDocumentosCab"));
    format->SetValue(QStringLiteral("Estandard"));
}

QString FormatOptionValue(TfwInputFields &options)
{
    const TfwInputField *format = options.FindField(QStringLiteral("Formato"));
    return format ? format->GetAsString() : QString();
}

bool LoadDocumentFormat(TdcFormatosDocumentosLin &formats, const QString &format, int documentType, QString &text)
{
    if (!formats.SelectByPK(QVariantList {format, documentType}) || formats.IsEmpty())
        return false;
    // Assigned only after the design was found, so a caller can put a fallback in `text`
    // beforehand.
    text = formats.Objeto->AsString();
    return true;
}

QString FormatDescriptionValue(const pagereport::TfwQuickReport *format, const QString &name)
{
    if (!format)
        return QString();
    for (const QString &line : format->Description()) {
        const qsizetype eq = line.indexOf(u'=');
        // The split is at the first equals sign, so "Titulo = A=B" gives "A=B". A line that starts
        // with the sign has no name and is passed over; the first matching line wins, even with an
        // empty value.
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QStringList TableColumns(TfwConnection *connection, const QString &table)
{
    // Read once per table: the columns do not change while the program runs.
    static QHash<QString, QStringList> known;
    // Upper case makes differently written names of one table share an entry.
    const QString key = table.toUpper();
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    TfwQuery query;
    query.SetDBConnection(connection);
    // The condition is false for every row, so the query brings back the field list without data.
    query.SetSQLText(QStringLiteral("SELECT * FROM ") + SqlName(table) + QStringLiteral(" WHERE 1 = 0"));
    query.Open();
    QStringList columns;
    for (const dataset::Field *field : query.Fields())
        columns << field->FieldName();
    query.Close();
    known.insert(key, columns);
    return columns;
}

std::optional<QString> CheckedLineOrder(const QString &text, const QList<TOrderTable> &tables)
{
    // The pattern must cover a whole item, so an expression, a function call, a number or a
    // bracketed name fails it. Groups 1, 2 and 3 are table, column and direction.
    static const QRegularExpression item(
        QStringLiteral("^\\s*(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QStringList out;
    for (const QString &part : text.split(u',')) {
        const QRegularExpressionMatch m = item.match(part);
        // One bad item rejects the whole order, and so does an empty one: "Orden," splits into
        // "Orden" and an empty item.
        if (!m.hasMatch())
            return std::nullopt;
        const QString tableName = m.captured(1);
        const QString column = m.captured(2);
        const TOrderTable *found = nullptr;
        QString columnName;
        for (const TOrderTable &t : tables) {
            // Without a table name every table is tried in the given order and the first with the
            // column wins, so callers should list the preferred table first.
            if (!tableName.isEmpty() && t.name.compare(tableName, Qt::CaseInsensitive) != 0)
                continue;
            for (const QString &c : t.columns)
                if (c.compare(column, Qt::CaseInsensitive) == 0) {
                    found = &t;
                    columnName = c;
                    break;
                }
            if (found)
                break;
        }
        if (!found)
            return std::nullopt;
        // The names come from `tables`, not from the stored text, of which only the direction is
        // carried over. With a table Lin that has a column Orden, "lin.orden desc" becomes
        // "[Lin].[Orden] DESC".
        QString written = SqlName(found->name) + u'.' + SqlName(columnName);
        if (!m.captured(3).isEmpty())
            written += u' ' + m.captured(3).toUpper();
        out << written;
    }
    return out.join(QStringLiteral(", "));
}

QString QuotedList(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &v : values)
        quoted << sql::quotedString(v);
    return u'(' + quoted.join(QStringLiteral(", ")) + u')';
}

QString DocumentMailAddress(TDocumentMailChoice choice, const QString &email1, const QString &email2)
{
    const QString first = email1.trimmed();
    const QString second = email2.trimmed();
    switch (choice) {
    case TDocumentMailChoice::SecondElseFirst:
        return second.isEmpty() ? first : second;
    case TDocumentMailChoice::Both:
        // With one address missing, joining the two gives just the other, or nothing when both are
        // blank, so no stray semicolon appears.
        if (first.isEmpty() || second.isEmpty())
            return first + second;
        return first + u';' + second;
    default:
        return first.isEmpty() ? second : first;
    }
}

int LineLabelCount(Currency unidades)
{
    const std::int64_t raw = unidades.raw();
    if (raw <= 0)
        return 0;
    // Currency is a scaled integer, so whole units and remainder are split exactly, without
    // floating point.
    std::int64_t whole = raw / Currency::Scale;
    const std::int64_t rest = raw % Currency::Scale;
    const std::int64_t half = Currency::Scale / 2;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0, while
    // anything above the half, such as 2.6, goes up to 3.
    if (rest > half || (rest == half && whole % 2 != 0))
        ++whole;
    return int(whole);
}

int LabelCopies(int copias)
{
    // Values out of range are not clamped to the nearest limit: 101 gives 1, not 100.
    return copias < 1 || copias > 100 ? 1 : copias;
}

void AddLabelCopiesOption(TfwInputFields &options, int value)
{
    if (TfwInputField *copies
        = options.Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger))
        copies->SetValue(value);
}

int LabelCopiesOption(TfwInputFields &options)
{
    const TfwInputField *copies = options.FindField(QStringLiteral("Copias"));
    // Text that is not a number converts to 0, which LabelCopies turns into 1.
    return LabelCopies(copies ? copies->GetValue().toInt() : 1);
}

} // namespace talvo::documents
