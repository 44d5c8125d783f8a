/*
 * Turns one accounting entry into fixed-width text records for two outside layouts and writes them
 * to a file in the given folder. ldgRecords or a3Records walks the entry and its optional IVA,
 * bill and account data, building each line through Record, which throws when a number is too
 * wide. Only when the whole list exists is the file opened for writing, so a refused entry leaves
 * it as it was. The LDG side reads the file's header to choose between appending and starting
 * again, while the A3 side appends to a file that CreateA3ExportFile can empty.
 */
#include "accounting/LedgerExport.h"

#include <QDir>
#include <QStringList>
#include <cstdlib>

#include "accounting/kvAsiento.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsTexts.h"
#include "shell/core/AccountCodes.h"

namespace talvo {

namespace {

const QString ldgFileName = QStringLiteral("Asientos.txt");
const QString a3FileName = QStringLiteral("SUENLACE.DAT");
// ExportarAsientoLDG writes these nine characters into the header and pendingFile looks for them
// with mid(28, 9), so a mark of another length needs that call changed too.
const QString pendingMark = QStringLiteral("PENDIENTE");
// Counts the closing "EN": 252 characters of fields plus 2. Each A3 record type fills those 252
// with 15 from a3Record and 237 of its own, so widening one field means taking the same number
// from a blank run.
constexpr int a3RecordLength = 254;

// An exponent of zero or less gives 1, so scaledDigits would divide by the wrong power if asked
// for more than four decimals. checkDecimals keeps such calls out.
std::int64_t powerOfTen(int exponent)
{
    std::int64_t p = 1;
    while (exponent-- > 0)
        p *= 10;
    return p;
}

// |value| rounded to `decimals`, in units of 10^-decimals, as digits.
QString scaledDigits(Currency value, int decimals)
{
    // raw() counts ten-thousandths. Rounding comes first so that the division drops only zeros:
    // 12.345 at two decimals becomes 12.35, raw 123500, and 123500 / 100 gives "1235". The sign is
    // lost here, and the signed formatters add it themselves.
    const std::int64_t raw = value.roundHalfAwayFromZero(decimals).raw();
    return QString::number(std::llabs(raw / powerOfTen(4 - decimals)));
}

void checkDecimals(int decimals)
{
    if (decimals < 0 || decimals > 4)
        throw EfwException(QStringLiteral("Demasiados Decimales"));
}

QString zeroPadded(const QString &digits, int width)
{
    // Pads but never cuts: a number that is too long stays too long, which is how Record::number
    // can notice it. A negative width counts as zero and adds nothing.
    return digits.rightJustified(std::max(width, 0), u'0');
}

// The A3 number text: integer digits zero-padded to `integerWidth`, "." and
// two decimals.
QString a3Digits(Currency value, int integerWidth)
{
    // Three digits at least, so that one is left before the point: 0.05 gives "5", then "005", and
    // comes out as "0" and ".05" before the padding.
    const QString digits = scaledDigits(value, 2).rightJustified(3, u'0');
    return zeroPadded(digits.left(digits.size() - 2), integerWidth) + u'.' + digits.right(2);
}

QString dateText(const QDate &date, const QString &format)
{
    // An invalid date becomes as many blanks as the format has letters, 6 for LDG and 8 for A3,
    // which keeps the later columns in place. This holds only for formats whose output is as long
    // as the pattern itself.
    return date.isValid() ? date.toString(format) : QString(int(format.size()), u' ');
}

// One fixed-width record, built field after field. A number that does not
// fit its field stops the export before anything is written: a longer field
// would shift every later column for the program reading the file.
class Record final {
public:
    // Both texts serve only the message of refuse; they never reach the record.
    Record(const QString &routine, const QString &where)
        : m_routine(routine)
        , m_where(where)
    {
    }

