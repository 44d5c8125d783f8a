/*
 * Implements one grid window for all sections of a sheet and derives the concrete windows from it
 * by fixed constructor arguments. Kind and group, stored at construction, are used in mfOnCreate
 * to build a TSheetSection over the sheet, whose detail rows fill the grid. LoadData first puts
 * the sheet on its record and then loads the section. Line commands pass a focus test before they
 * reach the section, and the registration function at the end ties each class to its name.
 */
#include "products/ui/kvPR051Sections.h"

#include <QApplication>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "products/TechnicalSheets.h"

namespace talvo {

namespace {

// Gives the default grid columns as field names separated by semicolons. Nutrients leaves the
// switch by break and gets the list after it, so the function returns a value on every path while
// the switch still names each kind.
QString sectionColumns(TSheetSectionKind kind)
{
    switch (kind) {
    case TSheetSectionKind::Texts:
        return QStringLiteral("Texto;EstiloTexto");
    case TSheetSectionKind::Characteristics:
        return QStringLiteral("ClaveCaracter;Valor;EstiloTexto");
    case TSheetSectionKind::Standards:
        return QStringLiteral("ClaveNorma;Detalles;EstiloTexto");
    case TSheetSectionKind::Nutrients:
        break;
    }
    return QStringLiteral("Clave;SignoValor;Valor;CAL_IR;CAL_ValorRacion;CAL_IR_Racion;EstiloTexto");
}

} // namespace

// Only stores the arguments; the data objects wait for mfOnCreate, so Section() is null until that
// has run.
TkvPR051Section::TkvPR051Section(
    QWidget *owner, bool embedded, QObject *master, TSheetSectionKind kind, int group, const QString &caption)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_kind(kind)
    , m_group(group)
    , m_caption(caption)
{
}

TkvPR051Section::~TkvPR051Section() = default;

void TkvPR051Section::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // A null master and a master of another type both make the cast yield null, and the window
    // then creates its own sheet. The shared flag set here is what LoadData later goes by.
    if (auto *given = qobject_cast<TdcProductosFichaTecnica *>(Link()->Master.data())) {
        m_sheet = given;
        SetSharedMaster(true);
    } else {
        m_sheet = TfwDataComponent::Create<TdcProductosFichaTecnica>(
            this, QStringLiteral("ProductosFichaTecnica"), SessionConnection, SessionContext());
    }
    // Needs m_sheet settled first, since the section is built over it. Kind and group together
    // tell the sections apart: TkvPR051IN passes Texts and 1, TkvPR051PP passes Texts and 2.
    m_section = new TSheetSection(this, m_kind, m_group, m_sheet);
    // Lets the section have the window save pending changes. The lambda captures this, so it must
    // not be called once the window is gone.
    m_section->SaveChanges = [this] { SaveChanges(); };
    DataSets()->Add(m_sheet->DataSet());
    DataSets()->Add(m_section->Detail()->DataSet());
    // The main record is the sheet revision, while the grid shows the section's lines; swapping
    // the two would make the window treat a line as its record.
    SetMainDataSet(m_sheet->DataSet());
    SetGridDataSet(m_section->Detail()->DataSet());
    SetCaptionFields(QStringLiteral("Revision"));
    SetDefaultColumns(sectionColumns(m_kind));
    // An empty caption means the one from the framework stays, as for TkvPR051GS, TkvPR051AL and
    // TkvPR051AN.
    if (!m_caption.isEmpty())
        SetModuleCaption(m_caption);
}

void TkvPR051Section::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared sheet already stands where its owner put it, and a select here would move it for
    // the other windows too.
    if (!SharedMaster())
        m_sheet->SelectByPK(Link()->KeyValue);
    // Comes last because the section works on the sheet's current record, which the select above
    // may just have changed.
    m_section->LoadData();
}

// True when the focus is on this window or on a widget inside it. isAncestorOf is false for the
// widget itself, hence the separate comparison, and focusWidget() is null when no widget of the
// application has the focus.
bool TkvPR051Section::focused() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// Does nothing, and reports nothing, when the test fails, so a caller can't tell from the call
// whether a line was added.
void TkvPR051Section::InsertLine(bool force)
{
    if (force || focused())
        m_section->InsertLine();
}

void TkvPR051Section::MoveRowUp(bool force)
{
    if (force || focused())
        m_section->MoveRowUp();
}

void TkvPR051Section::MoveRowDown(bool force)
{
    if (force || focused())
        m_section->MoveRowDown();
}

// Ignored for the other kinds, so it can be called on any section without asking its kind first.
void TkvPR051Section::RefreshNutrition()
{
    if (m_kind == TSheetSectionKind::Nutrients)
        m_section->RefreshNutrition();
}

