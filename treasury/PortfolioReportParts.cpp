/*
 * Holds the building blocks that portfolio reports put into their queries and column lists: option
 * tests, raw conditions, joins from Efectos and money columns. The functions keep no state; they
 * change the query maker or report passed in.
 */
#include "treasury/PortfolioReportParts.h"

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "reports/fwQueryReport.h"

namespace talvo::treasury {

bool OptionOn(const TfwInputFields &options, const QString &name)
{
    // An option missing from the fields counts as off.
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

void AddRawFilter(TfwQueryMaker *maker, const QString &condition)
{
    // The filter is added with empty names because Raw and Expression carry the whole condition.
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

QString PartyTable(int cartera)
{
    return cartera == 0 ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
}

void AddPortfolioJoins(TfwQueryMaker *maker, int cartera)
{
    const QString efectos = QStringLiteral("Efectos");
    const QString codigo = QStringLiteral("Codigo");
    // Left joins keep a bill in the result when, say, its bank is empty or unknown. This one
    // matches on Cuenta at both ends; the others match on Codigo.
    maker->Joins().Add(
        efectos, QStringLiteral("Cuenta"), QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"), jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("ClienteProveedor"), PartyTable(cartera), codigo, jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("TipoEfecto"), QStringLiteral("TiposEfecto"), codigo, jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("Banco"), QStringLiteral("Bancos"), codigo, jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("FormaPago"), QStringLiteral("FormasPago"), codigo, jtLeft);
    maker->Joins().Add(efectos, QStringLiteral("VendedorComprador"), QStringLiteral("Vendedores"), codigo, jtLeft);
}

reports::TfwQueryReportCol *AddMoneyColumn(reports::TfwQueryLineReport &report, const QString &name,
    const QString &title, int width, const QString &format, bool fixed)
{
    // `fixed` picks the collection that receives the column; the settings below are the same for
    // both.
    reports::TfwQueryReportCol *c = fixed ? report.FixedColumns()->Add(name) : report.CalculatedColumns()->Add(name);
    c->Title()->SetCaption(title);
    c->ContentsType = reports::TLineContentsType::ctCurrency;
    c->Alignment = reports::TTextAlignment::taRightJustify;
    c->Format = format;
    c->Width = width;
    return c;
}

} // namespace talvo::treasury
