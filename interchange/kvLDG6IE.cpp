/*
 * Loads a fixed-width accounting text file into one company's books inside a single transaction.
 * Import keeps the lines in memory, applies the leading "IP" record, then walks the lines twice:
 * accounts, centres, banks and assets first, then the entries, invoices and effects that look some
 * of them up. The first two letters of a line choose its method. Header records leave their keys
 * in TRun and the detail records after them use those keys, so file order matters. The data
 * components keep their current row between records, and later records edit or read it. An
 * exception leaves before the Commit.
 */
#include "interchange/kvLDG6IE.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmFormasPago.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QString kPhase1 = QStringLiteral("Fase 1 de 2 - Importando Tablas Principales");
const QString kPhase2 = QStringLiteral("Fase 2 de 2: Importar Asientos, Facturas y Cartera");
// Entry lines and VAT lines are numbered 10000, 20000, 30000 and so on, from one counter that only
// a new entry sets back to zero. After an entry with three lines, the first VAT line of its
// invoice therefore gets 40000.
constexpr int kLineStep = 10000;

// The bytes of a field at a 1-based position, as long as the line holds.
QByteArray ldg6FieldBytes(const QByteArray &line, int position, int length)
{
    // Position 3 with length 10 takes bytes 2 to 11 counted from zero. Past the end of the line
    // mid gives fewer bytes or none, so a short line reads as empty fields, which the callers
    // treat like blank ones.
    return line.mid(position - 1, length);
}

// A field taken as it was written (the program's own code page).
QString ldg6Text(const QByteArray &line, int position, int length = -1)
{
    QStringDecoder ansi("windows-1252");
    return ansi(length < 0 ? line.mid(position - 1) : ldg6FieldBytes(line, position, length));
}

// A text of the old DOS code page.
QString ldg6Oem(const QByteArray &line, int position, int length = -1)
{
    return OemToAnsi(length < 0 ? line.mid(position - 1) : ldg6FieldBytes(line, position, length));
}

// Cuts blanks at the end only; leading ones stay, which is the difference from trimmed().
QString ldg6RightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString ldg6Trimmed(const QByteArray &line, int position, int length)
{
    return ldg6Text(line, position, length).trimmed();
}

QString ldg6Right(const QByteArray &line, int position, int length)
{
    return ldg6RightTrimmed(ldg6Text(line, position, length));
}

QString ldg6OemRight(const QByteArray &line, int position, int length = -1)
{
    return ldg6RightTrimmed(ldg6Oem(line, position, length));
}

// Cents, negative unless the sign character is "+".
Currency ldg6Amount(const QByteArray &line, int position, int length, int signPosition)
{
    // The digits "000012345" become 123.45 with "+" in the sign column and -123.45 with any other
    // character there, a blank or a missing one included. A signPosition of 0 skips the sign test.
    const Currency amount = CleanStrToCurr(ldg6Text(line, position, length)).divRoundEven(100);
    if (signPosition > 0 && ldg6Text(line, signPosition, 1) != u"+")
        return -amount;
    return amount;
}

// Used for the VAT and surcharge rates, which carry no sign column: "2100" is 21.00.
Currency ldg6Unsigned(const QByteArray &line, int position, int length)
{
    return ldg6Amount(line, position, length, 0);
}

int ldg6Integer(const QByteArray &line, int position, int length)
{
    // Blank or non-numeric text gives 0, and callers build on that: a centre share of 0 is skipped
    // and an invoice number of 0 means the file gives none.
    return ldg6Trimmed(line, position, length).toInt();
}

// A "ddmmyy" date; an unreadable one stops the import.
QDate ldg6Date(const QByteArray &line, int position, const QString &caption)
{
    const QString text = ldg6Text(line, position, 6);
    const QDate date = DdmmyyToDate(text);
    if (!date.isValid())
        RaiseStop(QStringLiteral("La fecha %1 (\"%2\") no es válida").arg(caption, text));
    return date;
}

QDateTime ldg6DayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// For optional dates: an invalid one empties the field and the import goes on, while ldg6Date
// stops it.
void ldg6SetDate(TfwDateTimeField *field, const QDate &date)
{
    if (date.isValid())
        field->setAsDateTime(ldg6DayStart(date));
    else
        field->Clear();
}

// A "yyyymmdd" date; not a number above zero clears it.
void ldg6SetLongDate(TfwDateTimeField *field, const QByteArray &line, int position)
{
    const QString text = ldg6Text(line, position, 8);
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        field->Clear();
        return;
    }
    ldg6SetDate(field, YyyymmddToDate(text));
}

// A centre code: trimmed, "000" for none.
QString ldg6Centre(const QByteArray &line, int position)
{
    const QString text = ldg6Text(line, position, 3);
    // A blank code ends up empty as well, so ldg6SetText clears the field in both cases.
    return text == u"000" ? QString() : text.trimmed();
}

// Empty text is stored as null. On a row that already exists this also removes the earlier value,
// so a blank column in the file overwrites.
void ldg6SetText(dataset::Field *field, const QString &text)
{
    if (text.isEmpty())
        field->Clear();
    else
        field->setAsString(text);
}

// The data component stands on the row of `key`, in edit, or on a new one.
template<class T> void ldg6EditOrAppend(T *component, const QVariant &key)
{
    // Importing the same code again updates its row instead of adding a second one. The component
    // is left in edit or insert state, so the caller has to set the key fields and Post.
    if (component->SelectByPK(key))
        component->Edit();
    else if (component->Active())
        component->Append();
    else
        component->OpenAndAppend();
}

