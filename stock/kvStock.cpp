/*
 * Decides whether a stock movement may go ahead, and works out what a product costs. Review
 * collects refusals, warnings and a shortage question as notes, without raising or asking; Check
 * runs Review and turns a refusal into an exception or false, and a shortage into a question to
 * the user. Both leave the full text in m_message. Positive Unidades are an exit, zero or negative
 * ones an entry. Before re-checking a line already in the stock, the caller hands over its old
 * values with SetPrevious, and they stay in force until replaced or cleared. The two small classes
 * at the end test just the warehouse or the lock date.
 */
#include "stock/kvStock.h"

#include <QDateTime>
#include <QVariant>
#include <memory>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockServices.h"
#include "stock/spProductos.h"

namespace talvo {

namespace {

// The texts of the stock check, in one place.
namespace texts {
// Texts that end in a colon or a space get a code or a date appended; those with %1 to %3 are
// filled with arg(), so a translation must keep the markers and their meaning.
const QString Inactive = QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: ");
// The narrower text is for TkvAlmacenActivo, which document modules use; the stock check itself
// raises the one above.
const QString InactiveDocuments = QStringLiteral(
    "Almacén Inactivo. \r\n\r\nNo se permiten movimientos de Compra, Venta y Producción en el Almacén: ");
const QString PeriodLocked = QStringLiteral(
    "Periodo Bloqueado: No se Permite Modificar o Realizar nuevos movimientos de Almacen con fecha inferior al ");
const QString NoWarehouse = QStringLiteral("Debe indicar el Almacén del movimiento.");
const QString UnknownWarehouse = QStringLiteral("El Almacén no existe: ");
const QString UnknownProduct = QStringLiteral("El Producto no existe: ");
const QString BlockedProduct = QStringLiteral("Producto Bloqueado: %1\r\n\r\nSi desea realizar operaciones con este "
                                              "Producto debera cambiar el estado en su ficha.");
const QString NoBatch = QStringLiteral("Producto con Trazabilidad: debe indicar el Lote.");
const QString NoExpiry = QStringLiteral("Producto con Trazabilidad: debe indicar la Fecha de Caducidad del Lote.");
const QString BlockedBatch = QStringLiteral("Lote Bloqueado: %1\r\n\r\nNo se permiten salidas de este Lote.");
const QString ExpiredBatch = QStringLiteral("Lote Caducado: %1 (Fecha de Caducidad %2).");
const QString BatchShort = QStringLiteral("Stock insuficiente del Lote %1: hay %2 y se necesitan %3.");
const QString StockShort = QStringLiteral("Stock insuficiente: hay %1 y se necesitan %2.");
const QString NegativeRefused = QStringLiteral("No se permiten salidas con Stock Negativo.");
const QString StockZero = QStringLiteral("El Stock del Producto queda a cero.");
const QString BelowMinimum = QStringLiteral("El Stock del Producto queda por debajo del mínimo (%1).");
const QString ShortageCaption = QStringLiteral("Aviso de Stock");
// The ampersand marks the shortcut letter. The order in which these three are offered is fixed in
// StockShortageOptions.
const QString Cancel = QStringLiteral("&Cancelar");
const QString Continue = QStringLiteral("&Continuar con la salida");
const QString ShowStocks = QStringLiteral("&Ver Stocks");
const QString ProductLine = QStringLiteral("Producto: ");
const QString WarehouseLine = QStringLiteral("Almacen: ");
} // namespace texts

// The platform's zero date: a date field left empty.
bool isZeroDate(const QDate &d)
{
    // An invalid QDate and day zero of the platform's date type both mean "no date", so callers
    // must test with this and not with isValid() alone.
    return !d.isValid() || d == QDate(1899, 12, 30);
}

QString quantityText(Currency value)
{
    // Groups thousands and shows up to four decimals without padding, so a quantity of 1234.5000
    // reads as 1,234.5 and 12.0000 as 12.
    return FormatCurr(QStringLiteral("#,##0.####"), value);
}

// Codes compare as the database does: without regard to case or trailing blanks.
bool sameCode(const QString &a, const QString &b)
{
    // Trims the end and leaves the start alone: "ab " equals "AB", but " AB" does not.
    auto trimmedEnd = [](const QString &s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1).isSpace())
            --n;
        return s.left(n);
    };
    return trimmedEnd(a).compare(trimmedEnd(b), Qt::CaseInsensitive) == 0;
}