    Record &put(const QString &literal)
    {
        // Appended with no width check, so the caller must pass a literal of exactly the field's
        // size.
        m_text += literal;
        return *this;
    }
    Record &text(int width, const QString &value)
    {
        m_text += PadRight(width, value);
        return *this;
    }
    Record &blanks(int width) { return text(width, QString()); }
    Record &character(QChar c) { return text(1, QString(c)); }
    // A formatted number that must take exactly `width` characters.
    Record &number(const char *field, int width, const QString &formatted, const QString &shown)
    {
        // Only excess length is caught here; the formatters have already padded short numbers with
        // zeros. `shown` is the plain value, which reads better in the message than the padded
        // digits.
        if (formatted.size() > width)
            refuse(field, width, shown);
        m_text += formatted;
        return *this;
    }
    Record &ldgAmount(const char *field, Currency value)
    {
        // Nine digits and a trailing sign, so the largest amount is 9999999.99; 10000000.00 would
        // take eleven characters and is refused.
        return number(field, 10, FormatLDGAmount(value, 10, 2), value.toString(2));
    }
    Record &ldgPercent(const char *field, Currency value)
    {
        // Four digits with neither point nor sign: 21 is written "2100", and 100 would need five
        // digits, so it is refused.
        return number(field, 4, FormatLDGPercent(value, 4, 2), value.toString(2));
    }
    // A two-digit code: 0 to 99.
    Record &code(const char *field, int value)
    {
        // Checked before formatting because a negative number such as -5 also takes two characters
        // and would pass a test on length alone.
        if (value < 0 || value > 99)
            refuse(field, 2, QString::number(value));
        m_text += zeroPadded(QString::number(value), 2);
        return *this;
    }
    Record &a3Amount(const char *field, Currency value)
    {
        // A leading sign, ten integer digits, the point and two decimals: -1234.5 becomes
        // "-0000001234.50".
        return number(field, 14, FormatA3SignedAmount(value, 14), value.toString(2));
    }
    Record &a3Percent(const char *field, Currency value)
    {
        // Two integer digits, the point and two decimals: 5.2 becomes "05.20", while 100 gives
        // "100.00", six characters, and is refused.
        return number(field, 5, FormatA3Amount(value, 5), value.toString(2));
    }
    QString result() const { return m_text; }

private:
    [[noreturn]] void refuse(const char *field, int width, const QString &shown) const
    {
        throw EStop(QStringLiteral("%1: El campo %2 (%3) no cabe en sus %4 caracteres del fichero: %5. No se ha "
                                   "exportado el asiento.")
                        .arg(m_routine, QString::fromLatin1(field), m_where)
                        .arg(width)
                        .arg(shown));
    }

