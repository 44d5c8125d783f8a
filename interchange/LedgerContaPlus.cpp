#include "interchange/LedgerContaPlus.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwCalculoVtos.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwDbfTable.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmFormasPago.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

struct ContaPlusColumn {
    const char *name;
    quint16 width;
};

const ContaPlusColumn kContaPlusJournal[] = {{"Asiento", 6}, {"Fecha", 8}, {"SubCta", 12}, {"Contra", 12},
    {"PtaDebe", 16}, {"Concepto", 25}, {"PtaHaber", 16}, {"Factura", 8}, {"BaseImpo", 16}, {"IVA", 5}, {"RecEquiv", 5},
    {"Documento", 10}, {"Depart", 3}, {"Proyecto", 6}, {"Punteo", 1}, {"NCasado", 6}, {"TCasado", 1}, {"NumPago", 6},
    {"Cambio", 16}, {"DebeME", 16}, {"HaberME", 16}, {"Auxiliar", 1}, {"Serie", 1}, {"Sucursal", 4}, {"CodDivisa", 5},
    {"ImporteME", 16}, {"MonedaUso", 1}, {"EuroDebe", 16}, {"EuroHaber", 16}, {"BaseEuro", 16}, {"NoConv", 1},
    {"numeroinv", 10}, {"serie_rt", 1}, {"factu_rt", 8}, {"baseimpo_rt", 16}, {"baseimpo_rf", 16}, {"rectifica", 1},
    {"fecha_rt", 8}, {"nic", 1}, {"libre01", 1}, {"libre02", 6}, {"interrump", 1}, {"segactiv", 6}, {"seggeog", 6},
    {"rect349", 1}, {"fecha_op", 8}, {"fecha_ex", 8}, {"departamento5", 5}, {"FACTURA", 10}, {"porcen_ana", 5},
    {"porcen_seg", 5}, {"numapunte", 6}, {"eurototal", 16}, {"NOMBRE", 100}, {"apellido1", 50}, {"apellido2", 50},
    {"tipoope", 1}, {"nfactick", 8}, {"numacuini", 40}, {"numacufin", 38}, {"PAIS", 2}, {"teridnif", 1}, {"ternif", 15},
    {"ternom", 40}, {"ternif14", 9}, {"tbientran", 1}, {"tbiencod", 10}, {"transinm", 1}, {"metal", 1},
    {"metalimp", 16}, {"cliente", 12}, {"opbienes", 1}, {"facturaex", 40}, {"tipofac", 1}, {"tipoiva", 1}, {"guid", 40},
    {"l340", 1}, {"metaleje", 1}, {"document15", 15}};
const ContaPlusColumn kContaPlusAccounts[]
    = {{"Cod", 12}, {"Titulo", 40}, {"Nif", 15}, {"Domicilio", 35}, {"Poblacion", 25}, {"Provincia", 20},
        {"CodPostal", 5}, {"Divisa", 1}, {"CodDivisa", 5}, {"Documento", 1}, {"AjusteME", 1}, {"TipoIVA", 1},
        {"Proyecto", 9}, {"SunEquiv", 12}, {"SubCierre", 12}, {"Linterrump", 1}, {"Segmento", 12}, {"TPC", 5},
        {"RECEQUIV", 5}, {"FAX", 15}, {"EMAIL", 50}, {"TITULO", 100}, {"idnif", 1}, {"PAIS", 2}};

void contaPlusLayout(TfwRecord &record, const ContaPlusColumn *columns, std::size_t count)
{
    record.RecordType = TfwRecord::rtFixed;
    for (std::size_t i = 0; i < count; ++i)
        record.AddField(QLatin1String(columns[i].name), TfwRecordField::ftString, columns[i].width);
}

QString contaPlusText(const TfwRecord &record, const char *name)
{
    return record.FieldByName(QLatin1String(name))->Value().trimmed();
}

// Amounts are written with "." as the decimal point, whatever the locale.
Currency contaPlusMoney(const TfwRecord &record, const char *name)
{
    return CleanStrToCurr(contaPlusText(record, name).replace(u'.', formatSettings().decimalSeparator));
}