bool sameExpiry(const QDate &a, const QDate &b)
{
    // Two empty dates match even if one is invalid and the other is day zero, which a plain
    // comparison would call different.
    return isZeroDate(a) ? isZeroDate(b) : a == b;
}

// The lock date of a company's warehouse period; null without a lock.
QDate lockDate(TfwConnection *connection, int empresa)
{
    // Read through the company's settings on the given connection, so the lock belongs to the
    // company being checked.
    return CompanySettings(*connection, empresa)->PeriodoProtegido;
}

// The Activo of a warehouse of a company; none when unknown.
std::optional<bool> warehouseActive(TfwConnection *connection, int empresa, const QString &almacen)
{
    // There are three outcomes, and callers must keep unknown apart from inactive: the two checks
    // built on this let an unknown code pass and stop just at a warehouse that exists and is
    // inactive.
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SQL() << QStringLiteral(
        "SELECT Activo FROM Almacenes WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_ALMACEN");
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    q.ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(almacen);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return q.Fields().at(0)->AsInteger() != 0;
}

// The stock condition on a batch's expiry date: the day it names, or none.
QString expiryCondition(const QDate &fechaCaducidad)
{
    // A range over the whole day is used because the column may hold a time: for the 31st it takes
    // from midnight of the 31st up to, but not including, midnight of the 1st. An empty date needs
    // IS NULL, since an equality with NULL matches no row in SQL.
    return isZeroDate(fechaCaducidad)
        ? QStringLiteral("FechaCaducidad IS NULL")
        : QStringLiteral("FechaCaducidad >= :PARAM_CADUCIDAD AND FechaCaducidad < :PARAM_CADUCIDAD_FIN");
}

// Goes with expiryCondition and must be given the same date: for an empty one the statement has no
// such parameters, so there is nothing to bind.
void bindExpiry(TfwQuery &q, const QDate &fechaCaducidad)
{
    if (isZeroDate(fechaCaducidad))
        return;
    q.ParamByName(QStringLiteral("PARAM_CADUCIDAD"))->setValue(fechaCaducidad.startOfDay());
    q.ParamByName(QStringLiteral("PARAM_CADUCIDAD_FIN"))->setValue(fechaCaducidad.addDays(1).startOfDay());
}

// The stock parameters of a company.
struct StockParameters {
    // Whether an exit may leave less than nothing; when false, a shortage is a refusal and not a
    // question.
    bool allowNegative = true;
    // Whether the user is asked about a shortage that is allowed; when false, it passes in
    // silence.
    bool warnNegative = true;
};

StockParameters stockParameters(TfwConnection *connection, int empresa)
{
    const TCompanySettings company = CompanySettings(*connection, empresa);
    // Filled by position, so the order must follow the members of StockParameters; swapping two
    // booleans would compile without complaint.
    return {company->PermiteSalidaStockNegativo, company->AvisaStockNegativo};
}

} // namespace

// ---- TkvStock

const QString ProductLineFactsSql = QStringLiteral(
    "SELECT Nombre, Bloqueado, Trazabilidad, AvisaFaltaStock, CosteNeto, Categoria, TVTarifaVenta FROM Productos "
    "WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PRODUCTO");

const QStringList &StockShortageOptions()
{
    // The positions are the answers AskStockShortage tests: 0 cancels, 1 continues, 2 shows the
    // stocks. Reordering the list means changing that loop and the default too.
    static const QStringList options {texts::Cancel, texts::Continue, texts::ShowStocks};
    return options;
}

TfwRuleNote StockShortageQuestion(const QString &message, const QString &producto)
{
    TfwRuleNotes notes;
    // The default is option 0, cancel, so accepting the question without reading it does not let
    // the exit through.
    return notes.Ask(message, StockShortageOptions(), producto)
        .Default(0)
        .Shown(TfwRuleLook::Caution, texts::ShortageCaption);
}

bool AskStockShortage(const TfwAsk &ask, const QString &message, const QString &producto)
{
    const TfwRuleNote question = StockShortageQuestion(message, producto);
    // Looking at the stocks is not an answer: after opening the window the same question comes up
    // again, until the user cancels or continues.
    for (;;) {
        const int answer = AskNote(ask, question);
        if (answer == 0)
            return false;
        if (answer == 1)
            return true;
        OpenModuleWindow(QStringLiteral("TkvPR032"), producto, true);
    }
}

TkvStock::TkvStock(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
}

int TkvStock::Company() const
{
    return m_company;
}

TkvStock::~TkvStock() = default;

TfwConnection *TkvStock::connection() const
{
    // Resolved at each call and not stored, so a component built without a connection uses
    // whatever the session's connection is at that moment.
    return m_connection ? m_connection : static_cast<TfwConnection *>(SessionConnection);
}

// The query gets this component as its owner, but callers hold it in a unique_ptr, so that it is
// released when their check ends and queries do not pile up during a long document.
TfwQuery *TkvStock::newQuery(const QString &sql)
{
    auto *q = new TfwQuery(this);
    q->SetDBConnection(connection());
    q->SQL().SetText(sql);
    return q;
}

// The order of the tests matters. Warehouse, lock date, product and traceability apply to entries
// and exits; batch blocking, expiry and stock are looked at for exits alone. The first refusal
// ends the review. WarnStock silences the shortage question and the zero and minimum warnings, but
// not refusals or the expiry warning.
TfwRuleNotes TkvStock::Review(const QString &Producto, const QString &Almacen, const QString &Lote,
    const QString &Atributo1, const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad,
    Currency Unidades, const QDate &Fecha, int DimVariantes, bool WarnStock)
{
    // Cleared before anything else, so a review that finds nothing, or has no product to look at,
    // does not leave the text of an earlier one behind.
    m_message.clear();
    TfwRuleNotes result;
    if (Producto.trimmed().isEmpty())
        return result;

    const int empresa = Company();
    QStringList found; // refusal, warnings and shortage, in the order found
    QString shortageFound;
    // Each exit from here on goes through this, so that m_message is complete. The question is
    // added last because its text is the whole message: with an expired batch that is also short,
    // the user reads both findings, then the product and the warehouse.
    auto finish = [&]() {
        if (!found.isEmpty())
            m_message = found.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + texts::ProductLine + Producto
                + QStringLiteral("\r\n") + texts::WarehouseLine + Almacen;
        if (!shortageFound.isEmpty())
            result.Add(StockShortageQuestion(m_message, Producto));
        return result;
    };
    // The notes are reduced to the refusal, but found keeps the earlier warnings, so m_message can
    // say more than the refusal's own text.
    auto refuse = [&](const QString &text) {
        found << text;
        // The refusal says it all: the warnings found before it go.
        result = TfwRuleNotes();
        result.Refuse(text);
        return finish();
    };
    auto warn = [&](const QString &text) {
        found << text;
        result.Warn(text);
    };

    // Warehouse and period first: they refuse entries and exits alike.
    if (Almacen.trimmed().isEmpty())
        return refuse(texts::NoWarehouse);
    // The warehouse, the product's stock and its minimum there, read at once.
    const bool byAttributes = DimVariantes > 0;
    // Attributes narrow the stock sum just when DimVariantes is positive; otherwise the stock of
    // all variants counts together.
    const std::optional<WarehouseFacts> warehouse
        = WarehouseFactsOf(Producto, Almacen, byAttributes, Atributo1, Atributo2, Atributo3);
    // Stricter than CheckWarehouseActive, which lets a code it does not find pass.
    if (!warehouse)
        return refuse(texts::UnknownWarehouse + Almacen + QStringLiteral("."));
    if (!warehouse->active)
        return refuse(texts::Inactive + Almacen + QStringLiteral("."));
    // CheckPeriod reports by exception; it is turned into a refusal here so that Review hands back
    // notes for a locked date as for other refusals.
    try {
        CheckPeriod(Fecha);
    } catch (const EStop &e) {
        return refuse(e.message());
    }

    std::unique_ptr<TfwQuery> product(newQuery(ProductLineFactsSql));
    product->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    product->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    product->Open();
    if (product->IsEmpty())
        return refuse(texts::UnknownProduct + Producto + QStringLiteral("."));
    if (product->FieldByName(QStringLiteral("Bloqueado"))->AsInteger() == 1)
        return refuse(texts::BlockedProduct.arg(product->FieldByName(QStringLiteral("Nombre"))->AsString()));
    const bool traceable = product->FieldByName(QStringLiteral("Trazabilidad"))->AsInteger() != 0;
    const bool stockControl = product->FieldByName(QStringLiteral("AvisaFaltaStock"))->AsInteger() == 1;
    const bool hasBatch = !Lote.trimmed().isEmpty();
    // Tested before entries leave the review, so a traceable product cannot come in without a
    // batch and an expiry date either.
    if (traceable && !hasBatch)
        return refuse(texts::NoBatch);
    if (traceable && isZeroDate(FechaCaducidad))
        return refuse(texts::NoExpiry);

    // Entries are never short; a blocked batch may still come back in.
    if (Unidades.raw() <= 0)
        return finish();

    // The same batch code may exist with different expiry dates, so the date is part of the
    // search. If several rows match, one blocked row is enough to refuse; if none matches, the
    // batch is not held back here.
    if (hasBatch) {
        std::unique_ptr<TfwQuery> batch(newQuery(
            QStringLiteral(
                "SELECT Bloqueado FROM ProductosLotes WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO "
                "AND Lote = :PARAM_LOTE AND ")
            + expiryCondition(FechaCaducidad)));
        batch->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
        batch->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
        batch->ParamByName(QStringLiteral("PARAM_LOTE"))->setValue(Lote);
        bindExpiry(*batch, FechaCaducidad);
        batch->Open();
        for (; !batch->Eof(); batch->Next())
            if (batch->Fields().at(0)->AsInteger() == 1)
                return refuse(texts::BlockedBatch.arg(Lote));
    }

    // Expiry is judged on the day of the movement, with today standing in for an empty date. A
    // batch that expires that very day still passes without a warning, and an expired one is
    // warned about, not refused.
    const QDate day = isZeroDate(Fecha) ? QDate::currentDate() : Fecha;
    if (!isZeroDate(FechaCaducidad) && FechaCaducidad < day)
        warn(texts::ExpiredBatch.arg(Lote, DateToStr(FechaCaducidad)));

    // Products without shortage control stop here, so for them even a company that forbids
    // negative stock gets no refusal from this method.
    if (!stockControl)
        return finish();

    // The line's old units are still in the stock: a re-check of the same
    // line counts them back.
    const bool sameLine = m_previous.set && sameCode(m_previous.Producto, Producto)
        && sameCode(m_previous.Almacen, Almacen)
        && (DimVariantes <= 0
            || (sameCode(m_previous.Atributo1, Atributo1) && sameCode(m_previous.Atributo2, Atributo2)
                && sameCode(m_previous.Atributo3, Atributo3)));
    // Say 10 are in stock after a saved line took 4, and the line is changed to 12: 10 + 4 gives
    // 14 available, and 2 remain. Without the 4 it would be reported as short.
    const Currency back = sameLine ? m_previous.Unidades : Currency();
    // If the line moves from one batch to another in the same warehouse, its old units go back to
    // the warehouse's total but not to the new batch, which never held them.
    const bool sameBatch
        = sameLine && sameCode(m_previous.Lote, Lote) && sameExpiry(m_previous.FechaCaducidad, FechaCaducidad);

    const StockParameters parameters = stockParameters(connection(), empresa);
    QString shortage;
    if (hasBatch) {
        TkvGetStockLote batchStock(this, connection());
        // A batch can run short while the warehouse as a whole has plenty, so it is measured
        // separately, with the old units added back just for the same batch and expiry.
        const Currency available = batchStock.Execute(empresa, Producto, Almacen, FechaCaducidad, Lote)
            + (sameBatch ? m_previous.Unidades : Currency());
        if (available < Unidades)
            shortage = texts::BatchShort.arg(Lote, quantityText(available), quantityText(Unidades));
    }
    // This total is worked out with or without a batch, because the warnings further down need
    // what remains in the warehouse.
    const Currency available = warehouse->stock + back;
    const Currency remaining = available - Unidades;
    // A batch shortage found above is kept, as it names the batch and is the more precise of the
    // two.
    if (shortage.isEmpty() && remaining.raw() < 0)
        shortage = texts::StockShort.arg(quantityText(available), quantityText(Unidades));

    // The company's ban on negative stock comes before WarnStock: a caller that turns warnings off
    // still gets the refusal. When the exit is allowed but no question is wanted, the shortage is
    // left out of m_message as well.
    if (!shortage.isEmpty()) {
        if (!parameters.allowNegative)
            return refuse(shortage + QStringLiteral("\r\n") + texts::NegativeRefused);
        if (!WarnStock || !parameters.warnNegative)
            return finish();
        found << shortage;
        shortageFound = shortage;
        return finish();
    }

    // No shortage gets this far, so what remains is zero or more. Exactly zero gives the one
    // warning and skips the minimum.
    if (WarnStock && remaining.raw() == 0) {
        warn(texts::StockZero);
    } else if (WarnStock && DimVariantes <= 0) {
        // The minimum is kept per product and warehouse, so it is not compared with the stock of a
        // single variant. With 50 available and a minimum of 20, an exit of 35 leaves 15 and
        // warns; one of 30 leaves 20 and does not.
        if (remaining < warehouse->minimum)
            warn(texts::BelowMinimum.arg(quantityText(warehouse->minimum)));
    }
    return finish();
}

