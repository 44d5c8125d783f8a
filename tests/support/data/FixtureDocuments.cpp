/*
 * Builds a small but complete document, a work order with a header and two line sets, over tables
 * created and emptied here. The constructor fills in the numbering callbacks, creates the three
 * components on one connection, and then ties them together with Attach and AddLineSet. The rules
 * reach the document base by two ways: overrides such as CheckPeriod and CheckLine, and callbacks
 * stored in the numbering and in the hours set. A rule that refuses adds its text to TfwRuleNotes,
 * while the closed order stops the edit with an exception. createWorkOrders has to run before
 * clearWorkOrders or any document.
 */
#include "tests/support/data/FixtureDocuments.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

const QString TFxWorkOrder::ClosedText = QStringLiteral("El periodo está cerrado.");
const QString TFxWorkOrder::BadMaterialText = QStringLiteral("Material no válido.");
const QString TFxWorkOrder::NoOperatorText = QStringLiteral("Falta el operario.");
const QString TFxWorkOrder::NoCounterText = QStringLiteral("La serie no tiene contador.");
const QString TFxWorkOrder::LockedText = QStringLiteral("La orden está cerrada.");

namespace talvo::test {

void createWorkOrders(TestDatabase &db)
{
    // fx_ot comes before fx_ot_referencias, whose foreign key points at it. The CHECKs refuse the
    // value 'ROMPE' but let NULL through, since a comparison with NULL is not false.
    db.exec(QStringLiteral(
        "CREATE TABLE fx_ot (Empresa smallint NOT NULL, Numero int NOT NULL, Serie smallint NOT NULL DEFAULT 0,"
        " Fecha timestamp, Cliente varchar(10) COLLATE es_ci CHECK (Cliente <> 'ROMPE'),"
        " Estado smallint NOT NULL DEFAULT 0, Modificado timestamp, PRIMARY KEY (Empresa, Numero));"
        "CREATE TABLE fx_ot_materiales (Empresa smallint NOT NULL, Numero int NOT NULL, Linea int NOT NULL,"
        " Producto varchar(10) COLLATE es_ci CHECK (Producto <> 'ROMPE'), Importe numeric(19,4),"
        " PRIMARY KEY (Empresa, Numero, Linea));"
        "CREATE TABLE fx_ot_horas (Empresa smallint NOT NULL, Numero int NOT NULL, Orden int NOT NULL,"
        " Operario varchar(10) COLLATE es_ci, Importe numeric(19,4), PRIMARY KEY (Empresa, Numero, Orden));"
        "CREATE TABLE fx_ot_contador (Empresa smallint NOT NULL, Serie smallint NOT NULL, n int NOT NULL,"
        " PRIMARY KEY (Empresa, Serie));"
        "CREATE TABLE fx_ot_cierre (Empresa smallint PRIMARY KEY, Fecha timestamp NOT NULL);"
        "CREATE TABLE fx_ot_referencias (Empresa smallint NOT NULL, Numero int NOT NULL,"
        " FOREIGN KEY (Empresa, Numero) REFERENCES fx_ot (Empresa, Numero))"));
}

void clearWorkOrders(TestDatabase &db)
{
    // References go before the headers they point to, or the foreign key would refuse the delete.
    // The counters are emptied before being inserted again because company and series are their
    // primary key. From 0, the first number taken is 1.
    db.exec(QStringLiteral("DELETE FROM fx_ot_referencias; DELETE FROM fx_ot_materiales; DELETE FROM fx_ot_horas;"
                           " DELETE FROM fx_ot; DELETE FROM fx_ot_cierre; DELETE FROM fx_ot_contador;"
                           " INSERT INTO fx_ot_contador VALUES (1, 0, 0), (1, 1, 0), (2, 0, 0), (2, 1, 0)"));
}

} // namespace talvo::test

void TdcFxOT::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_ot");
    p.PrimaryKeyFields = QStringLiteral("Numero");
    // Modificado receives the time of the header's post, which lets a test see whether the header
    // was written again.
    p.Stamp.At = QStringLiteral("Modificado");
    Customizable = false;
}

void TdcFxOT::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"))->setRequired(true);
    AddSmallintField(QStringLiteral("Serie"));
    AddDateTimeField(QStringLiteral("Fecha"));
    AddStringField(QStringLiteral("Cliente"));
    AddSmallintField(QStringLiteral("Estado"));
    AddDateTimeField(QStringLiteral("Modificado"));
}

void TdcFxOTMateriales::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_ot_materiales");
    p.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    Customizable = false;
}

void TdcFxOTMateriales::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"));
    AddIntegerField(QStringLiteral("Linea"));
    AddStringField(QStringLiteral("Producto"));
    AddBCDField(QStringLiteral("Importe"));
}

void TdcFxOTHoras::GetParams(TfwDCParams &p)
{
    p.TableName = QStringLiteral("fx_ot_horas");
    p.PrimaryKeyFields = QStringLiteral("Numero;Orden");
    Customizable = false;
}

void TdcFxOTHoras::DefineFields()
{
    AddIntegerField(QStringLiteral("Numero"));
    AddIntegerField(QStringLiteral("Orden"));
    AddStringField(QStringLiteral("Operario"));
    AddBCDField(QStringLiteral("Importe"));
}