// "yyyymmdd": a part that is not a number takes 1990, 1 or 1; all zeros is
// no date, which no fiscal year holds.
QDate contaPlusDate(const QString &text)
{
    if (text == u"00000000")
        RaiseStop(QStringLiteral("La fecha del asiento está vacía"));
    bool ok = false;
    int year = text.mid(0, 4).toInt(&ok);
    if (!ok)
        year = 1990;
    int month = text.mid(4, 2).toInt(&ok);
    if (!ok)
        month = 1;
    int day = text.mid(6, 2).toInt(&ok);
    if (!ok)
        day = 1;
    const QDate date(year, month, day);
    if (!date.isValid())
        RaiseStop(QStringLiteral("La fecha %1 no es válida").arg(text));
    return date;
}

int contaPlusIssuedKind(const QString &letter)
{
    if (letter == u"N")
        return 2;
    if (letter == u"X")
        return 4;
    if (letter == u"E")
        return 3;
    return 0;
}

int contaPlusReceivedKind(const QString &letter)
{
    if (letter == u"I")
        return 3;
    if (letter == u"C")
        return 2;
    if (letter == u"A")
        return 5;
    if (letter == u"R" || letter == u"F")
        return 4;
    if (letter == u"J")
        return 1;
    return 0;
}

QDateTime contaPlusDay(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

} // namespace

QString ConvertContaPlusAccount(const QString &code, int subaccountLength, bool zeroAfterThirdDigit)
{
    const QString c = code.trimmed();
    if (c.size() == 7)
        return c.left(4) + QString(std::max(0, subaccountLength - 7), u'0') + c.right(3);
    if (c.size() == 6)
        return c.left(4) + QString(std::max(0, subaccountLength - 6), u'0') + c.right(2);
    if (c.size() == 8 && subaccountLength == 9)
        return zeroAfterThirdDigit ? c.left(3) + u'0' + c.right(5) : c.left(4) + u'0' + c.right(4);
    return c;
}

struct TkvLDGContaPlus::TJournalRun {
    int lastNumber = -999999;
    bool entry = false;
    QDate date;
    int lineCounter = 0;
    int vatLines = 0;
    // The invoice of the current run of VAT lines.
    int invoiceBook = 0;
    int invoiceNumber = 0;
    int invoiceYear = 0;
};

TkvLDGContaPlus::TkvLDGContaPlus(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TLedgerImportReader(owner, connection, context)
{
    m_centres = TfwDataComponent::Create<TdcLDGCentros>(this, QStringLiteral("CPCentros"), connection, context);
    m_invoices = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QStringLiteral("CPFacturas"), connection, context);
    m_vatLines
        = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QStringLiteral("CPFacturasIVA"), connection, context);
    m_effects = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("CPEfectos"), connection, context);
    m_methods = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("CPFormasPago"), connection, context);
}

TkvLDGContaPlus::~TkvLDGContaPlus() = default;

void TkvLDGContaPlus::forEachRow(const QString &fileName, const QString &phase, TfwRecord &record, bool journal,
    const std::function<void(int, const QString &)> &each)
{
    if (QFileInfo(fileName).suffix().compare(QLatin1String("DBF"), Qt::CaseInsensitive) != 0) {
        runLines(fileName, phase, [&](const QString &text, int line) {
            record.SetLine(text);
            each(line, QString());
        });
        return;
    }
    TfwDbfTable table;
    table.Open(fileName);
    // Table column, record field, optional.
    struct Column {
        const char *column;
        const char *field;
        bool optional;
    };
    static const Column accounts[]
        = {{"Cod", "Cod", false}, {"Titulo", "Titulo", false}, {"Nif", "Nif", false}, {"Domicilio", "Domicilio", false},
            {"Poblacion", "Poblacion", false}, {"Provincia", "Provincia", false}, {"CodPostal", "CodPostal", false}};
    static const Column entries[]
        = {{"Asien", "Asiento", false}, {"Fecha", "Fecha", false}, {"SubCta", "SubCta", false},
            {"Contra", "Contra", false}, {"Concepto", "Concepto", false}, {"Factura", "Factura", false},
            {"IVA", "IVA", false}, {"RecEquiv", "RecEquiv", false}, {"Documento", "Documento", false},
            {"Serie", "Serie", false}, {"EuroDebe", "EuroDebe", false}, {"EuroHaber", "EuroHaber", false},
            {"BaseEuro", "BaseEuro", false}, {"Proyecto", "Proyecto", true}, {"Departa", "Depart", true}};
    const Column *columns = journal ? entries : accounts;
    const std::size_t count = journal ? std::size(entries) : std::size(accounts);
    std::vector<int> indexes;
    for (std::size_t i = 0; i < count; ++i)
        indexes.push_back(table.FieldIndex(QLatin1String(columns[i].column)));
    const TProgressScope ending = beginProgress(phase, table.RowCount());
    int position = 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        if (table.Deleted(row))
            continue;
        ++position;
        stepProgress(position);
        record.ClearValues();
        // A missing column the row needs fails as the row: the journal's
        // question comes from `each`.
        QString missing;
        for (std::size_t i = 0; i < count; ++i) {
            if (indexes[i] >= 0)
                record.FieldByName(QLatin1String(columns[i].field))->SetAsString(table.Value(row, indexes[i]));
            else if (!columns[i].optional && missing.isEmpty())
                missing = QLatin1String(columns[i].column);
        }
        each(-position, missing);
    }
}

