/*
 * Fills two statement grids, one with bank lines and one with ledger lines, on top of a shared
 * base form. Each class chooses the side of its view, declares the row fields and copies a
 * statement row into them. Commands on the current line start from the view's row, not from the
 * grid's fields, and hand its key to another module window through Link(). That key has to be set
 * before the window is shown.
 */
#include "treasury/ui/kvLDG552.h"

#include <QDateTime>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "treasury/BankStatementViews.h"
#include "treasury/ui/kvLDG550M.h"

namespace talvo::treasury {

namespace {

// Skips a field the row set doesn't have, so a missing name costs only its caption.
void label(TfwMemoryDataSet &rows, const char *field, const char *caption)
{
    if (dataset::Field *f = rows.FindField(QLatin1String(field)))
        f->setDisplayLabel(QString::fromUtf8(caption));
}

// Writes the date at midnight. An invalid date writes nothing, so the field stays as it was
// instead of receiving a made-up day.
void setDate(TfwMemoryDataSet &rows, const char *field, const QDate &date)
{
    if (date.isValid())
        rows.FieldByName(QLatin1String(field))->setAsDateTime(QDateTime(date, QTime(0, 0)));
}

} // namespace

// ---- TkvLDG552

TkvLDG552::~TkvLDG552() = default;

void TkvLDG552::mfOnCreate()
{
    // Has to run first: the lines below dereference Rows() and its fields.
    TfrmBaseExtracto::mfOnCreate();
    SetModuleCaption(QStringLiteral("Operaciones Bancarias - C43"));
    // Saldo is shown, yet this class neither declares it in DefineRowFields nor sets it in
    // FillRow.
    SetDefaultColumns(QStringLiteral("FechaOperacion;ConceptoOperacion;Debe;Haber;Saldo;"));
    label(*Rows(), "FechaOperacion", "Fecha");
    label(*Rows(), "ConceptoOperacion", "Concepto Detallado");
    label(*Rows(), "NumOperacion", "Nº Operación");
    // Hidden columns remain in the row set. Unlike label(), this loop doesn't check the lookup, so
    // each name here must also be declared in DefineRowFields.
    for (const char *hidden : {"NumOperacion", "CodConceptoComun", "CodConceptoPropio"})
        Rows()->FindField(QLatin1String(hidden))->setVisible(false);
}

std::unique_ptr<TStatementView> TkvLDG552::CreateOwnView() const
{
    return std::make_unique<TStatementView>(TStatementSide::Bank);
}

void TkvLDG552::DefineRowFields(TfwMemoryDataSet &rows)
{
    rows.addFieldDef(QStringLiteral("NumOperacion"), dataset::FieldType::Integer);
    rows.addFieldDef(QStringLiteral("FechaOperacion"), dataset::FieldType::DateTime);
    rows.addFieldDef(QStringLiteral("ConceptoOperacion"), dataset::FieldType::String, 250);
    rows.addFieldDef(QStringLiteral("Debe"), dataset::FieldType::BCD);
    rows.addFieldDef(QStringLiteral("Haber"), dataset::FieldType::BCD);
    rows.addFieldDef(QStringLiteral("CodConceptoComun"), dataset::FieldType::String, 2);
    rows.addFieldDef(QStringLiteral("CodConceptoPropio"), dataset::FieldType::String, 3);
}

// An opening row gets only its concept text. Returning early keeps number, date and amounts unset,
// so no zero amounts are written for it.
void TkvLDG552::FillRow(TfwMemoryDataSet &rows, const TStatementRow &row)
{
    rows.FieldByName(QStringLiteral("ConceptoOperacion"))->setAsString(row.Concepto);
    if (row.Opening())
        return;
    rows.FieldByName(QStringLiteral("NumOperacion"))->setAsInteger(row.NumOperacion);
    setDate(rows, "FechaOperacion", row.Fecha);
    rows.FieldByName(QStringLiteral("Debe"))->setAsCurrency(row.Debe);
    rows.FieldByName(QStringLiteral("Haber"))->setAsCurrency(row.Haber);
    rows.FieldByName(QStringLiteral("CodConceptoComun"))->setAsString(row.CodConceptoComun);
    rows.FieldByName(QStringLiteral("CodConceptoPropio"))->setAsString(row.CodConceptoPropio);
}

// Opens the entry window for the current line and reports whether it ended with mrOk. No valid
// current line, or a module of another type, gives false without showing anything.
bool TkvLDG552::CreateEntry()
{
    const int current = View()->Current();
    // With three rows, 0 to 2 pass while -1 and 3 are refused. The negative test must come before
    // the cast to size_t, which would turn -1 into a huge index.
    if (current < 0 || current >= int(View()->Rows().size()))
        return false;
    const TStatementRow &row = View()->Rows().at(size_t(current));
    auto *window = qobject_cast<TkvLDG550M *>(CreateModule(QStringLiteral("TkvLDG550M")));
    if (!window)
        return false;
    // The operation number tells the window which statement line it works on, and the account goes
    // with it; both must be in place before the modal call.
    window->Link()->KeyValue = row.NumOperacion;
    window->BankAccount = BankAccount;
    return ShowModuleModalOwned(window) == mrOk;
}

// ---- TkvLDG553

TkvLDG553::~TkvLDG553() = default;

void TkvLDG553::mfOnCreate()
{
    TfrmBaseExtracto::mfOnCreate();
    SetModuleCaption(QStringLiteral("Operaciones Contables"));
    SetDefaultColumns(QStringLiteral("Fecha;Concepto;Debe;Haber;Saldo;"));
    label(*Rows(), "Ejercicio", "Ejercicio");
    label(*Rows(), "Numero", "Asiento");
    label(*Rows(), "Linea", "Línea");
    // These three fields form the key of a journal line and are kept as hidden columns.
    for (const char *hidden : {"Ejercicio", "Numero", "Linea"})
        Rows()->FindField(QLatin1String(hidden))->setVisible(false);
}

std::unique_ptr<TStatementView> TkvLDG553::CreateOwnView() const
{
    return std::make_unique<TStatementView>(TStatementSide::Ledger);
}

void TkvLDG553::DefineRowFields(TfwMemoryDataSet &rows)
{
    rows.addFieldDef(QStringLiteral("Ejercicio"), dataset::FieldType::Integer);
    rows.addFieldDef(QStringLiteral("Numero"), dataset::FieldType::Integer);
    rows.addFieldDef(QStringLiteral("Fecha"), dataset::FieldType::DateTime);
    rows.addFieldDef(QStringLiteral("Linea"), dataset::FieldType::Integer);
    rows.addFieldDef(QStringLiteral("Concepto"), dataset::FieldType::String, 250);
    rows.addFieldDef(QStringLiteral("Documento"), dataset::FieldType::String, 20);
    rows.addFieldDef(QStringLiteral("Signo"), dataset::FieldType::String, 1);
    rows.addFieldDef(QStringLiteral("Debe"), dataset::FieldType::BCD);
    rows.addFieldDef(QStringLiteral("Haber"), dataset::FieldType::BCD);
}

void TkvLDG553::FillRow(TfwMemoryDataSet &rows, const TStatementRow &row)
{
    // As in the bank view, an opening row carries its concept alone; the journal key and amounts
    // are written for the other rows.
    rows.FieldByName(QStringLiteral("Concepto"))->setAsString(row.Concepto);
    if (row.Opening())
        return;
    rows.FieldByName(QStringLiteral("Ejercicio"))->setAsInteger(row.Line.Ejercicio);
    rows.FieldByName(QStringLiteral("Numero"))->setAsInteger(row.Line.Numero);
    rows.FieldByName(QStringLiteral("Linea"))->setAsInteger(row.Line.Linea);
    setDate(rows, "Fecha", row.Fecha);
    rows.FieldByName(QStringLiteral("Documento"))->setAsString(row.Documento);
    rows.FieldByName(QStringLiteral("Signo"))->setAsString(row.Signo);
    rows.FieldByName(QStringLiteral("Debe"))->setAsCurrency(row.Debe);
    rows.FieldByName(QStringLiteral("Haber"))->setAsCurrency(row.Haber);
}

void TkvLDG553::OpenEntry()
{
    const int current = View()->Current();
    if (current < 0 || current >= int(View()->Rows().size()))
        return;
    const TStatementRow &row = View()->Rows().at(size_t(current));
    // An entry number of 0 means there is no journal entry behind the row, so there is no card to
    // open.
    if (row.Line.Numero == 0)
        return;
    TfwHourglass hourglass(true);
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvLDG521"));
    // The card's key is composite and its order matters: year, entry number, line.
    card->Link()->KeyValue = QVariantList {row.Line.Ejercicio, row.Line.Numero, row.Line.Linea};
    ShowModuleModalOwned(card);
}

} // namespace talvo::treasury