// Adds without looking for an existing row, for records whose number or line is allotted during
// the run. A component that is not active yet has to be opened first.
template<class T> void ldg6AppendRow(T *component)
{
    if (component->Active())
        component->Append();
    else
        component->OpenAndAppend();
}

// The issued book's invoice kinds by the file's letter.
int ldg6IssuedKind(const QString &letter)
{
    if (letter == u"T")
        return 1;
    if (letter == u"I" || letter == u"X")
        return 3;
    if (letter == u"C")
        return 4;
    if (letter == u"P")
        return 5;
    // Letters outside the list fall to 0, the general kind that importVatLine tests for. The
    // comparison is with capitals; importInvoice converts the letter first.
    return 0;
}

// The received book's; -1 leaves the new row's.
int ldg6ReceivedKind(const QString &letter)
{
    if (letter == u"D")
        return 0;
    if (letter == u"N")
        return 1;
    // Kinds 2 and 6, from "C" and "P", are the ones for which importVatLine runs the cloner.
    if (letter == u"C")
        return 2;
    if (letter == u"I" || letter == u"X")
        return 3;
    if (letter == u"B")
        return 4;
    if (letter == u"E")
        return 5;
    if (letter == u"P")
        return 6;
    return -1;
}

} // namespace

// The run's state over the second phase.
struct TkvLDG6IE::TRun {
    // Counted from 1, as it is shown in the error message.
    int line = 0;
    QString status;
    // Set by the first entry record and never dropped again in the second phase. Entry lines are
    // refused without it, and invoices take the current entry's number only when it is set.
    bool entryHeader = false;
    // A new entry drops it, so VAT lines after that entry need an invoice record of their own
    // first.
    bool invoiceHeader = false;
    bool effectHeader = false;
    // True while m_entryLines still stands on a line that a following invoice may claim. A VAT
    // line, an effect, a new entry or an unknown record ends it; invoice and document headers do
    // not.
    bool linkPending = false;
    int lineCounter = 0;
    // Once one invoice brings its own number this stays true for the rest of the run, and the
    // year's counter is checked after each later invoice too.
    bool numbersFromFile = false;
    int entryYear = 0;
    int entryNumber = 0;
    int invoiceYear = 0;
    int invoiceBook = 0;
    int invoiceNumber = 0;
    int portfolio = 0;
    QString document;
    QString account;
    QDate documentDate;
    // Effects since the last document header; the running value becomes the effect's NumeroVto.
    int effectCount = 0;
};

TkvLDG6IE::TkvLDG6IE(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    // Taking the pointer by reference lets the lambda deduce the component's type from the member
    // and assign it in the same call.
    const auto make = [&]<class T>(T *&component, const char *name) {
        component = TfwDataComponent::Create<T>(this, QLatin1String(name), connection, context);
    };
    make(m_company, "LDG6Empresa");
    make(m_years, "LDG6Ejercicios");
    make(m_entries, "LDG6Asientos");
    make(m_entryLines, "LDG6AsientosLin");
    make(m_accounts, "LDG6Cuentas");
    make(m_invoices, "LDG6Facturas");
    make(m_vatLines, "LDG6FacturasIVA");
    make(m_effects, "LDG6Efectos");
    make(m_centres, "LDG6Centros");
    make(m_allocations, "LDG6Reparto");
    make(m_banks, "LDG6Bancos");
    make(m_effectTypes, "LDG6TiposEfecto");
    make(m_assets, "LDG6Inmovilizado");
    m_invoices->CheckSettledPeriodOn = true;
    // The result can be null, so importVatLine tests it before use.
    m_cloner = CreateIntraCommunityCloner(*connection);
}

TkvLDG6IE::~TkvLDG6IE() = default;

