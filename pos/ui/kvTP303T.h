#pragma once

#include <QString>

#include "platform/core/Currency.h"
#include "pos/ui/fwModulTiles.h"

// The product tiles of the sale window: the groups of the template
// "Default", the buttons of the chosen group (each a product and its units)
// and the "CAJA" action, which passes the sale through the cash desk.
namespace talvo::pos {

class TdcTPVPlantillasGrupos;
class TdcTPVPlantillasGruposAcciones;

// What the tiles ask of the sale window that embeds them.
class ITileSale {
public:
    virtual void AddProductFromTile(const QString &producto, Currency units) = 0;
    virtual void PassThroughCash() = 0;

protected:
    ~ITileSale() = default;
};

class TkvTP303T : public TfwFormTiles {
    Q_OBJECT
public:
    explicit TkvTP303T(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTP303T() override;

    QString Plantilla() const { return m_plantilla; }
    int CurrentGroup() const { return m_group; }

    // Groups, the current group's buttons and the actions, read again.
    void LoadTiles();
    void LoadGroups(const QString &plantilla);
    void LoadButtons(const QString &plantilla, int grupo);

    void GroupClick(TTileBoard &board, TTile &tile) override;
    void ButtonClick(TTileBoard &board, TTile &tile) override;
    void ActionClick(TTileBoard &board, TTile &tile) override;

protected:
    void mfOnCreate() override;

private:
    // The sale window that embeds this one; none when embedded elsewhere.
    ITileSale *saleWindow() const;

    QString m_plantilla;
    int m_group = 0;
    TdcTPVPlantillasGrupos *m_groups = nullptr;
    TdcTPVPlantillasGruposAcciones *m_buttons = nullptr;
};

} // namespace talvo::pos
