/*
 * Lets the run-time designer edit a stored page format by standing a widget in for each engine
 * object and turning the format text into a design holder's text and back. The classes are
 * registered once with factories that build design widgets while a design scope is open and engine
 * objects otherwise. DesignPageFormat loads the text into a holder, runs the designer in a
 * scrolling window and converts the result back only if the holder's text changed. Each widget
 * owns its engine object, which holds the stored values in millimetres. place() carries them to
 * pixel geometry, and syncModel() brings designer moves back before a property is read or written.
 */
#include "reports/ui/PageFormatDesign.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QMetaEnum>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <mutex>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDesignReport.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/fwQueryPageReport.h"
#include "reports/ui/PageFormatExprBuilder.h"

namespace talvo::reports {

namespace {

// The classes a report accepts as direct children. The report's own class is in neither this list
// nor the element list, so a report cannot be nested.
const QStringList &bandClassNames()
{
    static const QStringList names {QStringLiteral("TfwQRBand"), QStringLiteral("TfwQRChildBand"),
        QStringLiteral("TfwQRGroup"), QStringLiteral("TfwQRSubDetail")};
    return names;
}

// The classes a band accepts. A new element class needs an entry here as well as its registration
// below, or AcceptsClass refuses it on a band.
const QStringList &elementClassNames()
{
    static const QStringList names {QStringLiteral("TfwQRLabel"), QStringLiteral("TfwQRDBText"),
        QStringLiteral("TfwQRExpr"), QStringLiteral("TfwQRExprMemo"), QStringLiteral("TfwQRShape"),
        QStringLiteral("TfwQRImage"), QStringLiteral("TfwQRDBImage"), QStringLiteral("TfwQRDBBarcode"),
        QStringLiteral("TfwQRRotateLabel"), QStringLiteral("TfwQRDBRotateText"), QStringLiteral("TfwQRDBRichText")};
    return names;
}

template<class Design, class Engine> QObject *makeFormatPart()
{
    // Asked on each call, not at registration, so one registered factory serves both the designer
    // and ordinary loading of formats.
    if (TPageFormatDesignScope::Active())
        return new Design;
    return new Engine;
}

template<class Design, class Engine> void registerPalettePart()
{
    layout::RegisterPaletteClass(QStringLiteral("Report"), &Design::staticMetaObject, &makeFormatPart<Design, Engine>);
}

// Finds the live data set behind a stored name by climbing to the nearest enclosing holder and
// comparing names without regard to case. Gives null for an empty name, a part outside a holder or
// an unknown name.
dataset::DataSet *realDataSetNamed(const QObject *part, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (QObject *o = part->parent(); o; o = o->parent()) {
        if (auto *holder = qobject_cast<TfwDesignReport *>(o)) {
            for (dataset::DataSet *ds : holder->RealDataSets())
                if (ds->Name().compare(name, Qt::CaseInsensitive) == 0)
                    return ds;
            // The nearest holder decides; holders further out are not asked.
            return nullptr;
        }
    }
    return nullptr;
}

// Puts a CRLF text one level deeper and drops its empty lines: "a", an empty line and "b" become "
// a" and "  b", each ended by CRLF. An empty text stays empty.
QString indented(const QString &text)
{
    QString out;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (!line.isEmpty())
            out += QStringLiteral("  ") + line + QStringLiteral("\r\n");
    }
    return out;
}

// The design window fits its page, or the screen when the page is larger.
QSize designWindowSize(const QSize &page)
{
    QSize room(1024, 768);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        room = screen->availableGeometry().size() * 9 / 10;
    // Room for the frame and the scroll bars.
    const QSize wanted = page + QSize(4, 4);
    // With 1920 x 1080 available the room is 1728 x 972, so a page of 794 x 1123 pixels gets a
    // window of 798 x 972 and scrolls vertically.
    return wanted.boundedTo(room);
}

// Closing the design window asks as the designer's close does; a cancelled
// question keeps it open.
class TDesignWindowClose final : public QObject {
public:
    TDesignWindowClose(QWidget *window, std::function<bool()> mayClose)
        : QObject(window)
        , m_mayClose(std::move(mayClose))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && !m_mayClose()) {
            // Ignoring the event makes the close fail, and returning true keeps it from reaching
            // the window, which would otherwise accept it and hide.
            event->ignore();
            return true;
        }
        return false;
    }

