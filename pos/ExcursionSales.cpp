/*
 * Turns a report pasted from a spreadsheet into sales rows with journal entries, and removes such
 * pairs again. ImportExcursionSales parses the text, then in one transaction checks the report
 * numbers and, for each line, posts a sale, writes the entry built from it and stores the entry's
 * year and number on the sale. DeleteExcursionSales follows those two fields back to the entry.
 * ExcursionNet and SplitExcursionAmount serve both the row and the entry, and a negative net turns
 * the person counts negative, so a refund books as a sale with its signs reversed.
 */
#include "pos/ExcursionSales.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSet>

#include "accounting/kvAsiento.h"
#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "pos/dmTravia.h"

namespace talvo::pos {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

Currency roundTo2(Currency amount)
{
    return RoundCurrency(2, amount);
}

Currency sizeOf(Currency amount)
{
    return amount < Currency() ? -amount : amount;
}

// Callers rely on this not returning: ParseExcursionClipboard reads the text right after the call
// that refuses a missing one.
[[noreturn]] void stopWithInstructions(const QString &text)
{
    RaiseStop(text + ExcursionInstructions());
}

// The rows of the text as a list of lines, a line break after the last row
// making no row of its own.
QStringList rowsOf(const QString &text)
{
    // CR LF stands first in the pattern so that it counts as one break; otherwise each such line
    // end would add an empty row.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList rows = text.split(breaks);
    // Just one empty row is dropped, so a blank row that was really selected stays and can serve
    // as the closing row the parser asks for.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

QStringList cellsOf(const QString &row)
{
    QStringList cells = row.split(u'\t');
    for (QString &cell : cells)
        cell = cell.trimmed();
    return cells;
}

int personsOf(const QString &text)
{
    // Text that is not a whole number counts as no persons, whereas amountOf stops the import on
    // an amount it cannot read.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

Currency amountOf(const QString &text, int column)
{
    // An empty cell is a valid zero; the error further down is for text that is there but does not
    // parse.
    if (text.isEmpty())
        return Currency();
    Currency value;
    if (!Currency::tryParse(text, &value))
        RaiseStop(QStringLiteral("El importe \"%1\" de la columna %2 no es válido")
                      .arg(text, ExcursionColumnTitles().at(column)));
    return value;
}

bool emptyText(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// The person counts, prices, totals and accounts of one kind of person.
struct TKind {
    dataset::Field *Count;
    dataset::Field *TotalCost;
    dataset::Field *UnitsIn;
    dataset::Field *UnitsOut;
    dataset::Field *Purchases;
    dataset::Field *Stock;
};

// Appends a sale and fills it from the line and from the current rows of guide and tour, which the
// caller must have selected. The row is left unposted; posting it is up to the caller.
void fillSale(TdcSales &sales, const TExcursionLine &line, const TdcGuides &guide, const TdcTours &tour)
{
    sales.Append();
    sales.Guide->setAsString(guide.Name->AsString());
    sales.ZReport->setAsString(line[kColZReport]);
    const struct {
        dataset::Field *field;
        int column;
    } dates[] = {{sales.ZrDate, kColZrDate}, {sales.SalesDate, kColSaleDate}, {sales.TourDate, kColTourDate}};
    for (const auto &d : dates) {
        const QDateTime value = ParseUserDate(line[size_t(d.column)]);
        // A date that does not parse leaves its field untouched and does not stop the import.
        if (value.isValid())
            d.field->setAsDateTime(value);
    }
    sales.OnlineVoucher->setAsString(line[kColVoucher]);
    sales.TourName->setAsString(line[kColExcursion]);
    sales.Hotel->setAsString(line[kColHotel]);
    sales.Room->setAsString(line[kColRoom]);
    sales.Market->setAsString(line[kColMarket]);
    int adult = personsOf(line[kColAdult]);
    int child = personsOf(line[kColChild]);
    int infant = personsOf(line[kColInfant]);
    sales.CndStatus->setAsString(line[kColStatus]);
    const Currency payment = amountOf(line[kColPayment], kColPayment);
    const Currency refund = amountOf(line[kColRefund], kColRefund);
    sales.Payment->setAsCurrency(payment);
    sales.Discount->setAsCurrency(amountOf(line[kColDiscount], kColDiscount));
    sales.Refund->setAsCurrency(refund);

    // The VAT rate and the unit prices read below are not set anywhere else in this function, so
    // this call has to stay ahead of them.
    sales.CopyTourData(tour);
    sales.GuideAccount->setValue(guide.Account->Value());
    sales.GuideAccountUnits->setValue(guide.AccountUnits->Value());
    sales.AccountCenter->setValue(guide.AccountCenter->Value());

    const Currency total = payment - refund;
    sales.Total->setAsCurrency(total);
    const Currency net = ExcursionNet(total, sales.VAT->AsCurrency());
    // A refund above the payment makes the net negative. The counts turn with it, so the parts and
    // costs computed from them come out negative too. Example: payment 0, refund 121 and VAT 21
    // give a net of -100; with one child at 30 the child count becomes -1, the child part -30 and
    // the adult part -70.
    if (net < Currency()) {
        adult = -adult;
        child = -child;
        infant = -infant;
    }
    sales.Adult->setAsInteger(adult);
    sales.Child->setAsInteger(child);
    sales.Infant->setAsInteger(infant);
    const TExcursionSplit parts = SplitExcursionAmount(
        net, sales.SalesPriceChild->AsCurrency(), child, sales.SalesPriceInfant->AsCurrency(), infant);
    sales.TotalSalesPriceAdult->setAsCurrency(parts.Adult);
    sales.TotalSalesPriceChild->setAsCurrency(parts.Child);
    sales.TotalSalesPriceInfant->setAsCurrency(parts.Infant);
    // Costs are unit cost times the signed count, so unlike the sales parts they do not have to
    // add up to a given amount.
    sales.TotalCostPriceAdult->setAsCurrency(sales.CostPriceAdult->AsCurrency() * adult);
    sales.TotalCostPriceChild->setAsCurrency(sales.CostPriceChild->AsCurrency() * child);
    sales.TotalCostPriceInfant->setAsCurrency(sales.CostPriceInfant->AsCurrency() * infant);
}

} // namespace

QString ExcursionOriginDocument()
{
    return QStringLiteral("TRAVIA");
}

Currency ExcursionNet(Currency total, Currency vat)
{
    // 1 + vat / 100 at four decimals, then the quotient at four decimals.
    const std::int64_t divisor = Currency::Scale + vat.divRoundEven(100).raw();
    // A rate of -100 would divide by zero; the net is then 0.
    if (divisor == 0)
        return Currency();
    // The product of the raw total and the scale can exceed 64 bits, hence the wider type.
    const __int128 scaled = static_cast<__int128>(total.raw()) * Currency::Scale;
    __int128 quotient = scaled / divisor;
    // Division truncates toward zero and the remainder takes the sign of the dividend, so the
    // rounding works with the remainder's size.
    const __int128 rest = scaled % divisor;
    // Half away from zero at the fourth decimal.
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    const __int128 size = divisor < 0 ? -static_cast<__int128>(divisor) : divisor;
    // The sign comes from the operands because the truncated quotient may be 0 and carry none.
    if (twice >= size)
        quotient += ((scaled < 0) != (divisor < 0)) ? -1 : 1;
    // This is a second rounding, on top of the one at four decimals: 100 at 21 % gives 82.6446 and
    // then 82.64.
    return roundTo2(Currency::fromRaw(static_cast<std::int64_t>(quotient)));
}

TExcursionSplit SplitExcursionAmount(Currency amount, Currency priceChild, int child, Currency priceInfant, int infant)
{
    TExcursionSplit split;
    if (priceInfant != Currency() && infant != 0)
        split.Infant = roundTo2(priceInfant * infant);
    if (priceChild != Currency() && child != 0)
        split.Child = roundTo2(priceChild * child);
    const Currency others = split.Infant + split.Child;
    // Either way the three parts add up to the amount, which BuildExcursionEntry needs for a
    // balanced entry. Example: two children at 30 and one infant at 5 make 65; an amount of 100
    // leaves 35 for the adults, while an amount of 50 goes to the adults whole.
    if (sizeOf(amount) >= sizeOf(others)) {
        split.Adult = amount - others;
    } else {
        split.Infant = Currency();
        split.Child = Currency();
        split.Adult = amount;
    }
    return split;
}

const QStringList &ExcursionColumnTitles()
{
    // The order must match TExcursionColumn, whose values index this list. The spellings are
    // compared with the header cells, ignoring case only, so they are part of the input format and
    // not free text.
    static const QStringList titles = {QStringLiteral("ZReprt"), QStringLiteral("Zr.Date"), QStringLiteral("Sale Tar."),
        QStringLiteral("Tur Tar."), QStringLiteral("Online Voc."), QStringLiteral("Excursion"), QStringLiteral("Hotel"),
        QStringLiteral("Room"), QStringLiteral("Market"), QStringLiteral("Adl"), QStringLiteral("Chd"),
        QStringLiteral("Inf"), QStringLiteral("CnclStatus"), QStringLiteral("Payment"), QStringLiteral("Discount"),
        QStringLiteral("Refund")};
    return titles;
}

QString ExcursionInstructions()
{
    return kLineBreak + kLineBreak
        + QStringLiteral("INSTRUCCIONES: Para importar las ventas de la hoja excel \"ZReport\" debe seleccionar "
                         "desde el nombre del guia hasta el final de las ventas y copiarlo al Portapapeles")
        + kLineBreak + kLineBreak + QStringLiteral("NOTA: La última línea seleccionada debe estar en blanco");
}

QString NothingToImportText()
{
    return QStringLiteral("No hay nada a Importar");
}

TExcursionClipboard ParseExcursionClipboard(const std::optional<QString> &text)
{
    if (!text)
        stopWithInstructions(QStringLiteral("El contenido del portapapeles no es el correcto para poder ser pegado"));
    const QStringList rows = rowsOf(*text);
    TExcursionClipboard out;
    // The guide is read from the first cell alone; other cells of that row are ignored.
    const QStringList first = rows.isEmpty() ? QStringList() : cellsOf(rows.first());
    if (first.isEmpty() || first.first().isEmpty())
        stopWithInstructions(QStringLiteral("La primera linea debe seleccionar el Guia"));
    out.Guide = first.first();

    const QStringList &titles = ExcursionColumnTitles();
    std::array<int, kExcursionColumnCount> position;
    // For each title, the cell index it was found at; -1 means not found.
    position.fill(-1);
    bool header = false;
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList cells = cellsOf(rows.at(r));
        // A row with the ZReport title in any cell is a header. Headers may recur further down,
        // and each one sets the positions for the rows after it.
        if (cells.contains(titles.at(kColZReport), Qt::CaseInsensitive)) {
            for (int c = 0; c < cells.size(); ++c) {
                for (int t = 0; t < kExcursionColumnCount; ++t)
                    if (cells.at(c).compare(titles.at(t), Qt::CaseInsensitive) == 0)
                        position[size_t(t)] = c;
            }
            if (std::find(position.cbegin(), position.cend(), -1) != position.cend())
                stopWithInstructions(QStringLiteral("No se han seleccionado correctamente las columnas a Importar"));
            header = true;
            continue;
        }
        // Rows between the guide and the first header carry no sale.
        if (!header)
            continue;
        TExcursionLine line;
        // value() gives an empty text for a row that ends before the wanted column, so short rows
        // need no check of their own.
        for (int t = 0; t < kExcursionColumnCount; ++t)
            line[size_t(t)] = cells.value(position[size_t(t)]);
        if (line[kColZReport].isEmpty())
            continue;
        // A sale on the very last row is refused. Guide, header, sale and one line break make
        // three rows, with the sale last, and stop here; a second line break adds an empty fourth
        // row and passes.
        if (r == rows.size() - 1)
            stopWithInstructions(QStringLiteral("Error: La última linia no esta en blanco"));
        out.Lines << line;
    }
    return out;
}

// Builds the entry from the sale's current row, without writing anything. The guide's account is
// debited with the total, against credits for the VAT quota and the income. The unit and cost
// lines come in pairs of equal debit and credit, so they leave the balance as it is.
std::unique_ptr<TAsiento> BuildExcursionEntry(const TdcSales &sale)
{
    auto entry = std::make_unique<TAsiento>();
    entry->SetFecha(sale.SalesDate->AsDateTime());
    entry->Comentario = sale.Guide->AsString();
    const QString concepto = sale.TourName->AsString();
    const QString document = sale.ZReport->AsString();
    const QString centre = sale.AccountCenter->AsString();
    // Returns the new line so that a caller can replace the document or add the centre.
    const auto line = [&](QChar sign, const dataset::Field *account, Currency amount) {
        TLineaAsiento *l = entry->AddLine();
        l->Signo = sign;
        l->Cuenta = account->AsString();
        l->Importe = amount;
        l->Concepto = concepto;
        l->Documento = document;
        return l;
    };
    const QChar debit = u'D';
    const QChar credit = u'H';

    const Currency total = sale.Total->AsCurrency();
    const Currency vat = sale.VAT->AsCurrency();
    const bool agencies = sale.VATRegime->AsInteger() == kRegimenAgencias;
    // Under the agencies regime the whole total is base and the quota is 0, whatever the rate.
    // Otherwise a total of 121 at 21 % gives a base of 100 and a quota of 21.
    const Currency base = agencies ? total : ExcursionNet(total, vat);
    const Currency quota = total - base;

    TLineaAsiento *guide = line(debit, sale.GuideAccount, total);
    TAsientoIVA *record = guide->GetIVA();
    record->TipoFactura = agencies ? 8 : 0;
    record->Cuenta = sale.GuideAccount->AsString();
    record->Nombre = sale.Guide->AsString();
    record->Documento = sale.OnlineVoucher->AsString();
    record->Fecha = sale.SalesDate->AsDateTime().date();
    record->FechaEmision = record->Fecha;
    record->ImporteFactura = total;
    // Needs both a status text and a refund that is not zero; one without the other leaves it
    // false.
    record->Naturaleza = !emptyText(sale.CndStatus) && sale.Refund->AsCurrency() != Currency();
    record->AddLine(QString(), base, vat, quota, Currency(), Currency());

    // A zero quota is still written when the sale has a VAT account. A quota other than zero is
    // written even without an account, since the credits would otherwise fall short of the total.
    if (!emptyText(sale.VATAccount) || quota != Currency())
        line(credit, sale.VATAccount, quota)->Documento = sale.OnlineVoucher->AsString();

    const Currency priceAdult = sale.SalesPriceAdult->AsCurrency();
    const Currency priceChild = sale.SalesPriceChild->AsCurrency();
    const Currency priceInfant = sale.SalesPriceInfant->AsCurrency();
    if (priceAdult != Currency() || priceChild != Currency() || priceInfant != Currency()) {
        // Split anew from base and not read from the sale's stored parts: fillSale splits the
        // amount without VAT, while base is the full total under the agencies regime.
        const TExcursionSplit parts
            = SplitExcursionAmount(base, priceChild, sale.Child->AsInteger(), priceInfant, sale.Infant->AsInteger());
        const struct {
            Currency amount;
            const dataset::Field *account;
        } income[]
            = {{parts.Adult, sale.AccountAdult}, {parts.Child, sale.AccountChild}, {parts.Infant, sale.AccountInfant}};
        for (const auto &i : income)
            if (i.amount != Currency())
                line(credit, i.account, i.amount)->Centro = centre;
    } else {
        // Without sales prices there is nothing to split by, so the adults' account takes the
        // whole base.
        line(credit, sale.AccountAdult, base)->Centro = centre;
    }

    if (sale.ControlUnits->AsInteger() == 1) {
        const TKind kinds[] = {
            {sale.Adult, sale.TotalCostPriceAdult, sale.AccountAdultUnitsIn, sale.AccountAdultUnitsOut,
                sale.AccountAdultPurchases, sale.AccountAdultStock},
            {sale.Child, sale.TotalCostPriceChild, sale.AccountChildUnitsIn, sale.AccountChildUnitsOut,
                sale.AccountChildPurchases, sale.AccountChildStock},
            {sale.Infant, sale.TotalCostPriceInfant, sale.AccountInfantUnitsIn, sale.AccountInfantUnitsOut,
                sale.AccountInfantPurchases, sale.AccountInfantStock},
        };
        for (const TKind &k : kinds) {
            const int count = k.Count->AsInteger();
            if (count == 0)
                continue;
            // Person counts are booked as amounts, the same figure on both sides. For a refund the
            // count is negative, and so are both lines.
            line(credit, k.UnitsIn, Currency::fromInt(count));
            line(debit, k.UnitsOut, Currency::fromInt(count));
            const Currency cost = k.TotalCost->AsCurrency();
            if (cost != Currency()) {
                line(debit, k.Purchases, cost)->Centro = centre;
                line(credit, k.Stock, cost);
            }
        }
    }
    return entry;
}

TExcursionImportResult ImportExcursionSales(TfwConnection &connection, const TfwContext &context,
    const std::optional<QString> &clipboard, const TExcursionProgress &progress)
{
    // Parsed before the transaction opens, so a refused clipboard never reaches the database.
    const TExcursionClipboard parsed = ParseExcursionClipboard(clipboard);
    // Parent of the data components. Declared before the transaction, it is destroyed after it, so
    // they outlive it.
    QObject owner;
    auto *guides = TfwDataComponent::Create<TdcGuides>(&owner, QStringLiteral("Guides"), &connection, context);
    auto *tours = guides->CreateCompanion<TdcTours>(&owner, QStringLiteral("Tours"));
    auto *sales = guides->CreateCompanion<TdcSales>(&owner, QStringLiteral("Sales"));
    TLDGAsiento writer(&owner, &connection);

    TfwTransaction transaction(connection);
    guides->SelectByPKOrRaise(parsed.Guide);
    if (progress)
        progress(0, int(parsed.Lines.size()), guides->Name->AsString());

    // Every report of the clipboard is new, or nothing is written.
    QSet<QString> checked;
    for (const TExcursionLine &line : parsed.Lines) {
        const QString zReport = line[kColZReport];
        // A report usually spans several lines; folding the case makes "z1" and "Z1" one report,
        // looked up once.
        if (checked.contains(zReport.toCaseFolded()))
            continue;
        checked.insert(zReport.toCaseFolded());
        // This has to be a pass of its own. Inside the writing loop, the second line of a report
        // would find the sale just posted for the first and be refused.
        if (sales->ZReportExists(zReport))
            RaiseStop(QStringLiteral("Error: Ya se importarón los datos del ZReport ") + zReport);
    }

    sales->SelectWhere(QStringLiteral("Id"), 0, QString(), -1, QStringLiteral("="));
    TExcursionImportResult result;
    for (int i = 0; i < parsed.Lines.size(); ++i) {
        const TExcursionLine &line = parsed.Lines.at(i);
        if (progress)
            progress(i + 1, int(parsed.Lines.size()), guides->Name->AsString());
        // Also selects the tour row that fillSale copies from.
        if (!tours->SelectByPK(line[kColExcursion]))
            RaiseStop(QStringLiteral("No Existe la Excursión: ") + line[kColExcursion]);
        fillSale(*sales, line, *guides, *tours);
        sales->Post();
        const std::unique_ptr<TAsiento> entry = BuildExcursionEntry(*sales);
        TResultadoAsiento written;
        writer.WriteAndCheck(context.Company, *entry, 0, ExcursionOriginDocument(), written);
        // The entry's year and number are known only once it is written, hence the second edit of
        // a sale already posted.
        sales->Edit();
        sales->AccountingEntryYear->setAsInteger(written.Ejercicio);
        sales->AccountingEntryNo->setAsInteger(written.Numero);
        sales->Post();
        ++result.Count;
        result.LastZReport = line[kColZReport];
    }
    if (result.Count > 0)
        transaction.Commit();
    return result;
}

int DeleteExcursionSales(TfwConnection &connection, const TfwContext &context, const QList<qint64> &ids,
    const std::function<void(const QString &)> &status)
{
    QObject owner;
    auto *sales = TfwDataComponent::Create<TdcSales>(&owner, QStringLiteral("Sales"), &connection, context);
    int count = 0;
    for (const qint64 id : ids) {
        // An Id that is gone is passed over and not counted.
        if (!sales->SelectByPK(id))
            continue;
        if (status)
            status(QStringLiteral("Borrando Id: ") + QString::number(id));
        // One transaction for each sale: a refusal undoes the current one, while those committed
        // before it stay deleted.
        TfwTransaction transaction(connection);
        const int number = sales->AccountingEntryNo->AsInteger();
        // Number 0 marks a sale without an entry.
        if (number != 0) {
            const int year = sales->AccountingEntryYear->AsInteger();
            TkvBorrarAsiento deleter(nullptr, &connection);
            if (!deleter.Execute(context.Company, year, number, ExcursionOriginDocument()))
                RaiseStop(QStringLiteral("Error borrando el asiento: ") + QString::number(year) + u'/'
                    + QString::number(number));
        }
        sales->Delete();
        transaction.Commit();
        ++count;
    }
    return count;
}

QString ExcursionDeletedText(int count)
{
    return QString::number(count) + QStringLiteral(" Borrados");
}

} // namespace talvo::pos
