/*
 * Imports accounting text files into the ledger as accounts, entries and entry lines. A shared
 * reader base holds the components for fiscal years, entries, lines and accounts, and each
 * importer parses a file line into a TfwRecord and feeds those components. The order of calls
 * matters: selectYear positions the fiscal year, appendEntry takes its number and dates from that
 * year, and appendLine attaches to the entry last appended. Each Import works inside one
 * transaction and commits as its last step, so an exception on the way leaves before the commit.
 * The free functions convert account codes and amounts, read the lines of a file and move a
 * finished file away.
 */
#include "interchange/LedgerImports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// An amount of the tab-separated layouts: "." read as the decimal point.
Currency ledgerImportAmount(const QString &text)
{
    // Each dot is replaced, so the text must not group thousands with dots. With a comma as the
    // separator "1234.56" is passed on as "1234,56", but "1.234,56" would become "1,234,56".
    QString s = text;
    s.replace(u'.', formatSettings().decimalSeparator);
    return CleanStrToCurr(s.trimmed());
}

// Entry dates are stored as a date and time, so the day is pinned to midnight.
QDateTime ledgerDayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

struct LedgerColumn {
    const char *name;
    quint16 width;
};

// Fields are added in the order of the list, which has to be the order of the columns in the file.
void ledgerLayout(TfwRecord &record, std::initializer_list<LedgerColumn> columns)
{
    record.RecordType = TfwRecord::rtDelimited;
    record.Separator = QStringLiteral("\t");
    for (const LedgerColumn &c : columns)
        record.AddField(QLatin1String(c.name), TfwRecordField::ftString, c.width);
}

// The field is dereferenced at once, so the name must be one of the columns added to the record.
// The value comes back with its blanks; ledgerTrimmed is the variant for codes, dates and numbers.
QString ledgerValue(const TfwRecord &record, const char *name)
{
    return record.FieldByName(QLatin1String(name))->Value();
}

QString ledgerTrimmed(const TfwRecord &record, const char *name)
{
    return ledgerValue(record, name).trimmed();
}

// A date as a user types it; an unreadable one names the line.
QDate ledgerDate(const QString &text, int lineNumber)
{
    QDate date;
    try {
        date = ParseUserDateOnly(text);
    } catch (const std::exception &) {
        // A parser exception is turned into a null date, so that both ways of failing end in the
        // one check below, with a message that names the line.
        date = QDate();
    }
    if (!date.isValid())
        RaiseStop(QStringLiteral("La fecha \"%1\" no es válida en la línea: %2").arg(text).arg(lineNumber));
    return date;
}

// Shared by ColumnNames and Import, so the published column list and the one that is read stay the
// same. The order is the order in the file.
const LedgerColumn kChartColumns[] = {{"Cuenta", 12}, {"Titulo", 100}, {"NIF", 20}, {"Direccion1", 50},
    {"Direccion2", 50}, {"Poblacion", 50}, {"CPostal", 15}, {"Provincia", 30}, {"Telefono1", 20}, {"Telefono2", 20},
    {"EMail", 100}, {"NombreComercial", 100}, {"Pais", 30}};

} // namespace

// Returns an empty string on success and the message to show otherwise; a failed move is not
// raised as an exception. The move is a copy followed by deleting the source.
QString MoveImportedFileToOk(const QString &fileName)
{
    const QFileInfo source(fileName);
    const QString folder = QDir::cleanPath(source.absolutePath());
    const QString okFolder = folder + QStringLiteral("/Ok/");
    const QString target = okFolder + source.fileName();
    bool moved = QDir().mkpath(okFolder);
    if (moved) {
        // QFile::copy does not overwrite, so a file of the same name from an earlier import has to
        // go first.
        if (QFile::exists(target))
            QFile::remove(target);
        moved = QFile::copy(source.absoluteFilePath(), target);
    }
    if (moved && !QFile::remove(source.absoluteFilePath())) {
        // The copy stays; the file beside it is the one still to move.
        QFile::remove(target);
        moved = false;
    }
    if (moved)
        return QString();
    return QStringLiteral("No se ha podido mover el archivo: ") + folder + u'/' + source.fileName()
        + QStringLiteral(" a la carpeta: ") + okFolder;
}