bool TkvStock::Check(const QString &Producto, const QString &Almacen, const QString &Lote, const QString &Atributo1,
    const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad, Currency Unidades,
    const QDate &Fecha, int DimVariantes, bool RaiseOnError, bool WarnStock)
{
    // Warnings alone do not stop the movement: the result is true and a caller that wants to show
    // them reads m_message.
    const TfwRuleNotes result = Review(Producto, Almacen, Lote, Atributo1, Atributo2, Atributo3, FechaCaducidad,
        Unidades, Fecha, DimVariantes, WarnStock);
    if (result.Refused()) {
        if (RaiseOnError)
            throw EStop(result.RefusalText());
        return false;
    }
    // Without RaiseOnError nobody is asked, and a shortage the company allows returns true with
    // its text in m_message.
    if (!result.Has(TfwRuleKind::Question) || !RaiseOnError)
        return true;
    // The component's own Ask comes first and the application's service stands in when it is
    // unset. Cancelling ends in Abort and not in false, so callers must not count on the return
    // value to learn of it.
    if (!AskStockShortage(Ask ? Ask : StockServices::Get(&TStockServices::ask), m_message, Producto))
        Abort();
    return true;
}

namespace {

// The units in stock of a product in a warehouse, summed over the stock
// view's rows named `s`, of the line's attributes when asked; the values
// :PARAM_PRODUCTO, :PARAM_ATR1..3 and `where` the company and warehouse.
QString stockSumSql(bool byAttributes, const QString &where)
{
    // Rows of type 0 add and those of type 1 subtract: 100 in and 30 out give 70. NOEXPAND makes
    // SQL Server read the view's own index instead of working the sum out from the underlying
    // tables.
    QString sql = QStringLiteral("SELECT SUM(CASE s.Tipo WHEN 0 THEN s.Unidades ELSE 0 END) - SUM(CASE s.Tipo WHEN 1 "
                                 "THEN s.Unidades ELSE 0 END) "
                                 "FROM VistaProductosStocks s WITH (NOEXPAND) WHERE ")
        + where + QStringLiteral(" AND s.Producto = :PARAM_PRODUCTO");
    // ISNULL turns an attribute bound as NULL into '', because comparing with NULL directly would
    // match no row at all.
    if (byAttributes)
        sql += QStringLiteral(" AND s.Atributo1 = ISNULL(:PARAM_ATR1, '') AND s.Atributo2 = ISNULL(:PARAM_ATR2, '')"
                              " AND s.Atributo3 = ISNULL(:PARAM_ATR3, '')");
    return sql;
}

// Must receive the same byAttributes as stockSumSql, since the three parameters exist in the
// statement just when it is true.
void bindAttributes(
    TfwQuery &q, bool byAttributes, const QString &Atributo1, const QString &Atributo2, const QString &Atributo3)
{
    if (!byAttributes)
        return;
    q.ParamByName(QStringLiteral("PARAM_ATR1"))->setValue(Atributo1);
    q.ParamByName(QStringLiteral("PARAM_ATR2"))->setValue(Atributo2);
    q.ParamByName(QStringLiteral("PARAM_ATR3"))->setValue(Atributo3);
}

} // namespace