void TkvLDGContaPlus::ImportAccounts(const QString &fileName)
{
    TfwRecord record;
    contaPlusLayout(record, kContaPlusAccounts, std::size(kContaPlusAccounts));
    const int length = subaccountLength();
    TfwTransaction transaction(*m_connection);
    const auto accountRow = [&](int number, const QString &missing) {
        if (!missing.isEmpty())
            RaiseStop(QStringLiteral("No existe la columna ") + missing);
        const QString code = ConvertContaPlusAccount(contaPlusText(record, "Cod"), length, ZeroAfterThirdDigit);
        const QString where = QString::number(number < 0 ? -number : number);
        if (code.isEmpty() || code.size() > 12)
            RaiseStop(QStringLiteral("Longitud de Cuenta Incorrecta en línea: ") + where);
        if (!IsNumericText(code))
            RaiseStop(QStringLiteral("La Cuenta no es numérica en línea: ") + where);
        TdcLDGCuentas *a = m_accounts;
        if (a->SelectByPK(code)) {
            a->Edit();
        } else {
            appendRow(a);
            a->Cuenta->setAsString(code);
        }
        setText(a->Titulo, contaPlusText(record, "Titulo"));
        setText(a->NIF, contaPlusText(record, "Nif"));
        setText(a->DirFiscal1, contaPlusText(record, "Domicilio"));
        setText(a->Poblacion, contaPlusText(record, "Poblacion"));
        setText(a->Estado, contaPlusText(record, "Provincia"));
        setText(a->CPostal, contaPlusText(record, "CodPostal"));
        const QString vatKind = contaPlusText(record, "TipoIVA");
        if (vatKind.size() == 1)
            a->LibreTexto2->setAsString(vatKind);
        setText(a->Pais, contaPlusText(record, "PAIS").toUpper());
        setText(a->Fax, contaPlusText(record, "FAX"));
        setText(a->EMail1, contaPlusText(record, "EMAIL"));
        setText(a->Comentario, contaPlusText(record, "titulo"));
        a->Post();
    };
    forEachRow(fileName, QStringLiteral("Fase 1 de 2 - Importando Cuentas"), record, false, accountRow);
    transaction.Commit();
}

void TkvLDGContaPlus::ImportJournal(const QString &fileName, bool autoGestionaCartera)
{
    TfwRecord record;
    contaPlusLayout(record, kContaPlusJournal, std::size(kContaPlusJournal));
    TfwTransaction transaction(*m_connection);
    TJournalRun run;
    forEachRow(fileName, QStringLiteral("Fase 2 de 2 - Importando Diario"), record, true,
        [&](int number, const QString &missing) {
            try {
                if (!missing.isEmpty())
                    RaiseStop(QStringLiteral("No existe la columna ") + missing);
                journalLine(record, run, autoGestionaCartera);
            } catch (const EAbort &) {
                throw;
            } catch (const std::exception &e) {
                const MessageError *message = dynamic_cast<const MessageError *>(&e);
                const QString text = message ? message->message() : QString::fromUtf8(e.what());
                cancelEdits({m_vatLines, m_invoices, m_lines, m_entries, m_accounts, m_centres, m_effects});
                const QString where = number < 0 ? QStringLiteral(" - Registro: ") + QString::number(-number)
                                                 : QStringLiteral(" - Línea: ") + QString::number(number);
                if (!AskYes(Ask,
                        QStringLiteral("Error: ") + text + where
                            + QStringLiteral("\r\n¿Desea continuar con la importación?")))
                    Abort();
            }
        });
    transaction.Commit();
}

