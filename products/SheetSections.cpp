/*
 * Keeps the detail rows of one section of a technical sheet in step with the sheet's current
 * revision. A master change selects the section's rows, and an empty result may be filled from the
 * classification tables or given a blank row. Inserts, edits and deletes first repost the sheet,
 * so that they count as changes of the revision. Row order lives in Posicion, which moves, deletes
 * and inserted lines rewrite. The flags m_busy and m_moving mark the section's own multi-row work,
 * so that its event handlers do not repost or reselect in the middle of it.
 */
#include "products/SheetSections.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/dmFichaTecnica.h"
#include "platform/dataset/core/DataSet.h"
#include "products/TechnicalSheets.h"

namespace talvo {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// Disables the detail's controls for a multi-row change, on every exit.
struct TSectionControls {
    explicit TSectionControls(TfwDataComponent *dc)
        : dc(dc)
    {
        dc->DisableControls();
    }
    ~TSectionControls() { dc->EnableControls(); }
    TfwDataComponent *dc;
};

} // namespace

// Creates the detail set for the kind, then hooks it to the sheet by CodProducto and Revision.
// Nutrients have no groups, so their group is forced to 0 whatever the caller passes.
TSheetSection::TSheetSection(QObject *owner, TSheetSectionKind kind, int group, TdcProductosFichaTecnica *sheet)
    : QObject(owner)
    , m_kind(kind)
    , m_group(kind == TSheetSectionKind::Nutrients ? 0 : group)
    , m_sheet(sheet)
{
    switch (kind) {
    case TSheetSectionKind::Texts:
        m_detail = sheet->CreateCompanion<TdcProductosFichaTecnicaTextos>(this, QStringLiteral("Textos"));
        break;
    case TSheetSectionKind::Characteristics:
        m_detail = sheet->CreateCompanion<TdcProductosFichaTecnicaCaracteres>(this, QStringLiteral("Caracteres"));
        break;
    case TSheetSectionKind::Standards:
        m_detail = sheet->CreateCompanion<TdcProductosFichaTecnicaNormas>(this, QStringLiteral("Normas"));
        break;
    case TSheetSectionKind::Nutrients: {
        auto *nutrients = sheet->CreateCompanion<TdcProductosFichaTecnicaAnalisisNutricional>(
            this, QStringLiteral("AnalisisNutricional"));
        nutrients->Sheet = sheet;
        m_detail = nutrients;
        m_types = sheet->CreateCompanion<TdcFichaTecnicaTiposAnalisisNutricional>(this, QStringLiteral("Tipos"));
        // Looks up the typed key and leaves its type current in m_types for OnChange to read. It
        // is skipped while m_busy because fillFromTypes() is then walking m_types, and a new
        // selection would replace the list under the loop.
        nutrients->Clave->OnValidate = [this](dataset::Field &field) {
            if (!m_busy && !field.AsString().trimmed().isEmpty())
                m_types->SelectByPKOrRaise(field.AsString());
        };
        // Takes the reference value from the type now current in m_types; with no type there the
        // value becomes null.
        nutrients->Clave->OnChange = [this, nutrients](dataset::Field &) {
            nutrients->ValorIRAdultos->setValue(
                m_types->Active() && !m_types->IsEmpty() ? m_types->ValorIRAdultos->Value() : QVariant());
        };
        break;
    }
    }
    m_detail->SetMasterDataSet(sheet->DataSet());
    m_detail->SetMasterFields(QStringLiteral("CodProducto;Revision"));
    // The section runs its own query on a master change, since it needs the group filter and the
    // filling of empty results.
    m_detail->OnMasterChange = [this](TfwDataComponent &) { SelectRows(); };
    m_detail->OnNewRecord = [this](TfwDataComponent &) { initNewRow(); };
    dataset::DataSet *ds = m_detail->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { prepareInsert(); });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { repostSheet(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { repostSheet(); });
    // Nutrients are not renumbered on delete: a gap in their positions stays until the next move
    // renumbers them.
    if (kind != TSheetSectionKind::Nutrients)
        ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { renumberAfterDelete(); });
}

