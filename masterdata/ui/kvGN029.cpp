/*
 * Shows a pivot data set in an editable grid and turns posts and deletes on it into writes through
 * two data components. mfOnCreate has to run first: it makes the components and hooks the pivot's
 * BeforePost and BeforeDelete events to the two row handlers, which stand aside while the pivot is
 * loading. LoadUserData derives the columns from the pivot's fields, and LoadData may add a row
 * for a text that the caller left in the link's key.
 */
#include "masterdata/ui/kvGN029.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "masterdata/dmTextos.h"
#include "masterdata/kvTextos.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/Routines.h"

namespace talvo {

TkvGN029::TkvGN029(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Null until mfOnCreate has built m_texts; the other methods here use the result unchecked and so
// count on that call.
dataset::DataSet *TkvGN029::Pivot() const
{
    return m_texts ? m_texts->GetTable() : nullptr;
}

void TkvGN029::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    if (SessionConnection) {
        // The session's connection is borrowed when there is one; otherwise the window opens its
        // own, parented to itself.
        m_connection = SessionConnection;
    } else {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    m_textos = TfwDataComponent::Create<TdcTextos>(this, QStringLiteral("dcTextos"), m_connection, SessionContext());
    m_textos->DisableControls();
    m_textosIdiomas = TfwDataComponent::Create<TdcTextosIdiomas>(
        this, QStringLiteral("dcTextosIdiomas"), m_connection, SessionContext());
    m_textosIdiomas->DisableControls();
    m_texts = new TkvTextos(this, m_connection);
    dataset::DataSet *pivot = m_texts->GetTable();
    pivot->setEvent(dataset::DataSetEvent::BeforePost, [this](dataset::DataSet &) { SaveTextRow(); });
    pivot->setEvent(dataset::DataSetEvent::BeforeDelete, [this](dataset::DataSet &) { DeleteTextRow(); });
    SetModuleCaption(QStringLiteral("Traducción Textos"));
    DataSets()->Add(pivot);
    SetMainDataSet(pivot);
    Grid()->OnEditButtonClick = [this] { EditTextCell(); };
}

// Calls the TfwModuleDBForm version by name, so an override in TfwModuleFormGrid does not run.
void TkvGN029::LoadUserData()
{
    // The columns follow the languages of the moment, never a stored layout.
    TfwModuleDBForm::LoadUserData();
    dataset::DataSet *pivot = Pivot();
    TDBGridColumns &columns = Grid()->Columns();
    columns.clear();
    const QList<dataset::Field *> &fields = pivot->Fields();
    // Field 0 gets no column. With four fields, the columns are fields 1, 2 and 3, and only 2 and
    // 3 get the ellipsis button that opens EditTextCell.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        TColumn *column = columns.add();
        column->setFieldName(fields[i]->FieldName());
        switch (fields[i]->Alignment()) {
        case dataset::Alignment::Right:
            column->Title()->setAlignment(TColumnTitle::taRightJustify);
            break;
        case dataset::Alignment::Center:
            column->Title()->setAlignment(TColumnTitle::taCenter);
            break;
        case dataset::Alignment::Left:
            column->Title()->setAlignment(TColumnTitle::taLeftJustify);
            break;
        }
        if (i >= 2)
            column->setButtonStyle(TColumn::cbsEllipsis);
    }
}

void TkvGN029::SaveTextRow()
{
    // Filling the pivot also posts rows; without this test, loading could write them straight
    // back.
    if (m_texts->Loading())
        return;
    // The talvo:: prefix is needed because the member of the same name hides the free function.
    talvo::SaveTextRow(*Pivot(), *m_textos, *m_textosIdiomas);
}

void TkvGN029::DeleteTextRow()
{
    if (m_texts->Loading())
        return;
    talvo::DeleteTextRow(*Pivot(), *m_textos);
}

void TkvGN029::EditTextCell()
{
    TColumn *column = Grid()->SelectedColumn();
    if (!column || column->FieldName().isEmpty())
        return;
    ShowFieldTextForm(Pivot(), column->FieldName(), true);
}

void TkvGN029::LoadData()
{
    TfwModuleFormGrid::LoadData();
    const QString text = TextToOffer(Link()->KeyValue.toString());
    if (text.isEmpty())
        return;
    auto *pivot = m_texts->GetTable();
    const QString textField = QStringLiteral("Texto");
    // Locate accepts a prefix, so "Total" may stop on "Total neto"; the comparison asks for the
    // whole text, ignoring case.
    if (pivot->Locate(textField, text, dataset::LocateCaseInsensitive | dataset::LocatePartialKey)
        && pivot->FieldByName(textField)->AsString().compare(text, Qt::CaseInsensitive) == 0)
        return;
    // Moves near the text's place before asking, so the user sees its neighbours.
    pivot->FindNearest({text});
    if (!ConfirmYes(AddMissingTextQuestion(text), QString(), 1))
        return;
    // The new row is left unposted; SaveTextRow runs only when it is posted.
    pivot->Append();
    pivot->FieldByName(textField)->setAsString(text);
}

} // namespace talvo
