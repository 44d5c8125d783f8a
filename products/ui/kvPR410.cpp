/*
 * Searches the tariff lines of the brands and turns the chosen row into a product code, a result
 * for a document or opened product cards. TkvPR410 fills its run query from a link key, the simple
 * search text or the design filters, then passes the row's key to the shared choice object. That
 * object finds matching products, proposes values and creates the product, so Select has to run
 * before the rest. TkvPR410P edits the proposal in a modal dialog and holds a product number that
 * closing either keeps or gives back.
 */
#include "products/ui/kvPR410.h"

#include <QPushButton>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "products/TarbaseFinder.h"
#include "products/dmTarbase.h"

namespace talvo {

namespace {

const QString kPR410Table = QStringLiteral("TarbaseLin");

const char *const kPR410CodeNode = "Codigo";
const char *const kPR410NameNode = "Descripcion";
const char *const kPR410CategoryNode = "Categoria";
const char *const kPR410GroupNode = "GrupoContable";
const char *const kPR410VatNode = "TipoIVA";

} // namespace

// ---- TkvPR410

TkvPR410::TkvPR410(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
{
}

void TkvPR410::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Buscar en Tarbase"));
    m_lines = TfwDataComponent::Create<TdcTarbaseLin>(this, kPR410Table, SessionConnection, SessionContext());
    m_choice = new TTarbaseArticleChoice(this, SessionConnection, SessionContext());
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_lines);
    // The order of these two keys matters: ChooseRow reads the brand at position 0 and the
    // reference at position 1.
    RunMaker()->KeyCols().Add(kPR410Table, QStringLiteral("Marca"));
    RunMaker()->KeyCols().Add(kPR410Table, QStringLiteral("Referencia"));
    QMenu *menu = AddMenu(QStringLiteral("Tarbase"), QStringLiteral("TarbaseItem"));
    AddAction(QStringLiteral("Crear Producto"), menu, 0, -1, QStringLiteral("CrearProductoItem"), QStringLiteral("F6"),
        [this](QAction *) { CreateProductAction(); });
    AddSelectMenu();
}

void TkvPR410::DefineStandardView()
{
    for (const char *f : {"Marca", "Referencia", "Descripcion", "Tarifa", "PVP", "PVP_IVA_Incluido", "CantMinima",
             "Notas", "EAN", "UnidadesEnvase"})
        DesignMaker()->Cols().Add(kPR410Table, QString::fromLatin1(f));
    for (const char *f : {"Marca", "Referencia", "Descripcion", "EAN"})
        DesignMaker()->Filters().Add(kPR410Table, QString::fromLatin1(f));
    DesignMaker()->Order().Add(kPR410Table, QStringLiteral("Marca"), true);
    DesignMaker()->Order().Add(kPR410Table, QStringLiteral("Referencia"), true);
}

void TkvPR410::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // Just one source of filters applies. A link key wins over the simple search, and the design
    // filters count only when neither is in use.
    if (HasLinkKey()) {
        // The key is a filter text on the reference, as the user would type it.
        run->Filters().Add(kPR410Table, QStringLiteral("Referencia"))->Expression = Link()->KeyValue.toString();
    } else if (SimpleMode()) {
        AddSimpleSearchFilter(TarbaseSearchCondition(GetSearchText()));
    } else {
        CopyDesignFilters();
    }
    CopyDesignColumns();
    run->PrepareQuery(false);
    run->Open();
}

void TkvPR410::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    // Outside LOOKUP nobody waits for a code, and ChooseRow has already opened the cards, so its
    // result is dropped.
    if (Link()->Mode() != QLatin1String("LOOKUP")) {
        ChooseRow();
        return;
    }
    // An empty code means nothing is left to hand over: the dialog was cancelled, cards were
    // opened, or ChooseRow has already closed the window with its own TARBASE result, which must
    // not be overwritten here.
    const QString code = ChooseRow();
    if (code.isEmpty() || !Shown())
        return;
    Link()->ResultValue = code;
    Link()->SetResultKind(QStringLiteral("PK"));
    CloseWithResult(mrOk);
}

void TkvPR410::CreateProductAction()
{
    // ChooseRow looks for existing products first, so an article that already has some does not
    // get another one.
    if (ResultOpen() && ResultRowCount() > 0)
        ChooseRow();
}

void TkvPR410::openCard(const QString &code)
{
    TfwModuleForm *card = CreateModule(QStringLiteral("TkvPR002"));
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = code;
    card->ShowModule();
}

QString TkvPR410::ChooseRow()
{
    const QVariantList key = RunMaker()->KeyCols().FieldValues().toList();
    m_choice->Select(key.value(0).toString(), key.value(1).toString());
    const bool lookup = Link()->Mode() == QLatin1String("LOOKUP");
    const QStringList products = m_choice->MatchingProducts();
    if (!products.isEmpty()) {
        // A single match answers a lookup directly. With two matches, even a lookup opens both
        // cards and returns empty, so AcceptRow leaves the finder open.
        if (lookup && products.size() == 1)
            return products.front();
        for (const QString &code : products)
            openCard(code);
        return QString();
    }
    // Asked only when no product matches. A "no" falls through to creating the product; a "yes"
    // closes the window here and returns empty so that AcceptRow adds nothing.
    if (Link()->KeyKind() == QLatin1String("DOCUMENT") && ConfirmYes(TTarbaseArticleChoice::DocumentQuestion())) {
        Link()->ResultValue = m_choice->DocumentResult();
        Link()->SetResultKind(QStringLiteral("TARBASE"));
        CloseWithResult(mrOk);
        return QString();
    }
    const QString code = createProduct(TarbaseProductoPorReferencia());
    if (!code.isEmpty() && !lookup)
        openCard(code);
    return code;
}

