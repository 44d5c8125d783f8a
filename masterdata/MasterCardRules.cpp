/*
 * Holds the screen-free rules of the party cards and the automatic code of their tables. A typed
 * text goes through a rule function that returns a value and notes; StoreCardText puts the notes
 * to the user by way of ApplyCardNotes and stores the value only if nothing was thrown.
 * HookPartyTextRules ties these rules to the handlers of a row's fields. TMasterCodeCounter works
 * apart from them: Take draws a number that stays pending, and Settle or GiveBack must follow to
 * keep it or return it.
 */
#include "masterdata/MasterCardRules.h"

#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsTexts.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Stops before the last character, so "0043" gives "43" and "000" gives "0", not an empty text.
// For an empty text size() - 1 is -1 and the loop does not run.
QString withoutLeadingZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() - 1 && text.at(i) == u'0')
        ++i;
    return text.mid(i);
}

} // namespace

void ApplyCardNotes(dataset::DataSet &row, const TfwRuleNotes &notes, const TfwAsk &ask)
{
    // An empty name gives null without a lookup, so a note with no second field passes null for
    // it.
    const auto field = [&row](const QString &name) { return name.isEmpty() ? nullptr : row.FindField(name); };
    // Each note is a copy, because its text may get the field's label put in front. They are
    // handled in order, and the first refusal or declined question leaves the later ones unasked.
    for (TfwRuleNote note : notes.Notes()) {
        if (note.Kind == TfwRuleKind::Refusal) {
            if (!note.Field.isEmpty())
                RaiseFieldError(field(note.Field), note.Text, field(note.SecondField));
            RaiseStop(note.Text);
        }
        if (const dataset::Field *about = field(note.Field))
            note.Text = about->DisplayName() + QStringLiteral(": ") + note.Text;
        if (AskNote(ask, note) == 0)
            throw dataset::Abort();
    }
}

// Compares only as many final digits as the code has, both sides without leading zeros. With 8
// digits "43.12" becomes 43000012: code "12" matches its last two digits and code "0012" its last
// four, while code "13" asks first. An empty code compares empty with empty and asks nothing.
TCardTextRule AccountTextRule(const QString &text, const QString &code, const TAccountParameters &p)
{
    TCardTextRule rule;
    if (blank(text))
        return rule;
    const QString account = ExpandAccountCode(text.trimmed(), p.subaccountLength);
    if (!IsSubaccountCode(account, p)) {
        // The value is still null here, but it does not clear the field: the refusal makes
        // ApplyCardNotes throw before StoreCardText gets to it.
        rule.notes.Refuse(QStringLiteral("Valor Incorrecto"))
            .About(QStringLiteral("CuentaContable"), QStringLiteral("Codigo"));
        return rule;
    }
    rule.value = account;
    const QString trimmed = code.trimmed();
    const QString tail = withoutLeadingZeros(account.right(trimmed.size()));
    if (tail != withoutLeadingZeros(trimmed))
        rule.notes.Confirm(QStringLiteral("La Cuenta contable no coincide con el Codigo de la Ficha."), 1)
            .About(QStringLiteral("CuentaContable"))
            .Shown(TfwRuleLook::OkCancel);
    return rule;
}

// Blank text returns a null value, which clears the field. The check gets the text as typed, and
// the normalised form is set whatever the check says, because a doubtful number is a question the
// user may accept and not a refusal.
TCardTextRule TaxIdTextRule(const QString &text, int tipoNIF, const QString &pais)
{
    TCardTextRule rule;
    if (blank(text))
        return rule;
    rule.value = NormalizeTaxId(text);
    if (!ValidateTaxIdOfType(tipoNIF, pais, text))
        rule.notes.Confirm(QStringLiteral("no reconocido"), 2)
            .About(QStringLiteral("NIF"))
            .Shown(TfwRuleLook::OkCancel);
    return rule;
}

void AskUnfilled(TfwRuleNotes &notes, const QString &field)
{
    notes.Confirm(QStringLiteral("Esta sin rellenar"), 1).About(field).Shown(TfwRuleLook::OkCancel);
}

TfwRuleNotes EMailRule(const QString &field, const QString &text)
{
    TfwRuleNotes notes;
    if (!blank(text) && !IsPlainEMailAddress(text))
        notes.Refuse(QStringLiteral("eMail incorrecto")).About(field);
    return notes;
}

// The two forms differ for a negative kind: -1 shows nothing but is edited as "-1".
QString PhoneKindText(const QVariant &value, bool display)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int kind = value.toInt();
    if (!display)
        return QString::number(kind);
    if (kind < 0)
        return QString();
    if (kind == 0)
        return QStringLiteral("Teléfono 3");
    return PhoneTypeName(kind);
}

