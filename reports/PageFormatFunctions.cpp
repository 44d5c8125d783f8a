/*
 * Implements the functions that page format expressions can call and registers them in the global
 * expression library. Each one receives its evaluated arguments and answers a result or an error
 * value. Number and date texts go through AmountToWords, while the field look-up reads the
 * database with names taken from the format. That look-up is the one function with state: a
 * connection, a query and the last table name found, shared by its calls.
 */
#include "reports/PageFormatFunctions.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwReportConstants.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/Field.h"
#include "platform/pagereport/PageExpression.h"
#include "reports/AmountToWords.h"

namespace talvo::reports {

using pagereport::TEvArgs;
using pagereport::TEvResult;

namespace {

const QString kFormatFunctionVendor = QStringLiteral("Talvo");

// A first argument that is no number counts as 0 and reads CERO. Without a second argument the
// language is Spanish, and the gender is masculine in both languages. Another language code makes
// AmountToWords abort, which is not turned into an error value here.
TEvResult evNumberToText(const TEvArgs &args)
{
    if (args.isEmpty())
        return TEvResult::MakeError();
    const double value = args[0].IsNumber() ? args[0].AsFloat() : 0;
    const int language = args.size() > 1 ? static_cast<int>(args[1].AsFloat()) : 1;
    QString words;
    AmountToWords(language, 1, words, value);
    return TEvResult::FromString(words);
}

// The day is spelled in lower case and the year stays in digits: 5 March 2024 in Spanish gives
// "cinco de marzo de 2024".
TEvResult evDateToText(const TEvArgs &args)
{
    if (args.isEmpty())
        return TEvResult::MakeError();
    const QDate date = ParseUserDate(args[0].AsText()).date();
    const int language = args.size() > 1 ? static_cast<int>(args[1].AsFloat()) : 1;
    static const char *const spanish[] = {"de enero", "de febrero", "de marzo", "de abril", "de mayo", "de junio",
        "de julio", "de agosto", "de septiembre", "de octubre", "de noviembre", "de diciembre"};
    static const char *const catalan[] = {"de gener", "de febrer", "de març", "d'abril", "de maig", "de juny",
        "de juliol", "d'agost", "de setembre", "d'octubre", "de novembre", "de desembre"};
    // An invalid date has month 0, which would index the month names at -1 below.
    if (!date.isValid())
        return TEvResult::MakeError();
    QString day;
    AmountToWords(language, 1, day, date.day());
    // AmountToWords has already aborted on a code other than 1 or 2, so what is left besides
    // Spanish is Catalan.
    const char *month = (language == 1 ? spanish : catalan)[date.month() - 1];
    return TEvResult::FromString(day.toLower() + QLatin1Char(' ') + QString::fromUtf8(month) + QStringLiteral(" de ")
        + QString::number(date.year()));
}

// Text is parsed as a date and formatted, with "c" as the default format. Text that cannot be
// converted returns the conversion message as the result, so it appears where the date would; an
// argument of another kind gives empty text.
TEvResult evFormatDateTime(const TEvArgs &args)
{
    if (args.isEmpty())
        return TEvResult::MakeError();
    QString result;
    if (args[0].kind == TEvResult::String) {
        try {
            const QDateTime value = ParseUserDateLoose(args[0].text);
            result = FormatDateTime(args.size() > 1 ? args[1].AsText() : QStringLiteral("c"), value);
        } catch (const ConvertError &e) {
            result = e.message();
        }
    }
    return TEvResult::FromString(result);
}

// Takes exactly one numeric argument; text is refused rather than counted as 0.
TEvResult evAbsValue(const TEvArgs &args)
{
    if (args.size() != 1 || !args[0].IsNumber())
        return TEvResult::MakeError(QStringLiteral("Invalid argument to ABS function"));
    return TEvResult::FromFloat(std::abs(args[0].AsFloat()));
}

// What fwGetField refuses to read or to look up by: every column of the
// program's own tables (names starting with "_"), the login hashes, and the
// settings that hold secrets (the company's and the users' parameters,
// customers' web passwords, keys and tokens).
bool pageFormatFieldDenied(const QString &tableName, const QString &columnName)
{
    if (tableName.startsWith(u'_'))
        return true;
    if (tableName.compare(QLatin1String("Usuarios"), Qt::CaseInsensitive) == 0
        && columnName.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
        return true;
    if (columnName.compare(QLatin1String("Parametros"), Qt::CaseInsensitive) == 0)
        return true;
    // Matches parts of names in either case, so a column called ApiToken is refused too. The list
    // is read as UTF-8 because of the ñ.
    for (const char *secret : {"password", "contrasenya", "contraseña", "token", "secret"})
        if (columnName.contains(QString::fromUtf8(secret), Qt::CaseInsensitive))
            return true;
    return false;
}

// The look-up keeps its own connection and query from its first use. Table
// and field names come from formats: only a table of the database and its own
// columns are accepted (by their catalogue spelling), the key value is bound.
class TEvGetFieldLookUp {
public:
    explicit TEvGetFieldLookUp(std::function<int()> company)
        : m_company(std::move(company))
    {
    }

    // Exceptions from the database become error values, so a failed look-up is reported as the
    // result of the expression instead of leaving its evaluation.
    TEvResult operator()(const TEvArgs &args)
    {
        if (args.size() != 4)
            return TEvResult::MakeError();
        try {
            return lookUp(args);
        } catch (const MessageError &e) {
            return TEvResult::MakeError(e.message());
        } catch (const std::exception &e) {
            return TEvResult::MakeError(QString::fromUtf8(e.what()));
        }
    }

private:
    TEvResult lookUp(const TEvArgs &args)
    {
        // Created on the first look-up rather than at registration, so formats that do not use the
        // function open no connection. A connection found closed is opened again.
        if (!m_connection) {
            m_connection = std::make_unique<TfwConnection>();
            m_query = std::make_unique<TfwQuery>();
            m_query->SetDBConnection(m_connection.get());
        }
        if (!m_connection->Connected())
            m_connection->Open();
        const QString table = args[0].AsText().trimmed();
        // Must come before the checks below: it also sets m_tableName. When it returns nothing,
        // m_tableName may still hold the table of an earlier call, so the empty list has to end
        // the look-up.
        const QStringList columns = tableColumns(table);
        const QString field = columnOf(columns, args[1].AsText());
        const QString keyField = columnOf(columns, args[2].AsText());
        if (columns.isEmpty() || field.isEmpty() || keyField.isEmpty())
            return TEvResult::MakeError();
        // The key column is checked as well as the one read, since a row found by a hidden value
        // would reveal that value.
        for (const QString &column : {field, keyField})
            if (pageFormatFieldDenied(m_tableName, column))
                return TEvResult::MakeError(QStringLiteral("fwGetField no puede leer %1.%2").arg(m_tableName, column));
        const TEvResult &key = args[3];
        if (key.kind != TEvResult::Integer && key.kind != TEvResult::String)
            return TEvResult::MakeError();

        m_query->Close();
        m_query->SQL().Clear();
        // SQL parameters cannot stand for names, so table and columns go into the text in their
        // catalogue spelling, through SqlName. The key value is bound.
        m_query->SQL() << QStringLiteral("SELECT ") + SqlName(field) << QStringLiteral("FROM") << SqlName(m_tableName)
                       << QStringLiteral("WHERE") << SqlName(keyField) + QStringLiteral(" = :@Valor");
        const QString upper = table.toUpper();
        // These two tables are read without a company filter; other tables are limited to rows of
        // the current company.
        const bool shared = upper == u"USUARIOS" || upper == u"INCOTERMS";
        if (!shared)
            m_query->SQL() << QStringLiteral("\t    AND Empresa = :@Empresa");
        // The bound type follows the key's kind, so an integer key is compared as a number.
        m_query->ParamByName(QStringLiteral("@Valor"))
            ->setValue(key.kind == TEvResult::Integer ? QVariant(key.intValue) : QVariant(key.text));
        if (!shared)
            m_query->ParamByName(QStringLiteral("@Empresa"))->setValue(m_company());
        m_query->Open();
        QString result;
        // A key without a row gives empty text, not an error; of several rows the first one
        // counts.
        if (!m_query->Eof())
            result = m_query->Fields().value(0)->AsString();
        m_query->Close();
        return TEvResult::FromString(result);
    }

    // The table's columns; empty when no such table is in the database.
    QStringList tableColumns(const QString &table)
    {
        // Letters, digits and underscores, not starting with a digit; other names are turned away
        // before the catalogue is asked.
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!identifier.match(table).hasMatch())
            return {};
        TfwQuery catalog;
        catalog.SetDBConnection(m_connection.get());
        catalog.SQL() << QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS")
                      << QStringLiteral("WHERE LOWER(TABLE_NAME) = LOWER(:@Tabla)")
                      << QStringLiteral("  AND TABLE_SCHEMA NOT IN ('pg_catalog', 'information_schema')")
                      << QStringLiteral("ORDER BY ORDINAL_POSITION");
        catalog.ParamByName(QStringLiteral("@Tabla"))->setValue(table);
        catalog.Open();
        QStringList columns;
        for (; !catalog.Eof(); catalog.Next()) {
            // The catalogue's spelling replaces the one typed in the format, because the query
            // compares names in lower case.
            m_tableName = catalog.Fields().value(0)->AsString();
            columns << catalog.Fields().value(1)->AsString();
        }
        catalog.Close();
        return columns;
    }

    // Ignores case and outer blanks and returns the column as the catalogue spells it, or an empty
    // text when the table lacks it.
    static QString columnOf(const QStringList &columns, const QString &name)
    {
        const QString wanted = name.trimmed();
        for (const QString &c : columns) {
            if (c.compare(wanted, Qt::CaseInsensitive) == 0)
                return c;
        }
        return QString();
    }

    // Declared before the query that uses it, so the query is destroyed first.
    std::unique_ptr<TfwConnection> m_connection;
    std::unique_ptr<TfwQuery> m_query;
    std::function<int()> m_company;
    // Valid after tableColumns has returned a list that is not empty.
    QString m_tableName;
};

} // namespace

void RegisterPageFormatFunctions(std::function<int()> company)
{
    auto &lib = pagereport::TEvFunctionLibrary::Global();
    lib.Register({QStringLiteral("fwNumberToText"),
        QStringLiteral("NumberToText(<X>, <Idiona>)|Convierte un número en Texto - Idioma 1: Castellano; 2: Català"),
        QStringLiteral("7NN"), kFormatFunctionVendor, evNumberToText});
    lib.Register({QStringLiteral("fwDateToText"),
        QStringLiteral("DateToText(<X>, <Idiona>)|Convierte un número en Texto - Idioma 1: Castellano; 2: Català"),
        QStringLiteral("7NN"), kFormatFunctionVendor, evDateToText});
    // The look-up owns its connection through unique_ptr and cannot be copied, while a
    // std::function needs a copyable target. The shared pointer solves this, and copies of the
    // function share one connection.
    auto getField = std::make_shared<TEvGetFieldLookUp>(std::move(company));
    lib.Register({QStringLiteral("fwGetField"),
        QStringLiteral("fwGetField(<Tabla>, <Campo>, <CampoClave>, <ValorClave>)|Devuelve el valor de un campo"),
        QStringLiteral("7SSSS"), kFormatFunctionVendor, [getField](const TEvArgs &args) { return (*getField)(args); }});
    lib.Register({QStringLiteral("fwFormatDateTime"),
        QStringLiteral("FormatDateTime(<Fecha>, <Formato>)|FormatDateTime formats the TDateTime value given by "
                       "DateTime using the format given by Format"),
        QStringLiteral("7NS"), kFormatFunctionVendor, evFormatDateTime});
    lib.Register({QStringLiteral("ABS"), QStringLiteral("ABS(<X>)|Returns Absolute Value of <X>"), QStringLiteral("2N"),
        kFormatFunctionVendor, evAbsValue});
}

void InstallPageFormatGlobals()
{
    // Names are resolved when an expression asks for them, not when the resolver is installed.
    pagereport::SetEvGlobalResolver([](const QString &name) { return ReportConstant(name); });
}

} // namespace talvo::reports