void TkvLDGContaPlus::journalLine(TfwRecord &record, TJournalRun &run, bool autoGestionaCartera)
{
    const int length = subaccountLength();
    TAccountParameters params;
    params.levels = chartLevels();
    params.subaccountLength = length;
    params.inputVATGroups = CompanySettings(*m_accounts)->ContableGruposIVASoportado;

    // A new Conta Plus entry number starts an entry.
    bool ok = false;
    const int number = contaPlusText(record, "Asiento").toInt(&ok);
    if (!ok)
        RaiseStop(QStringLiteral("El número de asiento no es válido"));
    if (number != run.lastNumber) {
        run.lastNumber = number;
        run.entry = false;
        const QDate date = contaPlusDate(contaPlusText(record, "Fecha"));
        selectYear(date.year());
        appendEntry(date, 1);
        m_entries->Edit();
        m_entries->Comentario->setAsString(QString::number(number));
        m_entries->Post();
        run.entry = true;
        run.date = date;
        run.lineCounter = 0;
        run.vatLines = 0;
    }
    if (!run.entry)
        RaiseStop(QStringLiteral("No es posible importar una linea sin primero crear la cabecera"));

    // The account first: one made on the fly is posted before the line.
    const QString account = ConvertContaPlusAccount(contaPlusText(record, "SubCta"), length, ZeroAfterThirdDigit);
    const bool subaccount = IsSubaccountCode(account, params);
    if (subaccount)
        ensureAccount(account, QStringLiteral("Creada desde importación asientos"));
    QString centre = contaPlusText(record, "Proyecto");
    if (centre.isEmpty())
        centre = contaPlusText(record, "Depart");
    if (!centre.isEmpty() && !m_centres->SelectByPK(centre)) {
        appendRow(m_centres);
        m_centres->Codigo->setAsString(centre);
        m_centres->Descripcion->setAsString(centre);
        m_centres->Tipo->setAsInteger(0);
        m_centres->Post();
    }
    const QString counterpart = ConvertContaPlusAccount(contaPlusText(record, "Contra"), length, ZeroAfterThirdDigit);
    const Currency base = contaPlusMoney(record, "BaseEuro");
    const QString kind = contaPlusText(record, "tipofac").toUpper();
    const bool vatLine = base.raw() != 0 || (!kind.isEmpty() && !counterpart.isEmpty());
    QString book = kind;
    if (book.isEmpty())
        book = IsInputVATAccount(account, params) ? QStringLiteral("R") : QStringLiteral("E");
    const bool received = book == u"R";
    if (vatLine) {
        ++run.vatLines;
        if (run.vatLines == 1)
            createInvoice(record, run, book, counterpart);
    } else {
        run.vatLines = 0;
    }

    run.lineCounter += 10000;
    appendLine(run.lineCounter);
    setText(subaccount ? m_lines->Cuenta : m_lines->CuentaError, account);
    setText(m_lines->Centro, centre);
    setText(m_lines->Concepto, contaPlusText(record, "Concepto"));
    QString document = contaPlusText(record, "Documento");
    if (document.isEmpty())
        document = contaPlusText(record, "Factura");
    setText(m_lines->Documento, document);
    const Currency debit = contaPlusMoney(record, "EuroDebe");
    const Currency credit = contaPlusMoney(record, "EuroHaber");
    const bool isDebit = debit.raw() != 0;
    const Currency amount = isDebit ? debit : credit;
    m_lines->Signo->setAsString(isDebit ? QStringLiteral("D") : QStringLiteral("H"));
    m_lines->Importe->setAsCurrency(amount);
    if (vatLine && run.vatLines == 1) {
        m_lines->FacturaLibro->setAsInteger(received ? 1 : 2);
        m_lines->FacturaNumero->setAsInteger(run.invoiceNumber);
    }
    m_lines->Post();

    if (vatLine) {
        // Issued debits and received credits go negative, unless the series is "S".
        const bool notS = contaPlusText(record, "Serie") != u"S";
        const bool negative = notS && ((received && !isDebit) || (!received && isDebit));
        const Currency signedBase = negative ? -base : base;
        appendRow(m_vatLines);
        m_vatLines->Ejercicio->setAsInteger(run.invoiceYear);
        m_vatLines->Libro->setAsInteger(run.invoiceBook);
        m_vatLines->Numero->setAsInteger(run.invoiceNumber);
        m_vatLines->Lin->setAsInteger(run.vatLines * 10);
        m_vatLines->Base->setAsCurrency(signedBase);
        m_vatLines->PorcIVA->setAsCurrency(contaPlusMoney(record, "IVA"));
        const Currency re = contaPlusMoney(record, "RecEquiv");
        m_vatLines->PorcRE->setAsCurrency(re);
        m_vatLines->CuotaIVA->setAsCurrency(negative ? -amount : amount);
        if (re.raw() != 0)
            m_vatLines->CuotaRE->setAsCurrency(
                Currency::fromDouble(signedBase.toDouble() * re.toDouble() / 100.0).roundHalfAwayFromZero(2));
        if (!received && contaPlusText(record, "opbienes") == u"S")
            m_vatLines->TipoBase->setAsInteger(1);
        m_vatLines->Post();
    }

    // The customer's or supplier's portfolio.
    if (autoGestionaCartera && subaccount && !document.isEmpty() && amount.raw() != 0) {
        const QString title = m_accounts->SelectByPK(account) ? m_accounts->Titulo->AsString() : QString();
        if (account.startsWith(QLatin1String("43")))
            AdjustPortfolio(0, isDebit, account, amount, run.date, title, document);
        else if (account.startsWith(QLatin1String("40")) || account.startsWith(QLatin1String("41")))
            AdjustPortfolio(1, !isDebit, account, amount, run.date, title, document);
    }
}