// Reads and checks the file before the transaction starts, so an unknown file is turned away
// without touching the database. An exception from a record is reported with its line number and
// then passed on to the caller, skipping the Commit.
void TkvLDG6IE::Import(const QString &fileName)
{
    // Each character read stands for its byte: the fields are decoded one by
    // one, some from the DOS code page.
    std::vector<QByteArray> lines;
    {
        TfwTextFile file;
        file.FileName = fileName;
        file.Mode = TfwCustomTextFile::fmRead;
        file.Encoding = QStringLiteral("ISO-8859-1");
        file.Open();
        try {
            for (; !file.Eof(); file.Next())
                lines.push_back(file.TextLine.toLatin1());
        } catch (...) {
            // The file is closed on the failing path as well before the exception goes on.
            file.Close();
            throw;
        }
        file.Close();
    }
    if (lines.empty() || !lines.front().startsWith("IP"))
        RaiseStop(QStringLiteral("El contenido del fihcero es desconocido"));

    const int count = int(lines.size());
    // Its destructor calls progress.end on every way out, exceptions included. Declared before the
    // transaction, it is destroyed after it, so the progress display ends last.
    struct EndProgress {
        const TLDG6Progress &progress;
        ~EndProgress()
        {
            if (progress.end)
                progress.end();
        }
    } ending {Progress};
    TRun run;
    TfwTransaction transaction(*m_connection);
    // Both phases run over all lines and pass over the kinds they do not handle, so each one
    // counts up to the full number of lines. The status is cleared per line, otherwise a record
    // that sets none would show the text of the one before.
    const auto phase = [&](const QString &text, const std::function<void(const QByteArray &)> &dispatch) {
        if (Progress.begin)
            Progress.begin(text, count);
        for (int i = 0; i < count; ++i) {
            run.line = i + 1;
            run.status.clear();
            try {
                dispatch(lines[std::size_t(i)]);
            } catch (...) {
                Tell(Ask, QStringLiteral("Error procesando línea: ") + QString::number(run.line));
                throw;
            }
            if (Progress.step)
                Progress.step(run.line, run.status);
        }
    };

    run.line = 1;
    bool companyChanged = false;
    try {
        // The "IP" record is handled once, ahead of both phases, whose dispatchers have no branch
        // for it.
        companyChanged = applyCompany(lines.front());
    } catch (...) {
        Tell(Ask, QStringLiteral("Error procesando línea: 1"));
        throw;
    }
    phase(kPhase1, [&](const QByteArray &line) {
        const QByteArray kind = line.left(2);
        if (kind == "IC")
            importAccount(line, run);
        else if (kind == "DG")
            importBankAccount(line, run);
        else if (kind == "CC")
            importCentre(line, run);
        else if (kind == "EF")
            importEffectType(line, run);
        else if (kind == "BA")
            importBank(line, run);
        else if (kind == "AM")
            importAsset(line, run);
    });
    run.entryHeader = false;
    run.linkPending = false;
    phase(kPhase2, [&](const QByteArray &line) {
        const QByteArray kind = line.left(2);
        if (kind == "CA") {
            run.linkPending = false;
            importEntry(line, run);
        } else if (kind == "LA") {
            importEntryLine(line, run);
        } else if (kind == "CR") {
            // The pending link must still be standing here, because importInvoice reads it to
            // attach the invoice to the entry line before it. It is dropped only after the VAT
            // line that follows.
            importInvoice(line, run);
        } else if (kind == "LR") {
            importVatLine(line, run);
            run.linkPending = false;
        } else if (kind == "CE") {
            importDocument(line, run);
        } else if (kind == "LE") {
            importEffect(line, run);
            run.linkPending = false;
        } else {
            run.linkPending = false;
        }
    });
    transaction.Commit();
    // The company's settings in memory follow its row once it is kept.
    if (companyChanged && m_company->SelectByPK(m_context.Company))
        LoadCompanySettings(*m_company);
}

// Returns true when company parameters were written, which makes Import reload the settings after
// the Commit. Blank columns 43 to 142, or a company without a row, change nothing and give false.
bool TkvLDG6IE::applyCompany(const QByteArray &line)
{
    if (ldg6Trimmed(line, 43, 100).isEmpty() || !m_company->SelectByPK(m_context.Company))
        return false;
    const QString taxId = ldg6Trimmed(line, 282, 12);
    // A blank tax number keeps the one already stored.
    if (!taxId.isEmpty()) {
        m_company->Edit();
        m_company->NIF->setAsString(NormalizeTaxId(ldg6Text(line, 282, 12)));
        m_company->Post();
    }
    const int company = m_context.Company;
    const auto set = [&](const char *name, const QString &value) {
        SetCompanyParameter(m_connection, company, QLatin1String(name), value);
    };
    // Column 202 acts as a switch: when it is blank, the fiscal name and address, the number of
    // levels and the analytic flag all keep their present values. The four rates further down are
    // written in either case.
    if (!ldg6Trimmed(line, 202, 1).isEmpty()) {
        const struct {
            const char *name;
            int position, length;
        } texts[] = {{"NombreFiscal", 74, 35}, {"DomicilioFiscal", 109, 35}, {"CPostal", 144, 5},
            {"Poblacion", 149, 25}, {"Telefono", 174, 12}};
        // Each text is stored only when the file has one, so a blank column does not erase a
        // parameter.
        for (const auto &t : texts) {
            const QString value = ldg6Trimmed(line, t.position, t.length);
            if (!value.isEmpty())
                set(t.name, value);
        }
        if (ldg6Text(line, 202, 1) == u"5")
            set("ContableNivelesPC", QStringLiteral("6"));
        if (ldg6Trimmed(line, 203, 1) == u"S")
            set("ContableAnaliticaActivada", QStringLiteral("1"));
    }
    set("ContableSoportadoPorcIVA", ldg6Text(line, 214, 2));
    set("ContableSoportadoPorcRE", ldg6Text(line, 217, 2));
    set("ContableRepercutidoPorcIVA", ldg6Text(line, 220, 2));
    set("ContableRepercutidoPorcRE", ldg6Text(line, 223, 2));
    return true;
}

// Besides answering, it moves m_accounts to the account's row. Callers rely on that and edit or
// read m_accounts directly after a true result, so no other account lookup may come in between.
bool TkvLDG6IE::accountExists(const QString &account)
{
    return !account.isEmpty() && m_accounts->SelectByPK(account);
}

bool TkvLDG6IE::isSubaccount(const QString &account) const
{
    // Only the length decides: with a configured length of 8, "43000001" is a subaccount and "430"
    // is a group account.
    return account.size() == CompanySettings(*m_accounts)->ContableSubcuentasLong;
}

