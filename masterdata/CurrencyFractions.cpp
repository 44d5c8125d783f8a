/*
 * Fills a caller's dataset of currency fractions with the euro's coins and notes.
 * AddEuroDenominations first makes sure the currency row exists, so that the code each new row
 * carries is already there, then walks the fixed list and posts one row per entry. The list is
 * shared, read-only data; the rows are written through the component the caller passes in.
 */
#include "masterdata/CurrencyFractions.h"

#include <QObject>

#include "framework/data/fwDataComponent.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Hundredths of a euro as Currency (scale 10 000).
Currency cents(std::int64_t n)
{
    // Scale / 100 is 100 raw units to the cent, so cents(5) is raw 500, that is 0.05. The sum is
    // integer throughout, with no binary rounding.
    return Currency::fromRaw(n * (Currency::Scale / 100));
}

void ensureEuro(TfwConnection *connection)
{
    // Owns the component below, which is destroyed with it on every way out, an exception
    // included.
    QObject owner;
    // The currencies are one table for every company.
    auto *currencies = TfwDataComponent::Create<TdcMonedas>(&owner, QStringLiteral("EUR"), connection, TfwContext {});
    const QString code = QString::fromLatin1(EuroCode);
    // A euro row already there keeps its description, symbol and decimals as they are.
    if (currencies->SelectByPK(code))
        return;
    currencies->Append();
    dataset::DataSet *ds = currencies->DataSet();
    ds->FieldByName(QStringLiteral("Codigo"))->setValue(code);
    ds->FieldByName(QStringLiteral("Descripcion"))->setValue(QStringLiteral("Euro"));
    ds->FieldByName(QStringLiteral("Simbolo"))->setValue(QStringLiteral("€"));
    ds->FieldByName(QStringLiteral("DecimalesImportes"))->setValue(2);
    currencies->Post();
}

} // namespace

const QList<TCurrencyFraction> &EuroDenominations()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TCurrencyFraction> list {{QStringLiteral("1 CENT"), cents(1)},
        {QStringLiteral("2 CENT"), cents(2)}, {QStringLiteral("5 CENT"), cents(5)},
        {QStringLiteral("10 CENT"), cents(10)}, {QStringLiteral("20 CENT"), cents(20)},
        {QStringLiteral("50 CENT"), cents(50)}, {QStringLiteral("1 EURO"), Currency::fromInt(1)},
        {QStringLiteral("2 EUROS"), Currency::fromInt(2)}, {QStringLiteral("5 EUROS"), Currency::fromInt(5)},
        {QStringLiteral("10 EUROS"), Currency::fromInt(10)}, {QStringLiteral("20 EUROS"), Currency::fromInt(20)},
        {QStringLiteral("50 EUROS"), Currency::fromInt(50)}, {QStringLiteral("100 EUROS"), Currency::fromInt(100)},
        {QStringLiteral("200 EUROS"), Currency::fromInt(200)}, {QStringLiteral("500 EUROS"), Currency::fromInt(500)}};
    return list;
}

void AddEuroDenominations(TfwDataComponent &fractions, TfwConnection *connection)
{
    ensureEuro(connection);
    dataset::DataSet *ds = fractions.DataSet();
    for (const TCurrencyFraction &f : EuroDenominations()) {
        fractions.Append();
        try {
            ds->FieldByName(QStringLiteral("CodigoMoneda"))->setValue(QString::fromLatin1(EuroCode));
            ds->FieldByName(QStringLiteral("CodigoFraccion"))->setValue(f.code);
            ds->FieldByName(QStringLiteral("Valor"))->setAsCurrency(f.value);
            fractions.Post();
        } catch (...) {
            // Drops the half-filled row before the error goes on, so the caller's dataset is not
            // left inserting.
            fractions.Cancel();
            throw;
        }
    }
}

} // namespace talvo
