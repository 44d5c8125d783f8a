#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"

namespace talvo::test {
class TestDatabase;
}

// A work order as a document over tables of its own, for the tests of the
// document base and what stands on it:
// - fx_ot, the header (Numero, Serie, Fecha, Cliente, Estado, and
//   Modificado, the time of its last post); a Cliente "ROMPE" is refused by
//   the database;
// - two line sets: materials fx_ot_materiales (Linea, Producto, Importe; a
//   Producto "ROMPE" refused by the database) and hours fx_ot_horas (Orden,
//   Operario, Importe);
// - the counter fx_ot_contador, a row per company and series, taken under
//   its row lock in the caller's transaction;
// - the protected period fx_ot_cierre: a company's dates up to its Fecha are
//   closed;
// - fx_ot_referencias, a row of which keeps its header from being deleted.
namespace talvo::test {

void createWorkOrders(TestDatabase &db);
// Empties the tables and sets every counter (companies 1 and 2, series 0
// and 1) at 0 and no period closed.
void clearWorkOrders(TestDatabase &db);

} // namespace talvo::test

class TdcFxOT : public talvo::TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(talvo::TfwDCParams &p) override;
    void DefineFields() override;
};

class TdcFxOTMateriales : public talvo::TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(talvo::TfwDCParams &p) override;
    void DefineFields() override;
};

class TdcFxOTHoras : public talvo::TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(talvo::TfwDCParams &p) override;
    void DefineFields() override;
};

// The work order's rules: a material "MAL" and an operator "NADIE" are
// refused, each by its own set; a new hours line starts with operator "OP";
// a closed period refuses with ClosedText; series 5, which has no counter,
// is refused before a number is taken (NoCounterText); a header in Estado 9
// refuses to be edited (LockedText).
class TFxWorkOrder : public talvo::TfwDocument {
    Q_OBJECT
public:
    struct Policies {
        talvo::TfwNumbering::When numbering = talvo::TfwNumbering::When::OnInsert;
        talvo::TfwHeaderWrite header = talvo::TfwHeaderWrite::WithFirstLine;
        bool keepsNumber = false;
        int materialStep = 1;
        talvo::TfwHeaderRepost repost = talvo::TfwHeaderRepost::No;
    };
    TFxWorkOrder(
        QObject *owner, talvo::TfwConnection &connection, const talvo::TfwContext &context, const Policies &policies);

    TdcFxOT *header = nullptr;
    TdcFxOTMateriales *materials = nullptr;
    TdcFxOTHoras *hours = nullptr;
    int hoursSet = 0;
    // The numbers given back to the counter.
    QStringList given;
    // The materials' own reaction to the header's row: the lines it found.
    QList<int> materialsSeen;
    // While set, a line change leaves the header as it is (HoldHeaderRepost).
    bool holdRepost = false;

    static const QString ClosedText;
    static const QString BadMaterialText;
    static const QString NoOperatorText;
    static const QString NoCounterText;
    static const QString LockedText;

protected:
    talvo::TfwRuleNotes CheckPeriod(const QDate &date) override;
    talvo::TfwRuleNotes CheckLine() override;
    void HeaderDefaults() override;
    bool HoldHeaderRepost() const override { return holdRepost; }
};