private:
    std::function<bool()> m_mayClose;
};

// The picture of an image element from a file, as its stored data.
std::optional<QString> choosePicture(QObject *, const QString &)
{
    TfwFileRequest request;
    request.kind = TfwFileRequest::Open;
    request.title = QStringLiteral("Cargar imagen");
    request.filter = QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp)|PNG (*.png)|JPEG (*.jpg *.jpeg)|BMP (*.bmp)");
    request.mustExist = true;
    const std::optional<QString> chosen = MessageService()->chooseFile(request);
    // Cancelling gives no value and no message, while a file that cannot be opened or read as a
    // picture is reported first.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    QFile file(*chosen);
    pagereport::TPicture picture;
    if (!file.open(QIODevice::ReadOnly) || !picture.SetImage(file.readAll()) || picture.IsEmpty()) {
        ShowError(QStringLiteral("El archivo %1 no contiene una imagen válida").arg(*chosen));
        return std::nullopt;
    }
    // Binary data is written as upper-case hex in braces, so the bytes 0A FF become {0AFF}.
    return QLatin1Char('{') + QString::fromLatin1(picture.Data().toHex().toUpper()) + QLatin1Char('}');
}

QString holderHeader(const QString &ownerName)
{
    return QStringLiteral("object %1_Form: TfwDesignReport\r\n")
        .arg(ownerName.isEmpty() ? QStringLiteral("Formato") : ownerName);
}

} // namespace

void RegisterPageFormatDesignClasses()
{
    static std::once_flag once;
    // Later calls return at once, so each entry point below can call this without caring whether
    // another did.
    std::call_once(once, [] {
        // The engine's own registration first, so ours stays.
        pagereport::RegisterPageReportClasses();
        RegisterDesignClasses();
        // The report goes straight into the form class registry, without the palette page that the
        // bands and elements get.
        FormClassRegistry::registerClass(&design::TfwQuickReport::staticMetaObject,
            &makeFormatPart<design::TfwQuickReport, pagereport::TfwQuickReport>);
        registerPalettePart<design::TfwQRLabel, pagereport::TfwQRLabel>();
        registerPalettePart<design::TfwQRDBText, pagereport::TfwQRDBText>();
        registerPalettePart<design::TfwQRExpr, pagereport::TfwQRExpr>();
        registerPalettePart<design::TfwQRExprMemo, pagereport::TfwQRExprMemo>();
        registerPalettePart<design::TfwQRBand, pagereport::TfwQRBand>();
        registerPalettePart<design::TfwQRChildBand, pagereport::TfwQRChildBand>();
        registerPalettePart<design::TfwQRSubDetail, pagereport::TfwQRSubDetail>();
        registerPalettePart<design::TfwQRShape, pagereport::TfwQRShape>();
        registerPalettePart<design::TfwQRImage, pagereport::TfwQRImage>();
        registerPalettePart<design::TfwQRDBImage, pagereport::TfwQRDBImage>();
        registerPalettePart<design::TfwQRGroup, pagereport::TfwQRGroup>();
        registerPalettePart<design::TfwQRDBBarcode, pagereport::TfwQRDBBarcode>();
        registerPalettePart<design::TfwQRRotateLabel, pagereport::TfwQRRotateLabel>();
        registerPalettePart<design::TfwQRDBRotateText, pagereport::TfwQRDBRotateText>();
        registerPalettePart<design::TfwQRDBRichText, pagereport::TfwQRDBRichText>();
        SetPropertyDialog(QStringLiteral("TfwQRImage"), QStringLiteral("Picture.Data"), &choosePicture);
    });
}

// Wraps the format as the single child of a holder object. For the owner "Ventas" the text starts
// with "object Ventas_Form: TfwDesignReport", then the indented format, then "end". An empty
// format gives a holder without children.
QString PageFormatToDesignText(const QString &formatText, const QString &ownerName)
{
    return holderHeader(ownerName) + indented(pagereport::QuoteOldDataSources(formatText)) + QStringLiteral("end\r\n");
}