// Empty for nutrients, so callers test the kind before using the result as a field name.
QString TSheetSection::groupColumn() const
{
    switch (m_kind) {
    case TSheetSectionKind::Texts:
        return QStringLiteral("Grupo");
    case TSheetSectionKind::Characteristics:
        return QStringLiteral("GrupoCaracter");
    case TSheetSectionKind::Standards:
        return QStringLiteral("GrupoNormas");
    case TSheetSectionKind::Nutrients:
        break;
    }
    return {};
}

// The second column settles the order of rows that share a Posicion, so that reading them again
// gives the same sequence.
QString TSheetSection::orderText() const
{
    switch (m_kind) {
    case TSheetSectionKind::Texts:
        return QStringLiteral("Posicion, id");
    case TSheetSectionKind::Characteristics:
        return QStringLiteral("Posicion, ClaveCaracter");
    case TSheetSectionKind::Standards:
        return QStringLiteral("Posicion, ClaveNorma");
    case TSheetSectionKind::Nutrients:
        break;
    }
    return QStringLiteral("Posicion, Clave");
}

// The value that tells a row apart within its section. It does not depend on Posicion, so it still
// finds the row after renumbering or a swap.
QVariant TSheetSection::identity() const
{
    const char *name = m_kind == TSheetSectionKind::Texts ? "id"
        : m_kind == TSheetSectionKind::Characteristics    ? "ClaveCaracter"
        : m_kind == TSheetSectionKind::Standards          ? "ClaveNorma"
                                                          : "Clave";
    return m_detail->DataSet()->FieldByName(QLatin1String(name))->Value();
}

// Walks from the first row and leaves the cursor on the match, or at the end when there is none.
// Text ids compare as numbers, the other keys without regard to case: "ab1" finds "AB1".
bool TSheetSection::locateRow(const QVariant &id)
{
    dataset::DataSet *ds = m_detail->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QVariant v = identity();
        const bool same = m_kind == TSheetSectionKind::Texts
            ? v.toLongLong() == id.toLongLong()
            : v.toString().compare(id.toString(), Qt::CaseInsensitive) == 0;
        if (same)
            return true;
    }
    return false;
}

// A sheet still being inserted is not ready: its detail rows would be posted before the revision
// they belong to exists.
bool TSheetSection::sheetReady() const
{
    return m_sheet && m_sheet->Active() && m_sheet->State() != DataSetState::Insert
        && !m_sheet->CodProducto->AsString().isEmpty() && !m_sheet->Revision->IsNull();
}

void TSheetSection::LoadData()
{
    m_detail->MasterChanged();
    // Texts get their blank row here and not in SelectRows(), so a plain master change to a
    // revision without texts leaves the section empty.
    if (m_kind == TSheetSectionKind::Texts && m_detail->Active() && m_detail->IsEmpty())
        appendEmptyRow();
}

void TSheetSection::SelectRows()
{
    // While this detail reposts the sheet, the master change it causes must not select again, as
    // that would replace the rows under the pending edit. For nutrients the same holds during the
    // section's own filling.
    if (m_detail->Reposting() || (m_kind == TSheetSectionKind::Nutrients && m_busy))
        return;
    if (!m_sheet || !m_sheet->Active())
        return;
    // Fields, values and operators are parallel lists; the group joins both of the first two or
    // neither.
    QStringList fields {QStringLiteral("CodProducto"), QStringLiteral("Revision")};
    QVariantList values {m_sheet->CodProducto->Value(), m_sheet->Revision->Value()};
    if (m_kind != TSheetSectionKind::Nutrients) {
        fields << groupColumn();
        values << m_group;
    }
    QStringList operators(fields.size(), QStringLiteral("="));
    m_detail->SelectWhere(fields, 0, orderText(), values, operators);
    if (m_detail->IsEmpty()) {
        switch (m_kind) {
        case TSheetSectionKind::Texts:
            break;
        case TSheetSectionKind::Characteristics:
            fillFromClassification();
            break;
        case TSheetSectionKind::Standards:
            appendEmptyRow();
            break;
        case TSheetSectionKind::Nutrients:
            fillFromTypes();
            break;
        }
    }
    if (m_kind == TSheetSectionKind::Nutrients)
        setNutrientLabels();
}