Currency TkvStock::StockOf(const QString &Producto, const QString &Almacen, bool byAttributes, const QString &Atributo1,
    const QString &Atributo2, const QString &Atributo3)
{
    std::unique_ptr<TfwQuery> q(newQuery(
        stockSumSql(byAttributes, QStringLiteral("s.Empresa = :PARAM_EMPRESA AND s.Almacen = :PARAM_ALMACEN"))));
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    q->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    q->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(Almacen);
    bindAttributes(*q, byAttributes, Atributo1, Atributo2, Atributo3);
    q->Open();
    return q->IsEmpty() ? Currency() : q->Fields().at(0)->AsCurrency();
}

std::optional<TkvStock::WarehouseFacts> TkvStock::WarehouseFactsOf(const QString &Producto, const QString &Almacen,
    bool byAttributes, const QString &Atributo1, const QString &Atributo2, const QString &Atributo3)
{
    // Stock and minimum are subqueries, not joins, so a warehouse where the product has neither
    // still returns its row. An empty result therefore means that the warehouse itself does not
    // exist in the company.
    std::unique_ptr<TfwQuery> q(newQuery(QStringLiteral("SELECT a.Activo, (")
        + stockSumSql(byAttributes, QStringLiteral("s.Empresa = a.Empresa AND s.Almacen = a.Codigo"))
        + QStringLiteral(") AS Stock, (SELECT m.StockMinimo FROM ProductosStocks m WHERE m.Empresa = a.Empresa"
                         " AND m.Producto = :PARAM_PRODUCTO AND m.Almacen = a.Codigo) AS Minimo"
                         " FROM Almacenes a WHERE a.Empresa = :PARAM_EMPRESA AND a.Codigo = :PARAM_ALMACEN")));
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    q->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    q->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(Almacen);
    bindAttributes(*q, byAttributes, Atributo1, Atributo2, Atributo3);
    q->Open();
    if (q->IsEmpty())
        return std::nullopt;
    return WarehouseFacts {.active = q->FieldByName(QStringLiteral("Activo"))->AsInteger() != 0,
        .stock = q->FieldByName(QStringLiteral("Stock"))->AsCurrency(),
        .minimum = q->FieldByName(QStringLiteral("Minimo"))->AsCurrency()};
}

