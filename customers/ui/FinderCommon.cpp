/*
 * Holds the small decisions that the finders share: which records the status option lets through,
 * how a ready-made condition enters the query, and whether a finder is there to pick a value.
 */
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
    // A key of several parts is joined with tabs, which trimmed() removes as white space, so a
    // list of empty parts counts as blank too.
    return VariantToText(finder.LinkKey(), QStringLiteral("\t")).trimmed().isEmpty();
}

bool PicksValue(TfwModuleFind &finder)
{
    return finder.ModalLoop() || finder.Link()->Mode() == QLatin1String("LOOKUP");
}

} // namespace talvo
