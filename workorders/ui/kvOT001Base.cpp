/*
 * Runs the find screen shared by the document classes. The header table supplies the query's
 * sources and key columns, while the class number decides the caption, the row filter and the card
 * to open. SetClass writes to the header table, so it can only follow mfOnCreate.
 */
#include "workorders/ui/kvOT001Base.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "workorders/WorkOrderFind.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

TkvOT001Base::TkvOT001Base(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvOT001Base::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    m_headers
        = TfwDataComponent::Create<TdcOTOrdenCab>(this, WorkOrderHeaderTable(), SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_headers);
    // AcceptRow reads these columns back in key order: a row of class 2 and number 15 gives (2,
    // 15), and index 1 is the number.
    RunMaker()->KeyCols().AssignKeyFields(m_headers);
    AddSelectMenu();
}

void TkvOT001Base::SetClass(int clase)
{
    m_clase = clase;
    m_headers->SetClass(clase);
    SetModuleCaption(WorkOrderFindCaption(clase));
}

void TkvOT001Base::DefineStandardView()
{
    DefineWorkOrderFindView(*DesignMaker());
}

void TkvOT001Base::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    // A key passed as blank text searches nothing: the result stays closed.
    const QVariant key = LinkKey();
    // An invalid or null key means no key was given, so the search goes on. Only a key that is
    // present but blank, such as one space, stops here.
    if (key.isValid() && !key.isNull() && VariantToText(key, QStringLiteral("\t")).trimmed().isEmpty())
        return;
    BuildStandardQuery(WorkOrderHeaderTable(), QStringLiteral("Numero"), WorkOrderSearchCondition(GetTypedSearchText()),
        [this] { AddWorkOrderClassFilter(*RunMaker(), m_clase); });
}

void TkvOT001Base::AcceptRow()
{
    // With no row there is no key to hand back or open.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    if (ModalLoop() || Link()->Mode() == QLatin1String("LOOKUP")) {
        // The key is (Clase, Numero).
        const QVariant numero = KeyValues(key).value(1);
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = WorkOrderPickResult(Link()->CallerClass, key, numero);
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(WorkOrderCardClass(m_clase));
    if (!card)
        return;
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo::workorders