// Creates a missing account of either sort, but overwrites only subaccounts. For those the listed
// columns replace what is stored, and a blank column clears its field.
void TkvLDG6IE::importAccount(const QByteArray &line, TRun &run)
{
    const QString account = ldg6Trimmed(line, 3, 10);
    run.status = QStringLiteral("Cuenta: ") + account;
    if (m_accounts->SelectByPK(account)) {
        // Group accounts keep their titles.
        if (!isSubaccount(account))
            return;
        m_accounts->Edit();
    } else {
        ldg6AppendRow(m_accounts);
        m_accounts->Cuenta->setAsString(account);
    }
    const struct {
        TfwStringField *field;
        int position, length;
    } columns[] = {{m_accounts->Titulo, 13, 30}, {m_accounts->NombreComercial, 43, 30},
        {m_accounts->Responsable, 73, 30}, {m_accounts->DirFiscal1, 103, 30}, {m_accounts->Poblacion, 133, 20},
        {m_accounts->CPostal, 153, 5}, {m_accounts->Telefono1, 158, 12}, {m_accounts->Telefono2, 170, 12},
        {m_accounts->Fax, 182, 12}, {m_accounts->NIF, 194, 12}};
    // These columns are in the DOS code page, while the longer fields read after them are in
    // windows-1252.
    for (const auto &c : columns)
        ldg6SetText(c.field, ldg6OemRight(line, c.position, c.length));
    const QString longTitle = ldg6Right(line, 221, 120);
    // The 120-character title wins over the 30-character one just set. It has to come second, and
    // when blank it leaves the short title standing.
    if (!longTitle.isEmpty())
        m_accounts->Titulo->setAsString(longTitle);
    if (!ldg6Trimmed(line, 341, 1).isEmpty())
        m_accounts->TipoNIF->setAsInteger(ldg6Integer(line, 341, 1));
    const QString longTaxId = ldg6Right(line, 342, 20);
    // Same rule as the title: the 20-character number replaces the 12-character one only when
    // present.
    if (!longTaxId.isEmpty())
        m_accounts->NIF->setAsString(longTaxId);
    m_accounts->Post();
}

// Adds the bank account to a subaccount that already exists; an unknown or group account is passed
// over silently. Within a file the "IC" record of a new account must therefore come before its
// "DG" record.
void TkvLDG6IE::importBankAccount(const QByteArray &line, TRun &run)
{
    const QString account = ldg6Trimmed(line, 3, 10);
    run.status = QStringLiteral("Cuenta: ") + account;
    if (!accountExists(account) || !isSubaccount(account))
        return;
    m_accounts->Edit();
    // importEffect later copies this value into the effects of the account.
    m_accounts->CuentaBanco->setAsString(ldg6Text(line, 15, 20));
    m_accounts->Post();
}

void TkvLDG6IE::importCentre(const QByteArray &line, TRun &)
{
    const QString code = ldg6Trimmed(line, 3, 3);
    ldg6EditOrAppend(m_centres, code);
    m_centres->Codigo->setAsString(code);
    m_centres->Descripcion->setAsString(ldg6OemRight(line, 7, 30));
    const bool direct = ldg6Text(line, 6, 1) == u"D";
    // 0 is a direct centre, 1 an indirect one. Only an indirect centre goes on to the shares
    // below.
    m_centres->Tipo->setAsInteger(direct ? 0 : 1);
    m_centres->Post();
    if (direct)
        return;
    // One hundred shares of three digits start at column 37: slot 1 at 37, slot 2 at 40, slot 100
    // at 334. The slot number is itself the code of the receiving centre, so slot 7 with "025"
    // gives centre "007" a share of 25.
    for (int slot = 1; slot <= 100; ++slot) {
        const int share = ldg6Integer(line, 37 + 3 * (slot - 1), 3);
        if (share <= 0)
            continue;
        const QString target = QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0'));
        // The row is identified by the indirect and the direct centre together, so a repeated
        // import changes the percentage in place.
        ldg6EditOrAppend(m_allocations, QVariantList {code, target});
        m_allocations->CentroIndirecto->setAsString(code);
        m_allocations->CentroDirecto->setAsString(target);
        m_allocations->PorcentajeReparto->setAsCurrency(Currency::fromInt(share));
        m_allocations->Post();
    }
}

void TkvLDG6IE::importEffectType(const QByteArray &line, TRun &)
{
    const QString code = ldg6Trimmed(line, 3, 2);
    ldg6EditOrAppend(m_effectTypes, code);
    m_effectTypes->Codigo->setAsString(code);
    m_effectTypes->Descripcion->setAsString(ldg6OemRight(line, 5, 30));
    m_effectTypes->Post();
}

void TkvLDG6IE::importBank(const QByteArray &line, TRun &)
{
    const QString code = ldg6Trimmed(line, 3, 2);
    ldg6EditOrAppend(m_banks, code);
    m_banks->Codigo->setAsString(code);
    const struct {
        TfwStringField *field;
        int position, length;
        // Tells which code page the column is in: the ledger account and the bank account number
        // are windows-1252, the others DOS.
        bool oem;
    } columns[] = {{m_banks->Nombre, 5, 30, true}, {m_banks->Responsable, 35, 30, true},
        {m_banks->DirFiscal1, 65, 30, true}, {m_banks->CPostal, 95, 5, true}, {m_banks->Poblacion, 100, 20, true},
        {m_banks->Telefono1, 120, 12, true}, {m_banks->Telefono2, 132, 12, true},
        {m_banks->CuentaContable, 144, 10, false}, {m_banks->CCC, 154, 20, false}};
    for (const auto &c : columns)
        ldg6SetText(c.field, c.oem ? ldg6OemRight(line, c.position, c.length) : ldg6Right(line, c.position, c.length));
    m_banks->Post();
}