// Loads the whole file into memory, decoded as windows-1252, which gives callers the line count
// before they start on the lines.
QStringList ReadImportLines(const QString &fileName)
{
    QStringList lines;
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Encoding = QStringLiteral("windows-1252");
    file.Open();
    try {
        for (; !file.Eof(); file.Next())
            lines << file.TextLine;
    } catch (...) {
        // The file is closed on the failing path too, and the exception then goes on to the caller
        // unchanged.
        file.Close();
        throw;
    }
    file.Close();
    // A final 0x1A is the DOS end-of-file mark and not data. Alone on the last line it makes that
    // line disappear; after text only the mark is cut.
    if (!lines.isEmpty() && lines.last().endsWith(QChar(0x1A))) {
        lines.last().chop(1);
        if (lines.last().isEmpty())
            lines.removeLast();
    }
    return lines;
}

// Keeps the digits, turns the first comma into the decimal point and drops everything else,
// thousands dots included: "1.234,56-" gives the digits "1234.56" and the result -1234.56. Empty
// text, text without digits and text that does not parse all give zero, without an error.
Currency A3Amount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Currency();
    // The minus may stand before or after the number. It is noted here because the loop below
    // drops it.
    const bool negative = t.startsWith(u'-') || t.endsWith(u'-');
    QString digits;
    bool comma = false;
    for (const QChar c : t) {
        if (c.isDigit())
            digits += c;
        else if (c == u',' && !comma) {
            comma = true;
            digits += u'.';
        }
    }
    if (digits.isEmpty() || digits == u".")
        return Currency();
    Currency amount;
    if (!Currency::tryParse(digits, &amount))
        return Currency();
    return negative ? -amount : amount;
}

// Pads with zeros between the first four and the last three characters: "4300001" in a chart of 10
// digits becomes "4300" + "000" + "001". Codes of other lengths come back unchanged, and so does a
// 7-character code when the chart has 7 digits or fewer.
QString WidenSevenDigitAccount(const QString &code, int subaccountLength)
{
    if (code.size() != 7)
        return code;
    return code.left(4) + QString(std::max(0, subaccountLength - 7), u'0') + code.right(3);
}

namespace {

// The conversion without the refusal: what a heading code would become.
QString a3ConvertedShape(const QString &code, int subaccountLength)
{
    // Drops the fifth and sixth characters without looking at them: "430000000123" becomes
    // "4300000123". This is enough to recognise a heading; ConvertA3Account does the checking when
    // the row is booked.
    if (code.size() == 12 && subaccountLength == 10)
        return code.left(4) + code.right(6);
    return WidenSevenDigitAccount(code, subaccountLength);
}

} // namespace

QString ConvertA3Account(const QString &code, int subaccountLength)
{
    const QString c = code.trimmed();
    if (c.size() == 7)
        return WidenSevenDigitAccount(c, subaccountLength);
    if (c.size() == 12 && subaccountLength == 10) {
        // The two characters to be dropped must be zeros, or different accounts would fall
        // together: "430001000123" and "430000000123" would both become "4300000123".
        if (c.mid(4, 2) != u"00")
            RaiseStop(QStringLiteral("No es posible convetir la cuenta: ") + c);
        return c.left(4) + c.right(6);
    }
    return c;
}

// The components are all created on the same connection, the one on which each Import opens its
// transaction.
TLedgerImportReader::TLedgerImportReader(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QStringLiteral("ImpEjercicios"), connection, context);
    m_entries = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QStringLiteral("ImpAsientos"), connection, context);
    m_lines = TfwDataComponent::Create<TdcLDGAsientosLin>(this, QStringLiteral("ImpAsientosLin"), connection, context);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("ImpCuentas"), connection, context);
}

TLedgerImportReader::~TLedgerImportReader() = default;

// The first append on a component also opens it; later ones reuse the open component.
void TLedgerImportReader::appendRow(TfwDataComponent *component)
{
    if (component->Active())
        component->Append();
    else
        component->OpenAndAppend();
}

// Empty text clears the field instead of storing an empty string. On a row being edited this also
// removes the value it had.
void TLedgerImportReader::setText(TfwStringField *field, const QString &text)
{
    if (text.isEmpty())
        field->Clear();
    else
        field->setAsString(text);
}

// Components not opened yet are skipped, since a failure can come before the first append on some
// of them.
void TLedgerImportReader::cancelEdits(std::initializer_list<TfwDataComponent *> components)
{
    for (TfwDataComponent *component : components)
        if (component->Active())
            component->Cancel();
}

// Callers keep the returned scope in a local variable for as long as the phase runs.
TLedgerImportReader::TProgressScope TLedgerImportReader::beginProgress(const QString &phase, int count)
{
    if (Progress.begin)
        Progress.begin(phase, count);
    return TProgressScope {Progress};
}