    QString m_routine;
    QString m_where;
    QString m_text;
};

QString lineWhere(const char *record, int line)
{
    // `line` is the zero-based index of the loops; the message counts from one, so index 2 is
    // shown as "línea 3".
    return QStringLiteral("registro %1, línea %2").arg(QString::fromLatin1(record)).arg(line + 1);
}

QString joinedPath(const QString &folder, const QString &file)
{
    return folder + QDir::separator() + file;
}

// ---- LDG

const QString ldgRoutine = QStringLiteral("ExportarAsientoLDG");
const QString ldgDate = QStringLiteral("ddMMyy");

// Record order matters: CA opens the entry, each LA is followed by its CR with LR records and its
// CE with LE records, then come the IC records and last the DG ones. LR and LE carry no reference
// to their parent, so only their position ties them to it.
QStringList ldgRecords(const TAsiento &asiento)
{
    QStringList records;
    records << Record(ldgRoutine, QStringLiteral("registro CA"))
                   .put(QStringLiteral("CA"))
                   .text(6, dateText(asiento.Fecha(), ldgDate))
                   .character(asiento.Serie())
                   .code("CodigoExport", asiento.CodigoExport)
                   .result();
    for (int i = 0; i < asiento.Count(); ++i) {
        const TLineaAsiento &line = *asiento.GetLinea(i);
        // The concept is split over two fields: its first 20 characters close the record and the
        // next 15 sit before the document. Anything beyond character 35 is not exported.
        records << Record(ldgRoutine, lineWhere("LA", i))
                       .put(QStringLiteral("LA"))
                       .text(10, line.Cuenta)
                       .text(2, line.CodigoExport)
                       .text(15, line.Concepto.mid(20, 15))
                       .text(8, line.Documento)
                       .character(line.Signo)
                       .ldgAmount("Importe", line.Importe)
                       .text(3, line.Centro)
                       .text(20, line.Concepto.left(20))
                       .result();
        if (const TAsientoIVA *iva = line.IVA()) {
            // Invoice type 4 gives C, 5 gives X and every other type gives D.
            const QChar kind = QChar(iva->TipoFactura == 4 ? u'C' : iva->TipoFactura == 5 ? u'X' : u'D');
            records << Record(ldgRoutine, lineWhere("CR", i))
                           .put(QStringLiteral("CR"))
                           .character(iva->Libro)
                           .text(8, iva->Cuenta)
                           .text(30, iva->Nombre)
                           .blanks(12)
                           .text(8, iva->Documento)
                           .text(6, dateText(iva->Fecha, ldgDate))
                           .put(QStringLiteral("C"))
                           .character(kind)
                           .blanks(8)
                           .text(15, iva->NIF)
                           .result();
            for (int v = 0; v < iva->Count(); ++v) {
                const TAsientoIVALin &rate = *iva->GetLinea(v);
                Record lr(ldgRoutine, lineWhere("LR", i));
                lr.put(QStringLiteral("LR"))
                    .ldgAmount("Base", rate.Base)
                    .ldgPercent("PorcIVA", rate.PorcIVA)
                    .ldgAmount("CuotaIVA", rate.CuotaIVA);
                // The RE part is left out altogether when its amount is zero, so an LR record has
                // 26 characters without it and 41 with it.
                if (rate.CuotaRE != Currency())
                    lr.blanks(1).ldgPercent("PorcRE", rate.PorcRE).ldgAmount("CuotaRE", rate.CuotaRE);
                records << lr.result();
            }
        }
        if (const TAsientoEfectos *bills = line.Efectos()) {
            records << Record(ldgRoutine, lineWhere("CE", i))
                           .put(QStringLiteral("CE"))
                           .character(bills->Cartera)
                           .text(8, bills->Documento)
                           .character(bills->Serie)
                           .text(8, bills->Cuenta)
                           .blanks(2)
                           .text(6, dateText(bills->FechaFactura, ldgDate))
                           .result();
            for (int b = 0; b < bills->Count(); ++b) {
                const TAsientoEfecto &bill = *bills->GetItem(b);
                records << Record(ldgRoutine, lineWhere("LE", i))
                               .put(QStringLiteral("LE"))
                               .text(6, dateText(bill.FechaVto, ldgDate))
                               .ldgAmount("Importe", bill.Importe)
                               .code("TipoEfecto", bill.TipoEfecto)
                               .put(bill.Cancelado ? QStringLiteral("S") : QStringLiteral("N"))
                               .code("Banco", bill.Banco)
                               .text(30, bill.Comentario)
                               .code("ConCCC", bill.ConCCC)
                               .put(QStringLiteral("00"))
                               .result();
            }
        }
    }
    if (const TAsientoCuentas *accounts = asiento.Cuentas()) {
        for (int a = 0; a < accounts->Count(); ++a) {
            const TAsientoCuenta &account = *accounts->GetItem(a);
            records << Record(ldgRoutine, QStringLiteral("registro IC"))
                           .put(QStringLiteral("IC"))
                           .text(10, account.Cuenta)
                           .text(30, account.Titulo)
                           .text(30, account.NombreComercial)
                           .text(30, account.Responsable)
                           .text(30, account.DirFiscal1)
                           .text(20, account.Poblacion)
                           .text(5, account.CPostal)
                           .text(12, account.Telefono1)
                           .text(12, account.Telefono2)
                           .text(12, account.Fax)
                           .text(12, account.NIF)
                           .blanks(12)
                           .put(QStringLiteral("00"))
                           .result();
        }
    }
    // A second pass over the lines, because the DG records go after the IC ones and cannot be
    // added while the LE records are built.
    for (int i = 0; i < asiento.Count(); ++i) {
        const TAsientoEfectos *bills = asiento.GetLinea(i)->Efectos();
        if (!bills)
            continue;
        for (int b = 0; b < bills->Count(); ++b) {
            const TAsientoEfecto &bill = *bills->GetItem(b);
            // Only a bill with a non-blank CCC gets a DG record. It repeats the ConCCC number
            // already written in that bill's LE record.
            if (bill.CCC.trimmed().isEmpty())
                continue;
            records << Record(ldgRoutine, lineWhere("DG", i))
                           .put(QStringLiteral("DG"))
                           .text(8, bills->Cuenta)
                           .blanks(2)
                           .code("ConCCC", bill.ConCCC)
                           .text(20, bill.CCC)
                           .result();
        }
    }
    return records;
}

// Whether the file holds entries the outside program has not taken yet.
bool pendingFile(const QString &fileName)
{
    TfwTextFile file;
    file.FileName = fileName;
    // A missing file counts as not pending, so the caller creates it with a fresh header.
    if (!file.Exists())
        return false;
    file.Mode = TfwCustomTextFile::fmRead;
    file.Open();
    // The header puts the mark after "IP" (2), the padded program name (20) and the ddMMyy date
    // (6), that is at position 28.
    const bool pending = file.TextLine.mid(28, 9) == pendingMark;
    file.Close();
    return pending;
}

// ---- A3

const QString a3Routine = QStringLiteral("ExportarAsientoA3");
const QString a3Date = QStringLiteral("yyyyMMdd");

struct A3Target {
    QString company; // five digits
    int subaccountLength = 8;
    int digits = 8;
};

QString a3AccountCode(const A3Target &target, const QString &code)
{
    // Codes are expanded only when the target has more digits than the company's own accounts;
    // with equal lengths they go out unchanged.
    return target.digits > target.subaccountLength ? ExpandAccountCodeTo(code, target.digits) : code;
}

// Starts each A3 record with its 15 common characters: "4", the company (5), the date (8) and the
// record kind (1). Callers pass the entry's date for kinds 0 and C, and the invoice's date for 1
// and 9.
Record a3Record(const A3Target &target, const QString &where, const QDate &date, char kind)
{
    Record r(a3Routine, where);
    r.put(QStringLiteral("4")).put(target.company).text(8, dateText(date, a3Date)).put(QString(QLatin1Char(kind)));
    return r;
}

QString a3Finished(Record &record)
{
    QString text = record.result();
    // The padding places "EN" in the last two columns even after a field list shorter than 252
    // characters.
    text = PadRight(a3RecordLength - 2, text) + QStringLiteral("EN");
    return text;
}

// Writes the entry's lines first, then for each line with IVA one invoice record followed by its
// rate records, and the accounts at the end.
QStringList a3Records(const TAsiento &asiento, const A3Target &t)
{
    QStringList records;
    const int lines = asiento.Count();
    for (int i = 0; i < lines; ++i) {
        const TLineaAsiento &line = *asiento.GetLinea(i);
        // Marks the line's place in the entry: three lines give I, M, U and two give I, U.
        const QString kind = i == 0 ? QStringLiteral("I") : i == lines - 1 ? QStringLiteral("U") : QStringLiteral("M");
        Record r = a3Record(t, lineWhere("de apunte", i), asiento.Fecha(), '0');
        r.text(12, a3AccountCode(t, line.Cuenta))
            .blanks(30)
            .character(line.Signo)
            .text(10, line.Documento)
            .put(kind)
            .text(30, line.Concepto)
            .a3Amount("Importe", line.Importe)
            .blanks(139);
        records << a3Finished(r);
    }
    for (int i = 0; i < lines; ++i) {
        const TAsientoIVA *iva = asiento.GetLinea(i)->IVA();
        if (!iva)
            continue;
        // The invoice record precedes its rates but carries their sum, so the rates are walked
        // twice. A base of 100 with 21 of IVA and 5.20 of RE gives a total of 126.20.
        Currency total;
        for (int v = 0; v < iva->Count(); ++v) {
            const TAsientoIVALin &rate = *iva->GetLinea(v);
            total += rate.Base + rate.CuotaIVA + rate.CuotaRE;
        }
        Record invoice = a3Record(t, lineWhere("de factura", i), iva->Fecha, '1');
        invoice.text(12, a3AccountCode(t, iva->Cuenta))
            .text(30, iva->Nombre)
            .put(iva->Libro == u'R' ? QStringLiteral("1") : QStringLiteral("2"))
            .text(10, iva->Documento)
            .put(QStringLiteral("I"))
            .blanks(30)
            .a3Amount("Total", total)
            .blanks(139);
        records << a3Finished(invoice);
        for (int v = 0; v < iva->Count(); ++v) {
            const TAsientoIVALin &rate = *iva->GetLinea(v);
            // A rate with base and both amounts at zero adds nothing to the total and gets no
            // record.
            if (rate.Base == Currency() && rate.CuotaIVA == Currency() && rate.CuotaRE == Currency())
                continue;
            Record r = a3Record(t, lineWhere("de IVA", i), iva->Fecha, '9');
            r.text(12, a3AccountCode(t, rate.Cuenta))
                .blanks(30)
                .put(QStringLiteral("C"))
                .text(10, iva->Documento)
                .put(v == iva->Count() - 1 ? QStringLiteral("U") : QStringLiteral("M"))
                .blanks(30)
                .put(QStringLiteral("01"))
                .a3Amount("Base", rate.Base)
                .a3Percent("PorcIVA", rate.PorcIVA)
                .a3Amount("CuotaIVA", rate.CuotaIVA)
                .a3Percent("PorcRE", rate.PorcRE)
                .a3Amount("CuotaRE", rate.CuotaRE)
                .a3Percent("IRPFPorc", iva->IRPFPorc)
                .a3Amount("IRPFImporte", iva->IRPFImporte)
                .put(QStringLiteral("01"))
                .put(QStringLiteral("S"))
                .blanks(77);
            records << a3Finished(r);
        }
    }
    if (const TAsientoCuentas *accounts = asiento.Cuentas()) {
        for (int a = 0; a < accounts->Count(); ++a) {
            const TAsientoCuenta &account = *accounts->GetItem(a);
            Record r = a3Record(t, QStringLiteral("registro de cuenta"), asiento.Fecha(), 'C');
            r.text(12, a3AccountCode(t, account.Cuenta))
                .text(30, account.Titulo)
                .put(QStringLiteral("N"))
                .a3Amount("Importe", Currency())
                .blanks(5)
                .text(14, account.NIF)
                .blanks(2)
                .text(30, account.DirFiscal1)
                .blanks(11)
                .text(20, account.Poblacion)
                .text(5, account.CPostal)
                .blanks(18)
                .text(12, account.Telefono1)
                .blanks(4)
                .text(12, account.Fax)
                .blanks(47);
            records << a3Finished(r);
        }
    }
    return records;
}

void appendRecords(TfwTextFile &file, const QStringList &records)
{
    for (const QString &record : records) {
        file.TextLine = record;
        file.Post();
    }
}

} // namespace

QString FormatLDGAmount(Currency value, int width, int decimals)
{
    checkDecimals(decimals);
    if (width < 1)
        return QString();
    // The sign goes last and is taken from the rounded value, so -0.004 comes out as "000000000+"
    // and not as a negative zero. With width 10, 12.345 gives "000001235+".
    return zeroPadded(scaledDigits(value, decimals), width - 1)
        + QChar(value.roundHalfAwayFromZero(decimals) < Currency() ? u'-' : u'+');
}

QString FormatLDGPercent(Currency value, int width, int decimals)
{
    checkDecimals(decimals);
    if (width < 1)
        return QString();
    return zeroPadded(scaledDigits(value, decimals), width);
}

QString FormatA3SignedAmount(Currency value, int width)
{
    if (width < 1)
        return QString();
    // Four characters of the width go to the sign, the point and two decimals. As in the LDG
    // amount, the rounded value decides the sign.
    return QChar(value.roundHalfAwayFromZero(2) < Currency() ? u'-' : u'+') + a3Digits(value, width - 4);
}

QString FormatA3Amount(Currency value, int width)
{
    if (width < 1)
        return QString();
    // Three characters go to the point and two decimals; no sign is written.
    return a3Digits(value, width - 3);
}

QString ExpandAccountCodeTo(const QString &code, int digits)
{
    // ExpandAccountCode is given the code with a point after its fourth character, which marks
    // where to expand: "43000001" is passed as "4300.0001".
    return ExpandAccountCode(code.left(4) + u'.' + code.mid(4), digits).trimmed();
}

QString ExportarAsientoLDG(const TAsiento *asiento, const QString &folder, const QDate &writtenOn)
{
    if (!asiento)
        throw EStop(QStringLiteral("ExportarAsientoLDG: Asiento es nulo"));
    // Every record is built, and checked, before the file is touched.
    const QStringList records = ldgRecords(*asiento);
    const QString fileName = joinedPath(folder, ldgFileName);
    TfwTextFile file;
    file.FileName = fileName;
    file.Encoding = QStringLiteral("IBM850");
    file.ConfirmOverwrite = false;
    // Must run before Open, since the answer decides the mode and pendingFile opens and closes the
    // same file itself. Pending entries are kept and added to; otherwise the file is started again
    // with a new header.
    const bool append = pendingFile(fileName);
    file.Mode = append ? TfwCustomTextFile::fmAppend : TfwCustomTextFile::fmRewrite;
    file.Open();
    if (!append) {
        // Plain ASCII, like CA: the same bytes in any code page.
        file.TextLine = QStringLiteral("IP") + PadRight(20, QStringLiteral("TALVO SQL")) + writtenOn.toString(ldgDate)
            + pendingMark + QStringLiteral("  2");
        file.Post();
    }
    appendRecords(file, records);
    file.Close();
    return fileName;
}

QString ExportarAsientoA3(const TAsiento *asiento, const QString &folder, const QString &empresaA3, int digits,
    const TA3ExportCompany &company)
{
    if (!asiento)
        throw EStop(QStringLiteral("ExportarAsientoA3: Asiento es nulo"));
    A3Target target;
    target.subaccountLength = company.SubcuentasLong;
    // Zero means the company's own account length. A larger number makes a3AccountCode expand
    // every code, and a smaller one is refused below.
    target.digits = digits == 0 ? company.SubcuentasLong : digits;
    if (target.digits < company.SubcuentasLong)
        throw EStop(QStringLiteral("ExportarAsientoA3: Los dígitos de la cuenta de destino no pueden ser inferiores "
                                   "a los dígitos actuales de la cuenta de TALVO"));
    // A non-blank empresaA3 replaces the company's own number and must be entirely numeric: " 12 "
    // is accepted, "12a" stops the export.
    int code = company.Empresa;
    if (!empresaA3.trimmed().isEmpty()) {
        bool ok = false;
        code = empresaA3.trimmed().toInt(&ok);
        if (!ok)
            throw EStop(QStringLiteral("ExportarAsientoA3: El código de empresa A3 no es un número: ") + empresaA3);
    }
    // Applies to either source of the code. The limit is what five digits can hold, and 12 is then
    // written as "00012".
    if (code < 0 || code > 99999)
        throw EStop(QStringLiteral("ExportarAsientoA3: El código de empresa %1 no cabe en sus 5 caracteres del "
                                   "fichero. No se ha exportado el asiento.")
                        .arg(code));
    target.company = zeroPadded(QString::number(code), 5);
    const QStringList records = a3Records(*asiento, target);
    const QString fileName = joinedPath(folder, a3FileName);
    TfwTextFile file;
    file.FileName = fileName;
    // Unlike the LDG export, this one looks for no header or mark: each entry is added after
    // whatever the file holds.
    file.Mode = TfwCustomTextFile::fmAppend;
    file.Open();
    appendRecords(file, records);
    file.Close();
    return fileName;
}

void CreateA3ExportFile(const QString &folder)
{
    TfwTextFile file;
    file.FileName = joinedPath(folder, a3FileName);
    // Opening for rewrite and closing at once leaves an empty file, ready for ExportarAsientoA3 to
    // append to.
    file.Mode = TfwCustomTextFile::fmRewrite;
    file.ConfirmOverwrite = true;
    file.Open();
    file.Close();
}

} // namespace talvo