bool TkvStock::CheckWarehouseActive(const QString &Almacen, bool RaiseOnError)
{
    m_message.clear();
    if (Almacen.trimmed().isEmpty())
        return true;
    // Blank and unknown codes pass: this answers whether a warehouse is closed, not whether it
    // exists.
    const std::optional<bool> active = warehouseActive(connection(), Company(), Almacen);
    if (!active || *active)
        return true;
    m_message = texts::Inactive + Almacen + QStringLiteral(".");
    if (RaiseOnError)
        throw EStop(m_message);
    return false;
}

void TkvStock::CheckPeriod(const QDate &Fecha)
{
    // Lives just for this call and is given the resolved connection. A locked date leaves here as
    // an EStop.
    TkvPeriodoProtegidoAlmacen2 period(nullptr, connection());
    period.Check(Company(), Fecha);
}

Currency TkvStock::GetStock(const QString &Producto, const QString &Almacen)
{
    // Without attributes, so the variants of the product are added together.
    return StockOf(Producto, Almacen, false, QString(), QString(), QString());
}

// Tries three sources in turn and takes the first that is not zero: the batch's average entry
// price, the sale cost of the product in the warehouse, and the product's own net cost. A blank or
// unknown product costs zero.
Currency TkvStock::GetCost(
    const QString &Producto, const QString &Almacen, const QString &Lote, const QDate &FechaCaducidad)
{
    if (Producto.trimmed().isEmpty())
        return Currency();
    std::unique_ptr<TfwQuery> product(newQuery(ProductLineFactsSql));
    product->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
    product->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    product->Open();
    if (product->IsEmpty())
        return Currency();
    // The average is weighted by units: 10 units at 2 and 30 at 3 give 110 / 40 = 2.75. NULLIF
    // turns a total of zero units into NULL instead of a division error, and the search then goes
    // on to the next source.
    if (product->FieldByName(QStringLiteral("Trazabilidad"))->AsInteger() != 0 && !Lote.trimmed().isEmpty()) {
        // The batch's entries wherever they came in: purchases, production
        // and journal entries, as the warehouse's average cost counts them.
        std::unique_ptr<TfwQuery> batch(
            newQuery(QStringLiteral(
                         "SELECT ROUND(SUM(Unidades * PrecioNeto) / NULLIF(SUM(Unidades), 0), 4) FROM Movimientos "
                         "WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO AND NumeroSerie = :PARAM_LOTE "
                         "AND Tipo = 0 AND Origen IN (0, 3, 4) AND ")
                + expiryCondition(FechaCaducidad)));
        batch->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company());
        batch->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
        batch->ParamByName(QStringLiteral("PARAM_LOTE"))->setValue(Lote);
        bindExpiry(*batch, FechaCaducidad);
        batch->Open();
        if (!batch->IsEmpty() && !batch->Fields().at(0)->IsNull()) {
            const Currency average = batch->Fields().at(0)->AsCurrency();
            // A batch that averages zero is treated as having no known cost, so the next source is
            // tried.
            if (average.raw() != 0)
                return average;
        }
    }
    TspGetCosteVenta sale(this, connection());
    const Currency cost = sale.Execute(Company(), Producto, Almacen);
    if (cost.raw() != 0)
        return cost;
    // The last resort is returned as it is, even when it is zero.
    return product->FieldByName(QStringLiteral("CosteNeto"))->AsCurrency();
}

void TkvStock::SetPrevious(const QString &Producto, const QString &Almacen, const QString &Lote,
    const QString &Atributo1, const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad,
    Currency Unidades)
{
    // Filled by position, so the arguments must follow the member order of Previous. The leading
    // true is what makes Review take the values into account.
    m_previous = {true, Producto, Almacen, Lote, Atributo1, Atributo2, Atributo3, FechaCaducidad, Unidades};
}

void TkvStock::ClearPrevious()
{
    // Needed before checking a new line: if it had the same product and warehouse as the old one,
    // units that are not coming back would be counted as available.
    m_previous = Previous();
}

// ---- TkvAlmacenActivo

TkvAlmacenActivo::TkvAlmacenActivo(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
}

// Reports by exception alone and has no message to read afterwards. As in CheckWarehouseActive,
// blank and unknown codes pass.
void TkvAlmacenActivo::Check(const QString &Almacen)
{
    if (Almacen.trimmed().isEmpty())
        return;
    TfwConnection *c = m_connection ? m_connection : static_cast<TfwConnection *>(SessionConnection);
    const std::optional<bool> active = warehouseActive(c, m_company, Almacen);
    if (active && !*active)
        throw EStop(texts::InactiveDocuments + Almacen + QStringLiteral("."));
}

// ---- TkvPeriodoProtegidoAlmacen2

TkvPeriodoProtegidoAlmacen2::TkvPeriodoProtegidoAlmacen2(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

void TkvPeriodoProtegidoAlmacen2::Check(int Empresa, const QDate &Fecha)
{
    // A movement without a date cannot be placed before or after the lock, so it passes.
    if (isZeroDate(Fecha))
        return;
    TfwConnection *c = m_connection ? m_connection : static_cast<TfwConnection *>(SessionConnection);
    const QDate lock = lockDate(c, Empresa);
    // The lock day itself is open: with a lock on the 1st, a movement on the last day of the month
    // before is refused and one on the 1st goes through.
    if (lock.isValid() && Fecha < lock)
        throw EStop(texts::PeriodLocked + DateToStr(lock));
}

} // namespace talvo