QString DesignTextToPageFormat(const QString &designText, const QString &ownerName)
{
    RegisterPageFormatDesignClasses();
    // Opened before the holder loads, so that the class names in the text create design widgets;
    // declared first, it also outlives the holder and its parts.
    TPageFormatDesignScope scope;
    TfwDesignReport holder(ownerName, designText);
    holder.LoadDesign();
    return ComponentToText(holder.GetReport());
}

void DesignPageFormat(
    QString &formatText, TfwDataSetCollection &dataSets, const QString &ownerName, const std::optional<QFont> &font)
{
    RegisterPageFormatDesignClasses();
    TPageFormatDesignScope scope;
    QString designText;
    // Declared before the window, so it is destroyed after it. The pointer may be replaced below
    // when loading fails, which is why the close question captures it by reference.
    auto holder = std::make_unique<TfwDesignReport>(ownerName);
    // Pages larger than the screen scroll; the holder stays ours.
    QScrollArea window;
    window.setObjectName(QStringLiteral("PageFormatDesignWindow"));
    if (font)
        window.setFont(*font);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // A scroll area deletes the widget it holds. Taking the holder out before the window is
    // destroyed, also when an exception passes through, leaves the unique_ptr as its only owner.
    const auto giveBack = qScopeGuard([&window] { window.takeWidget(); });
    // A child of the window that lives on the stack: being declared later, it is destroyed first
    // and leaves the window's child list before the window deletes its children. Outside design
    // mode the window closes without asking.
    TDesignWindowClose closing(&window, [&holder] { return !holder->DesignMode() || holder->DesignerClosing(); });
    {
        // The block ends before the designer runs, so the wait cursor covers only the loading.
        TfwHourglass hourglass;
        for (int i = 0; i < dataSets.Count(); ++i)
            if (dataset::DataSet *ds = dataSets.GetItem(i)->DataSet())
                holder->AddRealDataSet(ds);
        bool loaded = false;
        if (!formatText.trimmed().isEmpty()) {
            holder->SetLayoutText(PageFormatToDesignText(formatText, ownerName));
            try {
                holder->LoadDesign();
                loaded = true;
            } catch (const EAbort &) {
                // The load error box was shown: a new format is offered.
            }
        }
        // Reached for a blank text and for a load that was aborted. A fresh holder drops whatever
        // the failed load left behind, so the data sets have to be added again.
        if (!loaded) {
            holder = std::make_unique<TfwDesignReport>(ownerName);
            for (int i = 0; i < dataSets.Count(); ++i)
                if (dataset::DataSet *ds = dataSets.GetItem(i)->DataSet())
                    holder->AddRealDataSet(ds);
            holder->NewReport();
            holder->WriteLayout();
        }
        // The starting point for the comparison after the design run. It is taken after
        // WriteLayout, so a new report that is left as it was does not count as a change.
        designText = holder->LayoutText();
        if (QWidget *report = holder->GetReport())
            holder->resize(report->size());
        window.setWindowTitle(ownerName);
        window.setWidget(holder.get());
        window.resize(designWindowSize(holder->size()));
        window.show();
    }
    holder->Design();
    // An unchanged design leaves the caller's text exactly as it was, without the rewriting that a
    // trip through the objects could bring.
    if (holder->LayoutText() != designText)
        formatText = DesignTextToPageFormat(holder->LayoutText(), ownerName);
}

void InstallPageFormatDesigner()
{
    RegisterPageFormatDesignClasses();
    ReplaceService(&TfwServices::expressionBuilder, &RunExpressionBuilder, "expressionBuilder");
    ReportsServices::Replace(&TReportsServices::pageFormatDesigner, &DesignPageFormat, "the page-format designer");
}

