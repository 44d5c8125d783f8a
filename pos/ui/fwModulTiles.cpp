/*
 * Builds a window of three stacked tile boards and routes their clicks to virtual handlers that do
 * nothing here. mfOnCreate makes the panels and boards, gives the two that can page their arrow
 * pictures and connects the clicks. The tiles themselves come from outside, through the board
 * accessors. A resize goes through fitRows, which ties the tile height of the outer boards to the
 * height of their panels.
 */
#include "pos/ui/fwModulTiles.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "pos/ui/TileBoard.h"

namespace talvo::pos {

namespace {

// Fixed heights in pixels. The middle area is the one with a stretch, so it takes the height that
// remains.
constexpr int kGroupsHeight = 56;
constexpr int kActionsHeight = 64;

// The page cells' arrows, drawn once.
const QPixmap &pagePicture(bool next)
{
    // The pictures are local statics because a QPixmap needs a running GUI application, which does
    // not exist yet when namespace-level objects are built. They live until the program ends, so
    // the boards can keep bare pointers to them.
    static const auto draw = [](bool forward) {
        QPixmap picture(24, 24);
        // A new pixmap has undefined contents, so it is cleared before the arrow is drawn.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x40, 0x40, 0x40));
        painter.setPen(Qt::NoPen);
        const QPolygon arrow = forward ? QPolygon({QPoint(6, 3), QPoint(20, 12), QPoint(6, 21)})
                                       : QPolygon({QPoint(18, 3), QPoint(4, 12), QPoint(18, 21)});
        painter.drawPolygon(arrow);
        return picture;
    };
    static const QPixmap prior = draw(false);
    static const QPixmap following = draw(true);
    return next ? following : prior;
}

} // namespace

TfwFormTiles::TfwFormTiles(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleForm(owner, embedded, master)
{
}

TfwFormTiles::~TfwFormTiles() = default;

void TfwFormTiles::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tiles"));

    m_tilePanel = new QFrame(ClientArea());
    m_tilePanel->setObjectName(QStringLiteral("TilePanel"));
    m_tilePanel->setAutoFillBackground(true);
    if (!ClientArea()->layout())
        new QVBoxLayout(ClientArea());
    ClientArea()->layout()->setContentsMargins(0, 0, 0, 0);
    ClientArea()->layout()->addWidget(m_tilePanel);
    auto *column = new QVBoxLayout(m_tilePanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Taken from the panel so that empty cells and new tiles blend into the background.
    const QColor panelColor = m_tilePanel->palette().color(QPalette::Window);

    const auto area = [&](const char *name, int stretch) {
        auto *panel = new QWidget(m_tilePanel);
        panel->setObjectName(QLatin1String(name));
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        column->addWidget(panel, stretch);
        auto *board = new TTileBoard(panel);
        board->SetBoardColor(panelColor);
        fill->addWidget(board);
        return std::make_pair(panel, board);
    };
    // The order of these calls is the order from top to bottom.
    std::tie(m_panelGroups, m_groups) = area("panelGroups", 0);
    std::tie(m_panelBoard, m_buttons) = area("panelBoard", 1);
    std::tie(m_panelActions, m_actions) = area("panelActions", 0);
    m_panelGroups->setFixedHeight(kGroupsHeight);
    m_panelActions->setFixedHeight(kActionsHeight);

    m_groups->SetCaptionColor(Qt::black);
    for (TTileBoard *paged : {m_groups, m_buttons}) {
        paged->ImagePrior = &pagePicture(false);
        paged->ImageNext = &pagePicture(true);
    }
    // The lambdas call virtual methods, so an override in a derived window is reached without
    // connecting anything again.
    m_groups->OnTileClick = [this](TTileBoard &board, TTile &tile) { GroupClick(board, tile); };
    m_buttons->OnTileClick = [this](TTileBoard &board, TTile &tile) { ButtonClick(board, tile); };
    m_actions->OnTileClick = [this](TTileBoard &board, TTile &tile) { ActionClick(board, tile); };
    fitRows();
}

void TfwFormTiles::GroupClick(TTileBoard &, TTile &)
{
}

void TfwFormTiles::ButtonClick(TTileBoard &, TTile &)
{
}

void TfwFormTiles::ActionClick(TTileBoard &, TTile &)
{
}

void TfwFormTiles::resizeEvent(QResizeEvent *event)
{
    TfwModuleForm::resizeEvent(event);
    fitRows();
}

// The groups and the actions are one row as high as their area.
void TfwFormTiles::fitRows()
{
    // A resize can arrive before mfOnCreate has made the boards.
    if (!m_groups)
        return;
    m_groups->SetTileHeight(m_panelGroups->height());
    m_actions->SetTileHeight(m_panelActions->height());
}

} // namespace talvo::pos