// The number after the kind is the group passed to TSheetSection. Groups count from 0 within each
// kind: Texts 0 to 4, Characteristics 0 to 7, Standards 0 to 2, Nutrients just 0. Changing a
// number points the window at another group.
TkvPR051DE::TkvPR051DE(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(
        owner, embedded, master, TSheetSectionKind::Texts, 0, QStringLiteral("Ficha Técnica (Descripción)"))
{
}

TkvPR051IN::TkvPR051IN(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(
        owner, embedded, master, TSheetSectionKind::Texts, 1, QStringLiteral("Ficha Técnica (Ingredientes)"))
{
}

TkvPR051PP::TkvPR051PP(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Texts, 2, QStringLiteral("Proceso Productivo"))
{
}

TkvPR051CL::TkvPR051CL(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Texts, 3, QStringLiteral("Ficha Técnica (Claims)"))
{
}

TkvPR051GS::TkvPR051GS(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Texts, 4, QString())
{
}

// Group 0 again, as in TkvPR051DE; the different kind keeps the two apart.
TkvPR051CO::TkvPR051CO(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Characteristics, 0,
        QStringLiteral("Ficha Técnica (Caracteres Organolépticos)"))
{
}

TkvPR051CF::TkvPR051CF(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Characteristics, 1,
        QStringLiteral("Ficha Técnica (Caracteres Físico-Químicos)"))
{
}

TkvPR051CM::TkvPR051CM(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Characteristics, 2,
        QStringLiteral("Ficha Técnica (Caracteres Microbiológicos)"))
{
}

TkvPR051UC::TkvPR051UC(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Characteristics, 3,
        QStringLiteral("Ficha Técnica (Utilización y Conservación)"))
{
}

TkvPR051EN::TkvPR051EN(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(
        owner, embedded, master, TSheetSectionKind::Characteristics, 4, QStringLiteral("Ficha Técnica - Envase"))
{
}

TkvPR051EM::TkvPR051EM(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(
        owner, embedded, master, TSheetSectionKind::Characteristics, 5, QStringLiteral("Ficha Técnica - Embalajes"))
{
}

TkvPR051PA::TkvPR051PA(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(
        owner, embedded, master, TSheetSectionKind::Characteristics, 6, QStringLiteral("Ficha Técnica - Paletización"))
{
}

TkvPR051AL::TkvPR051AL(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Characteristics, 7, QString())
{
}

TkvPR051IE::TkvPR051IE(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Standards, 0,
        QStringLiteral("Ficha Técnica (Instrucciones de Etiquetado)"))
{
}

TkvPR051IC::TkvPR051IC(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Standards, 1,
        QStringLiteral("Ficha Técnica (Instrucciones de Calidad)"))
{
}

TkvPR051ON::TkvPR051ON(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(
        owner, embedded, master, TSheetSectionKind::Standards, 2, QStringLiteral("Ficha Técnica (Otras Normas)"))
{
}

// The one window of kind Nutrients, and so the only one in which RefreshNutrition reaches the
// section.
TkvPR051AN::TkvPR051AN(QWidget *owner, bool embedded, QObject *master)
    : TkvPR051Section(owner, embedded, master, TSheetSectionKind::Nutrients, 0, QString())
{
}

// Allergens read as the key and whether the product contains it.
void TkvPR051AL::mfOnCreate()
{
    // Has to run first: it creates the section used below and sets default columns that are
    // replaced at the end.
    TkvPR051Section::mfOnCreate();
    // static_cast checks nothing at run time; it relies on the constructor having fixed the kind
    // to Characteristics.
    auto *rows = static_cast<TdcProductosFichaTecnicaCaracteres *>(Section()->Detail());
    rows->ClaveCaracter->setDisplayWidth(100);
    rows->Valor->setDisplayLabel(QStringLiteral("Contine"));
    rows->Valor->setDisplayWidth(10);
    rows->Valor->setAlignment(dataset::Alignment::Center);
    // Differs from the usual characteristics list by the added Detalles column.
    SetDefaultColumns(QStringLiteral("ClaveCaracter;Valor;Detalles;EstiloTexto"));
}

// The name is typed apart from the template argument, so a mismatch would still compile; the two
// must be kept equal by hand. A new section class needs its own line here to be found by name.
void RegisterSheetSectionWindows()
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvPR051DE>(QStringLiteral("TkvPR051DE"), free);
    RegisterModuleClass<TkvPR051IN>(QStringLiteral("TkvPR051IN"), free);
    RegisterModuleClass<TkvPR051PP>(QStringLiteral("TkvPR051PP"), free);
    RegisterModuleClass<TkvPR051CL>(QStringLiteral("TkvPR051CL"), free);
    RegisterModuleClass<TkvPR051GS>(QStringLiteral("TkvPR051GS"), free);
    RegisterModuleClass<TkvPR051CO>(QStringLiteral("TkvPR051CO"), free);
    RegisterModuleClass<TkvPR051CF>(QStringLiteral("TkvPR051CF"), free);
    RegisterModuleClass<TkvPR051CM>(QStringLiteral("TkvPR051CM"), free);
    RegisterModuleClass<TkvPR051UC>(QStringLiteral("TkvPR051UC"), free);
    RegisterModuleClass<TkvPR051EN>(QStringLiteral("TkvPR051EN"), free);
    RegisterModuleClass<TkvPR051EM>(QStringLiteral("TkvPR051EM"), free);
    RegisterModuleClass<TkvPR051PA>(QStringLiteral("TkvPR051PA"), free);
    RegisterModuleClass<TkvPR051AL>(QStringLiteral("TkvPR051AL"), free);
    RegisterModuleClass<TkvPR051IE>(QStringLiteral("TkvPR051IE"), free);
    RegisterModuleClass<TkvPR051IC>(QStringLiteral("TkvPR051IC"), free);
    RegisterModuleClass<TkvPR051ON>(QStringLiteral("TkvPR051ON"), free);
    RegisterModuleClass<TkvPR051AN>(QStringLiteral("TkvPR051AN"), free);
}

} // namespace talvo