namespace design {

// Rounds to the nearest pixel at 96 per inch: 10 mm is 37.8 and becomes 38, and 210 mm becomes
// 794.
int MmToPixels(double mm)
{
    return int(std::lround(mm * kPixelsPerMm));
}

// The rounding loses at most 0.005 mm, about 0.02 pixel, so pixels survive the trip to millimetres
// and back. Millimetres need not: 10 mm becomes 38 pixels, which reads back as 10.05.
double PixelsToMm(int px)
{
    return std::round(px / kPixelsPerMm * 100.0) / 100.0;
}

// ---------------------------------------------------------------------------
// Parts

TDesignPart::TDesignPart(QObject *model)
    : m_model(model)
{
}

TDesignPart::~TDesignPart() = default;

QVariant TDesignPart::get(const char *name) const
{
    // A drag changes only the widget, so it is stored first; otherwise Left would still give the
    // position before the drag.
    syncModel();
    return m_model->property(name);
}

void TDesignPart::set(const char *name, const QVariant &value)
{
    // place() below resets the geometry from the engine object. Without this sync, setting Top
    // after a drag would throw the dragged position away.
    syncModel();
    m_model->setProperty(name, value);
    place();
    update();
}

TfwQRElement::TfwQRElement(pagereport::TfwQRElement *model)
    : TDesignPart(model)
{
    // Called here and not in the base constructor, where the virtual call would still reach the
    // empty base version.
    place();
}

// Stores the designer's geometry changes in the engine object, measured against the last rectangle
// applied. It does nothing while place() is running or when the geometry is unchanged.
void TfwQRElement::syncModel() const
{
    const QRect g = geometry();
    if (m_placing || g == m_placed)
        return;
    auto *e = static_cast<pagereport::TfwQRElement *>(m_model.get());
    // Only the measures the designer changed leave the engine's values.
    const double left = g.x() != m_placed.x() ? PixelsToMm(g.x()) : e->Left();
    // Moving an element sideways must not touch its height: 10 mm is shown as 38 pixels, and
    // writing that back would turn it into 10.05 mm.
    const double top = g.y() != m_placed.y() ? PixelsToMm(g.y()) : e->Top();
    const double width = g.width() != m_placed.width() ? PixelsToMm(g.width()) : e->Width();
    const double height = g.height() != m_placed.height() ? PixelsToMm(g.height()) : e->Height();
    e->SetGeometry(left, top, width, height);
    m_placed = g;
}

// Applies the engine's measures to the widget. It overwrites a move that has not been synced, so
// callers sync first.
void TfwQRElement::place()
{
    auto *e = static_cast<pagereport::TfwQRElement *>(m_model.get());
    m_placing = true;
    m_placed = QRect(MmToPixels(e->Left()), MmToPixels(e->Top()), MmToPixels(e->Width()), MmToPixels(e->Height()));
    setGeometry(m_placed);
    m_placing = false;
}

void TfwQRElement::paintCaption(QPainter &painter, const QString &text, std::optional<int> alignment) const
{
    auto *e = static_cast<pagereport::TfwQRElement *>(m_model.get());
    QFont font(FontName());
    // Points to pixels at the same 96 per inch as the page: 10 points give 13.33, so 13. The floor
    // of 1 is there because a pixel size must be above zero.
    font.setPixelSize(std::max(1, int(std::lround(FontSize() * 96.0 / 72.0))));
    font.setBold(FontBold());
    font.setItalic(FontItalic());
    font.setUnderline(FontUnderline());
    painter.setFont(font);
    painter.setPen(Qt::darkBlue);
    int flags = Qt::AlignVCenter;
    flags |= e->property("Alignment").toInt() == pagereport::TfwQRElement::taRightJustify ? Qt::AlignRight
        : e->property("Alignment").toInt() == pagereport::TfwQRElement::taCenter          ? Qt::AlignHCenter
                                                                                          : Qt::AlignLeft;
    // A given alignment replaces all the flags, the vertical centring included, so it has to name
    // both directions.
    painter.drawText(rect(), alignment ? *alignment : flags, text);
}

void TfwQRElement::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QString caption = DesignCaption();
    if (!caption.isEmpty()) {
        paintCaption(painter, caption);
    } else {
        // Element() syncs first, so the engine draws at the size the designer last gave.
        pagereport::TfwQRElement *e = Element();
        painter.save();
        // Makes kPageUnitsPerMm units of the engine's drawing cover kPixelsPerMm pixels. The save
        // and restore keep this scale away from the frame drawn below.
        painter.scale(kPixelsPerMm / pagereport::kPageUnitsPerMm, kPixelsPerMm / pagereport::kPageUnitsPerMm);
        e->Paint(painter, QRectF(0, 0, e->Width(), e->Height()));
        painter.restore();
    }
    // Every element is findable, even an empty one.
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline falls one pixel beyond the rectangle's width and height, so it is shrunk
    // to keep the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

dataset::DataSet *TfwQRDataElement::ElementDataSet() const
{
    return realDataSetNamed(this, DataSet());
}

// Only the name is stored, and ElementDataSet looks it up afresh each time. Null clears the name.
void TfwQRDataElement::SetElementDataSet(dataset::DataSet *dataSet)
{
    SetDataSet(dataSet ? dataSet->Name() : QString());
}

// Gives "Ventas.Total" when both names are set, the field alone without a data set, and the object
// name when both are empty.
QString TfwQRDataElement::DesignCaption() const
{
    const QString field = DataField();
    if (DataSet().isEmpty())
        return field.isEmpty() ? objectName() : field;
    return DataSet() + QLatin1Char('.') + field;
}

QString TfwQRExpr::DesignCaption() const
{
    const QString e = Expression();
    return e.isEmpty() ? objectName() : e;
}

QString TfwQRDBImage::DesignCaption() const
{
    return QLatin1Char('(') + DataSet() + QLatin1Char('.') + DataField() + QLatin1Char(')');
}

// Replaces the base painting: the caption has at least its brackets and dot, so there is no case
// left for the engine's drawing.
void TfwQRDBImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCaption(painter, DesignCaption(), Qt::AlignCenter);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString TfwQRDBBarcode::DesignCaption() const
{
    const QString e = Expression();
    // A blank expression falls back to the data set and field. The call is qualified because an
    // unqualified one would call this method again.
    return QStringLiteral("||| ") + (e.trimmed().isEmpty() ? TfwQRDataElement::DesignCaption() : e);
}

// ---------------------------------------------------------------------------
// Bands

TfwQRBand::TfwQRBand(pagereport::TfwQRBand *model)
    : TDesignPart(model)
{
    place();
}

bool TfwQRBand::AcceptsClass(const QString &className) const
{
    return elementClassNames().contains(className, Qt::CaseInsensitive);
}

// Only the height is taken back; position and width follow from the page and the bands above.
void TfwQRBand::syncModel() const
{
    if (m_placing || height() == m_placed.height())
        return;
    static_cast<pagereport::TfwQRBand *>(m_model.get())->SetHeight(PixelsToMm(height()));
    m_placed.setHeight(height());
}

void TfwQRBand::PlaceAt(int left, int top, int width)
{
    // Before its first placing the widget's size is nobody's choice.
    if (m_placedOnce)
        syncModel();
    m_placedOnce = true;
    m_placing = true;
    m_placed = QRect(left, top, width, MmToPixels(static_cast<pagereport::TfwQRBand *>(m_model.get())->Height()));
    setGeometry(m_placed);
    m_placing = false;
}

// Inside a report one band's change can move the others, so the whole stack is laid out again.
// Without a report, as during construction, the band stays where it is and takes only its height
// from the engine.
void TfwQRBand::place()
{
    if (auto *report = qobject_cast<TfwQuickReport *>(parent())) {
        report->Restack();
        return;
    }
    PlaceAt(x(), y(), width());
}

void TfwQRBand::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Bands stand where the report puts them.
    if (!m_placing && pos() != m_placed.topLeft())
        place();
}

