#include "customers/ui/FinderCommon.h"

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"

namespace talvo {

namespace {

const QString kStatusOption = QStringLiteral("Estatus");

} // namespace

void AddStatusOption(TfwModuleFind &finder)
{
    TfwInputField *status = finder.Options().Add(QStringLiteral("Estatus"), kStatusOption, TfwInputField::vtList);
    status->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    status->SetValue(0);
}

bool OnlyActive(TfwModuleFind &finder)
{
    const TfwInputField *status = finder.Options().FindField(kStatusOption);
    return !status || status->GetValue().toInt() == 0;
}

void AddRawCondition(TfwQueryMaker &maker, const QString &condition)
{
    if (condition.isEmpty())
        return;
    TfwQueryFilter *f = maker.Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

bool BlankLinkKey(const TfwModuleFind &finder)
{
    return VariantToText(finder.LinkKey(), QStringLiteral("\t")).trimmed().isEmpty();
}

bool PicksValue(TfwModuleFind &finder)
{
    return finder.ModalLoop() || finder.Link()->Mode() == QLatin1String("LOOKUP");
}

void PickRowOrOpenCard(TfwModuleQuery &window, const QString &cardClass)
{
    TfwQuery *result = window.RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    window.RunMaker()->KeyCols().GetFieldValues(key);
    if (window.ModalLoop() || window.Link()->Mode() == QLatin1String("LOOKUP")) {
        window.Link()->SetResultKind(QStringLiteral("PK"));
        window.Link()->ResultValue = key;
        window.CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(cardClass);
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo
