/*
 * Reads a bank statement file and appends its lines to one bank's stored movements. Import selects
 * the bank and opens the file; importFile then goes through it three times: checkRecords tests the
 * lines, countLines compares their number with the declared one, and the last pass writes. The
 * first two passes finish before any row is appended. appendMovement starts a row, appendConcept
 * lengthens its text, and the row is posted by the next append or, at the end, by postPending.
 * These methods share the file's current line and the row being inserted, so their order matters.
 */
#include "treasury/kvLDGImportN43.h"

#include <algorithm>

#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmBancos.h"
#include "shell/core/CompanyParameters.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmBancosEntidades.h"

namespace talvo {

namespace {

const QString kWrongContent = QStringLiteral("Contenido del Fichero Incorrecto");
// The entity under which the common concepts are looked up; a bank's own concepts are looked up
// under the entity in the file's header.
const QString kCommonConceptsEntity = QStringLiteral("0000");

// Only the record count is kInteger. Amounts and dates stay text, because amountOf and dateOf take
// the digits as they stand.
enum : unsigned char { kText = TfwRecordField::ftString, kInteger = TfwRecordField::ftInteger };

struct TLayoutField {
    const char *name;
    quint16 length;
    unsigned char type = kText;
};

// A fixed record has no separators: a field starts where the lengths before it end, so the order
// and length of every entry matter, even of those never read. In Registro22 the lengths 2, 4, 4,
// 6, 6, 2, 3 and 1 add up to 28, which puts Importe at position 29.
std::unique_ptr<TfwRecord> makeLayout(const char *name, std::initializer_list<TLayoutField> fields)
{
    auto record = std::make_unique<TfwRecord>();
    record->Name = QLatin1String(name);
    record->RecordType = TfwRecord::rtFixed;
    for (const TLayoutField &f : fields)
        record->AddField(QLatin1String(f.name), f.type, f.length);
    return record;
}

QString value(const TfwRecord &record, const char *name)
{
    return record.FieldByName(QLatin1String(name))->Value();
}

// Digits with two implied decimals.
Currency amountOf(const QString &digits)
{
    // "00000000012345" gives 123.45. The sign is not in the digits; it comes from the record's
    // debit/credit key.
    return CleanStrToCurr(digits).divRoundEven(100);
}

QDate dateOf(const QString &yymmdd)
{
    return YymmddToDate(yymmdd);
}

QDateTime atMidnight(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// Closes the file and ends the progress on every way out of the import.
class TImportScope final {
public:
    // Holds references only, so the file and the hooks must outlive the scope.
    TImportScope(TfwTextFile &file, const TN43Progress &progress)
        : m_file(file)
        , m_progress(progress)
    {
    }
    ~TImportScope()
    {
        if (m_progress.end)
            m_progress.end();
        // A destructor that lets an exception out ends the program, and this one also runs while
        // an import error is on its way to the caller.
        try {
            m_file.Close();
        } catch (...) {
            // The import's own error, if any, is the one that matters.
        }
    }
    Q_DISABLE_COPY_MOVE(TImportScope)

private:
    TfwTextFile &m_file;
    const TN43Progress &m_progress;
};

} // namespace

int N43ContinuityCase(const QDate &lastDate, const QDate &startDate, Currency opening, Currency current)
{
    // With no line stored there is nothing to follow on from, so the balances are not compared
    // either.
    if (!lastDate.isValid())
        return 0;
    const bool before = lastDate > startDate;
    if (opening == current)
        return before ? 1 : 0;
    return before ? 3 : 2;
}

QString N43MismatchText(int continuityCase, const QDate &startDate, const QDate &lastDate, Currency opening,
    Currency current, const QString &amountFormat)
{
    QString reason;
    switch (continuityCase) {
    case 1:
        reason = QStringLiteral("La Fecha Inicial en el fichero N43 es inferior a la fecha de la última importación");
        break;
    case 2:
        reason = QStringLiteral(
            "El Saldo Inicial en el fichero N43 no cuadra con el saldo final de la última importación.");
        break;
    // Case 3, and any value other than 1 and 2; importFile calls this only when the case is not 0.
    default:
        reason = QStringLiteral(
            "Ni la Fecha inicial, ni el Saldo Inicial en el fichero N43, cuadran con los de la última importación");
        break;
    }
    const auto money = [&amountFormat](Currency c) { return FormatCurr(amountFormat, c); };
    // The difference shown is opening minus current, the opposite sign of the one importFile uses
    // for the regularisation row: opening 450 and current 500 show -50 here.
    return reason + QStringLiteral("\n\nFecha Ini. en N43: ") + DateToStr(startDate)
        + QStringLiteral("\nFecha Últ. Apunte : ") + DateToStr(lastDate) + QStringLiteral("\n\nSaldo Ini. en N43: ")
        + money(opening) + QStringLiteral("\nSaldo Final: ") + money(current) + QStringLiteral("\nDiferencia: ")
        + money(opening - current);
}

QString N43Sign(const QString &key, bool swapDebitCredit)
{
    const bool charge = key == QLatin1String("1");
    // The inequality works as an exclusive or. Key "1" gives D and, swapped, H; key "2" gives H
    // and, swapped, D.
    return charge != swapDebitCredit ? QStringLiteral("D") : QStringLiteral("H");
}

QString N43DisplayedIban(const QString &iban)
{
    // Blanks go first, so an IBAN already in blocks comes out the same. When the length is no
    // multiple of four the last block is shorter: 22 characters end in a block of two.
    const QString compact = QString(iban).remove(u' ');
    QStringList blocks;
    for (int i = 0; i < compact.size(); i += 4)
        blocks << compact.mid(i, 4);
    return blocks.join(u' ');
}

namespace {

enum class N43Check : unsigned char { Date, Digits, Key };

// Positions repeat what the layouts built in the constructor imply. A change to a field length
// there must be carried over here, or the check looks at other characters than the import reads.
struct TN43CheckedField {
    const char *kind;
    const char *caption;
    int position; // from 1
    int length;
    N43Check check;
};

// The fields each record kind must carry, as the import reads them.
const TN43CheckedField kN43Fields[] = {
    {"11", "la fecha inicial", 21, 6, N43Check::Date},
    {"11", "la clave Debe/Haber", 33, 1, N43Check::Key},
    {"11", "el saldo inicial", 34, 14, N43Check::Digits},
    {"22", "la fecha de operación", 11, 6, N43Check::Date},
    {"22", "la fecha valor", 17, 6, N43Check::Date},
    {"22", "la clave Debe/Haber", 28, 1, N43Check::Key},
    {"22", "el importe", 29, 14, N43Check::Digits},
    {"88", "el número de registros", 21, 6, N43Check::Digits},
};

constexpr int kN43RecordLength = 80;

bool n43Digits(const QString &text)
{
    // True for an empty text as well; N43RecordFault rules that out by testing the line's length
    // first.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A "yymmdd" date the date reader takes without filling a part in.
bool n43Date(const QString &text)
{
    if (!n43Digits(text))
        return false;
    // Years up to 90 fall in the 2000s and later ones in the 1900s: "90" is 2090, "91" is 1991.
    // The century also decides leap days. "240230" is all digits but no calendar day, so it fails.
    const int yy = text.left(2).toInt();
    return QDate(yy + (yy <= 90 ? 2000 : 1900), text.mid(2, 2).toInt(), text.mid(4, 2).toInt()).isValid();
}

} // namespace

QString N43RecordFault(const QString &line)
{
    // Blanks are discounted for the upper limit only. A line of 84 characters whose last four are
    // blanks counts as 80 and passes.
    qsizetype used = line.size();
    while (used > 0 && line.at(used - 1) == u' ')
        --used;
    if (used > kN43RecordLength)
        return QStringLiteral("el registro tiene más de %1 caracteres").arg(kN43RecordLength);
    const QString kind = line.left(2);
    // The end of the last checked field of this kind: 47 for a header (34 + 14 - 1), 42 for a
    // movement, 26 for the file end. Kinds without an entry keep 0, so no minimum applies to them.
    int needed = 0;
    for (const TN43CheckedField &f : kN43Fields)
        if (kind == QLatin1String(f.kind))
            needed = std::max(needed, f.position + f.length - 1);
    if (line.size() < needed)
        return QStringLiteral("el registro %1 tiene %2 caracteres y necesita al menos %3")
            .arg(kind, QString::number(line.size()), QString::number(needed));
    for (const TN43CheckedField &f : kN43Fields) {
        if (kind != QLatin1String(f.kind))
            continue;
        // The table counts from 1 and mid from 0. The length test above ensures that the whole
        // field is there.
        const QString text = line.mid(f.position - 1, f.length);
        // The captions hold accented letters, which a Latin-1 reading would garble.
        const QString caption = QString::fromUtf8(f.caption);
        switch (f.check) {
        case N43Check::Date:
            // Both values go into one arg call, which substitutes them in a single pass; a "%2"
            // inside the file's own text is therefore not taken for a placeholder, as it could be
            // with chained calls.
            if (!n43Date(text))
                return QStringLiteral("%1 (\"%2\") no es una fecha aammdd válida").arg(caption, text);
            break;
        case N43Check::Digits:
            if (!n43Digits(text))
                return QStringLiteral("%1 (\"%2\") debe tener %3 dígitos")
                    .arg(caption, text, QString::number(f.length));
            break;
        case N43Check::Key:
            if (text != QLatin1String("1") && text != QLatin1String("2"))
                return QStringLiteral("%1 (\"%2\") debe ser 1 o 2").arg(caption, text);
            break;
        }
    }
    return QString();
}

TkvLDGN43::TkvLDGN43(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_file(std::make_unique<TfwTextFile>())
{
    // All components use the caller's connection, so what they read includes the caller's
    // uncommitted changes and what they write belongs to its transaction.
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), connection, context);
    m_movements = TfwDataComponent::Create<TdcBancosMovimientos>(
        this, QStringLiteral("BancosMovimientos"), connection, context);
    m_concepts = TfwDataComponent::Create<TdcBancosEntidadesConceptosN43>(
        this, QStringLiteral("BancosEntidadesConceptosN43"), connection, context);
    m_balance = new TkvSaldoActualBanco(this, connection);
    m_lastLine = new TkvBancoTieneMovimientos(this, connection);
    m_header = makeLayout("Registro11",
        {{"CodigoRegistro", 2}, {"Entidad", 4}, {"Oficina", 4}, {"Cuenta", 10}, {"FechaInicial", 6}, {"FechaFinal", 6},
            {"ClaveDebeHaber", 1}, {"ImporteSaldoInicial", 14}, {"ClaveDivisa", 3}, {"ModalidadInformacion", 1},
            {"NombreAbreviado", 26}, {"Libre", 3}});
    m_movement = makeLayout("Registro22",
        {{"CodigoRegistro", 2}, {"Libre", 4}, {"ClaveOficinaOrigen", 4}, {"FechaOperacion", 6}, {"FechaValor", 6},
            {"ConceptoComun", 2}, {"ConceptoPropio", 3}, {"ClaveDebeHaber", 1}, {"Importe", 14}, {"Documento", 10},
            {"Referencia1", 12}, {"Referencia2", 16}});
    m_concept = makeLayout("Registro23", {{"CodigoRegistro", 2}, {"CodigoDato", 2}, {"Concepto", 76}});
    m_accountEnd = makeLayout("Registro33",
        {{"CodigoRegistro", 2}, {"Entidad", 4}, {"Oficina", 4}, {"Cuenta", 10}, {"NoApuntesDebe", 5},
            {"TotalImportesDebe", 14}, {"NoApuntesHaber", 5}, {"TotalImportesHaber", 14}, {"CodigoSaldoFinal", 1},
            {"SaldoFinal", 14}, {"ClaveDivisa", 3}, {"Libre", 4}});
    m_fileEnd = makeLayout(
        "Registro88", {{"CodigoRegistro", 2}, {"Nueves", 18}, {"NoRegistros", 6, kInteger}, {"Libre", 54}});
}

// Defined here because the header only forward-declares the record and file classes, and a
// unique_ptr needs the complete type to delete its object.
TkvLDGN43::~TkvLDGN43() = default;

void TkvLDGN43::Import(const QString &bankCode, const QString &fileName, bool swapDebitCredit)
{
    // Done before the file is opened: an unknown bank raises with nothing to close. The selected
    // row stays current and supplies the company, the code, the name and the CCC later on.
    m_banks->SelectByPKOrRaise(bankCode);
    m_file->FileName = fileName;
    m_file->Mode = TfwCustomTextFile::fmRead;
    m_file->Open();
    // Built once the file is open and before the progress begins, so any later exit, a raise
    // included, closes the one and ends the other.
    TImportScope scope(*m_file, Progress);
    if (Progress.begin)
        Progress.begin(QStringLiteral("Importando Extracto..."));
    importFile(m_banks->Codigo->AsString(), swapDebitCredit);
}

void TkvLDGN43::importFile(const QString &bankCode, bool swap)
{
    const int company = m_banks->GetCompanyField()->AsInteger();
    const QDateTime lastLine = m_lastLine->Execute(company, bankCode);
    // Only the day is kept, since the file's start date has no time to compare with.
    const QDate lastDate = lastLine.isValid() ? lastLine.date() : QDate();

    if (m_file->Eof() || !m_file->TextLine.startsWith(QLatin1String("11")))
        RaiseStop(kWrongContent);
    // Must come before the header is taken apart: the conversions below rely on valid dates,
    // digits and keys.
    checkRecords();
    m_header->SetLine(m_file->TextLine);
    checkAccount(bankCode);
    m_entity = value(*m_header, "Entidad");

    const QDate startDate = dateOf(value(*m_header, "FechaInicial"));
    const QString openingKey = value(*m_header, "ClaveDebeHaber");
    const Currency openingAmount = amountOf(value(*m_header, "ImporteSaldoInicial"));
    // H counts as negative and D as positive. The opening balance gets its sign by the same rule
    // as the movements, swap included, so that it can be compared with the stored balance.
    const Currency opening = N43Sign(openingKey, swap) == QLatin1String("H") ? -openingAmount : openingAmount;

    Currency current;
    int continuity = 0;
    if (lastDate.isValid()) {
        current = m_balance->Execute(company, bankCode);
        continuity = N43ContinuityCase(lastDate, startDate, opening, current);
    }
    // The note belongs to the local notes object, so the question must be answered inside this
    // block.
    if (continuity != 0) {
        TfwRuleNotes notes;
        TfwRuleNote &question
            = notes
                  .Ask(N43MismatchText(continuity, startDate, lastDate, opening, current,
                           CompanySettings(*m_connection, company)->FmtMoneda),
                      {QStringLiteral("&Cancelar la importación"), QStringLiteral("&Continuar con la importación")})
                  .Default(0)
                  .Shown(TfwRuleLook::Usual, QStringLiteral("Desfase en fichero N43"));
        question.Descriptions = {
            QString(), continuity == 2 ? QStringLiteral("Se generara un movimiento para cuadrar el Saldo") : QString()};
        // The answer is the button's index: 0 cancels, which is also the default, and 1 continues.
        // Anything but 1 stops the import before a row is written.
        if (AskNote(Ask, question) != 1)
            RaiseStop(QStringLiteral("Importación Cancelada"));
    }

    const int lines = countLines();
    if (Progress.total)
        Progress.total(lines);
    // countLines has read to the end; reopening brings the file back to its first line for the
    // writing pass.
    m_file->Close();
    m_file->Open();

    // Taken once, so all rows of one import carry the same creation time.
    m_stamp = QDateTime::currentDateTime();
    // The first import stores the opening balance as a row of its own. Otherwise only case 2 adds
    // a row; cases 1 and 3, once accepted, go straight to the movements.
    if (!lastDate.isValid()) {
        appendBalanceRow(startDate, N43Sign(openingKey, swap), openingAmount, QStringLiteral("SALDO ANTERIOR"), false);
    } else if (continuity == 2) {
        // Stored 500.00 against an opening of 450.00 leaves 50.00, written as H, which brings the
        // balance down to the file's. Stored 400.00 gives -50.00, written as D 50.00. Zero cannot
        // occur, because case 2 means the two differ.
        const Currency difference = current - opening;
        if (difference > Currency())
            appendBalanceRow(startDate, QStringLiteral("H"), difference,
                QStringLiteral("REGULARIZACIÓN SALDO IMPORTACIÓN N43"), true);
        else
            appendBalanceRow(startDate, QStringLiteral("D"), -difference,
                QStringLiteral("REGULARIZACIÓN SALDO IMPORTACIÓN N43"), true);
    }

    int number = 0;
    while (!m_file->Eof()) {
        ++number;
        if (Progress.step)
            Progress.step(number);
        // Other kinds, such as the header and the end records, move the progress on but write
        // nothing.
        const QString kind = m_file->TextLine.left(2);
        if (kind == QLatin1String("22"))
            appendMovement(swap);
        else if (kind == QLatin1String("23"))
            appendConcept();
        m_file->Next();
    }
    // An append posts only the row before it, so the last row is still unposted here.
    postPending();
}

// Every record against its layout, before anything is asked or written;
// leaves the file at its first line again.
void TkvLDGN43::checkRecords()
{
    for (int number = 1; !m_file->Eof(); ++number) {
        const QString fault = N43RecordFault(m_file->TextLine);
        if (!fault.isEmpty())
            RaiseStop(kWrongContent + QStringLiteral(". Línea %1: %2").arg(QString::number(number), fault));
        m_file->Next();
    }
    m_file->Close();
    m_file->Open();
}

void TkvLDGN43::checkAccount(const QString &bankCode)
{
    const QString entidad = value(*m_header, "Entidad");
    const QString oficina = value(*m_header, "Oficina");
    const QString cuenta = value(*m_header, "Cuenta");
    // Without blanks, the entity is at offset 4, the office at 8 and the account at 14. Offsets 12
    // and 13 hold the two control digits, which the header record does not carry and which are not
    // compared.
    const QString iban = m_banks->CCC->AsString().remove(u' ');
    if (iban.mid(4, 4) == entidad && iban.mid(8, 4) == oficina && iban.mid(14, 10) == cuenta)
        return;
    RaiseStop(QStringLiteral("La cuenta bancaria (") + entidad + u'-' + oficina + u'-' + cuenta
        + QStringLiteral(") del fichero no coincide con la del banco destino: ") + bankCode + QStringLiteral(" - ")
        + m_banks->Nombre->AsString() + QStringLiteral(" - ") + N43DisplayedIban(iban));
}

int TkvLDGN43::countLines()
{
    int count = 0;
    QString last;
    while (!m_file->Eof()) {
        ++count;
        last = m_file->TextLine;
        m_file->Next();
    }
    if (!last.startsWith(QLatin1String("88")))
        RaiseStop(kWrongContent);
    m_fileEnd->SetLine(last);
    if (count != m_fileEnd->FieldByName(QStringLiteral("NoRegistros"))->GetAsInteger() + 1)
        RaiseStop(kWrongContent + QStringLiteral(". El número de líneas no corresponde con el previsto"));
    return count;
}

// Leaves the row in insert state. The amount is passed without a minus, the sign field giving the
// direction, and without withValueDate the value date is not set.
void TkvLDGN43::appendBalanceRow(
    const QDate &date, const QString &sign, Currency amount, const QString &text, bool withValueDate)
{
    TdcBancosMovimientos *m = m_movements;
    m->OpenAndAppend();
    m->Banco->setAsString(m_banks->Codigo->AsString());
    m->FechaOperacion->setValue(atMidnight(date));
    if (withValueDate)
        m->FechaValorOperacion->setValue(atMidnight(date));
    m->SignoOperacion->setAsString(sign);
    m->ImporteOperacion->setAsCurrency(amount);
    m->ConceptoOperacion->setAsString(text);
    m->FechaCreado->setValue(m_stamp);
}

void TkvLDGN43::appendMovement(bool swap)
{
    m_movement->SetLine(m_file->TextLine);
    const TfwRecord &r = *m_movement;
    const QString commonCode = value(r, "ConceptoComun");
    const QString ownCode = value(r, "ConceptoPropio");
    const QDate operation = dateOf(value(r, "FechaOperacion"));
    const QDate valueDate = dateOf(value(r, "FechaValor"));
    // The same code can mean different things to different banks, so the own concept is looked up
    // under m_entity, which importFile sets from the header first.
    const QString commonText = conceptText(kCommonConceptsEntity, commonCode);
    const QString ownText = conceptText(m_entity, ownCode);

    TdcBancosMovimientos *m = m_movements;
    m->OpenAndAppend(); // posts the row before
    m->Banco->setAsString(m_banks->Codigo->AsString());
    m->FechaOperacion->setValue(atMidnight(operation));
    m->FechaValorOperacion->setValue(atMidnight(valueDate));
    m->CodConceptoComun->setAsString(commonCode);
    m->ConceptoComun->setAsString(commonText);
    m->CodConceptoPropio->setAsString(ownCode);
    m->ConceptoPropio->setAsString(ownText);
    m->SignoOperacion->setAsString(N43Sign(value(r, "ClaveDebeHaber"), swap));
    m->ImporteOperacion->setAsCurrency(amountOf(value(r, "Importe")));
    m->DocumentoOperacion->setAsString(value(r, "Documento"));
    m->Referencia1->setAsString(value(r, "Referencia1"));
    m->Referencia2->setAsString(value(r, "Referencia2"));
    m->FechaCreado->setValue(m_stamp);
}

void TkvLDGN43::appendConcept()
{
    // The text belongs to the row still being inserted; with no such row there is nothing to
    // extend and the file is refused.
    if (m_movements->DataSet()->State() != dataset::DataSetState::Insert)
        RaiseStop(kWrongContent);
    m_concept->SetLine(m_file->TextLine);
    TfwStringField *text = m_movements->ConceptoOperacion;
    const QString joined = text->AsString() + u' ' + value(*m_concept, "Concepto");
    // Trimming removes the leading blank that joining to an empty text leaves, and the fill at the
    // end of the 76-character field.
    text->setAsString(joined.trimmed());
}

void TkvLDGN43::postPending()
{
    // Does nothing when no row is open, so a file that wrote none ends without a post.
    const dataset::DataSetState state = m_movements->DataSet()->State();
    if (state == dataset::DataSetState::Insert || state == dataset::DataSetState::Edit)
        m_movements->Post();
}

QString TkvLDGN43::conceptText(const QString &entidad, const QString &code)
{
    // A blank code has no description to look for, so the lookup is spared.
    if (code.trimmed().isEmpty())
        return QString();
    return m_concepts->DescriptionOf(entidad, code);
}

} // namespace talvo