// Puts the sheet's quantities into the column titles. With 100, a serving of 30 and the unit g
// they read "100 g", "% I.R. (100 g)", "30 g" and "% I.R. Ración (30 g)".
void TSheetSection::setNutrientLabels()
{
    if (!m_sheet || !m_sheet->Active())
        return;
    const QString unit = m_sheet->AnalisisNutricionalUnidadMedida->DisplayText();
    const QString quantity = m_sheet->AnalisisNutricionalCant->DisplayText() + u' ' + unit;
    const QString serving = m_sheet->AnalisisNutricionalRacionCant->DisplayText() + u' ' + unit;
    auto *n = static_cast<TdcProductosFichaTecnicaAnalisisNutricional *>(m_detail);
    n->Valor->setDisplayLabel(quantity);
    n->CAL_IR->setDisplayLabel(QStringLiteral("% I.R. (") + quantity + u')');
    n->CAL_ValorRacion->setDisplayLabel(serving);
    n->CAL_IR_Racion->setDisplayLabel(QStringLiteral("% I.R. Ración (") + serving + u')');
    // The serving figures follow the header's quantities.
    if (m_detail->Active() && m_detail->State() == DataSetState::Browse)
        m_detail->Refresh();
}

void TSheetSection::appendEmptyRow()
{
    // Offering a blank row is not yet a change by the user, so m_busy keeps prepareInsert() from
    // reposting the sheet. The flag falls back on return, while the row stays open for input.
    const QScopedValueRollback<bool> busy(m_busy, true);
    m_detail->OpenAndAppend();
}

// Stores one row for each characteristic the classification lists for this group. Positions come
// from prepareInsert() and initNewRow(): each append starts from the row just posted, so with a
// step of 10 they run 10, 20, 30.
void TSheetSection::fillFromClassification()
{
    if (!sheetReady())
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    if (!m_classification)
        m_classification = m_detail->CreateCompanion<TdcFichaTecnicaCaracteres>(this, QStringLiteral("Clasificacion"));
    m_classification->SelectWhere(
        -1, QStringLiteral("Grupo"), 0, QStringLiteral("Posicion"), m_group, QStringLiteral("="));
    auto *rows = static_cast<TdcProductosFichaTecnicaCaracteres *>(m_detail);
    dataset::DataSet *source = m_classification->DataSet();
    for (source->First(); !source->Eof(); source->Next()) {
        rows->Append();
        rows->ClaveCaracter->setAsString(m_classification->Clave->AsString());
        rows->Post();
    }
    m_detail->First();
    // A group with nothing classified still ends with one open row to type in.
    if (m_detail->IsEmpty())
        m_detail->OpenAndAppend();
}

// Stores one row for each nutrient type, with value 0 and the type's reference value. m_busy has
// to cover the whole loop, since it holds off both the key lookup and a new selection of the rows.
void TSheetSection::fillFromTypes()
{
    if (!sheetReady())
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    m_types->SelectAll(-1, QStringLiteral("Posicion"));
    auto *rows = static_cast<TdcProductosFichaTecnicaAnalisisNutricional *>(m_detail);
    dataset::DataSet *source = m_types->DataSet();
    for (source->First(); !source->Eof(); source->Next()) {
        rows->Append();
        rows->Clave->setAsString(m_types->Clave->AsString());
        rows->Valor->setAsFloat(0);
        rows->ValorIRAdultos->setValue(m_types->ValorIRAdultos->Value());
        rows->Post();
    }
    m_detail->First();
    if (m_detail->IsEmpty())
        m_detail->OpenAndAppend();
}