void TfwQRBand::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A dragged height goes through Restack and PlaceAt into the engine object and shifts the
    // bands below, while a changed width is put back. The m_placing check keeps the setGeometry in
    // PlaceAt from starting this again.
    if (!m_placing && size() != m_placed.size())
        place();
}

void TfwQRBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QMetaEnum kinds = QMetaEnum::fromType<pagereport::TfwQRBand::TBandType>();
    // Null for a value the enum does not declare, in which case the brackets stay empty.
    const char *kind = kinds.valueToKey(int(BandType()));
    painter.drawText(rect().adjusted(2, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom,
        objectName() + QStringLiteral(" (") + QString::fromLatin1(kind ? kind : "") + QLatin1Char(')'));
}

dataset::DataSet *TfwQRSubDetail::ElementDataSet() const
{
    return realDataSetNamed(this, DataSet());
}

void TfwQRSubDetail::SetElementDataSet(dataset::DataSet *dataSet)
{
    SetDataSet(dataSet ? dataSet->Name() : QString());
}

// ---------------------------------------------------------------------------
// Report

TfwQuickReport::TfwQuickReport()
    : TDesignPart(new pagereport::TfwQuickReport)
{
    setAutoFillBackground(false);
    place();
}

bool TfwQuickReport::AcceptsClass(const QString &className) const
{
    return bandClassNames().contains(className, Qt::CaseInsensitive);
}