void TkvLDG6IE::importAsset(const QByteArray &line, TRun &)
{
    int code = ldg6Integer(line, 4, 5);
    // Keeps two series apart in one numeric key: "B00012" becomes 100012, while another letter
    // before 00012 gives 12. Five digits end at 99999, so the series cannot meet.
    if (ldg6Text(line, 3, 1) == u"B")
        code += 100000;
    ldg6EditOrAppend(m_assets, code);
    m_assets->Codigo->setAsInteger(code);
    m_assets->Nombre->setAsString(ldg6OemRight(line, 9, 30));
    m_assets->ValorCompra->setAsCurrency(ldg6Amount(line, 39, 13, 52));
    ldg6SetLongDate(m_assets->FechaCompra, line, 53);
    const Currency amount = ldg6Amount(line, 61, 13, 74);
    const Currency percentage = ldg6Amount(line, 75, 4, 79);
    int years = ldg6Integer(line, 80, 2);
    const QString method = ldg6Text(line, 82, 1);
    // The method letter also decides where the two figures go. For "P" and "I" the percentage is
    // stored in MetodoImporte and the amount in LibreNumerico1; for the other letters it is the
    // reverse.
    struct {
        const char *letter;
        int metodo;
        bool percentageFirst;
    } const methods[] = {{"L", 0, false}, {"P", 1, true}, {"I", 2, true}, {"C", 3, false}, {"D", 4, false}};
    // A letter not in the table is stored as method 5, with the amount first.
    int metodo = 5;
    bool percentageFirst = false;
    for (const auto &m : methods)
        if (method == QLatin1String(m.letter)) {
            metodo = m.metodo;
            percentageFirst = m.percentageFirst;
        }
    m_assets->Metodo->setAsInteger(metodo);
    m_assets->MetodoImporte->setAsCurrency(percentageFirst ? percentage : amount);
    m_assets->LibreNumerico1->setAsCurrency(percentageFirst ? amount : percentage);
    const QString periodicity = ldg6Text(line, 83, 1);
    // "M" gives 0, "T" gives 1 and anything else 2.
    m_assets->Periodicidad->setAsInteger(periodicity == u"M" ? 0 : periodicity == u"T" ? 1 : 2);
    ldg6SetText(m_assets->CuentaInmovilizado, ldg6Trimmed(line, 84, 10));
    ldg6SetText(m_assets->CentroInmovilizado, ldg6Centre(line, 94));
    ldg6SetText(m_assets->CuentaAcumulado, ldg6Trimmed(line, 97, 10));
    ldg6SetText(m_assets->CentroAcumulado, ldg6Centre(line, 107));
    ldg6SetText(m_assets->CuentaDotacion, ldg6Trimmed(line, 110, 10));
    ldg6SetText(m_assets->Centro, ldg6Centre(line, 120));
    m_assets->UltimoApunteAmort->setAsInteger(ldg6Integer(line, 123, 3));
    ldg6SetLongDate(m_assets->UltimaFechaAmort, line, 126);
    m_assets->ValorPendiente->setAsCurrency(ldg6Amount(line, 134, 13, 147));
    ldg6SetLongDate(m_assets->FechaAjuste, line, 148);
    m_assets->ValorAjuste->setAsCurrency(ldg6Amount(line, 156, 13, 169));
    // The serial number reaches up to the location.
    ldg6SetText(m_assets->NumeroSerie, ldg6OemRight(line, 170, 33));
    ldg6SetText(m_assets->Ubicacion, ldg6OemRight(line, 203, 15));
    // Years count whole when the asset starts on 1 January.
    const QDateTime reference
        = !m_assets->FechaAjuste->IsNull() ? m_assets->FechaAjuste->AsDateTime() : m_assets->FechaCompra->AsDateTime();
    // The adjustment date counts before the purchase date. Both fields must have been filled
    // above, since they are read back from the row.
    const QDate start = reference.date();
    // An asset dated 15/03 with 10 years in the file is stored with 9; dated 01/01 it keeps 10. An
    // invalid date is treated like one that is not 1 January.
    if (!(start.isValid() && start.day() == 1 && start.month() == 1))
        --years;
    m_assets->Anyos->setAsInteger(years);
    m_assets->Post();
}

// Leaves m_years on the given year, creating it when the company lacks it. The number counters and
// the opening and closing dates used by the callers are read from that row, so this call must come
// first.
void TkvLDG6IE::selectYear(int year)
{
    if (!m_years->SelectByPK(year)) {
        m_years->AddFiscalYear(year);
        // The second lookup both confirms the new year and puts the component on its row.
        if (!m_years->SelectByPK(year))
            RaiseStop(QStringLiteral("No existe el ejercicio ") + QString::number(year));
    }
}

// Creates the entry header and makes it the target of the "LA" lines that follow. The number comes
// from the year's counter, not from the file.
void TkvLDG6IE::importEntry(const QByteArray &line, TRun &run)
{
    const QDate date = ldg6Date(line, 3, QStringLiteral("del asiento"));
    run.status = QStringLiteral("Asiento: ") + date.toString(QStringLiteral("dd/MM/yyyy"));
    const bool opening = ldg6Text(line, 29, 1) == u"S";
    selectYear(date.year());
    const int number = m_years->NextEntryNumber();
    ldg6AppendRow(m_entries);
    m_entries->Ejercicio->setAsInteger(date.year());
    m_entries->Numero->setAsInteger(number);
    ldg6SetDate(m_entries->Fecha, date);
    // Type 0 is the opening entry, 1 an ordinary one; CalcEntryMonth receives the type as well as
    // the date.
    const int tipo = opening ? 0 : 1;
    m_entries->Tipo->setAsInteger(tipo);
    if (opening)
        m_entries->Comentario->setAsString(QStringLiteral("ASIENTO DE APERTURA"));
    m_entries->Mes->setAsInteger(CalcEntryMonth(
        tipo, date, m_years->FechaApertura->AsDateTime().date(), m_years->FechaCierre->AsDateTime().date()));
    m_entries->Post();
    run.entryHeader = true;
    // VAT lines may no longer attach to an invoice that came before this entry.
    run.invoiceHeader = false;
    // Restarts the line numbers for this entry and for the VAT lines of its invoices.
    run.lineCounter = 0;
    run.entryYear = date.year();
    run.entryNumber = number;
}

