#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesDocumentServices.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

// What the controller tests share: a card double that records what the
// controller asks of it, and the environment of a user with every right.
namespace talvo::sales {

class FakeSalesCard final : public documents::IdcDocumentCard {
public:
    void ShowMessageBar(const QString &text) override { messageBar << text; }
    void ShowInformation(const QString &text) override { informations << text; }
    void SavePendingEdits() override { ++pendingSaves; }
    void RefreshData() override
    {
        ++refreshes;
        if (onRefresh)
            onRefresh();
    }
    bool HasFocus(const dataset::Field *field) const override { return field && field == focused; }
    void FocusField(dataset::Field *field) override { focusRequests << field; }

    QStringList messageBar;
    QStringList informations;
    int pendingSaves = 0;
    int refreshes = 0;
    const dataset::Field *focused = nullptr;
    QList<const dataset::Field *> focusRequests;
    // Line posting and entry.
    void SelectFirstLineColumn(bool focus) override { firstColumnSelections << focus; }
    void SelectNextLineColumn() override { ++nextColumnSelections; }
    QList<bool> firstColumnSelections;
    int nextColumnSelections = 0;
    // What the card's refresh does (a real card opens its document again).
    std::function<void()> onRefresh;

    void ShowStatus(const QString &text) override { statusTexts << text; }
    QString ReadUserString(const QString &name, const QString &defaultValue) override
    {
        return userValues.value(name, defaultValue);
    }
    void WriteUserString(const QString &name, const QString &value) override { userValues[name] = value; }
    QString HeaderDeleteText(int lines) override { return QStringLiteral("borrar %1").arg(lines); }
    bool PasteFromSpreadsheet(documents::TSpreadsheetPasteRequest &request) override
    {
        pasteRequests << request;
        return onPaste && onPaste(request);
    }
    QStringList statusTexts;
    QMap<QString, QString> userValues;
    QList<documents::TSpreadsheetPasteRequest> pasteRequests;
    // What the paste dialog does (the user's paste); none: cancelled.
    std::function<bool(documents::TSpreadsheetPasteRequest &)> onPaste;
};

inline TSalesDocumentEnvironment TestEnvironment()
{
    TSalesDocumentEnvironment env;
    env.Company = 1;
    env.Rights = {.PermisoCambioCentro = true, .AccesoAreasRestingidas = true, .PermisoCambiarPrecios = true};
    env.Settings.Credit.AccesoAreasRestingidas = true;
    env.Settings.Decimales = 2;
    return env;
}

struct FxKindAndNumber {
    int kind;
    QString numero;
};

// A line numbered `linea` of a product (empty: none) with its VAT type.
inline test::FxSalesLine LineOf(
    int linea, const QString &producto = QStringLiteral("P001"), const QString &tipoIVA = QStringLiteral("GENERAL"))
{
    test::FxSalesLine line;
    line.linea = linea;
    line.producto = producto;
    line.tipoIVA = tipoIVA;
    if (tipoIVA.isEmpty())
        line.iva = QStringLiteral("0");
    return line;
}

// The first cell of the first row of a query, as an integer.
inline int CountOf(test::TestDatabase &db, const QString &sql)
{
    return testsupport::QueryRows(db.connection(), sql).value(0).toInt();
}

// The line rules' tests: the stored order "L-1" of customer 1 without
// lines (`headerSql` then runs on the database, e.g. an UPDATE of the
// header), open in a new controller with a new line appended.
inline TpcEdicionDocumentosVentas *OpenOrderWithNewLine(test::TestDatabase &db, QObject *owner,
    TfwConnection *connection, const TSalesDocumentEnvironment &env, documents::IdcDocumentCard *card,
    const test::FxSalesHeader &header, const QString &headerSql = QString())
{
    test::FxSalesHeader h = header;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("L-1");
    test::writeSalesDocument(db, h, {});
    if (!headerSql.isEmpty())
        db.exec(headerSql);
    auto *c = new TpcEdicionDocumentosVentas(owner, connection, env);
    c->SetAsk(WindowAsk());
    c->Cab->SetTipoDoc(sdkOrder);
    c->Card = card;
    c->OpenDocument(QVariantList {sdkOrder, h.numero});
    c->Lin->Append();
    return c;
}

} // namespace talvo::sales