// Direct children in Qt's child order, which is also the stacking order on the page. Raising or
// lowering a widget changes that order.
QList<TfwQRBand *> TfwQuickReport::Bands() const
{
    return findChildren<TfwQRBand *>(Qt::FindDirectChildrenOnly);
}

void TfwQuickReport::Restack()
{
    auto *r = static_cast<pagereport::TfwQuickReport *>(m_model.get());
    const int left = MmToPixels(r->property("LeftMargin").toDouble());
    // The margins are subtracted in millimetres and rounded once: a 210 mm page with side margins
    // of 10 mm gives 190 mm, or 718 pixels.
    const int width = MmToPixels(
        r->PageSizeMm().width() - r->property("LeftMargin").toDouble() - r->property("RightMargin").toDouble());
    int top = MmToPixels(r->property("TopMargin").toDouble());
    for (TfwQRBand *band : Bands()) {
        band->PlaceAt(left, top, width);
        // Read after PlaceAt, which may have taken in a new height. With a top margin of 10 mm and
        // a first band of 20 mm, the second starts at 38 + 76 = 114.
        top += band->height();
    }
}

// The page size goes from the engine object to the widget only, since the report has no syncModel
// of its own; the position is kept. The bands are restacked because their width depends on the
// page.
void TfwQuickReport::place()
{
    const QSizeF page = static_cast<pagereport::TfwQuickReport *>(m_model.get())->PageSizeMm();
    m_placing = true;
    m_placed = QRect(x(), y(), MmToPixels(page.width()), MmToPixels(page.height()));
    setGeometry(m_placed);
    m_placing = false;
    Restack();
    // A larger page grows the window it is designed in.
    if (QWidget *holder = parentWidget(); holder && holder->isWindow()) {
        // Only ever grows the holder. The + 1 is needed because right() and bottom() name the last
        // pixel inside the rectangle.
        const QSize needed = holder->size().expandedTo(QSize(m_placed.right() + 1, m_placed.bottom() + 1));
        if (needed != holder->size())
            holder->resize(needed);
    }
}

bool TfwQuickReport::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Checked after the base class has handled the event. Parts are constructed without a parent
    // and attached later, so an added band is already complete when Bands() looks for it.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved || event->type() == QEvent::Show)
        Restack();
    return handled;
}

void TfwQuickReport::paintEvent(QPaintEvent *)
{
    auto *r = static_cast<pagereport::TfwQuickReport *>(m_model.get());
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    const int left = MmToPixels(r->property("LeftMargin").toDouble());
    const int top = MmToPixels(r->property("TopMargin").toDouble());
    const int right = width() - MmToPixels(r->property("RightMargin").toDouble());
    const int bottom = height() - MmToPixels(r->property("BottomMargin").toDouble());
    painter.drawRect(QRect(QPoint(left, top), QPoint(right, bottom)));
    // Label sheets: where each column starts.
    const int columns = r->Columns();
    if (columns > 1) {
        const double space = r->property("ColumnSpace").toDouble();
        // Worked out in pixels: 718 between the margins, 3 columns and a space of 19 leave 226.67
        // for each column. The lines then stand 246 and 491 pixels from the left margin; rounding
        // only the final position keeps the error from adding up.
        const double columnWidth = ((right - left) - MmToPixels(space) * (columns - 1)) / double(columns);
        for (int c = 1; c < columns; ++c) {
            const int x = left + int(std::lround(c * (columnWidth + MmToPixels(space))));
            painter.drawLine(x, top, x, bottom);
        }
    }
}

} // namespace design

} // namespace talvo::reports