void TkvLDG6IE::importEntryLine(const QByteArray &line, TRun &run)
{
    if (!run.entryHeader)
        RaiseStop(QStringLiteral("No es posible importar una linea sin primero crear la cabecera"));
    const QString account = ldg6Trimmed(line, 3, 10);
    const bool known = accountExists(account);
    ldg6AppendRow(m_entryLines);
    m_entryLines->Ejercicio->setAsInteger(run.entryYear);
    m_entryLines->Numero->setAsInteger(run.entryNumber);
    run.lineCounter += kLineStep;
    m_entryLines->Linea->setAsInteger(run.lineCounter);
    // An unknown account does not stop the import: its code goes to CuentaError and Cuenta stays
    // unset, so the line and its amount are kept.
    ldg6SetText(known ? m_entryLines->Cuenta : m_entryLines->CuentaError, account);
    // Columns 52 to 71 come first, then 15 to 29. The first piece keeps its trailing blanks, so on
    // a full-length line the second starts at character 21; only the end of the joined text is
    // trimmed.
    ldg6SetText(m_entryLines->Concepto, ldg6RightTrimmed(ldg6Oem(line, 52, 20) + ldg6Oem(line, 15, 15)));
    QString document = ldg6Right(line, 102, 35);
    // The 35-character document number is preferred; the 8-character one in the DOS code page is
    // the fallback.
    if (document.isEmpty())
        document = ldg6OemRight(line, 30, 8);
    ldg6SetText(m_entryLines->Documento, document);
    const QString centre = ldg6Trimmed(line, 49, 3);
    // The code is rewritten with three digits, so "7" becomes "007". Zero or text that is not a
    // number leaves the centre unset.
    if (!centre.isEmpty() && centre.toInt() != 0)
        m_entryLines->Centro->setAsString(QStringLiteral("%1").arg(centre.toInt(), 3, 10, QLatin1Char('0')));
    m_entryLines->Signo->setAsString(ldg6Text(line, 38, 1) == u"D" ? QStringLiteral("D") : QStringLiteral("H"));
    m_entryLines->Importe->setAsCurrency(ldg6Amount(line, 39, 9, 48));
    // A value date that cannot be read is cleared and does not stop the import, unlike the entry's
    // own date.
    if (!ldg6Trimmed(line, 72, 6).isEmpty())
        ldg6SetDate(m_entryLines->FechaValor, DdmmyyToDate(ldg6Text(line, 72, 6)));
    m_entryLines->Post();
    // m_entryLines stays on this posted line, ready for importInvoice to write the invoice
    // reference into it.
    run.linkPending = true;
}

