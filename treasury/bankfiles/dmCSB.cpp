/*
 * Holds a remittance's presenter data and its debits, checks them and lays them out as fixed-width
 * records. The caller fills the public fields, sets the tax id through SetNIF and fills in the
 * line each Add returns. Check reports problems as text and changes no data of the remittance;
 * Export does not call it, so it has to be consulted beforehand. Records builds the whole file in
 * memory, and Export writes that list. Norma58 switches the record codes, the required data and
 * the layout of the address records.
 */
#include "treasury/bankfiles/dmCSB.h"

#include <QStringList>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "treasury/bankfiles/BankFileText.h"

namespace talvo {

namespace {

constexpr int kCSBRecord = 162;

QString date6(const QDate &date)
{
    return bankfiles::DateField(date, QStringLiteral("ddMMyy"));
}

QString count10(qint64 value)
{
    return ZeroPadInt(10, value);
}

// Exactly 12 characters: longer references keep their first 12, shorter ones get zeros on the
// left, so "4300012" becomes "000004300012".
QString debtorReference(const QString &referencia)
{
    return referencia.size() >= 12 ? referencia.left(12) : referencia.rightJustified(12, u'0');
}

} // namespace

TCSBRemesa::TCSBRemesa()
    : m_ccc(std::make_unique<TfwCCC>())
{
}

// Defined here because the header only forward-declares TfwCCC, and destroying the unique_ptr
// needs the complete type.
TCSBRemesa::~TCSBRemesa() = default;

void TCSBRemesa::SetNIF(const QString &text)
{
    // The tax id is stored normalized, so NIF() may differ from the text given.
    m_nif = NormalizeTaxId(text);
}

void TCSBRemesa::Clear()
{
    // Only the debits go; the presenter's fields keep their values for the next use.
    m_lines.clear();
}

TCSBRemesaLin &TCSBRemesa::Add()
{
    // Each debit is allocated on its own, so a reference returned earlier stays valid while the
    // vector grows. Clear ends it.
    m_lines.push_back(std::make_unique<TCSBRemesaLin>());
    return *m_lines.back();
}

bool TCSBRemesa::validCCC(const QString &code)
{
    // The one checker object is reloaded for every account, which is why Check cannot be const.
    m_ccc->SetCode(code);
    return m_ccc->Validate();
}

QString TCSBRemesa::Check()
{
    // All incidences are gathered instead of stopping at the first, so the user can correct them
    // in one pass.
    QStringList out;
    if (m_nif.trimmed().isEmpty())
        out << QStringLiteral("Falta indicar el NIF de presentador");
    if (!FechaPresentacion.isValid())
        out << QStringLiteral("Falta Indicar la Fecha de Presentación");
    if (!FechaCobro.isValid())
        out << QStringLiteral("Falta Indicar la Fecha de Cobro");
    // The length is taken untrimmed, because the suffix fills exactly three positions of the
    // presenter's identification.
    if (Sufijo.size() != 3)
        out << QStringLiteral("Sufijo Incorrecto: ") + Sufijo
                + QStringLiteral(". Revisar Sufijo en la Ficha del Banco");
    if (Nombre.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar el Nombre del Presentador");
    if (CCC.trimmed().isEmpty())
        out << QStringLiteral("Falta Indicar la Cuenta Bancária del Presentador");
    else if (!validCCC(CCC))
        out << QStringLiteral("Cuenta Bancaria de Presentador Incorrecta: + ") + CCC;
    if (Norma58) {
        if (Poblacion.trimmed().isEmpty())
            out << QStringLiteral(
                "Falta Indicar la Población del Presentador. (Verificar Datos Fiscales de la Empresa)");
        if (CodProvincia.trimmed().isEmpty())
            out << QStringLiteral(
                "Falta Indicar el Código de Provincia del Presentador. (Verificar Datos Fiscales de la Empresa)");
    }
    for (const auto &line : m_lines) {
        // Identifies the debit by its invoice number; when that is missing too, the messages end
        // without a name.
        const QString tail = QStringLiteral(" en el Efecto: ") + line->Documento;
        if (line->CCC.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar la Cuenta Bancária") + tail;
        else if (!validCCC(line->CCC))
            out << QStringLiteral("Cuenta Bancaria Incorrecta: + ") + line->CCC + tail;
        if (line->Nombre.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el Nombre del cliente") + tail;
        if (line->Concepto.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el Concepto") + tail;
        if (line->Importe <= Currency())
            out << QStringLiteral("El importe del efecto no puede ser inferior o igual a cero") + tail;
        if (line->Documento.trimmed().isEmpty())
            out << QStringLiteral("Falta Indicar el Número de Factura") + tail;
        // Norm 19 does not demand these dates: its debit record then carries six blanks for the
        // due date, and the invoice date is not written.
        if (Norma58) {
            if (!line->FechaVto.isValid())
                out << QStringLiteral("Falta Indicar la Fecha del Vencimiento") + tail;
            if (!line->FechaFra.isValid())
                out << QStringLiteral("Falta Indicar la Fecha de la Factura ") + tail;
        }
    }
    return out.join(QStringLiteral("\r\n"));
}

QStringList TCSBRemesa::Records() const
{
    const QString norm = Norma58 ? QStringLiteral("70") : QStringLiteral("80");
    // These 12 characters follow the four-digit code in every record, so a change of width here
    // shifts all later fields.
    const QString presenter = PadRight(9, m_nif) + PadRight(3, Sufijo);
    // Skips the first character of the number and takes the next six: "12345678" gives "234567".
    const QString remittance = Numero.mid(1, 6);
    QStringList out;
    out << bankfiles::Record(kCSBRecord,
        QStringLiteral("51") + norm + presenter + date6(FechaPresentacion) + Spaces(6) + PadRight(40, Nombre)
            + Spaces(20) + PadRight(4, CCC.left(4)) + PadRight(4, CCC.mid(4, 4)) + Spaces(12)
            + PadRight(11, IdentificadorCedente));
    out << bankfiles::Record(kCSBRecord,
        QStringLiteral("53") + norm + presenter + date6(FechaPresentacion) + date6(FechaCobro) + PadRight(40, Nombre)
            + PadRight(20, CCC) + PadRight(8, CuentaRiesgoCedente)
            + (Norma58 ? QStringLiteral("06") : QStringLiteral("01")) + Spaces(10)
            + PadRight(11, IdentificadorCedente));
    Currency total;
    int records = 0;
    for (const auto &line : m_lines) {
        total += line->Importe;
        const QString reference = debtorReference(line->Referencia);
        // The amount starts at column 89 (4 + 12 + 12 + 40 + 20 characters precede it), the same
        // column as the sums in the two closing records.
        out << bankfiles::Record(kCSBRecord,
            QStringLiteral("56") + norm + presenter + reference + PadRight(40, line->Nombre) + PadRight(20, line->CCC)
                + CurrencyToDigits(line->Importe, 10, 2) + PadRight(6, remittance)
                + PadRight(10, bankfiles::DebitReference(line->Documento, line->NumeroVto))
                + PadRight(40, line->Concepto) + date6(line->FechaVto));
        ++records;
        if (!Domicilios)
            continue;
        // Two towns meet in the norm 58 record: line->Poblacion is the debtor's, the plain
        // Poblacion and CodProvincia are the presenter's. The other layout repeats the debtor's
        // name and has no invoice date.
        if (Norma58)
            out << bankfiles::Record(kCSBRecord,
                QStringLiteral("5676") + presenter + reference + PadRight(40, line->Domicilio)
                    + PadRight(35, line->Poblacion) + PadRight(5, line->CPostal) + PadRight(38, Poblacion)
                    + PadRight(2, CodProvincia) + date6(line->FechaFra));
        else
            out << bankfiles::Record(kCSBRecord,
                QStringLiteral("5686") + presenter + reference + PadRight(40, line->Nombre)
                    + PadRight(40, line->Domicilio) + PadRight(35, line->Poblacion) + PadRight(5, line->CPostal));
        // Reached only when an address record was added, so a debit counts as one record or two.
        ++records;
    }
    const QString sum = CurrencyToDigits(total, 10, 2);
    const QString lines = count10(Count());
    // The 2 adds the "53" record and this one; the 4 in the last record also takes in "51" and
    // "59". Three debits with addresses give 6, so 8 here and 10 there, the size of the whole
    // list.
    out << bankfiles::Record(kCSBRecord,
        QStringLiteral("58") + norm + presenter + Spaces(72) + sum + Spaces(6) + lines + count10(records + 2));
    out << bankfiles::Record(kCSBRecord,
        QStringLiteral("59") + norm + presenter + Spaces(52) + QStringLiteral("0001") + Spaces(16) + sum + Spaces(6)
            + lines + count10(records + 4));
    return out;
}

QString TCSBRemesa::Export(const QString &folder)
{
    // Both refusals come before anything is written.
    if (m_lines.empty())
        throw EStop(QStringLiteral("TCSBRemesa: No Hay Lineas para Exportar"));
    if (folder.trimmed().isEmpty())
        throw EStop(QStringLiteral("TCSBRemesa: No se ha indicado el la carpeta destino."));
    const QString fileName
        = bankfiles::FileInFolder(folder, QStringLiteral("REMESA_") + Numero + QStringLiteral(".TXT"));
    // The encoding has one byte per character, so a record of 162 characters also takes 162 bytes
    // in the file.
    bankfiles::WriteFileLines(fileName, Records(), true, QStringLiteral("windows-1252"));
    return fileName;
}

} // namespace talvo