void TLedgerImportReader::stepProgress(int position)
{
    if (Progress.step)
        Progress.step(position, QString::number(position));
}

int TLedgerImportReader::subaccountLength() const
{
    return CompanySettings(*m_accounts)->ContableSubcuentasLong;
}

int TLedgerImportReader::chartLevels() const
{
    return CompanySettings(*m_accounts)->ContableNivelesPC;
}

// Creates the fiscal year when it is missing and looks it up again. On return m_years stands on
// that year, which appendEntry relies on, and m_year changes only once the year has been found.
void TLedgerImportReader::selectYear(int year)
{
    if (!m_years->SelectByPK(year)) {
        m_years->AddFiscalYear(year);
        if (!m_years->SelectByPK(year))
            RaiseStop(QStringLiteral("No existe el ejercicio ") + QString::number(year));
    }
    m_year = year;
}

// Needs selectYear first. The number comes from the fiscal year, not from the imported file, and
// is remembered in m_entryNumber for the lines that follow.
int TLedgerImportReader::appendEntry(const QDate &date, int tipo)
{
    const int number = m_years->NextEntryNumber();
    appendRow(m_entries);
    m_entries->Ejercicio->setAsInteger(m_year);
    m_entries->Numero->setAsInteger(number);
    m_entries->Fecha->setAsDateTime(ledgerDayStart(date));
    m_entries->Tipo->setAsInteger(tipo);
    // The month depends on the entry type and on the opening and closing dates of the year as well
    // as on the date itself.
    m_entries->Mes->setAsInteger(CalcEntryMonth(
        tipo, date, m_years->FechaApertura->AsDateTime().date(), m_years->FechaCierre->AsDateTime().date()));
    m_entries->Post();
    m_entryNumber = number;
    return number;
}

// Leaves the new row unposted: the caller fills in account, sign and amount and then calls Post.
// The line number must not repeat within an entry.
void TLedgerImportReader::appendLine(int linea)
{
    appendRow(m_lines);
    m_lines->Ejercicio->setAsInteger(m_year);
    m_lines->Numero->setAsInteger(m_entryNumber);
    m_lines->Linea->setAsInteger(linea);
}

// Returns true only when the account was created. An existing account keeps its title, whatever
// title is passed.
bool TLedgerImportReader::ensureAccount(const QString &code, const QString &title)
{
    if (m_accounts->SelectByPK(code))
        return false;
    appendRow(m_accounts);
    m_accounts->Cuenta->setAsString(code);
    setText(m_accounts->Titulo, title);
    m_accounts->Post();
    return true;
}

// Line numbers passed to the callback start at 1, to match what a user sees in the file. An
// exception from the callback ends the loop.
void TLedgerImportReader::runLines(
    const QString &fileName, const QString &phase, const std::function<void(const QString &, int)> &each)
{
    const QStringList lines = ReadImportLines(fileName);
    const TProgressScope ending = beginProgress(phase, int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        stepProgress(i + 1);
        each(lines.at(i), i + 1);
    }
}

// ---------------------------------------------------------------------------
// Final balances

void TkvLDGImportarSaldosFinales::Import(const QString &fileName, int ejercicio)
{
    TfwRecord record;
    ledgerLayout(record, {{"Cuenta", 12}, {"Titulo", 50}, {"Debe", 20}, {"Haber", 20}});
    TAccountParameters params;
    params.levels = chartLevels();
    params.subaccountLength = subaccountLength();
    TfwTransaction transaction(*m_connection);
    bool entry = false;
    int linea = 0;
    runLines(fileName, QStringLiteral("Leyendo Fichero"), [&](const QString &text, int) {
        record.SetLine(text);
        const QString account = ledgerTrimmed(record, "Cuenta");
        // A line whose first column is not a valid account code is passed over without a message.
        if (!IsValidAccountCode(account, params))
            return;
        const QString title = ledgerValue(record, "Titulo");
        // Comes before the amounts are looked at, so an account with no balance is still created.
        ensureAccount(account, title);
        const Currency debit = ledgerImportAmount(ledgerValue(record, "Debe"));
        const Currency credit = ledgerImportAmount(ledgerValue(record, "Haber"));
        // A line can give two ledger lines: Debe 100 and Haber 40 become a D line of 100 and an H
        // line of 40. Zero amounts give none.
        for (const auto &[amount, sign] : {std::pair {debit, "D"}, std::pair {credit, "H"}}) {
            if (amount.raw() == 0)
                continue;
            // The entry is opened at the first amount that is not zero, so a file without balances
            // leaves no empty entry. All lines go into this one entry, dated on the closing day of
            // the year.
            if (!entry) {
                selectYear(ejercicio);
                appendEntry(m_years->FechaCierre->AsDateTime().date(), 1);
                entry = true;
            }
            appendLine(++linea);
            m_lines->Cuenta->setAsString(account);
            setText(m_lines->Concepto, title);
            m_lines->Signo->setAsString(QLatin1String(sign));
            m_lines->Importe->setAsCurrency(amount);
            m_lines->Post();
        }
    });
    transaction.Commit();
}

