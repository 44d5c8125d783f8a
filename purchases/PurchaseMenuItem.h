#pragma once

#include <QString>
#include <functional>

namespace talvo::purchases {

// An item of a field's popup menu of a purchase document card; the card
// builds the menu from the list.
struct TPurchaseMenuItem {
    QString Caption = {}; // "-": a separator
    bool Default = false;
    bool Enabled = true;
    QString Shortcut = {};
    std::function<void()> Action = {};
};

} // namespace talvo::purchases