void TkvLDG6IE::importInvoice(const QByteArray &line, TRun &run)
{
    // Book 0 holds the received invoices and 1 the issued ones. The choice decides the counter,
    // the table of kinds and the reference written to the entry line.
    const int book = ldg6Text(line, 3, 1) == u"S" ? 0 : 1;
    m_invoices->SetBook(book == 1);
    const QDate date = ldg6Date(line, 62, QStringLiteral("de la factura"));
    run.status = QStringLiteral("Factura de Fecha: ") + date.toString(QStringLiteral("dd/MM/yyyy"));
    selectYear(date.year());
    const int fileNumber = ldg6Integer(line, 93, 6);
    const bool numberFromFile = fileNumber != 0;
    int number = fileNumber;
    // Uses the year selected just above; selecting it later would take the number from another
    // year's counter.
    if (!numberFromFile)
        number = book == 1 ? m_years->NextSalesInvoiceNumber() : m_years->NextPurchaseInvoiceNumber();
    else
        run.numbersFromFile = true;

    QString account = ldg6Trimmed(line, 100, 10);
    if (account.isEmpty())
        account = ldg6Trimmed(line, 4, 8);
    // The name is looked for in three places: the long column, the short one, then the title of
    // the account when that account exists.
    QString name = ldg6Right(line, 316, 120);
    if (name.isEmpty())
        name = ldg6Trimmed(line, 12, 30);
    const bool known = accountExists(account);
    if (name.isEmpty() && known)
        name = m_accounts->Titulo->AsString();

    ldg6AppendRow(m_invoices);
    m_invoices->Ejercicio->setAsInteger(date.year());
    m_invoices->Libro->setAsInteger(book);
    m_invoices->Numero->setAsInteger(number);
    ldg6SetDate(m_invoices->Fecha, date);
    // Without an issue date the invoice date is used; one that is present but unreadable stops the
    // import.
    const QDate issued = ldg6Trimmed(line, 310, 6).isEmpty() ? date : ldg6Date(line, 310, QStringLiteral("de emisión"));
    ldg6SetDate(m_invoices->FechaEmision, issued);
    QString document = ldg6Right(line, 436, 35);
    if (document.isEmpty())
        document = ldg6OemRight(line, 54, 8);
    ldg6SetText(m_invoices->Documento, document);
    ldg6SetText(m_invoices->HastaDocumento, ldg6OemRight(line, 70, 8));
    ldg6SetText(m_invoices->DescripcionOperacion, ldg6Right(line, 110, 200));
    ldg6SetText(m_invoices->Cuenta, account);
    ldg6SetText(m_invoices->Nombre, name);
    if (!ldg6Trimmed(line, 471, 1).isEmpty())
        m_invoices->TipoNIF->setAsInteger(ldg6Integer(line, 471, 1));
    // The tax number is taken from the first of three columns that is not blank: 472, then 78,
    // then 42. If all are blank the field is cleared.
    QString taxId = ldg6Right(line, 472, 20);
    if (taxId.isEmpty())
        taxId = ldg6Right(line, 78, 15);
    if (taxId.isEmpty())
        taxId = ldg6Right(line, 42, 12);
    ldg6SetText(m_invoices->NIF, taxId);
    ldg6SetText(m_invoices->Pais, ldg6Right(line, 492, 2));
    if (!ldg6Trimmed(line, 494, 10).isEmpty())
        m_invoices->ImporteFactura->setAsCurrency(ldg6Amount(line, 494, 9, 503));
    m_invoices->Naturaleza->setAsInteger(ldg6Text(line, 68, 1) == u"C" ? 0 : 1);
    const QString letter = ldg6Text(line, 69, 1).toUpper();
    const int kind = book == 1 ? ldg6IssuedKind(letter) : ldg6ReceivedKind(letter);
    // Only an unrecognised letter of a received invoice gives -1, and then the kind of the new row
    // stays.
    if (kind >= 0)
        m_invoices->Tipo->setAsInteger(kind);
    if (run.entryHeader)
        m_invoices->Asiento->setAsInteger(run.entryNumber);
    m_invoices->Post();

    // The entry line just before an invoice without its own number is the
    // one that posts it.
    if (run.linkPending && !numberFromFile) {
        // Works on the row importEntryLine posted last; moving m_entryLines in between would mark
        // the wrong line.
        m_entryLines->Edit();
        // The entry line stores the book plus one: 1 for received, 2 for issued.
        m_entryLines->FacturaLibro->setAsInteger(book + 1);
        m_entryLines->FacturaNumero->setAsInteger(number);
        m_entryLines->Post();
    }
    if (run.numbersFromFile) {
        const QString counter = book == 1 ? QStringLiteral("ContadorFrasVenta") : QStringLiteral("ContadorFrasCompra");
        // Raises the counter and never lowers it: with 95 stored, invoice 120 moves it to 120,
        // while with 150 stored nothing changes. A null counter counts as 0. The column name is
        // one of two fixed texts; the values are bound as parameters.
        m_connection->ADOConnection().execute(
            QStringLiteral("UPDATE LDGEjercicios SET %1 = :NUMERO WHERE Empresa = :EMPRESA AND Ejercicio = "
                           ":EJERCICIO AND COALESCE(%1, 0) < :NUMERO")
                .arg(counter),
            {{QStringLiteral("NUMERO"), number}, {QStringLiteral("EMPRESA"), m_context.Company},
                {QStringLiteral("EJERCICIO"), date.year()}});
    }
    run.invoiceHeader = true;
    run.invoiceYear = date.year();
    run.invoiceBook = book;
    run.invoiceNumber = number;
}

// Adds one VAT row to the invoice read last. It relies on m_invoices still standing on that
// invoice, both to read its kind and to store another tax in it.
void TkvLDG6IE::importVatLine(const QByteArray &line, TRun &run)
{
    if (!run.invoiceHeader)
        RaiseStop(QStringLiteral("No es posible importar una linea sin primero crear la cabecera factura"));
    const Currency base = ldg6Amount(line, 3, 9, 12);
    const Currency vatRate = ldg6Unsigned(line, 13, 4);
    // A negative base without VAT on a general invoice with a description is
    // another tax of the invoice.
    if (base < Currency() && vatRate == Currency() && m_invoices->Tipo->AsInteger() == 0
        && !m_invoices->DescripcionOperacion->AsString().isEmpty()) {
        m_invoices->Edit();
        m_invoices->OtrosImpuestos->setAsCurrency(base);
        m_invoices->Post();
        // No VAT row is made for such a line, and the line counter does not move.
        return;
    }
    ldg6AppendRow(m_vatLines);
    m_vatLines->Ejercicio->setAsInteger(run.invoiceYear);
    m_vatLines->Libro->setAsInteger(run.invoiceBook);
    m_vatLines->Numero->setAsInteger(run.invoiceNumber);
    run.lineCounter += kLineStep;
    m_vatLines->Lin->setAsInteger(run.lineCounter);
    m_vatLines->Base->setAsCurrency(base);
    m_vatLines->PorcIVA->setAsCurrency(vatRate);
    m_vatLines->CuotaIVA->setAsCurrency(ldg6Amount(line, 17, 9, 26));
    m_vatLines->PorcRE->setAsCurrency(ldg6Unsigned(line, 28, 4));
    m_vatLines->CuotaRE->setAsCurrency(ldg6Amount(line, 32, 9, 41));
    m_vatLines->Post();
    const int kind = m_invoices->Tipo->AsInteger();
    // Only received invoices of kinds 2 and 6 are cloned, after the VAT row has been posted,
    // because that row is handed to the cloner. This happens for each such VAT line.
    if (run.invoiceBook == 0 && (kind == 2 || kind == 6) && m_cloner) {
        selectYear(run.invoiceYear);
        m_cloner->Execute(*m_invoices, *m_vatLines, *m_years);
    }
}