void TkvLDGContaPlus::createInvoice(TfwRecord &record, TJournalRun &run, const QString &book, const QString &account)
{
    const bool received = book == u"R";
    QString invoiceNumber = contaPlusText(record, "facturaex");
    if (invoiceNumber.isEmpty())
        invoiceNumber = contaPlusText(record, "Documento");
    if (invoiceNumber.isEmpty())
        invoiceNumber = contaPlusText(record, "Factura");
    QString vatKind = contaPlusText(record, "tipoiva").toUpper();
    const bool known = !account.isEmpty() && m_accounts->SelectByPK(account);
    if (vatKind.isEmpty() && known)
        vatKind = m_accounts->LibreTexto2->AsString().toUpper();
    const int bookNumber = received ? 0 : 1;
    const int number = received ? m_years->NextPurchaseInvoiceNumber() : m_years->NextSalesInvoiceNumber();
    m_invoices->SetBook(!received);
    appendRow(m_invoices);
    m_invoices->Ejercicio->setAsInteger(m_year);
    m_invoices->Libro->setAsInteger(bookNumber);
    m_invoices->Numero->setAsInteger(number);
    m_invoices->Fecha->setAsDateTime(contaPlusDay(run.date));
    const QString issuedOn = contaPlusText(record, "fecha_ex");
    m_invoices->FechaEmision->setAsDateTime(contaPlusDay(issuedOn.isEmpty() ? run.date : contaPlusDate(issuedOn)));
    setText(m_invoices->DescripcionOperacion, contaPlusText(record, "guid"));
    setText(m_invoices->Documento, invoiceNumber);
    m_invoices->Tipo->setAsInteger(received ? contaPlusReceivedKind(vatKind) : contaPlusIssuedKind(vatKind));
    setText(m_invoices->Cuenta, account);
    const QString summaryFrom = contaPlusText(record, "numacuini");
    const QString name = contaPlusText(record, "ternom");
    const QString taxId = contaPlusText(record, "ternif").toUpper();
    if (!summaryFrom.isEmpty()) {
        setText(m_invoices->Nombre, name);
        m_invoices->Documento->setAsString(summaryFrom);
        const QString summaryTo = contaPlusText(record, "numacufin");
        m_invoices->HastaDocumento->setAsString(summaryTo.isEmpty() ? summaryFrom : summaryTo);
    } else if (!name.isEmpty() || !taxId.isEmpty()) {
        setText(m_invoices->Nombre, name);
        setText(m_invoices->NIF, taxId);
        setText(m_invoices->Pais, contaPlusText(record, "PAIS").toUpper());
        const QString taxIdKind = contaPlusText(record, "teridnif");
        if (!taxIdKind.isEmpty()) {
            bool ok = false;
            const int value = taxIdKind.toInt(&ok);
            m_invoices->TipoNIF->setAsInteger(ok ? value : 1);
        }
    } else if (known) {
        setText(m_invoices->Nombre, m_accounts->Titulo->AsString());
        if (!m_accounts->TipoNIF->IsNull())
            m_invoices->TipoNIF->setAsInteger(m_accounts->TipoNIF->AsInteger());
        setText(m_invoices->NIF, m_accounts->NIF->AsString());
        setText(m_invoices->Pais, m_accounts->Pais->AsString());
    }
    m_invoices->Asiento->setAsInteger(m_entryNumber);
    m_invoices->Post();
    run.invoiceYear = m_year;
    run.invoiceBook = bookNumber;
    run.invoiceNumber = number;
}

