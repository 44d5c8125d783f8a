/*
 * Keeps a card window on one document header and its lines, and gives finder windows the means to
 * open such a card. SetUpHeader has to run first, because the other methods use the document and
 * number field it stores without checking them. LoadData then selects the header, DataChanged
 * reads its lines when needed, and Find lets the user move to another header through a modal
 * finder.
 */
#include "hr/ui/HeaderCard.h"

#include <QAction>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

TfwConnection *OpenedWindowConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

// A finder that runs modally or in LOOKUP mode hands the key back to its caller; otherwise the row
// opens in its card. With no rows nothing happens and the finder stays open.
void ChooseRowOrOpenCard(TfwModuleQuery &finder, const QString &cardClass)
{
    TfwQuery *result = finder.RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    finder.RunMaker()->KeyCols().GetFieldValues(key);
    if (finder.ModalLoop() || finder.Link()->Mode() == QLatin1String("LOOKUP")) {
        finder.Link()->SetResultKind(QStringLiteral("PK"));
        finder.Link()->ResultValue = key;
        finder.CloseWithResult(mrOk);
        return;
    }
    OpenCardOn(cardClass, FirstKeyValue(key).toInt());
}

void OpenCardOn(const QString &className, int number)
{
    TfwModuleForm *card = CreateModule(className);
    // The key goes in before ShowModule, because LoadData takes the record from the link.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = number;
    card->ShowModule();
}

TkvHeaderCard::TkvHeaderCard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvHeaderCard::SetUpHeader(
    TfwDocument *document, TfwIntegerField *number, const QString &finderClass, const QString &linesClass)
{
    m_document = document;
    m_number = number;
    m_finderClass = finderClass;
    m_linesClass = linesClass;
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    TfwDataComponent *header = document->Header();
    // Without an annex the number field simply gets no search button.
    if (TfwFieldAnnex *annex = FieldAnnexOf(number))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    DataSets()->Add(header->DataSet());
    SetMainDataSet(header->DataSet());
    SetDockMaster(header);
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
}

int TkvHeaderCard::number() const
{
    const TfwDataComponent *header = m_document->Header();
    return header->Active() && !header->IsEmpty() ? m_number->AsInteger() : 0;
}

void TkvHeaderCard::LoadData()
{
    TfwMFData::LoadData();
    // A key passed through the link wins over the last one remembered.
    m_document->Header()->SelectByPK(FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey));
}

void TkvHeaderCard::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_document->Header()->Refresh();
}

void TkvHeaderCard::NavigateRecord(int direction)
{
    if (!m_document->Header()->Navigate(direction))
        WarningBeep();
}

void TkvHeaderCard::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    m_docked = FindDockModule(m_linesClass);
}

void TkvHeaderCard::DataChanged()
{
    TfwMFData::DataChanged();
    // A header stored for the first time shows its (no) lines, ready to be
    // typed into.
    const dataset::DataSet *header = m_document->Header()->DataSet();
    // Browse leaves out a header still being inserted or edited, and the test on the lines keeps
    // later changes from reading them again.
    if (header->Active() && !header->IsEmpty() && header->State() == dataset::DataSetState::Browse
        && !m_document->Lines()->DataSet()->Active())
        m_document->ReadLines();
}

void TkvHeaderCard::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(m_finderClass);
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    // This is 0 when the card shows no header.
    find->Link()->KeyValue = number();
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // After a cancel `chosen` stays invalid and the card keeps its record.
    if (chosen.isValid())
        m_document->Header()->SelectByPK(FirstKeyValue(chosen));
    FocusActiveEditor(this);
}

} // namespace talvo::hr
