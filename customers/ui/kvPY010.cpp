/*
 * Finds projects by search text, by designed filters or by a key handed over by the caller.
 * mfOnCreate registers the project table in both query makers, DefineStandardView fills the design
 * one, and BuildQuery copies what it needs into the run one and opens it. AcceptRow then either
 * returns the chosen key to the caller or opens the project's card.
 */
#include "customers/ui/kvPY010.h"

#include "customers/CustomerFindRules.h"
#include "customers/ui/FinderCommon.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/dmProyectos.h"

namespace talvo {

namespace {

const QString kProyectos = QStringLiteral("Proyectos");

} // namespace

TkvPY010::TkvPY010(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPY010::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar Proyectos"));
    m_projects = TfwDataComponent::Create<TdcProyectos>(this, kProyectos, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_projects);
    // AcceptRow reads the chosen project through this key column; without it there would be no key
    // to return.
    RunMaker()->KeyCols().Add(kProyectos, QStringLiteral("Codigo"));
    AddStatusOption(*this);
    AddSelectMenu();
}

void TkvPY010::DefineStandardView()
{
    for (const char *f : {"Codigo", "Descripcion", "Cliente", "Nombre", "Comentario"})
        DesignMaker()->Cols().Add(kProyectos, QLatin1String(f));
    for (const char *f : {"Codigo", "Descripcion", "Cliente"})
        DesignMaker()->Filters().Add(kProyectos, QLatin1String(f));
    DesignMaker()->Order().Add(kProyectos, QStringLiteral("Descripcion"));
}

void TkvPY010::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    if (const QVariant key = LinkKey(); key.isValid() && !key.isNull()) {
        // A blank key ends here with no query prepared or opened by this method.
        if (BlankLinkKey(*this))
            return;
        // A given key replaces the search text, the design filters and the state filter, so a
        // finished project is still found by its code.
        AddLinkKeyFilter(kProyectos, QStringLiteral("Codigo"));
    } else {
        // Simple mode uses only the typed text; otherwise the filters of the design are copied.
        if (SimpleMode())
            AddRawCondition(*run, ProjectSearchCondition(GetSearchText()));
        else
            CopyDesignFilters();
        // Offers and active projects; finished ones (state 2) only with "Todos".
        if (OnlyActive(*this))
            run->Filters().Add(kProyectos, QStringLiteral("Estado"))->Expression = QStringLiteral("<>2");
    }
    CopyDesignColumns();
    run->PrepareQuery(true);
    run->Open();
}

void TkvPY010::AcceptRow()
{
    // Accepting with no open result or no rows does nothing, and the window stays as it is.
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    const QVariant key = RunMaker()->KeyCols().FieldValues();
    // As a lookup the window closes with the key as its result; otherwise it stays open and the
    // card is shown with that key.
    if (PicksValue(*this)) {
        Link()->ResultValue = key;
        Link()->SetResultKind(QStringLiteral("PK"));
        CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPY002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo
