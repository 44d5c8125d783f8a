// The entry editor's links with the rest of the accounting: model entries
// expanded into lines through their formulas, the VAT-book invoice of a
// line, the bills an entry settles and the document an entry came from.
#include <QScopedValueRollback>
#include <QVariantList>

#include "accounting/AccountingServices.h"
#include "accounting/EntryEditing.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGModelos.h"
#include "accounting/kvBuscarContrapartida.h"
#include "accounting/kvParserModelos.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// A null field reads as 0, so an unset model, book or invoice number and a stored 0 both mean
// "none" to the callers.
int lineInt(const dataset::Field *field)
{
    return field->IsNull() ? 0 : field->AsInteger();
}

// The parser works in long double; the value is narrowed to double before it becomes a Currency.
Currency parsedAmount(long double value)
{
    return Currency::fromDouble(double(value));
}

} // namespace

TEntryBillSelectionWindow EntryBillSelectionWindow()
{
    return AccountingServices::Get(&TAccountingServices::entryBillSelection);
}

TEntryAccountBillsWindow EntryAccountBillsWindow()
{
    return AccountingServices::Get(&TAccountingServices::entryAccountBills);
}

QString EntryLinkedFilesFolder(int ejercicio, int numero)
{
    // Year 2024 and number 123 give "LDGAsientos\2024\0000123". Seven is a minimum width: a longer
    // number is written whole, not cut.
    return QStringLiteral("LDGAsientos\\%1\\%2").arg(ejercicio).arg(numero, 7, 10, QLatin1Char('0'));
}

QString OriginDocumentClass(int origen)
{
    switch (origen) {
    case 1:
        return QStringLiteral("TkvVE402");
    case 2:
        return QStringLiteral("TkvPV402");
    // Origins 3 and 4 share one window. An origin outside 1 to 7 gives an empty name, on which
    // OpenOriginDocument opens nothing.
    case 3:
    case 4:
        return QStringLiteral("TkvCA401");
    case 5:
        return QStringLiteral("TkvCA340");
    case 6:
        return QStringLiteral("TkvCA640");
    case 7:
        return QStringLiteral("TkvLDG516");
    default:
        return QString();
    }
}

// Starts from the shared account parameters and puts this editor's own sub-account length and
// analytics switch over them, so the code checks follow the values set on this object.
TAccountParameters TpcEdicionAsientos::accountParams() const
{
    TAccountParameters p = AccountParameters();
    p.subaccountLength = SubaccountLength;
    p.analyticsOn = AnalyticsOn;
    return p;
}

// Replaces the rows of m_modelLin, the set that ApplyModel walks, so it must not be called from
// inside that loop; findModelLine serves for single lookups there.
bool TpcEdicionAsientos::loadModelLines(int modelo)
{
    m_modelLin->SelectWhere(-1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), modelo, QStringLiteral("="));
    return !m_modelLin->IsEmpty();
}

bool TpcEdicionAsientos::findModelLine(int modelo, int linea)
{
    // Its own component: a model being applied keeps walking its lines.
    if (!m_modelLine)
        m_modelLine = TfwDataComponent::Create<TdcLDGModelosAsientoLin>(
            this, QStringLiteral("ModeloLinea"), m_connection, m_context);
    // A line without a model (0 or null) is answered with false before any lookup.
    return modelo > 0 && m_modelLine->SelectByPK(QVariantList {modelo, linea});
}

// Feeds the parser and leaves the result in m_parser->ParseValue. With withAccount false the
// account figures are zeroed; with true the caller must have set CtaDebe and CtaHaber just before.
bool TpcEdicionAsientos::evaluateModelLine(const QString &formula, bool withAccount)
{
    m_parser->Factura = Remembered.Factura;
    // The entry totals are read at the moment of the call, so the order of the model's lines can
    // change what a formula gives.
    m_parser->AstDebe = Variables.TotalDebe;
    m_parser->AstHaber = Variables.TotalHaber;
    if (!withAccount) {
        m_parser->CtaDebe = {};
        m_parser->CtaHaber = {};
    }
    // Any sign but 1 is evaluated as H, even a model line that fixes no sign and so leaves the
    // entry line's Signo alone.
    m_parser->Signo = m_modelLin->Signo->AsInteger() == 1 ? QStringLiteral("D") : QStringLiteral("H");
    m_parser->ParseString = formula;
    return m_parser->Evaluate();
}

// ---- the model chosen on a line

void TpcEdicionAsientos::SetModelo(int modelo)
{
    // Taking the model off leaves account, amount and sign as they are; with Modelo 0,
    // findModelLine no longer finds a model line for this line.
    if (modelo == 0) {
        Lin->Modelo->setAsInteger(0);
        Variables.Modelo.clear();
        return;
    }
    if (!m_modelCab->SelectByPK(QVariantList {modelo}))
        RaiseStop(QStringLiteral("El modelo de asiento: ") + QString::number(modelo) + QStringLiteral(" no existe"));
    const bool hasLines = loadModelLines(modelo);
    // Only a line already tied to an invoice is asked about. With the line in book 2, a model of
    // book 1 asks, while a model with book 0 passes. Answering No aborts before Modelo is written.
    if (hasLines && lineInt(Lin->FacturaNumero) != 0) {
        const int book = m_modelLin->LibroFras->AsInteger();
        if (book > 0 && book != Lin->FacturaLibro->AsInteger()
            && !AskYes(Ask,
                QStringLiteral("El Modelo no corresponde con el Libro de Facturas para esta línea. "
                               "¿Confirma el Cambio? "),
                2))
            Abort();
    }
    Lin->Modelo->setAsInteger(modelo);
    Variables.Modelo = m_modelCab->Descripcion->AsString();
    // While a model is being applied only its code and name are set; the defaults below belong to
    // a model chosen by the user.
    if (ApplyingModel || !hasLines)
        return;
    m_modelLin->DataSet()->First();
    Lin->ModeloLinea->setAsInteger(m_modelLin->Linea->AsInteger());
    Variables.Modelo += QStringLiteral(": ") + m_modelLin->Descripcion->AsString();
    const TAccountParameters p = accountParams();
    const QString prefix = m_modelLin->Cuenta->AsString().trimmed();
    // A complete sub-account already on the line is kept. Otherwise, with model account 430, a
    // remembered 43000012 (eight-digit codes) is taken whole, but a remembered 57200001 does not
    // start with 430, so just 430 is stored.
    if (!IsSubaccountCode(Lin->Cuenta->AsString(), p) && !prefix.isEmpty()) {
        // The model's account may be a prefix: the remembered account fills
        // it in when it lies under it. Stored without the length check.
        if (IsSubaccountCode(Remembered.Cuenta, p) && Remembered.Cuenta.startsWith(prefix)) {
            Lin->Cuenta->setAsString(Remembered.Cuenta);
            // The remembered amount comes only together with its account, and a zero one does not
            // overwrite the line's amount.
            if (Remembered.Importe != Currency())
                SetImporte(Remembered.Importe);
        } else {
            // The flag covers this single assignment and drops again even if the assignment
            // throws, so later accounts get the usual check.
            QScopedValueRollback<bool> writingPrefix(m_writingModelPrefix, true);
            Lin->Cuenta->setAsString(prefix);
        }
    }
    // The book is proposed only while no invoice is linked, so an existing pair of book and number
    // is never split. A book with number 0 is what RegisterPendingInvoices looks for.
    if (lineInt(Lin->FacturaNumero) == 0)
        Lin->FacturaLibro->setAsInteger(m_modelLin->LibroFras->AsInteger());
    const int sign = m_modelLin->Signo->AsInteger();
    // Other sign values leave the line's side to the user. A changed side moves the amount between
    // debit and credit, hence the new totals.
    if (sign == 1 || sign == 2) {
        Lin->Signo->setAsString(sign == 1 ? QStringLiteral("D") : QStringLiteral("H"));
        runningTotals();
    }
}