// Writes nothing to the database: it only keeps the values that the "LE" records after it share.
// The portfolio is 0 for "C" and 1 otherwise.
void TkvLDG6IE::importDocument(const QByteArray &line, TRun &run)
{
    run.portfolio = ldg6Text(line, 3, 1) == u"C" ? 0 : 1;
    run.document = ldg6OemRight(line, 4, 8);
    run.account = ldg6Trimmed(line, 13, 8);
    run.documentDate = ldg6Date(line, 23, QStringLiteral("del documento"));
    // Starts again for each document, so its first effect gets number 1.
    run.effectCount = 0;
    run.effectHeader = true;
}

void TkvLDG6IE::importEffect(const QByteArray &line, TRun &run)
{
    if (!run.effectHeader)
        RaiseStop(QStringLiteral("No es posible importar una linea sin primero crear la cabecera del Efecto"));
    // Counted before the duplicate check, so a skipped effect still uses up its number: when
    // effect 1 exists already, the next record is still number 2.
    ++run.effectCount;
    run.status = QStringLiteral("Cartera Documento: ") + run.document;
    // Only portfolio 0 is checked, by account, document and effect number. An effect that is found
    // is reported and left as it is, and the import continues with the next line.
    if (run.portfolio == 0
        && m_effects->SelectWhere(
            QStringList {QStringLiteral("Cuenta"), QStringLiteral("Documento"), QStringLiteral("NumeroVto")}, 1,
            QString(), QVariantList {run.account, run.document, run.effectCount},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")})) {
        Tell(Ask,
            QStringLiteral("El Efecto ya Existe: ") + run.account + QStringLiteral(" - ") + run.document
                + QStringLiteral(" - ") + QString::number(run.effectCount));
        return;
    }
    const bool known = accountExists(run.account);
    m_effects->SetCartera(run.portfolio);
    ldg6AppendRow(m_effects);
    m_effects->Cartera->setAsInteger(run.portfolio);
    ldg6SetText(m_effects->Documento, run.document);
    ldg6SetText(m_effects->Factura, run.document);
    m_effects->NumeroVto->setAsInteger(run.effectCount);
    ldg6SetText(m_effects->Cuenta, run.account);
    if (known) {
        const QString trade = m_accounts->NombreComercial->AsString();
        // The trade name is preferred, the account title stands in when it is blank.
        ldg6SetText(m_effects->Nombre, trade.trimmed().isEmpty() ? m_accounts->Titulo->AsString() : trade);
        ldg6SetText(m_effects->CCC, m_accounts->CuentaBanco->AsString());
        ldg6SetText(m_effects->IBAN, m_accounts->IBAN->AsString());
        ldg6SetText(m_effects->Swift, m_accounts->Swift->AsString());
    }
    const QString type = ldg6Text(line, 19, 2);
    ldg6SetText(m_effects->TipoEfecto, type.trimmed());
    // Types 96 and 97 also set the situation, to 1 and 2; other types leave the new row's value.
    if (type == u"96")
        m_effects->Situacion->setAsInteger(1);
    else if (type == u"97")
        m_effects->Situacion->setAsInteger(2);
    m_effects->ImportePdte->setAsCurrency(ldg6Amount(line, 9, 9, 18));
    ldg6SetDate(m_effects->FechaFra, run.documentDate);
    ldg6SetDate(m_effects->FechaVto, ldg6Date(line, 3, QStringLiteral("de vencimiento")));
    m_effects->Cancelado->setAsInteger(ldg6Text(line, 21, 1) == u"S" ? 1 : 0);
    // The bank is a look-up of the company's banks: one it does not know
    // stays out.
    const QString bank = ldg6Trimmed(line, 22, 2);
    if (!bank.isEmpty() && m_banks->SelectByPK(bank))
        m_effects->Banco->setAsString(bank);
    const QString ccc = ldg6Text(line, 119, 20);
    // Must come after the account's own number was copied in above, because a number given in the
    // file replaces it.
    if (!ccc.trimmed().isEmpty())
        m_effects->CCC->setAsString(ccc);
    ldg6SetText(m_effects->Comentario, ldg6Oem(line, 24, 30).trimmed());
    const QString free1 = ldg6Text(line, 56, 2);
    // "00" stands for no value and leaves the field untouched, as "000" does for the payment
    // method and the seller below.
    if (free1 != u"00")
        ldg6SetText(m_effects->LibreTexto1, free1.trimmed());
    const QString method = ldg6Text(line, 58, 3);
    if (method != u"000")
        ldg6SetText(m_effects->FormaPago, method.trimmed());
    // Six zeros mean no date. Other text that gives no valid date, blanks included, clears the
    // field instead of stopping the import; the same holds for the cancellation date.
    if (ldg6Text(line, 73, 6) != u"000000")
        ldg6SetDate(m_effects->FechaImpago, DdmmyyToDate(ldg6Text(line, 73, 6)));
    if (ldg6Text(line, 79, 6) != u"000000")
        ldg6SetDate(m_effects->FechaCancel, DdmmyyToDate(ldg6Text(line, 79, 6)));
    m_effects->GastosImpago->setAsCurrency(ldg6Amount(line, 85, 9, 94));
    const QString seller = ldg6Text(line, 106, 3);
    if (!seller.trimmed().isEmpty() && seller != u"000")
        m_effects->VendedorComprador->setAsString(seller.trimmed());
    m_effects->Post();
}

} // namespace talvo