QString TkvPR410::createProduct(bool byReference)
{
    QPointer<TkvPR410P> dialog;
    CreateModuleOfClass<TkvPR410P>(QStringLiteral("TkvPR410P"), dialog);
    TTarbaseProductValues proposal = m_choice->Proposal(byReference);
    // Creating by reference keeps the code of the proposal; otherwise the code is the number the
    // dialog reserved while it was being created.
    if (!byReference)
        proposal.codigo = dialog->ProposedNumber();
    dialog->SetValues(proposal);
    TTarbaseProductValues chosen;
    // The values are read in the callback, while the dialog and its nodes still exist, and only
    // for mrOk.
    const int answer = ShowModuleModalOwned(dialog, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = dialog->Values();
    });
    if (answer != mrOk)
        return QString();
    return byReference ? m_choice->CreateProductByReference(chosen) : m_choice->CreateProduct(chosen);
}

// ---- TkvPR410P

class TkvPR410P::TNumber : public TTarbaseProductNumber {
public:
    using TTarbaseProductNumber::TTarbaseProductNumber;
};

TkvPR410P::TkvPR410P(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR410P::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Producto"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *code = sheet->AddNode(QStringLiteral("Código"), QLatin1String(kPR410CodeNode), ntString);
    code->EditModule = QStringLiteral("TkvPR010");
    sheet->AddNode(QStringLiteral("Descripción"), QLatin1String(kPR410NameNode), ntString);
    TfwDataSheetNode *category
        = sheet->AddNode(QStringLiteral("Categoria"), QLatin1String(kPR410CategoryNode), ntString);
    category->EditModule = QStringLiteral("TkvPR004B");
    sheet->AddNode(QStringLiteral("Grupo Contable"), QLatin1String(kPR410GroupNode), ntString)->LookupClass
        = QStringLiteral("TluGruposContablesProductos");
    sheet->AddNode(QStringLiteral("Tipo IVA"), QLatin1String(kPR410VatNode), ntString)->LookupClass
        = QStringLiteral("TluTiposIVA");
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    if (btnStart())
        btnStart()->setText(QStringLiteral("Crear"));
    m_number = new TNumber(this, SessionConnection, SessionContext());
    // Proposed during creation, because createProduct asks for the number before the dialog is
    // shown. The code node must exist by then.
    sheet->FindNode(QLatin1String(kPR410CodeNode))->SetValue(m_number->Propose());
}

QString TkvPR410P::ProposedNumber() const
{
    return m_number ? m_number->Proposed() : QString();
}

TTarbaseProductValues TkvPR410P::Values() const
{
    // Trimming makes a value of blanks only count as empty in Execute. The names must match nodes
    // added in mfOnCreate, as the node found is used unchecked.
    const auto text = [this](const char *name) {
        return DataSheet()->FindNode(QLatin1String(name))->GetValue().toString().trimmed();
    };
    return {.codigo = text(kPR410CodeNode),
        .descripcion = text(kPR410NameNode),
        .categoria = text(kPR410CategoryNode),
        .grupoContable = text(kPR410GroupNode),
        .tipoIVA = text(kPR410VatNode)};
}

void TkvPR410P::SetValues(const TTarbaseProductValues &values)
{
    const auto set = [this](const char *name, const QString &value) {
        DataSheet()->FindNode(QLatin1String(name))->SetValue(value);
    };
    set(kPR410CodeNode, values.codigo);
    set(kPR410NameNode, values.descripcion);
    set(kPR410CategoryNode, values.categoria);
    set(kPR410GroupNode, values.grupoContable);
    set(kPR410VatNode, values.tipoIVA);
}

void TkvPR410P::Execute()
{
    const TTarbaseProductValues v = Values();
    // Only the code and the VAT type are required; name, category and accounting group may stay
    // blank.
    for (const auto &[value, node] : {std::pair {v.codigo, kPR410CodeNode}, std::pair {v.tipoIVA, kPR410VatNode}}) {
        if (value.isEmpty())
            RaiseStop(DataSheet()->FindNode(QLatin1String(node))->GetCaption()
                + QStringLiteral(": No puede quedarse sin rellenar."));
    }
    // CanClose gives the number back for any result but mrOk, so the result is set before the
    // close. Accept receives the code as finally typed, which may differ from the proposed number.
    SetModalResult(mrOk);
    m_number->Accept(v.codigo);
    CloseWithResult(mrOk);
}

bool TkvPR410P::CanClose()
{
    if (ModalResult() != mrOk && m_number)
        m_number->GiveBack();
    return reports::TfwModuleOptionsForm::CanClose();
}

} // namespace talvo
