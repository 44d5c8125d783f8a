/*
 * Fills three boards of tiles, for groups, products and actions, from the template tables and
 * passes taps on to the sale window that hosts it. A tap on a group reloads the product board, a
 * tap on a product adds it to the sale, and the "CAJA" tile passes the sale through the cash desk.
 * m_plantilla and m_group hold what is being shown, and each tile carries in Key and Value what
 * its click handler needs.
 */
#include "pos/ui/kvTP303T.h"

#include <QColor>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/dmTPVPlantillas.h"
#include "pos/ui/TileBoard.h"

namespace talvo::pos {

namespace {

// The key of the "CAJA" action.
const QString kCashAction = QStringLiteral("3");

} // namespace

// The template is set here and not changed afterwards in this class, so each load uses
// kDefaultTemplate.
TkvTP303T::TkvTP303T(QWidget *owner, bool embedded, QObject *master)
    : TfwFormTiles(owner, embedded, master)
    , m_plantilla(QLatin1String(kDefaultTemplate))
{
}

TkvTP303T::~TkvTP303T() = default;

void TkvTP303T::mfOnCreate()
{
    TfwFormTiles::mfOnCreate();
    m_groups = TfwDataComponent::Create<TdcTPVPlantillasGrupos>(
        this, QStringLiteral("Grupos"), SessionConnection, SessionContext());
    m_buttons = TfwDataComponent::Create<TdcTPVPlantillasGruposAcciones>(
        this, QStringLiteral("Botones"), SessionConnection, SessionContext());
    // Set before LoadTiles, whose tiles show the calculated product name and price.
    m_buttons->ShowProductData = true;
    LoadTiles();
}

// Also called by TkvTP303 after the buttons are configured, so the boards are cleared before being
// filled. LoadGroups has to come first: it puts the first group in m_group, which LoadButtons then
// uses. A reload therefore returns to the first group.
void TkvTP303T::LoadTiles()
{
    LoadGroups(m_plantilla);
    LoadButtons(m_plantilla, m_group);
    TTilesCollection &actions = ActionsBoard()->Tiles();
    actions.Clear();
    TTile &cash = actions.AddTile();
    cash.Caption = QStringLiteral("CAJA");
    cash.SetColor(QColor(0x3C, 0xB2, 0x62));
    cash.Key = kCashAction;
    ActionsBoard()->Refresh();
}

void TkvTP303T::LoadGroups(const QString &plantilla)
{
    TTilesCollection &tiles = GroupsBoard()->Tiles();
    tiles.Clear();
    m_groups->SelectOfTemplate(plantilla);
    dataset::DataSet *rows = m_groups->DataSet();
    bool first = true;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TTile &tile = tiles.AddTile();
        tile.Key = m_groups->Posicion->AsString();
        tile.Caption = m_groups->DescripcionGrupo->AsString();
        tile.Color = QColor(0x66, 0xB3, 0xFF);
        tile.SelectedColor = QColor(0x00, 0x61, 0xC1);
        tile.SelectedFontColor = Qt::white;
        // Only the first row is selected and becomes the current group; without rows m_group keeps
        // its earlier value.
        if (first) {
            tile.SetSelected(true);
            m_group = m_groups->Posicion->AsInteger();
            first = false;
        }
    }
    GroupsBoard()->Refresh();
}

void TkvTP303T::LoadButtons(const QString &plantilla, int grupo)
{
    m_buttons->SelectOfGroup(plantilla, grupo);
    TTilesCollection &tiles = ButtonsBoard()->Tiles();
    tiles.Clear();
    dataset::DataSet *rows = m_buttons->DataSet();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TTile &tile = tiles.AddTile();
        // ButtonClick reads Key and Value back as the product code and the units to add; the
        // captions are for display.
        tile.Key = m_buttons->CodProducto->AsString();
        tile.Caption = m_buttons->CALNombre->AsString();
        tile.SubCaption = m_buttons->CALPrecio->DisplayText();
        tile.Value = m_buttons->Unidades->AsFloat();
        tile.Color = QColor(0xDD, 0xDD, 0xFF);
        tile.SelectedColor = QColor(0xA4, 0xA4, 0xD2);
    }
    ButtonsBoard()->Refresh();
}

// Walks up the parents to the nearest one that implements ITileSale, such as TkvTP303. The result
// is null when no parent does, and then taps on products and on "CAJA" leave the sale alone.
ITileSale *TkvTP303T::saleWindow() const
{
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *sale = dynamic_cast<ITileSale *>(up))
            return sale;
    return nullptr;
}

// A click comes from the board's mouse event: its failure is shown as the
// program shows errors and never leaves the event.
void TkvTP303T::GroupClick(TTileBoard &, TTile &tile)
{
    if (tile.Key.isEmpty())
        return;
    try {
        // The key is the group's position as text: "2" loads the buttons of group 2.
        m_group = tile.Key.toInt();
        LoadButtons(m_plantilla, m_group);
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TkvTP303T::ButtonClick(TTileBoard &, TTile &tile)
{
    ITileSale *sale = saleWindow();
    if (tile.Key.isEmpty() || !sale)
        return;
    // Both values are copied before the call, so the sale does not depend on the tile should the
    // boards be rebuilt meanwhile.
    const QString producto = tile.Key;
    const Currency units = Currency::fromDouble(tile.Value);
    try {
        sale->AddProductFromTile(producto, units);
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// The selections are cleared in every case, even with no sale window or after a failure, so that
// no product or action tile stays marked.
void TkvTP303T::ActionClick(TTileBoard &, TTile &tile)
{
    const bool cash = tile.Key == kCashAction;
    if (ITileSale *sale = saleWindow(); sale && cash) {
        try {
            sale->PassThroughCash();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
    // The board selects the tapped tile once its handler is done: the
    // selections are cleared after that.
    RunAfterEvent(this, [this] {
        ButtonsBoard()->ClearSelection();
        ActionsBoard()->ClearSelection();
    });
}

} // namespace talvo::pos