// On a saved card a typed code is a way to look up another record, so one that is not found only
// gives a warning. On a new card the same code is the one the record will have, and the account
// follows from it unless the code is negative.
TCodeChangeStep CodeChangeStep(TCardState state, bool codeExists, qint64 code)
{
    switch (state) {
    case TCardState::Editing:
        return codeExists ? TCodeChangeStep::JumpToExisting : TCodeChangeStep::NotFound;
    case TCardState::Inserting:
        if (codeExists)
            return TCodeChangeStep::JumpToExisting;
        return code >= 0 ? TCodeChangeStep::DeriveAccount : TCodeChangeStep::Nothing;
    case TCardState::Browsing:
        break;
    }
    return TCodeChangeStep::Nothing;
}

QString UnknownCodeText(qint64 code)
{
    return QStringLiteral("Codigo Inexistente: ") + QString::number(code);
}

TCardState CardStateOf(const dataset::DataSet &row)
{
    switch (row.State()) {
    case dataset::DataSetState::Insert:
        return TCardState::Inserting;
    case dataset::DataSetState::Edit:
        return TCardState::Editing;
    // Every other dataset state counts as browsing, for which CodeChangeStep does nothing.
    default:
        return TCardState::Browsing;
    }
}

void StoreCardText(dataset::DataSet &row, dataset::Field &field, const TCardTextRule &rule, const TfwAsk &ask)
{
    // Must run before the field is touched: a refusal or a declined question leaves by exception,
    // and the old value stays.
    ApplyCardNotes(row, rule.notes, ask);
    if (rule.value.isNull())
        field.Clear();
    else
        field.setAsString(rule.value.toString());
}

// The handlers keep a pointer to the row and copies of the field pointers, the account parameters
// and `ask`. The row and its fields must therefore outlive the handlers, and account parameters
// changed later have no effect until the rules are hooked again. The code, the type of tax
// identifier and the country are read when the user types, not when hooking. No field pointer may
// be null, as they are used without a test.
void HookPartyTextRules(
    dataset::DataSet &row, const TPartyFields &f, const TAccountParameters &accounts, const TfwAsk &ask)
{
    dataset::DataSet *ds = &row;
    f.cuentaContable->OnSetText = [ds, f, accounts, ask](dataset::Field &field, const QString &text) {
        StoreCardText(*ds, field, AccountTextRule(text, f.codigo->AsString(), accounts), ask);
    };
    f.nif->OnSetText = [ds, f, ask](dataset::Field &field, const QString &text) {
        StoreCardText(*ds, field, TaxIdTextRule(text, f.tipoNIF->AsInteger(), f.pais->AsString()), ask);
    };
    for (dataset::Field *mail : {f.eMail1, f.eMail2})
        mail->OnValidate = [ds, ask](dataset::Field &field) {
            ApplyCardNotes(*ds, EMailRule(field.FieldName(), field.AsString()), ask);
        };
    f.tTelefono3->OnGetText
        = [](dataset::Field &field, QString &text, bool display) { text = PhoneKindText(field.Value(), display); };
}

// The default limit of two rows is enough to tell one town from several. No row gives false and
// leaves the fields alone, one row fills them and gives false, two rows give true and fill
// nothing.
bool FillFromPostalCode(TfwConnection &connection, const TPostalFields &f)
{
    const QString code = f.cPostal->AsString().trimmed();
    if (code.isEmpty())
        return false;
    const QList<QStringList> towns = PostalCodeTowns(connection, code);
    if (towns.size() != 1)
        return towns.size() > 1;
    f.poblacion->setAsString(towns[0][1]);
    f.estado->setAsString(towns[0][2]);
    if (blank(f.pais->AsString()))
        f.pais->setAsString(towns[0][0]);
    return false;
}

void WritePostalCode(
    const TPostalFields &f, const QString &code, const QString &town, const QString &province, const QString &country)
{
    f.cPostal->setAsString(code);
    f.poblacion->setAsString(town);
    f.estado->setAsString(province);
    if (blank(f.pais->AsString()))
        f.pais->setAsString(country);
}

QString MasterMailAddress(const QString &eMail1, const QString &eMail2)
{
    if (eMail2.trimmed().isEmpty())
        return eMail1;
    return eMail1 + u';' + eMail2;
}