// A line that carries a model takes the amount its model line's formula
// gives with the account's figures.
void TpcEdicionAsientos::modelFormulaAmount()
{
    if (!findModelLine(lineInt(Lin->Modelo), lineInt(Lin->ModeloLinea)))
        return;
    const QString formula = m_modelLine->Importe->AsString().trimmed();
    if (formula.isEmpty())
        return;
    // Only the account's debit and credit are handed over here, unlike evaluateModelLine, so
    // Variables must already hold the figures of the line's account.
    m_parser->Clear();
    m_parser->CtaDebe = Variables.CuentaDebe;
    m_parser->CtaHaber = Variables.CuentaHaber;
    m_parser->ParseString = formula;
    // A formula that fails or gives 0 leaves the amount already on the line.
    if (m_parser->Evaluate() && m_parser->ParseValue != 0)
        SetImporte(parsedAmount(m_parser->ParseValue));
}

// ---- applying a model

void TpcEdicionAsientos::ApplyModel()
{
    const int modelo = Lin->Modelo->AsInteger();
    m_parser->CtaDebe = {};
    m_parser->CtaHaber = {};
    if (!loadModelLines(modelo))
        return;
    // Prepared before the first append, because from then on Lin stands on the new line and its
    // account and number would no longer be those of the posted one.
    m_counterpart->Prepare(m_context.Company, Lin->Cuenta->AsString(), modelo, Cab->Ejercicio->AsInteger(),
        Cab->Numero->AsInteger(), Lin->Linea->AsInteger());
    const TAccountParameters p = accountParams();
    // Restored on every way out: the end of the model, a cancelled prompt or search, or an
    // exception.
    QScopedValueRollback<bool> applying(ApplyingModel, true);
    dataset::DataSet *model = m_modelLin->DataSet();
    model->First();
    // The first model line is the line the user posted.
    for (model->Next(); !model->Eof(); model->Next()) {
        QString formula = m_modelLin->Importe->AsString().trimmed();
        if (formula.isEmpty()) {
            // A cancelled prompt ends the application as a cancelled search
            // does; an empty answer is worth 0.
            const std::optional<QString> answer = AskText(AskForText,
                {.Caption = QStringLiteral("Introducir Importe"),
                    .Prompt = m_modelLin->Descripcion->AsString(),
                    .Value = QString()});
            // Leaves the whole method, not just this model line; the lines posted so far stay in
            // the entry.
            if (!answer)
                return;
            const QString given = answer->trimmed();
            formula = given.isEmpty() ? QStringLiteral("0") : given;
        }
        // A decimal comma becomes a point, "12,5" turning into "12.5", in typed answers and stored
        // formulas alike. A comma therefore cannot serve as a separator inside a formula.
        formula.replace(QLatin1Char(','), QLatin1Char('.'));
        // This first evaluation runs without account figures, since the account is not chosen yet.
        // A formula that cannot be evaluated skips its own line only.
        if (!evaluateModelLine(formula, false))
            continue;
        // With Condicion 1 a zero result adds no line. The value tested is the one worked out with
        // the account's figures at zero.
        if (m_modelLin->Condicion->AsInteger() == 1 && m_parser->ParseValue == 0)
            continue;

        // Appended only after the checks above, so a skipped model line leaves no empty row
        // behind.
        appendLineAfterLast();
        try {
            // On false the new line has already been cancelled by applyModelLine.
            if (!applyModelLine(formula, p))
                return;
        } catch (...) {
            // A line that fails half made is not left in the grid.
            if (Lin->State() == dataset::DataSetState::Insert)
                Lin->Cancel();
            throw;
        }
    }
}

// One further line of the model, appended and in edit: false when its
// search was cancelled (the line goes and the rest of the model too).
bool TpcEdicionAsientos::applyModelLine(const QString &formula, const TAccountParameters &p)
{
    QString account = m_modelLin->Cuenta->AsString().trimmed();
    if (account.isEmpty())
        account = Remembered.Cuenta;
    QString centre;
    // A full sub-account is used without asking. A prefix goes to the search, which opens on the
    // counterpart found for this model line or, failing that, on the prefix itself.
    if (!(IsValidAccountCode(account, p) && IsSubaccountCode(account, p))) {
        QString suggested, suggestedCentre, otherModel;
        if (m_counterpart->FindModelLine(m_modelLin->Linea->AsInteger(), suggested, suggestedCentre, otherModel)) {
            account = suggested;
            centre = suggestedCentre;
        }
        // Without a search hook this counts as cancelled, so a model line with an incomplete
        // account ends the application.
        const std::optional<QString> chosen = SearchSubaccount ? SearchSubaccount(account) : std::nullopt;
        if (!chosen) {
            Lin->Cancel();
            return false;
        }
        account = *chosen;
    }
    Lin->Cuenta->setAsString(account);
    // Cancelling the centre search only leaves Centro unset by this step; the line goes on, unlike
    // with a cancelled account search.
    if (AnalyticsOn && IsAnalyticAccount(account, p) && SearchCentre) {
        if (const std::optional<QString> chosen = SearchCentre(centre))
            Lin->Centro->setAsString(*chosen);
    }
    const int sign = m_modelLin->Signo->AsInteger();
    if (sign == 1 || sign == 2)
        Lin->Signo->setAsString(sign == 1 ? QStringLiteral("D") : QStringLiteral("H"));
    TDebeHaber balance;
    if (!account.isEmpty())
        m_accountBalance->Execute(m_context.Company, account, balance);
    // The account is known now, so the formula is evaluated again with its balance, and this
    // second result is the one stored.
    m_parser->CtaDebe = balance.Debe;
    m_parser->CtaHaber = balance.Haber;
    evaluateModelLine(formula, true);
    Lin->Concepto->setAsString(Remembered.Concepto);
    Lin->Documento->setAsString(Remembered.Documento);
    // The added line keeps its model line number but no model, so findModelLine gives nothing for
    // it and modelFormulaAmount cannot replace its amount.
    Lin->Modelo->Clear();
    Lin->ModeloLinea->setAsInteger(m_modelLin->Linea->AsInteger());
    SetImporte(parsedAmount(m_parser->ParseValue));
    PostLine();
    return true;
}

// ---- the VAT-book link

void TpcEdicionAsientos::OpenLineInvoice(bool issued)
{
    // Silent is raised while this method writes the line back, so a call made during that post
    // returns at once.
    if (Silent)
        return;
    if (Cab->Estado->AsInteger() == 0) {
        if (Lin->Cuenta->AsString().trimmed().isEmpty())
            RaiseFieldError(Lin->Cuenta, QStringLiteral("No puede quedarse sin rellenar."), Lin->Linea);
        if (Lin->Documento->AsString().trimmed().isEmpty())
            RaiseFieldError(Lin->Documento, QStringLiteral("No puede quedarse sin rellenar."), Lin->Linea);
    }
    // The previous invoice's amounts go before the card opens, so a model formula evaluated later
    // cannot pick them up. The card fills the same record through call.Importes.
    ClearInvoiceAmounts(Remembered.Factura);
    // Anything but "H" counts as debit, an empty sign included.
    const bool debit = Lin->Signo->AsString().trimmed().toUpper() != QLatin1String("H");
    const Currency amount = Lin->Importe->AsCurrency();
    TEntryInvoiceCall call;
    call.Issued = issued;
    // Issued with D or received with H keeps the sign; the other two pairs turn it. So 121 on H is
    // -121 for the issued book and 121 for the received one.
    call.Importe = issued == debit ? amount : -amount;
    if (findModelLine(lineInt(Lin->Modelo), lineInt(Lin->ModeloLinea))) {
        if (m_modelLine->TipoIVA->AsInteger() >= 1)
            call.TipoIVA = m_modelLine->TipoIVA->AsInteger();
        call.CreateBills = m_modelLine->Cartera->AsInteger() > 0;
    }
    call.Ejercicio = Cab->Ejercicio->AsInteger();
    call.Numero = Cab->Numero->AsInteger();
    call.Estado = Cab->Estado->AsInteger();
    call.Fecha = Cab->Fecha->AsDateTime().date();
    call.Documento = Lin->Documento->AsString();
    call.Cuenta = Lin->Cuenta->AsString();
    call.FacturaNumero = lineInt(Lin->FacturaNumero);
    call.Importes = &Remembered.Factura;
    if (!InvoiceCard)
        return;
    InvoiceCard(call);
    // A card that returns number 0 unlinks the line: book and number are both cleared below.
    const int book = call.FacturaNumero != 0 ? (issued ? 2 : 1) : 0;
    const int number = call.FacturaNumero;
    // Written back only when it changes, so an unchanged line is not re-posted.
    if (lineInt(Lin->FacturaLibro) == book && lineInt(Lin->FacturaNumero) == number)
        return;
    QScopedValueRollback<bool> silent(Silent, true);
    // A line already in edit or insert is not reopened; the post then stores its other pending
    // changes too.
    if (Lin->State() == dataset::DataSetState::Browse)
        Lin->Edit();
    if (book == 0) {
        Lin->FacturaLibro->Clear();
        Lin->FacturaNumero->Clear();
    } else {
        Lin->FacturaLibro->setAsInteger(book);
        Lin->FacturaNumero->setAsInteger(number);
    }
    Lin->Post();
}

