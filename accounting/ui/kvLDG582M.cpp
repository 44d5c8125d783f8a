/*
 * Lets the user pick several active centres and hands their codes back through the link.
 * DefineStandardView describes the default view on the design maker; BuildQuery turns the design
 * or the caller's key into the run maker's query. Confirm then reads the selected rows from that
 * query and closes with the joined codes.
 */
#include "accounting/ui/kvLDG582M.h"

#include "accounting/AccountSearch.h"
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Columns, filters and order refer to their source by this name, so it must be the name the
// component is created with.
const QString kPickerCentres = QStringLiteral("LDGCentros");

} // namespace

void TkvLDG582M::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar Centros Directos"));
    m_centres = TfwDataComponent::Create<TdcLDGCentros>(this, kPickerCentres, SessionConnection, SessionContext());
    // Both makers need the source: one holds the view's definition, the other the query that is
    // run.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_centres);
    RunMaker()->KeyCols().Add(kPickerCentres, QStringLiteral("Codigo"));
    SetMultiSelect(true);
    AddSelectMenu()->setText(QStringLiteral("Conforme"));
}

void TkvLDG582M::DefineStandardView()
{
    for (const char *f : {"Codigo", "Descripcion"}) {
        DesignMaker()->Cols().Add(kPickerCentres, QLatin1String(f));
        DesignMaker()->Filters().Add(kPickerCentres, QLatin1String(f));
    }
    DesignMaker()->Order().Add(kPickerCentres, QStringLiteral("Codigo"));
}

void TkvLDG582M::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // Just one origin of filters applies, in this order: the caller's key, the simple search text,
    // or the filters of the view.
    if (HasLinkKey())
        // The caller's codes as a filter text (a list such as "A01|A03").
        run->Filters().Add(kPickerCentres, QStringLiteral("Codigo"))->Expression = Link()->KeyValue.toString();
    else if (SimpleMode())
        AddSimpleSearchFilter(CentreSearchCondition(GetSearchText()));
    else
        CopyDesignFilters();
    // Active centres of either type, whatever the filters say.
    run->Filters().Add(kPickerCentres, QStringLiteral("Estatus"))->Expression = QStringLiteral("0");
    CopyDesignColumns();
    // The view's columns may lack the code, but SelectedCodes reads it by name from each selected
    // row, so it is added when missing.
    if (!run->Cols().Find(kPickerCentres, QStringLiteral("Codigo")))
        run->Cols().Add(kPickerCentres, QStringLiteral("Codigo"));
    run->PrepareQuery(false);
    run->Open();
}

// Joins the codes in list order: selected rows "A01 " and "A03" give "A01|A03". The result is
// empty when the query is closed or the grid has no selection list. Reading moves the query's
// cursor, which stays on the last row visited.
QString TkvLDG582M::SelectedCodes()
{
    QStringList codes;
    dataset::DataSet *rows = RunMaker()->QueryData();
    TfwBookmarkList *selected = Grid()->SelectedRows();
    if (!rows->Active() || !selected)
        return QString();
    for (int i = 0; i < selected->Count(); ++i) {
        rows->GotoBookmark(dataset::Bookmark::fromText(selected->Items(i)));
        codes << rows->FieldByName(QStringLiteral("Codigo"))->AsString().trimmed();
    }
    return codes.join(u'|');
}

void TkvLDG582M::Confirm()
{
    TfwHourglass hourglass;
    TfwBookmarkList *selected = Grid()->SelectedRows();
    if (!ResultOpen() || !selected || selected->Count() == 0)
        return;
    // The result has to be in the link before the window closes with mrOk. Its form is the one
    // BuildQuery accepts as a key, so a caller can pass it back to show the same centres.
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = SelectedCodes();
    CloseWithResult(mrOk);
}

} // namespace talvo
