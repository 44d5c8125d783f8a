/*
 * Turns a declaration held in memory into the fixed-width text records of the model 340 file.
 * Records totals both books for the declarant's record and then has lineRecord build one record
 * per line; WriteFile writes that list out. Every field is padded by the small helpers below, and
 * a field's position is simply the sum of the widths before it, so a changed width or order moves
 * everything after it. Validate is not called on this path: the caller checks the lines beforehand
 * if it wants their incidences.
 */
#include "tax/dm340.h"

#include <QDir>
#include <QFileInfo>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwException.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "tax/SIIProgress.h"

namespace talvo {

namespace {

constexpr int kRecordWidth = 500;

QString text(int width, const QString &value)
{
    return PadRight(width, value);
}

QString normalized(int width, const QString &value)
{
    return PadRight(width, NormalizeTaxText(value));
}

QString blanks(int width)
{
    return QString(width, u' ');
}

// Zero-filled on the left: digits(4, 7) gives "0007". rightJustified does not cut, so the value
// must fit the width or the later fields shift.
QString digits(int width, qint64 value)
{
    return QString::number(value).rightJustified(width, u'0');
}

// A missing or invalid date fills its eight positions with zeros.
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

QString signedAmount(Currency amount, int width)
{
    return Model340Amount(amount, width, 2, true);
}

QString unsignedAmount(Currency amount, int width)
{
    return Model340Amount(amount, width, 2, false);
}

// An unknown book still yields one character, a blank, to keep the positions that follow.
QString bookKey(int tipoLibro)
{
    switch (tipoLibro) {
    case 0:
        return QStringLiteral("E");
    case 1:
        return QStringLiteral("I");
    case 2:
        return QStringLiteral("R");
    case 3:
        return QStringLiteral("U");
    default:
        return QStringLiteral(" ");
    }
}

// Builds the type 2 record of one line. The part common to all books takes 235 characters;
// received lines add 170 and reach 405, the others add 265 and reach exactly 500. The final
// padding brings both to the same width.
QString lineRecord(const TEstructuraModelo340 &d, const TM340FacturasLin &l)
{
    QString r;
    r.reserve(kRecordWidth);
    // The identification key is held between 0 and 6 so that it takes a single digit: 9 is written
    // "6" and -1 is written "0".
    r += QStringLiteral("2340") + digits(4, d.Ejercicio) + text(9, d.NIFDeclarante) + text(9, l.NIF) + blanks(9)
        + normalized(40, l.Nombre) + text(2, l.Pais) + QString::number(qMin(qMax(l.ClaveIdentificacion, 0), 6))
        + text(17, l.IdPaisResidencia) + blanks(3) + bookKey(l.TipoLibro)
        + text(1, OperationKeyLetter(l.ClaveOperacion)) + dateText(l.FechaExpedicion) + dateText(l.FechaOperacion)
        + unsignedAmount(l.TipoIVA, 5) + signedAmount(l.BaseImponible, 14) + signedAmount(l.CuotaIVA, 14)
        + signedAmount(l.GetImporteTotal(), 14) + signedAmount(Currency(), 14) + normalized(40, l.Documento)
        + text(18, QString::number(l.NumeroRegistro));
    // Received lines have their own tail: the invoice count is 18 digits wide instead of 8, and
    // the deductible quota appears where the other books carry surcharge and cash fields.
    if (l.TipoLibro == 2) {
        r += digits(18, l.NumeroFacturas) + digits(2, l.NumeroRegistros) + normalized(40, l.PrimerDocumento)
            + normalized(40, l.UltimoDocumento) + signedAmount(l.CuotaDeducible, 14) + dateText(l.FechaCobroPago)
            + unsignedAmount(l.ImporteCobroPago, 13) + text(1, l.MedioCobroPago) + text(34, l.CuentaCobroPago);
    } else {
        // The year of the cash amount is taken from the operation date, and only when there is
        // such an amount and the date is valid.
        const QString cashYear = l.ImporteMetalico != Currency() && l.FechaOperacion.isValid()
            ? digits(4, l.FechaOperacion.year())
            : QStringLiteral("0000");
        r += digits(8, l.NumeroFacturas) + digits(2, l.NumeroRegistros) + normalized(40, l.PrimerDocumento)
            + normalized(40, l.UltimoDocumento) + blanks(40) + unsignedAmount(l.TipoRE, 5) + signedAmount(l.CuotaRE, 14)
            + QStringLiteral("0") + blanks(25) + unsignedAmount(l.ImporteMetalico, 15) + cashYear
            + unsignedAmount(Currency(), 15) + dateText(l.FechaCobroPago) + unsignedAmount(l.ImporteCobroPago, 13)
            + text(1, l.MedioCobroPago) + text(34, l.CuentaCobroPago);
    }
    return text(kRecordWidth, r);
}

} // namespace

// The position in the table is the key. The letters are not consecutive, as E is absent: 4 gives
// "D", 5 gives "F" and 12 gives "Z".
QString OperationKeyLetter(int key)
{
    static const char *const kLetters[] = {"", "A", "B", "C", "D", "F", "G", "H", "I", "J", "K", "L", "Z"};
    if (key < 0 || key > 12)
        return QString();
    return QString::fromLatin1(kLetters[key]);
}

QString Model340Amount(Currency amount, int width, int decimals, bool isSigned)
{
    if (decimals < 0 || decimals > 4)
        throw EfwException(QStringLiteral("Demasiados Decimales"));
    // toString rounds half away from zero to the decimals asked for.
    QString number = amount.toString(decimals);
    const bool negative = number.startsWith(u'-');
    if (negative)
        number.remove(0, 1);
    number.remove(u'.');
    if (!isSigned)
        return number.rightJustified(width, u'0');
    // The sign character takes the first position, hence the digits get one less.
    return (negative ? QStringLiteral("N") : QStringLiteral(" ")) + number.rightJustified(width - 1, u'0');
}

// Collects every incidence and does not stop at the first. Key 9 (letter "J") skips the identity,
// name and document checks; the last check stands outside that condition.
QString TM340FacturasLin::Validate() const
{
    QStringList messages;
    if (ClaveOperacion != 9) {
        if (ClaveIdentificacion == 2) {
            const QString id = IdPaisResidencia.trimmed();
            // The untrimmed text is tested for its prefix, so a leading blank counts as a missing
            // country code just as a digit does. Reading its first character is possible because
            // the trimmed text is not empty.
            if (id.isEmpty())
                messages << QStringLiteral("Falta NIF");
            else if (IdPaisResidencia.at(0) == u' ' || IdPaisResidencia.at(0).isDigit())
                messages << QStringLiteral("Falta incluir siglas País en el inicio del NIF");
            if (Pais.trimmed().isEmpty())
                messages << QStringLiteral("Falta Indicar el \"Código de País\" en el campo País de la Ficha contable");
        }
        if (ClaveIdentificacion == 1) {
            // Only "ES" passes here; a blank country on the line is reported too.
            if (Pais.trimmed() != QStringLiteral("ES"))
                messages << QStringLiteral("País Incorrecto. El valor del campo País en la Ficha contable debe ser ES "
                                           "o dejarlo en blanco");
            if (!ValidateTaxId(NIF))
                messages << QStringLiteral("NIF No Reconocido: ") + NIF;
        }
        if (Nombre.trimmed().isEmpty())
            messages << QStringLiteral("Falta Indicar el Nombre del Declarado");
        if (Documento.trimmed().isEmpty())
            messages << QStringLiteral("Falta Indicar el Documento");
    }
    // For key 12 (letter "Z") a collection or payment date requires the account or means used;
    // without a valid date nothing is asked.
    if (ClaveOperacion == 12 && FechaCobroPago.isValid() && CuentaCobroPago.trimmed().isEmpty())
        messages << QStringLiteral(
            "Falta Indicar la cuenta bancaria o el medio utilizado para el cobro/pago de la factura");
    return messages.join(QStringLiteral("; "));
}

// Each line is allocated on its own, so the returned reference stays valid while further lines are
// added, until Clear.
TM340FacturasLin &TM340Facturas::Add()
{
    m_lines.push_back(std::make_unique<TM340FacturasLin>());
    return *m_lines.back();
}

Currency TM340Facturas::SumBase() const
{
    Currency sum;
    for (const auto &l : m_lines)
        sum += l->BaseImponible;
    return sum;
}

Currency TM340Facturas::SumCuotaIVA() const
{
    Currency sum;
    for (const auto &l : m_lines)
        sum += l->CuotaIVA;
    return sum;
}

Currency TM340Facturas::SumCuotas() const
{
    Currency sum;
    for (const auto &l : m_lines)
        sum += l->CuotaIVA + l->CuotaRE;
    return sum;
}

TEstructuraModelo340::TEstructuraModelo340(QObject *owner)
    : QObject(owner)
{
}

// Restores the initial values declared in the class; a new field must be reset here too, or it
// carries over into the next declaration.
void TEstructuraModelo340::Clear()
{
    Ejercicio = 0;
    NIFDeclarante.clear();
    NombreDeclarante.clear();
    TipoSoporte = 1;
    TelefonoContacto.clear();
    PersonaContacto.clear();
    Complementaria = false;
    Sustitutiva = false;
    JustificanteAnterior = QStringLiteral("0000000000000");
    Periodo.clear();
    NumeroDeclaracion = 0;
    Emitidas.Clear();
    Recibidas.Clear();
}

// A quarter is stored as its last month; a monthly code such as "05" passes unchanged.
void TEstructuraModelo340::SetPeriodo(const QString &code)
{
    if (code == QStringLiteral("1T"))
        Periodo = QStringLiteral("03");
    else if (code == QStringLiteral("2T"))
        Periodo = QStringLiteral("06");
    else if (code == QStringLiteral("3T"))
        Periodo = QStringLiteral("09");
    else if (code == QStringLiteral("4T"))
        Periodo = QStringLiteral("12");
    else
        Periodo = code;
}

// Year 2012, period "03" and number 7 give "3402012030007", the 13 characters its field in the
// declarant's record holds.
QString TEstructuraModelo340::GetJustificante() const
{
    return QStringLiteral("340") + QString::number(Ejercicio) + Periodo + digits(4, NumeroDeclaracion);
}

QStringList TEstructuraModelo340::Records() const
{
    const Currency base = Recibidas.SumBase() + Emitidas.SumBase();
    const Currency vat = Recibidas.SumCuotaIVA() + Emitidas.SumCuotaIVA();
    // These quotas already include the VAT, so the grand total is base plus quotas; adding `vat`
    // as well would count it twice.
    const Currency quotas = Recibidas.SumCuotas() + Emitidas.SumCuotas();
    QString head = QStringLiteral("1340") + digits(4, Ejercicio) + text(9, NIFDeclarante)
        + normalized(40, NombreDeclarante) + (TipoSoporte == 1 ? QStringLiteral("T") : QStringLiteral("C"))
        + text(9, TelefonoContacto) + normalized(40, PersonaContacto) + text(13, GetJustificante())
        + (Complementaria ? QStringLiteral("C") : QStringLiteral(" "))
        + (Sustitutiva ? QStringLiteral("S") : QStringLiteral(" ")) + text(13, JustificanteAnterior) + text(2, Periodo)
        + digits(9, Recibidas.Count() + Emitidas.Count()) + signedAmount(base, 18) + signedAmount(vat, 18)
        + signedAmount(base + quotas, 18);
    QStringList records {text(kRecordWidth, head)};
    for (int i = 0; i < Recibidas.Count(); ++i)
        records << lineRecord(*this, Recibidas.At(i));
    for (int i = 0; i < Emitidas.Count(); ++i)
        records << lineRecord(*this, Emitidas.At(i));
    return records;
}

// The folder is checked and created and the records are built before the file is opened. An
// existing file of the same name is rewritten without a question.
QString TEstructuraModelo340::WriteFile(const QString &folder, ISIIProgress *progress) const
{
    if (folder.trimmed().isEmpty())
        RaiseStop(QStringLiteral("TEstructuraModelo340: No se ha indicado el la carpeta destino."));
    QString dir = QDir::fromNativeSeparators(folder.trimmed());
    // Trailing slashes are removed, but a lone "/" is kept so that the root does not become an
    // empty path.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    if (!QDir().mkpath(dir))
        RaiseStop(QStringLiteral("No se puede crear la carpeta ") + QDir::toNativeSeparators(dir));
    const QString fileName
        = dir + u'/' + NIFDeclarante + u'_' + QString::number(Ejercicio) + u'_' + Periodo + QStringLiteral(".340");
    const QStringList records = Records();
    ISIIProgress &shown = progress ? *progress : NoSIIProgress();
    TSIIProgressRun run(shown, int(records.size()), QStringLiteral("Fase 3 de 3"));
    shown.SetTask(QStringLiteral("Creando Archivo Modelo 340"));
    TfwTextFile file;
    file.FileName = fileName;
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.ConfirmOverwrite = false;
    file.Open();
    for (const QString &record : records) {
        file.TextLine = record;
        file.Post();
        shown.Step();
    }
    file.Close();
    return fileName;
}

} // namespace talvo