// ---------------------------------------------------------------------------
// Chart of accounts

QStringList TkvLDGImportarPlanContable::ColumnNames()
{
    QStringList names;
    for (const LedgerColumn &c : kChartColumns)
        names << QLatin1String(c.name);
    return names;
}

void TkvLDGImportarPlanContable::Import(const QString &fileName)
{
    TfwRecord record;
    // No Separator is set here, unlike the tab in ledgerLayout, so the record's own default
    // applies.
    record.RecordType = TfwRecord::rtDelimited;
    for (const LedgerColumn &c : kChartColumns)
        record.AddField(QLatin1String(c.name), TfwRecordField::ftString, c.width);
    TAccountParameters params;
    params.levels = chartLevels();
    params.subaccountLength = subaccountLength();
    TdcLDGCuentas *a = m_accounts;
    // Pairs each file column with its account field. Cuenta is left out because it is the key and
    // is set only on a new row.
    const std::pair<const char *, TfwStringField *> fields[] = {{"Titulo", a->Titulo}, {"NIF", a->NIF},
        {"Direccion1", a->DirFiscal1}, {"Direccion2", a->DirFiscal2}, {"Poblacion", a->Poblacion},
        {"CPostal", a->CPostal}, {"Provincia", a->Estado}, {"Telefono1", a->Telefono1}, {"Telefono2", a->Telefono2},
        {"EMail", a->EMail1}, {"NombreComercial", a->NombreComercial}, {"Pais", a->Pais}};
    TfwTransaction transaction(*m_connection);
    runLines(fileName, QStringLiteral("Leyendo Fichero"), [&](const QString &text, int) {
        record.SetLine(text);
        const QString account = WidenSevenDigitAccount(ledgerTrimmed(record, "Cuenta"), params.subaccountLength);
        if (account.isEmpty() || !IsValidAccountCode(account, params))
            return;
        // Existing accounts are updated, not skipped as in ensureAccount. Since setText clears on
        // empty text, an empty column in the file wipes the stored value.
        if (a->SelectByPK(account)) {
            a->Edit();
        } else {
            appendRow(a);
            a->Cuenta->setAsString(account);
        }
        for (const auto &[name, field] : fields)
            setText(field, ledgerValue(record, name));
        a->Post();
    });
    transaction.Commit();
}

// ---------------------------------------------------------------------------
// Journal

void TkvLDGImportarDiario::Import(const QString &fileName, int ejercicio)
{
    TfwRecord record;
    ledgerLayout(record,
        {{"Asiento", 12}, {"Fecha", 12}, {"Cuenta", 12}, {"Centro", 12}, {"Concepto", 50}, {"Documento", 25},
            {"Debe", 20}, {"Haber", 20}});
    const int length = subaccountLength();
    TfwTransaction transaction(*m_connection);
    // A starting value unlike any entry number, so that the first numbered line opens an entry.
    QString last = QStringLiteral("ZZZZZZZZZZZ");
    bool entry = false;
    int linea = 0;
    runLines(fileName, QStringLiteral("Leyendo Fichero"), [&](const QString &text, int lineNumber) {
        record.SetLine(text);
        const QString number = ledgerValue(record, "Asiento");
        const QString account = WidenSevenDigitAccount(ledgerTrimmed(record, "Cuenta"), length);
        if (number.trimmed().isEmpty() && account.isEmpty())
            return;
        // A new entry starts when the number differs from that of the last numbered line; a blank
        // number continues the current entry. Numbers 5, blank, 5, 6 give two entries, and a 5
        // after the 6 would open a third. The date is read only on the line that opens the entry.
        if (number != last && !number.trimmed().isEmpty()) {
            last = number;
            const QDate date = ledgerDate(ledgerTrimmed(record, "Fecha"), lineNumber);
            selectYear(ejercicio);
            appendEntry(date, 1);
            entry = true;
            linea = 0;
        }
        const Currency debit = ledgerImportAmount(ledgerValue(record, "Debe"));
        const Currency credit = ledgerImportAmount(ledgerValue(record, "Haber"));
        const bool amounts = debit.raw() != 0 || credit.raw() != 0;
        // Lines need an entry to hang from and amounts an account to post to.
        if (!entry && (amounts || !account.isEmpty()))
            RaiseStop(QStringLiteral("La línea %1 no tiene un asiento al que pertenecer").arg(lineNumber));
        // A line with a number but no account or amounts is accepted: it has opened its entry
        // above and has nothing to post.
        if (account.isEmpty()) {
            if (amounts)
                RaiseStop(QStringLiteral("La línea %1 tiene importes sin cuenta").arg(lineNumber));
            return;
        }
        ensureAccount(account, QStringLiteral("Creada automaticamente por la importación del Diario"));
        for (const auto &[amount, sign] : {std::pair {debit, "D"}, std::pair {credit, "H"}}) {
            if (amount.raw() == 0)
                continue;
            appendLine(++linea);
            m_lines->Cuenta->setAsString(account);
            setText(m_lines->Centro, ledgerValue(record, "Centro"));
            setText(m_lines->Concepto, ledgerValue(record, "Concepto"));
            setText(m_lines->Documento, ledgerValue(record, "Documento"));
            m_lines->Signo->setAsString(QLatin1String(sign));
            m_lines->Importe->setAsCurrency(amount);
            m_lines->Post();
        }
    });
    transaction.Commit();
}