void TpcEdicionAsientos::ShowLineInvoice()
{
    const int book = lineInt(Lin->FacturaLibro);
    if (book == 0) {
        Tell(Ask, QStringLiteral("Esta línea no tiene ninguna factura vinculada"), TfwRuleLook::Information);
        return;
    }
    // Book 1 opens the received card; any other book opens the issued one.
    OpenLineInvoice(book != 1);
}

void TpcEdicionAsientos::RegisterPendingInvoices()
{
    dataset::DataSet *lines = Lin->DataSet();
    if (!lines->Active())
        return;
    // OpenLineInvoice works on the current line, so the loop moves the grid's own cursor. A card
    // closed with number 0 clears the book, and that line stops being pending.
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const int book = lineInt(Lin->FacturaLibro);
        if (book != 0 && lineInt(Lin->FacturaNumero) == 0)
            OpenLineInvoice(book != 1);
    }
    lines->First();
}

// ---- bills

void TpcEdicionAsientos::SelectBills(int kind)
{
    CheckEditable();
    // A header still in edit is stored first, so the window receives the year and number of a
    // saved entry.
    if (Cab->State() != dataset::DataSetState::Browse)
        PostHeader();
    TEntryBillSelection selection;
    const int modelo = lineInt(Lin->Modelo);
    // A model on the line outweighs the kind asked for. Only Cartera 2 collects; every other
    // value, or a model line not found, pays.
    if (modelo > 0) {
        const bool collect = findModelLine(modelo, lineInt(Lin->ModeloLinea)) && m_modelLine->Cartera->AsInteger() == 2;
        selection.ClassName = collect ? QStringLiteral("TkvCA642C") : QStringLiteral("TkvCA642P");
    } else {
        selection.ClassName = kind == 1 ? QStringLiteral("TkvCA642C")
            : kind == 2                 ? QStringLiteral("TkvCA642P")
                                        : QStringLiteral("TkvCA642");
    }
    const QString account = Lin->Cuenta->AsString().trimmed();
    QString counterpart;
    // Looked up now because the current line is cancelled or reloaded after the window closes; it
    // is used only to start the account search further down.
    if (!account.isEmpty()) {
        QString centre, otherModel;
        m_counterpart->Prepare(m_context.Company, account, modelo, Cab->Ejercicio->AsInteger(),
            Cab->Numero->AsInteger(), lineInt(Lin->Linea));
        m_counterpart->LastLineOfModel(counterpart, centre, otherModel);
    }
    selection.Ejercicio = Cab->Ejercicio->AsInteger();
    selection.Numero = Cab->Numero->AsInteger();
    selection.Modelo = modelo;
    selection.Cuenta = account;
    if (!BillSelection || !BillSelection(selection))
        return;
    // The selection has already changed the entry: what follows only tidies
    // it, so its errors are not shown, but for the counterpart's post.
    try {
        if (Lin->State() != dataset::DataSetState::Browse)
            Lin->Cancel();
        // The window may have worked on another entry than the one it was given, so the header is
        // selected again by the key it returned.
        Cab->SelectByPK(QVariantList {selection.Ejercicio, selection.Numero});
        ReloadLines();
        Lin->DataSet()->Last();
        // The old account is forgotten, while concept and document carry on from the last line of
        // the reloaded entry.
        Remembered.Cuenta.clear();
        Remembered.Concepto = Lin->Concepto->AsString();
        Remembered.Documento = Lin->Documento->AsString();
        Variables.Diferencia = Currency::fromInt(1);
        if (FocusAccount)
            FocusAccount();
        const std::optional<QString> chosen = SearchSubaccount
            ? SearchSubaccount(counterpart.isEmpty() ? QStringLiteral("57") : counterpart)
            : std::nullopt;
        if (chosen && !Lin->IsEmpty()) {
            try {
                // The chosen account replaces the one on the last line. A refusal is shown and the
                // edit undone, and the new line below is still appended.
                Lin->Edit();
                Lin->Cuenta->setAsString(*chosen);
                Lin->Post();
            } catch (const MessageError &e) {
                Lin->Cancel();
                TfwRuleNotes refusal;
                refusal.Refuse(e.message());
                AskNotes(Ask, refusal);
            }
        }
        AppendLine();
    } catch (...) { // NOLINT(bugprone-empty-catch): see above
    }
}