// The lambdas capture `this`, so they must not outlive the document; they use its connection and
// context when called, not when built.
TFxWorkOrder::TFxWorkOrder(
    QObject *owner, TfwConnection &connection, const TfwContext &context, const Policies &policies)
    : TfwDocument(owner, connection, context)
{
    TfwNumbering numbering;
    numbering.TakenWhen = policies.numbering;
    numbering.KeepsNumber = policies.keepsNumber;
    numbering.Check = [](int series, const QDate &) {
        TfwRuleNotes notes;
        if (series == 5)
            notes.Refuse(NoCounterText);
        return notes;
    };
    numbering.Take = [this](int series, const QDate &) {
        TfwQuery q;
        q.SetDBConnection(&Connection());
        // One statement raises the counter and returns the new value, so two sessions cannot read
        // the same number: the second waits on the row until the first one's transaction ends. A
        // counter at 4 gives "5", and a rollback puts it back at 4.
        q.SetSQLText(QStringLiteral(
            "UPDATE fx_ot_contador SET n = n + 1 WHERE Empresa = :Empresa AND Serie = :Serie RETURNING n"));
        q.ParamByName(QStringLiteral("Empresa"))->setValue(Context().Company);
        q.ParamByName(QStringLiteral("Serie"))->setValue(series);
        q.Open();
        const QString text = q.Fields().at(0)->AsString();
        q.Close();
        return text;
    };
    numbering.GiveBack = [this](int series, const QDate &, const QString &text) {
        // Noted before the attempt, so the list also holds numbers the counter did not take back.
        given << text;
        // The condition on n takes a number back when it is still the last one given. With the
        // counter at 5, returning 5 leaves 4 and gives true; if another document has already taken
        // 6, no row matches, the result is false and 5 stays unused.
        return Connection().ADOConnection().execute(
                   QStringLiteral("UPDATE fx_ot_contador SET n = n - 1 WHERE Empresa = :Empresa AND Serie = :Serie"
                                  " AND n = :Numero"),
                   {{QStringLiteral("Empresa"), Context().Company}, {QStringLiteral("Serie"), series},
                       {QStringLiteral("Numero"), text.toInt()}})
            == 1;
    };
    // The number travels as text but Numero is an integer column, so "12" is stored as 12.
    numbering.FieldValue = [](const QString &text) { return QVariant(text.toInt()); };
    // The three components share the document's connection, so header, lines and counter can be
    // written in one transaction. They must exist before Attach and AddLineSet receive them.
    header = TfwDataComponent::Create<TdcFxOT>(this, QString(), &connection, SessionContext());
    materials = TfwDataComponent::Create<TdcFxOTMateriales>(this, QString(), &connection, SessionContext());
    hours = TfwDataComponent::Create<TdcFxOTHoras>(this, QString(), &connection, SessionContext());
    SetHeaderWrite(policies.header);
    SetHeaderRepost(policies.repost);
    // Runs before the header enters edit state; the exception keeps it from getting there, so a
    // header in Estado 9 stays unchanged.
    header->DataSet()->setEvent(dataset::DataSetEvent::BeforeEdit, [](dataset::DataSet &d) {
        if (d.FieldByName(QStringLiteral("Estado"))->AsInteger() == 9)
            throw EStop(LockedText);
    });
    // Appends the number of materials found each time the header's row changes, which shows both
    // how often the reaction ran and what was loaded by then.
    materials->OnMasterChange = [this](TfwDataComponent &) { materialsSeen << materials->DataSet()->RecordCount(); };
    Attach(header, materials, {QStringLiteral("Numero")}, numbering, QStringLiteral("Linea"), policies.materialStep);
    // The second set carries its own check and defaults, whereas the materials given to Attach are
    // checked by the CheckLine override.
    TfwLineSet hourLines;
    hourLines.Lines = hours;
    hourLines.LineNumberField = QStringLiteral("Orden");
    hourLines.Check = [this] {
        TfwRuleNotes notes;
        if (hours->DataSet()->FieldByName(QStringLiteral("Operario"))->AsString() == QLatin1String("NADIE"))
            notes.Refuse(NoOperatorText);
        return notes;
    };
    hourLines.Defaults = [this] { hours->DataSet()->FieldByName(QStringLiteral("Operario"))->setValue("OP"); };
    // Kept because it is what AddLineSet returns to identify this set.
    hoursSet = AddLineSet(hourLines);
}

TfwRuleNotes TFxWorkOrder::CheckPeriod(const QDate &date)
{
    TfwRuleNotes notes;
    const QVariant closed
        = Connection().ADOConnection().scalar(QStringLiteral("SELECT Fecha FROM fx_ot_cierre WHERE Empresa = :Empresa"),
            {{QStringLiteral("Empresa"), Context().Company}});
    // The closing date itself is closed: with a period closed to the 31st, the 31st is refused and
    // the next day passes. A company without a row in fx_ot_cierre has nothing closed. The
    // validity test on `date` is needed because an invalid QDate sorts before every valid one and
    // would be refused.
    if (date.isValid() && closed.isValid() && !closed.isNull() && date <= closed.toDateTime().date())
        notes.Refuse(ClosedText);
    return notes;
}

void TFxWorkOrder::HeaderDefaults()
{
    // clearWorkOrders gives series 0 a counter in both companies, so a new header can be numbered
    // without choosing a series.
    header->DataSet()->FieldByName(QStringLiteral("Serie"))->setValue(0);
    header->DataSet()->FieldByName(QStringLiteral("Estado"))->setValue(0);
}

TfwRuleNotes TFxWorkOrder::CheckLine()
{
    TfwRuleNotes notes;
    // The comparison is exact and case-sensitive, and a refusal is returned as a note instead of
    // thrown.
    if (materials->DataSet()->FieldByName(QStringLiteral("Producto"))->AsString() == QLatin1String("MAL"))
        notes.Refuse(BadMaterialText);
    return notes;
}