QList<QStringList> PostalCodeTowns(TfwConnection &connection, const QString &code, int limit)
{
    QList<QStringList> towns;
    QSqlQuery q = connection.ADOConnection().exec(
        QStringLiteral("SELECT Pais, Poblacion, Estado FROM CodigosPostales WHERE Codigo = :PARAM_CODIGO"),
        {{QStringLiteral("PARAM_CODIGO"), code}});
    // The limit is tested before next(), so no row past it is fetched. The query sets no order, so
    // which towns come first is not fixed when there are more than `limit`.
    while (towns.size() < limit && q.next())
        towns << QStringList {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return towns;
}

// ---- automatic code

TMasterCodeCounter::TMasterCodeCounter(QObject *owner, TfwConnection *connection, int company, const QString &table,
    int counterCode, std::function<QDate()> today, bool textCodes)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
    , m_table(table)
    , m_counterCode(counterCode)
    , m_today(std::move(today))
    , m_textCodes(textCodes)
    , m_counters(TfwDataComponent::Create<TdcContadores>(
          this, QStringLiteral("Contadores"), connection, TfwContext {.Company = company}))
{
    // The counters take their date from the same source as the calls below.
    m_counters->TodayProvider = m_today;
}

// For text codes the number is compared as text: 12 looks for "12" and does not find a record
// stored as "012".
bool TMasterCodeCounter::CodeExists(int code)
{
    return m_connection->ADOConnection()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_table
                       + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CODIGO"),
                   {{QStringLiteral("PARAM_EMPRESA"), m_company},
                       {QStringLiteral("PARAM_CODIGO"),
                           m_textCodes ? QVariant(QString::number(code)) : QVariant(code)}})
               .toInt()
        > 0;
}

// A company with no records gives 0, since MAX is then null and reads as 0.
int TMasterCodeCounter::highestCode()
{
    const sql::SqlParams company {{QStringLiteral("PARAM_EMPRESA"), m_company}};
    if (!m_textCodes)
        return m_connection->ADOConnection()
            .scalar(QStringLiteral("SELECT MAX(Codigo) FROM ") + m_table
                    + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA"),
                company)
            .toInt();
    // Text codes in key order put "9" after "10": the highest is the
    // largest of the codes that read as numbers.
    int highest = 0;
    QSqlQuery rows = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT Codigo FROM ") + m_table + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA"), company);
    while (rows.next()) {
        const QString code = rows.value(0).toString().trimmed();
        bool numeric = false;
        const int value = code.toInt(&numeric);
        // toInt also accepts a sign, so the digits test keeps "-5" and "+5" out. Digits too many
        // for an int fail the conversion and are passed over.
        if (numeric && IsDigitsOnly(code) && value > highest)
            highest = value;
    }
    return highest;
}

// Gives 0 when the counter returns no text or one that is not a number.
int TMasterCodeCounter::nextNumber()
{
    QString number;
    m_counters->NextNumber(m_counterCode, 0, m_today(), false, QString(), m_company, number);
    bool numeric = false;
    const int code = number.trimmed().toInt(&numeric);
    return numeric ? code : 0;
}

int TMasterCodeCounter::Take()
{
    // A number still pending from an earlier call goes back first, so at most one is pending. This
    // also clears the flag, so if a step below throws, nothing is left to give back.
    GiveBack();
    // The counter's rows stay locked to the end of this transaction: the
    // check of the number and the move past the highest code are one step
    // no other session can interleave with.
    TfwTransaction transaction(*m_connection);
    int code = nextNumber();
    if (CodeExists(code)) {
        // If the counter gives 58, 58 is in use and the highest code is 120, the last-used number
        // becomes 120 and the next one is drawn from there.
        const int highest = highestCode();
        // Only an active counter in force today is moved: an inactive one
        // gives no numbers and is left as it is.
        if (highest > code && m_counters->HasActiveCounter(m_counterCode, 0, m_today())) {
            m_counters->Edit();
            m_counters->UltimoUsado->setAsString(QString::number(highest));
            m_counters->Post();
        }
        code = nextNumber();
        // Codes in use above the highest one read (a code that is not all
        // digits, a number written with leading zeros) are passed over while
        // the counter still moves on; one it cannot pass fails on its save.
        for (int next = code; CodeExists(code); code = next) {
            next = nextNumber();
            // A number that does not rise would keep the loop going for ever, as with a counter
            // that gives none and reads as 0 each time. The code found in use is then returned.
            if (next <= code)
                break;
        }
    }
    transaction.Commit();
    // Marked pending only after the commit, so a number whose transaction failed is never given
    // back.
    m_number = code;
    m_pending = true;
    return code;
}

// With 121 pending, a save as 121 keeps the number and a save as 200 gives it back. Either way
// nothing is pending afterwards, so a second call does nothing.
void TMasterCodeCounter::Settle(int savedCode)
{
    if (m_pending && savedCode != m_number)
        GiveBack();
    m_pending = false;
}

void TMasterCodeCounter::Settle(const QString &savedCode)
{
    // Spaces around the code do not count, but leading zeros do: "0121" is not 121 and gives the
    // number back.
    if (m_pending && savedCode.trimmed() != QString::number(m_number))
        GiveBack();
    m_pending = false;
}

void TMasterCodeCounter::GiveBack()
{
    if (!m_pending)
        return;
    // Cleared before the undo, so a repeated call, or one after a failed undo, does not give the
    // same number back twice.
    m_pending = false;
    m_counters->UndoLastNumber(m_counterCode, 0, m_today(), QString::number(m_number), m_company);
}

} // namespace talvo