// ---------------------------------------------------------------------------
// A3 ledger

namespace {

// One movement or balance of the listing. The account is the code as the file has it, converted
// only in phase 2, and the line number is kept because sorting loses the file order that error
// messages refer to.
struct A3Row {
    QString account;
    QString title;
    QDate date; // none: a balance of the opening entry
    QString concepto;
    QString document;
    Currency debit;
    Currency credit;
    int line = 0;
};

} // namespace

void TkvLDGA3::Import(const QString &fileName, int ejercicio)
{
    TfwRecord record;
    ledgerLayout(record,
        {{"Cuenta", 12}, {"Titulo", 50}, {"Punt", 5}, {"Fecha", 12}, {"Concepto", 50}, {"Documento", 25}, {"Debe", 20},
            {"Haber", 20}, {"Saldo", 20}, {"Contrapartida", 12}});
    TAccountParameters params;
    params.levels = chartLevels();
    params.subaccountLength = subaccountLength();
    TfwTransaction transaction(*m_connection);

    // Phase 1: the listing into rows.
    std::vector<A3Row> rows;
    // Carried from one line to the next: a heading sets them, and the rows below it belong to that
    // account until another heading comes.
    QString account, title;
    runLines(fileName, QStringLiteral("Fase 1 de 2 - Leyendo Mayor"), [&](const QString &text, int lineNumber) {
        record.SetLine(text);
        const QString heading = ledgerTrimmed(record, "Cuenta");
        // A heading's code counts when it is one once converted: the 7- and
        // 12-digit codes of other charts are what the conversion is for.
        if (!heading.isEmpty() && IsValidAccountCode(a3ConvertedShape(heading, params.subaccountLength), params)) {
            account = heading;
            title = ledgerTrimmed(record, "Titulo");
        }
        // Only lines with a numeric Saldo become rows; the rest are headings or text of the
        // listing.
        const QString balance = ledgerTrimmed(record, "Saldo");
        if (balance.isEmpty() || !IsNumericText(balance))
            return;
        A3Row row {.account = account,
            .title = title,
            .date = {},
            .concepto = {},
            .document = ledgerTrimmed(record, "Documento").left(15),
            .debit = A3Amount(ledgerValue(record, "Debe")),
            .credit = A3Amount(ledgerValue(record, "Haber")),
            .line = lineNumber};
        const QString date = ledgerTrimmed(record, "Fecha");
        if (!date.isEmpty()) {
            row.date = ledgerDate(date, lineNumber);
            QString concepto = ledgerTrimmed(record, "Concepto");
            const QString counterpart = ledgerTrimmed(record, "Contrapartida");
            if (!counterpart.isEmpty())
                concepto += QStringLiteral(" (") + counterpart + u')';
            // The cut comes after the counterpart is added, so a long concept can lose part or all
            // of it.
            row.concepto = concepto.left(50);
        } else if (ledgerValue(record, "Concepto").toUpper().contains(QLatin1String("TOT"))) {
            // An undated total line has a balance too and would otherwise be booked as an opening
            // balance.
            return;
        }
        rows.push_back(row);
    });

    // Phase 2: one entry per date, undated rows first; rows of one date and
    // account keep their order in the file.
    std::stable_sort(rows.begin(), rows.end(), [](const A3Row &a, const A3Row &b) {
        // Two undated rows have equal dates, so at most one of the two is undated here, and that
        // one goes first.
        if (a.date != b.date)
            return !a.date.isValid() || (b.date.isValid() && a.date < b.date);
        return a.account < b.account;
    });
    const TProgressScope ending = beginProgress(QStringLiteral("Fase 2 de 2 - Creando Asientos"), int(rows.size()));
    // Outside the try below, so a year that cannot be selected ends the import instead of being
    // asked about for each row.
    selectYear(ejercicio);
    // Needed because an undated first row has the same null date as lastDate; comparing dates
    // alone would open no entry for it.
    bool started = false;
    QDate lastDate;
    QString lastAccount = QStringLiteral("z!");
    int linea = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const A3Row &row = rows[i];
        stepProgress(int(i) + 1);
        try {
            if (!started || row.date != lastDate) {
                started = true;
                lastDate = row.date;
                // Undated rows go into an entry of type 0 on the opening day of the year, dated
                // ones into an entry of type 1 on their own date.
                const QDate date = row.date.isValid() ? row.date : m_years->FechaApertura->AsDateTime().date();
                appendEntry(date, row.date.isValid() ? 1 : 0);
                linea = 0;
            }
            // Lines are numbered 10000, 20000 and so on within an entry. The step is taken before
            // the checks, so a row that fails leaves a gap.
            linea += 10000;
            const QString code = ConvertA3Account(row.account, params.subaccountLength);
            // The code is empty when a row came before any recognised heading.
            if (code.isEmpty() || code.size() > 10)
                RaiseStop(QStringLiteral("Longitud de Cuenta Incorrecta en línea: ") + QString::number(row.line));
            // Rows are sorted by account within a date, so a run of the same account is looked up
            // once.
            if (code != lastAccount) {
                lastAccount = code;
                if (m_accounts->SelectByPK(code)) {
                    // The listing's title replaces the stored one when they differ.
                    if (m_accounts->Titulo->AsString() != row.title) {
                        m_accounts->Edit();
                        setText(m_accounts->Titulo, row.title);
                        m_accounts->Post();
                    }
                } else {
                    ensureAccount(code, row.title);
                    // Climbs from the new account to the top of the chart, creating missing
                    // parents without a title, until there is no further parent.
                    for (QString parent = ParentAccountCode(code, params); !parent.isEmpty();
                         parent = ParentAccountCode(parent, params))
                        ensureAccount(parent, QString());
                }
            }
            appendLine(linea);
            m_lines->Cuenta->setAsString(code);
            // Balances of the opening entry carry no concept, so the account title stands in.
            setText(m_lines->Concepto, row.concepto.isEmpty() ? row.title : row.concepto);
            setText(m_lines->Documento, row.document);
            // Each row gives exactly one line: the debit if it is not zero, otherwise the credit.
            // A row with both at zero becomes an H line of zero.
            const bool debit = row.debit.raw() != 0;
            m_lines->Signo->setAsString(debit ? QStringLiteral("D") : QStringLiteral("H"));
            m_lines->Importe->setAsCurrency(debit ? row.debit : row.credit);
            m_lines->Post();
        } catch (const EAbort &) {
            // An abort is a decision to stop, so it passes through without being asked about
            // again.
            throw;
        } catch (const std::exception &e) {
            const MessageError *message = dynamic_cast<const MessageError *>(&e);
            const QString text = message ? message->message() : QString::fromUtf8(e.what());
            // Drops the half-filled rows, so that the next append does not meet a pending edit.
            // Rows posted earlier are kept.
            cancelEdits({m_lines, m_entries, m_accounts});
            // A code that failed is looked up again on the next row.
            lastAccount = QStringLiteral("z!");
            // A yes moves on to the next row without this one. A no aborts from inside the
            // handler, which leaves the loop before the commit.
            if (!AskYes(Ask,
                    QStringLiteral("Error: ") + text + QStringLiteral(" - Línea: ") + QString::number(row.line)
                        + QStringLiteral("\r\n¿Desea continuar con la importación?")))
                Abort();
        }
    }
    // Also reached when failed rows were skipped; the other rows are then committed without them.
    transaction.Commit();
}

} // namespace talvo
