/*
 * Lets the user pick a centre from a query that selects the centre component's own fields. Search
 * replaces the filter and reopens the query, and AcceptRow puts the chosen code in the link.
 * ModuleShown starts an unfiltered search by itself when the first showing comes without a key.
 */
#include "masterdata/ui/kvGN041.h"

#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

const QString kCentresTable = QStringLiteral("Centros");

} // namespace

TkvGN041::TkvGN041(QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
{
}

void TkvGN041::mfOnCreate()
{
    TfwLocateForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar Centro"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_centres = TfwDataComponent::Create<TdcCentros>(this, QStringLiteral("dcCentros"), m_connection, SessionContext());
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(m_connection);
    m_maker->SetInheritFieldProperties(true);
    m_maker->Sources().Add(m_centres);
    // Calculated fields have no column in the table, so selecting them would break the statement.
    for (dataset::Field *field : m_centres->DataSet()->Fields())
        if (!field->IsCalculated())
            m_maker->Cols().Add(kCentresTable, field->FieldName());
    m_maker->Order().Add(kCentresTable, QStringLiteral("Codigo"));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    OptionsSheet()->BeginUpdate();
    AddMaxRowsOption();
    OptionsSheet()->EndUpdate();
    AddOkMenu();
}

void TkvGN041::Search(const QString &text)
{
    m_maker->Close();
    m_maker->Filters().Clear();
    // A blank text adds no filter, so the query opens without a condition.
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        // Through the field filter parser: the text is a value, never SQL.
        const QChar first = typed.at(0);
        // The first character alone decides: "12" becomes Codigo ">=12", "2B" also goes to the
        // code, and "norte" becomes Descripcion "*norte*".
        if (first >= u'0' && first <= u'9')
            m_maker->Filters().Add(kCentresTable, QStringLiteral("Codigo"))->Expression = QStringLiteral(">=") + typed;
        else
            m_maker->Filters().Add(kCentresTable, QStringLiteral("Descripcion"))->Expression = u'*' + typed + u'*';
    }
    // Open is inside the try as well, so a failure while running ends like one while preparing.
    try {
        m_maker->Prepare();
        m_maker->Open();
    } catch (const std::exception &) {
        // An unusable filter text leaves the result closed, without a message.
        m_maker->Close();
    }
}

void TkvGN041::ModuleShown()
{
    TfwLocateForm::ModuleShown();
    const QVariant key = Link()->KeyValue;
    // The exchange stands first so that the first showing clears the flag even when a key is
    // present. A window first shown with a key and later without one therefore starts no search of
    // its own.
    if (std::exchange(m_firstShow, false) && (!key.isValid() || key.isNull()))
        RunSearch(QString());
}

void TkvGN041::AcceptRow()
{
    dataset::DataSet *rows = m_maker->QueryData();
    // Without a current row the window stays open and the link is untouched.
    if (!rows->Active() || rows->Eof())
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = rows->FieldByName(QStringLiteral("Codigo"))->AsString();
    CloseWithResult(mrOk);
}

} // namespace talvo