void TSheetSection::initNewRow()
{
    dataset::DataSet *ds = m_detail->DataSet();
    if (m_kind != TSheetSectionKind::Nutrients)
        ds->FieldByName(groupColumn())->setAsInteger(m_group);
    // Counts from the row the cursor was on before the insert, not from the highest position; this
    // is why InsertLine() goes to the last row first.
    ds->FieldByName(QStringLiteral("Posicion"))->setAsInteger(m_lastPosition + PositionStep());
}

void TSheetSection::prepareInsert()
{
    if (!m_busy && !m_moving)
        repostSheet();
    dataset::DataSet *ds = m_detail->DataSet();
    // Read before the insert, because afterwards the cursor stands on the new row. An empty set
    // gives 0, so the first row lands on one full step.
    m_lastPosition = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("Posicion"))->AsInteger() : 0;
}

void TSheetSection::repostSheet()
{
    // Each kind tests the flag that moveCommand() sets for it, so a move reposts the sheet once
    // and not for each row it rewrites.
    const bool skip = m_kind == TSheetSectionKind::Nutrients ? m_moving : m_busy;
    if (!skip)
        m_detail->RepostMaster();
}

void TSheetSection::renumberAfterDelete()
{
    if (m_busy)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    // Direction 0 renumbers without swapping and so closes the gap. The sheet was already reposted
    // before the delete.
    moveRow(0);
}

// A SaveChanges callback, when set, takes over the saving completely; otherwise a pending edit is
// simply posted.
void TSheetSection::saveChanges()
{
    if (SaveChanges) {
        SaveChanges();
        return;
    }
    if (m_detail->IsEditing())
        m_detail->Post();
}

void TSheetSection::moveCommand(int direction)
{
    if (!m_detail->Active() || m_detail->IsEmpty())
        return;
    // Moving rows changes the revision: the lock applies as to any edit.
    saveChanges();
    m_detail->RepostMaster();
    if (m_kind == TSheetSectionKind::Nutrients) {
        const QScopedValueRollback<bool> moving(m_moving, true);
        moveRow(direction);
    } else {
        const QScopedValueRollback<bool> busy(m_busy, true);
        moveRow(direction);
    }
}

// Gives the rows multiples of the step in their current order and writes those that differ. With a
// step of 10, the positions 10, 25, null become 10, 20, 30 and the first row is not touched.
void TSheetSection::renumber()
{
    dataset::DataSet *ds = m_detail->DataSet();
    dataset::Field *position = ds->FieldByName(QStringLiteral("Posicion"));
    int n = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int wanted = ++n * PositionStep();
        if (position->IsNull() || position->AsInteger() != wanted) {
            ds->Edit();
            position->setAsInteger(wanted);
            ds->Post();
        }
    }
}

// Exchanges the current row's position with its neighbour's. Moving A (10) below B (20): A goes to
// -10, B to 10, then A to 20, so the two do not hold the same position at any point. The caller
// must stand on the row, have renumbered so that positions are positive, and have checked that a
// neighbour exists.
void TSheetSection::swap(int direction, const QVariant &id)
{
    dataset::DataSet *ds = m_detail->DataSet();
    dataset::Field *position = ds->FieldByName(QStringLiteral("Posicion"));
    const int b = position->AsInteger();
    ds->Edit();
    position->setAsInteger(-b);
    ds->Post();
    // Finds the row again before stepping, so that the neighbour is counted from it wherever the
    // post left the cursor.
    if (!locateRow(id))
        RaiseStop(QStringLiteral("Error"));
    if (direction > 0)
        ds->Next();
    else
        ds->Prior();
    const int d = position->AsInteger();
    ds->Edit();
    position->setAsInteger(b);
    ds->Post();
    if (!locateRow(id))
        RaiseStop(QStringLiteral("Error"));
    ds->Edit();
    position->setAsInteger(d);
    ds->Post();
}