void TkvLDGContaPlus::AdjustPortfolio(int cartera, bool increase, const QString &cuenta, Currency importe,
    const QDate &fecha, const QString &nombre, const QString &documento)
{
    // The open receivables or payables of the document, the earliest due first.
    QSqlQuery open = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT Numero FROM Efectos WHERE Empresa = :EMPRESA AND Cartera = :CARTERA AND Cuenta = "
                       ":CUENTA AND Documento = :DOCUMENTO AND Cancelado = 0 ORDER BY FechaVto, Numero"),
        {{QStringLiteral("EMPRESA"), m_context.Company}, {QStringLiteral("CARTERA"), cartera},
            {QStringLiteral("CUENTA"), cuenta}, {QStringLiteral("DOCUMENTO"), documento}});
    QVariantList numbers;
    while (open.next())
        numbers << open.value(0);
    if (!numbers.isEmpty()) {
        // A growth goes on the first. A payment settles the receipts in
        // turn, each up to what it still owes, so paying an invoice split
        // into receipts cancels them all; what exceeds them all goes on the
        // last one.
        Currency left = importe;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            if (!m_effects->SelectByPK(numbers[i]))
                continue;
            const Currency pending = m_effects->ImportePdte->AsCurrency();
            const bool last = increase || i == numbers.size() - 1;
            Currency change = left;
            if (!increase && !last && pending.raw() < left.raw())
                change = pending.raw() > 0 ? pending : Currency();
            if (change.raw() == 0 && !last)
                continue;
            m_effects->Edit();
            const Currency now = pending + (increase ? change : -change);
            m_effects->ImportePdte->setAsCurrency(now);
            if (now.raw() == 0)
                m_effects->Cancelado->setAsInteger(1);
            m_effects->Post();
            left = left - change;
            if (last || left.raw() == 0)
                break;
        }
        return;
    }
    if (!increase)
        return;
    // A party with a payment method in several terms gets its receipts.
    if (m_accounts->SelectByPK(cuenta) && !m_accounts->FormaPago->AsString().isEmpty()
        && m_methods->SelectByPK(m_accounts->FormaPago->AsString()) && m_methods->NumeroPlazos->AsInteger() > 0) {
        TfwCalculoVtos due;
        due.Amount = importe;
        due.InvoiceDate = fecha;
        due.SetTerms(m_methods->NumeroPlazos->AsInteger(), m_methods->PrimerPlazo->AsInteger(),
            m_methods->RestoPlazos->AsInteger());
        due.SetPaymentDays(
            m_accounts->DiaPago1->AsInteger(), m_accounts->DiaPago2->AsInteger(), m_accounts->DiaPago3->AsInteger());
        due.Calculate();
        for (int i = 0; i < due.Count; ++i) {
            const TfwReceipt receipt = due.GetReceipt(i);
            appendRow(m_effects);
            m_effects->Cartera->setAsInteger(cartera);
            m_effects->Documento->setAsString(documento);
            m_effects->Cuenta->setAsString(cuenta);
            m_effects->FechaFra->setAsDateTime(contaPlusDay(fecha));
            setText(m_effects->Nombre, nombre);
            m_effects->CopyPartyAccount(*m_accounts);
            m_effects->ImportePdte->setAsCurrency(receipt.Amount);
            m_effects->ImporteInicial->setAsCurrency(receipt.Amount);
            m_effects->FechaVto->setAsDateTime(contaPlusDay(receipt.DueDate));
            setText(m_effects->TipoEfecto, m_methods->TipoEfecto->AsString());
            m_effects->Post();
        }
        return;
    }
    appendRow(m_effects);
    m_effects->Cartera->setAsInteger(cartera);
    m_effects->Documento->setAsString(documento);
    m_effects->Factura->setAsString(documento);
    m_effects->Cuenta->setAsString(cuenta);
    setText(m_effects->Nombre, nombre);
    m_effects->FechaFra->setAsDateTime(contaPlusDay(fecha));
    m_effects->FechaVto->setAsDateTime(contaPlusDay(fecha));
    m_effects->ImporteInicial->setAsCurrency(importe);
    m_effects->ImportePdte->setAsCurrency(importe);
    m_effects->Post();
}

} // namespace talvo
