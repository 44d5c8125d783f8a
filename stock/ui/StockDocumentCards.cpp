/*
 * Shows a stock document, header above and lines below, in a card window. The base card does the
 * common work and leaves three things to the derived cards: making the document, opening it from a
 * key and naming the header fields of the default layout. mfOnCreate has to run first, because the
 * accessors, LoadData and CanClose all go through the document made there. LoadData then opens the
 * stored document or starts a new one, and closing cancels a header still being inserted.
 */
#include "stock/ui/StockDocumentCards.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "stock/StockDocumentRules.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"

namespace talvo {

// ---- TkvStockDocumentCard

TkvStockDocumentCard::TkvStockDocumentCard(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvStockDocumentCard::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // CreateDocument is virtual and a derived override cannot be reached from this class's
    // constructor, so the document is made here. It comes before the lines below, which take their
    // data sets from it.
    m_document = CreateDocument(SessionContext());
    // WindowAsk() is called each time the rules have something to ask, not once at creation.
    m_document->Resolver = [](const TfwRuleNotes &notes) { return AskStockNotes(notes, WindowAsk()); };
    DataSets()->Add(HeaderComponent()->DataSet());
    DataSets()->Add(LinesComponent()->DataSet());
    SetMainDataSet(HeaderComponent()->DataSet());
    SetDockMaster(HeaderComponent());

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(LinesComponent()->DataSet());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
}

void TkvStockDocumentCard::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    // The header's fields keep the height of their design; the lines take
    // the rest of the window.
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    // The stretch factor of 1 gives the grid the spare height. For a layout that is not a box
    // layout the cast gives null and the grid is not added.
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

void TkvStockDocumentCard::SetDefaultBounds()
{
    TfwMFData::SetDefaultBounds();
    // Room for the lines below the header, within the screen.
    QSize size(std::max(width(), 960), height() + 360);
    // Caps width and height separately at 90% of the usable screen. A base size of 800 x 500
    // becomes 960 x 860, and on a usable area of 1366 x 728 that is cut to 960 x 655. Without a
    // primary screen there is no cap.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

bool TkvStockDocumentCard::BringsOwnLayout() const
{
    TfwDCFormStore *store = LayoutStore();
    // SelectByPK must come first, as Object is read from the row it finds; the || skips that read
    // when there is no row. A row with an empty design counts as none.
    return !store->SelectByPK(QVariantList {ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

QString TkvStockDocumentCard::OwnLayoutText() const
{
    // Column sizes are read before the layout is built from the same data set, so that the build
    // can use them.
    HeaderComponent()->ReadColumnSizes();
    return BuildStandardCardLayout(*HeaderComponent()->DataSet(), HeaderLayoutFields());
}

TfwDataComponent *TkvStockDocumentCard::HeaderComponent() const
{
    return m_document->Header();
}

TfwDataComponent *TkvStockDocumentCard::LinesComponent() const
{
    return m_document->Lines();
}

TdcContadores *TkvStockDocumentCard::Counters() const
{
    return m_document->Counters();
}

TkvStock *TkvStockDocumentCard::StockCheck() const
{
    return m_document->StockCheck();
}

QString TkvStockDocumentCard::NumberText() const
{
    return m_document->NumberText();
}

void TkvStockDocumentCard::NewDocument()
{
    m_document->NewDocument();
}

void TkvStockDocumentCard::LoadData()
{
    // OpenKey may change the document even when it returns false: the journal card has set its
    // journal by then, so the new document starts in the journal asked for.
    if (!OpenKey(Link()->KeyValue))
        NewDocument();
}

bool TkvStockDocumentCard::CanClose()
{
    // The base class is asked first, so a refused close leaves the new document in place.
    if (!TfwMFData::CanClose())
        return false;
    // A new document that was not saved goes, and its number with it.
    if (HeaderComponent()->DataSet()->State() == dataset::DataSetState::Insert)
        HeaderComponent()->DataSet()->Cancel();
    return true;
}

// ---- TkvPR310

TStockDocument *TkvPR310::CreateDocument(const TfwContext &context)
{
    SetModuleCaption(QStringLiteral("Entradas/Salidas"));
    // The typed local turns SessionConnection into a plain pointer, which is dereferenced next, so
    // a session connection must exist when the card is created.
    TfwConnection *connection = SessionConnection;
    // The same object is kept here under its own type and, through the return value, by the base
    // card. DefaultJournal is virtual: 0 here, 1 for TkvPR320.
    m_journal = new TStockJournalDocument(this, *connection, context, DefaultJournal());
    return m_journal;
}

TdcDiarioMovProductosCab *TkvPR310::Header() const
{
    return m_journal->Cab();
}

TdcDiarioMovProductosLin *TkvPR310::Lines() const
{
    return m_journal->Lin();
}

bool TkvPR310::OpenKey(const QVariant &key)
{
    const QVariantList values = key.toList();
    // The journal is set before the number is looked at. [1, 25] opens number 25 of journal 1; [1]
    // and [1, 0] choose journal 1 and ask for a new document; an empty list falls back to
    // DefaultJournal.
    m_journal->SetCodDiario(values.isEmpty() ? DefaultJournal() : values.at(0).toInt());
    if (m_journal->CodDiario() == 1)
        SetModuleCaption(QStringLiteral("Regularizaciones"));
    if (values.size() < 2 || values.at(1).toInt() == 0)
        return false;
    m_journal->OpenNumber(values.at(1).toInt());
    return true;
}

QStringList TkvPR310::HeaderLayoutFields() const
{
    return {QStringLiteral("Numero"), QStringLiteral("Serie"), QStringLiteral("Fecha"), QStringLiteral("Centro"),
        QStringLiteral("Motivo"), QStringLiteral("DocumentoExterno")};
}

// ---- TkvPR335

TStockDocument *TkvPR335::CreateDocument(const TfwContext &context)
{
    SetModuleCaption(QStringLiteral("Traspasos"));
    TfwConnection *connection = SessionConnection;
    m_transfer = new TStockTransferDocument(this, *connection, context);
    return m_transfer;
}

TdcTraspasosProductosCab *TkvPR335::Header() const
{
    return m_transfer->Cab();
}

TdcTraspasosProductosLin *TkvPR335::Lines() const
{
    return m_transfer->Lin();
}

bool TkvPR335::OpenKey(const QVariant &key)
{
    // Takes the number alone or as the first item of a list, so 17 and [17] open the same
    // transfer. value(0) of an empty list is an invalid QVariant, which counts as null and leads
    // to a new document, as does 0.
    const QVariant numero = key.metaType().id() == QMetaType::QVariantList ? key.toList().value(0) : key;
    if (numero.isNull() || numero.toInt() == 0)
        return false;
    m_transfer->OpenNumber(numero.toInt());
    return true;
}

QStringList TkvPR335::HeaderLayoutFields() const
{
    return {QStringLiteral("Numero"), QStringLiteral("Serie"), QStringLiteral("Fecha"), QStringLiteral("AlmacenOrigen"),
        QStringLiteral("AlmacenDestino"), QStringLiteral("Centro"), QStringLiteral("DocumentoExterno"),
        QStringLiteral("Comentario")};
}

} // namespace talvo