// Renumbers the section, then moves the current row down for a positive direction or up for a
// negative one; 0 stops after the renumbering.
void TSheetSection::moveRow(int direction)
{
    saveChanges();
    if (!m_detail->Active())
        return;
    if (m_detail->IsEmpty())
        return;
    // Taken after the save, so that it is the key of the row as stored.
    const QVariant id = identity();
    TSectionControls controls(m_detail);
    dataset::DataSet *ds = m_detail->DataSet();
    // Clears any other sort before numbering; otherwise renumber() would store that sort's order
    // as the lasting one.
    m_detail->SetSort(QString());
    m_detail->Refresh();
    renumber();
    if (m_kind == TSheetSectionKind::Standards)
        m_detail->Refresh();
    if (!locateRow(id))
        return;
    // A first row moved up, or a last row moved down, has no neighbour: it keeps its place, but
    // the renumbering stands.
    const bool atEnd = direction > 0 ? ds->RecNo() == ds->RecordCount() : direction < 0 && ds->RecNo() == 1;
    const bool swapping = direction != 0 && !atEnd;
    if (swapping && m_kind == TSheetSectionKind::Nutrients) {
        try {
            // The three writes of the swap are committed together. On failure the rows are read
            // again, so that the screen shows the stored positions, and the error goes on to the
            // caller.
            TfwTransaction transaction(*m_detail->Connection());
            swap(direction, id);
            transaction.Commit();
        } catch (...) {
            m_detail->Refresh();
            locateRow(id);
            throw;
        }
    } else if (swapping) {
        swap(direction, id);
    }
    if (swapping || m_kind == TSheetSectionKind::Nutrients || (direction == 0 && m_kind == TSheetSectionKind::Texts)) {
        // The swap changed stored positions, not the order of the loaded rows; reading them again
        // shows the new order, and the cursor returns to the moved row.
        m_detail->Refresh();
        locateRow(id);
    }
}

// Texts get the new line above the current one; the other kinds append at the end and leave the
// row open for input.
void TSheetSection::InsertLine()
{
    if (m_kind != TSheetSectionKind::Texts) {
        if (m_detail->Active())
            m_detail->Last();
        m_detail->OpenAndAppend();
        return;
    }
    saveChanges();
    // Checked after the save: a row that is still being edited or inserted stops the insertion.
    if (!m_detail->Active() || m_detail->IsEmpty() || m_detail->State() != DataSetState::Browse)
        return;
    auto *texts = static_cast<TdcProductosFichaTecnicaTextos *>(m_detail);
    if (texts->id->IsNull())
        return;
    // The new line changes the revision: the lock applies as to any edit.
    m_detail->RepostMaster();
    // The sheet was reposted just above, so the edits of the shifted rows need not do it again.
    const QScopedValueRollback<bool> busy(m_busy, true);
    const QVariant id = texts->id->Value();
    TSectionControls controls(m_detail);
    dataset::DataSet *ds = m_detail->DataSet();
    m_detail->SetSort(QString());
    m_detail->Refresh();
    int shifted = 0;
    int oldPosition = 0;
    // Goes from the last line up to the current one, adding 1 to each, so a line moves into a
    // position already vacated. With 1, 2, 3 and the cursor on 2, 3 becomes 4 and 2 becomes 3;
    // oldPosition ends as 2 for the new line.
    for (ds->Last(); !ds->Bof(); ds->Prior()) {
        const bool current = texts->id->Value().toLongLong() == id.toLongLong();
        oldPosition = texts->Posicion->AsInteger();
        ds->Edit();
        texts->Posicion->setAsInteger(oldPosition + 1);
        ds->Post();
        ++shifted;
        if (current)
            break;
    }
    if (shifted > 0) {
        ds->Insert();
        // Replaces the position initNewRow() has just proposed with the one freed by the loop.
        texts->Posicion->setAsInteger(oldPosition);
        ds->Post();
    }
    const QVariant newId = texts->id->Value();
    m_detail->Refresh();
    // Without an id for the new line, the cursor goes back to the line that was current before.
    locateRow(newId.isValid() ? newId : id);
}

} // namespace talvo