void TpcEdicionAsientos::OpenAccountBills()
{
    const QString account = Lin->Cuenta->AsString().trimmed();
    if (account.isEmpty() || !AccountBills)
        return;
    AccountBills({.Cuenta = account,
        .Documento = Lin->Documento->AsString(),
        .Importe = Lin->Importe->AsCurrency(),
        .Fecha = Cab->Fecha->AsDateTime().date()});
}

void TpcEdicionAsientos::DocumentButton()
{
    if (Lin->State() == dataset::DataSetState::Insert) {
        SelectBills(0);
        return;
    }
    // Only a blank line of a numbered entry in Estado 0 goes to the selection. A line with a
    // document but no account takes the other branch, where OpenAccountBills opens nothing.
    const bool bills = !Lin->Documento->AsString().trimmed().isEmpty() || Cab->Estado->AsInteger() != 0
        || !Lin->Cuenta->AsString().trimmed().isEmpty() || lineInt(Cab->Numero) == 0;
    if (bills)
        OpenAccountBills();
    else
        SelectBills(0);
}

// ---- lines and accounts

void TpcEdicionAsientos::InsertLineBefore()
{
    if (Lin->IsEmpty())
        return;
    CheckEditable();
    const int number = InsertLineNumber(Lin->Linea, false);
    // The new row gets the header's key explicitly, with amount 0 on the debit side, and is posted
    // at once, not left in edit.
    Lin->Ejercicio->setAsInteger(Cab->Ejercicio->AsInteger());
    Lin->Numero->setAsInteger(Cab->Numero->AsInteger());
    Lin->Importe->setAsCurrency(Currency());
    Lin->Signo->setAsString(QStringLiteral("D"));
    Lin->Post();
    ReloadLines();
    dataset::DataSet *lines = Lin->DataSet();
    // The reload loses the position, so the cursor is walked to the first line whose number is not
    // below the new one.
    for (lines->First(); !lines->Eof(); lines->Next())
        if (Lin->Linea->AsInteger() >= number)
            break;
}

void TpcEdicionAsientos::OpenAccountCard()
{
    const QString account = Lin->Cuenta->AsString().trimmed();
    if (!account.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvLDG511"), account, false);
}

void TpcEdicionAsientos::OpenAccountStatement()
{
    const QString account = Lin->Cuenta->AsString().trimmed();
    if (account.isEmpty())
        return;
    // In Estado 0 the statement opens by account alone; otherwise it also receives the year, entry
    // and line numbers.
    if (Cab->Estado->AsInteger() == 0)
        OpenModuleWindow(QStringLiteral("TkvLDG531"), account, false);
    else
        OpenModuleWindow(QStringLiteral("TkvLDG531"),
            QVariantList {account, Cab->Ejercicio->AsInteger(), Cab->Numero->AsInteger(), Lin->Linea->AsInteger()},
            false);
}

// ---- the origin document

void TpcEdicionAsientos::OpenOriginDocument()
{
    const QString document = Cab->OrigenDocumento->AsString();
    // A text of blanks counts as no document, but a real one is passed on untrimmed.
    if (document.trimmed().isEmpty())
        return;
    const QString className = OriginDocumentClass(Cab->Origen->AsInteger());
    if (!className.isEmpty())
        OpenModuleWindow(className, document, false);
}

} // namespace talvo
