#pragma once

#include "framework/forms/ui/fwModuleForm.h"

// "Tiles": the tile window base of the point of sale. Its panel holds three
// areas, each filled by one tile board: the groups along the top, the
// buttons in the middle and the actions along the bottom. A window of this
// family says what a click on each board does.
class QFrame;

namespace talvo::pos {

class TTile;
class TTileBoard;

class TfwFormTiles : public TfwModuleForm {
    Q_OBJECT
public:
    explicit TfwFormTiles(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwFormTiles() override;

    TTileBoard *GroupsBoard() const { return m_groups; }
    TTileBoard *ButtonsBoard() const { return m_buttons; }
    TTileBoard *ActionsBoard() const { return m_actions; }

    // The clicks of the three boards; nothing in the base.
    virtual void GroupClick(TTileBoard &board, TTile &tile);
    virtual void ButtonClick(TTileBoard &board, TTile &tile);
    virtual void ActionClick(TTileBoard &board, TTile &tile);

protected:
    void mfOnCreate() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRows();

    QFrame *m_tilePanel = nullptr;
    QWidget *m_panelGroups = nullptr;
    QWidget *m_panelBoard = nullptr;
    QWidget *m_panelActions = nullptr;
    TTileBoard *m_groups = nullptr;
    TTileBoard *m_buttons = nullptr;
    TTileBoard *m_actions = nullptr;
};

} // namespace talvo::pos
